/*
 * Models the task lists of an account, once as a tree under a fake root and once as a flat list.
 * Both wrap each mailbox in a ProjectItem, which works out its name, colour and icons from the
 * mailbox and the shared TasksSettings. The tree lets its base class store the nodes and answers
 * the extra roles itself, and the proxy reads two of those roles to hide rows. The flat model owns
 * its items through shared pointers and hands out raw ones, which last only until that row is
 * removed or renamed.
 */
#include "Forms/Tasks/Models/ProjectModels.h"

#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>

#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace TasksUi {

ProjectItem::ProjectItem(QSharedPointer<Tasks::TasksSettings> settings, QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
    : m_settings(std::move(settings))
    , m_taskboxColor(ThemeManager::instance()->color(ColorName::TxtAltSecondary))
    , m_selectedColor(ThemeManager::instance()->color(ColorName::FgSelected))
{
    // Has to be worked out before the next line, which moves the mailbox away. It reads m_settings
    // because the settings parameter has been moved from by now.
    m_isTaskbox = m_settings && mailbox && CompareIgnoringCase(mailbox->fullName(), m_settings->mainMailbox());
    setMailbox(std::move(mailbox));
    // Set after setMailbox(), so that the translated name has the last word over the mailbox's
    // own.
    if (m_isTaskbox) {
        setDisplayName(TaskboxLocaleString());
    }
}

// Asked of the settings on every call, so a changed colour shows here at once, while icon() keeps
// the old one until markDirty(). Without settings the colour is invalid.
QColor ProjectItem::color() const
{
    return m_settings ? m_settings->color(fullName()) : QColor();
}

// The taskbox test comes first and wins over the name. Otherwise a leading tilde decides:
// "~user/Work" gets the shared icon, "Work" the plain one.
QPixmap ProjectItem::pictureIn(const QColor& color) const
{
    if (m_isTaskbox) {
        return TaskboxIcon(color);
    }
    return fullName().startsWith(QLatin1Char('~')) ? SharedProjectIcon(color) : ProjectIcon(color);
}

QPixmap ProjectItem::icon() const
{
    // A null pixmap means "not painted yet". The taskbox is painted in the theme's secondary text
    // colour, not in a list colour.
    if (m_icon.isNull()) {
        m_icon = pictureIn(m_isTaskbox ? m_taskboxColor : color());
    }
    return m_icon;
}

QPixmap ProjectItem::selectedIcon() const
{
    if (m_selectedIcon.isNull()) {
        m_selectedIcon = pictureIn(m_selectedColor);
    }
    return m_selectedIcon;
}

void ProjectItem::markDirty()
{
    m_icon = QPixmap();
    // The default list is often named by the preferences after the lists arrived.
    m_isTaskbox = m_settings && mailbox() && CompareIgnoringCase(mailbox()->fullName(), m_settings->mainMailbox());
    // Passing the item its own mailbox makes it read the names again, so a list that is no longer
    // the taskbox loses the translated name. The taskbox name must therefore be set after this.
    setMailbox(mailbox());
    if (m_isTaskbox) {
        setDisplayName(TaskboxLocaleString());
    }
}

QString ProjectItem::TaskboxLocaleString()
{
    return tr("Taskbox");
}

QPixmap ProjectItem::TaskboxIcon(const QColor& color)
{
    return LibFontAwesome::RasterizeLight(LibFontAwesome::Glyph(0xF01C), color, 20);
}

QPixmap ProjectItem::SharedProjectIcon(const QColor& color)
{
    return LibFontAwesome::RasterizeSolid(LibFontAwesome::Glyph(0xF007), color, 20);
}

// Paints a filled circle 20 logical pixels wide, sharp on scaled screens: the pixmap has 20 *
// ratio device pixels, rounded to the nearest, so a ratio of 1.25 gives 25 and 1.33 gives 27.
QPixmap ProjectItem::ProjectIcon(const QColor& color)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const int side = static_cast<int>(std::floor(20 * ratio + 0.5));
    QPixmap picture(side, side);
    // Set before the painter starts, so that the drawing below can stay in logical units on any
    // screen.
    picture.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so the corners around the circle would show garbage
    // without this.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // A radius of 10, half the side, turns the rounded square into a circle.
    painter.drawRoundedRect(QRectF(0, 0, 20, 20), 10, 10);
    return picture;
}

TreeProjectModel::TreeProjectModel(QSharedPointer<Tasks::TasksSettings> settings, QObject* parent)
    : BaseMailboxItemModel(parent)
    , m_settings(std::move(settings))
{
}

// Creates the fake root once; later calls find m_fakeRoot set and do nothing. The root is an
// ordinary ProjectItem around a made-up mailbox, known by its reserved full name. The static_cast
// holds because ProjectItemFabric creates nothing but ProjectItems.
void TreeProjectModel::verifyFakerootExists()
{
    if (m_fakeRoot) {
        return;
    }
    auto root = QSharedPointer<Kestrune::Mail::Mailbox>::create();
    root->setFullName(ProjectItem::FakeRootName());
    const ProjectItemFabric fabric(m_settings, root);
    m_fakeRoot = static_cast<ProjectItem*>(createAndAddMailbox(&fabric, nullptr));
}

void TreeProjectModel::addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    // The root must exist before the list is added, as it is passed as the parent.
    verifyFakerootExists();
    const ProjectItemFabric fabric(m_settings, std::move(mailbox));
    createAndAddMailbox(&fabric, m_fakeRoot);
}

// The old item is looked up by its old name and a new one is made, so a pointer got from
// projectItem() earlier should be fetched again after a rename.
void TreeProjectModel::renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName)
{
    deleteMailbox(oldName);
    addMailbox(std::move(mailbox));
}

// Null for an unknown name and also for a tree node that is not a ProjectItem.
ProjectItem* TreeProjectModel::projectItem(const QString& fullName) const
{
    return dynamic_cast<ProjectItem*>(mailboxItem(fullName));
}

bool TreeProjectModel::isFakeRoot(const QModelIndex& index)
{
    return !index.model() || !index.parent().isValid();
}

bool TreeProjectModel::isShared(const QModelIndex& index) const
{
    if (!index.model()) {
        return false;
    }
    // The name is asked of the index's own model, which may be a proxy, and the item is then found
    // in this model by that name. No mapping of indexes is needed.
    const ProjectItem* item = projectItem(index.model()->data(index, FullNameRole).toString());
    return item && item->isShared();
}

QVariant TreeProjectModel::data(const QModelIndex& index, int role) const
{
    // Stands before the validity test, so a tooltip request with an invalid index ends quietly,
    // without the warning below.
    if (!index.parent().isValid() && role == Qt::ToolTipRole) {
        return {};
    }
    if (!index.isValid()) {
        qWarning() << "Invalid index passed!";
        return {};
    }
    auto* item = BaseMailboxItemModel::data(index, MailboxItemRole).value<BaseMailboxItem*>();
    if (!item) {
        LibAssertion::Assert(false, "baseMailboxItem", LIBASSERTION_LOCATION);
        return {};
    }
    // Answered before the cast, so that nodes which are not ProjectItems can report it too.
    if (role == RootSharedRole) {
        return item->isRootShared();
    }
    const auto* project = dynamic_cast<const ProjectItem*>(item);
    if (!project) {
        return BaseMailboxItemModel::data(index, role);
    }
    // The fake root is recognised by its full name and shown under a translated title, so the
    // reserved name does not reach the user as display text.
    const bool fakeRoot = project->fullName() == ProjectItem::FakeRootName();
    switch (role) {
    case Qt::DisplayRole:
        return fakeRoot ? tr("Projects") : project->displayName();
    case TaskboxRole:
        return project->isTaskbox();
    case FakeRootRole:
        return fakeRoot;
    case DisplayNameRole:
        return project->displayName();
    case ColorRole:
        return project->color();
    case IconRole:
        return project->icon();
    case SelectedIconRole:
        return project->selectedIcon();
    default:
        return BaseMailboxItemModel::data(index, role);
    }
}

// Top-level rows are enabled but not selectable: they can be expanded, but a selection can hold
// only the lists below them.
Qt::ItemFlags TreeProjectModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return index.parent().isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled;
}

bool TreeProjectProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Roles are read from the source model, as this row has no proxy index while it is still being
    // judged. A role without a value converts to false and so does not hide the row.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return !index.data(TreeProjectModel::TaskboxRole).toBool()
        && !index.data(TreeProjectModel::RootSharedRole).toBool();
}

FlatProjectModel::FlatProjectModel(QSharedPointer<Tasks::TasksSettings> settings, QObject* parent)
    : QAbstractListModel(parent)
    , m_settings(std::move(settings))
{
}

FlatProjectModel::~FlatProjectModel() = default;

int FlatProjectModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so a valid parent must report zero rows.
    return parent.isValid() ? 0 : m_projects.size();
}

QVariant FlatProjectModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_projects.size()) {
        return {};
    }
    const ProjectItem& item = *m_projects.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case DisplayNameRole:
        return item.displayName();
    case TaskboxRole:
        return item.isTaskbox();
    case FullNameRole:
        return item.fullName();
    case SharedRole:
        return item.isShared();
    case ColorRole:
        return item.color();
    case IconRole:
        return item.icon();
    case SelectedIconRole:
        return item.selectedIcon();
    default:
        return {};
    }
}

void FlatProjectModel::addMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    // The new row goes to the end, so its number is the current size: with three lists it is row
    // 3. No check for a duplicate name is made here.
    beginInsertRows({}, m_projects.size(), m_projects.size());
    m_projects.append(QSharedPointer<ProjectItem>::create(m_settings, std::move(mailbox)));
    endInsertRows();
}

void FlatProjectModel::deleteMailbox(const QString& fullName)
{
    const int row = rowOf(fullName);
    if (row < 0) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_projects.removeAt(row);
    endRemoveRows();
}

void FlatProjectModel::renameMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName)
{
    Q_UNUSED(oldName)
    for (int row = 0; row < m_projects.size(); ++row) {
        // Compared by record, not by name, because the record may already carry its new name. That
        // is why oldName is not needed.
        if (m_projects.at(row)->mailbox() == mailbox) {
            // The list holds the only strong reference, so overwriting the slot destroys the old
            // item and a QPointer to it turns null.
            m_projects[row] = QSharedPointer<ProjectItem>::create(m_settings, mailbox);
            Q_EMIT dataChanged(index(row), index(row));
            return;
        }
    }
}

void FlatProjectModel::updateMailbox(const QString& fullName)
{
    const int row = rowOf(fullName);
    if (row >= 0) {
        // The same item stays in place, unlike after a rename, so pointers to it remain valid. It
        // is refreshed before the signal, so views that read it again get the new icon.
        m_projects.at(row)->markDirty();
        Q_EMIT dataChanged(index(row), index(row));
    }
}

ProjectItem* FlatProjectModel::projectItem(const QString& fullName) const
{
    const int row = rowOf(fullName);
    return row < 0 ? nullptr : m_projects.at(row).data();
}

QStringList FlatProjectModel::fullNames() const
{
    QStringList names;
    for (const auto& item : m_projects) {
        names << item->fullName();
    }
    return names;
}

// Returns the first row whose name matches exactly, or -1. Case matters here, unlike in the test
// for the taskbox.
int FlatProjectModel::rowOf(const QString& fullName) const
{
    for (int row = 0; row < m_projects.size(); ++row) {
        if (m_projects.at(row)->fullName() == fullName) {
            return row;
        }
    }
    return -1;
}

} // namespace TasksUi
