#pragma once

// Stand-in of the sign-in dialog until the sign-in issue provides it: a dialog under
// the real name that the profile panel runs to add an account.

#include <QtWidgets/QDialog>

class AuthorizationForm : public QDialog
{
    Q_OBJECT

public:
    explicit AuthorizationForm(QWidget* parent = nullptr);
};
