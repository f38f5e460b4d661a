/*
 * Paints the rows, headers and cells of the task views with fixed pixel geometry and turns clicks
 * on a check box into a signal. In the list delegate, one options object is handed from line to
 * line, and each line moves its top edge down for the next. The table delegate computes one inset
 * rectangle per cell and picks a painter by column. Both delegates hit-test the check box with
 * their own geometry, which has to match what they paint. Neither writes to the model: a toggle
 * leaves as a signal carrying mailbox and uid.
 */
#include "Forms/Tasks/TaskDelegates.h"

#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/Models/ProjectModels.h"
#include "Forms/Tasks/Models/TaskListModel.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibItemViews/CategoryRoles.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QTableView>

namespace TasksUi {

namespace {

// Centres boxes along an axis. QRect's bottom() is inclusive, so callers subtract the box size
// less one: a cell from 0 to 39 and a box 28 high give (39 - 27) / 2 = 6 pixels above the box.
int Half(int value)
{
    return value / 2;
}

// Sized in pixels rather than points because the rectangles the text goes into are fixed in pixels
// too.
QFont FontOfSize(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// A role without a pixmap yields a null pixmap, so callers need no check of their own.
QPixmap PixmapOf(const QVariant& value)
{
    return value.canConvert<QPixmap>() ? value.value<QPixmap>() : QPixmap();
}

// The style option holds its widget as const, hence the cast; without a widget the cursor stays as
// it is.
void SetCursor(const QStyleOptionViewItem& option, Qt::CursorShape shape)
{
    if (auto* widget = const_cast<QWidget*>(option.widget)) {
        widget->setCursor(shape);
    }
}

void PrepareSmooth(QPainter& painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

// --- List rows ---------------------------------------------------------------------------------

TaskListDelegate::TaskListDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_palette(ConstructPalette())
{
}

// Selection wins over any colour a line would choose, so text and glyphs stay readable on the
// selected background.
QColor TaskListDelegate::overridePenColor(const QColor& color, const Options& options) const
{
    return options.selected ? m_palette.selectedText : color;
}

// Lays the row out from the top. For a row at 0,0 that is 400 wide, the content runs from x 16 to
// 383, the check box takes 16 to 43 and the text lines start at 56. The lines must be painted in
// this order, since each one reads the top edge left by the one before.
void TaskListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    PrepareSmooth(*painter);
    Options options { option.rect, index, bool(option.state & QStyle::State_MouseOver),
        bool(option.state & QStyle::State_Selected) };
    // The background covers the full row, so it has to be painted before the rectangle is
    // narrowed.
    PaintBackground(*painter, { option.rect, options.state() });
    options.rect.adjust(16, 0, -16, 0);
    // Kept apart from the rectangle because each line reserves its own space at the right edge.
    const int right = options.rect.right();
    // The last row gets no separator. The rectangle is still at full height here; the vertical
    // margins come off afterwards.
    if (option.viewItemPosition != QStyleOptionViewItem::End) {
        PaintSeparator(*painter, index, { options.rect });
    }
    options.rect.adjust(0, 4, 0, -10);
    // The top comes from the untouched option rectangle plus 4. CheckboxHitArea repeats these
    // numbers, so a change here must be made there as well.
    PaintCompletionCheckbox(
        *painter, index, { QRect(options.rect.left(), option.rect.top() + 4, 28, 28), 16, options.state() });
    options.rect.setLeft(options.rect.left() + 40);
    paintSubjectAndPriorityLine(*painter, options, right);
    paintDescriptionLine(*painter, options, right);
    paintDeadlineAndProjectLine(*painter, options, right);
    painter->restore();
}

// Keeps 36 pixels free at the right whether or not there is an avatar, so subjects end at the same
// x in every row. The subject is painted first because the priority mark goes 4 pixels after the
// width it reports as used.
void TaskListDelegate::paintSubjectAndPriorityLine(QPainter& painter, Options& options, int right) const
{
    const int top = options.rect.top();
    if (options.index.data(TaskListModel::HasAssigneeRole).toBool()) {
        const QPixmap avatar
            = PixmapManipulation::Scale(PixmapOf(options.index.data(TaskListModel::ParticipantAvatarRole)), { 24, 24 });
        painter.drawPixmap(QRect(right - 24, top, 24, 24), avatar);
    }
    const QRect subject(QPoint(options.rect.left(), top), QPoint(right - 36, top + 23));
    const QSize used = PaintSubject(painter, options.index, { subject, options.state(), 13, 20, true });
    PaintPriority(painter, options.index,
        { QRect(QPoint(options.rect.left() + used.width() + 4, top), QPoint(right - 36, top + 23)), options.state() });
    // The line is 24 pixels high: its inclusive bottom is top + 23, and the next line starts one
    // pixel below.
    options.rect.setTop(top + 24);
}

// Without a description the top edge is left alone, so the deadline line moves up into this place.
void TaskListDelegate::paintDescriptionLine(QPainter& painter, Options& options, int right) const
{
    if (!options.index.data(TaskListModel::HasDescriptionRole).toBool()) {
        return;
    }
    const int top = options.rect.top();
    const QRect rect(QPoint(options.rect.left(), top), QPoint(right - 64, top + 16));
    const QFont font = FontOfSize(12);
    // Line breaks become spaces so that the text stays on one line and is elided as a whole.
    const QString text
        = options.index.data(TaskListModel::DescriptionRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter.save();
    painter.setFont(font);
    painter.setPen(overridePenColor(m_palette.descriptionText, options));
    painter.drawText(
        rect, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width()));
    painter.restore();
    options.rect.setTop(top + 17);
}

// The deadline is painted first, and its used width decides where the rest of the line begins.
// Status stands at the left of that rest and the project at its right end; tasks with the taskbox
// role set show no project.
void TaskListDelegate::paintDeadlineAndProjectLine(QPainter& painter, Options& options, int right) const
{
    const int top = options.rect.top();
    const QSize deadline = PaintDeadline(painter, options.index,
        { QRect(QPoint(options.rect.left(), top + 2), QPoint(right, top + 18)), options.state(), 11, 10, 12, 16 });
    const QRect rest(QPoint(options.rect.left() + deadline.width() + 4, top + 2), QPoint(right, top + 18));
    paintStatus(painter, options, rest);
    if (!options.index.data(TaskListModel::TaskboxRole).toBool()) {
        paintProject(painter, options, rest);
    }
    options.rect.setTop(top + 17);
}

void TaskListDelegate::paintStatus(QPainter& painter, const Options& options, const QRect& rect) const
{
    const auto status = options.index.data(TaskListModel::StatusRole).value<TaskStatus::Status>();
    // The line is 17 pixels high, so bottom - top - 15 is 1, which halves to 0: the 16-pixel box
    // starts at the top of the line.
    const QRect box(rect.left(), rect.top() + Half(rect.bottom() - rect.top() - 15), 12, 16);
    LibFontAwesome::Paint(painter, overridePenColor(TaskStatus::StatusColor(status), options), QRectF(box),
        LibFontAwesome::Style::Solid, TaskStatus::StatusGlyph(status), 10);
}

// Takes the rectangle by value, since it is narrowed here for the name while the caller's copy
// must stay whole.
void TaskListDelegate::paintProject(QPainter& painter, const Options& options, QRect rect) const
{
    const int right = rect.right();
    const int t = rect.top() + Half(rect.bottom() - rect.top() - 15);
    const QPixmap icon = PixmapManipulation::Scale(
        PixmapOf(options.index.data(
            options.selected ? TaskListModel::ProjectSelectedIconRole : TaskListModel::ProjectIconRole)),
        { 10, 10 });
    // Centres the icon in a 12 by 16 slot at the right edge. With right = 383 the slot spans 371
    // to 382, (382 + 371) / 2 is 376, and the icon covers 372 to 381. The name then ends at 367.
    painter.drawPixmap(QRect(Half((right - 1) + (right - 12)) - 4, Half(t + (t + 15)) - 4, 10, 10), icon);
    rect.setRight(right - 16);
    const QFont font = FontOfSize(11);
    painter.save();
    painter.setFont(font);
    painter.setPen(overridePenColor(m_palette.mutedText, options));
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(
            options.index.data(TaskListModel::ProjectRole).toString(), Qt::ElideRight, rect.width()));
    painter.restore();
}

// The two heights differ by 17 pixels, the distance paintDescriptionLine moves the top edge.
// Changing the height of that line means changing this as well.
QSize TaskListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    const bool description = index.data(TaskListModel::HasDescriptionRole).toBool();
    const bool taskboxWithoutDeadline
        = index.data(TaskListModel::TaskboxRole).toBool() && !index.data(TaskListModel::HasDeadlineRole).toBool();
    return { 120, (!description || taskboxWithoutDeadline) ? 56 : 73 };
}

// The 16-pixel square in the middle of the 28-pixel box that paint() uses. For a row at 0,0 the
// centre is (16 + 43) / 2 = 29 and (4 + 31) / 2 = 17, so the area runs from 22,10 to 37,25.
QRect TaskListDelegate::CheckboxHitArea(const QRect& row)
{
    const QPoint centre((row.left() + 16 + row.left() + 43) / 2, (row.top() + 4 + row.top() + 31) / 2);
    return QRect(QPoint(centre.x() - 7, centre.y() - 7), QPoint(centre.x() + 8, centre.y() + 8));
}

// Mouse events outside the check box return false, so the view goes on with its own handling, such
// as selection. Inside it, a left release emits toggleCompletion and returns true; a press or a
// move there only changes the cursor.
bool TaskListDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(model)
    auto* mouse = event ? dynamic_cast<QMouseEvent*>(event) : nullptr;
    if (!mouse) {
        return false;
    }
    if (!CheckboxHitArea(option.rect).contains(mouse->localPos().toPoint())) {
        event->ignore();
        SetCursor(option, Qt::ArrowCursor);
        return false;
    }
    SetCursor(option, Qt::PointingHandCursor);
    if (event->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        // Tasks of a shared project are not toggled from here; the release goes back to the view.
        if (index.data(TaskListModel::ProjectSharedRole).toBool()) {
            return false;
        }
        Q_EMIT toggleCompletion(
            index.data(TaskListModel::MailboxRole).toString(), index.data(TaskListModel::UidRole).toInt());
        event->accept();
        return true;
    }
    event->ignore();
    return false;
}

// Reads the title colour on every call instead of keeping a palette as the delegates do.
void TaskCategoryPainter::paint(QPainter& painter, const QRect& rect, const QModelIndex& index)
{
    QFont font = FontOfSize(14);
    font.setWeight(57);
    painter.save();
    painter.setFont(font);
    painter.setPen(ThemeManager::instance()->color(ColorName::TxtMain));
    // The left edge moves in by 16 and the width shrinks by 16, so the right edge stays that of
    // the header.
    const QRect title(rect.left() + 16, rect.top() + topOffset(), rect.width() - 16, height());
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, index.data(LibItemViews::CategoryRole).toString());
    painter.restore();
}

// --- Table cells -------------------------------------------------------------------------------

TaskTableDelegate::TaskTableDelegate(QTableView* view, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_view(view)
    , m_palette(ConstructPalette())
{
}

bool TaskTableDelegate::IsClickAccepted(QMouseEvent* event)
{
    return event && event->type() == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton;
}

// Asks for the visual position, not the model column, so the inset stays at the left edge of the
// table when the user reorders columns.
int TaskTableDelegate::leftInset(int column) const
{
    return m_view && m_view->horizontalHeader()->visualIndex(column) == 0 ? 16 : 0;
}

// Shared by painting and hit testing. paintSubject passes 0 because its rectangle already includes
// the inset, while editorEvent passes the raw cell with the real inset; both must arrive at the
// same box.
QRect TaskTableDelegate::CheckboxArea(const QRect& cell, int leftInset)
{
    return QRect(cell.left() + leftInset, cell.top() + Half(cell.bottom() - cell.top() - 27), 28, 28);
}

// Call it after setting the normal pen, as it replaces the pen only when the cell is selected.
void TaskTableDelegate::overridePenBasedOnState(QPainter& painter, const Options& options) const
{
    if (options.selected) {
        painter.setPen(m_palette.selectedText);
    }
}

// Paints the background over the whole cell, then insets the content by 16 in the first visual
// column and by 12 at the right of the last one. The separator uses the inset rectangle, so the
// line stops short of both ends of the row.
void TaskTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    PrepareSmooth(*painter);
    const bool selected = option.state & QStyle::State_Selected;
    // The background is told the cell is not hovered, whatever the real state; the cell painters
    // below still receive it.
    PaintBackground(*painter, { option.rect, { false, selected } });
    QRect rect = option.rect;
    rect.setLeft(rect.left() + leftInset(index.column()));
    const int columns = index.model() ? index.model()->columnCount() : 0;
    if (m_view && m_view->horizontalHeader()->visualIndex(index.column()) == columns - 1) {
        rect.setRight(rect.right() - 12);
    }
    const Options options { rect, index, bool(option.state & QStyle::State_MouseOver), selected };
    switch (index.column()) {
    case TaskListModel::Subject:
        paintSubject(*painter, options);
        break;
    case TaskListModel::Deadline:
        paintDeadline(*painter, options);
        break;
    case TaskListModel::Status:
        paintStatus(*painter, options);
        break;
    case TaskListModel::Priority:
        paintPriority(*painter, options);
        break;
    case TaskListModel::Project:
        paintProject(*painter, options);
        break;
    case TaskListModel::Organizer:
        paintPerson(*painter, options, TaskListModel::HasOrganizerRole, TaskListModel::OrganizerAvatarRole);
        break;
    case TaskListModel::Assignee:
        paintPerson(*painter, options, TaskListModel::HasAssigneeRole, TaskListModel::ParticipantAvatarRole);
        break;
    default:
        break;
    }
    PaintSeparator(*painter, index, { rect });
    painter->restore();
}

// The text starts 40 pixels in: 28 for the check box and a gap of 12.
void TaskTableDelegate::paintSubject(QPainter& painter, const Options& options) const
{
    const QRect& r = options.rect;
    PaintCompletionCheckbox(painter, options.index, { CheckboxArea(r, 0), 16, options.state() });
    PaintSubject(painter, options.index,
        { QRect(QPoint(r.left() + 40, r.top()), r.bottomRight()), options.state(), 14, 20, false });
}

void TaskTableDelegate::paintDeadline(QPainter& painter, const Options& options) const
{
    const QRect& r = options.rect;
    PaintDeadline(painter, options.index,
        { QRect(QPoint(r.left() + 8, r.top()), r.bottomRight()), options.state(), 12, 10, 12, 16 });
}

// Starts 24 pixels in, clear of the icon or glyph that its callers draw first. With a cell from 0
// to 119 the width is 119 - 0 - 23 = 96, which covers x 24 to 119 inclusive.
void TaskTableDelegate::paintSecondaryText(QPainter& painter, const Options& options, const QString& text) const
{
    const QRect& r = options.rect;
    const int width = r.right() - r.left() - 23;
    const QFont font = FontOfSize(12);
    painter.save();
    painter.setFont(font);
    painter.setPen(m_palette.mutedText);
    overridePenBasedOnState(painter, options);
    painter.drawText(QRect(r.left() + 24, r.top() + Half(r.bottom() - r.top() - 16), width, 17),
        Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
    painter.restore();
}

// The given colour applies to the glyph alone; the text stays muted, and selection overrides both.
void TaskTableDelegate::paintGlyphAndText(QPainter& painter, const Options& options, LibFontAwesome::Style style,
    LibFontAwesome::Glyph glyph, const QColor& color, const QString& text) const
{
    const QRect& r = options.rect;
    const QRect box(r.left() + 8, r.top() + Half(r.bottom() - r.top() - 15), 12, 16);
    LibFontAwesome::Paint(painter, options.selected ? m_palette.selectedText : color, QRectF(box), style, glyph, 10);
    paintSecondaryText(painter, options, text);
}

void TaskTableDelegate::paintStatus(QPainter& painter, const Options& options) const
{
    const auto status = options.index.data(TaskListModel::StatusRole).value<TaskStatus::Status>();
    paintGlyphAndText(painter, options, LibFontAwesome::Style::Solid, TaskStatus::StatusGlyph(status),
        TaskStatus::StatusColor(status), TaskStatus::StatusToString(status));
}

// The display role holds the number itself. A value of 5 leaves the cell empty, and 1 gives the
// glyph the overdue colour.
void TaskTableDelegate::paintPriority(QPainter& painter, const Options& options) const
{
    const int priority = options.index.data(Qt::DisplayRole).toInt();
    if (priority == 5) {
        return;
    }
    const auto [style, glyph] = TaskHelper::iconStyle(static_cast<Tasks::Priority>(priority));
    paintGlyphAndText(painter, options, style, glyph, priority == 1 ? m_palette.overdueColor : m_palette.mutedText,
        TaskPriorityLocale::ToString(static_cast<Tasks::Priority>(priority)));
}

void TaskTableDelegate::paintProject(QPainter& painter, const Options& options) const
{
    const QRect& r = options.rect;
    const int t = r.top() + Half(r.bottom() - r.top() - 15);
    const QPixmap icon = PixmapManipulation::Scale(
        PixmapOf(options.index.data(
            options.selected ? TaskListModel::ProjectSelectedIconRole : TaskListModel::ProjectIconRole)),
        { 10, 10 });
    // Centres the icon in the same slot that paintGlyphAndText uses. For a cell starting at 0 the
    // slot is 8 to 19, (8 + 19) / 2 is 13, and the icon covers 9 to 18.
    painter.drawPixmap(QRect(Half((r.left() + 8) + (r.left() + 19)) - 4, Half(t + (t + 15)) - 4, 10, 10), icon);
    paintSecondaryText(painter, options, options.index.data(TaskListModel::ProjectRole).toString());
}

// One painter for both people columns: the caller supplies the roles for presence and avatar,
// while the name comes from the display role of the index. Without a person the cell keeps just
// its background and separator.
void TaskTableDelegate::paintPerson(QPainter& painter, const Options& options, int conditionRole, int avatarRole) const
{
    if (!options.index.data(conditionRole).toBool()) {
        return;
    }
    const QRect& r = options.rect;
    const QPixmap avatar = PixmapManipulation::Scale(PixmapOf(options.index.data(avatarRole)), { 24, 24 });
    painter.drawPixmap(QRect(r.left() + 8, r.top() + Half(r.bottom() - r.top() - 23), 24, 24), avatar);
    // The text starts at 38, after the avatar's 8 to 31 and a gap of 6.
    const int width = r.right() - r.left() - 37;
    const QFont font = FontOfSize(13);
    painter.save();
    painter.setFont(font);
    painter.setPen(m_palette.mainText);
    overridePenBasedOnState(painter, options);
    painter.drawText(QRect(r.left() + 38, r.top() + Half(r.bottom() - r.top() - 19), width, 20),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(font).elidedText(options.index.data(Qt::DisplayRole).toString(), Qt::ElideRight, width));
    painter.restore();
}

// Narrows down step by step: the Subject column and a task that is not local, then the check box
// area, then a left release on a list that is not shared. Every early exit returns false and
// leaves the event to the view.
bool TaskTableDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    Q_UNUSED(model)
    auto* mouse = event ? dynamic_cast<QMouseEvent*>(event) : nullptr;
    if (!mouse) {
        return false;
    }
    const auto cursor = [this](Qt::CursorShape shape) {
        if (m_view) {
            m_view->setCursor(shape);
        }
    };
    // Restores the arrow too, because the cursor is set on the whole view and would otherwise
    // remain a hand after leaving a check box.
    if (index.column() != TaskListModel::Subject || index.data(TaskListModel::LocalRole).toBool()) {
        cursor(Qt::ArrowCursor);
        return false;
    }
    if (!CheckboxArea(option.rect, leftInset(index.column())).contains(mouse->localPos().toPoint())) {
        cursor(Qt::ArrowCursor);
        return false;
    }
    cursor(Qt::PointingHandCursor);
    if (!IsClickAccepted(mouse) || index.data(TaskListModel::ProjectSharedRole).toBool()) {
        return false;
    }
    Q_EMIT toggleCompletion(
        index.data(TaskListModel::MailboxRole).toString(), index.data(TaskListModel::UidRole).toInt());
    return true;
}

// --- Task list tree ----------------------------------------------------------------------------

int ProjectDelegate::paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const
{
    const QPixmap icon = PixmapManipulation::Scale(
        PixmapOf(index.data(isPaintingSelected() ? TreeProjectModel::SelectedIconRole : TreeProjectModel::IconRole)),
        { 14, 14 });
    const int t = rect.top() + Half(rect.bottom() - rect.top() - 27);
    // Centres the icon vertically: in a row from 0 to 27, t is 0, 27 / 2 is 13, and the icon
    // covers 7 to 20.
    painter.drawPixmap(QRect(rect.left() + 9, Half(t + (t + 27)) - 6, 14, 14), icon);
    return 32;
}

// An index without a model counts as a root, as does a top-level one.
bool ProjectDelegate::isRootItem(const QModelIndex& index) const
{
    return !index.model() || !index.parent().isValid();
}

} // namespace TasksUi
