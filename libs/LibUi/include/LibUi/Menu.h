#pragma once

#include "LibUi/AbstractMenuItem.h"
#include "LibUi/MenuTypes.h"

#include <LibCore/NonnullOwnPtr.h>
#include <QtCore/QList>
#include <QtCore/QStringView>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace LibUi {

/// The entries of a menu in one column: one painted item per action. It tracks
/// the hovered and the pressed entry and reports hovering and triggering through
/// two callbacks; it opens, closes and places nothing itself and gets its mouse
/// input from the popup menu around it.
class Menu : public QWidget
{
    Q_OBJECT

public:
    enum class TransferOwnership {
        Yes = 0, ///< the menu becomes the action's QObject parent
        No = 1, ///< the caller keeps the action
    };
    using Callback = std::function<void(CallbackData)>;

    explicit Menu(QWidget* parent = nullptr);
    /// Takes ownership of @p menu and its actions; later insertions are mirrored into it.
    Menu(QMenu* menu, QWidget* parent);
    ~Menu() override;

    /// Called whenever the hovered entry is set (also to nothing).
    void setHoverCallback(Callback callback);
    /// Called when the left button is released on an enabled entry without sub-menu.
    void setTriggerCallback(Callback callback);

    void insertActions(QAction* before, const QList<QAction*>& actions, TransferOwnership ownership);
    void insertAction(QAction* before, QAction* action, TransferOwnership ownership);
    void addActions(const QList<QAction*>& actions, TransferOwnership ownership);
    void addAction(QAction* action, TransferOwnership ownership);
    // New parentless actions, added with ownership and returned.
    QAction* addAction(QStringView text, const QIcon& icon = QIcon());
    QAction* addAction(QStringView text, QStringView hint, const QIcon& icon = QIcon());
    QAction* addActionWithSequence(QStringView text, const QKeySequence& sequence, const QIcon& icon = QIcon());
    QAction* addActionWithSequences(
        QStringView text, const QList<QKeySequence>& sequences, const QIcon& icon = QIcon());
    QAction* addSeparator();
    QAction* addSection(QStringView title);

    /// Drops the entry of @p action; the action keeps its parent.
    void removeAction(QAction* action);
    void removeAllActions();
    /// Every entry's action in order, hidden ones included.
    QList<QAction*> actions() const;
    bool hasAction(QAction* action) const;
    /// Check boxes in the icon column for entries made from now on.
    void setUseAlternativeCheckbox(bool use);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void relayoutActionsNow();

    void handleMousePress(const MouseEvent& event);
    void handleMouseMove(const QPoint& globalPosition);
    void handleMouseRelease(const MouseEvent& event);

    void setHoveredActionIndex(std::optional<unsigned long> index);
    void clearHoveredActionIndex();
    void setPressedActionIndex(std::optional<unsigned long> index);
    void clearPressedActionIndex();
    /// Mouse up, nothing pressed, nothing hovered (reported to the hover callback).
    void resetState();

    std::optional<unsigned long> hoveredActionIndex() const { return m_hoveredIndex; }
    std::optional<unsigned long> pressedActionIndex() const { return m_pressedIndex; }
    /// The entry under a point in menu coordinates (widget entries excluded).
    std::optional<unsigned long> findActionIndexAt(const QPoint& point) const;
    /// The shown rectangle of an action's entry, stretched to the menu's width; null when not shown.
    QRect actionRect(QAction* action) const;
    AbstractMenuItem* itemAt(unsigned long index) const;
    QMenu* mirroredMenu() const { return m_mirroredMenu; }

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void markDirty();

private:
    using ItemPointer = LibCore::NonnullOwnPtr<AbstractMenuItem>;

    ItemPointer createMenuItem(QAction& action);
    std::optional<unsigned long> indexOf(QAction* action) const;
    void buildPaintableActionList() const;
    QSize calculateSizeHint() const;
    QRect stretched(const QRect& rect) const;
    QRect entryRect(unsigned long index) const;

    Callback m_hoverCallback;
    Callback m_triggerCallback;
    std::vector<ItemPointer> m_items;
    mutable QList<unsigned long> m_paintableIndexes;
    mutable QList<QRect> m_entryRects;
    std::optional<unsigned long> m_hoveredIndex;
    std::optional<unsigned long> m_pressedIndex;
    bool m_mouseDown = false;
    QMenu* m_mirroredMenu = nullptr;
    bool m_layoutDirty = true;
    mutable bool m_sizeDirty = true;
    mutable QSize m_cachedSize = QSize(-1, -1);
    QColor m_backgroundColor;
    QColor m_borderColor;
    bool m_rounded;
    bool m_useAlternativeCheckbox = false;
    mutable bool m_hasIcons = false;
};

} // namespace LibUi
