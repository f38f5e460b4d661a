/*
 * Implements a custom-painted menu: each QAction gets an AbstractMenuItem in m_items, and hover,
 * press and lookup work on indexes into that list. Changes to the entries end in markDirty(), and
 * the next size request rebuilds m_paintableIndexes and m_entryRects, two lists that run in
 * parallel and drive painting and hit testing. Mouse input comes in through the handleMouse
 * functions and leaves through the hover and trigger callbacks; the menu does not trigger an
 * action itself.
 */
#include "LibUi/Menu.h"

#include "LibUi/ActionItem.h"
#include "LibUi/ColorPalette.h"
#include "LibUi/PlatformIntegration.h"
#include "LibUi/SectionItem.h"
#include "LibUi/SeparatorItem.h"
#include "LibUi/WidgetActionItem.h"

#include <QtCore/QEvent>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidgetAction>
#include <algorithm>

namespace LibUi {

namespace {

constexpr int EmptyWidth = 188;
constexpr int EmptyHeight = 16;
constexpr int NarrowestEntry = 185;
constexpr int WidestMenu = 326;
constexpr int VerticalPadding = 8;

} // namespace

Menu::Menu(QWidget* parent)
    : QWidget(parent)
    , m_backgroundColor(GetPalette().bgMedium)
    , m_borderColor(GetPalette().fgLine)
    , m_rounded(PlatformIntegration::Instance()->doesSupportTransparency())
{
    setAttribute(Qt::WA_MouseTracking);
}

// Takes over the QMenu and its actions: the menu becomes a hidden child and the actions are
// reparented here. A null menu leaves an ordinary empty Menu.
Menu::Menu(QMenu* menu, QWidget* parent)
    : Menu(parent)
{
    if (!menu)
        return;
    menu->setParent(this);
    menu->hide();
    addActions(menu->actions(), TransferOwnership::Yes);
    // Mirrored from now on: the menu's own actions are already in it.
    m_mirroredMenu = menu;
}

Menu::~Menu()
{
    // Owned actions are deleted after this body; their destruction must not
    // reach this half-destroyed menu.
    for (const ItemPointer& item : m_items)
        disconnect(&item->action(), nullptr, this, nullptr);
    m_items.clear();
    delete m_mirroredMenu;
}

void Menu::setHoverCallback(Callback callback)
{
    m_hoverCallback = std::move(callback);
}

void Menu::setTriggerCallback(Callback callback)
{
    m_triggerCallback = std::move(callback);
}

Menu::ItemPointer Menu::createMenuItem(QAction& action)
{
    // A section is a separator with text, so the separator test has to come first.
    if (action.isSeparator()) {
        if (!action.text().isEmpty())
            return ItemPointer(new SectionItem(action));
        return ItemPointer(new SeparatorItem(action));
    }
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(&action))
        return ItemPointer(new WidgetActionItem(*widgetAction, this));
    auto* item = new ActionItem(action);
    item->setUseAlternativeCheckbox(m_useAlternativeCheckbox);
    return ItemPointer(item);
}

// Compares addresses only, so it also works from the destroyed signal, when the action can no
// longer be used as a QAction.
std::optional<unsigned long> Menu::indexOf(QAction* action) const
{
    for (unsigned long i = 0; i < m_items.size(); ++i)
        if (&m_items[i]->action() == action)
            return i;
    return std::nullopt;
}

// All the add functions end here. Null actions and ones already listed are skipped, and a before
// that is null or unknown means the end.
void Menu::insertActions(QAction* before, const QList<QAction*>& actions, TransferOwnership ownership)
{
    const std::optional<unsigned long> beforeIndex = before ? indexOf(before) : std::nullopt;
    unsigned long position = beforeIndex ? *beforeIndex : m_items.size();
    QList<QAction*> inserted;
    for (QAction* action : actions) {
        if (!action || hasAction(action))
            continue;
        m_items.insert(m_items.begin() + static_cast<long>(position), createMenuItem(*action));
        // The new entry now sits at position - 1. Inserting at 2 while entry 3 is hovered leaves
        // position at 3 and, as 3 >= 2, moves the hover to 4.
        ++position;
        // Indexes at or after the insertion point now name other entries.
        if (m_hoveredIndex && *m_hoveredIndex >= position - 1)
            ++*m_hoveredIndex;
        if (m_pressedIndex && *m_pressedIndex >= position - 1)
            ++*m_pressedIndex;
        // A change of text, icon or visibility can alter the layout; a deleted action takes its
        // entry with it.
        connect(action, &QAction::changed, this, &Menu::markDirty);
        connect(action, &QObject::destroyed, this, [this, action] { removeAction(action); });
        if (ownership == TransferOwnership::Yes)
            action->setParent(this);
        inserted.append(action);
    }
    if (m_mirroredMenu && !inserted.isEmpty())
        m_mirroredMenu->insertActions(before, inserted);
    markDirty();
}

void Menu::insertAction(QAction* before, QAction* action, TransferOwnership ownership)
{
    insertActions(before, { action }, ownership);
}

void Menu::addActions(const QList<QAction*>& actions, TransferOwnership ownership)
{
    insertActions(nullptr, actions, ownership);
}

void Menu::addAction(QAction* action, TransferOwnership ownership)
{
    insertActions(nullptr, { action }, ownership);
}

QAction* Menu::addAction(QStringView text, const QIcon& icon)
{
    auto* action = new QAction(icon, text.toString());
    addAction(action, TransferOwnership::Yes);
    return action;
}

QAction* Menu::addAction(QStringView text, QStringView hint, const QIcon& icon)
{
    QAction* action = addAction(text, icon);
    if (const std::optional<unsigned long> index = indexOf(action)) {
        if (auto* item = dynamic_cast<ActionItem*>(m_items[*index].get()))
            item->setHint(hint.toString());
    }
    // The hint is set after addAction() may already have laid out a visible menu, so the size is
    // computed again.
    markDirty();
    return action;
}

QAction* Menu::addActionWithSequence(QStringView text, const QKeySequence& sequence, const QIcon& icon)
{
    auto* action = new QAction(icon, text.toString());
    action->setShortcut(sequence);
    addAction(action, TransferOwnership::Yes);
    return action;
}

QAction* Menu::addActionWithSequences(QStringView text, const QList<QKeySequence>& sequences, const QIcon& icon)
{
    auto* action = new QAction(icon, text.toString());
    action->setShortcuts(sequences);
    addAction(action, TransferOwnership::Yes);
    return action;
}

QAction* Menu::addSeparator()
{
    auto* action = new QAction;
    // Must precede addAction(), as createMenuItem() picks the item class from this flag.
    action->setSeparator(true);
    addAction(action, TransferOwnership::Yes);
    return action;
}

QAction* Menu::addSection(QStringView title)
{
    auto* action = new QAction(title.toString());
    action->setSeparator(true);
    addAction(action, TransferOwnership::Yes);
    return action;
}

// Drops the entry but does not delete the action; also runs when the action is being destroyed.
// Later entries move down by one, so each stored index has to follow.
void Menu::removeAction(QAction* action)
{
    const std::optional<unsigned long> index = indexOf(action);
    if (!index)
        return;
    // An action taken out may stay this menu's child: its change or end (with this menu's
    // children, after this menu's own parts are gone) no longer concerns the menu.
    disconnect(action, nullptr, this, nullptr);
    m_items.erase(m_items.begin() + static_cast<long>(*index));

    // Both parallel lists lose the same position, or later rectangles would belong to the wrong
    // entries.
    const int position = m_paintableIndexes.indexOf(*index);
    if (position >= 0) {
        m_paintableIndexes.removeAt(position);
        if (position < m_entryRects.size())
            m_entryRects.removeAt(position);
    }
    for (unsigned long& paintable : m_paintableIndexes)
        if (paintable > *index)
            --paintable;

    // Removing entry 2 clears a slot holding 2, turns 4 into 3 and leaves 1 alone.
    auto forget = [&](std::optional<unsigned long>& slot) {
        if (!slot)
            return;
        if (*slot == *index)
            slot.reset();
        else if (*slot > *index)
            --*slot;
    };
    forget(m_hoveredIndex);
    forget(m_pressedIndex);
    markDirty();
}

void Menu::removeAllActions()
{
    for (const ItemPointer& item : m_items)
        disconnect(&item->action(), nullptr, this, nullptr);
    m_items.clear();
    m_paintableIndexes.clear();
    m_entryRects.clear();
    m_hoveredIndex.reset();
    m_pressedIndex.reset();
    markDirty();
}

QList<QAction*> Menu::actions() const
{
    QList<QAction*> result;
    result.reserve(static_cast<int>(m_items.size()));
    for (const ItemPointer& item : m_items)
        result.append(&item->action());
    return result;
}

bool Menu::hasAction(QAction* action) const
{
    return indexOf(action).has_value();
}

void Menu::setUseAlternativeCheckbox(bool use)
{
    m_useAlternativeCheckbox = use;
    markDirty();
}

AbstractMenuItem* Menu::itemAt(unsigned long index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

// Collects the indexes of the entries to draw, without separators that separate nothing. For
// separator, A, separator, separator, B, separator the loop keeps 0, 1, 2, 4, 5 and the trimming
// leaves 1, 2, 4. One removal at each end is enough because runs were already collapsed.
void Menu::buildPaintableActionList() const
{
    QList<unsigned long> shown;
    for (unsigned long i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]->action().isVisible())
            continue;
        // A separator right after another one adds nothing (sections are not separators).
        if (m_items[i]->isSeparator() && !shown.isEmpty() && m_items[shown.last()]->isSeparator())
            continue;
        shown.append(i);
    }
    if (!shown.isEmpty() && m_items[shown.first()]->isSeparator())
        shown.removeFirst();
    if (!shown.isEmpty() && m_items[shown.last()]->isSeparator())
        shown.removeLast();
    m_paintableIndexes = shown;
}

// Rebuilds the paintable list, the icon flag and the entry rectangles along with the size, so hit
// testing and painting rely on it having run.
QSize Menu::calculateSizeHint() const
{
    buildPaintableActionList();
    m_entryRects.clear();
    m_hasIcons = false;
    for (unsigned long index : qAsConst(m_paintableIndexes)) {
        if (m_items[index]->isAction() && !m_items[index]->action().icon().isNull()) {
            m_hasIcons = true;
            break;
        }
    }
    if (m_paintableIndexes.isEmpty())
        return QSize(EmptyWidth, EmptyHeight);

    int y = VerticalPadding;
    int widest = 0;
    for (unsigned long index : qAsConst(m_paintableIndexes)) {
        const QSize hint = m_items[index]->sizeHint();
        m_entryRects.append(QRect(1, y, hint.width(), hint.height()));
        y += hint.height();
        widest = std::max(widest, hint.width());
    }
    // Two pixels are added for the sides: a widest entry of 185 gives 188, 200 gives 202 and 400
    // is capped at 326.
    const int width = widest <= NarrowestEntry ? EmptyWidth : std::min(widest + 2, WidestMenu);
    return QSize(width, y + VerticalPadding);
}

// Also the way other methods bring the lists up to date: while m_sizeDirty is set the call
// recalculates them, otherwise it returns the cached size.
QSize Menu::minimumSizeHint() const
{
    if (m_sizeDirty) {
        m_cachedSize = calculateSizeHint();
        m_sizeDirty = false;
    }
    return m_cachedSize;
}

QSize Menu::sizeHint() const
{
    return minimumSizeHint();
}

// A hidden menu only notes the change and is laid out on its next Show event; a visible one is
// resized at once.
void Menu::markDirty()
{
    m_layoutDirty = true;
    m_sizeDirty = true;
    updateGeometry();
    if (isVisible())
        relayoutActionsNow();
}

void Menu::relayoutActionsNow()
{
    // sizeHint() has to run before m_cachedSize is used, since it refreshes that value.
    if (size() != sizeHint())
        setFixedSize(m_cachedSize);
    m_layoutDirty = false;
    update();
}

bool Menu::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (m_layoutDirty)
            relayoutActionsNow();
        update();
    }
    return QWidget::event(event);
}

void Menu::enterEvent(QEvent*)
{
    handleMouseMove(QCursor::pos());
}

void Menu::leaveEvent(QEvent*)
{
    // The cursor is normally outside by now, so no entry is found and the hover is cleared.
    handleMouseMove(QCursor::pos());
}

QRect Menu::stretched(const QRect& rect) const
{
    // QRect corners are inclusive: a width of 188 gives x from 1 to 186, leaving a one-pixel
    // border on each side.
    return QRect(QPoint(1, rect.top()), QPoint(width() - 2, rect.bottom()));
}

// Gives an empty rectangle for an entry that is hidden or dropped as a surplus separator.
QRect Menu::entryRect(unsigned long index) const
{
    minimumSizeHint();
    const int position = m_paintableIndexes.indexOf(index);
    if (position < 0 || position >= m_entryRects.size())
        return QRect();
    return stretched(m_entryRects[position]);
}

QRect Menu::actionRect(QAction* action) const
{
    const std::optional<unsigned long> index = indexOf(action);
    return index ? entryRect(*index) : QRect();
}

// Separators and disabled entries are found too; handleMouseRelease() is what refuses them.
std::optional<unsigned long> Menu::findActionIndexAt(const QPoint& point) const
{
    minimumSizeHint();
    for (int position = 0; position < m_paintableIndexes.size() && position < m_entryRects.size(); ++position) {
        const unsigned long index = m_paintableIndexes[position];
        // An embedded widget takes its own mouse input.
        if (m_items[index]->isWidgetAction())
            continue;
        if (stretched(m_entryRects[position]).contains(point))
            return index;
    }
    return std::nullopt;
}

// Only notes the button; the pressed entry is set by the next handleMouseMove().
void Menu::handleMousePress(const MouseEvent& event)
{
    if (event.button == Qt::LeftButton)
        m_mouseDown = true;
    update();
}

void Menu::handleMouseMove(const QPoint& globalPosition)
{
    const std::optional<unsigned long> index = findActionIndexAt(mapFromGlobal(globalPosition));
    if (m_mouseDown)
        m_pressedIndex = index;
    setHoveredActionIndex(index);
    update();
}

// Reports a click on the entry hovered last. The press state is cleared before the checks, so a
// release that triggers nothing, such as one outside the menu or of another button, still ends the
// press.
void Menu::handleMouseRelease(const MouseEvent& event)
{
    m_mouseDown = false;
    m_pressedIndex.reset();
    update();
    if (event.button != Qt::LeftButton || !rect().contains(mapFromGlobal(event.globalPosition)) || !m_hoveredIndex)
        return;
    const unsigned long index = *m_hoveredIndex;
    QAction& action = m_items[index]->action();
    if (action.isSeparator() || !action.isEnabled() || action.menu() || !m_triggerCallback)
        return;
    // Taken while the index still names the entry. repaint() then draws it without highlight at
    // once, before the callback runs.
    const QRect rect = entryRect(index);
    m_hoveredIndex.reset();
    m_pressedIndex.reset();
    repaint(rect);
    m_triggerCallback(CallbackData { &action, rect });
}

// The callback runs on every call, even when the index has not changed, and gets an empty
// CallbackData when no entry is hovered.
void Menu::setHoveredActionIndex(std::optional<unsigned long> index)
{
    if (index && *index >= m_items.size())
        index.reset();
    m_hoveredIndex = index;
    if (!m_hoverCallback)
        return;
    if (index)
        m_hoverCallback(CallbackData { &m_items[*index]->action(), entryRect(*index) });
    else
        m_hoverCallback(CallbackData {});
}

void Menu::clearHoveredActionIndex()
{
    setHoveredActionIndex(std::nullopt);
}

void Menu::setPressedActionIndex(std::optional<unsigned long> index)
{
    m_pressedIndex = index;
    update();
}

void Menu::clearPressedActionIndex()
{
    setPressedActionIndex(std::nullopt);
}

void Menu::resetState()
{
    m_mouseDown = false;
    clearPressedActionIndex();
    clearHoveredActionIndex();
}

void Menu::paintEvent(QPaintEvent*)
{
    minimumSizeHint();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(m_borderColor);
    painter.setBrush(m_backgroundColor);
    // Half-pixel offsets center the one-pixel line on pixels: a width of 188 gives x from 0.5 to
    // 187.5.
    const QRectF outline(0.5, 0.5, width() - 1, height() - 1);
    if (m_rounded)
        painter.drawRoundedRect(outline, 8, 8);
    else
        painter.drawRect(outline);

    // Embedded widgets of hidden actions are hidden with them.
    for (unsigned long index = 0; index < m_items.size(); ++index) {
        if (m_items[index]->isWidgetAction() && !m_items[index]->action().isVisible())
            m_items[index]->paint(painter, QRect(), AbstractMenuItem::Options());
    }

    const bool showIcons = m_hasIcons || m_useAlternativeCheckbox;
    for (int position = 0; position < m_paintableIndexes.size() && position < m_entryRects.size(); ++position) {
        const unsigned long index = m_paintableIndexes[position];
        AbstractMenuItem::Options options;
        options.hovered = m_hoveredIndex == index;
        options.pressed = m_pressedIndex == index;
        options.showIcons = showIcons;
        // Keeps pen, brush and other changes made by one item from reaching the next.
        painter.save();
        m_items[index]->paint(painter, stretched(m_entryRects[position]), options);
        painter.restore();
    }
}

} // namespace LibUi
