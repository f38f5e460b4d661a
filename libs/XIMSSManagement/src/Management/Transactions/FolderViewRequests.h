#pragma once

// The life cycle of a folder view on the server: open or reopen it, browse a
// window of it, synchronise it, read one message, expunge and close it.

#include "Transactions/AttributeRequest.h"
#include "Transactions/FolderMessages.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"
#include "Types/Mail/Mailbox.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <functional>

/// "folderOpen": written whole, "id" first, then "mailbox", "folder",
/// "mailboxClass", "sortField"="INTERNALDATE", "sortOrder"="asc",
/// "hideDeleted"="no", then one "field" child per field in list order.
class OutMsg_FolderOpen : public OutMessageBase
{
public:
    OutMsg_FolderOpen(
        const QString& mailbox, const QString& folder, const QString& mailboxClass, const QList<QString>& fields);
    void applyToXML(const QString& name, const QString& id, QString& out) const override;

protected:
    /// The same content under another element name.
    OutMsg_FolderOpen(const QString& elementName, const QString& mailbox, const QString& folder,
        const QString& mailboxClass, const QList<QString>& fields);

private:
    QString m_mailbox;
    QString m_folder;
    QString m_mailboxClass;
    QList<QString> m_fields;
};

/// "folderReopen": the same content as "folderOpen".
class OutMsg_FolderReopen : public OutMsg_FolderOpen
{
public:
    OutMsg_FolderReopen(
        const QString& mailbox, const QString& folder, const QString& mailboxClass, const QList<QString>& fields);
};

/// The common part of opening and reopening a view (High): the folder values
/// of the view's reports, the last report winning, whether or not a receiver exists.
class FolderOpenTransactionBase : public Transaction
{
public:
    int rights() const { return m_rights; }
    int messages() const { return m_messages; }
    int unseen() const { return m_unseen; }
    int uidNext() const { return m_uidNext; }
    int uidValidity() const { return m_uidValidity; }

protected:
    FolderOpenTransactionBase(QObject* receiver, FinishCallback finish, OutMessageBase* request);
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    int m_rights = 0;
    int m_messages = 0;
    int m_unseen = 0;
    int m_uidNext = 0;
    int m_uidValidity = 0;
};

/// Opening a view with the request @p Request, with the given fields or,
/// without fields, the default view fields.
template <typename Request>
class FolderOpenTransaction : public FolderOpenTransactionBase
{
public:
    FolderOpenTransaction(const QString& mailbox, const QString& folder, const QString& mailboxClass,
        const QList<QString>& fields, QObject* receiver, FinishCallback finish)
        : FolderOpenTransactionBase(receiver, std::move(finish), new Request(mailbox, folder, mailboxClass, fields))
    {
    }
    FolderOpenTransaction(const QString& mailbox, const QString& folder, const QString& mailboxClass, QObject* receiver,
        FinishCallback finish)
        : FolderOpenTransaction(
            mailbox, folder, mailboxClass, KnownViewFields::DefaultViewFields(), receiver, std::move(finish))
    {
    }
};

/// "folderOpen" (High).
class tran_FolderOpen : public FolderOpenTransaction<OutMsg_FolderOpen>
{
public:
    using FolderOpenTransaction::FolderOpenTransaction;
};

/// "folderReopen" (High).
class tran_FolderReopen : public FolderOpenTransaction<OutMsg_FolderReopen>
{
public:
    using FolderOpenTransaction::FolderOpenTransaction;
};

/// "folderBrowse" (priority as given) on the mailbox's view: each report goes
/// to the report callback while the receiver exists.
class tran_FolderBrowse : public Transaction
{
public:
    using ReportCallback = std::function<void(QSharedPointer<InMsg_FolderReport>)>;

    /// ByUID: a range of UIDs (child "UID"); ByIndex: a range of positions (child "index").
    enum BrowseMethod : int { ByUID = 0, ByIndex = 1 };

    /// "folder", then one child "UID" (ByUID) or "index" (any other method)
    /// with "from" and "till".
    class OutMsg_FolderBrowse : public AttributeRequest
    {
    public:
        OutMsg_FolderBrowse(const QString& folder, int from, int till, tran_FolderBrowse::BrowseMethod method);
        void applyToXML(XMLNode element) const override;

    private:
        int m_from;
        int m_till;
        tran_FolderBrowse::BrowseMethod m_method;
    };

    tran_FolderBrowse(Priority priority, QSharedPointer<Kestrune::Mail::Mailbox> mailbox, int from, int till,
        BrowseMethod method, ReportCallback onReport, QObject* receiver, FinishCallback finish);

    int min() const { return m_min; }
    int max() const { return m_max; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    int m_min;
    int m_max;
    ReportCallback m_onReport;
};

/// "folderSync": "folder".
class OutMsg_FolderSync : public AttributeRequest
{
public:
    explicit OutMsg_FolderSync(const QString& folder);
};

/// "folderSync" (High): each report goes to the report callback while the receiver exists.
class tran_FolderSync : public Transaction
{
public:
    using ReportCallback = std::function<void(QSharedPointer<InMsg_FolderReport>)>;

    tran_FolderSync(const QString& folder, ReportCallback onReport, QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    ReportCallback m_onReport;
};

/// "folderRead": "folder", "UID", then "totalSizeLimit" (the size limit times
/// 1.5, rounded up) only when the size limit is not 0.
class OutMsg_FolderRead : public AttributeRequest
{
public:
    OutMsg_FolderRead(const QString& folder, int uid, int sizeLimit);
    /// Written straight as text: a calendar's sync sends one read per event. The element
    /// hook stays as AttributeRequest has it, and gives the same element.
    using AttributeRequest::applyToXML;
    void applyToXML(const QString& name, const QString& id, QString& out) const override;

    /// The "totalSizeLimit" written for @p sizeLimit: ceil(sizeLimit × 1.5) in single precision.
    static qint64 totalSizeLimit(int sizeLimit);
};

/// "folderRead" (Normal) without a size limit ("totalSizeLimit" -1): each
/// message goes to the message callback while the receiver exists.
class tran_FolderRead_2 : public Transaction
{
public:
    using MessageCallback = std::function<void(QSharedPointer<InMsg_FolderMessage>)>;

    tran_FolderRead_2(
        const QString& folder, int uid, MessageCallback onMessage, QObject* receiver, FinishCallback finish);

    int uid() const { return m_uid; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    int m_uid;
    MessageCallback m_onMessage;
};

/// "folderClose" (High) on the mailbox's view.
class tran_FolderClose : public Transaction
{
public:
    /// "folder".
    class OutMsg_FolderClose : public AttributeRequest
    {
    public:
        explicit OutMsg_FolderClose(const QString& folder);
    };

    tran_FolderClose(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, QObject* receiver, FinishCallback finish);
};

/// "folderExpunge": "folder".
class OutMsg_FolderExpunge : public AttributeRequest
{
public:
    explicit OutMsg_FolderExpunge(const QString& folder);
};

/// "folderExpunge" (High) on the mailbox's view.
class tran_FolderExpunge : public Transaction
{
public:
    tran_FolderExpunge(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, QObject* receiver, FinishCallback finish);
};

/// The view name of @p mailbox; an empty name, with a warning, for a null mailbox.
QString folderViewOf(const QSharedPointer<Kestrune::Mail::Mailbox>& mailbox);
