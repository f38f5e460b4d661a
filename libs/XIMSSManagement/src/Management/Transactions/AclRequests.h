#pragma once

// Rights and access-control lists of accounts and mailboxes.

#include "ACL/ACLData.h"
#include "Transactions/AttributeRequest.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QPair>
#include <QString>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerAclMessages(InMessageStorage& storage);

/// "accountRights": the rights of a named user ("userName"; the rights as the element's text).
class InMsg_AccountRights : public InMessageBase
{
public:
    explicit InMsg_AccountRights(const QString& id);
    void fillFrom(XMLNode element) override;

    QString peer() const { return m_userName; }
    QString rights() const { return m_rights; }

private:
    QString m_userName;
    QString m_rights;
};

/// "accountACL": the access-control list of an account, every record of the
/// mailbox domain type.
class InMsg_AccountAcl : public InMessageBase
{
public:
    explicit InMsg_AccountAcl(const QString& id);
    void fillFrom(XMLNode element) override;

    Kestrune::Environment::ACLData accountAcl() const { return m_acl; }

private:
    Kestrune::Environment::ACLData m_acl;
};

/// "mailboxACL": a mailbox's access-control list, kept as the element (shared with its reply, read-only).
class InMsg_MailboxACL : public InMessageBase
{
public:
    explicit InMsg_MailboxACL(const QString& id);
    void fillFrom(XMLNode element) override;

    XMLNode rawXml() const { return m_rawXml; }

private:
    XMLNode m_rawXml;
};

/// "accountRightsGet": "userName" only when it is not empty.
class OutMsg_AccountRightsGet : public AttributeRequest
{
public:
    explicit OutMsg_AccountRightsGet(const QString& userName);
};

/// "accountACLList": "userName" only when it is not empty.
class OutMsg_AccountAclList : public AttributeRequest
{
public:
    explicit OutMsg_AccountAclList(const QString& userName);
};

/// "accountACLUpdate": written whole: "id", "userName" (also when empty), then
/// one "aclElem" per entry in ascending pattern order.
class OutMsg_AccountAclUpdate : public OutMessageBase
{
public:
    OutMsg_AccountAclUpdate(const QString& userName, const Kestrune::Environment::ACLData& acl);
    void applyToXML(const QString& name, const QString& id, QString& out) const override;

private:
    QString m_userName;
    Kestrune::Environment::ACLData m_acl;
};

/// "accountRightsGet" (Normal): keeps the user name and rights of the last answer.
class tran_AccountRightsGet : public Transaction
{
public:
    tran_AccountRightsGet(const QString& userName, QObject* receiver, FinishCallback finish);

    /// The user name and the rights text of the last "accountRights".
    QPair<QString, QString> rights() const { return qMakePair(m_userName, m_rights); }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_userName;
    QString m_rights;
};

/// "accountACLList" (Normal): keeps the list of the last answer.
class tran_AccountAclList : public Transaction
{
public:
    tran_AccountAclList(const QString& userName, QObject* receiver, FinishCallback finish);

    Kestrune::Environment::ACLData accountAcl() const { return m_acl; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    Kestrune::Environment::ACLData m_acl;
};

/// "accountACLUpdate" (High).
class tran_AccountAclUpdate : public Transaction
{
public:
    tran_AccountAclUpdate(
        const QString& userName, const Kestrune::Environment::ACLData& acl, QObject* receiver, FinishCallback finish);
};

/// "mailboxACLList" (Normal): merges the lists of all answers (a clear record
/// removes a grantee already present).
class tran_MailboxACLList : public Transaction
{
public:
    /// "mailbox" (always written).
    class OutMsg_MailboxACLList : public AttributeRequest
    {
    public:
        explicit OutMsg_MailboxACLList(const QString& mailbox);
    };

    tran_MailboxACLList(const QString& mailbox, QObject* receiver, FinishCallback finish);

    const Kestrune::Environment::ACLData& getAcl() const { return m_acl; }
    QString mailboxName() const { return m_mailbox; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_mailbox;
    Kestrune::Environment::ACLData m_acl;
};

/// "mailboxACLUpdate" (High).
class tran_MailboxACLUpdate : public Transaction
{
public:
    /// Written whole: "id", "mailbox" (always), then one "aclElem" per entry.
    class OutMsg_MailboxACLUpdate : public OutMessageBase
    {
    public:
        OutMsg_MailboxACLUpdate(const QString& mailbox, const Kestrune::Environment::ACLData& acl);
        void applyToXML(const QString& name, const QString& id, QString& out) const override;

    private:
        QString m_mailbox;
        Kestrune::Environment::ACLData m_acl;
    };

    tran_MailboxACLUpdate(
        const QString& mailbox, const Kestrune::Environment::ACLData& acl, QObject* receiver, FinishCallback finish);

    QString getMailboxName() const { return m_mailbox; }

private:
    QString m_mailbox;
};
