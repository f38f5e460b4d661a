#pragma once

#include "Forms/Authorization/AuthorizationState.h"

#include "Types/Agent/XIMSSX2Auth.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>

class AuthFormLogin;
class AuthFormRecoverPassword;
class AuthFormX2AuthConfirm;
class AuthFormX2AuthStart;
class QLabel;
class QStackedWidgetExt;
class QVBoxLayout;

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace XIMSS {
class X2AuthManager;
}

/// The modal sign-in dialog: a logo, a title and a subtitle above four pages (sign-in, the
/// two second-factor pages, password recovery). The pages report through their state
/// signal; only setState() turns that into the current page and the header texts.
class AuthorizationForm : public QDialog
{
    Q_OBJECT

public:
    /// Adds an account.
    explicit AuthorizationForm(QWidget* parent = nullptr);
    /// Re-enters the password of @p agent's account.
    explicit AuthorizationForm(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr);
    /// Gives the second factor of @p agent's login.
    AuthorizationForm(Kestrune::Environment::XIMSSAgent* agent, const XIMSS::X2Auth& x2auth, QWidget* parent = nullptr);
    ~AuthorizationForm() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    AuthFormLogin* loginPage() const { return m_loginPage; }
    AuthFormX2AuthStart* x2StartPage() const { return m_x2StartPage; }
    AuthFormX2AuthConfirm* x2ConfirmPage() const { return m_x2ConfirmPage; }
    AuthFormRecoverPassword* recoverPasswordPage() const { return m_recoverPasswordPage; }
    XIMSS::X2AuthManager* x2AuthManager() const { return m_x2AuthManager; }

public Q_SLOTS:
    void setState(AuthorizationStates states, const QString& text, const QString& comment);
    void onConnected();
    void onX2AuthRequired(const XIMSS::X2Auth& x2auth);
    /// Closing the dialog abandons a new account's sign-in that is still under way.
    void reject() override;

private:
    void buildForm();
    void initGui();
    void initX2A(Kestrune::Environment::XIMSSAgent* agent, const XIMSS::X2Auth& x2auth);

    QVBoxLayout* m_verticalLayout = nullptr;
    QVBoxLayout* m_headerLayout = nullptr;
    QLabel* m_lblLogo = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QStackedWidgetExt* m_stackedWidget = nullptr;
    AuthFormLogin* m_loginPage = nullptr;
    AuthFormX2AuthStart* m_x2StartPage = nullptr;
    AuthFormX2AuthConfirm* m_x2ConfirmPage = nullptr;
    AuthFormRecoverPassword* m_recoverPasswordPage = nullptr;

    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    XIMSS::X2AuthManager* m_x2AuthManager = nullptr;
};
