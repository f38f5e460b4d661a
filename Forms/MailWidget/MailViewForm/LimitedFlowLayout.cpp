#include "MailViewForm/LimitedFlowLayout.h"

#include <QtWidgets/QWidget>

#include <algorithm>

LimitedFlowLayout::LimitedFlowLayout(QWidget* parent)
    : QLayout(parent)
{
}

LimitedFlowLayout::LimitedFlowLayout(int lineLimit, int horizontalSpacing, int verticalSpacing, QWidget* parent)
    : QLayout(parent)
    , m_lineLimit(lineLimit)
    , m_verticalSpacing(verticalSpacing)
    , m_horizontalSpacing(horizontalSpacing)
{
}

LimitedFlowLayout::~LimitedFlowLayout()
{
    while (!m_items.isEmpty()) {
        delete m_items.takeFirst();
    }
}

void LimitedFlowLayout::setLineLimit(int lineLimit)
{
    m_lineLimit = lineLimit;
    invalidate();
}

void LimitedFlowLayout::setSpoilerWidget(QWidget* widget)
{
    if (m_hasSpoiler && !m_items.isEmpty()) {
        QLayoutItem* old = m_items.takeLast();
        delete old->widget();
        delete old;
    }
    m_hasSpoiler = false;
    if (widget) {
        addChildWidget(widget);
        m_items.append(new QWidgetItem(widget));
        m_rowHeight = std::max(m_rowHeight, widget->sizeHint().height());
    }
    m_hasSpoiler = widget != nullptr;
    invalidate();
}

void LimitedFlowLayout::clear()
{
    m_hasSpoiler = false;
    while (!m_items.isEmpty()) {
        QLayoutItem* item = m_items.takeFirst();
        delete item->widget();
        delete item;
    }
    // A new fill must report its count even when it equals the old one: the new
    // spoiler takes its text from that report.
    m_hiddenCount = 0;
    invalidate();
}

QLayoutItem* LimitedFlowLayout::spoilerItem() const
{
    return m_hasSpoiler && !m_items.isEmpty() ? m_items.last() : nullptr;
}

QList<QLayoutItem*> LimitedFlowLayout::contentItems() const
{
    QList<QLayoutItem*> items = m_items;
    if (m_hasSpoiler && !items.isEmpty()) {
        items.removeLast();
    }
    return items;
}

void LimitedFlowLayout::addItem(QLayoutItem* item)
{
    if (m_hasSpoiler && !m_items.isEmpty()) {
        m_items.insert(m_items.size() - 1, item);
    } else {
        m_items.append(item);
    }
    if (item->widget()) {
        m_rowHeight = std::max(m_rowHeight, item->widget()->sizeHint().height());
    }
}

Qt::Orientations LimitedFlowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

QSize LimitedFlowLayout::minimumSize() const
{
    int width = -1;
    int height = -1;
    for (QLayoutItem* item : m_items) {
        const QSize size = item->minimumSize();
        width = std::max(width, size.width());
        height = std::max(height, size.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

int LimitedFlowLayout::calcHeight(const QRect& rect, const QList<QLayoutItem*>& items) const
{
    const QMargins margins = contentsMargins();
    if (items.isEmpty() || m_lineLimit <= 0) {
        return margins.top() + margins.bottom();
    }
    const int lineStart = rect.left() + margins.left();
    const int rightEdge = rect.right() - margins.right();
    int x = lineStart;
    int lines = 1;
    for (QLayoutItem* item : items) {
        const int width = item->widget() ? item->widget()->sizeHint().width() : item->sizeHint().width();
        if (x != lineStart && x + width > rightEdge) {
            ++lines;
            x = lineStart + width + m_horizontalSpacing;
        } else {
            x += width + m_horizontalSpacing;
        }
    }
    return margins.top() + margins.bottom() + lines * m_rowHeight + (lines - 1) * m_verticalSpacing;
}

int LimitedFlowLayout::heightCap() const
{
    const QMargins margins = contentsMargins();
    return margins.top() + margins.bottom() + m_lineLimit * m_rowHeight
        + std::max(m_lineLimit - 1, 0) * m_verticalSpacing;
}

int LimitedFlowLayout::heightForWidth(int width) const
{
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
        if (spoiler) {
            visible.insert(visible.size() - 1, item);
        } else {
            visible.append(item);
        }
        if (calcHeight(rect, visible) <= cap) {
            ++shown;
            continue;
        }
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
    if (spoiler && visible.size() == m_items.size()) {
        visible.removeAll(spoiler);
    }
    const int hidden = content.size() - shown;
    if (hidden != m_hiddenCount) {
        m_hiddenCount = hidden;
        Q_EMIT hiddenCountChanged(hidden);
    }
    doLayout(rect, visible);
}

void LimitedFlowLayout::doLayout(const QRect& rect, const QList<QLayoutItem*>& visible) const
{
    const QMargins margins = contentsMargins();
    const int lineStart = rect.left() + margins.left();
    const int rightEdge = rect.right() - margins.right();
    int x = lineStart;
    int y = rect.top() + margins.top();
    for (QLayoutItem* item : m_items) {
        QWidget* widget = item->widget();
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
            y += m_rowHeight + m_verticalSpacing;
            x = lineStart;
        }
        item->setGeometry(QRect(QPoint(x, y + (m_rowHeight - hint.height()) / 2), hint));
        x += hint.width() + m_horizontalSpacing;
    }
}

QLayoutItem* LimitedFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* LimitedFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int LimitedFlowLayout::count() const
{
    return m_items.size();
}

bool LimitedFlowLayout::hasHeightForWidth() const
{
    return true;
}

QSize LimitedFlowLayout::sizeHint() const
{
    return minimumSize();
}
