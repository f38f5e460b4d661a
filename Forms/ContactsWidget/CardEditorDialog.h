#pragma once

// The dialog around the card editor: it edits a full contact card or a directory record and
// writes the edits into the record it was given when Save is clicked. Storing the record is
// the caller's business.

#include "Types/Contacts/DirectoryPeer.h"
#include "Types/Contacts/ExtendedPeer.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QDialog>

namespace Kestrune::Environment {
class XIMSSAgent;
}
class CardEditForm;
class DirectoryPeerEditForm;
class QPushButton;
class QStackedWidget;

class CardEditorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CardEditorDialog(QWidget* parent = nullptr);

    void setExtendedPeer(QSharedPointer<ExtendedPeer> peer);
    /// A copy of @p peer as a new card (the own card of the profile panel).
    void setExtendedPeer(const Peer& peer);
    void setDirectoryPeer(QSharedPointer<DirectoryPeer> peer);
    CardEditForm* cardForm() const { return m_card; }
    DirectoryPeerEditForm* directoryForm() const { return m_directory; }
    QPushButton* saveButton() const { return m_save; }

    /// Edits the own card of @p agent's account in a modal editor over @p parent: the stored
    /// card, else a new one with @p card's address and name. Save writes it to the server (and,
    /// once there, into the account's "Profile" table); the account's manager then announces
    /// AgentManager::ProfileUpdated. An account without contacts cannot keep its card, which is
    /// said openly. True when the editor was saved.
    static bool editOwnCard(QWidget* parent, Kestrune::Environment::XIMSSAgent* agent, const Peer& card);

private Q_SLOTS:
    void onButtonSaveClicked();

private:
    QStackedWidget* m_pages = nullptr;
    CardEditForm* m_card = nullptr;
    DirectoryPeerEditForm* m_directory = nullptr;
    QPushButton* m_save = nullptr;
};
