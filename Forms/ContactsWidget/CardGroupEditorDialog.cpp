/*
 * Wraps the group form in a dialog: setPeer loads a group into the form, each title change
 * switches Save on or off, and a click on Save closes the dialog as accepted only if the form's
 * trySave succeeds.
 */
#include "Forms/ContactsWidget/CardGroupEditorDialog.h"

#include "Forms/ContactsWidget/ContactsStyle.h"
#include "Forms/ContactsWidget/GroupEditForm.h"

#include "Utils/StringUtils.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

CardGroupEditorDialog::CardGroupEditorDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CardGroupEditorDialog"));
    setWindowTitle(tr("Edit Group"));
    resize(500, 600);
    setStyleSheet(ContactsStyle::styleSheet());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    m_form = new GroupEditForm(this);
    layout->addWidget(m_form, 1);
    m_save = ContactsStyle::addSaveCancelRow(this, layout);
    m_save->setEnabled(false);
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_form->trySave())
            accept();
    });
    connect(m_form, &GroupEditForm::groupNameChanged, this,
        [this](const QString& name) { m_save->setEnabled(StringUtils::isValidContactsGroupName(name)); });
}

void CardGroupEditorDialog::setPeer(QSharedPointer<AddressGroupPeer> group)
{
    m_form->setGroup(std::move(group));
    // Set here as well, so that Save matches the loaded title even when setGroup announces no
    // change of name.
    m_save->setEnabled(StringUtils::isValidContactsGroupName(m_form->groupName()));
}
