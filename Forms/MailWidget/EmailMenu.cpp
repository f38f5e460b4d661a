#include "EmailMenu.h"

#include "Mail/EMail.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/ContextMenuIcon.h>

#include <QtWidgets/QAction>

namespace {

const char kTypeProperty[] = "EmailActionType";

QIcon iconOf(int codePoint)
{
    return LibUi::MakeContextMenuIcon(static_cast<LibFontAwesome::Glyph>(codePoint));
}

} // namespace

EmailMenu* EmailMenu::Create(QWidget* parent)
{
    auto* menu = new EmailMenu(parent);
    menu->createActions();
    return menu;
}

EmailMenu::EmailMenu(QWidget* parent)
    : LibUi::PopupMenu(parent)
{
}

QAction* EmailMenu::registryAction(QAction* action, EmailAction type)
{
    action->setProperty(kTypeProperty, static_cast<int>(type));
    return action;
}

void EmailMenu::createActions()
{
    using A = EmailAction;
    registryAction(createActionWithShortcut(tr("Reply..."), QKeySequence(tr("Ctrl+R")), iconOf(0xF3E5)), A::Reply);
    registryAction(
        createActionWithShortcut(tr("Reply All..."), QKeySequence(tr("Ctrl+Alt+R")), iconOf(0xF122)), A::ReplyAll);
    registryAction(
        createActionWithShortcut(tr("Forward as attachment..."), QKeySequence(tr("Ctrl+Alt+F")), iconOf(0xF356)),
        A::Forward);
    registryAction(createAction(tr("Forward inline..."), iconOf(0xF356)), A::ForwardInline);
    registryAction(
        createActionWithShortcut(tr("Redirect..."), QKeySequence(tr("Ctrl+Alt+D")), iconOf(0xF064)), A::Redirect);
    addSeparator();
    registryAction(
        createActionWithShortcut(tr("Mark as Read"), QKeySequence(tr("Ctrl+U")), iconOf(0xF2B6)), A::MarkSeen);
    registryAction(createActionWithShortcut(tr("Mark as Unread"), QKeySequence(tr("Ctrl+Shift+U")), iconOf(0xF0E0)),
        A::MarkUnseen);
    registryAction(createAction(tr("Mark as Favorite"), iconOf(0xF005)), A::MarkFavorite);
    registryAction(createAction(tr("Remove Favorite"), iconOf(0xF5C0)), A::UnmarkFavorite);
    m_tagsMenu = createMenu(tr("Put a tag..."), iconOf(0xF02B));
    registryAction(m_tagsMenu->menuAction(), A::Tags);
    addSeparator();
    m_moveMenu = createMenu(tr("Move email"));
    registryAction(
        m_moveMenu->createActionWithShortcut(tr("Move to server..."), QKeySequence(tr("Ctrl+M")), iconOf(0xF660)),
        A::MoveToServer);
    registryAction(m_moveMenu->createAction(tr("Move to local..."), iconOf(0xF660)), A::MoveToLocal);
    m_copyMenu = createMenu(tr("Copy email"));
    registryAction(m_copyMenu->createAction(tr("Copy to server..."), iconOf(0xF660)), A::CopyToServer);
    registryAction(m_copyMenu->createAction(tr("Copy to local..."), iconOf(0xF660)), A::CopyToLocal);
    registryAction(createAction(tr("Save Email..."), iconOf(0xF0C7)), A::Save);
    registryAction(createActionWithShortcut(tr("Print mail..."), QKeySequence::Print, iconOf(0xF02F)), A::Print);
    registryAction(createAction(tr("Email source code..."), iconOf(0xF15C)), A::OpenInternetMessage);
    addSeparator();
    registryAction(createActionWithShortcuts(
                       tr("Delete"), { QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace) }, iconOf(0xF2ED)),
        A::Delete);
    registryAction(createActionWithShortcut(tr("Mark to delete"), QKeySequence(tr("Ctrl+Backspace")), iconOf(0xF2ED)),
        A::MarkToDelete);
    registryAction(
        createActionWithShortcut(tr("Unmark to delete"), QKeySequence(tr("Ctrl+Shift+Backspace")), iconOf(0xF896)),
        A::UnmarkToDelete);
    addSeparator();
    registryAction(createAction(tr("Convert to event"), iconOf(0xF271)), A::CreateEvent);
    registryAction(createAction(tr("Convert to task"), iconOf(0xF271)), A::CreateTask);
    registryAction(createAction(tr("Convert to rule"), iconOf(0xF1DE)), A::CreateMailRule);
    registryAction(createAction(tr("Recall"), iconOf(0xF0E2)), A::Recall);
    registryAction(createAction(tr("Spam")), A::MarkAsSpam);
    registryAction(createAction(tr("Not Spam")), A::MarkAsNotSpam);
    addSeparator();
    QAction* search = registryAction(createAction(tr("Search by subject"), iconOf(0xF002)), A::SearchBySubject);
    connect(search, &QAction::triggered, this, &EmailMenu::onSearchBySubject);
}

QAction* EmailMenu::action(EmailAction type) const
{
    for (const LibUi::PopupMenu* menu :
        { static_cast<const LibUi::PopupMenu*>(this), static_cast<const LibUi::PopupMenu*>(m_moveMenu),
            static_cast<const LibUi::PopupMenu*>(m_copyMenu), static_cast<const LibUi::PopupMenu*>(m_tagsMenu) }) {
        if (!menu)
            continue;
        for (QAction* action : menu->actions()) {
            const QVariant value = action->property(kTypeProperty);
            if (value.isValid() && value.toInt() == static_cast<int>(type))
                return action;
        }
    }
    return nullptr;
}

void EmailMenu::removeAction(EmailAction type)
{
    if (QAction* found = action(type))
        LibUi::PopupMenu::removeAction(found);
}

void EmailMenu::setEmails(const Emails& emails)
{
    m_emails = emails;
    const bool any = !emails.isEmpty();
    for (QAction* action : actions()) {
        if (!action->isSeparator())
            action->setEnabled(any);
    }
    for (LibUi::PopupMenu* menu : { m_moveMenu, m_copyMenu }) {
        for (QAction* action : menu->actions())
            action->setEnabled(any);
    }
}

void EmailMenu::updateMenuByAgentChanged(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
}

void EmailMenu::moveOrCopyEmails(const Emails& emails, const QString& target, bool move)
{
    m_moveOrCopyCalls.append({ emails, target, move });
}

void EmailMenu::onEmailForwardTopBtn()
{
    ++m_forwardTopButtonCalls;
}

void EmailMenu::onSearchBySubject()
{
    if (!m_emails.isEmpty() && m_emails.first())
        Q_EMIT subjectToSearch(m_emails.first()->getSubject());
}
