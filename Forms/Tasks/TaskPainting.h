#pragma once

// The painting functions that the task list and task table delegates share: row background,
// separator, completion check box, subject with its indicators, deadline and priority. The
// caller gives the rectangles and sizes; these pick colours, glyphs and elision and read the
// task from the row's roles.
//
// Threads: the GUI thread, inside a delegate's paint.

#include <QColor>
#include <QModelIndex>
#include <QRect>
#include <QSize>

class QPainter;

namespace TasksUi {

struct Palette
{
    QColor background;
    QColor selectedBackground;
    QColor descriptionText;
    QColor mutedText;
    QColor overdueColor;
    QColor selectedText;
    QColor separatorColor;
    QColor mainText;
    QColor completedText;
    QColor localIndicator;
};

struct State
{
    bool hovered = false;
    bool selected = false;
};

struct BackgroundOptions
{
    QRect rect;
    State state;
};

struct SeparatorOptions
{
    QRect rect;
};

struct CheckboxOptions
{
    QRect rect;
    int glyphSize = 16;
    State state;
};

struct SubjectOptions
{
    QRect rect;
    State state;
    int fontPixelSize = 13;
    int lineHeight = 20;
    bool showFilesIndicator = true;
};

struct DeadlineOptions
{
    QRect rect;
    State state;
    int fontPixelSize = 12;
    int glyphSize = 10;
    int iconWidth = 12;
    int iconHeight = 16;
};

struct PriorityOptions
{
    QRect rect;
    State state;
};

Palette ConstructPalette();
const Palette& GetPalette();
QColor OverridePenColor(QColor color, const State& state);
void PaintBackground(QPainter& painter, BackgroundOptions options);
void PaintSeparator(QPainter& painter, const QModelIndex& index, SeparatorOptions options);
void PaintCompletionCheckbox(QPainter& painter, const QModelIndex& index, CheckboxOptions options);
/// Returns the width taken and the rectangle's height.
QSize PaintSubject(QPainter& painter, const QModelIndex& index, SubjectOptions options);
/// Returns the width taken and the rectangle's height; (0, 0) without a deadline.
QSize PaintDeadline(QPainter& painter, const QModelIndex& index, DeadlineOptions options);
void PaintPriority(QPainter& painter, const QModelIndex& index, const PriorityOptions& options);

} // namespace TasksUi
