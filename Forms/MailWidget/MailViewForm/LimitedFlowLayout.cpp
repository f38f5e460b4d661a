/*
 * Lays out items from left to right in at most a set number of lines and hides those that do not
 * fit. An optional spoiler widget, kept as the last item, shows only while something is hidden.
 * setGeometry() chooses the visible items by measuring with calcHeight() against heightCap(),
 * reports a changed hidden count by signal and lets placeItems() position the result. The
 * measuring and the placing must wrap by the same rule, or the chosen items would not fit their
 * lines.
 */
#include "MailViewForm/LimitedFlowLayout.h"

#include <QtWidgets/QWidget>

#include <algorithm>

LimitedFlowLayout::LimitedFlowLayout(QWidget* parent)
    : LimitedFlowLayout(1, 0, 0, parent)
{
}

LimitedFlowLayout::LimitedFlowLayout(int lineLimit, int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : FlowLayout(parent, -1, horizontalSpacing, verticalSpacing)
    , m_lineLimit(lineLimit)
{
}

LimitedFlowLayout::~LimitedFlowLayout()
{
    // The items go; their widgets stay with their parent.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void LimitedFlowLayout::setLineLimit(int lineLimit)
{
    m_lineLimit = lineLimit;
    invalidate();
}

void LimitedFlowLayout::setSpoilerWidget(QWidget* widget)
{
    if (m_hasSpoiler && count() > 0) {
        // The item is taken out first, so the layout holds no entry for the widget deleted next.
        // The layout thus disposes of a spoiler once it is replaced.
        QLayoutItem* old = takeAt(count() - 1);
        delete old->widget();
        delete old;
    }
    m_hasSpoiler = false;
    if (widget) {
        addChildWidget(widget);
        insertItem(count(), new QWidgetItem(widget));
    }
    m_hasSpoiler = widget != nullptr;
    invalidate();
}

void LimitedFlowLayout::clear()
{
    m_hasSpoiler = false;
    FlowLayout::clear();
    // A new fill must report its count even when it equals the old one: the new
    // spoiler takes its text from that report.
    m_hiddenCount = 0;
    invalidate();
}

QLayoutItem* LimitedFlowLayout::spoilerItem() const
{
    return m_hasSpoiler && count() > 0 ? items().last() : nullptr;
}

QList<QLayoutItem*> LimitedFlowLayout::contentItems() const
{
    QList<QLayoutItem*> content = items();
    if (m_hasSpoiler && !content.isEmpty()) {
        content.removeLast();
    }
    return content;
}

void LimitedFlowLayout::addItem(QLayoutItem* item)
{
    // Goes in front of the spoiler, which must stay last: with A, B and the spoiler the count is
    // 3, and C is inserted at 2.
    insertItem(m_hasSpoiler && count() > 0 ? count() - 1 : count(), item);
}

Qt::Orientations LimitedFlowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

int LimitedFlowLayout::calcHeight(const QRect& rect, const QList<QLayoutItem*>& laidOut) const
{
    const QMargins margins = contentsMargins();
    if (laidOut.isEmpty() || m_lineLimit <= 0) {
        return margins.top() + margins.bottom();
    }
    const int lineStart = rect.left() + margins.left();
    const int rightEdge = rect.right() - margins.right();
    int x = lineStart;
    int lines = 1;
    for (QLayoutItem* item : laidOut) {
        // The widget is asked directly, because a QWidgetItem reports an empty size while its
        // widget is hidden, and hidden ones must be measured to come back.
        const int width = item->widget() ? item->widget()->sizeHint().width() : item->sizeHint().width();
        if (x != lineStart && x + width > rightEdge) {
            ++lines;
            x = lineStart + width + horizontalSpacing();
        } else {
            x += width + horizontalSpacing();
        }
    }
    return margins.top() + margins.bottom() + lines * tallestItemHeight() + (lines - 1) * verticalSpacing();
}

int LimitedFlowLayout::heightCap() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + m_lineLimit * tallestItemHeight()
        + std::max(m_lineLimit - 1, 0) * verticalSpacing();
}

int LimitedFlowLayout::heightForWidth(int width) const
{
    // The spoiler is left out, as it appears only when the content overflows, and then the cap
    // decides. Content of 44 under a cap of 20 gives 20.
    return std::min(calcHeight(QRect(0, 0, width, 0), contentItems()), heightCap());
}

void LimitedFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    QLayoutItem* spoiler = spoilerItem();
    const QList<QLayoutItem*> content = contentItems();
    QList<QLayoutItem*> visible;
    if (spoiler) {
        visible.append(spoiler);
    }
    const int cap = heightCap();
    int shown = 0;
    for (int i = 0; i < content.size(); ++i) {
        QLayoutItem* item = content.at(i);
        // Each item is tried in front of the spoiler, so room for the spoiler is reserved from the
        // start.
        if (spoiler) {
            visible.insert(visible.size() - 1, item);
        } else {
            visible.append(item);
        }
        if (calcHeight(rect, visible) <= cap) {
            ++shown;
            continue;
        }
        // When the last item fails only because of the spoiler, it is tried without it, as nothing
        // would be hidden then. In one line of width 100 with spacing 6, items of 40 and 40 fit,
        // but a spoiler of 20 after them would end at 112.
        if (spoiler && i == content.size() - 1) {
            visible.removeAll(spoiler);
            if (calcHeight(rect, visible) <= cap) {
                ++shown;
                break;
            }
            visible.append(spoiler);
        }
        visible.removeAll(item);
        break;
    }
    // Everything fitted, spoiler included, so there is nothing for it to announce.
    if (spoiler && visible.size() == count()) {
        visible.removeAll(spoiler);
    }
    const int hidden = content.size() - shown;
    // Sent only on a change and before placing, so that a spoiler text set directly in response is
    // measured with its new size.
    if (hidden != m_hiddenCount) {
        m_hiddenCount = hidden;
        Q_EMIT hiddenCountChanged(hidden);
    }
    placeItems(rect, visible);
}

void LimitedFlowLayout::placeItems(const QRect& rect, const QList<QLayoutItem*>& visible) const
{
    const QMargins margins = contentsMargins();
    const int lineStart = rect.left() + margins.left();
    const int rightEdge = rect.right() - margins.right();
    int x = lineStart;
    int y = rect.top() + margins.top();
    for (QLayoutItem* item : items()) {
        QWidget* widget = item->widget();
        // Hidden items take no space, and the visibility checks spare needless hide and show
        // calls, which would ask for another layout pass.
        if (!visible.contains(item)) {
            if (widget && widget->isVisible()) {
                widget->hide();
            }
            continue;
        }
        if (widget && widget->isHidden()) {
            widget->show();
        }
        const QSize hint = widget ? widget->sizeHint() : item->sizeHint();
        if (x != lineStart && x + hint.width() > rightEdge) {
            y += tallestItemHeight() + verticalSpacing();
            x = lineStart;
        }
        // Centres the item in its line: a height of 14 in a line of 20 starts 3 lower.
        item->setGeometry(QRect(QPoint(x, y + (tallestItemHeight() - hint.height()) / 2), hint));
        x += hint.width() + horizontalSpacing();
    }
}
