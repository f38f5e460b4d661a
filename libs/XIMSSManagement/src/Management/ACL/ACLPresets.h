#pragma once

// The rights offered for each kind of shared object, the change set between two
// access-control lists, and the translated names of single rights.

#include "ACL/ACLData.h"
#include "ACL/ACLRecord.h"
#include "ACL/ACLType.h"

#include <QtCore/QMetaType>

namespace Kestrune::Environment {

/// The single rights that can be toggled for the record's kind of object.
ACLTypes customACL(const ACLRecord& record);
/// Read, Write and Admin for the five kinds of object; nothing otherwise.
ACLTypes visibleACL(const ACLRecord& record);
/// The "Read", "Write" and "Admin" presets of the record's kind; 0 for no kind.
ACLTypes defaultReadACL(const ACLRecord& record);
ACLTypes defaultWriteACL(const ACLRecord& record);
ACLTypes defaultAdminACL(const ACLRecord& record);

/// The right's name translated in the context "QObject"; empty for a combination.
QString toLocaleString(ACLType right);

/// Gives every record of @p data the domain type @p type.
void setType(ACLData& data, DomainType type);

/// The change set from @p source to @p result: empty when both are equal; the whole
/// result when the source is empty; the whole source cleared when the result is
/// empty; otherwise every grantee in only one list or with a different record,
/// one missing from the result with mode clear.
ACLData difference(const ACLData& source, const ACLData& result);

} // namespace Kestrune::Environment

Q_DECLARE_METATYPE(Kestrune::Environment::ACLTypes)
Q_DECLARE_METATYPE(Kestrune::Environment::ACLType)
