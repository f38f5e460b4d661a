/*
 * Feeds the base picker with task lists from the bridge's flat model, passed through a filtering
 * proxy and drawn by a delegate. A search sets the text on the proxy, refilters and reports the
 * end in one synchronous call. An activated row leaves as one of three signals, chosen by its
 * fixed id or else carrying the list's full name. The check mark is a single string in the
 * delegate, compared with both full names and fixed ids while painting.
 */
#include "Forms/Tasks/Composer/ProjectPickerWidget.h"

#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Models/ProjectModels.h"
#include "Forms/UtilityClasses/WidgetUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PopupWidget.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

#include <utility>

namespace TasksUi {

// These ids share the delegate's selection string with the full names of lists, so they must
// differ from any real full name.
const QString ProjectPickerWidget::AllProjectsId = QStringLiteral("MRLN_FAKE_ITEM_ALL_PROJECTS");
const QString ProjectPickerWidget::TaskboxId = QStringLiteral("MRLN_FAKE_ITEM_TASKBOX");

ProjectPickerProxyModel::ProjectPickerProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ProjectPickerProxyModel::setMainMailbox(const QString& fullName)
{
    m_mainMailbox = fullName;
}

// Only stores the text, as setMainMailbox() does with its name; the rows change when refilter() is
// called.
void ProjectPickerProxyModel::setSearchText(const QString& text)
{
    m_searchText = text;
}

QVariant ProjectPickerProxyModel::data(const QModelIndex& index, int role) const
{
    if (role != IsTaskboxRole && role != IsSharedRole && role != ColorRole) {
        return QSortFilterProxyModel::data(index, role);
    }
    const auto* projects = qobject_cast<const FlatProjectModel*>(sourceModel());
    // Asking for FullNameRole re-enters this method but leaves by the first branch, so it does not
    // recurse further. Without a FlatProjectModel as source, or without an item of that name, the
    // role has no value.
    const ProjectItem* item = projects ? projects->projectItem(index.data(FullNameRole).toString()) : nullptr;
    if (!item) {
        return {};
    }
    switch (role) {
    case IsTaskboxRole:
        return item->isTaskbox();
    case IsSharedRole:
        return item->mailbox() && item->mailbox()->isShared();
    default:
        return item->color();
    }
}

bool ProjectPickerProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex source = sourceModel()->index(sourceRow, 0, sourceParent);
    if (!source.isValid()) {
        return false;
    }
    const QString name = source.data(Qt::DisplayRole).toString();
    const QString fullName = source.data(FullNameRole).toString();
    const auto* projects = qobject_cast<const FlatProjectModel*>(sourceModel());
    const ProjectItem* item = projects ? projects->projectItem(fullName) : nullptr;
    const bool shared = item && item->mailbox() && item->mailbox()->isShared();
    // The search looks at the displayed name, not the full name, and ignores case: "WOR" keeps
    // "Homework". While m_mainMailbox is empty, the last test hides only a row that has no full
    // name.
    return (m_searchText.isEmpty() || name.contains(m_searchText, Qt::CaseInsensitive)) && !shared
        && fullName != m_mainMailbox;
}

ProjectPickerDelegate::ProjectPickerDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_background(ThemeManager::instance()->color(ColorName::BgMedium))
    , m_hover(ThemeManager::instance()->color(ColorName::Accent20))
    , m_current(ThemeManager::instance()->color(ColorName::Accent10))
    , m_text(ThemeManager::instance()->color(ColorName::TxtMain))
    , m_line(ThemeManager::instance()->color(ColorName::FgLine))
    , m_mark(ThemeManager::instance()->color(ColorName::TxtAlt))
{
}

QSize ProjectPickerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A row whose model does not know the separator role yields an invalid variant, which reads as
    // false and gets the normal 32 pixels.
    return { option.rect.width(), index.data(FakeItemModel::IsSeparatorRole).toBool() ? 17 : 32 };
}

void ProjectPickerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect rect = option.rect;
    if (index.data(FakeItemModel::IsSeparatorRole).toBool()) {
        painter->setPen(m_line);
        // A 17-pixel separator from 64 to 80 gets its line at 72, with eight pixels on either
        // side.
        const int middle = (rect.top() + rect.bottom()) / 2;
        painter->drawLine(rect.left(), middle, rect.right(), middle);
        return;
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    QColor fill = m_background;
    // Hover wins over the current row, and rows that cannot be selected show no hover.
    if (option.state.testFlag(QStyle::State_MouseOver) && index.flags().testFlag(Qt::ItemIsSelectable)) {
        fill = m_hover;
    } else if (view && view->currentIndex() == index) {
        fill = m_current;
    }
    painter->fillRect(rect, fill);

    QRect content = rect.adjusted(10, 0, -16, 0);
    const QString fullName = index.data(ProjectPickerProxyModel::FullNameRole).toString();
    const QString id = index.data(FakeItemModel::IdRole).toString();
    // A list is matched by its full name and a fixed row by its id. The checks for empty strings
    // keep a row that lacks one of them from matching an empty selection.
    if (!m_currentSelection.isNull()
        && ((!fullName.isEmpty() && m_currentSelection == fullName) || (!id.isEmpty() && m_currentSelection == id))) {
        // In a 32-pixel row this gives an offset of 8. The rectangle built from two points
        // includes both, so the mark is 16 pixels square with 8 above and 8 below.
        const int top = content.top() + (content.height() - 15) / 2;
        LibFontAwesome::Paint(*painter, m_mark,
            QRect(QPoint(content.right() - 15, top), QPoint(content.right(), top + 15)), LibFontAwesome::Style::Light,
            LibFontAwesome::Glyph(0xF00C), 16);
        // Taken off before the text is measured, so a long name is cut short of the mark.
        content.setRight(content.right() - 20);
    }
    const QRect icon(content.left(), content.top() + (content.height() - 27) / 2, 28, 28);
    if (index.data(FakeItemModel::IsFakeItemRole).toBool()) {
        const int glyph = id == ProjectPickerWidget::AllProjectsId ? 0xF07B : 0xF01C;
        LibFontAwesome::Paint(*painter, m_mark, icon, LibFontAwesome::Style::Light, LibFontAwesome::Glyph(glyph), 16);
    } else if (index.data(ProjectPickerProxyModel::IsTaskboxRole).toBool()) {
        LibFontAwesome::Paint(*painter, m_mark, icon, LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF01C), 16);
    } else {
        const QVariant color = index.data(ProjectPickerProxyModel::ColorRole);
        const int glyph = index.data(ProjectPickerProxyModel::IsSharedRole).toBool() ? 0xF007 : 0xF111;
        LibFontAwesome::Paint(*painter, color.canConvert<QColor>() ? color.value<QColor>() : QColor(), icon,
            LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(glyph), 12);
    }
    // Clears the 28-pixel icon and a gap of 4. In a row 240 wide the name gets 182 pixels, or 162
    // beside a check mark.
    content.setLeft(content.left() + 32);
    QFont font = QApplication::font();
    font.setPixelSize(13);
    painter->setFont(font);
    painter->setPen(m_text);
    const QRect text(content.left(), content.top() + (content.height() - 17) / 2, content.width(), 18);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, content.width()));
}

ProjectPickerWidget* ProjectPickerWidget::PopupUnder(const TaskManagerBridge* bridge, const QString& mailbox,
    QWidget& anchor, QWidget* owner, std::function<void(const QString&)> chosen)
{
    auto* popup = new LibUi::PopupWidget(owner);
    // The popup owns the picker, so the returned pointer is valid only until the popup has closed
    // and been deleted.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* picker = new ProjectPickerWidget(bridge, Popup, popup);
    picker->setObjectName(QStringLiteral("projectPicker"));
    picker->setCurrentMailbox(mailbox);
    popup->setWidget(picker);
    // The callback runs before the popup closes. It must hold a callable, since calling an empty
    // std::function throws.
    connect(picker, &ProjectPickerWidget::selected, popup, [popup, chosen = std::move(chosen)](const QString& name) {
        chosen(name);
        popup->close();
    });
    popup->popupIgnoringHorizontalOffset(AppUtils::Widget::CenterUnderWidget(*popup, anchor));
    return picker;
}

ProjectPickerWidget::ProjectPickerWidget(const TaskManagerBridge* bridge, DisplayType type, QWidget* parent)
    : PickerWidgetBase(type, parent)
    , m_proxy(new ProjectPickerProxyModel(this))
    , m_delegate(new ProjectPickerDelegate(this))
    , m_bridge(bridge)
{
    // Without a bridge the proxy has no source, so the picker offers no lists and shows its
    // placeholder.
    if (bridge) {
        m_proxy->setSourceModel(bridge->flatProjectModel());
    }
    setLineEditPlaceholderText(tr("Project"));
    setWidgetPlaceholderText(tr("Project not found"));
    setModel(m_proxy);
    setDelegate(m_delegate);
}

void ProjectPickerWidget::startSearch(const QString& text)
{
    notifySearchStarted();
    m_proxy->setSearchText(text);
    // Refiltering must come between storing the text and reporting the end, because the report
    // sizes the picker by the rows left.
    m_proxy->refilter();
    notifySearchFinished();
}

void ProjectPickerWidget::handleActivatedIndex(const QModelIndex& index)
{
    if (!index.isValid()) {
        return;
    }
    const QString id = index.data(FakeItemModel::IdRole).toString();
    if (id == TaskboxId) {
        Q_EMIT taskboxSelected();
    } else if (id == AllProjectsId) {
        // Task lists have no fixed id, so their empty string matches neither constant and they
        // fall through to the full name.
        Q_EMIT allProjectsSelected();
    } else {
        Q_EMIT selected(index.data(ProjectPickerProxyModel::FullNameRole).toString());
    }
}

// The name is only compared while painting, so one that is not among the rows is accepted and
// simply marks nothing.
void ProjectPickerWidget::setCurrentMailbox(QString mailbox)
{
    m_delegate->setCurrentSelection(std::move(mailbox));
    updateGeometry();
}

// Overwrites the same string that setCurrentMailbox() and setTaskboxSelected() write, so the
// latest call decides the mark.
void ProjectPickerWidget::setAllProjectsSelected()
{
    m_delegate->setCurrentSelection(AllProjectsId);
}

void ProjectPickerWidget::setTaskboxSelected()
{
    m_delegate->setCurrentSelection(TaskboxId);
}

QString ProjectPickerWidget::currentSelection() const
{
    return m_delegate->currentSelection();
}

// Meant to be called once per picker, as each call appends its three rows again. Without a bridge
// the main mailbox is empty and no list is hidden in favour of "Taskbox".
void ProjectPickerWidget::enableFakeItems()
{
    addFakeItem(tr("All"), AllProjectsId);
    addFakeItem(tr("Taskbox"), TaskboxId);
    addSeparator();
    m_proxy->setMainMailbox(m_bridge ? m_bridge->settings()->mainMailbox() : QString());
    m_proxy->refilter();
}

// The bridge is kept as a pointer and used when a widget is created later, so it must outlive the
// action.
ProjectPickerWidgetAction::ProjectPickerWidgetAction(const TaskManagerBridge& bridge, QString mailbox, QObject* parent)
    : QWidgetAction(parent)
    , m_bridge(&bridge)
    , m_mailbox(std::move(mailbox))
{
}

QWidget* ProjectPickerWidgetAction::createWidget(QWidget* parent)
{
    auto* picker = new ProjectPickerWidget(m_bridge, PickerWidgetBase::Embedded, parent);
    picker->setCurrentMailbox(std::exchange(m_mailbox, QString()));
    // Relays the picker's signal, so users of the action can connect before any widget exists.
    connect(picker, &ProjectPickerWidget::selected, this, &ProjectPickerWidgetAction::selected);
    return picker;
}

void ProjectPickerWidgetAction::deleteWidget(QWidget* widget)
{
    if (widget) {
        // Deletion waits for the event loop, so a picker still emitting a signal while its menu
        // goes away can finish first.
        widget->deleteLater();
    }
}

} // namespace TasksUi
