// Deleting, moving and copying in the e-mail action menu.

#include "Forms/MailWidget/EmailMenu.h"

#include "Forms/MailWidget/FolderPicker/EmailMoveWidget.h"
#include "Mail/Archiving/EmailExporter.h"
#include "Mail/Archiving/EmailImporter.h"

#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/XIMSSAgent.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemProxyModel.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"

#include <LibAssertion/Assert.h>

#include <QtCore/QDebug>
#include <QtCore/QTimer>
#include <QtWidgets/QAction>

using Kestrune::Environment::ACLType;
using Kestrune::Mail::EMail;
using Kestrune::Mail::EMailFlag;
using Kestrune::Mail::MailSettings;

namespace {

/// How long a move into a new server folder waits for the server to report the folder.
constexpr int FolderCreationTimeoutMs = 60000;

// Deletes, moves and copies the selected messages, treating local mails, which the local store
// holds, apart from server mails, which need commands of the MailManager. onEmailDelete() filters
// the selection by folder rights, has deleteQuestion() word a confirmation and then works message
// by message. The four move and copy slots meet in moveOrCopyEmailWithSelectionFolder(), which
// asks for a folder and passes its name to moveOrCopyEmails(). There the name decides the path:
// local store and export for a local folder, commands and import for a server folder, which is
// created first if the manager does not know it.
QString deleteQuestion(MailSettings::DeleteMethod method, int local, int server)
{
    const int all = local + server;
    if (local > 0 && server > 0) {
        QString text = EmailMenu::tr("You chose %n mails for deleting.\n\n", nullptr, all)
            + EmailMenu::tr(
                "There are %n local mails among them.\nLocal mails will be deleted permanently.", nullptr, local);
        // Mark only flags server mails, which can be undone, so then just the local part is warned
        // about. With 2 local and 3 server mails the text names 5 and 2, and adds the 3 for the
        // other methods.
        if (method != MailSettings::Mark) {
            text += QStringLiteral("\n\n")
                + EmailMenu::tr(
                    "There are %n server E-mails\nAre you sure you want to delete them from server?", nullptr, server);
        }
        return text;
    }
    if (local == 0 && server > 0) {
        // Server mails alone are confirmed only when they go at once. The empty text tells the
        // caller to proceed without asking.
        if (method != MailSettings::Immediately) {
            return QString();
        }
        return server == 1
            ? EmailMenu::tr("Are you sure you want to delete this E-mail from server?")
            : EmailMenu::tr(
                "You have selected %n E-mails\nAre you sure you want to delete them from server?", nullptr, server);
    }
    if (local == 1) {
        return EmailMenu::tr("You chose local mail for deleting.\nThis operation cannot be undone.");
    }
    if (local > 1) {
        return EmailMenu::tr(
            "You chose %n local mails for deleting.\nThis operation cannot be undone.", nullptr, local);
    }
    return QString();
}

} // namespace

void EmailMenu::onEmailDelete()
{
    if (_emails.isEmpty()) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    const auto settings = manager ? manager->getSettings() : nullptr;
    if (!manager || !settings) {
        return;
    }
    const MailSettings::DeleteMethod method = settings->deleteMethod();

    // Messages whose folder denies Delete are dropped before counting, so the numbers in the
    // question match what the loop will handle.
    const Emails deletable = emailsAllowedBy(manager, [](const QSharedPointer<Kestrune::Mail::Mailbox>& folder) {
        return folder->sharedRights().testFlag(ACLType::Delete);
    });
    const int local = int(std::count_if(deletable.cbegin(), deletable.cend(),
        [](const auto& email) { return EmailLocalStorageSystem::isLocalEmail(email); }));
    const int server = deletable.size() - local;

    const QString question = deleteQuestion(method, local, server);
    if (!question.isEmpty()) {
        const int answer = StyledMessageBox::question(
            parentWidget(), tr("Confirm Deletion"), question, tr("Delete"), tr("Cancel"), QString(), 0, 1);
        // The answer is the index of the pressed button: 0 is Delete, and anything else leaves
        // before a message is touched.
        if (answer != 0) {
            return;
        }
    }
    // Tested before the loop, so that a missing trash folder stops the deletion before its first
    // message and not part way through.
    if (method == MailSettings::MoveToTrash && !manager->hasMailbox(settings->getTrashboxName())) {
        // No advice to pick another folder: the client has no settings page for it yet.
        StyledMessageBox::critical(parentWidget(), tr("Removed E-mail Mailbox is not set"),
            tr("Mailbox for removed E-emails hasn't been found for the current user. Mailbox '%1' most likely has "
               "been renamed or removed.")
                .arg(settings->getTrashboxName()),
            QMessageBox::Ok);
        return;
    }
    for (const auto& email : std::as_const(deletable)) {
        if (EmailLocalStorageSystem::isLocalEmail(email)) {
            // A failure ends the whole run: messages earlier in the selection have already been
            // handled, later ones are left alone.
            if (!EmailLocalStorageSystem::instance()->removeLocalEmail(email)) {
                qCritical() << "Remove local email failed!";
                return;
            }
            continue;
        }
        if (method == MailSettings::Mark) {
            if (auto* command = manager->createEmailCommandT<EmailCommandMark>(email)) {
                // Under Mark, deleting works as a toggle judged per message: in a mixed selection
                // the marked messages lose the flag while the others gain it.
                email->isDeleted() ? command->removeFlag(EMailFlag::Deleted) : command->addFlag(EMailFlag::Deleted);
                command->exec();
            }
        } else if (auto* command = manager->createEmailCommandT<EmailCommandRemove>(email)) {
            command->exec();
        }
    }
}

void EmailMenu::moveOrCopyEmails(QList<QSharedPointer<EMail>> emails, const QString& folder, bool move)
{
    LIB_ASSERT(_agent, "_agent");
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    if (!manager) {
        return;
    }
    if (folder.startsWith(BaseMailboxItem::localMailboxName())) {
        QVector<QSharedPointer<EMail>> localList;
        QList<QSharedPointer<EMail>> serverList;
        for (const auto& email : std::as_const(emails)) {
            // Moving a message into the folder it is already in is skipped; copying it there goes
            // through.
            if (!email || (move && email->getMailboxName() == folder)) {
                continue;
            }
            if (EmailLocalStorageSystem::isLocalEmail(email)) {
                localList << email;
            } else {
                serverList << email;
            }
        }
        if (!localList.isEmpty()) {
            auto* store = EmailLocalStorageSystem::instance();
            move ? store->moveEmails(localList, folder) : store->copyEmails(localList, folder);
        }
        if (!serverList.isEmpty()) {
            auto* exporter = new EmailExporter(_agent, QString(), serverList);
            // The exporter gets no parent here, so it has to delete itself once finished.
            // Connecting before start() makes sure that an early finish is not missed.
            connect(exporter, &EmailExporter::finished, exporter, &QObject::deleteLater);
            exporter->setRemoveDataOnCompletion(move);
            exporter->setPath(folder);
            exporter->start();
        }
        return;
    }

    auto* agent = _agent;
    // This may run up to a minute later, once a new folder is reported. If the menu has been bound
    // to another account by then, it does nothing: the captured agent is compared before it is
    // used, and the manager is looked up anew.
    const auto work = [this, agent, emails, folder, move]() {
        if (agent != _agent) {
            return;
        }
        MailManager* current = MailManager::of(agent);
        if (!current) {
            return;
        }
        QList<QSharedPointer<EMail>> imports;
        for (const auto& email : emails) {
            if (!email || (move && email->getMailboxName() == folder)) {
                continue;
            }
            if (EmailLocalStorageSystem::isLocalEmail(email)) {
                imports << email;
                continue;
            }
            if (move) {
                // A move takes the message out of its source folder and so needs the Delete right
                // there; a copy does not. A source the manager does not know does not block the
                // move.
                const auto source = current->getMailbox(email->getMailboxName());
                if (source && !source->sharedRights().testFlag(ACLType::Delete)) {
                    continue;
                }
                if (auto* command = current->createEmailCommandT<EmailCommandMoveTo>(email)) {
                    command->setDestFolder(folder);
                    command->exec();
                }
            } else if (auto* command = current->createEmailCommandT<EmailCommandCopyTo>(email)) {
                command->setDestFolder(folder);
                command->exec();
            }
        }
        if (!imports.isEmpty()) {
            EmailImporter::startEmailImport(agent, folder, imports, move);
        }
    };
    if (manager->hasMailbox(folder)) {
        work();
        return;
    }
    // The handler belongs to this menu, so that it never runs after the menu has gone, and
    // runs on the GUI thread whatever thread reports the folder; it gives up after a while.
    auto* waiting = new QObject(this);
    // The signal handler and the timer share this flag, so that just one of them acts.
    // deleteLater() does not take effect at once, and a second report already in the queue would
    // otherwise run the work again.
    auto done = QSharedPointer<bool>::create(false);
    connect(
        manager, &MailManager::mailboxAdded, waiting,
        [waiting, done, work, folder](QSharedPointer<Kestrune::Mail::Mailbox> added) {
            if (*done || !added || added->fullName() != folder) {
                return;
            }
            *done = true;
            waiting->deleteLater();
            work();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(FolderCreationTimeoutMs, waiting, [waiting, done, folder]() {
        if (!*done) {
            *done = true;
            qWarning().noquote() << QStringLiteral("Folder '%1' was not reported in time; nothing moved.").arg(folder);
        }
        waiting->deleteLater();
    });
    // Requested last, because the handler and the timer must be in place before the folder can be
    // reported.
    manager->createMailbox(folder);
}

void EmailMenu::moveOrCopyEmailWithSelectionFolder(bool local, bool move)
{
    if (_emails.isEmpty()) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    if (!_agent) {
        return;
    }
    EmailMoveWidget dialog(_agent, nullptr);
    dialog.disableSelectLocalRoot(true);
    dialog.disableSelectServerRoot(true);
    // Messages go only into a folder that holds messages.
    dialog.disableSelectEmptyFolders(true);
    dialog.setServerInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(11));
    // The parameter matters only to this dialog. What follows depends on the name of the picked
    // folder, by which moveOrCopyEmails() tells local from server.
    if (local) {
        dialog.setLocalMailboxPage();
    }
    if (dialog.exec() == QDialog::Accepted) {
        // The selection is handed over as a copy, so a move that waits for its folder keeps these
        // messages even if setEmails() brings others meanwhile.
        moveOrCopyEmails(
            QList<QSharedPointer<EMail>>(_emails.cbegin(), _emails.cend()), dialog.selectedMailboxName(), move);
    }
}

void EmailMenu::onEmailMoveToLocal()
{
    moveOrCopyEmailWithSelectionFolder(true, true);
}

void EmailMenu::onEmailCopyToLocal()
{
    moveOrCopyEmailWithSelectionFolder(true, false);
}

void EmailMenu::onEmailMoveToServer()
{
    moveOrCopyEmailWithSelectionFolder(false, true);
}

void EmailMenu::onEmailCopyToServer()
{
    moveOrCopyEmailWithSelectionFolder(false, false);
}
