#include "ConferenceProvider.h"

#include "RegistryList.h"

QVector<QSharedPointer<ConferenceProvider::Factory>> ConferenceProvider::_factories;

void ConferenceProvider::Register(QSharedPointer<Factory> factory)
{
    _factories.append(std::move(factory));
}

void ConferenceProvider::Remove(QSharedPointer<Factory> factory)
{
    RegistryList::remove(_factories, factory);
}

QSharedPointer<ConferenceProvider::Factory> ConferenceProvider::firstOfType(Type type)
{
    return RegistryList::first(_factories, [type](const Factory& factory) { return factory.type() == type; });
}

QSharedPointer<ConferenceProvider::Factory> ConferenceProvider::firstMatching(QStringView roomId)
{
    return RegistryList::first(_factories, [roomId](Factory& factory) { return factory.doesIdMatch(roomId); });
}

bool ConferenceProvider::HasRoomsForType(Type type)
{
    const auto factory = firstOfType(type);
    return factory && !factory->rooms().isEmpty();
}

QList<ConferenceProvider::Room> ConferenceProvider::RoomsForType(Type type)
{
    const auto factory = firstOfType(type);
    return factory ? factory->rooms() : QList<Room>();
}

bool ConferenceProvider::IsConnectionRequired(Type type)
{
    const auto factory = firstOfType(type);
    return factory && factory->isConnectionRequired();
}

bool ConferenceProvider::CanCreateNewRooms(Type type)
{
    const auto factory = firstOfType(type);
    return factory && factory->canCreateNewRooms();
}

QString ConferenceProvider::DisplayNameByRoomId(QStringView roomId)
{
    const auto factory = firstMatching(roomId);
    return factory ? factory->displayNameForId(roomId) : QString();
}

QFuture<QString> ConferenceProvider::CreateRoom()
{
    const auto factory = firstOfType(Type::GroupChatConference);
    return factory ? factory->createRoom() : QFuture<QString>();
}

QFuture<QString> ConferenceProvider::CreateRoomUrl(QStringView roomId)
{
    const auto factory = firstMatching(roomId);
    return factory ? factory->createRoomUrl(roomId) : QFuture<QString>();
}
