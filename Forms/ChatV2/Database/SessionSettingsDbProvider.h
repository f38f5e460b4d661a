#pragma once

// The table "SessionSettings": the last session limits the chat service announced, in one row
// (key 0), so that they also hold when the client starts without a connection. An unset limit
// is NULL; every write replaces the whole row. Used on the chat database's worker only.

#include "ChatV2/SessionSettings.h"
#include "Database/DbProvider.h"

#include <QSqlDatabase>
#include <QVariant>

class SessionSettingsDbProvider : public DbProvider<ChatV2::SessionSettings>
{
public:
    explicit SessionSettingsDbProvider(QSqlDatabase database);

    QVariant getAttachmentSize() const;
    void setAttachmentSize(const QVariant& value);
    QVariant getChatPhotoSize() const;
    void setChatPhotoSize(const QVariant& value);
    QVariant getGroupDescrSize() const;
    void setGroupDescrSize(const QVariant& value);
    QVariant getGroupSubjectSize() const;
    void setGroupSubjectSize(const QVariant& value);
    QVariant getInvitesNumber() const;
    void setInvitesNumber(const QVariant& value);
    QVariant getMsgFilesNumber() const;
    void setMsgFilesNumber(const QVariant& value);
    QVariant getMsgObjectNumber() const;
    void setMsgObjectNumber(const QVariant& value);
    QVariant getMsgTextSize() const;
    void setMsgTextSize(const QVariant& value);
    QVariant getSessEventSize() const;
    void setSessEventSize(const QVariant& value);
    QVariant getUserChatsNumber() const;
    void setUserChatsNumber(const QVariant& value);
    /// Signed: a negative period is kept as it is.
    QVariant getMsgEditPeriod() const;
    void setMsgEditPeriod(const QVariant& value);
};
