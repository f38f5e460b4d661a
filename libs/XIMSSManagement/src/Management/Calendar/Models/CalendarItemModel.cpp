/*
 * Turns the folders known to the calendars manager into a tree of calendar rows.
 * createCalendarItemModel() links the manager's signals to the model and then fills it, one fabric
 * and one item per folder. A ticked box or a new colour goes from setData() or saveCalendarColor()
 * to the settings alone; the item takes it over when onCalendarSettingsUpdated() has it read them
 * again. These copied values are read and written under the item's lock. CalendarItemProxyModel
 * orders the rows by asking the same items for their priority and name.
 */
#include "Calendar/Models/CalendarItemModel.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/CalendarSettings.h"
#include "Calendar/CalendarsManager.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QSize>

#include <optional>

namespace {

// Gives null for a null agent, so callers test the result before use.
CalendarsManager* managerOf(Kestrune::Environment::XIMSSAgent* agent)
{
    return agent ? agent->getPlugin<CalendarsManager>() : nullptr;
}

// Goes through the index's own model by a virtual data() call, so CalendarItemModel::data() itself
// must not use it. An invalid index gives null.
BaseMailboxItem* itemNodeOf(const QModelIndex& index)
{
    return index.isValid() ? index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>() : nullptr;
}

} // namespace

CalendarItem::CalendarItem(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> folder)
    : m_agent(agent)
{
    // The folder has to be set first: updateSettings() takes from it the full name by which it
    // finds the settings entry.
    setMailbox(std::move(folder));
    updateSettings();
}

void CalendarItem::updateSettings()
{
    // The settings and the manager are read before the item's lock is taken: the settings tell
    // of a change under their own lock, and the item is what their slots update.
    if (const auto folder = mailbox()) {
        setFullName(folder->fullName());
    }
    const QString name = fullName();
    CalendarsManager* manager = managerOf(m_agent);
    const auto settings = manager ? manager->calendarSettings() : nullptr;
    LIB_ASSERT(settings, "settings");
    std::optional<Kestrune::Calendars::CalendarItemSettings> entry;
    if (settings) {
        // The full name is the key, and the first entry that bears it wins.
        for (const auto& candidate : settings->getItemSettings()) {
            if (candidate.getName() == name) {
                entry = candidate;
                break;
            }
        }
    }
    const bool main = manager && name == manager->mainCalendarName();
    const bool shared = isShared();
    QMutexLocker locker(&lock());
    // Without an entry the earlier values stay; for a new item these are the defaults, selected
    // with colour index 0.
    if (entry) {
        m_selected = entry->isSelected();
        m_colorIndex = entry->getIndex();
    }
    // Being shared outweighs the name: a shared calendar called like the main one gets 2, not 0,
    // so isMain() is false for it.
    m_priority = shared ? 2 : (main ? 0 : 1);
}

QColor CalendarItem::color() const
{
    // colorIndex() has released the lock again before the colour is looked up.
    return CalendarsManager::getCalendarColor(colorIndex());
}

int CalendarItem::colorIndex() const
{
    QMutexLocker locker(&lock());
    return m_colorIndex;
}

int CalendarItem::calendarPriority() const
{
    QMutexLocker locker(&lock());
    return m_priority;
}

bool CalendarItem::isSelected() const
{
    QMutexLocker locker(&lock());
    return m_selected;
}

// Changes the item's copy only: nothing is stored and no view is told. The next updateSettings()
// that finds an entry overwrites it.
void CalendarItem::setIsSelected(bool selected)
{
    QMutexLocker locker(&lock());
    m_selected = selected;
}

int CalendarItem::countEvents() const
{
    CalendarsManager* manager = managerOf(m_agent);
    return manager ? manager->mailboxCount(fullName()) : 0;
}

// Compares full names alone; two items that differ in selection, colour or priority still count as
// equal.
bool CalendarItem::equal(const CalendarItem& left, const CalendarItem& right)
{
    return left.fullName() == right.fullName();
}

CalendarItemFabric::CalendarItemFabric(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::Mailbox> folder)
    : m_agent(agent)
    , m_folder(std::move(folder))
{
}

// Each call makes a new item and keeps no pointer to it, so whoever receives it has to own it.
BaseMailboxItem* CalendarItemFabric::create() const
{
    return new CalendarItem(m_agent, m_folder);
}

CalendarItemModel* CalendarItemModel::createCalendarItemModel(
    Kestrune::Environment::XIMSSAgent* agent, bool withServerRoot, QObject* parent)
{
    auto* model = new CalendarItemModel(agent, parent);
    CalendarsManager* manager = managerOf(agent);
    if (withServerRoot) {
        model->createRootServerMailbox(QCoreApplication::translate("CalendarItemModel", "Server Calendars"));
    }
    // Without a manager the model is returned unconnected, holding no more than the server root
    // row.
    if (!manager) {
        return model;
    }
    connect(manager, &FolderManager::mailboxAdded, model, &CalendarItemModel::addMailbox);
    connect(manager, &FolderManager::mailboxUpdated, model, &BaseMailboxItemModel::updateMailbox);
    connect(manager, &CalendarsManager::folderStateChanged, model, &BaseMailboxItemModel::updateMailbox);
    connect(manager, qOverload<const QString&>(&FolderManager::mailboxRemoved), model,
        &BaseMailboxItemModel::deleteMailbox);
    connect(manager, &FolderManager::mailboxRenamed, model, &BaseMailboxItemModel::renameMailbox);
    // The null event asks for the pass over the whole tree. Having the model as context ends the
    // connection when the model is destroyed.
    connect(manager, &CalendarsManager::calendarCounterUpdated, model,
        [model]() { model->onUpdateCalendarCounter(nullptr); });
    connect(manager, &CalendarsManager::calendarSettingsUpdated, model, &CalendarItemModel::onCalendarSettingsUpdated);
    // The server root has to exist by now, because addMailbox() hands rootServerMailbox() on as
    // the place for each new row.
    model->addMailboxes(manager->mailboxes());
    return model;
}

CalendarItemModel::CalendarItemModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : BaseMailboxItemModel(parent)
    , m_agent(agent)
{
}

QVariant CalendarItemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) {
        return QVariant();
    }
    // Asks the base class directly: itemNodeOf() would come back into this method for the same
    // role and recurse without end. The cast leaves null for rows that are no calendars, which the
    // cases below rely on.
    auto* calendar
        = dynamic_cast<CalendarItem*>(BaseMailboxItemModel::data(index, MailboxItemRole).value<BaseMailboxItem*>());
    switch (role) {
    case Qt::ToolTipRole:
        if (calendar && calendar->mailbox()) {
            // A calendar "Work" with 12 items shows "Work (12)". The count is fetched anew for
            // each request.
            return QStringLiteral("%1 (%2)").arg(calendar->displayName()).arg(calendar->countEvents());
        }
        break;
    case Qt::CheckStateRole:
        // Only calendar rows have a check box.
        if (!calendar) {
            return QVariant();
        }
        return calendar->isSelected() ? Qt::Checked : Qt::Unchecked;
    case Qt::SizeHintRole:
        return QSize(48, 48);
    case ColorRole:
        return calendar ? QVariant(calendar->color()) : QVariant();
    case SelectedRole:
        return calendar ? QVariant(calendar->isSelected()) : QVariant();
    default:
        break;
    }
    return BaseMailboxItemModel::data(index, role);
}

Qt::ItemFlags CalendarItemModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = BaseMailboxItemModel::flags(index);
    if (dynamic_cast<CalendarItem*>(itemNodeOf(index))) {
        // Qt's standard delegate toggles a check box only on rows with this flag; the base flags
        // are kept.
        result |= Qt::ItemIsUserCheckable;
    }
    return result;
}

bool CalendarItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole) {
        return false;
    }
    auto* calendar = dynamic_cast<CalendarItem*>(itemNodeOf(index));
    CalendarsManager* manager = managerOf(m_agent);
    if (!calendar || !manager || !manager->calendarSettings()) {
        return false;
    }
    // Views send a Qt::CheckState; a bool means the same.
    const bool selected = value.type() == QVariant::Bool ? value.toBool() : value.toInt() == Qt::Checked;
    // A Qt::PartiallyChecked value (1) is stored as not selected, since only Qt::Checked (2)
    // passes the test above. The item's own copy is not touched here.
    manager->calendarSettings()->setCalendarSelection(calendar->fullName(), selected);
    Q_EMIT dataChanged(index, index);
    return true;
}

void CalendarItemModel::saveCalendarColor(const QString& fullName, int colourIndex)
{
    CalendarsManager* manager = managerOf(m_agent);
    if (!manager || !manager->calendarSettings()) {
        return;
    }
    const QString colour = CalendarsManager::getCalendarColor(colourIndex).name().toUpper();
    manager->calendarSettings()->setCalendarColor(fullName, colour);
    // The index is stored beside the colour's name because updateSettings() reads back the index,
    // from which the item's color() is worked out.
    manager->calendarSettings()->setCalendarIndex(fullName, colourIndex);
    Q_EMIT dataChanged(QModelIndex(), QModelIndex());
}

// Walks the tree breadth first from the invisible root. Rows that are no calendars, and calendars
// not selected, add no name but are still queued, so selected calendars below them are found.
QSet<QString> CalendarItemModel::selectedCalendars() const
{
    QSet<QString> names;
    QList<QModelIndex> pending { QModelIndex() };
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < rowCount(parent); ++row) {
            const QModelIndex child = index(row, 0, parent);
            if (auto* calendar = dynamic_cast<CalendarItem*>(itemNodeOf(child)); calendar && calendar->isSelected()) {
                names.insert(calendar->fullName());
            }
            pending.append(child);
        }
    }
    return names;
}

void CalendarItemModel::onUpdateCalendarCounter(QSharedPointer<Kestrune::Calendars::CalendarEvent> event)
{
    if (event) {
        const QModelIndex index = mailboxItemIndex(event->calendarName());
        Q_EMIT dataChanged(index, index);
        return;
    }
    // Without an event every calendar's count may have changed.
    QList<QModelIndex> pending { QModelIndex() };
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        const int rows = rowCount(parent);
        if (rows > 0) {
            // One signal can span only rows of one parent, hence one per parent: with three rows
            // it runs from row 0 to row 2. The role is limited to the tool tip, the one place
            // where data() here shows the count.
            Q_EMIT dataChanged(index(0, 0, parent), index(rows - 1, 0, parent), { Qt::ToolTipRole });
        }
        for (int row = 0; row < rows; ++row) {
            pending.append(index(row, 0, parent));
        }
    }
}

void CalendarItemModel::addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    if (!mailbox) {
        return;
    }
    // The fabric lives on the stack, so the pointer passed on is valid only during the call.
    const CalendarItemFabric fabric(m_agent, mailbox);
    createAndAddMailbox(&fabric, rootServerMailbox());
}

void CalendarItemModel::addMailboxes(const QVector<QSharedPointer<Kestrune::Mail::Mailbox>>& mailboxes)
{
    for (const auto& mailbox : mailboxes) {
        addMailbox(mailbox);
    }
}

void CalendarItemModel::onCalendarSettingsUpdated(const QString& fullName)
{
    BaseMailboxItem* node = mailboxItem(fullName);
    if (!node) {
        qWarning().noquote() << QStringLiteral("Scope variable '%1': nullptr!").arg(QStringLiteral("mailbox"));
        return;
    }
    auto* calendar = dynamic_cast<CalendarItem*>(node);
    if (!calendar) {
        qWarning().noquote() << QStringLiteral("Scope variable '%1': nullptr!").arg(QStringLiteral("calendarItem"));
        return;
    }
    // The copies are renewed before the row is updated, so that whatever reads the row then gets
    // the new selection and colour.
    calendar->updateSettings();
    updateMailbox(fullName);
}

CalendarItemProxyModel::CalendarItemProxyModel(QObject* parent)
    : BaseMailboxItemProxyModel(parent)
{
}

// Written for descending order: true places the left row below the right one.
bool CalendarItemProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    BaseMailboxItem* l = itemNodeOf(left);
    BaseMailboxItem* r = itemNodeOf(right);
    // The root is never less than another row and so comes out on top. Testing the left side first
    // also gives false for a root compared with itself, as a strict ordering requires.
    if (l && l->isRootServer()) {
        return false;
    }
    if (r && r->isRootServer()) {
        return true;
    }
    auto* lc = dynamic_cast<CalendarItem*>(l);
    auto* rc = dynamic_cast<CalendarItem*>(r);
    if (!lc && rc) {
        return true;
    }
    if (lc && !rc) {
        return false;
    }
    if (!lc && !rc) {
        return l && r && r->displayName() < l->displayName();
    }
    if (lc->calendarPriority() != rc->calendarPriority()) {
        // The comparison is turned round: main (0) against shared (2) gives false, the reverse
        // true, so the main calendar stands higher.
        return lc->calendarPriority() > rc->calendarPriority();
    }
    // With the sides swapped, "Beta" is less than "Alpha", and the descending sort lists Alpha
    // first.
    return rc->displayName() < lc->displayName();
}
