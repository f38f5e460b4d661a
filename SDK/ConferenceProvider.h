#pragma once

#include <QFuture>
#include <QIcon>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringView>
#include <QVector>

/// The conference-room providers (external video-conference services, group chats, audio
/// conferences) that the event composer's conference picker asks.
class ConferenceProvider
{
public:
    enum class Type { ExternalVcs = 0, GroupChatConference = 1, AudioConference = 2 };

    struct Room
    {
        QString id;
        QString name;
        QIcon icon;
    };

    class Factory
    {
    public:
        virtual ~Factory() = default;
        virtual Type type() const = 0;
        virtual QList<Room> rooms() const = 0;
        virtual bool isConnectionRequired() = 0;
        virtual bool canCreateNewRooms() = 0;
        /// The new room's id.
        virtual QFuture<QString> createRoom() = 0;
        /// A link to the room.
        virtual QFuture<QString> createRoomUrl(QStringView roomId) = 0;
        /// Whether the id belongs to this provider.
        virtual bool doesIdMatch(QStringView roomId) = 0;
        virtual QString displayNameForId(QStringView roomId) = 0;
    };

    static void Register(QSharedPointer<Factory> factory);
    static void Remove(QSharedPointer<Factory> factory);

    static bool HasRoomsForType(Type type);
    static QList<Room> RoomsForType(Type type);
    static bool IsConnectionRequired(Type type);
    static bool CanCreateNewRooms(Type type);
    static QString DisplayNameByRoomId(QStringView roomId);
    /// A room of the first group-chat provider; a finished, cancelled future without one.
    static QFuture<QString> CreateRoom();
    static QFuture<QString> CreateRoomUrl(QStringView roomId);

private:
    static QSharedPointer<Factory> firstOfType(Type type);
    static QSharedPointer<Factory> firstMatching(QStringView roomId);

    static QVector<QSharedPointer<Factory>> _factories;
};
