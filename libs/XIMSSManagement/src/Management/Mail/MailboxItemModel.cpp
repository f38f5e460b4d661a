/*
 * Builds the folder tree from the account's server folders and the local archive, keeps it current
 * through the signals of both sources, and turns messages dropped on a folder into signals.
 * Folders enter through addMailbox(), both in the first filling and when they are announced later.
 * A drop passes through two steps that each decode the data anew: canDropMimeData() checks the
 * rights, and dropMimeData() emits dropedEmails or dropedEmail for the receivers to carry out.
 * Without an agent or its mail manager, the tree shows only local folders and accepts no drops.
 */
#include "Mail/MailboxItemModel.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QMimeData>

using Kestrune::Environment::ACLType;
using Kestrune::Environment::ObjectState;
using Kestrune::Mail::EMail;
using Kestrune::Mail::EmailFormat;
using Kestrune::Mail::Mailbox;

namespace {

// Asks through the role instead of the index's internal pointer, so it does not depend on how the
// index stores its node. data() calls this function and is entered again for MailboxItemRole; that
// role must keep going to the base class there, or the two would call each other endlessly.
BaseMailboxItem* nodeAt(const QModelIndex& index)
{
    return index.isValid() ? index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>() : nullptr;
}

} // namespace

MailboxItemModel::MailboxItemModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : BaseMailboxItemModel(parent)
    , m_agent(agent)
{
    qRegisterMetaType<MailboxPriority>("MailboxPriority");
}

MailboxItemModel* MailboxItemModel::createMailboxItemModel(
    Kestrune::Environment::XIMSSAgent* agent, bool withServerRoot, QObject* parent)
{
    auto* model = new MailboxItemModel(agent, parent);
    MailManager* manager = agent ? MailManager::of(agent) : nullptr;
    EmailLocalStorageSystem* local = EmailLocalStorageSystem::instance();
    // The signals are connected before the folder lists are read below, so a folder announced in
    // between is not missed. The model is the receiver of each connection, which therefore ends
    // when the model is destroyed.
    if (manager) {
        connect(manager, &MailManager::mailboxAdded, model, &MailboxItemModel::addServerMailbox);
        connect(manager, qOverload<const QString&>(&MailManager::mailboxRemoved), model,
            &BaseMailboxItemModel::deleteMailbox);
        connect(manager, &MailManager::mailboxRenamed, model, &BaseMailboxItemModel::renameMailbox);
        connect(manager, &MailManager::mailboxUpdated, model, &BaseMailboxItemModel::updateMailbox);
        connect(manager, &MailManager::folderStateChanged, model, &BaseMailboxItemModel::updateMailbox);
        const auto one = qOverload<QSharedPointer<EMail>>(&MailboxItemModel::updateMailboxCounter);
        connect(manager, &MailManager::emailAdded, model, one);
        connect(manager, &MailManager::emailUpdated, model, one);
        connect(manager, &MailManager::emailRemoved, model, one);
        connect(manager, &MailManager::emailListAdded, model,
            qOverload<QVector<QSharedPointer<EMail>>>(&MailboxItemModel::updateMailboxCounter));
    }
    connect(local, &EmailLocalStorageSystem::mailboxAdded, model, &MailboxItemModel::addLocalMailbox);
    connect(local, &EmailLocalStorageSystem::mailboxRemoved, model, &BaseMailboxItemModel::deleteMailbox);
    connect(local, &EmailLocalStorageSystem::mailboxRenamed, model, &BaseMailboxItemModel::renameMailbox);

    // Stays null without a server root, and the server folders are then added at the top level.
    BaseMailboxItem* serverRoot = nullptr;
    if (withServerRoot) {
        serverRoot
            = model->createRootServerMailbox(QCoreApplication::translate("MailboxItemModel", "Server Mailboxes"));
    }
    if (manager) {
        model->addMailboxes(manager->mailboxes(), serverRoot);
    }
    // The local root is created even when the archive has no folders, because addLocalMailbox()
    // hangs later ones below the m_localRoot that this call sets.
    model->addMailboxes(local->selectMailboxes(), model->createRootLocalMailbox());
    return model;
}

BaseMailboxItem* MailboxItemModel::createRootLocalMailbox()
{
    const RootLocalMailboxItemFabric factory;
    m_localRoot = createAndAddMailbox(&factory, nullptr);
    return m_localRoot;
}

void MailboxItemModel::addMailbox(QSharedPointer<Mailbox> mailbox, BaseMailboxItem* parent)
{
    // A folder without a name has no place in the tree, so it is dropped silently, as is a null
    // one.
    if (!mailbox || mailbox->fullName().isEmpty()) {
        return;
    }
    // A shared folder ("~account/...") hangs below its account's own root at the top level;
    // every other name, nested or not, goes below the given root.
    const MailboxItemFabric factory(m_agent, mailbox);
    createAndAddMailbox(&factory, mailbox->isShared() ? nullptr : parent);
}

void MailboxItemModel::addMailboxes(const QVector<QSharedPointer<Mailbox>>& mailboxes, BaseMailboxItem* parent)
{
    for (const auto& mailbox : mailboxes) {
        addMailbox(mailbox, parent);
    }
}

void MailboxItemModel::addServerMailbox(QSharedPointer<Mailbox> mailbox)
{
    addMailbox(mailbox, rootServerMailbox());
}

void MailboxItemModel::addLocalMailbox(QSharedPointer<Mailbox> mailbox)
{
    addMailbox(mailbox, m_localRoot);
}

void MailboxItemModel::updateMailboxCounter(QSharedPointer<EMail> email)
{
    if (email) {
        updateMailbox(email->getMailboxName());
    }
}

// Only the folder of the first message is refreshed, so a list is taken to come from one folder.
// This way a large batch costs one update instead of one for each message.
void MailboxItemModel::updateMailboxCounter(QVector<QSharedPointer<EMail>> email)
{
    if (!email.isEmpty()) {
        updateMailboxCounter(email.first());
    }
}

QVariant MailboxItemModel::data(const QModelIndex& index, int role) const
{
    if (role != PriorityRole && role != UnseenRole) {
        return BaseMailboxItemModel::data(index, role);
    }
    BaseMailboxItem* node = nodeAt(index);
    LIB_ASSERT(node, "baseMailboxItem");
    if (!node) {
        return QVariant();
    }
    // The roots are not MailboxItem nodes, so the cast gives null for them: the priority is then
    // an invalid QVariant, while the unseen count is 0.
    const auto* item = dynamic_cast<const MailboxItem*>(node);
    if (role == PriorityRole) {
        return item ? QVariant::fromValue(item->priority()) : QVariant();
    }
    const auto folder = item ? item->mailbox() : nullptr;
    return folder ? folder->getUnseen() : 0;
}

QStringList MailboxItemModel::mimeTypes() const
{
    return { Kestrune::Mail::FormatToString(EmailFormat::Shallow),
        Kestrune::Mail::FormatToString(EmailFormat::Forwarded) };
}

Qt::DropActions MailboxItemModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Decodes the dropped messages, or gives an empty list for null data, a missing manager or an
// unknown format. The shallow format is tried first and may hold several messages; the forwarded
// one holds a single message. When both are present, only the shallow one is read.
QList<QSharedPointer<EMail>> MailboxItemModel::mailsFromMimeData(const QMimeData* data) const
{
    QList<QSharedPointer<EMail>> emails;
    const MailManager* manager = m_agent ? MailManager::of(m_agent) : nullptr;
    if (!data || !manager) {
        return emails;
    }
    MailDbProvider table(manager->getDbEngine());
    const auto info = m_agent->getConnectionInfo();
    const QString account = info ? info->getUserName() : QString();
    const QString shallow = Kestrune::Mail::FormatToString(EmailFormat::Shallow);
    const QString forwarded = Kestrune::Mail::FormatToString(EmailFormat::Forwarded);
    if (data->hasFormat(shallow)) {
        return Kestrune::Mail::DecodeEmails(data->data(shallow), EmailFormat::Shallow, table, account);
    }
    if (data->hasFormat(forwarded)) {
        auto email = Kestrune::Mail::DecodeEmail(data->data(forwarded), EmailFormat::Forwarded, table, account);
        if (email) {
            email->setObjectState(ObjectState::osSynced);
            const QString viewName = Mailbox::fetchViewName(email->getMailboxName());
            const QString uid = QString::number(email->uid());
            // File parts are given the view name of the message's folder and its UID, which tie
            // each attachment to the message it came from. For a message with UID 42 in
            // "INBOX/Work", the parts get "INBOX-Work-<hash>-VIEW" and "42".
            email->getMIME().forEach([&](Kestrune::Mail::MIME& part) {
                if (part.isFile()) {
                    part.setFolderName(viewName);
                    part.setUploadID(uid);
                }
            });
            emails.append(email);
        }
    }
    return emails;
}

// A move needs Insert on the target and Delete on the source, and Admin stands in for either. With
// Insert alone on both folders the result is false, because the source may not give the message
// up. A null folder on either side refuses the move.
bool MailboxItemModel::checkMoveRights(QSharedPointer<Mailbox> source, QSharedPointer<Mailbox> target)
{
    if (!source || !target) {
        return false;
    }
    const auto targetRights = target->sharedRights();
    const auto sourceRights = source->sharedRights();
    const bool targetTakes = targetRights.testFlag(ACLType::Insert) || targetRights.testFlag(ACLType::Admin);
    const bool sourceGives = sourceRights.testFlag(ACLType::Delete) || sourceRights.testFlag(ACLType::Admin);
    return targetTakes && sourceGives;
}

// Accepts a drop only onto a folder node: Qt passes row -1 for that, while a row of 0 or more
// means a place between nodes. One message that fails a check refuses the whole drop, so a mixed
// selection is never accepted in part.
bool MailboxItemModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const
{
    Q_UNUSED(column)
    if (row >= 0) {
        return false;
    }
    BaseMailboxItem* target = nodeAt(parent);
    const auto targetFolder = target ? target->mailbox() : nullptr;
    if (!targetFolder) {
        return false;
    }
    // Null data gives an empty list too, so the return below also keeps data from being used when
    // it is null.
    const QList<QSharedPointer<EMail>> emails = mailsFromMimeData(data);
    if (emails.isEmpty()) {
        return false;
    }
    const bool shallow = data->hasFormat(Kestrune::Mail::FormatToString(EmailFormat::Shallow));
    for (const auto& email : emails) {
        // The source folder has to be a node of this model, since its rights are read from there;
        // a message from a folder not in the tree refuses the drop, even for a copy.
        BaseMailboxItem* source = mailboxItem(email->getMailboxName());
        if (!source) {
            return false;
        }
        // A copy takes nothing away from the source: only the target's rights count.
        const bool allowed = action == Qt::CopyAction ? checkMoveRights(targetFolder, targetFolder)
                                                      : checkMoveRights(source->mailbox(), targetFolder);
        if (!allowed) {
            return false;
        }
        // Shallow messages cannot be dropped on the folder they are already in. A forwarded
        // message may be, as this test does not apply to it.
        if (shallow && email->getMailboxName() == targetFolder->fullName()) {
            return false;
        }
    }
    return parent.isValid();
}

// Leaves the tree itself unchanged and only reports the drop with the target's full name. An
// ignored action counts as handled before anything is decoded, and a target without a folder, such
// as a root, gives false.
bool MailboxItemModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    Q_UNUSED(row)
    Q_UNUSED(column)
    if (action == Qt::IgnoreAction) {
        return true;
    }
    const QList<QSharedPointer<EMail>> emails = mailsFromMimeData(data);
    BaseMailboxItem* target = nodeAt(parent);
    if (!target || !target->mailbox()) {
        return false;
    }
    // The formats are tested in the same order as in mailsFromMimeData(), so the signal matches
    // the format the messages were decoded from. A forwarded message that could not be decoded
    // leaves the list empty, and first() must not be called on it.
    if (data->hasFormat(Kestrune::Mail::FormatToString(EmailFormat::Shallow))) {
        Q_EMIT dropedEmails(emails, target->fullName());
    } else if (data->hasFormat(Kestrune::Mail::FormatToString(EmailFormat::Forwarded)) && !emails.isEmpty()) {
        Q_EMIT dropedEmail(emails.first(), target->fullName());
    }
    return true;
}
