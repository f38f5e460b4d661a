#pragma once

// The dialog that names a contact to add to the friends list (add mode) or a new roster group
// for a friend (update mode). It only chooses: the caller reads selectedPeer() and
// selectedGroup() after an accepted exec() and sends the roster command.

#include "Types/Contacts/Peer.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

class ContactsManager;
class QAction;
class QLineEdit;
class QPushButton;

class PeerSubscribeDialog : public QDialog
{
    Q_OBJECT

public:
    /// Add mode, for the friends of @p contacts' account.
    explicit PeerSubscribeDialog(ContactsManager* contacts, QWidget* parent = nullptr);
    /// Update mode: @p peer is fixed, only its group @p group is edited.
    PeerSubscribeDialog(ContactsManager* contacts, QSharedPointer<Peer> peer, const QString& group, QWidget* parent);

    QSharedPointer<Peer> selectedPeer() const { return m_peer; }
    QString selectedGroup() const { return m_group; }
    /// The roster's group names, each once, in roster order.
    static QStringList rosterGroups(ContactsManager* contacts);

    QLineEdit* emailLine() const { return m_email; }
    QLineEdit* groupLine() const { return m_groupLine; }
    QPushButton* confirmButton() const { return m_confirm; }

public Q_SLOTS:
    void onPeerSelected(QSharedPointer<Peer> peer);
    void onConfirmClicked();

private:
    void init();
    void warn(const QString& title, const QString& text);

    ContactsManager* m_contacts = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_groupLine = nullptr;
    QPushButton* m_confirm = nullptr;
    QSharedPointer<Peer> m_peer;
    QString m_group;
    bool m_addMode = true;
};
