#pragma once

// The tree of an account's calendars with their selection and colours.

#include "Calendar/CalendarEvent.h"
#include "Folders/AbstractMailboxItemFabric.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Folders/BaseMailboxItemProxyModel.h"

#include <QColor>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// A calendar folder in the tree. Its selection and colour are copies of the account's
/// calendar settings, taken again by updateSettings().
class CalendarItem : public BaseMailboxItem
{
public:
    CalendarItem(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> folder);

    /// Reads the calendar's entry of the calendar settings and its priority (0 the main
    /// calendar, 1 another own calendar, 2 a calendar shared by another account).
    void updateSettings();
    QColor color() const;
    int colorIndex() const;
    int calendarPriority() const;
    bool isSelected() const;
    bool isMain() const { return calendarPriority() == 0; }
    void setIsSelected(bool selected);
    /// The number of items of the calendar's folder.
    int countEvents() const;

    static bool equal(const CalendarItem& left, const CalendarItem& right);

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    bool m_selected = true;
    int m_priority = 1;
    int m_colorIndex = 0;
};

class CalendarItemFabric : public AbstractMailboxItemFabric
{
public:
    CalendarItemFabric(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> folder);
    BaseMailboxItem* create() const override;

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QSharedPointer<Kestrune::Mail::Mailbox> m_folder;
};

/// The calendars of an account as a tree (shared calendars under the row of the account
/// that shares them). The check state of a calendar row is its selection: setting it writes
/// the selection to the calendar settings, which store it on the server.
class CalendarItemModel : public BaseMailboxItemModel
{
    Q_OBJECT

public:
    enum CalendarRoles {
        ColorRole = Qt::UserRole + 10,
        SelectedRole = Qt::UserRole + 11,
    };

    /// A model filled with the account's calendars that follows its calendars manager;
    /// with @p withServerRoot they hang under a "Server Calendars" row.
    static CalendarItemModel* createCalendarItemModel(
        Kestrune::Environment::XIMSSAgent* agent, bool withServerRoot, QObject* parent = nullptr);

    CalendarItemModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Stores colour @p colourIndex for the calendar @p fullName in the calendar settings.
    void saveCalendarColor(const QString& fullName, int colourIndex);
    /// The full names of the selected calendars.
    QSet<QString> selectedCalendars() const;

public Q_SLOTS:
    void onUpdateCalendarCounter(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void addMailboxes(const QVector<QSharedPointer<Kestrune::Mail::Mailbox>>& mailboxes);
    void onCalendarSettingsUpdated(const QString& fullName);

private:
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
};

/// Sorts a calendar tree: the server root first, then the calendars (the main one, the
/// account's others, shared ones, each by name), then plain folder rows by name. Used
/// sorted on column 0 in descending order.
class CalendarItemProxyModel : public BaseMailboxItemProxyModel
{
    Q_OBJECT

public:
    explicit CalendarItemProxyModel(QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};
