#include "Forms/Authorization/AuthFormRecoverPassword.h"

#include "Forms/Authorization/AuthorizationLook.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/StringUtils.h"

#include <LibUi/ContextMenuWrappers.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

AuthFormRecoverPassword::AuthFormRecoverPassword(QWidget* parent)
    : QWidget(parent)
    , m_request(&RecoveryProbe::sendRequest)
{
    setObjectName(QStringLiteral("AuthFormRecoverPassword"));
    resize(400, 442);
    QVBoxLayout* inputs = nullptr;
    QVBoxLayout* column = MakeFormColumns(this, inputs);
    m_cbDomain = new SavingComboBox(this);
    m_cbDomain->setObjectName(QStringLiteral("cbDomain"));
    m_cbLogin = new SavingComboBox(this);
    m_cbLogin->setObjectName(QStringLiteral("cbLogin"));
    for (SavingComboBox* box : { m_cbDomain, m_cbLogin }) {
        SetUpHistoryBox(box);
        inputs->addWidget(box);
    }
    const FormActions actions = AddFormActions(this, column, QStringLiteral("btnSend"), tr("Recover"),
        QStringLiteral("lblAuthorization"), tr("Authorization"));
    m_btnSend = actions.button;
    m_lblAuthorization = actions.link;

    m_cbDomain->setSettingsKey(QStringLiteral("AuthorizationForm/Hosts"));
    m_cbDomain->setPlaceholderText(QStringLiteral("mail.example.com"));
    m_cbLogin->setSettingsKey(QStringLiteral("AuthorizationForm/UserNames"));
    m_cbLogin->setPlaceholderText(tr("User name"));
    for (QLineEdit* edit : { m_cbDomain->lineEdit(), m_cbLogin->lineEdit() }) {
        connect(edit, &QLineEdit::textChanged, this, &AuthFormRecoverPassword::updateGui);
        connect(edit, &QLineEdit::returnPressed, this, &AuthFormRecoverPassword::onSendPasswordClicked);
        LibUi::WrapAsPopupMenu(*edit);
        UsePlaceholderColour(edit);
    }
    connect(m_btnSend, &QAbstractButton::clicked, this, &AuthFormRecoverPassword::onSendPasswordClicked);
    connect(m_lblAuthorization, &QLabelClickable::clicked, this, &AuthFormRecoverPassword::onAuthorizationClicked);
    updateGui();
}

void AuthFormRecoverPassword::setData(const QString& host, const QString& login)
{
    m_cbDomain->setEditText(host);
    m_cbLogin->setEditText(login);
}

bool AuthFormRecoverPassword::validateInput() const
{
    return !m_cbDomain->currentText().isEmpty() && !m_cbLogin->currentText().isEmpty();
}

void AuthFormRecoverPassword::updateGui()
{
    m_btnSend->setEnabled(validateInput() && !m_running);
}

void AuthFormRecoverPassword::enableInputs(bool enable)
{
    m_cbDomain->setEnabled(enable);
    m_cbLogin->setEnabled(enable);
    m_btnSend->setEnabled(enable && validateInput());
    m_lblAuthorization->setEnabled(enable);
}

void AuthFormRecoverPassword::onSendPasswordClicked()
{
    // Enter in a box while a request waits in its local event loop must not start a second one.
    if (m_running || !validateInput()) {
        return;
    }
    m_running = true;
    enableInputs(false);
    const QString domainText = m_cbDomain->currentText();
    const QString server = StringUtils::parseDomain(domainText);
    const QString userName = m_cbLogin->currentText();
    if (server.isEmpty() || userName.isEmpty()) {
        m_running = false;
        enableInputs(true);
        return;
    }
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setServer(server);
    info->setUserName(userName);
    Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info);

    const AgentManager::RecoveryError result
        = RecoveryProbe::run(info, RecoveryProbe::attemptsFor(domainText), m_request);
    m_running = false;
    updateState(result);
    enableInputs(true);
}

void AuthFormRecoverPassword::updateState(AgentManager::RecoveryError result)
{
    switch (result) {
    case AgentManager::NoError:
        m_cbDomain->setVisible(false);
        m_cbLogin->setVisible(false);
        m_btnSend->setVisible(false);
        Q_EMIT state(AuthorizationState::RecoverPassword, tr("Password recovery success!"),
            tr("Instructions on how to recover your password has been sent to your backup E-mail."));
        break;
    case AgentManager::UnknownAccount:
        Q_EMIT state(AuthorizationState::RecoverPassword | AuthorizationState::Error,
            tr("No account was found on the server"),
            tr("Confirm user name is correct or contact your local administrator."));
        break;
    case AgentManager::NoRecoveryAddress:
        m_cbDomain->setVisible(false);
        m_cbLogin->setVisible(false);
        m_btnSend->setVisible(false);
        Q_EMIT state(AuthorizationState::RecoverPassword | AuthorizationState::Error,
            tr("Backup E-mail has not been set"),
            tr("To restore access to your account, please contact the your local administrator."));
        break;
    case AgentManager::UnknownError:
    default:
        Q_EMIT state(AuthorizationState::RecoverPassword | AuthorizationState::Error, tr("Network error"),
            tr("Network operation has failed. Try again later."));
        break;
    }
}

void AuthFormRecoverPassword::onAuthorizationClicked()
{
    Q_EMIT state(AuthorizationState::Login, QString(), QString());
}

void AuthFormRecoverPassword::showEvent(QShowEvent* event)
{
    m_cbDomain->setVisible(true);
    m_cbLogin->setVisible(true);
    m_btnSend->setVisible(true);
    QWidget::showEvent(event);
}
