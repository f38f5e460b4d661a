/*
 * Tells who takes part in a chat, finds a chat session by task or XIMSS session, and builds the
 * key for a dialog.
 */
#include "XimssTestServer/ChatStore.h"

namespace XimssTest {

QStringList Chat::participants() const
{
    if (!group) {
        // A user's dialog with himself lists him twice, as in [alice, alice]; he counts as one
        // participant.
        return users.size() == 2 && users.at(0) == users.at(1) ? QStringList { users.at(0) } : users;
    }
    return members.keys();
}

bool Chat::hasParticipant(const QString& user) const
{
    return group ? members.contains(user) : users.contains(user);
}

ChatSession* ChatStore::findSession(const QString& taskRef)
{
    const auto it = sessions.find(taskRef);
    return it == sessions.end() ? nullptr : &it.value();
}

ChatSession* ChatStore::sessionOfXimss(const QString& ximssSessionId)
{
    for (ChatSession& session : sessions) {
        if (session.ximssSessionId == ximssSessionId) {
            return &session;
        }
    }
    return nullptr;
}

QString ChatStore::dialogKey(const QString& a, const QString& b)
{
    // Sorting the names gives both sides the same key: (bob, alice) and (alice, bob) both make
    // "alice|bob".
    return a < b ? a + QLatin1Char('|') + b : b + QLatin1Char('|') + a;
}

} // namespace XimssTest
