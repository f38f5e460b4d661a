// Flags, tags and spam reports of the e-mail action menu.

#include "Forms/MailWidget/EmailMenu.h"

#include "Forms/MailWidget/MessageTagWidgetAction.h"

#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSStrings.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/EmailCommandRedirect.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>

#include <QtCore/QDebug>
#include <QtCore/QPointer>
#include <QtWidgets/QAction>

using Kestrune::Mail::EMail;
using Kestrune::Mail::EMailFlag;
using Kestrune::Mail::EMailFlags;
using Kestrune::Mail::MessageTag;

// Changes flags and tags on the selected messages and reports spam. The mark slots end in
// changeFlags(), which takes the messages that emailsAllowedBy() lets through and sends local
// mails to the local store, the others to a MailManager command. Tags go another way:
// initMessageTagsActions() fills the tags menu from the account's settings, and its entries call
// setMessageTags() for the first selected message. markAsSpam() and markAsNotSpam() redirect
// messages to report addresses taken from the connection. An account has to be bound beforehand,
// as manager and settings are found through it.
void EmailMenu::onEmailMarkSeen()
{
    addFlags(EMailFlag::Seen);
}

void EmailMenu::onEmailUnmarkSeen()
{
    removeFlags(EMailFlag::Seen);
}

void EmailMenu::onEmailMarkFavorite()
{
    addFlags(EMailFlag::Flagged);
}

void EmailMenu::onEmailUnmarkFavorite()
{
    removeFlags(EMailFlag::Flagged);
}

namespace {

// Gates the two slots that change the Deleted flag, which has a use only when the account deletes
// by marking. A missing account, manager or settings counts as no, so the slots then do nothing.
bool deleteMethodIsMark(Kestrune::Environment::XIMSSAgent* agent)
{
    MailManager* manager = agent ? MailManager::of(agent) : nullptr;
    const auto settings = manager ? manager->getSettings() : nullptr;
    return settings && settings->deleteMethod() == Kestrune::Mail::MailSettings::Mark;
}

} // namespace

void EmailMenu::onEmailMarkToDelete()
{
    if (deleteMethodIsMark(_agent)) {
        addFlags(EMailFlag::Deleted);
    }
}

void EmailMenu::onEmailUnmarkToDelete()
{
    if (deleteMethodIsMark(_agent)) {
        removeFlags(EMailFlag::Deleted);
    }
}

void EmailMenu::addFlags(EMailFlags flags)
{
    changeFlags(flags, true);
}

void EmailMenu::removeFlags(EMailFlags flags)
{
    changeFlags(flags, false);
}

void EmailMenu::changeFlags(EMailFlags flags, bool add)
{
    if (_emails.isEmpty()) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    if (!manager) {
        return;
    }
    // The right asked for depends on the flags being changed, so one folder can allow one flag and
    // refuse another.
    const Emails allowed = emailsAllowedBy(manager, [flags](const QSharedPointer<Kestrune::Mail::Mailbox>& folder) {
        return EmailCommandMark::hasEnoughACLRights(folder, flags);
    });
    for (const auto& email : allowed) {
        if (EmailLocalStorageSystem::isLocalEmail(email)) {
            auto* store = EmailLocalStorageSystem::instance();
            add ? store->addFlags(email, flags) : store->removeFlags(email, flags);
            continue;
        }
        auto* command = manager->createEmailCommandT<EmailCommandMark>(email);
        if (!command) {
            // A message that gets no command is skipped alone; the rest still get theirs.
            continue;
        }
        add ? command->addFlags(flags) : command->removeFlags(flags);
        command->exec();
    }
}

EmailMenu::Emails EmailMenu::emailsAllowedBy(
    MailManager* manager, const std::function<bool(const QSharedPointer<Kestrune::Mail::Mailbox>&)>& allows) const
{
    Emails kept;
    QSharedPointer<Kestrune::Mail::Mailbox> remembered;
    bool rememberedAllows = true;
    for (const auto& email : std::as_const(_emails)) {
        if (!email) {
            continue;
        }
        // Stays true when the manager does not know the folder. Such a folder is not remembered,
        // so the last known one keeps its answer: for folders A, A, B, A the predicate runs three
        // times, for A, unknown, A just once.
        bool allowed = true;
        const QString name = email->getMailboxName();
        if (remembered && remembered->fullName() == name) {
            allowed = rememberedAllows;
        } else if (const auto folder = manager->getMailbox(name)) {
            remembered = folder;
            rememberedAllows = allows(folder);
            allowed = rememberedAllows;
        }
        if (allowed) {
            kept << email;
        }
    }
    return kept;
}

QList<MessageTagWidgetAction*> EmailMenu::messageTagsQWidgetActions() const
{
    QList<MessageTagWidgetAction*> chips;
    for (QAction* entry : _tagsMenu->actions()) {
        // Chips are told from the separators and fixed entries by their type, so no second list
        // has to be kept in step with the menu.
        if (auto* chip = qobject_cast<MessageTagWidgetAction*>(entry)) {
            chips << chip;
        }
    }
    return chips;
}

void EmailMenu::initMessageTagsActions()
{
    // The loop runs over a copied list, so removing entries does not disturb it. deleteLater()
    // lets a chip whose click is still being handled finish first.
    for (MessageTagWidgetAction* chip : messageTagsQWidgetActions()) {
        _tagsMenu->removeAction(chip);
        chip->deleteLater();
    }
    LIB_ASSERT(_agent, "_agent");
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    LIB_ASSERT(manager, "mailManager");
    const auto settings = manager ? manager->getSettings() : nullptr;
    LIB_ASSERT(settings, "mailSettings");
    if (settings) {
        const QVector<MessageTag> tags = settings->allMessageTags();
        // Walking backwards while inserting at the top keeps the settings' order: red, green, blue
        // go in as blue, green, red and then read red, green, blue. It also puts the chips above
        // the fixed entries that remain from an earlier call.
        for (auto it = tags.crbegin(); it != tags.crend(); ++it) {
            const MessageTag tag = *it;
            auto* chip = new MessageTagWidgetAction(tag.color(), tag.localeTitle(), _tagsMenu);
            // "Remove all tags" reads the tag back from here.
            chip->setData(QVariant::fromValue(tag));
            connect(chip, &MessageTagWidgetAction::clicked, this, [this, tag]() {
                if (!_emails.isEmpty() && _emails.first()) {
                    const auto email = _emails.first();
                    // A click toggles the tag, judged by what the first selected message holds at
                    // that moment, not when the chip was built.
                    setMessageTags({ tag }, email, !email->hasCustomFlag(tag));
                }
                hideTopLevelMenu();
            });
            const QList<QAction*> entries = _tagsMenu->actions();
            if (entries.isEmpty()) {
                _tagsMenu->addActionWithoutOwnership(chip);
            } else {
                _tagsMenu->insertActionWithoutOwnership(entries.first(), chip);
            }
        }
    }
    // The fixed entries are created once and survive later rebuilds. They come after the chip loop
    // so that on the first call they land below the chips.
    if (!_manageTagsAction) {
        _tagsMenu->addSeparator();
        _manageTagsAction = _tagsMenu->createAction(
            tr("Manage tags"), LibUi::MakeContextMenuIcon(static_cast<LibFontAwesome::Glyph>(0xF1DE)));
        connect(
            _manageTagsAction, &QAction::triggered, this, [this]() { Q_EMIT settingsTabRequested(MessageTagsTab); });
    }
    if (!_removeAllTagsAction) {
        _tagsMenu->addSeparator();
        _removeAllTagsAction = _tagsMenu->createAction(
            tr("Remove all tags"), LibUi::MakeContextMenuIcon(static_cast<LibFontAwesome::Glyph>(0xF51A)));
        connect(_removeAllTagsAction, &QAction::triggered, this, [this]() {
            if (_emails.isEmpty() || !_emails.first()) {
                return;
            }
            const auto email = _emails.first();
            QVector<MessageTag> held;
            // The chips are looked up at click time, so the latest rebuild counts. If the message
            // holds none of their tags, the list stays empty and setMessageTags() returns at once.
            for (MessageTagWidgetAction* chip : messageTagsQWidgetActions()) {
                const auto tag = chip->data().value<MessageTag>();
                if (!tag.isNull() && email->hasCustomFlag(tag)) {
                    held << tag;
                }
            }
            setMessageTags(held, email, false);
        });
    }
}

void EmailMenu::setMessageTags(const QVector<MessageTag>& tags, QSharedPointer<EMail> email, bool add)
{
    if (tags.isEmpty()) {
        return;
    }
    if (!email) {
        qWarning() << "Current email is null!";
        return;
    }
    // Local mails need no account, so they are dealt with before it is looked up.
    if (EmailLocalStorageSystem::isLocalEmail(email)) {
        auto* store = EmailLocalStorageSystem::instance();
        add ? store->addCustomFlags(email, tags) : store->removeCustomFlags(email, tags);
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    if (!manager) {
        return;
    }
    auto* command = manager->createEmailCommandT<EmailCommandMark>(email);
    if (!command) {
        return;
    }
    add ? command->addCustomFlags(tags) : command->removeCustomFlags(tags);
    // The message in memory changes only after the command has succeeded, so a failed one leaves
    // it as it was. The connection is made before exec() so that an early result is not missed.
    connect(command, &AbstractCommand::succeeded, this,
        [email, tags, add]() { add ? email->addCustomFlags(tags) : email->removeCustomFlags(tags); });
    command->exec();
}

void EmailMenu::markAsSpam()
{
    if (_emails.isEmpty()) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    if (!_agent) {
        return;
    }
    const auto connection = _agent->getConnectionInfo();
    const QString address = connection ? XIMSSStrings::agentStringInfo(connection).spamEmail() : QString();
    MailManager* manager = MailManager::of(_agent);
    if (address.isEmpty() || !manager) {
        return;
    }
    const auto settings = manager->getSettings();
    const QString junk = settings ? settings->getJunkboxName() : QString();
    for (const auto& email : std::as_const(_emails)) {
        // Messages already in the junk folder are neither reported again nor moved.
        if (!email || email->getMailboxName() == junk) {
            continue;
        }
        auto* command = manager->createEmailCommandT<EmailCommandRedirect>(email);
        if (!command) {
            continue;
        }
        command->setMarkRedirected(false);
        command->setRecipients({ address });
        // The move starts only after the redirect has succeeded, which may be much later. The
        // guard turns null if the manager is destroyed in the meantime.
        QPointer<MailManager> guard(manager);
        connect(command, &AbstractCommand::succeeded, this, [guard, email]() {
            // The settings are read again because they may have changed while the redirect was
            // under way. Without a junk folder name the message stays where it is.
            const auto current = guard ? guard->getSettings() : nullptr;
            if (!current || current->getJunkboxName().isEmpty()) {
                return;
            }
            if (auto* move = guard->createEmailCommandT<EmailCommandMoveTo>(email)) {
                move->setDestFolder(current->getJunkboxName());
                move->exec();
            }
        });
        command->exec();
    }
}

void EmailMenu::markAsNotSpam()
{
    if (_emails.isEmpty()) {
        return;
    }
    LIB_ASSERT(_agent, "_agent");
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    if (!manager) {
        return;
    }
    const auto connection = _agent->getConnectionInfo();
    const QString address = connection ? XIMSSStrings::agentStringInfo(connection).notSpamEmail() : QString();
    if (address.isEmpty()) {
        return;
    }
    const auto settings = manager->getSettings();
    const QString junk = settings ? settings->getJunkboxName() : QString();
    for (const auto& email : std::as_const(_emails)) {
        // The opposite of the test in markAsSpam(): only messages lying in the junk folder are
        // reported.
        if (!email || email->getMailboxName() != junk) {
            continue;
        }
        if (auto* command = manager->createEmailCommandT<EmailCommandRedirect>(email)) {
            command->setMarkRedirected(false);
            command->setRecipients({ address });
            command->exec();
        }
    }
}
