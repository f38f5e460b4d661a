/*
 * Maps integer ids to buttons, relays their clicks and toggles as group signals, and can keep one
 * button checked at a time. The id is captured in the connections made by addButtonWithId, so
 * changing an id means detaching the button and connecting it anew. The group does not own the
 * buttons; an entry disappears when its button is destroyed.
 */
#include "LibUi/ButtonGroup.h"

#include "LibUi/AbstractButton.h"

#include <LibAssertion/Assert.h>

namespace LibUi {

ButtonGroup::ButtonGroup(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("LibUi::ButtonGroup"));
}

ButtonGroup::~ButtonGroup() = default;

void ButtonGroup::setExclusive(bool exclusive)
{
    m_exclusive = exclusive;
}

int ButtonGroup::addButton(AbstractButton* button)
{
    // Null and buttons already in the group are refused, so no button is connected twice.
    if (!button || id(button) != InvalidId)
        return InvalidId;
    const int newId = m_nextId++;
    addButtonWithId(button, newId);
    return newId;
}

void ButtonGroup::setId(AbstractButton* button, int id)
{
    LibAssertion::Assert(id != InvalidId, "id != InvalidId", LIBASSERTION_LOCATION);
    if (id == InvalidId || !button)
        return;
    // An id belongs to one button: its previous holder leaves the group before the new one moves
    // in.
    if (AbstractButton* holder = m_buttons.value(id); holder && holder != button)
        detach(holder);
    // A button has one id: a new one replaces the old, so that it is not relayed twice.
    if (this->id(button) != InvalidId)
        detach(button);
    addButtonWithId(button, id);
}

void ButtonGroup::removeButton(AbstractButton* button)
{
    if (id(button) != InvalidId)
        detach(button);
}

void ButtonGroup::detach(AbstractButton* button)
{
    // Drops the connections to this group only; listeners elsewhere stay connected.
    disconnect(button, nullptr, this, nullptr);
    m_buttons.remove(id(button));
}

int ButtonGroup::id(AbstractButton* button) const
{
    if (!button)
        return InvalidId;
    // The map is keyed by id, so finding a button means a linear search.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        if (it.value() == button)
            return it.key();
    return InvalidId;
}

AbstractButton* ButtonGroup::button(int id) const
{
    return m_buttons.value(id, nullptr);
}

AbstractButton* ButtonGroup::checkedButton() const
{
    return button(m_checkedId);
}

QList<AbstractButton*> ButtonGroup::buttons() const
{
    return m_buttons.values();
}

void ButtonGroup::addButtonWithId(AbstractButton* button, int id)
{
    connect(button, &AbstractButton::clicked, this, [this, id, button] { onButtonClicked(id, button); });
    connect(button, &AbstractButton::toggled, this,
        [this, id, button](bool toggled) { onButtonToggled(id, button, toggled); });
    // The entry is found by pointer value alone, as the button is already being destroyed and must
    // not be called.
    connect(button, &QObject::destroyed, this, [this, button](QObject*) {
        for (auto it = m_buttons.begin(); it != m_buttons.end();) {
            if (it.value() == button)
                it = m_buttons.erase(it);
            else
                ++it;
        }
    });
    m_buttons.insert(id, button);

    if (m_exclusive) {
        button->setCheckable(true);
        if (m_buttons.size() == 1)
            button->setChecked(true);
        if (button->isChecked() && id != m_checkedId)
            button->setChecked(false);
    }
}

void ButtonGroup::onButtonClicked(int id, AbstractButton* button)
{
    Q_EMIT idClicked(id);
    Q_EMIT buttonClicked(button);
}

void ButtonGroup::onButtonToggled(int id, AbstractButton* button, bool toggled)
{
    if (m_exclusive) {
        if (toggled && id != m_checkedId) {
            // Must be set before the others are unchecked. If button 2 replaces button 1, the
            // toggled(false) of button 1 comes back into this method, and a m_checkedId still at 1
            // would check it again.
            m_checkedId = id;
            // A copy of the list, so a listener that adds or removes buttons does not disturb the
            // loop.
            const QList<AbstractButton*> all = m_buttons.values();
            for (AbstractButton* other : all)
                other->setChecked(other == button);
        } else if (!toggled && id == m_checkedId) {
            // An exclusive group keeps its checked button.
            button->setChecked(true);
        }
    }
    Q_EMIT idToggled(id, toggled);
    Q_EMIT buttonToggled(button, toggled);
}

} // namespace LibUi
