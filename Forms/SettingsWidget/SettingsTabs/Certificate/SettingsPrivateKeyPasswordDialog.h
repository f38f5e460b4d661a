#pragma once

#include <QtWidgets/QDialog>

class MainButton;
class PrimaryButton;
class QLineEdit;

/// Asks for the password of the S/MIME key that the server keeps for the account. The
/// password is held only in memory; an empty one is passed on (the server refuses it).
class SettingsPrivateKeyPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsPrivateKeyPasswordDialog(QWidget* parent = nullptr);
    ~SettingsPrivateKeyPasswordDialog() override;

    /// The accepted password; empty until OK and after Cancel.
    QString password() const { return m_password; }

    QLineEdit* passwordEdit() const { return m_edit; }
    PrimaryButton* okButton() const { return m_ok; }
    MainButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void onOkButtonClicked();
    void onCancelButtonClicked();

private:
    QLineEdit* m_edit = nullptr;
    PrimaryButton* m_ok = nullptr;
    MainButton* m_cancel = nullptr;
    QString m_password;
};
