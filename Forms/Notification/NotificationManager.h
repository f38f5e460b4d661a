#pragma once

// Stand-in of the pop-up notification window until the notification issue provides
// it: a top-level window under the real name with the slots the main window routes
// every account's events to; it counts what it received.

#include "EnvironmentInfo/GenericInfo.h"
#include "Mail/EMail.h"
#include "NotificationError.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>

class XIMSSAlert;

namespace Kestrune::Environment {
class XIMSSAgent;
}

class NotificationManager : public QWidget
{
    Q_OBJECT

public:
    explicit NotificationManager(QWidget* parent = nullptr);

    /// The events received so far, by slot name.
    int received(const QString& slot) const { return m_received.value(slot); }

public Q_SLOTS:
    void onInfo(const GenericInfo& info);
    void onError(const NotificationError& error);
    void alert(const XIMSSAlert& alert);
    void onEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    void onEmailList(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    void onChatV2Message(Kestrune::Environment::XIMSSAgent* agent, const QString& title, const QString& text,
        const QPixmap& image, std::function<void()> callback);

private:
    QHash<QString, int> m_received;
};
