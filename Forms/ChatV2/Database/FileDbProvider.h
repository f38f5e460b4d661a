#pragma once

// The table "File" for one chat: the attachments of the stored messages, unique by chat,
// message and file id. Every statement but remove(chat name) is bound to the chat. Used on the
// chat database's worker only.

#include "Forms/ChatV2/Database/File.h"
#include "Forms/ChatV2/Database/MessagePartsDbProvider.h"

#include <QSqlDatabase>
#include <QString>

class FileDbProvider : public MessagePartsDbProvider<File>
{
public:
    FileDbProvider(const QString& chatName, QSqlDatabase database);
    ~FileDbProvider() override;
};
