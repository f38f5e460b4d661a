/*
 * Asks for a password twice and closes as accepted only when both entries match and are not empty.
 * The Ok button and the Return key in either field lead to the same check, which shows its
 * complaint in a red label and leaves the dialog open. The password member is filled only once the
 * check has passed.
 */
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateGenerateDialog.h"

#include "Forms/UtilityClasses/AppButton.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

QLineEdit* passwordField(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    // Both fields share this object name, so a lookup by name cannot tell them apart; the dialog
    // keeps a pointer to each instead.
    edit->setObjectName(QStringLiteral("lineEditUnderlined"));
    LibUi::WrapAsPopupMenu<QLineEdit>(*edit);
    return edit;
}

} // namespace

CertificateGenerateDialog::CertificateGenerateDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CertificateGenerateDialog"));
    resize(400, 183);
    // The width may grow beyond 400, but the height may not exceed the initial 183.
    setMaximumHeight(183);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    setWindowTitle(tr("Generate certificate"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* first = new QLabel(tr("Input password"), this);
    first->setObjectName(QStringLiteral("lblPassword"));
    layout->addWidget(first);
    m_password1 = passwordField(this);
    layout->addWidget(m_password1);
    auto* second = new QLabel(tr("Repeat password"), this);
    second->setObjectName(QStringLiteral("lblRepeatPassword"));
    layout->addWidget(second);
    m_password2 = passwordField(this);
    layout->addWidget(m_password2);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblPasswordError"));
    m_error->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    layout->addWidget(m_error);
    auto* buttons = new QHBoxLayout;
    // The stretch takes the spare width, which keeps both buttons together at the end of the row.
    buttons->addStretch(1);
    m_ok = new PrimaryButton(this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setText(tr("Ok"));
    m_ok->setFixedSize(100, 30);
    m_cancel = new MainButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setText(tr("Cancel"));
    m_cancel->setFixedSize(100, 30);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_ok, &QAbstractButton::clicked, this, &CertificateGenerateDialog::onOkButtonClicked);
    connect(m_password1, &QLineEdit::returnPressed, this, &CertificateGenerateDialog::onOkButtonClicked);
    connect(m_password2, &QLineEdit::returnPressed, this, &CertificateGenerateDialog::onOkButtonClicked);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

CertificateGenerateDialog::~CertificateGenerateDialog()
{
    m_password.fill(QLatin1Char('\0'));
}

void CertificateGenerateDialog::onOkButtonClicked()
{
    // The comparison is exact, so case and spaces count. It runs before the empty test: "abc" and
    // "" report a mismatch, and only two empty fields reach the message about emptiness.
    if (m_password1->text() != m_password2->text()) {
        m_error->setText(tr("Password mismatch"));
        return;
    }
    if (m_password1->text().isEmpty()) {
        m_error->setText(tr("Password is empty"));
        return;
    }
    // Stored before accept(), so a handler of accepted() already finds the password in place.
    m_password = m_password1->text();
    accept();
}
