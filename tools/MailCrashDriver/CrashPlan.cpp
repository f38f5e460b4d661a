/*
 * Draws a reproducible mix of mail changes from a seed and carries it between processes as a JSON
 * array. Building appends the changes of one inbox message side by side, and counting the earlier
 * changes of a message relies on that order, so a plan has to keep its order through save and
 * load. Both directions spell a kind through the same name function.
 */
#include "CrashPlan.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

// load recognises only the kinds listed here; one left out would still be saved by name, and load
// would then refuse the whole plan.
const CrashPlan::Kind AllKinds[] = { CrashPlan::Kind::Flag, CrashPlan::Kind::Move, CrashPlan::Kind::Remove,
    CrashPlan::Kind::Send, CrashPlan::Kind::Draft, CrashPlan::Kind::Save, CrashPlan::Kind::Copy };
/// The kinds that change an inbox message, and those that make a new one.
const CrashPlan::Kind InboxKinds[]
    = { CrashPlan::Kind::Flag, CrashPlan::Kind::Move, CrashPlan::Kind::Remove, CrashPlan::Kind::Copy };
// make draws its index with the lengths of these two arrays written out, 4 and 3, so a change of
// length needs the bound changed too.
const CrashPlan::Kind NewKinds[] = { CrashPlan::Kind::Send, CrashPlan::Kind::Draft, CrashPlan::Kind::Save };

} // namespace

QString CrashPlan::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Flag:
        return QStringLiteral("flag");
    case Kind::Move:
        return QStringLiteral("move");
    case Kind::Remove:
        return QStringLiteral("remove");
    case Kind::Send:
        return QStringLiteral("send");
    case Kind::Draft:
        return QStringLiteral("draft");
    case Kind::Save:
        return QStringLiteral("save");
    case Kind::Copy:
        return QStringLiteral("copy");
    }
    return QString();
}

// The same inbox, count and seed give the same plan, as long as the random draws keep their order.
// Each pass adds at least one change, so the loop ends.
CrashPlan CrashPlan::make(const QStringList& inbox, int count, quint32 seed)
{
    using K = CrashPlan::Kind;
    // The chains of changes of one message, one after the other.
    static const QVector<QVector<K>> Chains { { K::Copy, K::Move }, { K::Copy, K::Remove },
        { K::Flag, K::Copy, K::Move }, { K::Copy, K::Copy }, { K::Move, K::Flag } };
    QRandomGenerator random(seed);
    CrashPlan plan;
    int nextInbox = 0;
    while (plan.changes.size() < count) {
        const int i = plan.changes.size();
        // Once the inbox is used up, no number is drawn here and the rest of the plan is new
        // messages.
        const bool onInbox = nextInbox < inbox.size() && random.bounded(3) != 0;
        if (!onInbox) {
            Change change;
            change.kind = NewKinds[random.bounded(3)];
            change.subject = QStringLiteral("Plan %1 %2 %3").arg(seed).arg(i).arg(kindName(change.kind));
            plan.changes.append(change);
            continue;
        }
        const QString messageId = inbox.at(nextInbox++);
        // About one inbox message in four gets a chain (that fits into what is left).
        QVector<K> kinds { InboxKinds[random.bounded(4)] };
        if (random.bounded(4) == 0) {
            const QVector<K>& chain = Chains.at(int(random.bounded(quint32(Chains.size()))));
            // With count 10 and i 8, a chain of three is refused and the single kind drawn above
            // stays, so the plan never exceeds count.
            if (chain.size() <= count - i) {
                kinds = chain;
            }
        }
        for (const K kind : kinds) {
            Change change;
            change.kind = kind;
            change.messageId = messageId;
            plan.changes.append(change);
        }
    }
    return plan;
}

int CrashPlan::earlierOfSameMessage(int index) const
{
    const QString messageId = changes.value(index).messageId;
    // New messages have no Message-ID and would otherwise count one another; an index out of range
    // also ends here, through the default Change.
    if (messageId.isEmpty()) {
        return 0;
    }
    int earlier = 0;
    for (int i = 0; i < index && i < changes.size(); ++i) {
        earlier += changes.at(i).messageId == messageId ? 1 : 0;
    }
    return earlier;
}

bool CrashPlan::save(const QString& path) const
{
    QJsonArray list;
    for (const Change& change : changes) {
        list.append(QJsonObject { { QStringLiteral("kind"), kindName(change.kind) },
            { QStringLiteral("messageId"), change.messageId }, { QStringLiteral("subject"), change.subject } });
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(QJsonDocument(list).toJson(QJsonDocument::Compact)) > 0;
}

std::optional<CrashPlan> CrashPlan::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray()) {
        return std::nullopt;
    }
    CrashPlan plan;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        Change change;
        const QString kind = object.value(QStringLiteral("kind")).toString();
        bool known = false;
        for (const Kind candidate : AllKinds) {
            if (kindName(candidate) == kind) {
                change.kind = candidate;
                known = true;
            }
        }
        // One unknown kind, or an entry that is no object, rejects the whole plan: skipping it
        // would shift the later indexes.
        if (!known) {
            return std::nullopt;
        }
        change.messageId = object.value(QStringLiteral("messageId")).toString();
        change.subject = object.value(QStringLiteral("subject")).toString();
        plan.changes.append(change);
    }
    return plan;
}
