#pragma once

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class MainButton;
class PeerListSelectorWidget;
class PrimaryButton;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

/// The widgets of the redirect recipients dialog.
struct Ui_MailRedirectSelectorDialog
{
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label = nullptr;
    PeerListSelectorWidget* contactSelector = nullptr;
    QFrame* frameButtons = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    PrimaryButton* toolButtonOk = nullptr;
    MainButton* toolButtonCancel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

/// Asks for the recipients of a redirect. The addresses are taken and checked by the
/// embedded contact selector; accepted with "Ok" (also with no address chosen).
class MailRedirectSelectorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MailRedirectSelectorDialog(QWidget* parent = nullptr);
    ~MailRedirectSelectorDialog() override;

    /// The chosen recipients' bare addresses, in the selector's order.
    QStringList getEmailsList() const;
    const Ui_MailRedirectSelectorDialog& form() const { return *ui; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui_MailRedirectSelectorDialog* ui = nullptr;
};
