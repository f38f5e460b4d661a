#include "Contacts/Books/OwnCard.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/Tables/ProfileDbProvider.h"
#include "Database/ErrorInfo.h"
#include "Transactions/FileMessages.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Contacts/Profile.h"

#include <QDebug>
#include <QPointer>

namespace Kestrune::Environment {

namespace {

class OutMsg_ReadVCard : public OutMessageBase
{
public:
    OutMsg_ReadVCard()
        : OutMessageBase(QStringLiteral("fileRead"))
    {
    }
    void applyToXML(XMLNode element) const override
    {
        element.addAttribute("type", "vcard");
        element.addAttribute("fileName", "profile.vcf");
    }
};

} // namespace

tran_ReadVCard::tran_ReadVCard(CardCallback onCard, QObject* receiver, FinishCallback finish)
    : Transaction(Low, receiver, std::move(finish), new OutMsg_ReadVCard())
    , m_onCard(std::move(onCard))
{
}

void tran_ReadVCard::processInMessageCore(QSharedPointer<InMessageBase> message)
{
    const auto data = message.dynamicCast<InMsg_FileData>();
    if (!data || !m_onCard) {
        return;
    }
    const XMLNode card = data->rawXml().getChildNode("vCard");
    if (!card.isEmpty()) {
        m_onCard(card);
    }
}

} // namespace Kestrune::Environment

OwnCard::OwnCard(ContactsManager* manager, const QSqlDatabase& database)
    : QObject(manager)
    , m_manager(manager)
    , m_database(database)
{
    // Whichever account's card changed, this account's picture follows its own card.
    connect(AgentManager::instance(), &AgentManager::ProfileUpdated, this,
        [this]() { AvatarStorage::instance()->updateAvatar(m_manager->getProfile()); });
}

void OwnCard::registerOwnCard()
{
    ContactsManager::setOwnCardFactory([](Kestrune::Environment::XIMSSAgent*, const QSqlDatabase& database,
                                           ContactsManager* manager) { return new OwnCard(manager, database); });
}

void OwnCard::initializeBooks()
{
    ProfileDbProvider table(m_database);
    const auto rows = table.select();
    if (table.isError()) {
        qCritical().noquote() << QStringLiteral("Select failed! ") << DBErrorInfo(table.lastError()).toQString();
        return;
    }
    if (!rows.isEmpty()) {
        m_manager->setProfile(rows.first());
    }
}

void OwnCard::booksConnected()
{
    Kestrune::Environment::XIMSSAgent* agent = m_manager->agent();
    if (!agent) {
        return;
    }
    // The read completes on the account's worker; the card, its row (this account's contacts
    // connection, shared with the address books on the GUI thread) and the picture are all
    // handled on this object's thread, in the order the read delivered them.
    QPointer<OwnCard> self(this);
    agent->startTransaction(new Kestrune::Environment::tran_ReadVCard(
        [self](XMLNode card) {
            onOwnThread(self, [self, card]() {
                // The card that is current when the answer comes is filled in place.
                if (self) {
                    if (const QSharedPointer<Profile> own = self->m_manager->getProfile()) {
                        own->fillVCard(card);
                    }
                }
            });
        },
        this,
        [self](Transaction* transaction) {
            const bool success = transaction && transaction->isSuccess();
            const QString failure = transaction && !success ? TransactionErrorInfo(transaction).toQString() : QString();
            onOwnThread(self, [self, success, failure]() {
                if (self) {
                    self->onProfileReadFinished(success, failure);
                }
            });
        }));
}

void OwnCard::onProfileReadFinished(bool success, const QString& failure)
{
    if (!failure.isEmpty()) {
        qCritical().noquote() << failure;
    }
    if (success) {
        storeOwnCard();
    }
    // The account's picture is made from the card first (the pixmap is made on the GUI
    // thread, the only one that may): whoever hears of the new card finds its picture in the
    // avatar cache already.
    AvatarStorage::instance()->updateAvatar(m_manager->getProfile());
    Q_EMIT AgentManager::instance()->ProfileUpdated();
}

void OwnCard::storeOwnCard()
{
    const QSharedPointer<Profile> own = m_manager->getProfile();
    ProfileDbProvider table(m_database);
    // The table keeps one row per own address.
    const bool stored = !own || (table.select().isEmpty() ? table.insert(own) : table.insertOrUpdate(own));
    if (!stored) {
        qCritical().noquote() << DBErrorInfo(table.lastError()).toQString();
    }
}
