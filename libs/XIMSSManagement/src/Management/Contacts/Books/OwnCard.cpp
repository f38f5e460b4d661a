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
    QPointer<OwnCard> self(this);
    agent->startTransaction(new Kestrune::Environment::tran_ReadVCard(
        [self](XMLNode card) {
            // The card that is current when the answer comes is filled in place.
            if (self) {
                if (const QSharedPointer<Profile> own = self->m_manager->getProfile()) {
                    own->fillVCard(card);
                }
            }
        },
        this, [this](Transaction* transaction) { onProfileReadFinished(transaction); }));
}

void OwnCard::onProfileReadFinished(Transaction* transaction)
{
    // The card is told on the GUI thread, the account's picture made from it first: whoever
    // hears of the new card finds its picture in the avatar cache already (the pixmap is made
    // on the GUI thread, the only one that may).
    onOwnThread(this, [this]() {
        AvatarStorage::instance()->updateAvatar(m_manager->getProfile());
        Q_EMIT AgentManager::instance()->ProfileUpdated();
    });
    if (!transaction || !transaction->isSuccess()) {
        if (transaction) {
            qCritical().noquote() << TransactionErrorInfo(transaction).toQString();
        }
        return;
    }
    const QSharedPointer<Profile> own = m_manager->getProfile();
    ProfileDbProvider table(m_database);
    // The table keeps one row per own address.
    const bool stored = !own || (table.select().isEmpty() ? table.insert(own) : table.insertOrUpdate(own));
    if (!stored) {
        qCritical().noquote() << DBErrorInfo(table.lastError()).toQString();
    }
}
