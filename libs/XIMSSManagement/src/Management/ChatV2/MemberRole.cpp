/*
 * Translates member roles to and from the service's words and decides who may act on whom by
 * comparing the enumerators' numbers.
 */
#include "ChatV2/MemberRole.h"

namespace ChatV2 {

MemberRole MemberRoleHelper::FromString(const QString& word)
{
    if (word == QLatin1String("admin")) {
        return MemberRole::Admin;
    }
    if (word == QLatin1String("owner")) {
        return MemberRole::Owner;
    }
    return MemberRole::Member;
}

QString MemberRoleHelper::ToString(MemberRole role)
{
    switch (role) {
    case MemberRole::Member:
        return QStringLiteral("member");
    case MemberRole::Admin:
        return QStringLiteral("admin");
    case MemberRole::Owner:
        return QStringLiteral("owner");
    }
    return QString();
}

bool MemberRoleHelper::CanKick(MemberRole actor, MemberRole target)
{
    // Strictly less, so equals cannot remove each other: Admin (1) may kick Member (0), but not
    // another Admin or an Owner (2).
    return static_cast<quint8>(target) < static_cast<quint8>(actor);
}

bool MemberRoleHelper::CanSetRole(MemberRole actor, MemberRole target)
{
    return actor == MemberRole::Owner && CanKick(actor, target);
}

} // namespace ChatV2
