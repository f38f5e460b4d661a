/*
 * Builds a small dialog with one text field and OK and Cancel buttons, and hands the typed folder
 * name back without surrounding spaces.
 */
#include "MailWidget/EmailMoveWidget.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

EmailMoveWidget::EmailMoveWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
{
    Q_UNUSED(agent)
    setObjectName(QStringLiteral("EmailMoveWidget"));
    auto* layout = new QVBoxLayout(this);
    _name = new QLineEdit(this);
    _name->setObjectName(QStringLiteral("folderName"));
    layout->addWidget(_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString EmailMoveWidget::selectedMailboxName() const
{
    // OK is available with an empty field too, so an accepted dialog can still yield an empty
    // name, which the caller has to check.
    return _name->text().trimmed();
}
