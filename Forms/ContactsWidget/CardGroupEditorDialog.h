#pragma once

// The dialog around the group editor: Save writes the edits into the group it was given and
// is enabled only while the title is a valid group name.

#include "Types/Contacts/AddressGroupPeer.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

class GroupEditForm;
class QPushButton;

class CardGroupEditorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CardGroupEditorDialog(QWidget* parent = nullptr);

    void setPeer(QSharedPointer<AddressGroupPeer> group);
    GroupEditForm* form() const { return m_form; }
    QPushButton* saveButton() const { return m_save; }

private:
    GroupEditForm* m_form = nullptr;
    QPushButton* m_save = nullptr;
};
