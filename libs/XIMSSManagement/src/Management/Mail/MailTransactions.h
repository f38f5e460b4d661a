#pragma once

// The mail requests of the message commands: submission, append, flags,
// read confirmation, redirection, folder removal, browsing by UIDs and the
// server's known values. Each request is written once, at construction; the
// transactions keep only what the server sends for them before the response.

#include "Folders/FolderRequests.h"
#include "Mail/EMail.h"
#include "Transactions/AttributeRequest.h"
#include "Transactions/Transaction.h"
#include "Types/Agent/XIMSSKnownValues.h"
#include "Types/Mail/Mailbox.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class InMsg_FolderReport;

namespace Kestrune::Mail {

/// "messageSubmit" (High): sends a message; the recipients join the account's
/// "RecentAddresses" dataset. With a target mailbox a copy is stored there as seen.
class tran_SubmitMail : public Transaction
{
public:
    class OutMsg_SubmitMail : public OutMessageBase
    {
    public:
        OutMsg_SubmitMail(QSharedPointer<EMail> email, bool useDSN, const QString& targetMailbox, bool encrypt,
            bool sign, const QString& contactsBox, const QStringList& addressBooks);
        OutMsg_SubmitMail(QSharedPointer<EMail> email, bool useDSN, bool encrypt, bool sign);
        void applyToXML(XMLNode element) const override;

    private:
        QSharedPointer<EMail> m_email;
        bool m_useDSN;
        QString m_targetMailbox;
        bool m_encrypt;
        bool m_sign;
        QString m_contactsBox;
        QStringList m_addressBooks;
    };

    tran_SubmitMail(QSharedPointer<EMail> email, bool useDSN, const QString& targetMailbox, bool encrypt, bool sign,
        const QString& contactsBox, const QStringList& addressBooks, QObject* receiver, FinishCallback finish);
    tran_SubmitMail(
        QSharedPointer<EMail> email, bool useDSN, bool encrypt, bool sign, QObject* receiver, FinishCallback finish);

    QSharedPointer<EMail> email() const { return m_email; }

private:
    QSharedPointer<EMail> m_email;
};

/// "messageAppend" (High): stores a message in a folder, replacing the message
/// with the UID @p replacesUID when that is above 0. The server reports the new
/// message with "messageAdded", read into folder() and newUid().
class tran_MessageAppend : public Transaction
{
public:
    class OutMsg_MessageAppend : public OutMessageBase
    {
    public:
        OutMsg_MessageAppend(const QString& folder, QSharedPointer<EMail> email, const QString& flags, bool encrypt,
            bool sign, const QString& contactsBox, const QStringList& addressBooks, int replacesUID);
        OutMsg_MessageAppend(const QString& folder, QSharedPointer<EMail> email);
        void applyToXML(XMLNode element) const override;

    private:
        QString m_folder;
        QString m_flags;
        QSharedPointer<EMail> m_email;
        bool m_encrypt;
        bool m_sign;
        QString m_contactsBox;
        QStringList m_addressBooks;
        int m_replacesUID;
    };

    tran_MessageAppend(const QString& folder, QSharedPointer<EMail> email, const QString& flags, bool encrypt,
        bool sign, const QString& contactsBox, const QStringList& addressBooks, int replacesUID, QObject* receiver,
        FinishCallback finish);
    tran_MessageAppend(const QString& folder, QSharedPointer<EMail> email, QObject* receiver, FinishCallback finish);

    /// The UID of the stored message; -1 until the server reported it.
    int newUid() const { return m_newUid; }
    /// The folder the server named in its report; empty until then.
    QString folder() const { return m_folder; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_folder;
    int m_newUid = -1;
};

/// "messageConfirm" (High): sends the read confirmation the message asks for.
class tran_MessageConfirm : public Transaction
{
public:
    /// Auto is written as "auto"; every other value as "manual".
    enum Type : int { Auto = 0, Manual = 1 };

    class OutMsg_MessageConfirm : public AttributeRequest
    {
    public:
        OutMsg_MessageConfirm(const QString& folder, int uid, Type type);
    };

    tran_MessageConfirm(const QString& folder, int uid, Type type, QObject* receiver, FinishCallback finish);
};

/// "messageRedirect" (High): passes a stored message on to other recipients.
class tran_MessageRedirect : public Transaction
{
public:
    /// "folder", "uid", "markRedirected", then one "To" child per recipient.
    class OutMsg_MessageRedirect : public AttributeRequest
    {
    public:
        OutMsg_MessageRedirect(const QString& folder, int uid, const QStringList& recipients, bool markRedirected);
        void applyToXML(XMLNode element) const override;

    private:
        QStringList m_recipients;
    };

    tran_MessageRedirect(const QString& folder, int uid, const QStringList& recipients, bool markRedirected,
        QObject* receiver, FinishCallback finish);
};

/// "folderBrowse" (Low) of chosen UIDs: "folder", then one "UID" child per UID.
/// Each "folderReport" goes to the report callback while the receiver exists.
class tran_FolderBrowseByUIDs : public Transaction
{
public:
    using ReportCallback = std::function<void(QSharedPointer<InMsg_FolderReport>)>;

    class OutMsg_FolderBrowse : public AttributeRequest
    {
    public:
        OutMsg_FolderBrowse(const QString& folder, const QVector<int>& uids);
        void applyToXML(XMLNode element) const override;

    private:
        QVector<int> m_uids;
    };

    tran_FolderBrowseByUIDs(const QString& folder, const QVector<int>& uids, ReportCallback onReport, QObject* receiver,
        FinishCallback finish);

    int requestedCount() const { return m_requestedCount; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    ReportCallback m_onReport;
    int m_requestedCount;
};

/// "listKnownValues" (High): the server's charsets, time zones and mail-rule vocabulary.
class tran_ListKnownValues : public Transaction
{
public:
    class OutMsg_ListKnownValues : public OutMessageBase
    {
    public:
        OutMsg_ListKnownValues();
        void applyToXML(XMLNode element) const override;
    };

    tran_ListKnownValues();
    tran_ListKnownValues(QObject* receiver, FinishCallback finish);

    XIMSS::XIMSSKnownValues knownValues() const { return m_knownValues; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    XIMSS::XIMSSKnownValues m_knownValues;
};

} // namespace Kestrune::Mail
