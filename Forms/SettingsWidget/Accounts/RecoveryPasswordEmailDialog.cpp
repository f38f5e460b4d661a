#include "Forms/SettingsWidget/Accounts/RecoveryPasswordEmailDialog.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/AgentSettings.h"
#include "Agent/XIMSSAgent.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using Kestrune::Environment::XIMSSAgent;

RecoveryPasswordEmailDialog::RecoveryPasswordEmailDialog(XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , m_agent(agent)
{
    setObjectName(QStringLiteral("RecoveryPasswordEmailDialog"));
    setWindowTitle(tr("Change Password"));
    // The same logo as the other dialogs.
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedWidth(446);
    setMinimumHeight(156);
    setMaximumHeight(208);
    resize(446, 208);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(24);
    auto* info = new QLabel(tr("Backup address for password recovery:"), this);
    info->setObjectName(QStringLiteral("labelInfo"));
    grid->addWidget(info, 0, 0, 1, 2);
    auto* emailLabel = new QLabel(tr("E-mail"), this);
    emailLabel->setObjectName(QStringLiteral("labelEmail"));
    m_email = new QLineEdit(this);
    m_email->setObjectName(QStringLiteral("boxedInput"));
    m_email->setProperty("formName", QStringLiteral("lineEditEmail"));
    m_email->setFixedHeight(28);
    grid->addWidget(emailLabel, 1, 0);
    grid->addWidget(m_email, 1, 1);
    auto* passLabel = new QLabel(tr("Password"), this);
    passLabel->setObjectName(QStringLiteral("labelPass"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("boxedInput"));
    m_password->setProperty("formName", QStringLiteral("lineEditPass"));
    m_password->setFixedHeight(28);
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(passLabel, 2, 0);
    grid->addWidget(m_password, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = new MainButton(this);
    m_cancel->setObjectName(QStringLiteral("toolButtonCancel"));
    m_cancel->setText(tr("Cancel"));
    m_cancel->setFixedHeight(28);
    m_cancel->setMaximumWidth(92);
    m_save = new PrimaryButton(this);
    m_save->setObjectName(QStringLiteral("toolButtonSave"));
    m_save->setText(tr("Save"));
    m_save->setFixedHeight(28);
    m_save->setMaximumWidth(92);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    grid->addLayout(buttons, 3, 0, 1, 2);
    LibUi::WrapAsPopupMenu(*m_email);
    LibUi::WrapAsPopupMenu(*m_password);

    if (m_agent && m_agent->settings())
        m_email->setText(m_agent->settings()->mailPasswordRecovery());
    onTextChanged(m_email->text());
    connect(m_email, &QLineEdit::textChanged, this, &RecoveryPasswordEmailDialog::onTextChanged);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_save, &QAbstractButton::clicked, this, &RecoveryPasswordEmailDialog::onButtonSaveClicked);
}

RecoveryPasswordEmailDialog::~RecoveryPasswordEmailDialog() = default;

QString RecoveryPasswordEmailDialog::recoveryPasswordEmail() const
{
    return m_email->text();
}

void RecoveryPasswordEmailDialog::onTextChanged(const QString& text)
{
    m_save->setEnabled(!text.isEmpty());
}

void RecoveryPasswordEmailDialog::onButtonSaveClicked()
{
    if (!m_agent || !m_agent->settings() || m_email->text().isEmpty())
        return;
    m_save->setEnabled(false);
    AgentSettings* settings = m_agent->settings().data();
    disconnect(m_pending);
    // The dialog is the context: the answer arrives on the GUI thread, and only while it lives.
    m_pending = connect(
        settings, &AgentSettings::mailPasswordRecoveryChanged, this, &RecoveryPasswordEmailDialog::onRecoveryChanged);
    settings->setMailPasswordRecovery(m_email->text(), m_password->text());
}

void RecoveryPasswordEmailDialog::onRecoveryChanged(const QString& address)
{
    disconnect(m_pending);
    m_save->setEnabled(true);
    if (!address.isEmpty()) {
        accept();
        return;
    }
    StyledMessageBox::warning(this, tr("Recovery password email"),
        tr("Password recovery email is not set correctly, or password is wrong!"), QMessageBox::Ok);
}
