#pragma once

#include <QtCore/QVector>
#include <QtWidgets/QWidget>
#include <memory>

class LoadingWidget;
class PrimaryButton;
class QFontIconLabel;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSpacerItem;
class TransactionErrorInfo;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The form of SmimeUnlockWidget.
class Ui_SmimeUnlockWidget
{
public:
    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);

    QGridLayout* gridLayout = nullptr;
    QFontIconLabel* lblLockIcon = nullptr;
    QLabel* lblEncInfo = nullptr;
    QLabel* lblEncTip = nullptr;
    QHBoxLayout* layoutInput = nullptr;
    QLineEdit* lePasswordInput = nullptr;
    PrimaryButton* btnEncUnlock = nullptr;
    QLabel* lblUnlockFail = nullptr;
    QFrame* frameProgress = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lblUnlockProgress = nullptr;
    LoadingWidget* animation = nullptr;
};

/// The panel shown in place of an encrypted message while the account's S/MIME
/// key is locked: the user types the key's password and presses Unlock (or
/// Return); the agent asks the server, and the panel reports success through
/// trySmimeUnlock() or shows the server's error under the field.
///
/// The password field is emptied after every answer, success or failure, and
/// the password never reaches a log.
class SmimeUnlockWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SmimeUnlockWidget(QWidget* parent = nullptr);
    ~SmimeUnlockWidget() override;

    /// Binds the panel to an account's agent (null unbinds); the former agent's
    /// signals no longer reach it.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    /// Back to idle: empty field and error, enabled controls, no progress line.
    void resetForm();
    const Ui_SmimeUnlockWidget& form() const { return *ui; }

Q_SIGNALS:
    /// The key is unlocked; present the message again.
    void trySmimeUnlock();
    /// The server refused the password or the request failed; the error is shown.
    void smimeUnlockFailed();

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onUnlockClicked();

private:
    void onUnlockSuccess();
    void onUnlockFail(const TransactionErrorInfo& error);

    std::unique_ptr<Ui_SmimeUnlockWidget> ui;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QVector<QMetaObject::Connection> m_connections;
};
