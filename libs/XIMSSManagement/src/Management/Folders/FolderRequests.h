#pragma once

// Folder requests shared by the folder commands and the mail commands:
// removing a folder and marking a range of a folder's messages.

#include "Transactions/AttributeRequest.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"
#include "Types/Mail/Mailbox.h"

#include <QSharedPointer>
#include <QString>

namespace Kestrune::Mail {

/// "mailboxRemove" (High) of one folder, with its children when asked.
class tran_MailboxFolderRemove : public Transaction
{
public:
    class OutMsg_MailboxRemove : public AttributeRequest
    {
    public:
        OutMsg_MailboxRemove(const QString& fullName, bool children);
    };

    tran_MailboxFolderRemove(
        QSharedPointer<Mailbox> mailbox, bool removeChildren, QObject* receiver, FinishCallback finish);

    QSharedPointer<Mailbox> group() const { return m_mailbox; }
    bool removeChildren() const { return m_removeChildren; }
    QString mailboxName() const { return m_mailbox ? m_mailbox->fullName() : QString(); }

private:
    QSharedPointer<Mailbox> m_mailbox;
    bool m_removeChildren;
};

/// "messageMark" (High): sets or clears flag words on a UID range of a folder view.
class tran_MessageMark : public Transaction
{
public:
    /// Apply: the listed words are applied ("Unseen" clears Seen); Delete: the listed words are removed.
    enum Mode : int { Apply = 0, Delete = 1 };

    /// Written as text: "folder", "flags", "mode"="delete" for Delete, then one "UID"
    /// child: the UID as text for a single message, else empty with "from" and "till".
    class OutMsg_MessageMark : public OutMessageBase
    {
    public:
        OutMsg_MessageMark(const QString& folder, const QString& flags, Mode mode, int from, int till);
        OutMsg_MessageMark(const QString& folder, const QString& flags, Mode mode, int uid);
        void applyToXML(const QString& name, const QString& id, QString& out) const override;

    private:
        QString m_folder;
        QString m_flags;
        Mode m_mode;
        int m_from;
        int m_till;
    };

    tran_MessageMark(const QString& folder, const QString& flags, Mode mode, int from, int till, QObject* receiver,
        FinishCallback finish);
    tran_MessageMark(const QString& folder, const QString& flags, int uid, QObject* receiver, FinishCallback finish);
    tran_MessageMark(
        const QString& folder, const QString& flags, Mode mode, int uid, QObject* receiver, FinishCallback finish);
};

} // namespace Kestrune::Mail
