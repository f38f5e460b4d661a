/*
 * Shows either the full card form or the directory contact form in one dialog, with a shared Save
 * button that writes the visible page and accepts. The setters choose the page, so one of them is
 * called before the dialog is run. editOwnCard() uses the same dialog for the account's own card:
 * it finds or creates the profile, lets the user edit it and sends it off with a write command. A
 * startup hook registers that function for callers outside this module.
 */
#include "Forms/ContactsWidget/CardEditorDialog.h"

#include "Forms/ContactsWidget/CardEditForm.h"
#include "Forms/ContactsWidget/ContactsStyle.h"
#include "Forms/ContactsWidget/DirectoryPeerEditForm.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Commands/ProfileCommands.h"
#include "Contacts/Tables/ProfileDbProvider.h"
#include "OwnCardEditor.h"
#include "Types/Contacts/Profile.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

CardEditorDialog::CardEditorDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CardEditorDialog"));
    setWindowTitle(tr("Edit Contact"));
    resize(500, 600);
    setStyleSheet(ContactsStyle::styleSheet());
    setMinimumSize(500, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    m_pages = new QStackedWidget(this);
    m_card = new CardEditForm(m_pages);
    m_directory = new DirectoryPeerEditForm(m_pages);
    m_pages->addWidget(m_card);
    m_pages->addWidget(m_directory);
    layout->addWidget(m_pages, 1);
    m_save = ContactsStyle::addSaveCancelRow(this, layout);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &CardEditorDialog::onButtonSaveClicked);
    // Save follows the card's validity, so it is disabled while a birthday is incomplete.
    connect(m_card, &CardEditForm::validityChanged, this,
        [this](CardEditForm::InputValidity validity) { m_save->setEnabled(validity == CardEditForm::Valid); });
}

void CardEditorDialog::setExtendedPeer(QSharedPointer<ExtendedPeer> peer)
{
    m_card->setExtendedPeer(std::move(peer));
    m_pages->setCurrentWidget(m_card);
}

// Edits a copy, so the caller's contact stays unchanged whatever the user does. A full card is
// recognised by its dynamic type and copied with all its details; otherwise a new card is built
// from the address and name.
void CardEditorDialog::setExtendedPeer(const Peer& peer)
{
    if (const auto* card = dynamic_cast<const ExtendedPeer*>(&peer))
        setExtendedPeer(QSharedPointer<ExtendedPeer>::create(*card));
    else
        m_card->setPeer(QSharedPointer<Peer>::create(peer));
    m_pages->setCurrentWidget(m_card);
}

void CardEditorDialog::setDirectoryPeer(QSharedPointer<DirectoryPeer> peer)
{
    m_directory->setPeer(std::move(peer));
    m_pages->setCurrentWidget(m_directory);
}

// The validity is checked here as well because the form's save() would return without writing, and
// accept() would then close the dialog as if it had saved.
void CardEditorDialog::onButtonSaveClicked()
{
    if (m_pages->currentWidget() == m_directory) {
        m_directory->save();
    } else {
        if (m_card->validity() != CardEditForm::Valid)
            return;
        m_card->save();
    }
    accept();
}

// Returns false only when the user cancels. True means the edit was confirmed, not that the
// profile was stored.
bool CardEditorDialog::editOwnCard(QWidget* parent, Kestrune::Environment::XIMSSAgent* agent, const Peer& card)
{
    ContactsManager* contacts = agent ? agent->getPlugin<ContactsManager>() : nullptr;
    QSharedPointer<Profile> profile;
    if (contacts) {
        // The profile is matched by address; if several match, the last one is used.
        for (const QSharedPointer<Profile>& stored : ProfileDbProvider(contacts->getDbEngine()).select())
            if (stored && stored->getPeer() == card.getPeer())
                profile = stored;
    }
    // With no agent or no stored profile, editing starts from a new one that has just the card's
    // address and name.
    if (!profile)
        profile = QSharedPointer<Profile>::create(card.getPeer(), card.getDisplayName());
    CardEditorDialog editor(parent);
    editor.setWindowTitle(tr("Edit Profile"));
    // The cast shares the object, so the form's save() writes straight into the profile that is
    // passed to the command below.
    editor.setExtendedPeer(profile.staticCast<ExtendedPeer>());
    if (editor.exec() != QDialog::Accepted)
        return false;
    ProfileWrite* command = ProfileWrite::create(contacts, profile);
    if (!command) {
        StyledMessageBox::information(parent, tr("Profile not saved"),
            tr("This account keeps no contacts, so its own card cannot be saved. Your changes were not kept."));
        return true;
    }
    connect(command, &AbstractCommand::finished, AgentManager::instance(), &AgentManager::ProfileUpdated);
    // The own card has no journal: written while offline it would be lost without a word.
    connect(command, &AbstractCommand::failed, parent, [parent, agent] {
        // The state is read when the failure arrives, not when the command starts.
        if (agent->state() != Kestrune::Environment::XIMSSAgent::Authorized)
            StyledMessageBox::information(parent, tr("Profile not saved"),
                tr("Maerlune is not connected to the server, so your own card cannot be saved now. Your changes were "
                   "not kept."));
    });
    // Started after both connections are made, so that even an immediate result reaches them.
    command->exec();
    return true;
}

namespace {

/// The pages outside this module (the settings window's accounts tab) edit the own card through
/// the SDK's slot; it is filled as soon as this library is loaded, whichever page comes first.
class ContactsOwnCardEditor : public OwnCardEditor::Editor
{
public:
    bool editOwnCard(QWidget* parent, Kestrune::Environment::XIMSSAgent* agent, const Peer& card) override
    {
        return CardEditorDialog::editOwnCard(parent, agent, card);
    }
};

void installOwnCardEditor()
{
    OwnCardEditor::Instance().installEditor(QSharedPointer<ContactsOwnCardEditor>::create());
}

} // namespace

// Runs the function when the application object is created, or at once if the library is loaded
// after that.
Q_COREAPP_STARTUP_FUNCTION(installOwnCardEditor)
