#pragma once

#include <QtCore/QMetaObject>
#include <QtWidgets/QDialog>

class MainButton;
class PrimaryButton;
class QLineEdit;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Sets the backup address to which the server sends password-recovery mail; the server asks
/// for the account's password with it. The dialog closes once the account's settings report
/// the new address, and says so when they report a failure.
class RecoveryPasswordEmailDialog : public QDialog
{
    Q_OBJECT

public:
    /// @p agent is not owned.
    RecoveryPasswordEmailDialog(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr);
    ~RecoveryPasswordEmailDialog() override;

    /// The address typed.
    QString recoveryPasswordEmail() const;

    QLineEdit* emailEdit() const { return m_email; }
    QLineEdit* passwordEdit() const { return m_password; }
    PrimaryButton* saveButton() const { return m_save; }

public Q_SLOTS:
    void onButtonSaveClicked();
    void onTextChanged(const QString& text);

private:
    void onRecoveryChanged(const QString& address);

    Kestrune::Environment::XIMSSAgent* m_agent;
    QMetaObject::Connection m_pending;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    MainButton* m_cancel = nullptr;
    PrimaryButton* m_save = nullptr;
};
