#pragma once

// Stand-in of the redirect recipients dialog until the body widgets land: the recipients
// are typed as addresses separated by commas.

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QLineEdit;

class MailRedirectSelectorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MailRedirectSelectorDialog(QWidget* parent);

    /// The chosen recipients' bare addresses.
    QStringList getEmailsList() const;

private:
    QLineEdit* _addresses = nullptr;
};
