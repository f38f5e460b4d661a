#pragma once

#include "Folders/BaseMailboxItemModel.h"
#include "Mail/EMail.h"
#include "Mail/MailboxItem.h"

#include <QList>
#include <QVector>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The mail folder tree of one account: its server folders (under a server root or at the
/// top) and the local archive's folders under the local root. Kept current by the mail
/// manager's and the archive's signals, which it never writes to; hands out each folder's
/// rank and unseen count, and turns messages dropped on a folder into dropedEmails() /
/// dropedEmail() for the mail page to act on.
class MailboxItemModel : public BaseMailboxItemModel
{
    Q_OBJECT

public:
    enum MailRoles {
        PriorityRole = 266, ///< MailboxPriority of a mail folder node
        UnseenRole = 267, ///< the folder's unseen count; 0 for other nodes
    };

    explicit MailboxItemModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    /// A filled model that follows the account's mail manager and the local archive.
    static MailboxItemModel* createMailboxItemModel(
        Kestrune::Environment::XIMSSAgent* agent, bool withServerRoot, QObject* parent = nullptr);

    BaseMailboxItem* createRootLocalMailbox();
    BaseMailboxItem* rootLocalMailbox() const { return m_localRoot; }
    void addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, BaseMailboxItem* parent);
    void addMailboxes(const QVector<QSharedPointer<Kestrune::Mail::Mailbox>>& mailboxes, BaseMailboxItem* parent);

    Q_INVOKABLE QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool dropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

    /// The messages of drag data: the stored messages of a Shallow list, or the one message
    /// of a Forwarded record; empty for anything else.
    QList<QSharedPointer<Kestrune::Mail::EMail>> mailsFromMimeData(const QMimeData* data) const;
    /// Whether messages may be moved from @p source into @p target: the target must take
    /// new messages (Insert or Admin) and the source must let them go (Delete or Admin).
    static bool checkMoveRights(
        QSharedPointer<Kestrune::Mail::Mailbox> source, QSharedPointer<Kestrune::Mail::Mailbox> target);

public Q_SLOTS:
    void addServerMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void addLocalMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void updateMailboxCounter(QSharedPointer<Kestrune::Mail::EMail> email);
    void updateMailboxCounter(QVector<QSharedPointer<Kestrune::Mail::EMail>> email);

Q_SIGNALS:
    void dropedEmails(QList<QSharedPointer<Kestrune::Mail::EMail>> emails, const QString& targetPath);
    void dropedEmail(QSharedPointer<Kestrune::Mail::EMail> email, const QString& targetPath);

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    BaseMailboxItem* m_localRoot = nullptr;
};
