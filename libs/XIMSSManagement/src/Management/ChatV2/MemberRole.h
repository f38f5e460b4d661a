#pragma once

#include <QMetaType>
#include <QString>

namespace ChatV2 {

/// A member's role in a group; a greater value ranks higher.
enum class MemberRole : quint8 { Member = 0, Admin = 1, Owner = 2 };

/// The service words of the roles and the rules on who may act on whom.
class MemberRoleHelper
{
public:
    /// "member", "admin", "owner" (exact, with case); any other text gives Member, silently.
    static MemberRole FromString(const QString& word);
    /// The word of @p role; a null QString for a value outside the three.
    static QString ToString(MemberRole role);
    /// True exactly when @p target ranks below @p actor.
    static bool CanKick(MemberRole actor, MemberRole target);
    /// True exactly when @p actor is Owner and @p target ranks below it.
    static bool CanSetRole(MemberRole actor, MemberRole target);
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::MemberRole)
