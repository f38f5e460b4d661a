#include "Contacts/Models/DistinctContactsPeerModel.h"

#include "Contacts/Tables/ContactSearchTable.h"
#include "Contacts/Tables/DistinctFullBookDbProvider.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Models/SelectorCancellation.h"
#include "Models/SelectorConnection.h"
#include "Transactions/OwnThread.h"

#include <QDebug>

namespace {

// LIKE with "/" as its escape character: the text's own "%", "_" and "/" match themselves.
QString likeContains(const QString& text)
{
    return ContactSearchTable::containsPattern(text);
}

} // namespace

PeerSelector::PeerSelector(const QSqlDatabase& database, const QString& findString, int limit, QObject* parent)
    : QObject(parent)
    , m_database(database)
    , m_findString(findString)
    , m_limit(limit)
    , m_cancellation(QSharedPointer<SelectorCancellation>::create())
{
}

PeerSelector::~PeerSelector() = default;

void PeerSelector::cancel()
{
    m_cancellation->cancel();
}

bool PeerSelector::isCanceled() const
{
    return m_cancellation->isCancelled();
}

QString PeerSelector::createFilterString(const QString& findString, QList<QVariant>& values)
{
    if (findString.isEmpty()) {
        return QString();
    }
    values << likeContains(findString) << likeContains(findString);
    return QStringLiteral("(\"PeerEmail\" LIKE ? ESCAPE '/' OR \"DisplayName\" LIKE ? ESCAPE '/')");
}

void PeerSelector::run()
{
    if (isCanceled()) {
        return;
    }
    if (!m_database.isValid()) {
        qWarning() << "Can`t create copy db connection";
        return;
    }
    // The clone is closed when the run ends and unregistered with the connection object;
    // the table object goes first (it is declared after the clone).
    SelectorConnection connection;
    const SelectorConnection::Clone clone(connection, m_database, *m_cancellation);
    if (clone.opened() && !clone.database().isValid()) {
        qWarning() << "Can`t create copy db connection";
        return;
    }
    if (!clone.ready()) {
        return;
    }
    DistinctFullBookDbProvider provider(clone.database());
    QList<QVariant> values;
    const QString filter = createFilterString(m_findString, values);
    QString sql;
    if (m_limit < 1) {
        sql = provider.composer().selectAllQuery(
            filter.isEmpty() ? QString() : QStringLiteral(" WHERE %1;").arg(filter));
    } else if (const bool indexed
               = ContactSearchTable::narrows(m_findString) && ContactSearchTable::exists(clone.database());
               !filter.isEmpty()
               && (indexed
                   || (!m_findString.contains(QLatin1Char('"')) && !m_findString.contains(QLatin1Char('\\'))))) {
        // A text the search table narrows down is looked for among the rows it finds only.
        sql = DistinctFullBookDbProvider::searchQuery(values.first().toString(), m_limit, values, indexed);
    } else {
        sql = provider.composer().selectLimitQuery(filter, QStringLiteral("\"DisplayName\""));
        values << m_limit << 0;
    }
    QVector<QSharedPointer<Peer>> rows;
    {
        SelectorCancellation::Attachment attachment(*m_cancellation, clone.database().driver());
        if (isCanceled()) {
            return;
        }
        rows = provider.execMultiSelect(sql, values);
    }
    if (provider.isError()) {
        if (!isCanceled()) {
            qCritical().noquote() << DBErrorInfo(provider.lastError()).toQString();
        }
        return;
    }
    if (isCanceled() || !m_handler) {
        return;
    }
    // The step owns the rows and the handler: the pool deletes the selector before it runs.
    onOwnThread(m_receiver, [cancellation = m_cancellation, handler = m_handler, rows = std::move(rows)] {
        if (!cancellation->isCancelled()) {
            handler(rows);
        }
    });
}

void PeerSelector::deliverTo(QObject* receiver, RowsHandler handler)
{
    m_receiver = receiver;
    m_handler = std::move(handler);
}

DistinctContactsPeerModel::DistinctContactsPeerModel(const QSqlDatabase& database, QObject* parent)
    : QAbstractListModel(parent)
{
    // An account without a contacts database (no plug-in, or no database folder yet) gives an
    // empty list; a database that cannot be cloned is reported.
    if (database.isValid()) {
        m_database = AppUtils::Database::openCloneDatabase(database, true);
        if (!m_database.isValid()) {
            qCritical().noquote()
                << QStringLiteral("Failed to clone database! Error: %1").arg(m_database.lastError().text());
        }
    }
    m_pool.setMaxThreadCount(2);
    // First of all receivers, so that the flag is current when the others run.
    connect(this, &DistinctContactsPeerModel::selectStarted, this, [this] { m_selected = true; });
    connect(this, &DistinctContactsPeerModel::selectFinished, this, [this] { m_selected = false; });
}

DistinctContactsPeerModel::~DistinctContactsPeerModel()
{
    stop(m_current);
    stop(m_threeCharacters);
    m_pool.waitForDone();
    const QString name = m_database.connectionName();
    m_database = QSqlDatabase();
    if (!name.isEmpty()) {
        AppUtils::Database::removeDbConnections(name);
    }
}

int DistinctContactsPeerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_results.size();
}

QVariant DistinctContactsPeerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_results.size()) {
        return {};
    }
    const QSharedPointer<Peer>& peer = m_results.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return peer->toEscapingQString();
    case PeerRole:
        return QVariant::fromValue(peer);
    case DisplayNameRole:
        return peer->getDisplayOrPeerName();
    case PeerStringRole:
        return peer->getPeer();
    default:
        return {};
    }
}

QSharedPointer<Peer> DistinctContactsPeerModel::fetchPeer(const QModelIndex& index) const
{
    if (index.row() < 0 || index.row() >= m_results.size()) {
        qCritical().noquote() << QStringLiteral("ContactsPeerModel cache index %1 out of range %2")
                                     .arg(index.row())
                                     .arg(m_results.size());
        return {};
    }
    return m_results.at(index.row());
}

void DistinctContactsPeerModel::clear()
{
    if (m_results.isEmpty()) {
        return;
    }
    beginResetModel();
    m_results.clear();
    endResetModel();
}

void DistinctContactsPeerModel::selectFindString(const QString& text)
{
    if (text.isEmpty()) {
        clear();
        return;
    }
    select(text);
}

void DistinctContactsPeerModel::stop(Running& running)
{
    if (!running.cancellation) {
        return;
    }
    // A selector still in the queue is taken out and deleted here; one that ran already is
    // gone, and its pointer is only compared.
    if (m_pool.tryTake(running.selector)) {
        delete running.selector;
    } else {
        running.cancellation->cancel();
    }
    running = Running();
}

void DistinctContactsPeerModel::select(const QString& text)
{
    const bool idle = m_running == 0;
    m_starting = true;
    stop(m_current);
    clear();
    auto* selector = new PeerSelector(m_database, text, m_limit);
    const QSharedPointer<SelectorCancellation> cancellation = selector->cancellation();
    // A result that crossed a cancel on its way here is dropped (deliverTo()): it answers an
    // older text. The selector's pointer is only compared.
    selector->deliverTo(this, [this, selector](const QVector<QSharedPointer<Peer>>& rows) { update(rows, selector); });
    if (text.size() == 3) {
        stop(m_threeCharacters);
        m_threeCharacters = { selector, cancellation };
    } else {
        m_current = { selector, cancellation };
    }
    // Counted here rather than read from the pool: the pool counts a thread as active for a
    // moment after it deleted its selector, when this count is already down.
    ++m_running;
    connect(selector, &QObject::destroyed, this, [this] {
        // A selector taken back by a newer search goes while that search starts: the model
        // stays busy.
        if (--m_running == 0 && !m_starting) {
            Q_EMIT selectFinished();
        }
    });
    m_pool.start(selector);
    m_starting = false;
    if (idle) {
        Q_EMIT selectStarted();
    }
}

void DistinctContactsPeerModel::update(const QVector<QSharedPointer<Peer>>& rows, PeerSelector* sender)
{
    if (sender != m_threeCharacters.selector) {
        stop(m_threeCharacters);
    } else {
        m_threeCharacters = Running();
    }
    if (sender == m_current.selector) {
        m_current = Running();
    }
    clear();
    if (rows.isEmpty()) {
        return;
    }
    beginInsertRows(QModelIndex(), 0, rows.size() - 1);
    m_results = rows;
    endInsertRows();
}
