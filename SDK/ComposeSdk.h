#pragma once

#include "Mail/MIME.h"
#include "Types/Mail/Address.h"

#include <QSharedPointer>
#include <QString>

#include <utility>

namespace Kestrune::Calendars {
class CalendarEvent;
}
namespace Kestrune::Mail {
class EMail;
}

/// A one-slot registry of a composer: the module that owns the composer registers its
/// factory, the others hand it a payload. The last registration wins; with no factory a
/// payload is dropped.
template <class PayloadT>
class ComposeSdk
{
public:
    using Payload = PayloadT;

    class Factory
    {
    public:
        virtual ~Factory() = default;
        virtual void compose(Payload payload) = 0;
    };

    static void Register(QSharedPointer<Factory> factory) { _factory = std::move(factory); }
    /// Clears the slot only when @p factory is the one held.
    static void Remove(QSharedPointer<Factory> factory)
    {
        if (_factory.data() == factory.data()) {
            _factory.reset();
        }
    }
    static void Compose(Payload payload)
    {
        if (const QSharedPointer<Factory> factory = _factory) {
            factory->compose(std::move(payload));
        }
    }

private:
    static inline QSharedPointer<Factory> _factory;
};

/// A new mail: subject, text, recipients, and parts of a stored message (its folder and UID)
/// to attach. With an event, a mail to the event's participants made from the event alone.
struct EmailComposePayload
{
    QString subject;
    QString body;
    Kestrune::Mail::AddressCollection addresses;
    QString mailbox;
    qint64 uid = 0;
    Kestrune::Mail::MimeCollection files;
    QSharedPointer<Kestrune::Calendars::CalendarEvent> event;
};

struct TaskComposePayload
{
    QString subject;
    QString description;
    Kestrune::Mail::AddressCollection addresses;
    QString mailbox;
    qint64 uid = 0;
    Kestrune::Mail::MimeCollection files;
};

struct EventComposePayload
{
    QString subject;
    QString description;
    QString location;
    Kestrune::Mail::AddressCollection addresses; ///< the attendees
    QString mailbox;
    qint64 uid = 0;
    Kestrune::Mail::MimeCollection files;
    /// With a message, an event made from the message alone (subject, participants, text, files).
    QSharedPointer<Kestrune::Mail::EMail> email;
};

class EmailComposeSdk : public ComposeSdk<EmailComposePayload>
{
};
class EventComposeSdk : public ComposeSdk<EventComposePayload>
{
};
class TaskComposeSdk : public ComposeSdk<TaskComposePayload>
{
};
