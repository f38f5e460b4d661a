#pragma once

#include "Agent/Modules/Contacts/ContactBooks.h"
#include "Transactions/Transaction.h"

#include <QObject>
#include <QSqlDatabase>
#include <xmlParser/xmlParser.h>

#include <functional>

class ContactsManager;

namespace Kestrune::Environment {
class XIMSSAgent;

/// "fileRead" (Low) of the own card, the vCard file "profile.vcf"; the card's "vCard" element
/// goes to the callback.
class tran_ReadVCard : public Transaction
{
public:
    using CardCallback = std::function<void(XMLNode card)>;
    tran_ReadVCard(CardCallback onCard, QObject* receiver, FinishCallback finish);

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    CardCallback m_onCard;
};

} // namespace Kestrune::Environment

/// The account owner's own card for the contacts plug-in: the stored card (table "Profile")
/// replaces the plug-in's default card when the plug-in initialises, and at every connection
/// "profile.vcf" is read from the server into the current card and stored. Each read ends
/// with AgentManager::ProfileUpdated(), whatever its outcome; at that signal (from any account)
/// the avatar cache takes the own card's photo. GUI thread: the read's answer, which arrives
/// on the account's worker, is handed over to it before the card or its row is touched.
class OwnCard : public QObject, public ContactBooks
{
    Q_OBJECT

public:
    OwnCard(ContactsManager* manager, const QSqlDatabase& database);

    /// Makes every contacts plug-in created from now on keep its own card. Idempotent.
    static void registerOwnCard();

    // ContactBooks
    void initializeBooks() override;
    void booksConnected() override;
    void booksDisconnected() override { }
    bool booksInMessage(QSharedPointer<InMessageBase>) override { return false; }
    QSharedPointer<Kestrune::Mail::Mailbox> defaultAddressBook() const override { return {}; }
    bool tryStoreLocal(QSharedPointer<UniquePeer>, QSharedPointer<Kestrune::Mail::Mailbox>) override { return false; }
    QSharedPointer<Peer> findStoredPeer(const QString&, int) const override { return {}; }

private:
    /// The end of a read, on this object's thread: the card stored when the read succeeded,
    /// then the picture and the profile signal whatever the outcome.
    void onProfileReadFinished(bool success, const QString& failure);
    void storeOwnCard();

    ContactsManager* m_manager;
    QSqlDatabase m_database;
};
