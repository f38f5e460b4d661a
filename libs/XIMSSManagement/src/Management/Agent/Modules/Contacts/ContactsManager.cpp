/*
 * Builds an account's contact books through factories registered for the whole process, then
 * drives them through the ContactBooks interface. The factories have to be set before a manager is
 * constructed, because only the constructor calls them. initialize() later loads the books and
 * subscribes the settings, and connection events and server messages are passed on to the books
 * that exist. A book that was not made stays a null pointer, which each forwarding method checks.
 * Apart from the books, the code limits vCard requests to one per address and day and removes
 * server datasets.
 */
#include "Agent/Modules/Contacts/ContactsManager.h"

#include "Agent/Modules/Contacts/ContactsSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/ApplicationSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/DirectoryRequests.h"
#include "Transactions/PresenceMessages.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QDebug>
#include <QPointer>

#include <tuple>

namespace {

// A function-local static is built at first use, so a setter may run at any point of the program's
// start-up. The one slot serves the managers of all accounts.
ContactsManager::DatabasePreparer& databasePreparer()
{
    static ContactsManager::DatabasePreparer preparer;
    return preparer;
}

ContactsManager::BooksFactory& booksFactory()
{
    static ContactsManager::BooksFactory factory;
    return factory;
}

ContactsManager::RosterFactory& rosterFactory()
{
    static ContactsManager::RosterFactory factory;
    return factory;
}

// Has the same type as booksFactory() but a slot of its own, so either kind of book can be absent
// without the other.
ContactsManager::BooksFactory& domainBookFactory()
{
    static ContactsManager::BooksFactory factory;
    return factory;
}

ContactsManager::BooksFactory& directoryBookFactory()
{
    static ContactsManager::BooksFactory factory;
    return factory;
}

ContactsManager::BooksFactory& ownCardFactory()
{
    static ContactsManager::BooksFactory factory;
    return factory;
}

} // namespace

// The order matters: the preparer runs before any factory gets the database, and the settings and
// profile exist before the factories receive this half-built manager. Without an open database no
// factory runs and the book pointers stay null.
ContactsManager::ContactsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : ModulePluginBase(agent, AgentModules::Module::Contacts, QStringLiteral("contacts"), parent)
{
    if (databasePreparer() && moduleDatabase().isOpen())
        databasePreparer()(moduleDatabase());
    m_settings = QSharedPointer<ContactsSettings>::create(agent);
    const auto info = agent ? agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
    m_profile = QSharedPointer<Profile>::create(
        info ? info->getUserName() : QString(), info ? info->getRealName() : QString());
    createRoster();
    if (booksFactory() && moduleDatabase().isOpen()) {
        m_books = booksFactory()(agent, moduleDatabase(), this);
        // The factory returns a plain QObject, so the interface is found by a cross-cast. If that
        // fails, getAddressBook() still returns the object, but no events or messages reach it.
        m_booksInterface = dynamic_cast<ContactBooks*>(m_books);
        if (m_books && !m_booksInterface) {
            qWarning().noquote() << QStringLiteral("The contact books are not ContactBooks!");
        }
    }
    createDomainBook();
    createDirectoryBook();
    createOwnCard();
}

void ContactsManager::setOwnCardFactory(BooksFactory factory)
{
    ownCardFactory() = std::move(factory);
}

void ContactsManager::createOwnCard()
{
    if (ownCardFactory() && moduleDatabase().isOpen()) {
        m_ownCard = ownCardFactory()(agent(), moduleDatabase(), this);
        m_ownCardBooks = dynamic_cast<ContactBooks*>(m_ownCard);
    }
}

// The account's address is part of the key, so accounts that share the settings store keep
// separate request times.
QString ContactsManager::settingKeyForLastPhotoUpdateTime() const
{
    return QStringLiteral("ContactsPeerModel/%1/LastAvatarUpdateDate").arg(agent() ? agent()->peer() : QString());
}

void ContactsManager::readLastPhotoUpdateTime()
{
    const QMap<QString, QVariant> stored
        = ApplicationSettings::instance()->readMap<QString, QVariant>(settingKeyForLastPhotoUpdateTime());
    m_photoRequests.clear();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // A value that is no time counts as never asked.
        m_photoRequests.insert(it.key(), it.value().toDateTime());
    }
}

void ContactsManager::saveLastPhotoUpdateTime() const
{
    ApplicationSettings* settings = ApplicationSettings::instance();
    const QString key = settingKeyForLastPhotoUpdateTime();
    // The old group goes first, or addresses that are no longer in the map would keep their stored
    // times.
    settings->remove(key);
    settings->beginGroup(key);
    for (auto it = m_photoRequests.cbegin(); it != m_photoRequests.cend(); ++it) {
        settings->setValue(it.key(), it.value());
    }
    settings->endGroup();
}

void ContactsManager::updatePhotoIfNeeded(const QString& address)
{
    if (address.isEmpty() || !agent() || agent()->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // An address never asked for gives a null time and passes the check below. Asked at 23:50 and
    // again at 00:10, daysTo() is 1 and the request goes out; asked at 00:10 and again at 23:50
    // the same day, it is 0 and nothing is sent. A stored time in the future gives a negative
    // count and also sends nothing.
    const QDateTime last = m_photoRequests.value(address);
    // Once a calendar day: a local midnight between the two requests, not 24 hours.
    if (!last.isNull() && last.date().daysTo(now.date()) <= 0) {
        return;
    }
    // Noted before the answer comes, so repeated calls send no second request meanwhile. A request
    // that fails still counts for the day.
    m_photoRequests.insert(address, now);
    agent()->startTransaction(new tran_IqGetVCard(address));
}

void ContactsManager::clearContactGroupBy(const QString& name)
{
    if (name.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument 'name' is null or empty!");
        return;
    }
    if (!agent()) {
        return;
    }
    // The completion may run after the plug-in is destroyed; the guarded pointer is null then and
    // the signal is skipped. The name is captured by value for the same reason.
    QPointer<ContactsManager> self(this);
    auto* request = new tran_DatasetRemove(name, this, [self, name](Transaction* transaction) {
        if (!transaction) {
            qWarning().noquote() << QStringLiteral("Input agument 'transaction' equal nullptr!");
            return;
        }
        if (!transaction->isSuccess()) {
            qWarning().noquote() << QStringLiteral("The dataset '%1' was not removed on the server").arg(name);
        }
        // The local copy goes whatever the server said.
        if (self) {
            Q_EMIT self->clearedContactGroupBy(name);
        }
    });
    request->setPriority(Transaction::High);
    agent()->startTransaction(request);
}

// Affects only managers constructed afterwards; existing ones keep the books they have.
void ContactsManager::setBooksFactory(BooksFactory factory)
{
    booksFactory() = std::move(factory);
}

void ContactsManager::setRosterFactory(RosterFactory factory)
{
    rosterFactory() = std::move(factory);
}

void ContactsManager::createRoster()
{
    // The roster comes first: the books that follow may look its members up.
    if (rosterFactory() && moduleDatabase().isOpen()) {
        // The factory hands over both pointers, as the header only declares RosterManager and no
        // cast to ContactBooks is made here.
        std::tie(m_roster, m_rosterBooks) = rosterFactory()(agent(), moduleDatabase(), this);
    }
}

void ContactsManager::setDomainBookFactory(BooksFactory factory)
{
    domainBookFactory() = std::move(factory);
}

void ContactsManager::createDomainBook()
{
    if (domainBookFactory() && moduleDatabase().isOpen()) {
        m_domainBook = domainBookFactory()(agent(), moduleDatabase(), this);
        m_domainBooks = dynamic_cast<ContactBooks*>(m_domainBook);
    }
}

void ContactsManager::setDirectoryBookFactory(BooksFactory factory)
{
    directoryBookFactory() = std::move(factory);
}

void ContactsManager::createDirectoryBook()
{
    if (directoryBookFactory() && moduleDatabase().isOpen()) {
        m_directoryBook = directoryBookFactory()(agent(), moduleDatabase(), this);
        m_directoryBooks = dynamic_cast<ContactBooks*>(m_directoryBook);
    }
}

// Ends the subscription that initialize() made. The preference plug-in may be missing, hence the
// null check.
ContactsManager::~ContactsManager()
{
    if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
        prefs->unsubscribe(m_settings);
    }
}

// Runs after construction, when all the books exist. The own card loads first and the roster
// before the address books; the settings subscribe last, so preferences reported during the
// subscription find the books already loaded.
void ContactsManager::initialize()
{
    if (m_ownCardBooks)
        m_ownCardBooks->initializeBooks();
    if (m_rosterBooks)
        m_rosterBooks->initializeBooks();
    if (m_booksInterface)
        m_booksInterface->initializeBooks();
    if (m_domainBooks)
        m_domainBooks->initializeBooks();
    if (m_directoryBooks)
        m_directoryBooks->initializeBooks();
    // The store reports at once the preferences it already holds.
    if (auto* prefs = agent() ? agent()->getPlugin<PrefSettingsManager>() : nullptr) {
        prefs->subscribe(m_settings);
    }
}

void ContactsManager::processConnected()
{
    if (m_ownCardBooks)
        m_ownCardBooks->booksConnected();
    if (m_rosterBooks)
        m_rosterBooks->booksConnected();
    if (m_booksInterface)
        m_booksInterface->booksConnected();
    if (m_directoryBooks)
        m_directoryBooks->booksConnected();
}

void ContactsManager::processRestored()
{
    // A restored connection counts as a new sign-in: the books get booksConnected() again and need
    // to cope with repeated calls.
    processConnected();
}

void ContactsManager::processDisconnected()
{
    if (m_rosterBooks)
        m_rosterBooks->booksDisconnected();
    if (m_booksInterface)
        m_booksInterface->booksDisconnected();
    if (m_domainBooks)
        m_domainBooks->booksDisconnected();
    if (m_directoryBooks)
        m_directoryBooks->booksDisconnected();
}

void ContactsManager::setDatabasePreparer(DatabasePreparer preparer)
{
    databasePreparer() = std::move(preparer);
}

// A message taken by the address books stops here. Otherwise both the roster and the domain
// directory see it, and their results are ignored, so neither can hide it from the other.
bool ContactsManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    if (m_booksInterface && m_booksInterface->booksInMessage(message)) {
        return false;
    }
    if (m_rosterBooks) {
        m_rosterBooks->booksInMessage(message);
    }
    if (m_domainBooks) {
        m_domainBooks->booksInMessage(message);
    }
    return false;
}
