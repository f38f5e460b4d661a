#pragma once

// The folder requests that the folder commands send beyond those of the message catalogue:
// removing a folder and marking a range of a folder's messages.

#include "Mail/Mailbox.h"
#include "Transactions/AttributeRequest.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <QString>

namespace Kestrune::Mail {

/// "mailboxRemove" (High): "mailbox" = the folder's full name and, with children,
/// "children" = "yes".
class tran_MailboxFolderRemove : public Transaction
{
public:
    class OutMsg_MailboxRemove : public AttributeRequest
    {
    public:
        OutMsg_MailboxRemove(const QString& mailbox, bool children);
    };

    tran_MailboxFolderRemove(QSharedPointer<Mailbox> folder, bool children, QObject* receiver, FinishCallback finish);

    QString mailboxName() const { return m_mailbox; }

private:
    QString m_mailbox;
};

/// "messageMark" (High) on a folder view: "folder", "flags", "mode" = "delete" only in the
/// delete mode, then one "UID" child with the UID when @p from equals @p till, otherwise
/// the attributes "from" and "till" on the request.
class tran_MessageMark : public Transaction
{
public:
    enum Mode : int { Add = 0, Delete = 1 };

    class OutMsg_MessageMark : public AttributeRequest
    {
    public:
        OutMsg_MessageMark(const QString& folder, const QString& flags, Mode mode, int from, int till);
        void applyToXML(XMLNode element) const override;

    private:
        int m_from;
        int m_till;
    };

    tran_MessageMark(const QString& folder, const QString& flags, Mode mode, int from, int till, QObject* receiver,
        FinishCallback finish);
};

} // namespace Kestrune::Mail
