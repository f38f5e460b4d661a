#pragma once

#include "Forms/Authorization/AuthorizationState.h"
#include "Forms/Authorization/RecoveryProbe.h"

#include "Agent/AgentManager.h"

#include <QtWidgets/QWidget>

class PrimaryButton;
class QLabelClickable;
class SavingComboBox;

/// The password-recovery page: asks the server, before any login, to send recovery
/// instructions to the account's backup address, and reports the outcome through state().
class AuthFormRecoverPassword : public QWidget
{
    Q_OBJECT

public:
    explicit AuthFormRecoverPassword(QWidget* parent = nullptr);

    /// Fills both boxes with the sign-in page's host and user name.
    void setData(const QString& host, const QString& login);
    /// Replaces the request of one attempt (tests count and answer the attempts).
    void setRequest(RecoveryProbe::Request request) { m_request = std::move(request); }

Q_SIGNALS:
    void state(AuthorizationStates states, const QString& text, const QString& comment);

public Q_SLOTS:
    void onSendPasswordClicked();
    void onAuthorizationClicked();
    void updateGui();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool validateInput() const;
    void updateState(AgentManager::RecoveryError result);
    void enableInputs(bool enable);

    SavingComboBox* m_cbDomain = nullptr;
    SavingComboBox* m_cbLogin = nullptr;
    PrimaryButton* m_btnSend = nullptr;
    QLabelClickable* m_lblAuthorization = nullptr;
    RecoveryProbe::Request m_request;
    bool m_running = false;
};
