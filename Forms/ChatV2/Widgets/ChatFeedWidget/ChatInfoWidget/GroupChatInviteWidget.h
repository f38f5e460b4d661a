#pragma once

#include "Types/Contacts/Peer.h"

#include <QtWidgets/QWidget>

class ContactsPeerModelCompleter;
class Ui_GroupChatInviteWidget;

/// The panel in which the user picks contacts to add to a group: "Add members", an
/// "Add by Link" entry shown while nobody is picked, a round accept button and a contact
/// picker. It sends nothing: the owner reads users() on accepted().
class GroupChatInviteWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GroupChatInviteWidget(QWidget* parent = nullptr);
    ~GroupChatInviteWidget() override;

    void setModel(ContactsPeerModelCompleter* model);
    void setAddByLinkVisible(bool visible);
    QList<Peer> users() const;

Q_SIGNALS:
    void accepted();
    void inviteLinkButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void resolveButtonState();

private:
    Ui_GroupChatInviteWidget* ui;
    bool m_addByLinkVisible = true;
};
