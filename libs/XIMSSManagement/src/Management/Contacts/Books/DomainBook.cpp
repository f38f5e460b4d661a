#include "Contacts/Books/DomainBook.h"

#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/Modules/Contacts/ContactsSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/DomainBookReader.h"
#include "Contacts/Tables/DomainFolderDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/AclRequests.h"
#include "Transactions/OwnThread.h"
#include "Transactions/PresenceMessages.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Transactions/TransactionQueue.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QSqlError>
#include <QThread>
#include <QVector>

#include <cstdlib>

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

DomainBook::DomainBook(XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_database(database)
    , m_queue(
          agent ? std::make_unique<TransactionQueue>(agent) : std::make_unique<TransactionQueue>([](Transaction*) {}))
    , m_peers(std::make_unique<DomainPeerDbProvider>(database))
    , m_folders(std::make_unique<DomainFolderDbProvider>(database))
{
    if (!m_peers->prepare() || !m_folders->prepare()) {
        const DBErrorInfo info(m_peers->isError() ? m_peers->lastError() : m_folders->lastError());
        qCritical("%s", qPrintable(info.toQString()));
        Q_EMIT error(createDefaultNotifycationDbError(info));
        std::exit(1);
    }
}

DomainBook::~DomainBook() = default;

void DomainBook::registerBook()
{
    ContactsManager::setDomainBookFactory(
        [](XIMSSAgent* agent, const QSqlDatabase& database, ContactsManager* manager) {
            auto* book = new DomainBook(agent, database, manager);
            if (agent) {
                connect(book, &DomainBook::error, agent, &XIMSSAgent::error);
            }
            const QSharedPointer<ContactsSettings> settings = manager->getSettings();
            if (settings) {
                settings->setCurrentDirectoryBooks(book->localFolders());
                connect(settings.data(), &ContactsSettings::newDirectoryBook, book, &DomainBook::createFolderLocal);
                connect(settings.data(), &ContactsSettings::removedDirectoryBook, book, &DomainBook::removeFolderLocal);
            }
            // The domain directory starts when the user's preferences have been read, after the
            // settings' own handler of the same signal.
            if (auto* prefs = agent ? agent->getPlugin<PrefSettingsManager>() : nullptr) {
                QPointer<ContactsSettings> observed(settings.data());
                connect(prefs, &PrefSettingsManager::readCustomSettingsCompleted, book, [book, observed]() {
                    book->setEnableDomainBook(observed && observed->enableDomainBooks());
                    book->onConnected();
                });
            }
            return book;
        });
}

NotificationError DomainBook::createDefaultNotifycationDbError(const DBErrorInfo& info) const
{
    return NotificationError(
        QCoreApplication::translate("DomainBook", "Failed db operation in Domain Book"), info.error().text(), info);
}

void DomainBook::reportDbError(const QSqlError& sqlError, bool critical)
{
    const DBErrorInfo info(sqlError);
    if (critical) {
        qCritical("%s", qPrintable(info.toQString()));
    } else {
        qWarning("%s", qPrintable(info.toQString()));
    }
    Q_EMIT error(createDefaultNotifycationDbError(info));
}

DomainBookReader* DomainBook::createReader(const QSharedPointer<DomainFolder>& folder)
{
    auto* reader = new DomainBookReader(folder, m_agent, m_queue.get(), m_database, this);
    reader->setBaseDn(folder->baseDn());
    reader->initFromDb();
    connect(reader, &DomainBookReader::deletedPeers, this, &DomainBook::deletedPeers, Qt::QueuedConnection);
    connect(reader, &DomainBookReader::insertOrUpdatePeerList, this, &DomainBook::insertOrUpdatePeerList,
        Qt::QueuedConnection);
    connect(reader, &DomainBookReader::folderStateChanged, this, &DomainBook::folderStateChanged);
    return reader;
}

void DomainBook::initialize()
{
    QMutexLocker locker(&m_mutex);
    const auto rows = m_folders->select();
    if (m_folders->isError()) {
        locker.unlock();
        reportDbError(m_folders->lastError(), true);
        return;
    }
    for (const auto& folder : rows) {
        folder->setObjectState(ObjectState::osSynced);
        DomainBookReader* reader = createReader(folder);
        QMutexLocker readers(&m_readersLock);
        m_readers.insert(folder->fullName(), reader);
    }
    locker.unlock();
    for (const auto& folder : rows) {
        Q_EMIT addedFolder(folder);
    }
}

QVector<DirectoryBookInfo> DomainBook::localFolders()
{
    QMutexLocker locker(&m_mutex);
    const auto rows = m_folders->select();
    if (m_folders->isError()) {
        locker.unlock();
        reportDbError(m_folders->lastError(), false);
        return {};
    }
    QVector<DirectoryBookInfo> books;
    for (const auto& folder : rows) {
        books.append(DirectoryBookInfo(folder->fullName(), folder->baseDn()));
    }
    return books;
}

QVector<QSharedPointer<Mailbox>> DomainBook::folders() const
{
    QMutexLocker readers(&m_readersLock);
    QVector<QSharedPointer<Mailbox>> list;
    for (const DomainBookReader* reader : m_readers) {
        list.append(reader->folder());
    }
    return list;
}

DomainBookReader* DomainBook::readerOf(const QString& name) const
{
    QMutexLocker readers(&m_readersLock);
    return m_readers.value(name);
}

void DomainBook::setEnableDomainBook(bool enabled)
{
    QMutexLocker locker(&m_mutex);
    m_enabled = enabled;
}

void DomainBook::createFolderLocal(const DirectoryBookInfo& info)
{
    QMutexLocker locker(&m_mutex);
    if (m_readers.contains(info.name())) {
        return;
    }
    auto folder = QSharedPointer<DomainFolder>::create(info.name());
    folder->setBaseDn(info.baseDn());
    folder->setObjectState(ObjectState::osSynced);
    DomainFolderDbProvider table(m_database);
    if (!table.insert(folder)) {
        locker.unlock();
        reportDbError(table.lastError(), false);
        return;
    }
    DomainBookReader* reader = createReader(folder);
    {
        QMutexLocker readers(&m_readersLock);
        m_readers.insert(info.name(), reader);
    }
    syncDomainBook(reader);
    locker.unlock();
    Q_EMIT addedFolder(folder);
}

void DomainBook::removeFolderLocal(const DirectoryBookInfo& info)
{
    QMutexLocker locker(&m_mutex);
    DomainBookReader* reader = nullptr;
    {
        QMutexLocker readers(&m_readersLock);
        reader = m_readers.take(info.name());
    }
    if (!reader) {
        return;
    }
    auto folder = QSharedPointer<DomainFolder>::create(info.name());
    folder->setBaseDn(info.baseDn());
    reader->removeAllDomainPeers();
    reader->close();
    reader->deleteLater();
    DomainFolderDbProvider table(m_database);
    if (!table.remove(folder)) {
        locker.unlock();
        reportDbError(table.lastError(), false);
        return;
    }
    locker.unlock();
    Q_EMIT removedFolder(folder);
}

void DomainBook::syncDomainBook(DomainBookReader* reader)
{
    QMutexLocker locker(&m_mutex);
    if (!m_enabled || !reader) {
        return;
    }
    const QDateTime updated = reader->updateDt();
    if (updated.isNull()) {
        reader->open();
        return;
    }
    if (updated.daysTo(QDateTime::currentDateTime()) > 0) {
        reader->clearCookie();
        reader->open();
    }
}

void DomainBook::onConnected()
{
    QMutexLocker locker(&m_mutex);
    const QStringList pending = m_pendingRights;
    m_pendingRights.clear();
    for (const QString& userName : pending) {
        startRightsRequest(userName);
    }
    const auto readers = m_readers;
    for (DomainBookReader* reader : readers) {
        syncDomainBook(reader);
    }
}

void DomainBook::onDisconnected()
{
    QMutexLocker locker(&m_mutex);
    for (DomainBookReader* reader : qAsConst(m_readers)) {
        reader->close();
    }
    m_queue->clear();
}

bool DomainBook::canRefreshFolder(const QString& name) const
{
    // A question about any folder: one the book holds no reader for (the local address book's,
    // downloaded whole) cannot be refreshed here.
    const DomainBookReader* reader = readerOf(name);
    return reader && reader->folder() && reader->folder()->getState() != Mailbox::Loading;
}

void DomainBook::refreshFolder(const QString& name)
{
    QMutexLocker locker(&m_mutex);
    DomainBookReader* reader = m_readers.value(name);
    LIB_ASSERT(reader && reader->folder(), "domainFolder");
    if (!reader || !reader->folder() || reader->folder()->getState() == Mailbox::Loading) {
        return;
    }
    reader->clearCookie();
    reader->open();
}

void DomainBook::startRightsRequest(const QString& userName)
{
    if (m_agent) {
        m_agent->startTransaction(new tran_AccountRightsGet(
            userName, this, [this](Transaction* transaction) { onTransactionFinish(transaction); }));
    }
}

void DomainBook::requestAccountRights(const QString& userName)
{
    QMutexLocker locker(&m_mutex);
    if (m_agent && m_agent->state() == XIMSSAgent::Authorized) {
        startRightsRequest(userName);
    } else {
        m_pendingRights.append(userName);
    }
}

QString DomainBook::accountRights(const QString& userName) const
{
    QMutexLocker locker(&m_mutex);
    return m_rights.value(userName);
}

void DomainBook::onTransactionFinish(Transaction* transaction)
{
    QMutexLocker locker(&m_mutex);
    if (transaction->isSuccess()) {
        if (const auto* rights = dynamic_cast<tran_AccountRightsGet*>(transaction)) {
            m_rights.insert(rights->rights().first, rights->rights().second);
        }
        return;
    }
    locker.unlock();
    const TransactionErrorInfo info(transaction);
    qWarning().noquote() << info.toQString();
    Q_EMIT error(
        NotificationError(QCoreApplication::translate("DomainBook", "Failed to read domain book"), QString(), info));
}

bool DomainBook::booksInMessage(QSharedPointer<InMessageBase> message)
{
    processInMessage(std::move(message));
    return false;
}

void DomainBook::processInMessage(QSharedPointer<InMessageBase> message)
{
    const auto answer = message.dynamicCast<InMsg_IqRead>();
    if (!answer || !answer->hasVCard()) {
        return;
    }
    QPointer<DomainBook> self(this);
    onOwnThread(this, [self, answer]() {
        if (self) {
            self->applyVCard(answer);
        }
    });
}

void DomainBook::applyVCard(const QSharedPointer<InMsg_IqRead>& answer)
{
    QMutexLocker locker(&m_mutex);
    const auto entries = m_peers->selectByPeer(answer->peer());
    if (m_peers->isError()) {
        locker.unlock();
        reportDbError(m_peers->lastError(), true);
        return;
    }
    const bool everyHasPhoto = std::all_of(entries.cbegin(), entries.cend(),
        [](const QSharedPointer<DomainPeer>& entry) { return !entry->getAvatar().isEmpty(); });
    if (!answer->hasAvatar() && !everyHasPhoto) {
        return;
    }
    QVector<QSqlError> failures;
    for (const auto& entry : entries) {
        entry->fillVCard(answer->vCard());
        if (!m_peers->updateAvatar(entry->getAvatar(), entry->iid())) {
            failures << m_peers->lastError();
        }
    }
    locker.unlock();
    for (const QSqlError& failure : qAsConst(failures)) {
        reportDbError(failure, true);
    }
}
