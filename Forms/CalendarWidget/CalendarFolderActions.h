#pragma once

// What a person does with the calendars of the calendar page's tree.

#include "FolderTree/FolderTreeActions.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVector>

#include <functional>

class BaseMailboxItem;
class CalendarItem;
class CalendarItemModel;
class CalendarsManager;
class ColorPickerWidgetAction;
class QAbstractButton;
class QAction;
class QModelIndex;
class QPoint;
#include <QStyledItemDelegate>
class QTreeView;
class QWidget;
class SubscribeWidget;

namespace LibUi {
class PopupMenu;
}
namespace Kestrune::Calendars {
class CalendarEvent;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The calendar tree's context menus with the rules that show and enable their entries, and
/// the actions on calendars: create (with a colour), rename, delete, colour, share, drop a
/// subscription or all of one user's, subscribe, and import an event from an .ics file.
///
/// A shared calendar offers only what its rights allow; the server still judges each
/// request. Folder names are shown as plain text. The page owns one and hands it its tree,
/// the tree's delegate, its calendar model and its create-event button; the actions work on
/// the current account. GUI thread only.
class CalendarFolderActions : public FolderTreeActions
{
    Q_OBJECT

public:
    enum Entry { NewEvent, ImportEvent, RenameCalendar, UpdateColor, Share, Unsubscribe, NewCalendar, DeleteCalendar };

    /// @p page parents the menus and boxes; the menu's key sequences work inside it.
    explicit CalendarFolderActions(QWidget& page);

    void setDelegate(QStyledItemDelegate* delegate) { m_delegate = delegate; }
    void setCalendarItemModel(CalendarItemModel* model) { m_calendarModel = model; }
    void setCreateEventButton(QWidget* button) { m_createEventButton = button; }
    /// What "New Event..." does (the page's new event on the chosen day).
    void setNewEventHandler(std::function<void()> handler) { m_newEvent = std::move(handler); }

    LibUi::PopupMenu* contextMenu() const { return m_menu; }
    QAction* action(Entry entry) const { return m_actions.value(int(entry)); }
    ColorPickerWidgetAction* colorAction() const { return m_colorAction; }
    /// A new menu for the root of a shared user's calendars; the caller owns it.
    LibUi::PopupMenu* createSharedRootContextMenu();

    /// The item of the tree's current index; null without one.
    BaseMailboxItem* selectedItem() const;
    /// The calendar of the tree's current index, else of its first row; null when none.
    CalendarItem* selectedCalendarItem() const;

public Q_SLOTS:
    void actionCreateCalendar();
    void subscribeCalendar();
    void onCalendarContextMenu(const QPoint& pos);
    void onCheckCalendarContextMenu(const QModelIndex& current, const QModelIndex& previous);
    void onChangeColorClicked(int index);
    void onRenameFolderClicked();
    void onRemoveFolderClicked();
    void onChangeAclClicked();
    void onUnsub();
    void onImportEvent();
    void onUpdateSub();
    void onUnsubAll();
    void onNewEvent();

protected:
    void treeContextMenuRequested(const QPoint& pos) override { onCalendarContextMenu(pos); }
    void treeCurrentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        onCheckCalendarContextMenu(current, previous);
    }
    /// The number of the clicked button of a question box (0 the first); closing gives @p escapeButton.
    virtual int ask(const QString& title, const QString& text, const QStringList& buttons, int escapeButton);
    /// The .ics file the user chooses; empty when cancelled.
    virtual QString chooseIcsFile();

private:
    /// Sends the .ics file whose events were read, with the first of them for the command.
    void uploadIcsFile(const QString& path, const QVector<QSharedPointer<Kestrune::Calendars::CalendarEvent>>& events);
    void initContextMenu();
    void setEntries(bool visible, bool enabled);
    void disableSharedFolderAction(const BaseMailboxItem* item);
    void pleaseSelectCalendar();
    Kestrune::Environment::XIMSSAgent* agent() const;
    CalendarsManager* manager() const;
    CalendarItem* currentCalendarItem() const;

    QWidget& m_page;
    QPointer<QStyledItemDelegate> m_delegate;
    CalendarItemModel* m_calendarModel = nullptr;
    QPointer<QWidget> m_createEventButton;
    std::function<void()> m_newEvent;
    LibUi::PopupMenu* m_menu = nullptr;
    ColorPickerWidgetAction* m_colorAction = nullptr;
    QVector<QAction*> m_actions;
    QVector<QAction*> m_separators;
};
