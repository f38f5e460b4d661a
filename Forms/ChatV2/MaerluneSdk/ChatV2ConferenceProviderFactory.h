#pragma once

// Group chats as conference rooms for the event composer: the chats where the user may start
// a conference and manage invitation links, a new group as a new room, and an invitation link
// of a chat as the room's address (made on the server when the chat has none).

#include "SDK/ConferenceProvider.h"

#include <QtCore/QException>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class ChatManagerBridge;

Q_DECLARE_INTERFACE(ConferenceProvider::Factory, "Maerlune.ConferenceProvider.Factory")

namespace ConferenceProviderExceptions {

class GroupCreationFail : public QException
{
public:
    void raise() const override { throw *this; }
    GroupCreationFail* clone() const override { return new GroupCreationFail(*this); }
};

class InvitationLinkFail : public QException
{
public:
    void raise() const override { throw *this; }
    InvitationLinkFail* clone() const override { return new InvitationLinkFail(*this); }
};

} // namespace ConferenceProviderExceptions

class ChatV2ConferenceProviderFactory : public QObject, public ConferenceProvider::Factory
{
    Q_OBJECT
    Q_INTERFACES(ConferenceProvider::Factory)

public:
    ChatV2ConferenceProviderFactory() = default;

    void setBridge(ChatManagerBridge* bridge);

    ConferenceProvider::Type type() const override { return ConferenceProvider::Type::GroupChatConference; }
    QList<ConferenceProvider::Room> rooms() const override;
    bool isConnectionRequired() override { return true; }
    bool canCreateNewRooms() override { return true; }
    QFuture<QString> createRoom() override;
    QFuture<QString> createRoomUrl(QStringView roomId) override;
    bool doesIdMatch(QStringView roomId) override;
    QString displayNameForId(QStringView roomId) override;

    /// The title of a room made on @p date.
    static QString roomTitle(const QDate& date);

private:
    QPointer<ChatManagerBridge> m_bridge;
    mutable QList<ConferenceProvider::Room> m_rooms;
};
