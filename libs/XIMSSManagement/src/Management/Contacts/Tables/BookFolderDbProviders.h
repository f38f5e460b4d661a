#pragma once

// The folder lists of the address books ("AddressBookFolder") and of the directory books
// ("DirectoryBookFolder"): the layout of the mailbox-list table under their own names.

#include "Folders/MailboxDbProvider.h"

class AddressBookFolderDbProvider : public MailboxDbProvider
{
public:
    explicit AddressBookFolderDbProvider(const QSqlDatabase& database)
        : MailboxDbProvider(QStringLiteral("AddressBookFolder"), database)
    {
    }
};

class DirectoryBookFolderDbProvider : public MailboxDbProvider
{
public:
    explicit DirectoryBookFolderDbProvider(const QSqlDatabase& database)
        : MailboxDbProvider(QStringLiteral("DirectoryBookFolder"), database)
    {
    }
};
