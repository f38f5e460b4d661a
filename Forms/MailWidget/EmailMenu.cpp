/*
 * Builds the context menu for selected messages and decides which entries show, which are enabled
 * and how deletion is worded. Create() makes the entries once and records them by action type.
 * updateMenuByAgentChanged() binds the menu to an account's preferences and mail settings, and
 * setEmails() then applies the rules to a selection; the rules read the bound agent, so it has to
 * be set first. A pass begins with the top-level entries shown and enabled and narrows them down,
 * which makes the order of its steps matter.
 */
#include "Forms/MailWidget/EmailMenu.h"

#include "Forms/MailWidget/MessageTagWidgetAction.h"

#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSStrings.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>

#include <QtCore/QEvent>
#include <QtCore/QVersionNumber>
#include <QtWidgets/QAction>

#include <memory>

using Kestrune::Mail::EMail;
using Kestrune::Mail::EMailFlag;

namespace {

// Holds the EmailAction as an int on the action itself, for action() to compare.
const char* const ActionTypeProperty = "EmailActionType";
// The untranslated text of an action, for setting it again after a change of language.
const char* const TextSourceProperty = "EmailActionTextSource";

QIcon glyphIcon(unsigned int codePoint)
{
    return LibUi::MakeContextMenuIcon(static_cast<LibFontAwesome::Glyph>(codePoint));
}

bool isLocal(const QSharedPointer<EMail>& email)
{
    return email && email->getObjectState() == Kestrune::Environment::osIgnoreSync;
}

} // namespace

EmailMenu::EmailMenu(QWidget* parent)
    : LibUi::PopupMenu(parent)
{
}

EmailMenu::~EmailMenu()
{
    // Cut before the members go, so that no preference or tag signal reaches a half-destroyed
    // menu.
    for (const auto& connection : std::as_const(_connections)) {
        disconnect(connection);
    }
}

void EmailMenu::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // findChildren() searches at every depth, so entries owned by child menus are found too.
        // Actions without a stored source text are left alone.
        for (QAction* action : findChildren<QAction*>()) {
            const QByteArray source = action->property(TextSourceProperty).toByteArray();
            if (!source.isEmpty())
                action->setText(tr(source.constData()));
        }
    }
    LibUi::PopupMenu::changeEvent(event);
}

EmailMenu* EmailMenu::Create(QWidget* parent)
{
    // Held in a unique_ptr until the entries exist, so an exception in createActions() does not
    // leak the menu.
    std::unique_ptr<EmailMenu> menu(new EmailMenu(parent));
    menu->createActions();
    return menu.release();
}

QAction* EmailMenu::registryAction(QAction* action, EmailAction type)
{
    // The property lets action() recognise the entry inside a menu; the registry still finds it
    // once it has been taken out.
    action->setProperty(ActionTypeProperty, int(type));
    _registry.insert(int(type), action);
    return action;
}

void EmailMenu::createActions()
{
    // A glyph of 0 gives no icon, as for Spam and Not Spam, and an empty key gives no shortcut.
    // Callers wrap the source text in QT_TR_NOOP because the translation tools cannot see a
    // literal behind tr(source).
    const auto add = [this](EmailAction type, const char* source, const QKeySequence& key, unsigned int glyph,
                         void (EmailMenu::*slot)()) {
        const QIcon icon = glyph ? glyphIcon(glyph) : QIcon();
        const QString text = tr(source);
        QAction* action = key.isEmpty() ? createAction(text, icon) : createActionWithShortcut(text, key, icon);
        action->setProperty(TextSourceProperty, QByteArray(source));
        registryAction(action, type);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The submenu makes the action, but the type is registered with this menu and the trigger runs
    // a slot of this menu.
    const auto addTo = [this](LibUi::PopupMenu* menu, EmailAction type, const char* source, const QKeySequence& key,
                           void (EmailMenu::*slot)()) {
        const QString text = tr(source);
        QAction* action = key.isEmpty() ? menu->createAction(text, glyphIcon(0xF660))
                                        : menu->createActionWithShortcut(text, key, glyphIcon(0xF660));
        action->setProperty(TextSourceProperty, QByteArray(source));
        registryAction(action, type);
        connect(action, &QAction::triggered, this, slot);
    };

    add(Reply, QT_TR_NOOP("Reply..."), QKeySequence(QStringLiteral("Ctrl+R")), 0xF3E5, &EmailMenu::onEmailReply);
    add(ReplyAll, QT_TR_NOOP("Reply All..."), QKeySequence(QStringLiteral("Ctrl+Alt+R")), 0xF122,
        &EmailMenu::onEmailReplyAll);
    add(Forward, QT_TR_NOOP("Forward as attachment..."), QKeySequence(QStringLiteral("Ctrl+Alt+F")), 0xF356,
        &EmailMenu::onEmailForward);
    add(ForwardInline, QT_TR_NOOP("Forward inline..."), QKeySequence(), 0xF356, &EmailMenu::onEmailForwardInline);
    add(Redirect, QT_TR_NOOP("Redirect..."), QKeySequence(QStringLiteral("Ctrl+Alt+D")), 0xF064,
        &EmailMenu::onEmailRedirect);
    addSeparator();
    add(MarkSeen, QT_TR_NOOP("Mark as Read"), QKeySequence(QStringLiteral("Ctrl+U")), 0xF2B6,
        &EmailMenu::onEmailMarkSeen);
    add(MarkUnseen, QT_TR_NOOP("Mark as Unread"), QKeySequence(QStringLiteral("Ctrl+Shift+U")), 0xF0E0,
        &EmailMenu::onEmailUnmarkSeen);
    add(MarkFavorite, QT_TR_NOOP("Mark as Favorite"), QKeySequence(), 0xF005, &EmailMenu::onEmailMarkFavorite);
    add(UnmarkFavorite, QT_TR_NOOP("Remove Favorite"), QKeySequence(), 0xF5C0, &EmailMenu::onEmailUnmarkFavorite);

    _tagsMenu = createMenu(tr("Put a tag..."), glyphIcon(0xF02B));
    _tagsMenu->menuAction()->setProperty(TextSourceProperty, QByteArray(QT_TR_NOOP("Put a tag...")));
    // Of the three submenu titles only this one gets a type. Those of Move and Copy are reached
    // through _moveAction and _copyAction.
    _tagsAction = registryAction(_tagsMenu->menuAction(), Tags);
    _tagsMenu->setCloseOnTrigger(false);
    addSeparator();

    _moveMenu = createMenu(tr("Move email"));
    _moveMenu->menuAction()->setProperty(TextSourceProperty, QByteArray(QT_TR_NOOP("Move email")));
    _moveAction = _moveMenu->menuAction();
    addTo(_moveMenu, MoveToServer, QT_TR_NOOP("Move to server..."), QKeySequence(QStringLiteral("Ctrl+M")),
        &EmailMenu::onEmailMoveToServer);
    addTo(_moveMenu, MoveToLocal, QT_TR_NOOP("Move to local..."), QKeySequence(), &EmailMenu::onEmailMoveToLocal);
    _copyMenu = createMenu(tr("Copy email"));
    _copyMenu->menuAction()->setProperty(TextSourceProperty, QByteArray(QT_TR_NOOP("Copy email")));
    _copyAction = _copyMenu->menuAction();
    addTo(_copyMenu, CopyToServer, QT_TR_NOOP("Copy to server..."), QKeySequence(), &EmailMenu::onEmailCopyToServer);
    addTo(_copyMenu, CopyToLocal, QT_TR_NOOP("Copy to local..."), QKeySequence(), &EmailMenu::onEmailCopyToLocal);

    add(Save, QT_TR_NOOP("Save Email..."), QKeySequence(), 0xF0C7, &EmailMenu::onEmailSave);
    // The print key is the platform's own; where there is none, the sequence is empty and the
    // entry is made without a shortcut.
    add(Print, QT_TR_NOOP("Print mail..."), QKeySequence(QKeySequence::Print), 0xF02F, &EmailMenu::onEmailPrint);
    add(OpenInternetMessage, QT_TR_NOOP("Email source code..."), QKeySequence(), 0xF15C,
        &EmailMenu::onEmailOpenInternetMessage);
    addSeparator();

    // Delete has two shortcuts and add() takes one, so add()'s steps are repeated here by hand.
    QAction* remove = createActionWithShortcuts(
        tr("Delete"), { QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace) }, glyphIcon(0xF2ED));
    remove->setProperty(TextSourceProperty, QByteArray(QT_TR_NOOP("Delete")));
    registryAction(remove, Delete);
    connect(remove, &QAction::triggered, this, &EmailMenu::onEmailDelete);
    add(MarkToDelete, QT_TR_NOOP("Mark to delete"), QKeySequence(QStringLiteral("Ctrl+Backspace")), 0xF2ED,
        &EmailMenu::onEmailMarkToDelete);
    add(UnmarkToDelete, QT_TR_NOOP("Unmark to delete"), QKeySequence(QStringLiteral("Ctrl+Shift+Backspace")), 0xF896,
        &EmailMenu::onEmailUnmarkToDelete);
    addSeparator();

    add(CreateEvent, QT_TR_NOOP("Convert to event"), QKeySequence(), 0xF271, &EmailMenu::onCreateEvent);
    add(CreateTask, QT_TR_NOOP("Convert to task"), QKeySequence(), 0xF271, &EmailMenu::onCreateTask);
    add(CreateMailRule, QT_TR_NOOP("Convert to rule"), QKeySequence(), 0xF1DE, &EmailMenu::onCreateMailRule);
    add(Recall, QT_TR_NOOP("Recall"), QKeySequence(), 0xF0E2, &EmailMenu::onRecallEmail);
    add(MarkAsSpam, QT_TR_NOOP("Spam"), QKeySequence(), 0, &EmailMenu::markAsSpam);
    add(MarkAsNotSpam, QT_TR_NOOP("Not Spam"), QKeySequence(), 0, &EmailMenu::markAsNotSpam);
    addSeparator();
    add(SearchBySubject, QT_TR_NOOP("Search by subject"), QKeySequence(), 0xF002, &EmailMenu::onSearchBySubject);
}

QAction* EmailMenu::action(EmailAction type) const
{
    for (const LibUi::PopupMenu* menu :
        { static_cast<const LibUi::PopupMenu*>(this), static_cast<const LibUi::PopupMenu*>(_moveMenu),
            static_cast<const LibUi::PopupMenu*>(_copyMenu), static_cast<const LibUi::PopupMenu*>(_tagsMenu) }) {
        if (!menu) {
            continue;
        }
        for (QAction* candidate : menu->actions()) {
            const QVariant value = candidate->property(ActionTypeProperty);
            // An entry without the property gives an invalid QVariant, whose toInt() is 0. Without
            // isValid() it would pass for the type numbered 0.
            if (value.isValid() && value.toInt() == int(type)) {
                return candidate;
            }
        }
    }
    // An action a host took out of the menu (removeAction) stays the menu's and is
    // still found, so that the rules of setEmails() keep applying to it.
    return _registry.value(int(type));
}

// Takes the entry out of the menu that shows it without deleting it. For a type already taken out,
// no menu contains the action and nothing happens.
void EmailMenu::removeAction(EmailAction type)
{
    if (QAction* found = action(type)) {
        for (LibUi::PopupMenu* menu : { static_cast<LibUi::PopupMenu*>(this), _moveMenu, _copyMenu, _tagsMenu }) {
            if (menu && menu->actions().contains(found)) {
                menu->removeAction(found);
                return;
            }
        }
    }
}

// Only ever disables, so calls add up: an entry stays enabled only if every list names it. Entries
// inside the submenus are not reached, since actions() lists this menu's own.
void EmailMenu::keepOnly(const QList<QAction*>& kept)
{
    for (QAction* entry : actions()) {
        if (!entry->isSeparator() && !kept.contains(entry)) {
            entry->setEnabled(false);
        }
    }
}

void EmailMenu::setEmails(const Emails& emails)
{
    // The rules return early for empty and multiple selections. As a separate function they let
    // the submenu step below run after each of those exits, once the state of the Move and Copy
    // titles is final.
    applySelectionRules(emails);
    // The entries of "Move email" and "Copy email" follow their submenu, so that their
    // shortcuts (Ctrl+M) work exactly when the submenu may be used.
    for (EmailAction type : { MoveToServer, MoveToLocal }) {
        action(type)->setEnabled(_moveAction->isEnabled() && _moveAction->isVisible());
    }
    for (EmailAction type : { CopyToServer, CopyToLocal }) {
        action(type)->setEnabled(_copyAction->isEnabled() && _copyAction->isVisible());
    }
}

void EmailMenu::applySelectionRules(const Emails& emails)
{
    _emails = emails;
    LIB_ASSERT(_agent, "_agent");
    // Without an agent or manager the settings stay null, and later uses fall back to empty folder
    // names and to MoveToTrash as the delete method.
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    const auto settings = manager ? manager->getSettings() : QSharedPointer<Kestrune::Mail::MailSettings>();

    bool anyLocal = false;
    bool anyInJunk = false;
    bool anyOutsideJunk = false;
    const QString junk = settings ? settings->getJunkboxName() : QString();
    for (const auto& email : emails) {
        if (!email) {
            continue;
        }
        anyLocal = anyLocal || isLocal(email);
        // Both flags can end up true: with one message in the junk folder and one in another, Spam
        // and Not Spam may show together.
        const bool inJunk = email->getMailboxName() == junk;
        anyInJunk = anyInJunk || inJunk;
        anyOutsideJunk = anyOutsideJunk || !inJunk;
    }

    // Clears what the previous selection left. Several rules below only hide or only disable, so
    // their effect would otherwise carry over.
    for (QAction* entry : actions()) {
        if (!entry->isSeparator()) {
            entry->setVisible(true);
            entry->setEnabled(true);
        }
    }

    // False for an empty list, and null messages never match. A mixed selection satisfies both
    // halves of a pair: one read and one unread message show Mark as Read and Mark as Unread
    // together.
    const auto any = [&emails](auto predicate) {
        return std::any_of(
            emails.cbegin(), emails.cend(), [&](const auto& email) { return email && predicate(email); });
    };
    action(UnmarkFavorite)->setVisible(any([](const auto& e) { return e->isFlagged(); }));
    action(MarkFavorite)->setVisible(any([](const auto& e) { return !e->isFlagged(); }));
    action(MarkUnseen)->setVisible(any([](const auto& e) { return e->isSeen(); }));
    action(MarkSeen)->setVisible(any([](const auto& e) { return !e->isSeen(); }));

    const auto connection = _agent ? _agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
    QString spamAddress;
    QString notSpamAddress;
    // With no message to judge, neither flag is set; the addresses stay empty and both spam
    // entries are hidden.
    if (connection && (anyInJunk || anyOutsideJunk)) {
        const XIMSSStringsInfo strings = XIMSSStrings::agentStringInfo(connection);
        spamAddress = strings.spamEmail();
        notSpamAddress = strings.notSpamEmail();
    }
    action(MarkAsSpam)->setVisible(anyOutsideJunk && !spamAddress.isEmpty());
    action(MarkAsNotSpam)->setVisible(anyInJunk && !notSpamAddress.isEmpty());

    if (connection) {
        const QVersionNumber version = QVersionNumber::fromString(connection->getServerVersion());
        action(Recall)->setVisible(!version.isNull() && version >= QVersionNumber(6, 4));
    }

    const auto method = settings ? settings->deleteMethod() : Kestrune::Mail::MailSettings::MoveToTrash;
    // Delete and the marking pair exclude each other: Mark mode hides Delete, while the other
    // methods hide the pair.
    if (method != Kestrune::Mail::MailSettings::Mark) {
        action(MarkToDelete)->setVisible(false);
        action(UnmarkToDelete)->setVisible(false);
        action(Delete)->setVisible(true);
        const QString trash = settings ? settings->getTrashboxName() : QString();
        // One message already in the trash is enough for the plain label. Both branches set the
        // text, so no label from an earlier selection remains.
        if (any([&trash](const auto& e) { return e->getMailboxName() == trash; })) {
            action(Delete)->setText(tr("Delete"));
        } else {
            // The fixed key passes the filter in renameRemoveActions(), which is also the slot for
            // preference changes.
            renameRemoveActions(QStringLiteral("DeleteMode"));
        }
    } else {
        action(UnmarkToDelete)->setVisible(any([](const auto& e) { return e->isDeleted(); }));
        action(MarkToDelete)->setVisible(any([](const auto& e) { return !e->isDeleted(); }));
        action(Delete)->setVisible(false);
    }

    // Has to precede the keepOnly() calls. It sets enabled states both ways, so run later it could
    // turn Mark as Read back on for a local message.
    disableSharedEmailActions(emails);

    if (emails.isEmpty()) {
        keepOnly({});
        return;
    }
    const QList<QAction*> localKept { action(Reply), action(ReplyAll), action(ForwardInline), _moveAction, _copyAction,
        action(Delete), action(MarkToDelete), action(UnmarkToDelete), action(MarkFavorite), action(UnmarkFavorite),
        action(Print), action(CreateEvent), action(CreateMailRule), _tagsAction };
    if (emails.size() > 1) {
        keepOnly({ action(MarkSeen), action(MarkUnseen), action(MarkToDelete), action(UnmarkToDelete),
            action(MarkFavorite), action(UnmarkFavorite), _moveAction, _copyAction, action(Delete), action(Forward),
            action(Redirect), action(MarkAsSpam), action(MarkAsNotSpam) });
        // The two lists intersect: with a local message among several, Move, Copy, Delete, its
        // marking pair and the favorite pair can stay enabled, while Forward, Redirect and the
        // read and spam pairs go off.
        if (anyLocal) {
            keepOnly(localKept);
        }
        _tagsAction->setVisible(false);
        return;
    }
    if (anyLocal) {
        keepOnly(localKept);
    }

    // One message.
    _tagsAction->setVisible(true);
    // The single entry may be null, so each use tests it; a null message hides Recall and clears
    // the mark on every tag.
    const auto& email = emails.first();
    const QString sent = settings ? settings->getSentboxName() : QString();
    action(Recall)->setVisible(email && email->getMailboxName() == sent && email->canRecall());
    for (MessageTagWidgetAction* chip : messageTagsQWidgetActions()) {
        const auto tag = chip->data().value<Kestrune::Mail::MessageTag>();
        chip->setHasTag(email && email->hasCustomFlag(tag));
    }
}

void EmailMenu::disableSharedEmailActions(const Emails& emails)
{
    using Kestrune::Environment::ACLType;
    // Each right starts granted for a non-empty selection and is lost to the first folder lacking
    // it, so the most restricted folder decides for all messages.
    bool seen = !emails.isEmpty();
    bool flag = seen;
    bool remove = seen;
    MailManager* manager = _agent ? MailManager::of(_agent) : nullptr;
    QSharedPointer<Kestrune::Mail::Mailbox> last;
    for (const auto& email : emails) {
        if (!email || !manager) {
            continue;
        }
        const QString name = email->getMailboxName();
        // Spares lookups for neighbouring messages of one folder: A, A, B needs two, while A, B, A
        // needs three. Repeats do no harm, since rights are only ever taken away.
        if (last && last->fullName() == name) {
            continue;
        }
        const auto folder = manager->getMailbox(name);
        if (!folder) {
            continue;
        }
        last = folder;
        const auto rights = folder->sharedRights();
        seen = seen && rights.testFlag(ACLType::Seen);
        flag = flag && rights.testFlag(ACLType::Write);
        if (!rights.testFlag(ACLType::Delete)) {
            remove = false;
        }
        if (!seen && !flag && !remove) {
            break;
        }
    }
    action(MarkSeen)->setEnabled(seen);
    action(MarkUnseen)->setEnabled(seen);
    action(MarkFavorite)->setEnabled(flag);
    action(UnmarkFavorite)->setEnabled(flag);
    // Moving depends on the Delete right, as deleting does. The Copy title is not touched here.
    _moveAction->setEnabled(remove);
    action(Delete)->setEnabled(remove);
    action(MarkToDelete)->setEnabled(remove);
    action(UnmarkToDelete)->setEnabled(remove);
}

void EmailMenu::renameRemoveActions(const QString& key)
{
    // prefUpdated hands over whichever key changed, and only the delete mode affects the label.
    if (key != QLatin1String("DeleteMode") || !_agent) {
        return;
    }
    MailManager* manager = MailManager::of(_agent);
    const auto settings = manager ? manager->getSettings() : QSharedPointer<Kestrune::Mail::MailSettings>();
    const bool toTrash = settings && settings->deleteMethod() == Kestrune::Mail::MailSettings::MoveToTrash;
    action(Delete)->setText(toTrash ? tr("Move to trash") : tr("Delete"));
}

void EmailMenu::updateMenuByAgentChanged(Kestrune::Environment::XIMSSAgent* agent)
{
    // The previous agent's connections go first, or its preference changes would still act on this
    // menu. A null agent leaves the menu unbound.
    for (const auto& connection : std::as_const(_connections)) {
        disconnect(connection);
    }
    _connections.clear();
    _agent = agent;
    if (!agent) {
        return;
    }
    auto* prefs = agent->getPlugin<PrefSettingsManager>();
    LIB_ASSERT(prefs, "mgrPref");
    if (prefs) {
        // Queued, so that they run after the store has told the mail settings of the change.
        _connections << connect(
            prefs, &PrefSettingsManager::prefUpdated, this, &EmailMenu::renameRemoveActions, Qt::QueuedConnection);
        _connections << connect(
            prefs, &PrefSettingsManager::prefUpdated, this,
            [this](const QString& key) {
                // The junk folder's name decides between Spam and Not Spam, so a change of it
                // means judging the last selection again.
                if (key == QLatin1String("JunkBox")) {
                    setEmails(_emails);
                }
            },
            Qt::QueuedConnection);
    }
    MailManager* manager = MailManager::of(agent);
    LIB_ASSERT(manager, "mgrMail");
    const auto settings = manager ? manager->getSettings() : QSharedPointer<Kestrune::Mail::MailSettings>();
    LIB_ASSERT(settings, "mailSettings");
    if (settings) {
        _connections << connect(settings.data(), &Kestrune::Mail::MailSettings::defaultMessageTagsChanged, this,
            &EmailMenu::initMessageTagsActions);
        _connections << connect(settings.data(), &Kestrune::Mail::MailSettings::customMessageTagsChanged, this,
            &EmailMenu::initMessageTagsActions);
    }
    // The signals report later changes only, so the new agent's tags need this first call.
    initMessageTagsActions();
}

void EmailMenu::onSearchBySubject()
{
    // The first message alone supplies the subject; an empty selection or a null first message
    // emits nothing.
    if (!_emails.isEmpty() && _emails.first()) {
        Q_EMIT subjectToSearch(_emails.first()->getSubject());
    }
}
