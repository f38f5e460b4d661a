#pragma once

#include "Forms/Authorization/AuthorizationState.h"

#include "Types/Agent/XIMSSX2Auth.h"

#include <QtCore/QPointer>
#include <QtNetwork/QNetworkReply>
#include <QtWidgets/QWidget>

class QAction;
class QLineEdit;
class PrimaryButton;
class QLabelClickable;
class SavingComboBox;
class ThemeManager;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The sign-in page: host, user name and password, "Log In" and the "Recover Password" link.
/// With Login it creates a new agent for every press; with ChangePassword it gives the stored
/// account's agent a new password. It never switches pages: it reports through state().
class AuthFormLogin : public QWidget
{
    Q_OBJECT

public:
    enum Behaviour { Login = 0, ChangePassword = 1 };
    Q_ENUM(Behaviour)

    explicit AuthFormLogin(QWidget* parent = nullptr);
    ~AuthFormLogin() override;

    void init(Behaviour behaviour, Kestrune::Environment::XIMSSAgent* agent);

    /// Puts @p host (with ":port" when it has one), @p login and @p password into the fields.
    void fill(const QString& host, const QString& login, const QString& password);
    QString host() const;
    QString login() const;
    Kestrune::Environment::XIMSSAgent* agent() const;
    Behaviour behaviour() const { return m_behaviour; }

    /// Stops and deletes the agent of a sign-in that has not completed (a new account only):
    /// the dialog calls it when it is closed, so that a late success adds no account.
    void abandonPendingSignIn();

    QIcon visiblePasswordIcon() const;
    QIcon hiddenPasswordIcon() const;

Q_SIGNALS:
    void connected();
    void X2AuthRequired(const XIMSS::X2Auth& x2auth);
    void state(AuthorizationStates states, const QString& text, const QString& comment);

public Q_SLOTS:
    void updateGui();
    void onLoginClicked();
    void onChangePassword();
    void onRecoverPassword();
    void onConnected();
    void onConnectionError(QNetworkReply::NetworkError errorCode, const QString& error);
    void onException(const QString& exception);
    void onShowPassword();
    void onPasswordTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool validateInput() const;
    void enableGui(bool enable);
    void updateState(AuthorizationStates states, const QString& comment);
    /// After a failed attempt: the fields are usable again and the password is ready to retype.
    void retry(const QString& message);

    SavingComboBox* m_cbHost = nullptr;
    SavingComboBox* m_cbUserName = nullptr;
    QLineEdit* m_lineEditPassword = nullptr;
    PrimaryButton* m_btnLogIn = nullptr;
    QLabelClickable* m_lblRecoverPassword = nullptr;

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    /// The agent of a new account's sign-in that is still under way (Login only).
    QPointer<Kestrune::Environment::XIMSSAgent> m_pendingAgent;
    /// Discards the agent of the attempt in flight when it fails; cut once it has signed in,
    /// so that a later loss of connection never takes the account away.
    QMetaObject::Connection m_discardOnError;
    Behaviour m_behaviour = Login;
    bool m_initialized = false;
    ThemeManager* m_theme = nullptr;
    QAction* m_showPasswordAction = nullptr;
    bool m_passwordShown = false;
};
