/*
 * Keeps a tree of mail folders in step with a MailManager, takes e-mails dropped on folders, and
 * orders the folders for display. The model loads the manager's mailboxes once and then follows
 * its signals for added, removed, renamed and updated ones. A drop moves nothing by itself: the
 * data is decoded and handed on by a signal together with the target's full name. The proxy puts a
 * few well-known folders in a fixed order and leaves the rest to its base class.
 */
#include "Mail/MailboxItemModel.h"

#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSConnectionInfo.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailboxItemProxyModel.h"

#include <QtCore/QMimeData>

using Kestrune::Mail::EmailFormat;
using Kestrune::Mail::FormatToString;
using Kestrune::Mail::Mailbox;

namespace {

class FolderFabric : public AbstractMailboxItemFabric
{
public:
    explicit FolderFabric(QSharedPointer<Mailbox> mailbox)
        : m_mailbox(std::move(mailbox))
    {
    }
    // Makes a new node with each call and keeps no pointer to it, so the caller has to take charge
    // of it. The mailbox itself is shared.
    BaseMailboxItem* create() const override
    {
        auto* node = new BaseMailboxItem;
        node->setMailbox(m_mailbox);
        return node;
    }

private:
    QSharedPointer<Mailbox> m_mailbox;
};

int folderRank(const BaseMailboxItem* node)
{
    static const QStringList order { QStringLiteral("INBOX"), QStringLiteral("Drafts"), QStringLiteral("Sent"),
        QStringLiteral("Junk"), QStringLiteral("Trash") };
    // The full name must match exactly, including case: "INBOX" gives 0 and "Trash" 4, while
    // "Work/Sent", any other name and a null node give 5, the size of the list.
    const int rank = node ? order.indexOf(node->fullName()) : -1;
    return rank < 0 ? order.size() : rank;
}

} // namespace

MailboxItemModel* MailboxItemModel::createMailboxItemModel(
    Kestrune::Environment::XIMSSAgent* agent, bool withLocal, QObject* parent)
{
    Q_UNUSED(withLocal)
    MailManager* manager = MailManager::of(agent);
    // Callers must expect null when the agent has no manager. The constructor uses the manager
    // unchecked and relies on this test.
    return manager ? new MailboxItemModel(manager, parent) : nullptr;
}

MailboxItemModel::MailboxItemModel(MailManager* manager, QObject* parent)
    : BaseMailboxItemModel(parent)
    , m_manager(manager)
{
    // Folders that exist already arrive through no signal, so they are added here by the same slot
    // that handles later ones.
    for (const auto& mailbox : manager->mailboxes())
        addFolder(mailbox);
    connect(manager, &MailManager::mailboxAdded, this, &MailboxItemModel::addFolder);
    connect(manager, &MailManager::mailboxRemoved, this, &BaseMailboxItemModel::deleteMailbox);
    connect(manager, &MailManager::mailboxRenamed, this, &BaseMailboxItemModel::renameMailbox);
    connect(manager, &MailManager::mailboxUpdated, this, &BaseMailboxItemModel::updateMailbox);
}

void MailboxItemModel::addFolder(QSharedPointer<Mailbox> mailbox)
{
    // Null mailboxes and those without a name are skipped, as a name is needed to place the folder
    // in the tree. The fabric lives on the stack and is valid only during the call.
    if (mailbox && !mailbox->fullName().isEmpty()) {
        FolderFabric fabric(mailbox);
        createAndAddMailbox(&fabric);
    }
}

Qt::ItemFlags MailboxItemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = BaseMailboxItemModel::flags(index);
    // Only rows with a mailbox behind them accept drops. An invalid index yields a null node and
    // keeps the base flags.
    const auto* node = index.data(MailboxItemRole).value<BaseMailboxItem*>();
    if (node && node->mailbox())
        flags |= Qt::ItemIsDropEnabled;
    return flags;
}

QStringList MailboxItemModel::mimeTypes() const
{
    return { FormatToString(EmailFormat::Shallow), FormatToString(EmailFormat::Forwarded) };
}

Qt::DropActions MailboxItemModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

// Only the parent index counts: it is the row under the pointer when a drop lands on a folder.
// Action, row and column do not affect the answer.
bool MailboxItemModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const
{
    Q_UNUSED(action)
    Q_UNUSED(row)
    Q_UNUSED(column)
    const auto* node = parent.data(MailboxItemRole).value<BaseMailboxItem*>();
    return data && node && node->mailbox()
        && (data->hasFormat(FormatToString(EmailFormat::Shallow))
            || data->hasFormat(FormatToString(EmailFormat::Forwarded)));
}

bool MailboxItemModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    // Repeats the acceptance test, so that past this point the target has a mailbox and at least
    // one of the two formats is present.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QString target = parent.data(FullNameRole).toString();
    const auto info = m_manager->agent() ? m_manager->agent()->getConnectionInfo() : nullptr;
    const QString account = info ? info->getUserName() : QString();
    MailDbProvider table(m_manager->getDbEngine());
    // The shallow format wins when both are present and carries a list; the other carries a single
    // e-mail. Data that decodes to nothing returns false without emitting a signal.
    if (data->hasFormat(FormatToString(EmailFormat::Shallow))) {
        const auto emails = Kestrune::Mail::DecodeEmails(
            data->data(FormatToString(EmailFormat::Shallow)), EmailFormat::Shallow, table, account);
        if (emails.isEmpty())
            return false;
        Q_EMIT dropedEmails(emails, target);
        return true;
    }
    const auto email = Kestrune::Mail::DecodeEmail(
        data->data(FormatToString(EmailFormat::Forwarded)), EmailFormat::Forwarded, table, account);
    if (!email)
        return false;
    Q_EMIT dropedEmail(email, target);
    return true;
}

MailboxItemProxyModel::MailboxItemProxyModel(QObject* parent)
    : BaseMailboxItemProxyModel(parent)
{
}

// Listed folders are compared by rank, so "Drafts" (1) is less than "Junk" (3), and both are less
// than an unlisted folder (5). Two unlisted folders tie at 5 and go to the base class with the
// arguments swapped, which turns its order around.
bool MailboxItemProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const auto* l = left.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
    const auto* r = right.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
    const int rankLeft = folderRank(l);
    const int rankRight = folderRank(r);
    if (rankLeft != rankRight)
        return rankLeft < rankRight;
    return BaseMailboxItemProxyModel::lessThan(right, left);
}
