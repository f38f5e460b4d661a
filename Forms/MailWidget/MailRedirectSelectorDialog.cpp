#include "MailWidget/MailRedirectSelectorDialog.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

MailRedirectSelectorDialog::MailRedirectSelectorDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MailRedirectSelectorDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    _addresses = new QLineEdit(this);
    _addresses->setObjectName(QStringLiteral("boxedInput"));
    layout->addWidget(_addresses);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QStringList MailRedirectSelectorDialog::getEmailsList() const
{
    QStringList list;
    for (const QString& part : _addresses->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!part.trimmed().isEmpty()) {
            list << part.trimmed();
        }
    }
    return list;
}
