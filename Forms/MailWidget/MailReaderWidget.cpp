/*
 * Shows one message in its own window and puts actions of an EmailMenu on toolbar buttons. The
 * constructor wires the buttons once; setEmail() then hands the message to the menu and the view
 * and follows it through the mail manager's signals, which refresh the flags or close the window.
 * setReadOnly() needs a message, so it comes after setEmail(), and the lock is put on again after
 * each setEmails() call. The window deletes itself when closed.
 */
#include "MailReaderWidget.h"

#include "EmailMenu.h"
#include "MailPrinterDialog.h"
#include "MailViewForm/MailViewForm.h"
#include "Ui_MailReaderWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Mail/EMail.h"
#include "Mail/EmailCommandMark.h"
#include "Mail/MailManager.h"
#include "Types/Contacts/Peer.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/Glyph.h>
#include <LibUi/PopupPlacement.h>
#include <LibUi/ToolbarButton.h>

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QIcon>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QShortcut>

// Stands outside the anonymous namespace, as Q_INIT_RESOURCE requires, and runs before setupUi()
// so the resources are registered when the form is built.
static void initMailReaderResources()
{
    Q_INIT_RESOURCE(MailReader);
}

namespace {

using Kestrune::Mail::EMail;

const QString SettingsGroup = QStringLiteral("MailReaderWidget");
const QString WindowIcon = QStringLiteral(":/Resources/Images/Logos/maerlune.svg");

/// The menu actions that change the message, its folder or its flags, or send it on:
/// none of them applies to a message that must not change.
constexpr EmailMenu::EmailAction MutatingActions[] = { EmailMenu::Forward, EmailMenu::ForwardInline,
    EmailMenu::Redirect, EmailMenu::Delete, EmailMenu::MarkToDelete, EmailMenu::UnmarkToDelete, EmailMenu::MoveToLocal,
    EmailMenu::MoveToServer, EmailMenu::MarkSeen, EmailMenu::MarkUnseen, EmailMenu::MarkFavorite,
    EmailMenu::UnmarkFavorite, EmailMenu::Recall, EmailMenu::Tags, EmailMenu::MarkAsSpam, EmailMenu::MarkAsNotSpam };

} // namespace

MailReaderWidget::MailReaderWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_MailReaderWidget)
    , _agent(agent)
{
    initMailReaderResources();
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::Window);

    ui->widgetEmailView->setAgent(_agent);
    ui->widgetEmailView->setMaximumWidth(width());
    initButtonIcons();

    _closeShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), this);
    _closeShortcut->setContext(Qt::WindowShortcut);
    connect(_closeShortcut, &QShortcut::activated, this, &QDialog::close);

    ui->toolButtonMore->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF13A));
    _emailMenu = EmailMenu::Create(this);
    _emailMenu->updateMenuByAgentChanged(_agent);
    connect(ui->toolButtonMore, &LibUi::AbstractButton::clicked, this,
        [this]() { LibUi::PopupInTheCenter(*_emailMenu, *ui->toolButtonMore); });
    connect(_emailMenu->action(EmailMenu::Print), &QAction::triggered, this, &MailReaderWidget::onEmailPrint);
    bindButtons();

    // A window closes when its own account's agent is removed; for another account the peer
    // differs and it stays open.
    connect(AgentManager::instance(), &AgentManager::agentRemoved, this, [this](const QString& peer) {
        if (_agent && peer == _agent->peer()) {
            close();
        }
    });

    auto* contactsMgr = _agent ? _agent->getPlugin<ContactsManager>() : nullptr;
    LIB_ASSERT(contactsMgr, "contactsMgr");
    // The account's personal address books report changed contacts through
    // onUpdateFromAvatar() once the contacts service offers them.

    GuiApplicationSettings::instance()->loadSettings(this, SettingsGroup);
}

MailReaderWidget::~MailReaderWidget()
{
    GuiApplicationSettings::instance()->saveSettings(this);
    // Qt would cut these connections only in the QObject destructor, when ui and the menu are
    // already gone; cutting them first keeps the slots from touching either.
    for (const auto& connection : qAsConst(_mailConnections)) {
        disconnect(connection);
    }
    delete ui;
    // changeEvent() tests ui, so the pointer must not dangle while the rest of the destructor
    // runs.
    ui = nullptr;
    delete _emailMenu;
    _emailMenu = nullptr;
    _email.reset();
}

MailViewForm* MailReaderWidget::emailView() const
{
    return ui->widgetEmailView;
}

void MailReaderWidget::initButtonIcons()
{
    using LibFontAwesome::Glyph;
    // The icon font carries no glyph at U+F660 and U+F356 in its free faces: the
    // folder and the share arrow stand in for Move and Forward.
    ui->toolButtonMove->setFontAwesomeIcon(Glyph(0xF07B));
    ui->toolButtonReply->setFontAwesomeIcon(Glyph(0xF3E5));
    ui->toolButtonReplyAll->setFontAwesomeIcon(Glyph(0xF122));
    ui->toolButtonForward->setFontAwesomeIcon(Glyph(0xF064));
    ui->toolButtonCreateEvent->setSvgIcon(QStringLiteral(":/Resources/Images/custom-icon-mail2event.svg"));
    ui->toolButtonPrint->setFontAwesomeIcon(Glyph(0xF02F));
    ui->toolButtonDelete->setFontAwesomeIcon(Glyph(0xF2ED));
}

void MailReaderWidget::bindButtons()
{
    // A button runs its action only while the action is enabled: a disabled action
    // (no right, read-only message) never runs, whatever state the button is in.
    const auto bind
        = [this](LibUi::ToolbarButton* button, EmailMenu::EmailAction type, bool copyShortcut, bool removeFromMenu) {
              // Looked up before removeAction() below. The connection keeps this pointer, so the
              // button goes on working with the entry gone from the menu, and ends if the action
              // is destroyed.
              QAction* action = _emailMenu->action(type);
              if (!action) {
                  return;
              }
              if (copyShortcut && !action->shortcut().isEmpty()) {
                  button->setShortcut(action->shortcut());
              }
              connect(button, &LibUi::AbstractButton::clicked, action, [action]() {
                  if (action->isEnabled()) {
                      action->trigger();
                  }
              });
              if (removeFromMenu) {
                  _emailMenu->removeAction(type);
              }
          };
    bind(ui->toolButtonReply, EmailMenu::Reply, true, true);
    bind(ui->toolButtonReplyAll, EmailMenu::ReplyAll, true, true);

    if (QAction* forward = _emailMenu->action(EmailMenu::Forward)) {
        ui->toolButtonForward->setShortcut(forward->shortcut());
    }
    // Forward does not use bind(), which would tie the button to one action for good:
    // forwardButtonAction() is asked at each click which action must be enabled.
    connect(ui->toolButtonForward, &LibUi::AbstractButton::clicked, this, [this]() {
        if (QAction* forward = _emailMenu->action(_emailMenu->forwardButtonAction()); forward && forward->isEnabled()) {
            _emailMenu->onEmailForwardTopBtn();
        }
    });

    // Move stays in the menu as well as on its button; Delete leaves the menu. Neither button
    // copies the shortcut.
    bind(ui->toolButtonMove, EmailMenu::MoveToServer, false, false);
    bind(ui->toolButtonDelete, EmailMenu::Delete, false, true);

    if (QAction* print = _emailMenu->action(EmailMenu::Print)) {
        ui->toolButtonPrint->setShortcut(print->shortcut());
        _emailMenu->removeAction(EmailMenu::Print);
    }
    // The button calls the slot itself, with no check of the action's state, so a read-only
    // message can still be printed.
    connect(ui->toolButtonPrint, &LibUi::AbstractButton::clicked, this, &MailReaderWidget::onEmailPrint);

    bind(ui->toolButtonCreateEvent, EmailMenu::CreateEvent, false, false);
}

void MailReaderWidget::setEmail(QSharedPointer<EMail> email)
{
    _email = std::move(email);
    _emailMenu->setEmails({ _email });
    // Follows setEmails() so that, whatever states that gives the actions, a read-only window
    // locks them again. The lock outlasts a change of message, since nothing resets _readOnly.
    applyReadOnly();
    const QString subject = _email ? StringUtils::oneLine(_email->getSubject()) : QString();
    setWindowTitle(subject.isEmpty() ? QStringLiteral("Maerlune") : subject);
    setWindowIcon(QIcon(WindowIcon));

    MailManager* mailManager = _agent ? MailManager::of(_agent) : nullptr;
    LIB_ASSERT(mailManager, "mailManager");
    // setEmail() can run more than once: with the former connections left in place, each signal
    // would run its slot twice after the second call.
    for (const auto& connection : qAsConst(_mailConnections)) {
        disconnect(connection);
    }
    _mailConnections.clear();
    if (mailManager) {
        _mailConnections << connect(mailManager, &MailManager::emailUpdated, this, &MailReaderWidget::onEmailUpdated)
                         << connect(mailManager, &MailManager::emailRemoved, this, &MailReaderWidget::onEmailRemoved);
    }

    ui->widgetEmailView->clearEmailContext();
    ui->widgetEmailView->presentEmail(_email);
    if (!_email || !mailManager) {
        return;
    }

    using Kestrune::Environment::ObjectState;
    // The message is already on display here; a message in one of these three states just gets no
    // read timer and no check of shared rights.
    const ObjectState state = _email->getObjectState();
    if (state == ObjectState::osNone || state == ObjectState::osIgnoreSync || state == ObjectState::osError) {
        return;
    }
    const QSharedPointer<Kestrune::Mail::Mailbox> folder = mailManager->getMailbox(_email->getMailboxName());
    if (!folder) {
        return;
    }
    // Marking as read changes the Seen flag, so the timer starts only where the folder's rights
    // allow that.
    if (EmailCommandMark::hasEnoughACLRights(folder, Kestrune::Mail::EMailFlag::Seen)) {
        ui->widgetEmailView->startAsReadTimer();
    }
    checkSharedRights(folder);
}

// Works one way: there is no call to unlock. Without a message it returns and locks nothing.
void MailReaderWidget::setReadOnly()
{
    LIB_ASSERT(_email, "E-mail must be set before calling this method!");
    if (!_email) {
        return;
    }
    _readOnly = true;
    applyReadOnly();
}

void MailReaderWidget::applyReadOnly()
{
    if (!_readOnly) {
        return;
    }
    ui->toolButtonMove->setEnabled(false);
    ui->toolButtonDelete->setEnabled(false);
    ui->toolButtonForward->setEnabled(false);
    for (EmailMenu::EmailAction type : MutatingActions) {
        if (QAction* action = _emailMenu->action(type)) {
            action->setEnabled(false);
        }
    }
    // The entry that opens the move submenu is not in MutatingActions, so it is locked on its own.
    if (QAction* move = _emailMenu->menuEmailMove() ? _emailMenu->menuEmailMove()->menuAction() : nullptr) {
        move->setEnabled(false);
    }
}

// Outside shared folders the buttons stay as they are. In a shared one, moving away needs the
// Delete right just as deleting does. With that right and the read-only lock, true && !true gives
// false, so setEmail() can call this after applyReadOnly() without undoing the lock.
void MailReaderWidget::checkSharedRights(QSharedPointer<Kestrune::Mail::Mailbox> folder)
{
    if (!folder || !folder->isShared()) {
        return;
    }
    const bool canDelete = folder->sharedRights().testFlag(Kestrune::Environment::ACLType::Delete);
    ui->toolButtonMove->setEnabled(canDelete && !_readOnly);
    ui->toolButtonDelete->setEnabled(canDelete && !_readOnly);
}

void MailReaderWidget::onEmailRemoved(QSharedPointer<EMail> email)
{
    LIB_ASSERT(_email, "_email");
    LIB_ASSERT(email, "email");
    if (!_email || !email) {
        return;
    }
    // Compared by IID rather than by pointer, since the signal may carry another object for the
    // same message.
    if (email->getIID() == _email->getIID()) {
        close();
    }
}

void MailReaderWidget::onEmailUpdated(QSharedPointer<EMail> email)
{
    LIB_ASSERT(_email, "_email");
    LIB_ASSERT(email, "email");
    if (!_email || !email || email->getIID() != _email->getIID()) {
        return;
    }
    // Another object for the same message: only its flags are copied, so the view and the menu
    // keep the object they were given. If the signal carries that very object, there is nothing to
    // copy.
    if (email != _email) {
        _email->setFlagsString(email->flagsString());
    }
    _emailMenu->setEmails({ _email });
    applyReadOnly();
}

void MailReaderWidget::onUpdateFromAvatar(QSharedPointer<Peer> peer)
{
    if (!peer || !_email) {
        return;
    }
    // A changed contact matters only if it is the sender of the message shown.
    if (_email->getFrom().getPeer() == peer->getPeer()) {
        ui->widgetEmailView->updateFromAvatar();
    }
}

void MailReaderWidget::onEmailPrint()
{
    if (!ui->widgetEmailView->email()) {
        return;
    }
    // The body is taken from the view at this moment, the header lines from _email. exec() runs
    // its own event loop and returns when the dialog closes.
    MailPrinterDialog dialog(_email, ui->widgetEmailView->mainFrameHtml(), nullptr);
    dialog.exec();
}

void MailReaderWidget::resizeEvent(QResizeEvent* event)
{
    // The constructor set this cap from the initial width; without following each resize, the view
    // would keep the old limit in a larger window.
    ui->widgetEmailView->setMaximumWidth(event->size().width());
    QDialog::resizeEvent(event);
}

void MailReaderWidget::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // Deletion waits for the event loop, so a method that called close(), such as
    // onEmailRemoved(), still returns into a living object. Asking both here and through
    // WA_DeleteOnClose deletes it once.
    deleteLater();
}

void MailReaderWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && ui) {
        ui->retranslateUi(this);
    }
    QDialog::changeEvent(event);
}
