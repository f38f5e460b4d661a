#pragma once

#include <QtWidgets/QDialog>

class MainButton;
class PrimaryButton;
class QLabel;
class QLineEdit;

/// Asks twice for the password of a key and certificate that the server is to create:
/// accepted only for a non-empty password typed the same in both fields.
class CertificateGenerateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CertificateGenerateDialog(QWidget* parent = nullptr);
    ~CertificateGenerateDialog() override;

    /// The accepted password; empty until OK.
    QString password() const { return m_password; }

    QLineEdit* passwordEdit() const { return m_password1; }
    QLineEdit* repeatEdit() const { return m_password2; }
    QLabel* errorLabel() const { return m_error; }
    PrimaryButton* okButton() const { return m_ok; }
    MainButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void onOkButtonClicked();

private:
    QLineEdit* m_password1 = nullptr;
    QLineEdit* m_password2 = nullptr;
    QLabel* m_error = nullptr;
    PrimaryButton* m_ok = nullptr;
    MainButton* m_cancel = nullptr;
    QString m_password;
};
