#pragma once

// The five folder commands. Each sends one request at high priority with itself as owner.

#include "ACL/ACLData.h"
#include "Folders/MailboxCommand.h"

/// "create": creates the folder on the server; on success the folder gets its row
/// (osSynced) and folderAdded() is emitted. Journal parameter: the folder's full name.
class MailboxCreate : public MailboxCommand
{
    Q_OBJECT

public:
    MailboxCreate(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);
    QString command() const override { return QStringLiteral("create"); }

protected:
    void serverCommand() override;
    QString params() const override;

private:
    void onCreated();
};

/// "rename": renames the folder and the folders below it. Journal parameter: the new name.
class MailboxRename : public MailboxCommand
{
    Q_OBJECT

public:
    MailboxRename(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, const QString& oldName,
        const QString& newName, QObject* parent = nullptr);
    QString command() const override { return QStringLiteral("rename"); }
    QString oldName() const { return _oldName; }
    QString newName() const { return _newName; }
    QString params() const override { return _newName; }

protected:
    void serverCommand() override;

private:
    QString _oldName;
    QString _newName;
};

/// "remove": removes the folder with its children; the server's 516 counts as success.
class MailboxRemove : public MailboxCommand
{
    Q_OBJECT

public:
    MailboxRemove(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);
    QString command() const override { return QStringLiteral("remove"); }

protected:
    void serverCommand() override;
};

/// "acl": sets the folder's access-control list; on success the list is merged into the
/// folder's. Journal parameter: the list in its storage form.
class MailboxACL : public MailboxCommand
{
    Q_OBJECT

public:
    MailboxACL(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);
    QString command() const override { return QStringLiteral("acl"); }
    Kestrune::Environment::ACLData acl() const { return _acl; }
    void setAcl(const Kestrune::Environment::ACLData& acl) { _acl = acl; }
    Kestrune::Environment::ACLData aclDifference() const { return _difference; }
    void setACLDifference(const Kestrune::Environment::ACLData& difference) { _difference = difference; }

protected:
    void serverCommand() override;
    QString params() const override;

private:
    Kestrune::Environment::ACLData _acl;
    Kestrune::Environment::ACLData _difference;
};

/// "markSeen": marks every message of the folder seen. Journal parameter: "Seen".
class MailboxMarkSeen : public MailboxCommand
{
    Q_OBJECT

public:
    MailboxMarkSeen(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);
    QString command() const override { return QStringLiteral("markSeen"); }

protected:
    void serverCommand() override;
    QString params() const override { return QStringLiteral("Seen"); }
};
