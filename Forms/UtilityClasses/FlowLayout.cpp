/*
 * Wraps items into rows and offers the same arrangement inside a scroll area. One routine,
 * doLayout, both measures and places: heightForWidth runs it without moving anything, setGeometry
 * runs it for real, so both wrap by the same rules. The layout owns its items until takeAt hands
 * one out. The scrollable widget queues a resize after each add or remove, which sets its minimum
 * height from the measured rows and scrolls to the end.
 */
#include "Forms/UtilityClasses/FlowLayout.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

FlowLayout::FlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::FlowLayout(int margin, int hSpacing, int vSpacing)
    : m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // QLayout does not delete the items a subclass stores, so they are freed here, and their
    // widgets with them.
    clear();
}

void FlowLayout::addItem(QLayoutItem* item)
{
    insertItem(m_items.size(), item);
}

void FlowLayout::insertItem(int index, QLayoutItem* item)
{
    m_items.insert(qBound(0, index, m_items.size()), item);
    // The maximum only grows: taking the tallest widget out later does not lower it. Items without
    // a widget, such as spacers, do not count.
    if (QWidget* widget = item->widget())
        m_tallestItemHeight = qMax(m_tallestItemHeight, widget->sizeHint().height());
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

// Large enough for the largest item alone, since the others can wrap. Minimums of 40x20 and 60x10
// with margins of 9 give 60x20 plus 18 each way, so 78x38.
QSize FlowLayout::minimumSize() const
{
    QSize size(-1, -1);
    for (const QLayoutItem* item : m_items) {
        const QSize itemSize = item->minimumSize();
        size.setWidth(qMax(size.width(), itemSize.width()));
        size.setHeight(qMax(size.height(), itemSize.height()));
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    // Yields null for an index out of range, which is how QLayout's own searches know where the
    // items end.
    return m_items.value(index);
}

// Ownership of the item passes to the caller; neither the item nor its widget is deleted.
QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::count() const
{
    return m_items.size();
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

int FlowLayout::horizontalSpacing() const
{
    // Any negative value hands the choice to smartSpacing, which may itself return -1; doLayout
    // deals with that case.
    return m_hSpacing >= 0 ? m_hSpacing : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return m_vSpacing >= 0 ? m_vSpacing : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

void FlowLayout::setHorizontalSpacing(int spacing)
{
    m_hSpacing = spacing;
}

void FlowLayout::setItemVerticalAlignment(bool enabled)
{
    m_verticalAlignment = enabled;
}

void FlowLayout::moveWidget(int index, QWidget* widget)
{
    const int from = indexOf(widget);
    if (from < 0)
        return;
    // The index is the final position, counted after the item has left its old place: moving A to
    // 1 in A, B, C gives B, A, C. An index past the end means the last place.
    const int to = index < 0 ? m_items.size() - 1 : qMin(index, m_items.size() - 1);
    m_items.move(from, to);
}

void FlowLayout::clear()
{
    invalidate();
    while (!m_items.isEmpty()) {
        // The item leaves the list before its widget dies, because deleting a child widget makes
        // QLayout look for its item and remove it; a listed item could then be deleted twice.
        QLayoutItem* item = m_items.takeFirst();
        delete item->widget();
        delete item;
    }
}

// Returns the height used, margins included, or 0 without items. In a rectangle 100 wide without
// margins the right edge is 99. Three 40x20 items with spacings 6 and 8 start at x 0, 46 and,
// since 92 + 40 exceeds 99, at 0 in a second row at y 28; the result is 48.
int FlowLayout::doLayout(const QRect& rect, bool testOnly) const
{
    if (m_items.isEmpty())
        return 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect area = rect.adjusted(left, top, -right, -bottom);
    const int rightEdge = rect.right() - right;
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;

    for (QLayoutItem* item : m_items) {
        const QWidget* widget = item->widget();
        int spaceX = horizontalSpacing();
        // Still -1 when the style has no single spacing value; the style is then asked for the gap
        // between two push buttons.
        if (spaceX == -1 && widget)
            spaceX = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        int spaceY = verticalSpacing();
        if (spaceY == -1 && widget)
            spaceY = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);

        const QSize hint = item->sizeHint();
        // The test on lineHeight keeps an item wider than the area at the start of its row instead
        // of leaving an empty row above it.
        if (x + hint.width() > rightEdge && lineHeight > 0) {
            x = area.x();
            y += lineHeight + spaceY;
            lineHeight = 0;
        }
        if (!testOnly) {
            // Centres on the tallest widget of the whole layout, not of this row: with a tallest
            // of 30, an item 20 high moves down by 5.
            const int offset = m_verticalAlignment ? (m_tallestItemHeight - hint.height()) / 2 : 0;
            item->setGeometry(QRect(QPoint(x, y + offset), hint));
        }
        x += hint.width() + spaceX;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight + bottom - rect.y();
}

int FlowLayout::smartSpacing(QStyle::PixelMetric metric) const
{
    QObject* parentObject = parent();
    if (!parentObject)
        return -1;
    if (parentObject->isWidgetType()) {
        auto* parentWidget = static_cast<QWidget*>(parentObject);
        return parentWidget->style()->pixelMetric(metric, nullptr, parentWidget);
    }
    // A layout's parent is either a widget or another layout, so the cast holds; a nested layout
    // takes over the outer one's spacing.
    return static_cast<QLayout*>(parentObject)->spacing();
}

FlowLayoutScrollable::FlowLayoutScrollable(QWidget* parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea(this))
    , m_content(new QWidget(m_scrollArea))
    , m_layout(new FlowLayout(m_content, 0, 6, 8))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets the scroll area set the content's width to its viewport, which is the width the rows
    // wrap at.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidget(m_content);
}

void FlowLayoutScrollable::addWidget(QWidget* widget)
{
    m_layout->addWidget(widget);
    // Runs once control is back in the event loop. The slot is found by its name at run time, so
    // renaming it without changing this string still compiles but the call fails.
    QMetaObject::invokeMethod(this, "resizeAreaAndScrollToBottom", Qt::QueuedConnection);
}

void FlowLayoutScrollable::removeWidget(QWidget* widget)
{
    // Once out of the layout the widget is still a child of the content and would stay visible at
    // its old place.
    widget->hide();
    m_layout->removeWidget(widget);
    QMetaObject::invokeMethod(this, "resizeAreaAndScrollToBottom", Qt::QueuedConnection);
}

QSize FlowLayoutScrollable::sizeHint() const
{
    const int height = m_layout->count() == 0 ? 0 : m_layout->heightForWidth(width());
    return QSize(width(), height);
}

QSize FlowLayoutScrollable::minimumSizeHint() const
{
    return sizeHint();
}

void FlowLayoutScrollable::resizeAreaAndScrollToBottom()
{
    m_content->adjustSize();
    const int needed = m_layout->count() == 0 ? 0 : m_layout->heightForWidth(m_content->width());
    // Rows needing 120 under a maximum height of 80 give a minimum of 80, and the rest is reached
    // by scrolling.
    setMinimumHeight(qMin(needed, maximumHeight()));
    m_scrollArea->verticalScrollBar()->setValue(m_scrollArea->verticalScrollBar()->maximum());
}
