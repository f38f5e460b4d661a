#pragma once

#include "Forms/Authorization/AuthorizationState.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class MainButton;
class PrimaryButton;
class QLabel;
class QLineEdit;
class X2AuthMethodsForm;

namespace XIMSS {
class X2AuthManager;
}

/// The two-factor start page: the user picks a method (and an address) and presses "Start".
class AuthFormX2AuthStart : public QWidget
{
    Q_OBJECT

public:
    explicit AuthFormX2AuthStart(QWidget* parent = nullptr);

    void init(XIMSS::X2AuthManager* manager);
    X2AuthMethodsForm* methodsForm() const { return m_methods; }

    /// The code page's subtitle for a started method (rich text; addresses are escaped).
    static QString confirmComment(const QString& selectedType, const QStringList& selectedAddresses,
        const QString& startedType, int addressIndex);

Q_SIGNALS:
    void state(AuthorizationStates states, const QString& text, const QString& comment);

public Q_SLOTS:
    void onStartClicked();
    void onCancelClicked();

private:
    void onNeedSecret(const QString& type, int addressIndex);
    void onServerError(const QString& text);

    X2AuthMethodsForm* m_methods = nullptr;
    QLabel* m_labelError = nullptr;
    MainButton* m_btnCancel = nullptr;
    PrimaryButton* m_btnStart = nullptr;
    QPointer<XIMSS::X2AuthManager> m_manager;
};

/// The two-factor code page: the code field, the attempts left, "Cancel" and "OK".
class AuthFormX2AuthConfirm : public QWidget
{
    Q_OBJECT

public:
    explicit AuthFormX2AuthConfirm(QWidget* parent = nullptr);

    void init(XIMSS::X2AuthManager* manager);

public Q_SLOTS:
    void onCancelClicked();
    void onConfirmClicked();
    void updateGui();
    void updateAttemptsCounter(int remainingAttempts);
    /// A refused code: the page says so under the new count, until the code is edited.
    void onIncorrectSecret(int remainingAttempts);

private:
    void enableGui(bool enable);
    bool validateInput() const;

    QLineEdit* m_lineEditSecret = nullptr;
    QLabel* m_labelCountEnterSecret = nullptr;
    QLabel* m_labelWrongSecret = nullptr;
    MainButton* m_btnCancel = nullptr;
    PrimaryButton* m_btnConfirm = nullptr;
    QPointer<XIMSS::X2AuthManager> m_manager;
};
