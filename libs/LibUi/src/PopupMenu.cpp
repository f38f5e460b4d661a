/*
 * Shows a menu as a popup window and keeps nested submenus working as one chain. An inner Menu
 * widget holds the entries and reports hover and trigger through callbacks; hovering opens a
 * submenu, triggering walks up the parent links to the top-most menu, which alone activates the
 * action. Mouse events are passed to whichever menu of the chain lies under the pointer. exec()
 * runs a local event loop that hiding the menu ends. The m_closing flag makes menus ignore input
 * while the chain is being taken down, and showing a menu clears it.
 */
#include "LibUi/PopupMenu.h"

#include "LibUi/ScreenPlacement.h"

#include <LibAssertion/Assert.h>
#include <QtCore/QDebug>
#include <QtCore/QEventLoop>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QShortcut>

namespace LibUi {

PopupMenu::PopupMenu(QWidget* parent)
    : PopupWidget(parent)
    , m_menu(new Menu(this))
{
    setUp();
}

PopupMenu::PopupMenu(QMenu* menu, QWidget* parent)
    : PopupWidget(parent)
    , m_menu(new Menu(menu, this))
{
    setUp();
}

void PopupMenu::setUp()
{
    setAttribute(Qt::WA_MouseTracking);
    m_menu->setHoverCallback([this](CallbackData data) {
        if (!m_closing)
            popupSubmenu(data);
    });
    m_menu->setTriggerCallback([this](CallbackData data) {
        if (!m_closing)
            propagateTriggerToTopMostMenu(data.action, m_closeOnTrigger);
    });
    if (!parentWidget()) {
        qDebug() << "Parent for this widget is not set!";
        qDebug() << "This can affect how widget behaves in certain situations on a certain OSes";
        qDebug() << "Setting parent widget is desirable to fix those issues";
    } else {
        // destroyed() is emitted before the parent deletes its children, so the direct call ends a
        // running exec() before this menu's destructor checks for a loop.
        connect(parentWidget(), &QObject::destroyed, this, &PopupMenu::stopEventLoop, Qt::DirectConnection);
    }
    setWidget(m_menu);
}

PopupMenu::~PopupMenu()
{
    LibAssertion::Assert(!(_eventLoop && _eventLoop->isRunning()), "!(_eventLoop && _eventLoop->isRunning())",
        "QEventLoop must not be active!", LIBASSERTION_LOCATION);
    LibAssertion::Assert(!(_eventLoop), "!(_eventLoop)", "QEventLoop must not exist!", LIBASSERTION_LOCATION);
    // A loop still running would never return to its exec(); end it.
    stopEventLoop();
    // Covers submenus handed in through addMenu() as well; those already gone read as null.
    for (const QPointer<PopupMenu>& submenu : qAsConst(m_submenus))
        if (submenu)
            submenu->deleteLater();
}

QAction* PopupMenu::createAction(QStringView text, const QIcon& icon)
{
    return m_menu->addAction(text, icon);
}

QAction* PopupMenu::createActionWithHint(QStringView text, QStringView hint, const QIcon& icon)
{
    return m_menu->addAction(text, hint, icon);
}

// The sequence is only shown as the hint; no shortcut is created for it here.
QAction* PopupMenu::createActionWithKeySequence(QStringView text, const QKeySequence& sequence, const QIcon& icon)
{
    return createActionWithHint(text, sequence.toString(QKeySequence::NativeText), icon);
}

QAction* PopupMenu::createActionWithShortcut(QStringView text, const QKeySequence& sequence, const QIcon& icon)
{
    QAction* action = m_menu->addActionWithSequence(text, sequence, icon);
    createShortcutsIfNeeded(action);
    return action;
}

QAction* PopupMenu::createActionWithShortcuts(QStringView text, const QList<QKeySequence>& sequences, const QIcon& icon)
{
    QAction* action = m_menu->addActionWithSequences(text, sequences, icon);
    createShortcutsIfNeeded(action);
    return action;
}

void PopupMenu::addActionAndTakeOwnership(QAction* action)
{
    m_menu->addAction(action, Menu::TransferOwnership::Yes);
}

void PopupMenu::addActionsAndTakeOwnership(const QList<QAction*>& actions)
{
    m_menu->addActions(actions, Menu::TransferOwnership::Yes);
}

void PopupMenu::insertActionAndTakeOwnership(QAction* before, QAction* action)
{
    m_menu->insertAction(before, action, Menu::TransferOwnership::Yes);
}

void PopupMenu::insertActionsAndTakeOwnership(QAction* before, const QList<QAction*>& actions)
{
    m_menu->insertActions(before, actions, Menu::TransferOwnership::Yes);
}

void PopupMenu::addActionWithoutOwnership(QAction* action)
{
    m_menu->addAction(action, Menu::TransferOwnership::No);
}

void PopupMenu::addActionsWithoutOwnership(const QList<QAction*>& actions)
{
    m_menu->addActions(actions, Menu::TransferOwnership::No);
}

void PopupMenu::insertActionWithoutOwnership(QAction* before, QAction* action)
{
    m_menu->insertAction(before, action, Menu::TransferOwnership::No);
}

void PopupMenu::insertActionsWithoutOwnership(QAction* before, const QList<QAction*>& actions)
{
    m_menu->insertActions(before, actions, Menu::TransferOwnership::No);
}

void PopupMenu::insertActionWithOptions(QAction* before, QAction* action, Options options)
{
    if (options.createShortcuts == 1)
        createShortcutsIfNeeded(action);
    m_menu->insertAction(before, action, options.ownership);
}

void PopupMenu::addActionWithOptions(QAction* action, Options options)
{
    insertActionWithOptions(nullptr, action, options);
}

QAction* PopupMenu::addSeparator()
{
    return m_menu->addSeparator();
}

QAction* PopupMenu::addSection(QStringView title)
{
    return m_menu->addSection(title);
}

QList<QAction*> PopupMenu::actions() const
{
    return m_menu->actions();
}

void PopupMenu::removeAction(QAction* action)
{
    m_menu->removeAction(action);
}

void PopupMenu::removeAllActions()
{
    m_menu->removeAllActions();
}

void PopupMenu::setUseAlternativeCheckbox(bool use)
{
    m_menu->setUseAlternativeCheckbox(use);
}

void PopupMenu::setCloseOnTrigger(bool close)
{
    m_closeOnTrigger = close;
}

void PopupMenu::setOwningAction(QAction* action)
{
    m_menuAction = action;
}

void PopupMenu::setParentMenu(PopupMenu* menu)
{
    m_parentMenu = menu;
}

PopupMenu* PopupMenu::topMostMenu()
{
    PopupMenu* menu = this;
    while (menu->m_parentMenu)
        menu = menu->m_parentMenu;
    return menu;
}

PopupMenu* PopupMenu::createMenuForAction(QAction* action, QMenu* menu)
{
    auto* submenu = new PopupMenu(menu, this);
    submenu->setParentMenu(this);
    m_submenus.insert(action, submenu);
    return submenu;
}

PopupMenu* PopupMenu::createMenu(QStringView title, const QIcon& icon)
{
    auto* menu = new QMenu;
    auto* action = new QAction(icon, title.toString());
    action->setMenu(menu);
    PopupMenu* submenu = createMenuForAction(action, menu);
    submenu->setOwningAction(action);
    m_menu->addAction(action, Menu::TransferOwnership::Yes);
    return submenu;
}

PopupMenu* PopupMenu::createMenu(QStringView title)
{
    return createMenu(title, QIcon());
}

PopupMenu* PopupMenu::addMenu(QMenu* menu)
{
    auto* action = new QAction(menu->title());
    action->setMenu(menu);
    m_menu->addAction(action, Menu::TransferOwnership::Yes);
    return createMenuForAction(action, menu);
}

// The submenu is deleted with this menu from now on. Its parent link is not set here but in
// popupSubmenu(), when it is shown.
void PopupMenu::addMenu(QStringView title, const QIcon& icon, PopupMenu* submenu)
{
    auto* action = new QAction(icon, title.toString());
    // The empty menu only marks the entry as a sub-menu entry; it goes with the action.
    auto* marker = new QMenu;
    connect(action, &QObject::destroyed, marker, &QObject::deleteLater);
    action->setMenu(marker);
    m_menu->addAction(action, Menu::TransferOwnership::Yes);
    m_submenus.insert(action, submenu);
}

void PopupMenu::addMenu(QStringView title, PopupMenu* submenu)
{
    addMenu(title, QIcon(), submenu);
}

// Blocks until the menu is hidden and returns the action triggered, or null if there was none. A
// second call while the loop runs is refused with null.
QAction* PopupMenu::exec(QPoint globalPosition)
{
    LibAssertion::Assert(_eventLoop == nullptr, "_eventLoop == nullptr", LIBASSERTION_LOCATION);
    if (_eventLoop)
        return nullptr;

    QEventLoop loop;
    _eventLoop = &loop;
    m_triggeredAction = nullptr;
    m_closing = false;
    QPointer<PopupMenu> self(this);
    popup(globalPosition);
    // Showing the menu can already have led to its hiding; stopEventLoop() has then cleared the
    // pointer, and a loop started now would have nothing to end it.
    if (_eventLoop)
        loop.exec();
    // The menu may have gone with its parent while the loop ran.
    if (!self)
        return nullptr;
    _eventLoop = nullptr;
    return m_triggeredAction;
}

QAction* PopupMenu::exec()
{
    return exec(QCursor::pos());
}

QAction* PopupMenu::execIgnoringHorizontalOffset(QPoint globalPosition)
{
    // popup() takes the shadow margin off both coordinates; adding it to x here cancels that, so
    // the window's outer left edge is aimed at the given x.
    return exec(QPoint(globalPosition.x() + shadowMargin(), globalPosition.y()));
}

void PopupMenu::stopEventLoop()
{
    if (_eventLoop) {
        _eventLoop->quit();
        _eventLoop = nullptr;
    }
}

// Binds the action's key sequences to the parent widget of the top-most menu, so they work while
// the menu is hidden. Without that parent nothing is created. The sequences are read once, so they
// must be set on the action before this call.
void PopupMenu::createShortcutsIfNeeded(QAction* action)
{
    if (!action)
        return;
    QWidget* window = topMostMenu()->parentWidget();
    if (!window)
        return;
    const QPointer<QAction> guarded(action);
    auto fire = [guarded] {
        if (guarded && guarded->isEnabled() && guarded->isVisible())
            guarded->activate(QAction::Trigger);
    };
    for (const QKeySequence& sequence : action->shortcuts()) {
        auto* shortcut = new QShortcut(sequence, window, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, shortcut, fire);
        // Also fires when another shortcut uses the same sequence; Qt then emits this signal
        // instead of activated().
        connect(shortcut, &QShortcut::activatedAmbiguously, shortcut, fire);
        connect(action, &QObject::destroyed, shortcut, &QObject::deleteLater);
        connect(this, &QObject::destroyed, shortcut, &QObject::deleteLater);
    }
}

// Opens the submenu of the hovered entry, or closes the open one if the entry is disabled or has
// none. Where no popup is registered for the action, one is made from its QMenu and kept for later
// hovers; one that has been deleted meanwhile is made anew.
void PopupMenu::popupSubmenu(const CallbackData& data)
{
    QAction* action = data.action;
    if (!action || !action->isEnabled()) {
        clearSubmenu();
        return;
    }

    PopupMenu* toShow = nullptr;
    const auto entry = m_submenus.constFind(action);
    if (entry != m_submenus.constEnd()) {
        if (action->menu() && entry.value())
            toShow = entry.value();
        else if (!entry.value() && action->menu())
            toShow = createMenuForAction(action, action->menu());
    } else {
        if (!action->menu()) {
            clearSubmenu();
            return;
        }
        toShow = createMenuForAction(action, action->menu());
    }

    if (m_currentSubmenu && m_currentSubmenu != toShow)
        clearSubmenu();
    if (!toShow)
        return;

    const QPoint point = m_menu->mapToGlobal(QPoint(data.rect.right(), data.rect.top()));
    m_currentSubmenu = toShow;
    toShow->prepareGeometryFor(point, this);
    // A submenu that is already visible gets no show event, so the state is reset here too and not
    // left to showEvent().
    toShow->m_triggeredAction = nullptr;
    toShow->m_closing = false;
    toShow->show();
    toShow->raise();
}

void PopupMenu::clearSubmenu()
{
    if (!m_currentSubmenu)
        return;
    PopupMenu* submenu = m_currentSubmenu;
    m_currentSubmenu = nullptr;
    submenu->hideThisAndSubMenu();
}

void PopupMenu::prepareGeometryFor(const QPoint& globalPosition, PopupMenu* parent)
{
    setParentMenu(parent);
    fitToContent();
    const int margin = shadowMargin();
    // A submenu is raised by 8 pixels: an entry with its top at 200 and no shadow margin gives y =
    // 192.
    const int lift = hasParentMenu() ? 8 : 0;
    EnsureInsideScreen(*this, QPoint(globalPosition.x() - margin, globalPosition.y() - margin - lift));
}

// Hides from the inside out: visible submenus first, then this menu. The event loop is told to
// quit before aboutToHide() is emitted, but exec() returns only when control is back in the loop.
void PopupMenu::hideThisAndSubMenu()
{
    m_menu->resetState();
    for (const QPointer<PopupMenu>& submenu : qAsConst(m_submenus))
        if (submenu && submenu->isVisible())
            submenu->hideThisAndSubMenu();
    clearSubmenu();
    stopEventLoop();
    Q_EMIT aboutToHide();
    hide();
}

void PopupMenu::hideTopLevelMenu()
{
    // This menu and its ancestors are marked before anything is hidden, so one that is still
    // visible takes no further input; closeEvent() relies on the mark too.
    for (PopupMenu* menu = this; menu; menu = menu->m_parentMenu)
        menu->m_closing = true;
    topMostMenu()->hideThisAndSubMenu();
}

// Calls itself on the parent before emitting. For an entry clicked in a submenu with close set,
// the submenu hides, the parent hides, the parent emits triggered() and activates the action, and
// last the submenu emits triggered(). Each menu on the way records the action first, as hiding
// ends exec(), which returns it.
void PopupMenu::propagateTriggerToTopMostMenu(QAction* action, bool close)
{
    const QPointer<PopupMenu> self(this);
    const QPointer<QAction> guardedAction(action);
    m_triggeredAction = action;
    if (close)
        hideThisAndSubMenu();
    if (m_parentMenu)
        m_parentMenu->propagateTriggerToTopMostMenu(action, close);
    // Slots run further up may have deleted this menu or the action.
    if (!self || !guardedAction)
        return;
    Q_EMIT triggered(action);
    if (self && !m_parentMenu && guardedAction)
        action->activate(QAction::Trigger);
}

bool PopupMenu::pointInsideThisMenu(const QPoint& globalPosition) const
{
    return rectWithoutShadow().contains(mapFromGlobal(globalPosition));
}

// An open submenu receives the mouse events meant for its ancestors, so they are searched too. A
// point outside them all yields the top-most menu, so callers must still test whether the point is
// inside.
PopupMenu* PopupMenu::findMenuAt(const QPoint& globalPosition)
{
    if (pointInsideThisMenu(globalPosition))
        return this;
    for (PopupMenu* menu = m_parentMenu; menu; menu = menu->m_parentMenu)
        if (menu->pointInsideThisMenu(globalPosition))
            return menu;
    return topMostMenu();
}

void PopupMenu::handleMouseMove(const QPoint& globalPosition)
{
    if (m_closing)
        return;
    // With a submenu open, moves outside this menu are not reported to it, so the entry that
    // opened the submenu stays current.
    if (m_currentSubmenu && !pointInsideThisMenu(globalPosition))
        return;
    m_menu->handleMouseMove(globalPosition);
}

void PopupMenu::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->screenPos().toPoint();
    findMenuAt(position)->handleMouseMove(position);
}

void PopupMenu::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->screenPos().toPoint();
    if (!m_parentMenu)
        m_pressSeen = true;
    PopupMenu* found = findMenuAt(position);
    found->m_menu->handleMousePress(MouseEvent { position, event->button() });
    found->handleMouseMove(position);
}

void PopupMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends the right click which opened a context menu.
    if (!m_parentMenu && !m_pressSeen && event->button() == Qt::RightButton)
        return;
    m_pressSeen = false;
    const QPoint position = event->screenPos().toPoint();
    // Handling the release can run slots that delete the menu, so the pointer is tested again
    // below.
    const QPointer<PopupMenu> found = findMenuAt(position);
    if (found->pointInsideThisMenu(position))
        found->m_menu->handleMouseRelease(MouseEvent { position, event->button() });
    else
        found->hideTopLevelMenu();
    if (found)
        found->handleMouseMove(position);
}

void PopupMenu::keyPressEvent(QKeyEvent* event)
{
    // Escape closes this menu and what is open below it; parent menus stay.
    if (event->key() == Qt::Key_Escape) {
        hideThisAndSubMenu();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PopupMenu::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->ignore();
        return;
    }
    m_menu->resetState();
    // Emits aboutToHide() itself, so the base class handler, which would emit it again, is not
    // called.
    hideThisAndSubMenu();
}

void PopupMenu::showEvent(QShowEvent* event)
{
    m_menu->resetState();
    m_triggeredAction = nullptr;
    // hideTopLevelMenu() leaves the flag set; a menu shown again would otherwise ignore the mouse.
    m_closing = false;
    PopupWidget::showEvent(event);
}

} // namespace LibUi
