#pragma once

// Incremental synchronisation of one mailbox by synchronisation identifier.

#include "Transactions/InMessageBase.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <QString>
#include <functional>

class InMessageStorage;

/// Registers the classes of this file (see InMessageStorage).
void registerMailboxSyncMessages(InMessageStorage& storage);

/// "mailboxSync": written whole with the attributes "id", "folder", "syncID",
/// "clientID" in this order (empty values as empty attributes) and no children.
class OutMsg_MailboxSync : public OutMessageBase
{
public:
    OutMsg_MailboxSync(const QString& folder, const QString& clientId, const QString& syncId);
    void applyToXML(const QString& name, const QString& id, QString& out) const override;

private:
    QString m_folder;
    QString m_clientId;
    QString m_syncId;
};

/// "mailboxSyncReport": one change since the last synchronisation, with the
/// synchronisation identifier reached and whether more reports follow.
class InMsg_MailboxSyncReport : public InMessageBase
{
public:
    /// Info carries no change.
    enum Mode : int { Info = 0, Added = 1, Updated = 2, Removed = 3, FlagsUpdated = 4, AttrUpdated = 5 };

    explicit InMsg_MailboxSyncReport(const QString& id);
    /// An unknown or missing "mode" is reported through the invariant check
    /// and read as Info; the other fields are still read.
    void fillFrom(XMLNode element) override;

    Mode mode() const { return m_mode; }
    QString modeString() const { return ModeToString(m_mode); }
    QString folder() const { return m_folder; }
    int origUid() const { return m_origUid; }
    /// The text of the child element "UID".
    int uid() const { return m_uid; }
    QString syncId() const { return m_syncId; }
    /// True only when "hasMore" is exactly "yes".
    bool hasMore() const { return m_hasMore; }

    /// "info", "added", "updated", "removed", "flagsUpdated", "attrUpdated" (case-sensitive).
    static Mode ModeFromString(const QString& text);
    static QString ModeToString(Mode mode);

private:
    Mode m_mode = Info;
    QString m_folder;
    int m_origUid = 0;
    int m_uid = 0;
    QString m_syncId;
    bool m_hasMore = false;
};

/// "mailboxSync" (Normal): each report goes to the report callback, in
/// arrival order, while the receiver exists.
class tran_MailboxSync : public Transaction
{
public:
    using ReportCallback = std::function<void(QSharedPointer<InMsg_MailboxSyncReport>)>;

    tran_MailboxSync(const QString& folder, const QString& clientId, const QString& syncId, ReportCallback onReport,
        QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    ReportCallback m_onReport;
};
