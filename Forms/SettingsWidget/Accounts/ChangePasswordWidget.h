#pragma once

#include <QtWidgets/QDialog>

class MainButton;
class PrimaryButton;
class QLabel;
class QLineEdit;
class TransactionErrorInfo;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Changes an account's password on the server ("passwordModify" with the current and the new
/// password). While the request is pending everything is disabled and the window does not
/// close. The passwords live only in the fields: they are never logged or stored here (the
/// agent keeps the new one as the account's password once the server took it).
class ChangePasswordWidget : public QDialog
{
    Q_OBJECT

public:
    enum WidgetState { CurrentPasswordEmpty = 0, Incomplete = 1, PasswordsMismatch = 2, Ready = 3 };
    Q_ENUM(WidgetState)

    /// @p agent is not owned.
    ChangePasswordWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr);
    ~ChangePasswordWidget() override;

    WidgetState widgetState() const;
    void setUiEnabled(bool enabled);

    QLineEdit* currentPasswordEdit() const { return m_current; }
    QLineEdit* newPasswordEdit() const { return m_new; }
    QLineEdit* reenterPasswordEdit() const { return m_reenter; }
    QLabel* errorLabel() const { return m_error; }
    PrimaryButton* changeButton() const { return m_change; }
    MainButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void onAcceptClicked();
    void onPasswordTextChanged();
    void onPasswordChanged(const TransactionErrorInfo& info);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void markError(bool error);

    Kestrune::Environment::XIMSSAgent* m_agent;
    bool m_closable = true;
    QLabel* m_info = nullptr;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_reenter = nullptr;
    QLabel* m_error = nullptr;
    MainButton* m_cancel = nullptr;
    PrimaryButton* m_change = nullptr;
};
