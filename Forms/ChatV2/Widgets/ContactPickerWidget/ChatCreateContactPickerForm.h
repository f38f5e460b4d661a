#pragma once

#include "Types/Contacts/Peer.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class ContactsPeerModelCompleter;
class Ui_ChatCreateContactPickerForm;

/// The "Choose participants" page of group creation: a titled contact picker whose list
/// scrolls by the form's own right edge.
class ChatCreateContactPickerForm : public QWidget
{
    Q_OBJECT

public:
    /// Takes @p completer as its child.
    ChatCreateContactPickerForm(ContactsPeerModelCompleter* completer, QWidget* parent = nullptr);
    ~ChatCreateContactPickerForm() override;

    void setUsers(const QStringList& addresses);
    QList<Peer> users() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui_ChatCreateContactPickerForm* ui;
};
