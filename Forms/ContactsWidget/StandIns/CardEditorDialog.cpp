/*
 * A small dialog that shows a card's display name with Save and Cancel buttons, which simply
 * accept or reject it. editOwnCard() runs it modally and, after Save, tells the user that the
 * changes were not kept.
 */
#include "ContactsWidget/StandIns/CardEditorDialog.h"

#include "UtilityClasses/StyledMessageBox.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

CardEditorDialog::CardEditorDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CardEditorDialog"));
    setWindowTitle(tr("Edit Profile"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("cardName"));
    // Names come from card data, so markup in them is shown literally instead of being rendered.
    name->setTextFormat(Qt::PlainText);
    layout->addWidget(name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CardEditorDialog::setExtendedPeer(const Peer& peer)
{
    // Finds the label by the object name set in the constructor; both must stay the same.
    if (auto* name = findChild<QLabel*>(QStringLiteral("cardName")))
        name->setText(peer.getDisplayName());
}

bool CardEditorDialog::editOwnCard(QWidget* parent, const Peer& card)
{
    CardEditorDialog editor(parent);
    editor.setExtendedPeer(card);
    if (editor.exec() != QDialog::Accepted)
        return false;
    StyledMessageBox::information(parent, tr("Profile not saved"),
        tr("This version of Maerlune cannot save your own card yet. Your changes were not kept."));
    // True means that the user pressed Save, not that anything was stored.
    return true;
}
