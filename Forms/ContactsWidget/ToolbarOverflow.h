#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

namespace LibUi {
class AbstractButton;
}

/// Keeps a row of toolbar buttons whole on a narrow page. The row holds, left to
/// right, a widget that may shrink down to a given width (the search field), the
/// buttons in groups with a separator after each group, and a "more" button in
/// front of the buttons that always stay (the undock button). When the row is too
/// narrow for every button at its full width, the last buttons leave the row and
/// are offered, in the row's order, by the "more" button's menu (ButtonOverflow's:
/// made when it opens, with the buttons' texts, glyphs, enabled and checked states of
/// that moment, and a button's own drop-down entries after it): a choice there clicks
/// the button. A separator shows only between two groups that both show a button.
/// GUI thread only.
class ToolbarOverflow : public QObject
{
    Q_OBJECT

public:
    /// Watches @p row (the buttons' parent) and fits its buttons whenever it is resized.
    ToolbarOverflow(QWidget* row, QWidget* shrinking, int shrinkingWidth, LibUi::AbstractButton* more);

    /// Appends a group of buttons and the separator that follows it.
    void addGroup(const QList<QWidget*>& buttons, QWidget* separatorAfter);
    /// A button at the row's end that never leaves it.
    void addKept(QWidget* widget);
    /// The buttons not offered at all (an account without calls offers no call button),
    /// in place of the earlier ones: they are neither in the row nor in the menu. Fits once.
    void setWithdrawn(const QList<QWidget*>& buttons);

    /// The buttons out of the row, in the row's order.
    QList<QWidget*> overflow() const { return m_overflow; }
    /// Shows the buttons that fit the row's width, the others through the menu.
    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group
    {
        QList<QWidget*> buttons;
        QWidget* separator = nullptr;
    };
    void showMenu();
    int widthOf(QWidget* widget) const;

    QWidget* m_row;
    QWidget* m_shrinking;
    int m_shrinkingWidth;
    LibUi::AbstractButton* m_more;
    QList<Group> m_groups;
    QList<QWidget*> m_kept;
    QList<QWidget*> m_overflow;
    QList<QWidget*> m_withdrawn;
};
