/*
 * Runs a directory listing as a loop of callbacks: open() prepares the table and asks for a page,
 * processRecord() gathers its records in m_page, and onTransactionFinish() takes that page out,
 * asks for the next one and writes the one in hand. The loop ends in finishListing() when no
 * further cookie is left to follow, or in state Error when a request or a write fails. The page,
 * the cookies and the listing number are shared between threads under m_mutex; methods that hold
 * it call others that lock it again, so it has to be recursive. setBaseDn() has to come before
 * open().
 */
#include "Contacts/Books/DomainBookReader.h"

#include "Agent/XIMSSAgent.h"
#include "Contacts/Books/DomainFolder.h"
#include "Contacts/Books/DomainPageReader.h"
#include "Contacts/Tables/DomainFolderDbProvider.h"
#include "Contacts/Tables/DomainPeerDbProvider.h"
#include "Transactions/DirectoryRequests.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Transactions/TransactionQueue.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QSqlError>
#include <QThread>

using Kestrune::Environment::ObjectState;
using Kestrune::Mail::Mailbox;

DomainBookReader::DomainBookReader(QSharedPointer<Mailbox> folder, Kestrune::Environment::XIMSSAgent* agent,
    TransactionQueue* queue, const QSqlDatabase& database, QObject* parent)
    : AbstractPeerReader(std::move(folder), agent, parent)
    , m_database(database)
    , m_peers(std::make_unique<DomainPeerDbProvider>(database))
    , m_folders(std::make_unique<DomainFolderDbProvider>(database))
    , m_queue(queue)
{
    m_page.reserve(PageSize);
}

DomainBookReader::~DomainBookReader() = default;

void DomainBookReader::setBaseDn(const QString& baseDn)
{
    QMutexLocker locker(&m_mutex);
    m_baseDn = baseDn;
}

QString DomainBookReader::cookie() const
{
    QMutexLocker locker(&m_mutex);
    return m_cookie;
}

QDateTime DomainBookReader::updateDt() const
{
    QMutexLocker locker(&m_mutex);
    return m_updateDt;
}

NotificationError DomainBookReader::createDefaultNotifycationDbError(const DBErrorInfo& info) const
{
    return NotificationError(QCoreApplication::translate("DomainBookReader", "Failed db operation in domain book"),
        info.error().text(), info);
}

// Restores the position and the time of the last listing from the folder's row, found by name. The
// base DN is not taken from the row; it comes from setBaseDn(). When the row is missing or cannot
// be read, both members keep their values.
void DomainBookReader::doInitFromDb()
{
    const QString name = m_folder->fullName();
    const auto row = m_folders->select(QList<QVariant> { name });
    if (m_folders->isError()) {
        qCritical("Select domain folder by name failed!");
        return;
    }
    if (!row) {
        qCritical().noquote() << QStringLiteral("Get domain folder with name '%1' failed!").arg(name);
        return;
    }
    m_cookie = row->cookie();
    m_updateDt = row->updateDt();
}

void DomainBookReader::open()
{
    QMutexLocker locker(&m_mutex);
    if (m_folder->getState() == Mailbox::Loading) {
        return;
    }
    m_loadStart.start();
    // A new number disowns whatever an earlier listing still has under way. For example, a page
    // asked for by listing 3 is ignored once this is 4.
    ++m_listing;
    m_page.clear();
    LIB_ASSERT(!m_baseDn.isEmpty(), "!_baseDn.isEmpty()");
    const qint64 count = m_peers->selectCount(qMakePair(QStringLiteral("Folder"), QVariant(m_folder->fullName())));
    if (m_peers->isError() || count < 0) {
        qCritical("Select domain peers count failed!");
        return;
    }
    // Only a listing without a cookie marks the entries. A resumed one relies on the marks set
    // when it began: marking again would also mark the pages already written, and finishListing()
    // would then delete them. If the marking fails, no listing starts, since the entries the
    // server dropped could not be told apart.
    if (count > 0 && m_cookie.isEmpty()
        && !m_peers->updateObjectState(m_folder->fullName(), ObjectState::osNeedSyncServer)) {
        qCritical("Update all object state for domain peers failed!");
        return;
    }
    // The state has to change first: readPage() does nothing unless the folder is Loading.
    changeFolderState(Mailbox::Loading);
    readPage();
    Q_EMIT folderOpened();
}

// Changes the state only. A page already asked for is not cancelled: if it succeeds it is still
// written and its cookie stored, but readPage() asks for no further one, so the next open() goes
// on from there.
void DomainBookReader::close()
{
    QMutexLocker locker(&m_mutex);
    changeFolderState(Mailbox::Closed);
}

void DomainBookReader::readPage()
{
    QMutexLocker locker(&m_mutex);
    if (m_folder->getState() != Mailbox::Loading || !m_queue) {
        return;
    }
    // The count and the cookie belong to one page and start anew with each request. m_page is not
    // cleared here; onTransactionFinish() has already swapped it out, or open() has emptied it.
    m_pageRecords = 0;
    m_pageCookie.clear();
    // The request keeps its own copies of the cookie and the listing number, because both members
    // may have changed by the time the page ends.
    const QString asked = m_cookie;
    const int listing = m_listing;
    QPointer<DomainBookReader> self(this);
    m_queue->enqueueTransaction(new tran_ListDirectory(
        m_baseDn, PageSize, asked, QString(),
        [self, listing](QSharedPointer<InMsg_DirectoryData> data) {
            if (self) {
                self->processRecord(data, listing);
            }
        },
        this,
        [self, asked, listing](Transaction* transaction) {
            // The queue and the database belong to the reader's thread.
            const bool success = transaction->isSuccess();
            const TransactionErrorInfo info(transaction);
            onOwnThread(self, [self, transaction, success, info, asked, listing]() {
                if (!self) {
                    return;
                }
                {
                    QMutexLocker locker(&self->m_mutex);
                    if (self->m_queue) {
                        // Comes before the checks below, so that the queue is told of the end of a
                        // failed page or of one from a listing given up as well.
                        self->m_queue->finishTransaction(transaction);
                    }
                    if (listing != self->m_listing) {
                        // A page of a listing given up since (a failed write).
                        return;
                    }
                    // m_cookie still holds the cookie this page was asked with, so the next open()
                    // asks for the same page again.
                    if (!success) {
                        qCritical().noquote() << info.toQString();
                        self->changeFolderState(Mailbox::Error);
                        return;
                    }
                }
                // Called after the lock is released: a lock held here would last through the write
                // of the page and keep the next records waiting.
                self->onTransactionFinish(nullptr, asked);
            });
        }));
}

void DomainBookReader::processInMessage(QSharedPointer<InMsg_DirectoryData> data)
{
    int listing = 0;
    {
        QMutexLocker locker(&m_mutex);
        listing = m_listing;
    }
    processRecord(data, listing);
}

void DomainBookReader::processRecord(const QSharedPointer<InMsg_DirectoryData>& data, int listing)
{
    if (!data) {
        qWarning("Input argument 'data' in null!");
        return;
    }
    // Read outside the lock: the book's thread may be writing the previous page meanwhile.
    QString cookie;
    const auto peer = DomainPageReader::createDomainPeer(data->xml(), cookie);
    QMutexLocker locker(&m_mutex);
    // Checked under the same lock as the append, so that a late record of an older listing cannot
    // slip into the page of the current one.
    if (listing != m_listing) {
        return;
    }
    // Counts answers, not entries: a record that cannot be parsed counts too, so a page made up of
    // such records is not mistaken for an empty one.
    ++m_pageRecords;
    if (peer) {
        // The page's cookie is that of its last record (empty when it has none).
        m_pageCookie = cookie;
        peer->setFolderName(m_folder->fullName());
        // Writing the entry as osSynced replaces the mark set by open(), which keeps it out of the
        // rows that finishListing() deletes.
        peer->setObjectState(ObjectState::osSynced);
        m_page.append(peer);
    }
}

// Ends one page. Say it was asked with cookie A and its last record brought B: m_cookie becomes B,
// the next page is asked for with B, the rows are written, and then B is stored. If the write
// fails, m_cookie goes back to A and the row in the table is left alone.
void DomainBookReader::onTransactionFinish(Transaction*, const QString& askedCookie)
{
    QVector<QSharedPointer<DomainPeer>> page;
    QString cookie;
    {
        QMutexLocker locker(&m_mutex);
        cookie = m_pageCookie;
        // An empty answer to the very first request, asked without a cookie, is an ordinary empty
        // folder and gives no warning.
        const bool emptyPage = m_pageRecords == 0 && !askedCookie.isEmpty();
        if (emptyPage || (!cookie.isEmpty() && cookie == askedCookie)) {
            // The server would answer the same request with the same page for ever.
            qWarning().noquote() << QStringLiteral(
                "The listing of '%1' ended with an empty page or an unchanged cookie")
                                        .arg(m_folder->fullName());
            cookie.clear();
        }
        m_cookie = cookie;
        // The page has to be taken out before readPage(), or records of the next page would be
        // appended to the rows being written.
        page.swap(m_page);
        m_page.reserve(PageSize);
        // The next page is on its way while this one is written; the records of the next
        // page are collected meanwhile, without waiting for the write.
        if (!cookie.isEmpty()) {
            readPage();
        }
    }
    if (!savePage(page)) {
        // The stored cookie stays with the last page written: a later listing resumes there.
        QMutexLocker locker(&m_mutex);
        // The page already asked for ends on its own; its records are dropped.
        ++m_listing;
        m_page.clear();
        m_cookie = askedCookie;
        changeFolderState(Mailbox::Error);
        return;
    }
    if (!cookie.isEmpty()) {
        // The update time passed on is still that of the last complete listing; only
        // finishListing() moves it.
        storeFolderRow(cookie, m_updateDt);
        return;
    }
    finishListing();
}

// Closes a complete listing. m_cookie is empty by now, so the row is stored without a position and
// the next open() starts afresh. Rows still marked osNeedSyncServer are those no page rewrote: of
// 5000 marked rows with 4990 listed again, 10 are announced and removed.
void DomainBookReader::finishListing()
{
    const QString name = m_folder->fullName();
    m_updateDt = QDateTime::currentDateTime();
    updateCookie();
    changeFolderState(Mailbox::Loaded);
    qInfo().noquote() << QStringLiteral("Finishing sync domain book ") + name
            + QString::number(m_loadStart.isValid() ? m_loadStart.elapsed() : 0);
    const auto gone = m_peers->selectBy(name, ObjectState::osNeedSyncServer);
    if (m_peers->isError()) {
        qCritical("Select deleted domain peers failed!");
        return;
    }
    if (gone.isEmpty()) {
        qWarning().noquote() << QStringLiteral("No domain peers in folder '%1' with state '%2'!")
                                    .arg(name)
                                    .arg(int(ObjectState::osNeedSyncServer));
        return;
    }
    Q_EMIT deletedPeers(gone);
    if (!m_peers->removeBy(name, ObjectState::osNeedSyncServer)) {
        qCritical("Remove deleted domain peers failed!");
    }
}

// Takes the page out under the lock and writes it without, as onTransactionFinish() does. The
// result is not returned; a failed write shows only through error().
void DomainBookReader::saveDomainCache()
{
    QVector<QSharedPointer<DomainPeer>> page;
    {
        QMutexLocker locker(&m_mutex);
        page.swap(m_page);
        m_page.reserve(PageSize);
    }
    savePage(page);
}

bool DomainBookReader::savePage(const QVector<QSharedPointer<DomainPeer>>& page)
{
    // The table is this thread's alone; the lock is not held, so the records of the next
    // page keep arriving meanwhile.
    if (page.isEmpty()) {
        qInfo("No new users found in domain!");
        return true;
    }
    qInfo().noquote() << QStringLiteral("Adding %1 users to the local database!").arg(page.size());
    if (!m_peers->insertOrUpdatePage(page)) {
        const DBErrorInfo info(m_peers->lastError());
        qCritical("%s", qPrintable(info.toQString()));
        Q_EMIT error(createDefaultNotifycationDbError(info));
        return false;
    }
    Q_EMIT insertOrUpdatePeerList(page);
    return true;
}

bool DomainBookReader::updateCookie()
{
    QMutexLocker locker(&m_mutex);
    return storeFolderRow(m_cookie, m_updateDt);
}

// Fills a fresh row object, so the base DN has to be set in the reader beforehand: an unset one
// would go into the update as empty.
bool DomainBookReader::storeFolderRow(const QString& cookie, const QDateTime& updateDt)
{
    auto row = QSharedPointer<DomainFolder>::create(m_folder->fullName());
    {
        QMutexLocker locker(&m_mutex);
        row->setBaseDn(m_baseDn);
    }
    row->setCookie(cookie);
    row->setUpdateDt(updateDt);
    if (!m_folders->update(row)) {
        qCritical("%s", qPrintable(DBErrorInfo(m_folders->lastError()).toQString()));
        return false;
    }
    return true;
}

void DomainBookReader::clearCookie()
{
    QMutexLocker locker(&m_mutex);
    m_cookie.clear();
    // A null time stands for a folder never listed, which the book's daily rule reads again.
    m_updateDt = QDateTime();
    updateCookie();
}

// Leaves the cookie as it is. A caller that wants the folder filled again from the start has to
// call clearCookie() too, or open() resumes after the pages already read.
void DomainBookReader::removeAllDomainPeers()
{
    QMutexLocker locker(&m_mutex);
    if (!m_peers->remove(qMakePair(QStringLiteral("Folder"), QVariant(m_folder->fullName())))) {
        qCritical("%s", qPrintable(DBErrorInfo(m_peers->lastError()).toQString()));
    }
}

void DomainBookReader::changeFolderState(Mailbox::State state)
{
    QMutexLocker locker(&m_mutex);
    const Mailbox::State old = m_folder->getState();
    // An unchanged state returns early, so the signal tells of real changes only. It is emitted
    // with m_mutex held, and a directly connected slot runs under that lock.
    if (old == state) {
        return;
    }
    qInfo().noquote() << QStringLiteral("Mailbox '%1' state changed '%2' -> '%3'")
                             .arg(m_folder->fullName(), Mailbox::toString(old), Mailbox::toString(state));
    m_folder->setState(state);
    Q_EMIT folderStateChanged(m_folder->fullName());
}
