#include "Authorization/AuthorizationForm.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

AuthorizationForm::AuthorizationForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AuthorizationForm"));
    setWindowTitle(tr("Add Account"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Sign in"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
