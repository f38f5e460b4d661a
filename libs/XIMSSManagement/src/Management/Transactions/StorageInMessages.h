#pragma once

// Incoming messages of the file storage: subscribed folders, storage totals
// and file attributes. Their fields are public and never change after fillFrom().

#include "Transactions/InMessageBase.h"
#include "Types/Storage/StorageInfo.h"

#include <QMap>
#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerStorageInMessages(InMessageStorage& storage);

namespace Kestrune::Storage {

/// "fileSubscription": one subscribed storage folder.
class InMsg_FileSubscription : public InMessageBase
{
public:
    explicit InMsg_FileSubscription(const QString& id);
    void fillFrom(XMLNode element) override;

    QString fileName; ///< attribute "fileName"
};

/// "fileDirInfo": the storage totals and limits of the account.
class InMsg_FileDirInfo : public InMessageBase
{
public:
    explicit InMsg_FileDirInfo(const QString& id);
    void fillFrom(XMLNode element) override;

    StorageInfo info; ///< all four values StorageInfo::InvalidValue until filled
};

/// "fileAttrData": the attributes of one stored file.
class InMsg_FileAttrData : public InMessageBase
{
public:
    explicit InMsg_FileAttrData(const QString& id);
    void fillFrom(XMLNode element) override;

    QString fileName; ///< attribute "fileName"
    /// "accessPwd" (text of accessPwd/key), "ACL" (the ACL element as indented
    /// XML), "chatType" (its text), "hidden" (attribute of chatParams); a later
    /// child of the same tag wins, absent children leave no key.
    QMap<QString, QString> attributes;
};

} // namespace Kestrune::Storage
