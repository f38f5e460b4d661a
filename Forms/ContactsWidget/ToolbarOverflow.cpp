#include "Forms/ContactsWidget/ToolbarOverflow.h"

#include <QtCore/QEvent>
#include <QtCore/QPair>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>

#include <LibUi/PopupMenu.h>
#include <QtWidgets/QToolButton>

#include <algorithm>

ToolbarOverflow::ToolbarOverflow(QWidget* row, QWidget* shrinking, int shrinkingWidth, QToolButton* more)
    : QObject(row)
    , m_row(row)
    , m_shrinking(shrinking)
    , m_shrinkingWidth(shrinkingWidth)
    , m_more(more)
{
    m_more->hide();
    connect(m_more, &QToolButton::clicked, this, &ToolbarOverflow::showMenu);
    m_row->installEventFilter(this);
}

void ToolbarOverflow::addGroup(const QList<QAbstractButton*>& buttons, QWidget* separatorAfter)
{
    m_groups.append({ buttons, separatorAfter });
}

void ToolbarOverflow::addKept(QWidget* widget)
{
    m_kept.append(widget);
}

void ToolbarOverflow::setOffered(QAbstractButton* button, bool offered)
{
    m_withdrawn.removeAll(button);
    if (!offered)
        m_withdrawn.append(button);
    fit();
}

int ToolbarOverflow::widthOf(QWidget* widget) const
{
    return qMax(0, widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize()).width());
}

void ToolbarOverflow::fit()
{
    QLayout* layout = m_row->layout();
    const QMargins margins = layout ? layout->contentsMargins() : QMargins();
    const int spacing = layout ? qMax(0, layout->spacing()) : 0;
    // What always takes room: the shrinking widget at its least width and the kept buttons.
    // The stretch between the field and the buttons takes one spacing.
    int fixed = margins.left() + margins.right()
        + qMax(m_shrinking->minimumSizeHint().width(), qMin(m_shrinkingWidth, widthOf(m_shrinking))) + spacing;
    for (QWidget* widget : qAsConst(m_kept))
        fixed += spacing + widthOf(widget);
    int all = 0;
    for (const Group& group : qAsConst(m_groups)) {
        for (QAbstractButton* button : group.buttons) {
            if (!m_withdrawn.contains(button))
                all += spacing + widthOf(button);
        }
        if (group.separator)
            all += spacing + widthOf(group.separator);
    }
    const int room = m_row->width() - fixed;
    QList<QAbstractButton*> overflow;
    if (all > room) {
        // The buttons that fit beside the "more" button stay, from the first on.
        int used = spacing + widthOf(m_more);
        for (const Group& group : qAsConst(m_groups)) {
            for (QAbstractButton* button : group.buttons) {
                if (m_withdrawn.contains(button))
                    continue;
                const int wanted = spacing + widthOf(button);
                if (overflow.isEmpty() && used + wanted <= room)
                    used += wanted;
                else
                    overflow.append(button);
            }
            // The group's separator stays with its group when the whole group stays.
            if (group.separator && overflow.isEmpty())
                used += spacing + widthOf(group.separator);
        }
    }
    for (int i = 0; i < m_groups.size(); ++i) {
        const Group& group = m_groups.at(i);
        const auto inRow = [this, &overflow](QAbstractButton* button) {
            return !overflow.contains(button) && !m_withdrawn.contains(button);
        };
        bool shown = false;
        for (QAbstractButton* button : group.buttons) {
            button->setVisible(inRow(button));
            shown = shown || inRow(button);
        }
        // A separator parts two groups that show a button, or the row from the kept buttons.
        const bool nextShown = i + 1 < m_groups.size()
            && std::any_of(m_groups.at(i + 1).buttons.cbegin(), m_groups.at(i + 1).buttons.cend(), inRow);
        const bool last = i + 1 == m_groups.size();
        if (group.separator)
            group.separator->setVisible(shown && (nextShown || last || !overflow.isEmpty()));
    }
    m_more->setVisible(!overflow.isEmpty());
    // Buttons that come back are placed now, not at the next turn of the event loop: until then
    // they would keep the narrow geometry of the last layout that had them.
    // (A layout with nothing changed does nothing here.)
    if (layout)
        layout->activate();
    m_overflow = overflow;
}

void ToolbarOverflow::showMenu()
{
    LibUi::PopupMenu menu(m_more);
    menu.setObjectName(QStringLiteral("toolbarMoreMenu"));
    QList<QPair<QAction*, QPointer<QAbstractButton>>> entries;
    for (QAbstractButton* button : qAsConst(m_overflow)) {
        QAction* action = menu.createAction(button->text(), button->icon());
        action->setObjectName(button->objectName());
        action->setCheckable(button->isCheckable());
        action->setChecked(button->isChecked());
        action->setEnabled(button->isEnabled());
        entries.append({ action, button });
        // A button's own drop-down entries follow it (they stay the button's).
        auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->menu() && button->isEnabled())
            menu.addActionsWithoutOwnership(tool->menu()->actions());
    }
    const QPointer<ToolbarOverflow> self(this);
    QAction* chosen = menu.exec(m_more->mapToGlobal(QPoint(0, m_more->height())));
    if (!self || !chosen)
        return;
    for (const auto& entry : qAsConst(entries)) {
        if (entry.first == chosen && entry.second) {
            entry.second->click();
            return;
        }
    }
}

bool ToolbarOverflow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fit();
    return QObject::eventFilter(watched, event);
}
