#pragma once

// One member row of the group editor: the member's name and e-mail address, each completing
// from the current account's contacts.

#include <QtWidgets/QWidget>

class QLineEdit;

class GroupContactForm : public QWidget
{
    Q_OBJECT

public:
    explicit GroupContactForm(QWidget* parent = nullptr);

    void setUser(const QString& user);
    QString user() const;
    void setEmail(const QString& email);
    QString email() const;

public Q_SLOTS:
    /// A chosen completion ("Name <address>") fills both fields.
    void onCompleterActivated(const QString& text);

private:
    QLineEdit* m_user = nullptr;
    QLineEdit* m_email = nullptr;
};
