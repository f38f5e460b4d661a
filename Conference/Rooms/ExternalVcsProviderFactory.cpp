/*
 * Turns the system ids reported by the current agent's manager into rooms, names and links.
 * rooms() and doesIdMatch() both go through supportedVcs(), so they follow the agent last set and
 * keep no list of their own.
 */
#include "Conference/Rooms/ExternalVcsProviderFactory.h"

#include "Agent/Modules/Calls/ExternalVcsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Conference/Rooms/RoomFutures.h"

#include <algorithm>

QString VcsIdToDisplayName(QStringView id)
{
    static const QList<QPair<QString, QString>> names {
        { QStringLiteral("vinteo"), QStringLiteral("Vinteo") },
        { QStringLiteral("trueconf"), QStringLiteral("TrueConf") },
        { QStringLiteral("vidsel"), QStringLiteral("ВидеоСелектор") },
        { QStringLiteral("webinar"), QStringLiteral("Webinar") },
    };
    // "WEBINAR" gives "Webinar"; an id not in the table comes back unchanged.
    for (const auto& [key, name] : names) {
        if (id.compare(key, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return id.toString();
}

void ExternalVcsProviderFactory::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
}

QList<QString> ExternalVcsProviderFactory::supportedVcs() const
{
    // The guarded pointer turns null when the agent is destroyed. Like a missing manager, that
    // gives an empty list, so there are no rooms and no id matches.
    if (!m_agent) {
        return {};
    }
    const auto* manager = m_agent->getPlugin<ExternalVcs::Manager>();
    return manager ? manager->supportedVcs() : QList<QString>();
}

QList<ConferenceProvider::Room> ExternalVcsProviderFactory::rooms() const
{
    QList<ConferenceProvider::Room> result;
    for (const QString& id : supportedVcs()) {
        result.append({ id, VcsIdToDisplayName(id), QIcon() });
    }
    // Names compare by character code, not by locale, so the Cyrillic name comes after the Latin
    // ones. Equal names keep the manager's order.
    std::stable_sort(result.begin(), result.end(),
        [](const ConferenceProvider::Room& a, const ConferenceProvider::Room& b) { return a.name < b.name; });
    return result;
}

QFuture<QString> ExternalVcsProviderFactory::createRoom()
{
    return RoomFutures::cancelled();
}

QFuture<QString> ExternalVcsProviderFactory::createRoomUrl(QStringView roomId)
{
    // The id is not checked against the supported list: "webinar" simply becomes "vc-webinar".
    return RoomFutures::later(QStringLiteral("vc-") + roomId);
}

bool ExternalVcsProviderFactory::doesIdMatch(QStringView roomId)
{
    return supportedVcs().contains(roomId.toString());
}
