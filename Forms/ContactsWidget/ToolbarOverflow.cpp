#include "Forms/ContactsWidget/ToolbarOverflow.h"

#include "Forms/UtilityClasses/ButtonOverflow.h"

#include <LibUi/AbstractButton.h>

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QLayout>

#include <algorithm>

ToolbarOverflow::ToolbarOverflow(QWidget* row, QWidget* shrinking, int shrinkingWidth, LibUi::AbstractButton* more)
    : QObject(row)
    , m_row(row)
    , m_shrinking(shrinking)
    , m_shrinkingWidth(shrinkingWidth)
    , m_more(more)
{
    m_more->hide();
    connect(m_more, &LibUi::AbstractButton::clicked, this, &ToolbarOverflow::showMenu);
    m_row->installEventFilter(this);
}

void ToolbarOverflow::addGroup(const QList<QWidget*>& buttons, QWidget* separatorAfter)
{
    m_groups.append({ buttons, separatorAfter });
}

void ToolbarOverflow::addKept(QWidget* widget)
{
    m_kept.append(widget);
}

void ToolbarOverflow::setWithdrawn(const QList<QWidget*>& buttons)
{
    m_withdrawn = buttons;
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
    // The buttons offered, each group with its separator (which stays while its whole group does).
    QList<ButtonOverflow::Slot> places;
    for (const Group& group : qAsConst(m_groups)) {
        for (QWidget* button : group.buttons) {
            if (!m_withdrawn.contains(button))
                places.append({ button, spacing + widthOf(button), true });
        }
        if (group.separator)
            places.append({ group.separator, spacing + widthOf(group.separator), false });
    }
    const QList<QWidget*> overflow
        = ButtonOverflow::overflowing(places, m_row->width() - fixed, spacing + widthOf(m_more));
    for (int i = 0; i < m_groups.size(); ++i) {
        const Group& group = m_groups.at(i);
        const auto inRow = [this, &overflow](
                               QWidget* button) { return !overflow.contains(button) && !m_withdrawn.contains(button); };
        bool shown = false;
        for (QWidget* button : group.buttons) {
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
    const QPointer<ToolbarOverflow> self(this);
    const QPointer<QWidget> chosen = ButtonOverflow::execMenu(m_more, m_overflow, QStringLiteral("toolbarMoreMenu"));
    if (self && chosen)
        ButtonOverflow::click(chosen);
}

bool ToolbarOverflow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fit();
    return QObject::eventFilter(watched, event);
}
