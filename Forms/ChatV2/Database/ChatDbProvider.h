#pragma once

// The table "Chat": one row per chat of the account, keyed by the chat's name, so that the
// chat list shows before the server answers. Drafts, pinned ids and invitations are JSON
// columns, the photo PNG bytes; the role is stored for groups only. Rows are read by column
// name, so the extra or differently typed columns of an updated older table change nothing.
// Used on the chat database's worker thread only.

#include "ChatV2/ChatInfo.h"
#include "ChatV2/FromJsonParser.h"
#include "Database/DbProvider.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class ChatDbProvider : public DbProvider<ChatV2::ChatInfo>
{
public:
    explicit ChatDbProvider(QSqlDatabase database);

    QVariant type() const;
    void setType(const QVariant& value);
    QVariant chatAckId() const;
    void setChatAckId(const QVariant& value);
    QVariant chatReadId() const;
    void setChatReadId(const QVariant& value);
    QVariant userAckId() const;
    void setUserAckId(const QVariant& value);
    QVariant userReadId() const;
    void setUserReadId(const QVariant& value);
    QVariant clearId() const;
    void setClearId(const QVariant& value);
    QVariant oldestId() const;
    void setOldestId(const QVariant& value);
    /// The PinnedMessages column (the Pinned flag maps the chat's own accessors).
    QVariant pinned() const;
    void setPinned(const QVariant& value);
    QVariant draft() const;
    void setDraft(const QVariant& value);
    QVariant photo() const;
    void setPhoto(const QVariant& value);
    QVariant invitation() const;
    void setInvitation(const QVariant& value);
    QVariant role() const;
    void setRole(const QVariant& value);

    /// Deletes the rows of the named chats; true when the statement ran.
    bool removeByName(const QList<QString>& names);
    bool removeByName(const QString& name);

private:
    ChatV2::FromJsonParser m_parser;
};
