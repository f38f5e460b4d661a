#pragma once

#include <QObject>

namespace Kestrune::Environment {

namespace detail {

/// Holds the domain-type enumeration so that Qt's meta-object system knows its key names.
class DomainTypeEnumHolder
{
    Q_GADGET

public:
    /// The kind of object whose access-control list it is.
    enum DomainType : int {
        NoType = 0, ///< unspecified (a list read without a type)
        File = 1, ///< a stored file
        Folder = 2, ///< a file-storage folder
        Mail = 3, ///< a mail folder; also every folder list and the account's own list
        Contacts = 4, ///< an address-book folder
        Calendar = 5, ///< a calendar folder
    };
    Q_ENUM(DomainType)
};

} // namespace detail

using DomainType = detail::DomainTypeEnumHolder::DomainType;

} // namespace Kestrune::Environment
