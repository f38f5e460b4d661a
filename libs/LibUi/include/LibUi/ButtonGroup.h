#pragma once

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>

namespace LibUi {

class AbstractButton;

/// Groups kit buttons under integer ids, relays their clicks and toggles with the
/// button and its id and, when exclusive, keeps exactly one of them checked. It
/// does not own its buttons.
class ButtonGroup : public QObject
{
    Q_OBJECT

public:
    /// "No id" in every result.
    static constexpr int InvalidId = -1;

    explicit ButtonGroup(QObject* parent = nullptr);
    ~ButtonGroup() override;

    void setExclusive(bool exclusive);
    bool isExclusive() const { return m_exclusive; }

    /// Adds the button under the next free id (0, 1, 2, ...), which is returned;
    /// InvalidId for a null button or one already in the group.
    int addButton(AbstractButton* button);
    /// Adds the button under a chosen id; a button that held it leaves the group.
    void setId(AbstractButton* button, int id);
    /// The checked id is not changed.
    void removeButton(AbstractButton* button);

    int id(AbstractButton* button) const;
    AbstractButton* button(int id) const;
    /// The stored checked id; it may name a button that has since left.
    int checkedId() const { return m_checkedId; }
    AbstractButton* checkedButton() const;
    /// In no defined order.
    QList<AbstractButton*> buttons() const;

Q_SIGNALS:
    void buttonClicked(LibUi::AbstractButton* button);
    void buttonToggled(LibUi::AbstractButton* button, bool toggled);
    void idClicked(int id);
    void idToggled(int id, bool toggled);

private Q_SLOTS:
    void onButtonClicked(int id, LibUi::AbstractButton* button);
    void onButtonToggled(int id, LibUi::AbstractButton* button, bool toggled);

private:
    void addButtonWithId(AbstractButton* button, int id);
    void detach(AbstractButton* button);

    bool m_exclusive = false;
    int m_checkedId = InvalidId;
    int m_nextId = 0;
    QHash<int, AbstractButton*> m_buttons;
};

} // namespace LibUi
