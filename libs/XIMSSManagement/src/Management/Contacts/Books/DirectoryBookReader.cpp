#include "Contacts/Books/DirectoryBookReader.h"

#include "Agent/XIMSSAgent.h"
#include "Contacts/Tables/DirectoryPeerDbProvider.h"
#include "Transactions/DirectoryRequests.h"
#include "Transactions/OwnThread.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/ObjectState.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QSqlError>
#include <QThread>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

DirectoryBookReader::DirectoryBookReader(
    QSharedPointer<Kestrune::Mail::Mailbox> folder, XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent)
    : AbstractPeerReader(std::move(folder), agent, parent)
    , m_database(database)
    , m_table(std::make_unique<DirectoryPeerDbProvider>(database))
{
}

DirectoryBookReader::~DirectoryBookReader() = default;

NotificationError DirectoryBookReader::dbError(const QSqlError& error) const
{
    const DBErrorInfo info(error);
    qCritical("%s", qPrintable(info.toQString()));
    return NotificationError(
        QCoreApplication::translate("DirectoryBook", "Failed db operation in directory book"), error.text(), info);
}

void DirectoryBookReader::doInitFromDb()
{
    const auto rows = m_table->select(qMakePair(QStringLiteral("Folder"), QVariant(m_folder->fullName())));
    if (m_table->isError()) {
        Q_EMIT error(dbError(m_table->lastError()));
        return;
    }
    for (const auto& record : rows) {
        m_records.insert(record->recName().toLower(), record);
        Q_EMIT fileAdded(record);
    }
}

QVector<QSharedPointer<DirectoryPeer>> DirectoryBookReader::records() const
{
    QMutexLocker locker(&m_mutex);
    QVector<QSharedPointer<DirectoryPeer>> list;
    for (const auto& record : m_records) {
        list.append(record);
    }
    return list;
}

void DirectoryBookReader::setFolderState(Kestrune::Mail::Mailbox::State state)
{
    m_folder->setState(state);
    Q_EMIT folderStateChanged(m_folder->fullName());
}

void DirectoryBookReader::open()
{
    QMutexLocker locker(&m_mutex);
    const int state = m_folder->getState();
    if (!m_agent || m_agent->state() != XIMSSAgent::Authorized
        || (state != Mailbox::TryClose && state != Mailbox::Closed)) {
        return;
    }
    setFolderState(Mailbox::TryOpen);
    QPointer<DirectoryBookReader> self(this);
    m_agent->startTransaction(new tran_DatasetList(
        m_folder->fullName(),
        [self](const QString& dataset, QSharedPointer<InMsg_DatasetData> data) {
            if (self) {
                onOwnThread(self, [self, dataset, data]() {
                    if (self) {
                        self->onDirectoryDataReceived(dataset, data);
                    }
                });
            }
        },
        this,
        [self](Transaction* transaction) {
            const bool success = transaction->isSuccess();
            const TransactionErrorInfo info(transaction);
            onOwnThread(self, [self, success, info]() {
                if (self) {
                    self->onInternalTransactionFinish(success, info);
                }
            });
        }));
}

void DirectoryBookReader::close()
{
    QMutexLocker locker(&m_mutex);
    setFolderState(Mailbox::Closed);
}

void DirectoryBookReader::onDirectoryDataReceived(const QString& dataSetName, QSharedPointer<InMsg_DatasetData> data)
{
    QMutexLocker locker(&m_mutex);
    if (dataSetName.isEmpty()) {
        qWarning("Input agument 'dataSetName' is empty!");
        return;
    }
    if (!data) {
        qWarning("Input agument 'dataSetName' equal nullptr!");
        return;
    }
    if (dataSetName != m_folder->fullName() || m_records.contains(data->recName().toLower())) {
        return;
    }
    auto record = QSharedPointer<DirectoryPeer>::create(data->recName(), data->recEmail(), data->recDisplayName());
    record->setFolderName(m_folder->fullName());
    record->setObjectState(Kestrune::Environment::osSynced);
    if (!m_table->insert(record)) {
        Q_EMIT error(dbError(m_table->lastError()));
        return;
    }
    m_records.insert(record->recName().toLower(), record);
    Q_EMIT fileAdded(record);
}

void DirectoryBookReader::onInternalTransactionFinish(bool success, const TransactionErrorInfo& info)
{
    QMutexLocker locker(&m_mutex);
    if (success) {
        setFolderState(Mailbox::Loaded);
        return;
    }
    qCritical().noquote() << info.toQString();
    Q_EMIT error(NotificationError(
        QCoreApplication::translate("DirectoryBook", "Failed to read directory book"), m_folder->fullName(), info));
}
