#include "ACL/ACLPresets.h"

#include <QtCore/QCoreApplication>

namespace Kestrune::Environment {

namespace {
constexpr ACLTypes MailRights = ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Seen | ACLType::Write
    | ACLType::Delete | ACLType::Insert | ACLType::Create | ACLType::Admin;

bool isMailKind(DomainType type)
{
    return type == DomainType::Mail || type == DomainType::Contacts || type == DomainType::Calendar;
}
} // namespace

ACLTypes customACL(const ACLRecord& record)
{
    switch (record.type()) {
    case DomainType::File:
        return ACLTypes(ACLType::Read) | ACLType::Write | ACLType::Admin;
    case DomainType::Folder:
        return ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Write | ACLType::Delete | ACLType::Admin;
    case DomainType::Mail:
    case DomainType::Contacts:
    case DomainType::Calendar:
        return MailRights;
    default:
        return {};
    }
}

ACLTypes visibleACL(const ACLRecord& record)
{
    const int type = int(record.type());
    if (type >= int(DomainType::File) && type <= int(DomainType::Calendar)) {
        return ACLTypes(ACLType::Read) | ACLType::Write | ACLType::Admin;
    }
    return {};
}

ACLTypes defaultReadACL(const ACLRecord& record)
{
    if (record.type() == DomainType::File) {
        return ACLType::Read;
    }
    if (record.type() == DomainType::Folder || isMailKind(record.type())) {
        return ACLTypes(ACLType::Lookup) | ACLType::Read;
    }
    return {};
}

ACLTypes defaultWriteACL(const ACLRecord& record)
{
    if (record.type() == DomainType::File) {
        return ACLTypes(ACLType::Read) | ACLType::Write;
    }
    if (record.type() == DomainType::Folder) {
        return ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Write | ACLType::Delete;
    }
    if (isMailKind(record.type())) {
        return MailRights & ~ACLTypes(ACLType::Admin);
    }
    return {};
}

ACLTypes defaultAdminACL(const ACLRecord& record)
{
    if (record.type() == DomainType::File || record.type() == DomainType::Folder) {
        return defaultWriteACL(record) | ACLType::Admin;
    }
    if (isMailKind(record.type())) {
        return MailRights;
    }
    return {};
}

QString toLocaleString(ACLType right)
{
    switch (right) {
    case ACLType::None:
        return QCoreApplication::translate("QObject", "None");
    case ACLType::Lookup:
        return QCoreApplication::translate("QObject", "Lookup");
    case ACLType::Seen:
        return QCoreApplication::translate("QObject", "Seen");
    case ACLType::Insert:
        return QCoreApplication::translate("QObject", "Insert");
    case ACLType::Create:
        return QCoreApplication::translate("QObject", "Create");
    case ACLType::Delete:
        return QCoreApplication::translate("QObject", "Delete");
    case ACLType::Admin:
        return QCoreApplication::translate("QObject", "Admin");
    case ACLType::Read:
        return QCoreApplication::translate("QObject", "Read");
    case ACLType::Write:
        return QCoreApplication::translate("QObject", "Write");
    case ACLType::Publish:
        return QCoreApplication::translate("QObject", "Publish");
    case ACLType::Delegate:
        return QCoreApplication::translate("QObject", "Delegate");
    case ACLType::CallControl:
        return QCoreApplication::translate("QObject", "CallControl");
    }
    return QString();
}

void setType(ACLData& data, DomainType type)
{
    for (auto it = data.data().begin(); it != data.data().end(); ++it) {
        it->setType(type);
    }
}

ACLData difference(const ACLData& source, const ACLData& result)
{
    ACLData changes;
    if (source == result) {
        return changes;
    }
    if (source.isEmpty()) {
        return result;
    }
    if (result.isEmpty()) {
        changes = source;
        for (auto it = changes.data().begin(); it != changes.data().end(); ++it) {
            it->setMode(ACLRecord::clear);
        }
        return changes;
    }
    for (auto it = result.data().cbegin(); it != result.data().cend(); ++it) {
        if (!source.contains(it.key()) || source.getACL(it.key()) != it.value()) {
            changes.addData(it.key(), it.value());
        }
    }
    for (auto it = source.data().cbegin(); it != source.data().cend(); ++it) {
        if (!result.contains(it.key())) {
            ACLRecord cleared = it.value();
            cleared.setMode(ACLRecord::clear);
            changes.addData(it.key(), cleared);
        }
    }
    return changes;
}

} // namespace Kestrune::Environment
