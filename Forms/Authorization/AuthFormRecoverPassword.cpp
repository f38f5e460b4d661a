#include "Authorization/AuthFormRecoverPassword.h"

#include "Authorization/AuthorizationLook.h"

#include "Agent/XIMSSConnectionInfo.h"
#include "Logging/LoggerRegistry.h"
#include "UtilityClasses/AppButton.h"
#include "UtilityClasses/QLabelClickable.h"
#include "UtilityClasses/SavingComboBox.h"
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
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(24);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto* inputs = new QVBoxLayout();
    inputs->setObjectName(QStringLiteral("verticalLayout_3"));
    inputs->setSpacing(8);
    m_cbDomain = new SavingComboBox(this);
    m_cbDomain->setObjectName(QStringLiteral("cbDomain"));
    m_cbLogin = new SavingComboBox(this);
    m_cbLogin->setObjectName(QStringLiteral("cbLogin"));
    for (SavingComboBox* box : { m_cbDomain, m_cbLogin }) {
        box->setEditable(true);
        box->setMaxVisibleItems(5);
        box->setInsertPolicy(QComboBox::NoInsert);
        inputs->addWidget(box);
    }
    verticalLayout->addLayout(inputs);
    verticalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* actions = new QVBoxLayout();
    actions->setObjectName(QStringLiteral("verticalLayout_2"));
    actions->setSpacing(24);
    m_btnSend = new PrimaryButton(this);
    m_btnSend->setObjectName(QStringLiteral("btnSend"));
    m_btnSend->setFixedHeight(32);
    m_btnSend->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_btnSend->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_btnSend->setText(tr("Recover"));
    actions->addWidget(m_btnSend);
    m_lblAuthorization = new QLabelClickable(this);
    m_lblAuthorization->setObjectName(QStringLiteral("lblAuthorization"));
    m_lblAuthorization->setFixedHeight(16);
    m_lblAuthorization->setCursor(Qt::PointingHandCursor);
    m_lblAuthorization->setAlignment(Qt::AlignCenter);
    m_lblAuthorization->setTextFormat(Qt::PlainText);
    m_lblAuthorization->setText(tr("Authorization"));
    actions->addWidget(m_lblAuthorization);
    verticalLayout->addLayout(actions);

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
