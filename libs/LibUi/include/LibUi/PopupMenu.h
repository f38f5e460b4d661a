#pragma once

#include "LibUi/Menu.h"
#include "LibUi/MenuTypes.h"
#include "LibUi/PopupWidget.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QStringView>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>

class QAction;
class QEventLoop;
class QMenu;

namespace LibUi {

/// The kit's menu: a shadowed popup whose content is a Menu. Shown modally it
/// runs its own event loop; it opens sub-menus on hover, routes the mouse between
/// nested menus, hands every trigger to the top-most menu (which fires the
/// action) and can bind the actions' shortcuts to the window that owns it.
class PopupMenu : public PopupWidget
{
    Q_OBJECT

public:
    /// How an action is added: whether its shortcuts are bound, and who owns it.
    struct Options
    {
        quint32 createShortcuts = 0;
        Menu::TransferOwnership ownership = Menu::TransferOwnership::Yes;
    };

    explicit PopupMenu(QWidget* parent = nullptr);
    /// Wraps @p menu: takes ownership of it and of its actions.
    PopupMenu(QMenu* menu, QWidget* parent);
    ~PopupMenu() override;

    Menu& menuWidget() const { return *m_menu; }

    QAction* createAction(QStringView text, const QIcon& icon = QIcon());
    QAction* createActionWithHint(QStringView text, QStringView hint, const QIcon& icon = QIcon());
    /// Shows the sequence on the right without binding it.
    QAction* createActionWithKeySequence(QStringView text, const QKeySequence& sequence, const QIcon& icon = QIcon());
    /// Binds the sequence on the owning window (see createShortcutsIfNeeded).
    QAction* createActionWithShortcut(QStringView text, const QKeySequence& sequence, const QIcon& icon = QIcon());
    QAction* createActionWithShortcuts(
        QStringView text, const QList<QKeySequence>& sequences, const QIcon& icon = QIcon());

    void addActionAndTakeOwnership(QAction* action);
    void addActionsAndTakeOwnership(const QList<QAction*>& actions);
    void insertActionAndTakeOwnership(QAction* before, QAction* action);
    void insertActionsAndTakeOwnership(QAction* before, const QList<QAction*>& actions);
    void addActionWithoutOwnership(QAction* action);
    void addActionsWithoutOwnership(const QList<QAction*>& actions);
    void insertActionWithoutOwnership(QAction* before, QAction* action);
    void insertActionsWithoutOwnership(QAction* before, const QList<QAction*>& actions);
    void insertActionWithOptions(QAction* before, QAction* action, Options options);
    void addActionWithOptions(QAction* action, Options options);

    QAction* addSeparator();
    QAction* addSection(QStringView title);
    QList<QAction*> actions() const;
    void removeAction(QAction* action);
    void removeAllActions();
    void setUseAlternativeCheckbox(bool use);

    void setCloseOnTrigger(bool close);
    bool closeOnTrigger() const { return m_closeOnTrigger; }

    QAction* menuAction() const { return m_menuAction; }
    QAction* menuActionUnchecked() const { return m_menuAction; }
    void setOwningAction(QAction* action);

    bool hasParentWidget() const { return parentWidget() != nullptr; }
    bool hasParentMenu() const { return m_parentMenu != nullptr; }
    PopupMenu* parentMenu() const { return m_parentMenu; }
    void setParentMenu(PopupMenu* menu);
    PopupMenu* topMostMenu();
    bool hasEventLoop() const { return _eventLoop != nullptr; }
    /// The sub-menu shown now, or null.
    PopupMenu* currentSubmenu() const { return m_currentSubmenu; }

    /// A popup menu for the entry @p action around @p menu, stored as its sub-menu.
    PopupMenu* createMenuForAction(QAction* action, QMenu* menu);
    /// A new sub-menu entry with its own popup menu, which is returned.
    PopupMenu* createMenu(QStringView title, const QIcon& icon);
    PopupMenu* createMenu(QStringView title);
    PopupMenu* addMenu(QMenu* menu);
    /// A sub-menu entry that opens @p submenu (released with this menu).
    void addMenu(QStringView title, const QIcon& icon, PopupMenu* submenu);
    void addMenu(QStringView title, PopupMenu* submenu);

    /// Shows the menu with its content's corner at @p globalPosition and waits until
    /// it closes; returns the triggered action, or null.
    QAction* exec(QPoint globalPosition);
    QAction* exec();
    QAction* execIgnoringHorizontalOffset(QPoint globalPosition);

    /// Hides this menu, its sub-menus, and stops its loop.
    void hideThisAndSubMenu();
    /// Closes the whole chain from the top-most menu down.
    void hideTopLevelMenu();
    /// Binds each shortcut of @p action on the top-most menu's parent widget.
    void createShortcutsIfNeeded(QAction* action);

Q_SIGNALS:
    void triggered(QAction* action);
    void aboutToShow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void stopEventLoop();

private:
    void setUp();
    void popupSubmenu(const CallbackData& data);
    void clearSubmenu();
    void prepareGeometryFor(const QPoint& globalPosition, PopupMenu* parent);
    void propagateTriggerToTopMostMenu(QAction* action, bool close);
    bool pointInsideThisMenu(const QPoint& globalPosition) const;
    PopupMenu* findMenuAt(const QPoint& globalPosition);
    void handleMouseMove(const QPoint& globalPosition);

    Menu* m_menu;
    QMap<QAction*, QPointer<PopupMenu>> m_submenus;
    PopupMenu* m_parentMenu = nullptr;
    PopupMenu* m_currentSubmenu = nullptr;
    QEventLoop* _eventLoop = nullptr;
    QAction* m_triggeredAction = nullptr;
    bool m_closing = false;
    bool m_closeOnTrigger = true;
    bool m_pressSeen = false;
    QAction* m_menuAction = nullptr;
};

} // namespace LibUi
