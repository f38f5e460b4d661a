/*
 * Draws the parts of a task row, each function reading what it needs from the index's roles and
 * placing it in the rectangle it is given. Colours come from one cached palette, and
 * OverridePenColor replaces them on a selected row, so the choice of a colour by task state comes
 * first and the selection has the last word. Text that does not fit is elided and measured again,
 * so that what follows it is placed by the width really drawn. Painter state that a function
 * changes itself is saved and restored around the drawing.
 */
#include "Forms/Tasks/TaskPainting.h"

#include "Forms/Tasks/Composer/TaskHelper.h"
#include "Forms/Tasks/Models/TaskListModel.h"
#include "Settings/ApplicationSettings.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimeZone>

namespace TasksUi {

namespace {

QColor Theme(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

int Half(int value)
{
    return value / 2;
}

// Resolved on the first call and kept for the life of the process. A configured zone that Qt does
// not know falls back to the system's.
const QTimeZone& DeadlineZone()
{
    static const QTimeZone zone = [] {
        QTimeZone configured(ApplicationSettings::instance()->getTimeZone());
        return configured.isValid() ? configured : QTimeZone::systemTimeZone();
    }();
    return zone;
}

QFont FontOfSize(int pixelSize)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

Palette ConstructPalette()
{
    Palette palette;
    // Fully transparent, so filling an unselected row leaves what is already painted under it
    // visible.
    palette.background = QColor(0, 0, 0, 0);
    palette.selectedBackground = Theme(ColorName::Accent);
    palette.descriptionText = Theme(ColorName::TxtAltSecondary);
    palette.mutedText = Theme(ColorName::TxtAlt);
    palette.overdueColor = QColor(QStringLiteral("#E1645B"));
    palette.selectedText = Theme(ColorName::FgSelected);
    palette.separatorColor = Theme(ColorName::FgLine);
    palette.mainText = Theme(ColorName::TxtMain);
    palette.completedText = Theme(ColorName::TxtAltTretiary);
    palette.localIndicator = Theme(ColorName::Accent);
    return palette;
}

// Built on first use and then kept, so these are the theme's colours of that moment;
// ConstructPalette reads the theme anew.
const Palette& GetPalette()
{
    static const Palette palette = ConstructPalette();
    return palette;
}

QColor OverridePenColor(QColor color, const State& state)
{
    return state.selected ? GetPalette().selectedText : color;
}

void PaintBackground(QPainter& painter, BackgroundOptions options)
{
    painter.fillRect(options.rect, options.state.selected ? GetPalette().selectedBackground : GetPalette().background);
}

void PaintSeparator(QPainter& painter, const QModelIndex& index, SeparatorOptions options)
{
    const int rows = index.model() ? index.model()->rowCount() : 0;
    // The last row gets no line: with 5 rows, row 4 returns here. An invalid index has row -1 and
    // no model, so it returns too (-1 >= -1).
    if (index.row() >= rows - 1) {
        return;
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(GetPalette().separatorColor);
    // Both corners lie on bottom(), which QRect counts as inside, so the rectangle is one pixel
    // high. With a pen set, the outline would make it thicker.
    painter.drawRect(
        QRect(QPoint(options.rect.left(), options.rect.bottom()), QPoint(options.rect.right(), options.rect.bottom())));
    painter.restore();
}

void PaintCompletionCheckbox(QPainter& painter, const QModelIndex& index, CheckboxOptions options)
{
    const bool completed = index.data(TaskListModel::CompletedRole).toBool();
    const bool overdue = index.data(TaskListModel::OverdueRole).toBool();
    const Palette& palette = GetPalette();
    // Overdue wins over completed for the colour, while the glyph below depends on completion
    // alone.
    const QColor color = overdue ? palette.overdueColor : completed ? palette.mutedText : palette.mainText;
    const auto glyph = LibFontAwesome::Glyph(completed ? 0xF00C : 0xF111);
    LibFontAwesome::Paint(painter, OverridePenColor(color, options.state), QRectF(options.rect),
        LibFontAwesome::Style::Light, glyph, options.glyphSize);
}

QSize PaintSubject(QPainter& painter, const QModelIndex& index, SubjectOptions options)
{
    const Palette& palette = GetPalette();
    const QRect& rect = options.rect;
    const bool files = options.showFilesIndicator && index.data(TaskListModel::HasFilesRole).toBool();
    const bool local = index.data(TaskListModel::LocalRole).toBool();
    const bool completed = index.data(TaskListModel::CompletedRole).toBool();
    const int count = int(files) + int(local);
    // Indicator boxes are 16 wide with 4 between them: one needs 16, two need 36. Zero is handled
    // apart, as the formula would give -4.
    const int reserve = count == 0 ? 0 : 20 * count - 4;
    // Centres the text line in the row: a height of 30 and a line of 20 leave 5 above.
    const int textTop = rect.top() + Half(rect.height() - options.lineHeight);

    QFont font = FontOfSize(options.fontPixelSize);
    font.setStrikeOut(completed);
    const QFontMetricsF metrics(font);
    // Line breaks become spaces so that the subject stays on one line.
    QString text = index.data(TaskListModel::SubjectRole).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    int width = static_cast<int>(metrics.horizontalAdvance(text));
    // right() is left + width - 1, so room is one less than the pixels there are, and the elision
    // adds it back. A rectangle 200 wide from 0 with one indicator has a room of 183 and elides to
    // 184.
    const int room = (rect.right() - reserve) - rect.left();
    if (width > room) {
        text = metrics.elidedText(text, Qt::ElideRight, room + 1);
        width = static_cast<int>(metrics.horizontalAdvance(text));
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(OverridePenColor(completed ? palette.completedText : palette.mainText, options.state));
    painter.drawText(QRect(rect.left(), textTop, width, options.lineHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
    if (count == 0) {
        return { width, rect.height() };
    }
    struct IndicatorRenderData
    {
        quint16 glyph;
        QColor color;
    };
    QList<IndicatorRenderData> indicators;
    if (files) {
        indicators.append({ 0xF0C6, palette.mutedText });
    }
    if (local) {
        indicators.append({ 0xF017, palette.localIndicator });
    }
    for (int i = 0; i < indicators.size(); ++i) {
        // Boxes follow the drawn text, not the row's edge: the first starts 4 after it, the second
        // 24.
        const QRect box(rect.left() + width + 4 + 20 * i, rect.top() + Half(rect.height() - 16), 16, 16);
        LibFontAwesome::Paint(painter, OverridePenColor(indicators.at(i).color, options.state), QRectF(box),
            LibFontAwesome::Style::Light, LibFontAwesome::Glyph(indicators.at(i).glyph), 12);
    }
    return { width + reserve + 20 * count, rect.height() };
}

QSize PaintDeadline(QPainter& painter, const QModelIndex& index, DeadlineOptions options)
{
    const QDateTime deadline = index.data(TaskListModel::DeadlineRole).toDateTime();
    if (!deadline.isValid()) {
        return { 0, 0 };
    }
    const Palette& palette = GetPalette();
    const QRect& rect = options.rect;
    QColor color = palette.mainText;
    // An overdue task takes the overdue colour even if it is also completed; selection then
    // overrides either, for the icon and the text alike.
    if (index.data(TaskListModel::OverdueRole).toBool()) {
        color = palette.overdueColor;
    } else if (index.data(TaskListModel::CompletedRole).toBool()) {
        color = palette.completedText;
    }
    color = OverridePenColor(color, options.state);
    const QRect box(
        rect.left(), rect.top() + Half(rect.height() - options.iconHeight), options.iconWidth, options.iconHeight);
    LibFontAwesome::Paint(
        painter, color, QRectF(box), LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF783), options.glyphSize);

    QString text = TaskItemHelper::DateToStringLocale(deadline.toTimeZone(DeadlineZone()));
    const QFont font = FontOfSize(options.fontPixelSize);
    const QFontMetrics metrics(font);
    // The text starts after the icon and a gap of 4. With the default icon width of 12 and a text
    // of 60, the width returned is 76.
    const int x = rect.left() + options.iconWidth + 4;
    int width = metrics.horizontalAdvance(text);
    if (width > rect.right() - x) {
        text = metrics.elidedText(text, Qt::ElideRight, rect.right() - x + 1);
        width = metrics.horizontalAdvance(text);
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(x, rect.top(), width, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
    return { options.iconWidth + 4 + width, rect.height() };
}

void PaintPriority(QPainter& painter, const QModelIndex& index, const PriorityOptions& options)
{
    const int priority = index.data(TaskListModel::PriorityRole).toInt();
    // Priority 5 draws nothing; the other values get an icon, and only 1 gets the strong colour.
    if (priority == 5) {
        return;
    }
    const QColor color = priority == 1 ? GetPalette().overdueColor : GetPalette().mutedText;
    const auto [style, glyph] = TaskHelper::iconStyle(static_cast<Tasks::Priority>(priority));
    // bottom() - top() is the height less one, so taking 9 off centres a box of 10: at a height of
    // 28, (27 - 9) / 2 leaves 9 above and 9 below.
    const QRect box(
        options.rect.left(), options.rect.top() + Half(options.rect.bottom() - options.rect.top() - 9), 10, 10);
    LibFontAwesome::Paint(painter, OverridePenColor(color, options.state), QRectF(box), style, glyph, 10);
}

} // namespace TasksUi
