#pragma once

// The chat module's handler of group invitation links ("/sys/imserver.wtlx?join=<code>"),
// wherever in the application they are clicked: a card over the window shows the group (or
// that the user is a member already, or why the link is no good) and joins it on "Join". Only
// links to the current account's own server are taken: the code is never sent elsewhere.

#include "SDK/GlobalUrlHandler.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class ChatManagerBridge;

class GroupInvitationUrlHandler : public QObject, public GlobalUrlHandler::UrlHandler
{
    Q_OBJECT

public:
    explicit GroupInvitationUrlHandler(ChatManagerBridge* bridge = nullptr);
    ~GroupInvitationUrlHandler() override;

    void setBridge(ChatManagerBridge* bridge);

    /// The invitation code of @p url when it is an invitation link to the server of the current
    /// account; empty otherwise.
    QString codeOf(const QUrl& url) const;

    bool handle(const QUrl& url, QWidget* widget) const override;

Q_SIGNALS:
    /// A group was joined, or the user asked to open a group he belongs to.
    void activated(const QString& chatName) const;

private:
    QPointer<ChatManagerBridge> m_bridge;
};
