#pragma once

// The factories of the messenger's dialogs: one per kind of conversation, deciding the class
// (Dialog or Multichat), the chat type, a missing display name and, for rooms, the user's
// identity in the room and whether it is entered at once.

#include "Chat/Dialog.h"

#include <QSharedPointer>
#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

class DialogFactory
{
public:
    virtual ~DialogFactory();
    virtual QSharedPointer<Kestrune::Messenger::Dialog> create(const QString& peer, const QString& name) = 0;

    /// Rebuilds @p source through create(), carrying over its file size, history file name,
    /// current position and unread count.
    QSharedPointer<Kestrune::Messenger::Dialog> createCopy(QSharedPointer<Kestrune::Messenger::Dialog> source);

    static QSharedPointer<Kestrune::Messenger::Dialog> createDialogHelper(
        Kestrune::Environment::XIMSSAgent* agent, const ChatType& type, const QString& peer, const QString& name);
    static QSharedPointer<Kestrune::Messenger::Dialog> createCopyDialogHelper(
        Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Messenger::Dialog> source);
    /// "<real name> <<user name>>", or "<<user name>>" without a real name.
    static QString generateClientId(Kestrune::Environment::XIMSSAgent* agent);
};

class SingleDialogFactory : public DialogFactory
{
public:
    QSharedPointer<Kestrune::Messenger::Dialog> create(const QString& peer, const QString& name) override;
};

class OnlyHistoryDialogFactory : public DialogFactory
{
public:
    QSharedPointer<Kestrune::Messenger::Dialog> create(const QString& peer, const QString& name) override;
};

class GroupDialogFactory : public SingleDialogFactory
{
public:
    explicit GroupDialogFactory(Kestrune::Environment::XIMSSAgent* agent);
    QSharedPointer<Kestrune::Messenger::Dialog> create(const QString& peer, const QString& name) override;
    QSharedPointer<Kestrune::Messenger::Dialog> createHelper(
        Kestrune::Environment::XIMSSAgent* agent, const QString& peer, const QString& name);

protected:
    QSharedPointer<Kestrune::Messenger::Dialog> createRoom(
        Kestrune::Environment::XIMSSAgent* agent, ChatType type, const QString& peer, const QString& name);
    Kestrune::Environment::XIMSSAgent* _agent;
};

class MultichatDialogFactory : public GroupDialogFactory
{
public:
    explicit MultichatDialogFactory(Kestrune::Environment::XIMSSAgent* agent);
    QSharedPointer<Kestrune::Messenger::Dialog> create(const QString& peer, const QString& name) override;
    QSharedPointer<Kestrune::Messenger::Dialog> createHelper(
        Kestrune::Environment::XIMSSAgent* agent, const QString& peer, const QString& name);
};
