#pragma once

// Mailboxes: the listing and subscription messages, and the requests that
// list, create, rename and empty mailboxes and read or change the subscriptions.

#include "Transactions/AttributeRequest.h"
#include "Transactions/InMessageBase.h"
#include "Transactions/Transaction.h"

#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <functional>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerMailboxMessages(InMessageStorage& storage);

/// "mailbox": one mailbox of a listing. Attribute names are matched exactly as
/// the server spells them ("Class", "Size", "UIDVALIDITY" ...).
class InMsg_Mailbox : public InMessageBase
{
public:
    explicit InMsg_Mailbox(const QString& id);
    void fillFrom(XMLNode element) override;

    QString getMailbox() const { return m_mailbox; }
    QString getMailboxClass() const { return m_mailboxClass; }
    /// The user's rights as Kestrune::Environment::ACLTypes flags.
    int getMailboxRights() const { return m_rights; }
    int getMailboxSize() const { return m_size; }
    int getMessages() const { return m_messages; }
    int getUnseenMessages() const { return m_unseen; }
    int getUIDValidity() const { return m_uidValidity; }
    int getUIDNext() const { return m_uidNext; }
    /// True when "Encrypted" is "YES" in any letter case.
    bool hasEncrypt() const { return m_encrypted; }

private:
    QString m_mailbox;
    QString m_mailboxClass;
    int m_rights = 0;
    int m_size = 0;
    int m_messages = 0;
    int m_unseen = 0;
    int m_uidValidity = 0;
    int m_uidNext = 0;
    bool m_encrypted = false;
};

/// "mailboxModified": a mailbox has changed on the server.
class InMsg_MailboxModified : public InMessageBase
{
public:
    explicit InMsg_MailboxModified(const QString& id);
    void fillFrom(XMLNode element) override;
    QString mailbox() const { return m_mailbox; }

private:
    QString m_mailbox;
};

/// "mailboxSubscription": one entry of the subscription list.
class InMsg_MailboxSubscription : public InMessageBase
{
public:
    explicit InMsg_MailboxSubscription(const QString& id);
    void fillFrom(XMLNode element) override;
    QString mailbox() const { return m_mailbox; }

private:
    QString m_mailbox;
};

/// "mailboxList" (Normal): lists mailboxes; each "mailbox" goes to the mailbox
/// callback while the receiver exists.
class tran_MailboxList : public Transaction
{
public:
    using MailboxCallback = std::function<void(QSharedPointer<InMsg_Mailbox>)>;

    /// "filter", "pureFolder" ("yes"/"no"), "mailboxClass".
    class OutMsg_MailboxList : public AttributeRequest
    {
    public:
        OutMsg_MailboxList(const QString& filter, const QString& mailboxClass, bool pureFolder);
    };

    tran_MailboxList(const QString& filter, const QString& mailboxClass, bool pureFolder, MailboxCallback onMailbox,
        QObject* receiver, FinishCallback finish);
    /// All mailboxes (filter "*").
    tran_MailboxList(const QString& mailboxClass, bool pureFolder, MailboxCallback onMailbox, QObject* receiver,
        FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    MailboxCallback m_onMailbox;
};

/// "mailboxList" (Normal) without "pureFolder": collects the names of the
/// mailboxes found, in arrival order, whether or not the receiver exists.
class tran_FilteredMailboxList : public Transaction
{
public:
    /// "filter", "mailboxClass".
    class OutMsg_MailboxList : public AttributeRequest
    {
    public:
        OutMsg_MailboxList(const QString& filter, const QString& mailboxClass);
    };

    tran_FilteredMailboxList(
        const QString& filter, const QString& mailboxClass, QObject* receiver, FinishCallback finish);

    QString filter() const { return m_filter; }
    QVector<QString> folders() const { return m_folders; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_filter;
    QVector<QString> m_folders;
};

/// "mailboxCreate" (High).
class tran_MailboxCreate : public Transaction
{
public:
    /// "mailbox", "mailboxClass".
    class OutMsg_MailboxCreate : public AttributeRequest
    {
    public:
        OutMsg_MailboxCreate(const QString& mailboxClass, const QString& mailbox);
    };

    /// The class comes first, the name second.
    tran_MailboxCreate(const QString& mailboxClass, const QString& mailbox, QObject* receiver, FinishCallback finish);

    QString mailboxName() const { return m_mailbox; }

private:
    QString m_mailbox;
};

/// "mailboxRename" (High), children included.
class tran_MailboxRename : public Transaction
{
public:
    /// "mailbox", "newName", "children"="true".
    class OutMsg_MailboxRename : public AttributeRequest
    {
    public:
        OutMsg_MailboxRename(const QString& mailbox, const QString& newName);
    };

    tran_MailboxRename(const QString& mailbox, const QString& newName, QObject* receiver, FinishCallback finish);

    QString getMailbox() const { return m_mailbox; }
    QString getNewname() const { return m_newName; }

private:
    QString m_mailbox;
    QString m_newName;
};

/// "mailboxSubList" (Normal): the subscribed mailboxes of other accounts.
/// Collects the owning accounts; each entry goes to the subscription callback
/// while the receiver exists.
class tran_MailboxSubList : public Transaction
{
public:
    using SubscriptionCallback = std::function<void(const QString&)>;

    /// "filter"="~*/%".
    class OutMsg_MailboxSubList : public AttributeRequest
    {
    public:
        OutMsg_MailboxSubList();
    };

    tran_MailboxSubList(SubscriptionCallback onSubscription, QObject* receiver, FinishCallback finish);

    /// The owners: each entry's part before its first "/" without its first character.
    QSet<QString> users() const { return m_users; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    SubscriptionCallback m_onSubscription;
    QSet<QString> m_users;
};

/// "mailboxSubUpdate" (High): adds or removes subscriptions.
class tran_MailboxSubUpdate : public Transaction
{
public:
    /// One "mailboxSubscription" child per mailbox with "mailbox" and, when
    /// adding, "mode"="add".
    class OutMsg_MailboxSubUpdate : public OutMessageBase
    {
    public:
        OutMsg_MailboxSubUpdate(const QVector<QString>& mailboxes, bool add);
        void applyToXML(XMLNode element) const override;

    private:
        QVector<QString> m_mailboxes;
        bool m_add;
    };

    tran_MailboxSubUpdate(const QVector<QString>& mailboxes, bool add, QObject* receiver, FinishCallback finish);

    QVector<QString> mailboxes() const { return m_mailboxes; }
    bool isAddMode() const { return m_add; }

private:
    QVector<QString> m_mailboxes;
    bool m_add;
};

/// "emptyMailbox" (High): removes every message of a mailbox.
class tran_EmptyMailbox : public Transaction
{
public:
    /// "mailbox", "duration"="0".
    class OutMsg_EmptyMailbox : public AttributeRequest
    {
    public:
        explicit OutMsg_EmptyMailbox(const QString& mailbox);
    };

    tran_EmptyMailbox(const QString& mailbox, QObject* receiver, FinishCallback finish);
};
