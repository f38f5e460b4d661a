#include "Mail/MailTableModel.h"

#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Database/ErrorInfo.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/BaseMailDbProvider.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailManager.h"
#include "Mail/MailViewDbProvider.h"
#include "Models/CountSelectorBase.h"
#include "Models/FetchMoreSelectorBase.h"
#include "Models/RowRuns.h"
#include "Models/SelectorConnection.h"
#include "Models/VisibleRowsPrefetcher.h"
#include "Transactions/OwnThread.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFont>
#include <QHash>
#include <QMimeData>
#include <QRegularExpression>
#include <QRunnable>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <utility>

#include <cstdlib>

using Kestrune::Mail::EMail;

namespace {

constexpr int kPageSize = 100;
constexpr int kPageLead = 50;
const QString kDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.000");

QString ModelColumnAsDatabaseColumn(int column)
{
    switch (column) {
    case MailTableModel::Unread:
        return QStringLiteral("isUnseen");
    case MailTableModel::Favorite:
        return QStringLiteral("isFavorite");
    case MailTableModel::Priority:
        return QStringLiteral("Priority");
    case MailTableModel::From:
        return QStringLiteral("\"FullFrom\"");
    case MailTableModel::To:
        return QStringLiteral("\"To\"");
    case MailTableModel::Subject:
        return QStringLiteral("\"Subject\"");
    case MailTableModel::Attachments:
        return QStringLiteral("isAttachment");
    default:
        return QStringLiteral("\"Date\"");
    }
}

bool isIconColumn(int column)
{
    return column == MailTableModel::Unread || column == MailTableModel::Favorite || column == MailTableModel::Priority
        || column == MailTableModel::Attachments;
}

/// The icon columns sort the other way round, so that ascending puts the set values first.
Qt::SortOrder storedSortOrder(int column, Qt::SortOrder order)
{
    if (!isIconColumn(column)) {
        return order;
    }
    return order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

Qt::Alignment columnAlignment(int column)
{
    if (isIconColumn(column)) {
        return Qt::AlignHCenter | Qt::AlignVCenter;
    }
    return column == MailTableModel::Date ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
}

QColor themeColor(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

QString regexEscaped(const QString& text)
{
    static const QString special = QStringLiteral("()-^*+$.[],?!:|\\{}");
    QString escaped;
    for (const QChar c : text) {
        if (special.contains(c)) {
            escaped.append(QLatin1Char('\\'));
        }
        escaped.append(c);
    }
    return escaped;
}

/// The mail view over the account's table and the local archive, or null when it cannot
/// be prepared; the list's workers read through it.
MailViewDbProvider* createMailViewProvider(const QSqlDatabase& db)
{
    auto* provider = new MailViewDbProvider(ELS::Helpers::databasePath(), db);
    if (!provider->prepare()) {
        delete provider;
        return nullptr;
    }
    return provider;
}

/// One pool run's mail view: a read-only clone of the owner's connection with the view
/// prepared on it, both kept until the run's object goes (the view first).
class MailViewRun
{
public:
    explicit MailViewRun(const QSqlDatabase& database)
        : m_database(database)
    {
    }

    ~MailViewRun() { delete m_provider.exchange(nullptr); }

    MailViewRun(const MailViewRun&) = delete;
    MailViewRun& operator=(const MailViewRun&) = delete;

    /// Runs @p step on the view, its statements interrupted by a cancel, and returns the view
    /// (its error state tells how the step went); null, with nothing run, when the run was
    /// cancelled first or the view could not be made.
    template <typename Step>
    MailViewDbProvider* read(const QSharedPointer<SelectorCancellation>& cancellation, Step&& step)
    {
        const SelectorConnection::Clone clone(m_connection, m_database, *cancellation);
        if (!clone.ready()) {
            return nullptr;
        }
        MailViewDbProvider* provider = createMailViewProvider(clone.database());
        if (provider == nullptr) {
            return nullptr;
        }
        delete m_provider.exchange(provider);
        SelectorCancellation::Attachment attachment(*cancellation, clone.database().driver());
        if (cancellation->isCancelled()) {
            return nullptr;
        }
        step(*provider);
        return provider;
    }

private:
    const QSqlDatabase m_database;
    SelectorConnection m_connection;
    std::atomic<MailViewDbProvider*> m_provider { nullptr };
};

/// Reads the list's first page and its length on a pool thread, and hands both over together:
/// the page is read first, and a page shorter than asked for is the whole list, so that a
/// search that finds few messages (whose page walks the whole folder) reads it once; only a
/// full page leaves the rows to be counted.
class MailSelectSelector : public CountSelectorBase, public QRunnable
{
public:
    using SelectedHandler = std::function<void(int count, const QVector<QSharedPointer<EMail>>& firstPage)>;

    /// @p onSelected runs on @p receiver's thread, which outlives the run (its owner waits for
    /// its pool), unless the run was cancelled by then.
    MailSelectSelector(
        const QSqlDatabase& database, const MailPageRequest& firstPage, QObject* receiver, SelectedHandler onSelected)
        : m_view(database)
        , m_request(firstPage)
        , m_receiver(receiver)
        , m_onSelected(std::move(onSelected))
    {
    }

    void run() override
    {
        QVector<QSharedPointer<EMail>> rows;
        qint64 count = -1;
        const MailViewDbProvider* provider = m_view.read(m_cancellation, [&](MailViewDbProvider& view) {
            bool anchorFound = true;
            rows = view.selectPage(m_request, anchorFound);
            if (!view.isError()) {
                count
                    = rows.size() < m_request.limit ? rows.size() : view.selectCount(m_request.where, m_request.values);
            }
        });
        if (provider == nullptr) {
            return;
        }
        if (provider->isError() || count < 0) {
            if (!isCancelled()) {
                qCritical().noquote() << DBErrorInfo(provider->lastError()).toQString();
            }
            return;
        }
        if (isCancelled()) {
            return;
        }
        onOwnThread(m_receiver,
            [cancellation = m_cancellation, onSelected = m_onSelected, count = int(count), rows = std::move(rows)] {
                if (!cancellation->isCancelled()) {
                    onSelected(count, rows);
                }
            });
    }

private:
    MailViewRun m_view;
    const MailPageRequest m_request;
    QObject* const m_receiver;
    const SelectedHandler m_onSelected;
};

/// Reads one page of the list from a neighbouring loaded message (MailPageRequest)
/// rather than by counting rows from the top, so that the last page of a long folder
/// costs what the first does. Hands over (start, count, rows) like the generic page
/// selector; when the anchor message is gone it reads the page by its position.
class MailFetchMoreSelector : public FetchMoreSelectorBase, public QRunnable
{
public:
    MailFetchMoreSelector(const QSqlDatabase& database, const MailPageRequest& request, int start, int count)
        : m_view(database)
        , m_request(request)
        , m_start(start)
        , m_count(count)
    {
    }

    void run() override
    {
        load();
        Q_EMIT finished();
    }

private:
    void load()
    {
        QVector<QSharedPointer<EMail>> rows;
        const MailViewDbProvider* provider = m_view.read(m_cancellation, [&](MailViewDbProvider& view) {
            bool anchorFound = true;
            rows = view.selectPage(m_request, anchorFound);
            if (!anchorFound && !view.isError()) {
                MailPageRequest byPosition = m_request;
                byPosition.anchorIid = -1;
                byPosition.backward = false;
                byPosition.skip = m_start;
                rows = view.selectPage(byPosition, anchorFound);
            }
        });
        if (provider != nullptr) {
            deliver(*provider, m_start, m_count, rows);
        }
    }

    MailViewRun m_view;
    const MailPageRequest m_request;
    const int m_start;
    const int m_count;
};

/// Reads one message's stored details and parses them, on a pool thread with its own
/// read-only connection, into a copy of the message taken where it is made (the message
/// itself stays with the GUI thread, which goes on changing it). The GUI thread only takes
/// over the parsed copy, handed to it through the one hand-over.
class MailDetailsLoader : public QObject, public QRunnable
{
    Q_OBJECT

public:
    /// @p parsed is the copy with its details read; null when there were none to read, the
    /// read failed or the load was cancelled.
    using LoadedHandler = std::function<void(QSharedPointer<EMail> email, QSharedPointer<EMail> parsed)>;

    /// @p onLoaded runs on @p receiver's thread, which outlives the run (its owner waits for
    /// its pool).
    MailDetailsLoader(
        const QSqlDatabase& database, const QSharedPointer<EMail>& email, QObject* receiver, LoadedHandler onLoaded)
        : m_database(database)
        , m_email(email)
        , m_copy(QSharedPointer<EMail>::create(*email))
        , m_receiver(receiver)
        , m_onLoaded(std::move(onLoaded))
    {
    }

    ~MailDetailsLoader() override { delete m_provider; }

    QSharedPointer<SelectorCancellation> cancellation() const { return m_cancellation; }

    void run() override
    {
        onOwnThread(
            m_receiver, [onLoaded = m_onLoaded, email = m_email, parsed = load()]() { onLoaded(email, parsed); });
    }

private:
    QSharedPointer<EMail> load()
    {
        const SelectorConnection::Clone clone(m_connection, m_database, *m_cancellation);
        if (!clone.ready()) {
            return nullptr;
        }
        m_provider = createMailViewProvider(clone.database());
        if (m_provider == nullptr) {
            return nullptr;
        }
        QString details;
        {
            SelectorCancellation::Attachment attachment(*m_cancellation, clone.database().driver());
            if (m_cancellation->isCancelled()) {
                return nullptr;
            }
            details = m_provider->loadDetails(m_copy);
        }
        if (m_provider->isError()) {
            if (!m_cancellation->isCancelled()) {
                qCritical().noquote() << DBErrorInfo(m_provider->lastError()).toQString();
            }
            return nullptr;
        }
        if (details.isEmpty() || m_cancellation->isCancelled()) {
            return nullptr;
        }
        m_copy->setDetails(details);
        return m_copy;
    }

    const QSqlDatabase m_database;
    SelectorConnection m_connection;
    /// Only handed back; never read here.
    const QSharedPointer<EMail> m_email;
    const QSharedPointer<EMail> m_copy;
    QObject* const m_receiver;
    const LoadedHandler m_onLoaded;
    const QSharedPointer<SelectorCancellation> m_cancellation = QSharedPointer<SelectorCancellation>::create();
    MailViewDbProvider* m_provider = nullptr;
};

} // namespace

MailTableModel* MailTableModel::createMailTableModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
{
    MailManager* manager = MailManager::of(agent);
    if (manager == nullptr) {
        qCritical() << "No mail plug-in for the account";
        return nullptr;
    }
    auto* model = new MailTableModel(agent, manager->getDbEngine(), parent);
    connect(manager, &MailManager::emailAdded, model, &MailTableModel::onAddEmail);
    connect(manager, &MailManager::emailListAdded, model, &MailTableModel::onAddEmailList);
    connect(manager, &MailManager::emailUpdated, model, &MailTableModel::updateEmail);
    connect(manager, &MailManager::emailRemoved, model, &MailTableModel::onRemoveEmail);
    connect(manager, &MailManager::emailAdded, model, &MailTableModel::updateCounterByEmail);
    connect(manager, &MailManager::emailListAdded, model, &MailTableModel::updateCounterByEmails);
    connect(manager, &MailManager::emailUpdated, model, &MailTableModel::updateCounterByEmail);
    connect(manager, &MailManager::emailRemoved, model, &MailTableModel::updateCounterByEmail);
    connect(model, &MailTableModel::updateInboxCount, manager, &MailManager::updateInboxCount);
    connect(manager, &MailManager::updatedAllToLoadingServer, model, &MailTableModel::updateAllToNeedSyncServer);
    connect(manager, &MailManager::mailboxRenamed, model, &MailTableModel::onRenamedMailbox);
    model->select();
    return model;
}

MailTableModel::MailTableModel(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent)
    : QAbstractTableModel(parent)
    , m_agent(agent)
{
    qRegisterMetaType<QSharedPointer<EMail>>("QSharedPointer<Kestrune::Mail::EMail>");
    m_pagePool.setMaxThreadCount(1);
    m_countPool.setMaxThreadCount(1);
    m_detailsPool.setMaxThreadCount(2);
    // Messages that arrive within this time are placed with one reading of the list.
    m_placementTimer.setSingleShot(true);
    m_placementTimer.setInterval(10);
    connect(&m_placementTimer, &QTimer::timeout, this, &MailTableModel::placeAddedEmails);
    m_prefetcher = new VisibleRowsPrefetcher(this, [this](int row) { return fetchFromServer(row); });
    m_database = AppUtils::Database::openCloneDatabase(db, true);
    if (!m_database.isValid() || !m_database.isOpen()) {
        qCritical() << "Failed to clone database connection!";
        std::exit(1);
    }
    // The archive's file must exist before a read-only connection can attach it.
    EmailLocalStorageSystem::instance()->database();
    m_provider = new MailViewDbProvider(ELS::Helpers::databasePath(), m_database);
    if (!m_provider->prepare()) {
        qCritical().noquote() << DBErrorInfo(m_provider->lastError()).toQString();
        std::exit(1);
    }
}

MailTableModel::~MailTableModel()
{
    if (m_counter.cancellation) {
        m_counter.cancellation->cancel();
    }
    if (m_pageLoader.cancellation) {
        m_pageLoader.cancellation->cancel();
    }
    for (const auto& cancellation : qAsConst(m_detailsCancellations)) {
        cancellation->cancel();
    }
    m_countPool.waitForDone();
    m_pagePool.waitForDone();
    m_detailsPool.waitForDone();
    delete m_provider;
    m_provider = nullptr;
    const QString name = m_database.connectionName();
    if (m_database.isOpen()) {
        m_database.close();
    }
    m_database = QSqlDatabase();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [name] { QSqlDatabase::removeDatabase(name); }, Qt::QueuedConnection);
}

QString MailTableModel::localeColumnName(Column column)
{
    switch (column) {
    case Unread:
        return tr("Unread");
    case Favorite:
        return tr("Favorite");
    case Priority:
        return tr("Priority");
    case From:
        return tr("From");
    case To:
        return tr("To");
    case Subject:
        return tr("Subject");
    case Attachments:
        return tr("Attachments");
    case Date:
        return tr("Date");
    }
    return QString();
}

MailManager* MailTableModel::mailManager() const
{
    return MailManager::of(m_agent);
}

// Settings ------------------------------------------------------------------------

void MailTableModel::setSort(Column column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
}

void MailTableModel::setFlag(EmailFilterFlag flag, bool on)
{
    m_filterFlags.setFlag(flag, on);
}

void MailTableModel::setFlags(EmailFilterFlags flags)
{
    m_filterFlags = flags;
}

void MailTableModel::setMailboxFilter(const QString& fullName)
{
    m_mailboxFilter = fullName;
}

void MailTableModel::setFindString(const QString& text, const EmailFindFlags& flags)
{
    m_findString = text;
    m_findFlags = flags;
    if (text.isEmpty()) {
        m_findFlags &= ~EmailFindFlags(FindEverywhere);
    }
}

void MailTableModel::setDateTimeRange(const QDateTimeRange& range)
{
    m_dateRange = range;
    qDebug().noquote() << QStringLiteral("Set date range ")
            + QStringLiteral("%1 - %2").arg(range.begin().toString(kDateFormat), range.end().toString(kDateFormat));
}

void MailTableModel::setMessageTags(const QVector<Kestrune::Mail::MessageTag>& tags)
{
    m_tags = tags;
}

// The filter ----------------------------------------------------------------------

void MailTableModel::createFilterStringWithValues(QString& where, QList<QVariant>& values) const
{
    QString w;
    QList<QVariant> v;
    const auto append = [&w](const QString& condition) {
        if (!w.isEmpty()) {
            w += QStringLiteral(" AND ");
        }
        w += condition;
    };

    QStringList columns;
    if (m_findFlags & FindTo) {
        columns << QStringLiteral("To") << QStringLiteral("CC") << QStringLiteral("BCC") << QStringLiteral("ReplyTo");
    }
    if (m_findFlags & FindFrom) {
        columns << QStringLiteral("From") << QStringLiteral("FromReal") << QStringLiteral("FullFrom");
    }
    if (m_findFlags & FindSubject) {
        columns << QStringLiteral("Subject");
    }
    if (m_findFlags & FindDetails) {
        columns << QStringLiteral("PlainText");
    }
    if (!(m_findFlags & (FindTo | FindFrom | FindSubject | FindDetails | FindAttachments))) {
        columns = QStringList { QStringLiteral("To"), QStringLiteral("CC"), QStringLiteral("BCC"),
            QStringLiteral("ReplyTo"), QStringLiteral("From"), QStringLiteral("FromReal"), QStringLiteral("FullFrom"),
            QStringLiteral("Subject"), QStringLiteral("PlainText") };
    }
    if (!m_findString.isEmpty() && !columns.isEmpty()) {
        QStringList conditions;
        const QString folded = m_findString.toCaseFolded();
        for (const QString& column : columns) {
            conditions << BaseMailDbProvider::foldedContainsCondition(QStringLiteral("\"%1\"").arg(column));
            v << folded;
        }
        w = QStringLiteral(" (") + conditions.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    }
    if ((m_findFlags & FindAttachments) && !m_findString.isEmpty()) {
        append(QStringLiteral("\"AttachmentHeader\" REGEXP ?"));
        // Names as the other columns: in any letter case, for every script.
        v << QStringLiteral("(?i)\"file\":\\s\".*%1.*\"").arg(regexEscaped(m_findString));
    }
    if (!(m_findFlags & FindEverywhere) && !m_mailboxFilter.isEmpty()) {
        append(QStringLiteral("\"Mailbox\" = ?"));
        v << m_mailboxFilter;
    }
    if (m_filterFlags & FilterFlagAttachment) {
        append(QStringLiteral("(\"AttachmentHeader\" LIKE '%{%' OR \"ContentType\" LIKE 'multipart/mixed%')"));
    }
    if (m_filterFlags & FilterFlagUnseen) {
        append(QStringLiteral("(\"Flags\" IS NULL OR \"Flags\" NOT LIKE '%Seen%' OR \"Flags\" LIKE '%Unseen%')"));
    }
    if (m_filterFlags & FilterFlagFavorite) {
        append(QStringLiteral("\"Flags\" LIKE '%Flagged%'"));
    }
    if (m_filterFlags & FilterFlagPriority) {
        append(QStringLiteral("\"Priority\" <> ?"));
        v << 0;
    }
    if (m_filterFlags & FilterFlagCalendar) {
        append(QStringLiteral("\"ContentType\" LIKE 'text/calendar%'"));
    }
    if (!m_dateRange.begin().isNull()) {
        append(QStringLiteral("\"Date\" >= ?"));
        v << m_dateRange.begin().toString(kDateFormat);
        // A range without an end is open: it does not filter everything away.
        if (!m_dateRange.end().isNull()) {
            append(QStringLiteral("\"Date\" <= ?"));
            v << m_dateRange.end().toString(kDateFormat);
        }
    }
    if (!m_tags.isEmpty()) {
        QStringList conditions;
        for (const Kestrune::Mail::MessageTag& tag : m_tags) {
            conditions << QStringLiteral("\"Flags\" LIKE '%' || ? || '%'");
            v << tag.name();
        }
        append(QLatin1Char('(') + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    where = w;
    values.append(v);
}

std::optional<bool> MailTableModel::matchesOnValues(const EMail& email) const
{
    // Only the conditions whose SQL compares a stored value with a bound one as C++ compares
    // the message's own value: folder equality and a priority other than 0. Searches, the
    // flag, tag and date filters are left to SQLite's own rules (LIKE's case folding, the
    // stored date text).
    const bool searching = !m_findString.isEmpty();
    if (searching || (m_filterFlags & ~EmailFilterFlags(FilterFlagPriority)) || !m_dateRange.begin().isNull()
        || !m_tags.isEmpty()) {
        return std::nullopt;
    }
    if (!(m_findFlags & FindEverywhere) && !m_mailboxFilter.isEmpty() && email.getMailboxName() != m_mailboxFilter) {
        return false;
    }
    if ((m_filterFlags & FilterFlagPriority) && email.getPriority() == 0) {
        return false;
    }
    return true;
}

bool MailTableModel::checkEmailByFilter(QSharedPointer<EMail> email)
{
    if (email.isNull()) {
        return false;
    }
    // A sync announces every message it stores: most filters are decided without a statement.
    if (const std::optional<bool> met = matchesOnValues(*email)) {
        return *met;
    }
    QString where;
    QList<QVariant> values;
    createFilterStringWithValues(where, values);
    const bool met = m_provider->matches(email, where, values);
    if (m_provider->isError()) {
        qCritical().noquote() << DBErrorInfo(m_provider->lastError()).toQString();
        return false;
    }
    return met;
}

// Selecting -------------------------------------------------------------------------

void MailTableModel::withdraw(Worker& worker, QThreadPool& pool)
{
    // The record is dropped first: a worker deleted here must not count as the current one.
    const Worker taken = worker;
    worker = Worker();
    if (taken.runnable != nullptr && pool.tryTake(taken.runnable)) {
        delete taken.runnable;
    } else if (taken.cancellation) {
        taken.cancellation->cancel();
    }
}

void MailTableModel::clear()
{
    // The count of the next selection takes in every message stored so far.
    m_addedEmails.clear();
    m_placementTimer.stop();
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        m_rowIndex.clear();
        endRemoveRows();
    }
    m_rowIndex.clear();
    withdraw(m_counter, m_countPool);
    m_reselectPending = false;
    ++m_pageSerial;
    withdraw(m_pageLoader, m_pagePool);
    m_pageStart = -1;
    m_pageCount = 0;
    m_lastReadRow = 0;
}

void MailTableModel::dropPendingPage()
{
    ++m_pageSerial;
    withdraw(m_pageLoader, m_pagePool);
    m_pageStart = -1;
    m_pageCount = 0;
}

void MailTableModel::forgetLoadedRows()
{
    dropPendingPage();
    m_rowIndex.clear();
    m_rows.fill(QSharedPointer<EMail>());
    if (!m_rows.isEmpty()) {
        Q_EMIT dataChanged(index(0, 0), index(m_rows.size() - 1, columnCount() - 1));
    }
}

void MailTableModel::setLoadedRowsLimit(int rows)
{
    m_loadedRowsLimit = qMax(rows, kPageSize);
}

bool MailTableModel::isSelected() const
{
    return m_counter.object != nullptr || m_reselectPending;
}

void MailTableModel::select()
{
    const bool countRunning = isSelected();
    m_changedWhileCounting = false;
    clear();
    // The first page comes with the count: a view shows the list's top without a second read.
    auto* counter = new MailSelectSelector(
        m_database, pageRequest(kPageSize), this, [this](int count, const QVector<QSharedPointer<EMail>>& firstPage) {
            initCountEmails(count);
            // Messages changed while the page was read: the rows are read with the new count.
            if (m_reselectPending) {
                return;
            }
            QVector<QVariant> rows;
            rows.reserve(firstPage.size());
            for (const QSharedPointer<EMail>& email : firstPage) {
                rows.append(QVariant::fromValue(email));
            }
            loadEmail(0, rows.size(), rows);
        });
    const quint64 serial = ++m_workerSerial;
    connect(counter, &QObject::destroyed, this, [this, serial]() {
        if (m_counter.serial == serial) {
            m_counter = Worker();
            // A count to be taken again has not finished the selection.
            if (!m_reselectPending) {
                Q_EMIT selectFinished();
            }
        }
    });
    m_counter.runnable = counter;
    m_counter.cancellation = counter->cancellation();
    m_counter.object = counter;
    m_counter.serial = serial;
    m_countPool.start(counter);
    if (!countRunning) {
        Q_EMIT selectStarted();
    }
}

void MailTableModel::initCountEmails(int count)
{
    m_addedEmails.clear();
    m_placementTimer.stop();
    beginResetModel();
    m_rowIndex.clear();
    if (count <= 0) {
        m_rows.clear();
    } else {
        m_rows.clear();
        m_rows.resize(count);
    }
    endResetModel();
    // A message added, changed or removed while the count ran may or may not be in it:
    // the list is counted again, so that it does not miss the change.
    if (m_changedWhileCounting) {
        m_changedWhileCounting = false;
        m_reselectPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_reselectPending) {
                    select();
                }
            },
            Qt::QueuedConnection);
    }
}

void MailTableModel::noteChange()
{
    if (m_counter.object != nullptr) {
        m_changedWhileCounting = true;
    }
}

// Paging ------------------------------------------------------------------------------

void MailTableModel::requestPage(int row) const
{
    int start = row;
    if (row > kPageLead - 1 && m_rows.at(row - kPageLead).isNull()) {
        start = row - kPageLead;
    }
    if (m_pageLoader.object != nullptr && start >= m_pageStart && start < m_pageStart + m_pageCount) {
        return;
    }
    // Messages waiting for their place shift the rows: the page is asked for once
    // they are placed (their insertion makes the views read again).
    if (!m_addedEmails.isEmpty()) {
        return;
    }
    // A view may read rows while one is being removed or moved (on the signal that comes
    // before the change): a page asked for then would be placed by the rows as they were.
    if (m_movingRows) {
        return;
    }
    auto* self = const_cast<MailTableModel*>(this);
    self->withdraw(m_pageLoader, m_pagePool);
    const int count = qMin(kPageSize, m_rows.size() - start);
    MailPageRequest request = pageRequest(count);
    // The page is read from the nearest loaded message above or below it, or from the
    // nearer end of the list: whichever leaves the fewest rows to step over.
    request.skip = start;
    const int end = start + count;
    if (m_rows.size() - end < request.skip) {
        request.backward = true;
        request.skip = m_rows.size() - end;
    }
    int above = start - 1;
    while (above >= 0 && m_rows.at(above).isNull() && start - above - 1 < request.skip) {
        --above;
    }
    if (above >= 0 && m_rows.at(above) && start - above - 1 <= request.skip) {
        request.backward = false;
        request.skip = start - above - 1;
        request.anchorIid = m_rows.at(above)->getIID();
        request.anchorMailbox = m_rows.at(above)->getMailboxName();
    }
    int below = end;
    while (below < m_rows.size() && m_rows.at(below).isNull() && below - end < request.skip) {
        ++below;
    }
    if (below < m_rows.size() && m_rows.at(below) && below - end < request.skip) {
        request.backward = true;
        request.skip = below - end;
        request.anchorIid = m_rows.at(below)->getIID();
        request.anchorMailbox = m_rows.at(below)->getMailboxName();
    }
    auto* loader = new MailFetchMoreSelector(m_database, request, start, count);
    // A page withdrawn after its reading ended may still send its rows: they were read
    // for rows that have changed since, so only the page asked for last is taken.
    const quint64 serial = ++self->m_pageSerial;
    loader->deliverTo(self, [self, serial](int first, int size, const QVector<QVariant>& items) {
        if (self->m_pageSerial == serial) {
            self->loadEmail(first, size, items);
        }
    });
    const quint64 worker = ++self->m_workerSerial;
    connect(loader, &QObject::destroyed, self, [self, worker]() {
        if (self->m_pageLoader.serial == worker) {
            self->m_pageLoader = Worker();
            self->m_pageStart = -1;
            self->m_pageCount = 0;
        }
    });
    m_pageLoader.runnable = loader;
    m_pageLoader.cancellation = loader->cancellation();
    m_pageLoader.object = loader;
    m_pageLoader.serial = worker;
    m_pageStart = start;
    m_pageCount = count;
    m_pagePool.start(loader);
}

MailPageRequest MailTableModel::pageRequest(int count) const
{
    MailPageRequest request;
    createFilterStringWithValues(request.where, request.values);
    request.sortExpression = ModelColumnAsDatabaseColumn(m_sortColumn);
    request.order = storedSortOrder(m_sortColumn, m_sortOrder);
    request.limit = count;
    return request;
}

QSharedPointer<EMail> MailTableModel::fetchEmail(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size()) {
        return nullptr;
    }
    const QSharedPointer<EMail> email = m_rows.at(index.row());
    if (email.isNull()) {
        requestPage(index.row());
        return nullptr;
    }
    return email;
}

bool MailTableModel::fetchFromServer(int row)
{
    return requestFromServer(m_rows.value(row));
}

bool MailTableModel::requestFromServer(const QSharedPointer<EMail>& email)
{
    MailManager* manager = email ? mailManager() : nullptr;
    if (!manager) {
        return false;
    }
    if (email->getObjectState() == Kestrune::Environment::osNeedSyncServer) {
        manager->fetchHeadersFor(email);
        return true;
    }
    if (email->getPlainText().isEmpty()) {
        manager->fetchDetailsFor(email);
        return true;
    }
    return false;
}

VisibleRowsPrefetcher* MailTableModel::prefetcher() const
{
    return m_prefetcher;
}

QSharedPointer<EMail> MailTableModel::fetchEmailWithDetails(const QModelIndex& index) const
{
    QSharedPointer<EMail> email = fetchEmail(index);
    if (email.isNull() || !email->getDetails().isEmpty()) {
        return email;
    }
    const QString details = m_provider->loadDetails(email);
    if (m_provider->isError()) {
        qCritical().noquote() << DBErrorInfo(m_provider->lastError()).toQString();
        return nullptr;
    }
    if (!details.isEmpty()) {
        email->setDetails(details);
    }
    return email;
}

QSharedPointer<EMail> MailTableModel::fetchEmailForReading(const QModelIndex& index)
{
    QSharedPointer<EMail> email = fetchEmail(index);
    requestFromServer(email);
    if (email.isNull() || !email->getDetails().isEmpty()) {
        return email;
    }
    loadDetailsInBackground(email);
    return email;
}

bool MailTableModel::isLoadingDetails(const QSharedPointer<EMail>& email) const
{
    return email && m_detailsCancellations.contains(email.data());
}

void MailTableModel::loadDetailsInBackground(const QSharedPointer<EMail>& email)
{
    if (m_detailsCancellations.contains(email.data())) {
        return;
    }
    auto* loader = new MailDetailsLoader(m_database, email, this,
        [this](QSharedPointer<EMail> loaded, QSharedPointer<EMail> parsed) { onDetailsLoaded(loaded, parsed); });
    m_detailsCancellations.insert(email.data(), loader->cancellation());
    m_detailsPool.start(loader);
}

void MailTableModel::onDetailsLoaded(QSharedPointer<EMail> email, QSharedPointer<EMail> parsed)
{
    if (!email || !m_detailsCancellations.remove(email.data())) {
        return;
    }
    // Details that arrived from the server meanwhile are newer than the stored ones.
    if (parsed && email->getDetails().isEmpty()) {
        email->adoptDetails(std::move(*parsed));
    }
    Q_EMIT detailsLoaded(email);
}

void MailTableModel::loadEmail(int start, int count, const QVector<QVariant>& items)
{
    for (int i = 0; i < items.size(); ++i) {
        const int row = start + i;
        if (row >= m_rows.size()) {
            break;
        }
        if (!m_rows.at(row).isNull()) {
            continue;
        }
        const QSharedPointer<EMail> email = items.at(i).value<QSharedPointer<EMail>>();
        // A message already shown in another row means the page was read before rows were
        // added or removed: its offsets are stale, so every row is read again.
        // (Archived messages come from another store: the folder tells them apart by key.)
        if (email && m_rowIndex.contains(email->getIID()) && m_rowIndex.value(email->getIID()) != row) {
            const QSharedPointer<EMail> shown = m_rows.value(m_rowIndex.value(email->getIID()));
            if (shown && shown->getMailboxName() == email->getMailboxName()) {
                forgetLoadedRows();
                return;
            }
        }
        m_rows[row] = email;
        if (email) {
            m_rowIndex.insert(email->getIID(), row);
        }
    }
    // The page's rows are announced, also when it reached past a list that has shrunk
    // since it was asked for: views and selections learn that the rows filled are there.
    const int last = qMin(count < 1 ? start : start + count - 1, m_rows.size() - 1);
    if (start <= last) {
        Q_EMIT dataChanged(index(start, 0), index(last, columnCount() - 1));
    }
    m_lastReadRow = start;
    trimLoadedRows(start, qMax(start, last));
}

void MailTableModel::trimLoadedRows(int first, int last)
{
    if (m_rowIndex.size() <= m_loadedRowsLimit) {
        return;
    }
    // The rows around the page read last are the ones a view shows; the rest are read
    // again by their place in the stored list when a view reaches them.
    const int around = qMax(0, (m_loadedRowsLimit - (last - first + 1)) / 2);
    const int keepFrom = first - around;
    const int keepTo = last + around;
    QVector<int> emptied;
    for (auto it = m_rowIndex.begin(); it != m_rowIndex.end();) {
        const int row = it.value();
        if (row >= keepFrom && row <= keepTo) {
            ++it;
            continue;
        }
        if (row >= 0 && row < m_rows.size()) {
            m_rows[row].reset();
            emptied.append(row);
        }
        it = m_rowIndex.erase(it);
    }
    forEachRowRun(
        emptied, [this](int from, int to) { Q_EMIT dataChanged(index(from, 0), index(to, columnCount() - 1)); });
}

QModelIndex MailTableModel::matchEmail(int iid) const
{
    QString where;
    QList<QVariant> values;
    createFilterStringWithValues(where, values);
    const Qt::SortOrder order = storedSortOrder(m_sortColumn, m_sortOrder);
    const int position
        = m_provider->selectRowNumber(where, values, ModelColumnAsDatabaseColumn(m_sortColumn), order, iid);
    return position < 0 ? QModelIndex() : index(position, 0);
}

bool MailTableModel::lessThenEmail(QSharedPointer<EMail> a, QSharedPointer<EMail> b) const
{
    if (a.isNull() || b.isNull()) {
        return false;
    }
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    const auto numbers = [ascending](int x, int y) { return ascending ? x < y : y < x; };
    const auto texts = [ascending](const QString& x, const QString& y) { return ascending ? y < x : x < y; };
    switch (m_sortColumn) {
    case Unread:
        return numbers(a->isUnseen(), b->isUnseen());
    case Favorite:
        return numbers(a->isFlagged(), b->isFlagged());
    case Priority:
        return numbers(a->getPriority(), b->getPriority());
    case Attachments:
        return numbers(a->hasAttachments(), b->hasAttachments());
    case From:
        return texts(a->getFrom().toString(), b->getFrom().toString());
    case To:
        return texts(a->getTo().toString(), b->getTo().toString());
    case Subject:
        return texts(a->getSubject(), b->getSubject());
    case Date: {
        const QDateTime x = a->dateTime();
        const QDateTime y = b->dateTime();
        return ascending ? y < x : x < y;
    }
    }
    return true;
}

// Item model ------------------------------------------------------------------------------

int MailTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int MailTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 8;
}

QVariant MailTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return QVariant();
    }
    const int column = index.column();
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(columnAlignment(column));
    }
    if (role != Qt::DisplayRole && role != Qt::FontRole && role != Qt::ForegroundRole && role != EmailRole
        && role != EmailWithDetailsRole) {
        return QVariant();
    }
    if (role == EmailWithDetailsRole) {
        const QSharedPointer<EMail> email = fetchEmailWithDetails(index);
        return email ? QVariant::fromValue(email) : QVariant();
    }
    const QSharedPointer<EMail> email = fetchEmail(index);
    if (role == EmailRole) {
        return email ? QVariant::fromValue(email) : QVariant();
    }
    if (email.isNull()) {
        if (role == Qt::DisplayRole && (column == From || column == To)) {
            return tr("loading...");
        }
        if (role == Qt::ForegroundRole) {
            return themeColor(ColorName::TxtAltSecondary);
        }
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case From:
            return email->getFrom().isNull() ? tr("No Sender specified") : email->getFrom().realNameOrPeer();
        case To:
            return email->getTo().isEmpty() ? tr("No Recipient specified") : email->getTo().toRealNameOrPeer();
        case Subject:
            return email->getSubject().isEmpty() ? tr("No Subject specified") : email->getSubject();
        case Date: {
            const QDateTime date = email->dateTime();
            return date.date() == QDate::currentDate() ? date.toString(QStringLiteral("hh:mm"))
                                                       : date.toString(QStringLiteral("dd.MM.yyyy"));
        }
        default:
            return QVariant();
        }
    case Qt::FontRole: {
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(14);
        if (email->isUnseen()) {
            font.setWeight(QFont::Medium);
        }
        if (email->isDeleted() && column != Date) {
            font.setStrikeOut(true);
        }
        return font;
    }
    case Qt::ForegroundRole:
        if (column == From || column == To || column == Subject) {
            return themeColor(email->isDeleted() ? ColorName::TxtAltSecondary : ColorName::TxtMain);
        }
        if (column == Date) {
            return themeColor(ColorName::TxtAltSecondary);
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant MailTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= 8) {
        return QVariant();
    }
    const auto column = static_cast<Column>(section);
    switch (role) {
    case Qt::DisplayRole:
        return isIconColumn(section) ? QVariant() : QVariant(localeColumnName(column));
    case Qt::DecorationRole: {
        if (!isIconColumn(section)) {
            return QVariant();
        }
        quint16 glyph = 0xF111;
        if (section == Favorite) {
            glyph = 0xF005;
        } else if (section == Priority) {
            glyph = 0xF06A;
        } else if (section == Attachments) {
            glyph = 0xF0C6;
        }
        return LibFontAwesome::ConstructIcon(LibFontAwesome::Style::Light, static_cast<LibFontAwesome::Glyph>(glyph),
            themeColor(ColorName::TxtAltSecondary));
    }
    case Qt::TextAlignmentRole:
        return static_cast<int>(columnAlignment(section));
    default:
        return QVariant();
    }
}

Qt::ItemFlags MailTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || m_rows.at(index.row()).isNull()) {
        return Qt::NoItemFlags;
    }
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList MailTableModel::mimeTypes() const
{
    return { Kestrune::Mail::FormatToString(Kestrune::Mail::EmailFormat::Shallow) };
}

QMimeData* MailTableModel::mimeData(const QModelIndexList& indexes) const
{
    QByteArray records;
    QSet<int> taken;
    const QSharedPointer<XIMSSConnectionInfo> info = m_agent ? m_agent->getConnectionInfo() : nullptr;
    const QString account = info ? info->getUserName() : QString();
    for (const QModelIndex& index : indexes) {
        if (!index.isValid() || taken.contains(index.row())) {
            continue;
        }
        taken.insert(index.row());
        const QSharedPointer<EMail> email = index.row() < m_rows.size() ? m_rows.at(index.row()) : nullptr;
        LIB_ASSERT(email, "");
        if (email.isNull()) {
            continue;
        }
        records.append(Kestrune::Mail::EncodeEmail(*email, Kestrune::Mail::EmailFormat::Shallow, account));
    }
    auto* data = new QMimeData();
    data->setData(Kestrune::Mail::FormatToString(Kestrune::Mail::EmailFormat::Shallow), records);
    return data;
}

Qt::DropActions MailTableModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

// Following the mail service ---------------------------------------------------------------

void MailTableModel::onAddEmail(QSharedPointer<EMail> email)
{
    if (email.isNull() || !checkEmailByFilter(email)) {
        return;
    }
    noteChange();
    // Where the stored list puts a message is read for all messages that arrive
    // together at once: the reading numbers the whole list, so a sync that adds messages
    // one by one must not pay it per message. A page on its way was read before the
    // message was stored, so its rows would land one place off.
    dropPendingPage();
    m_addedEmails.append(email);
    if (!m_placementTimer.isActive()) {
        m_placementTimer.start();
    }
}

void MailTableModel::placeAddedEmails()
{
    m_placementTimer.stop();
    if (m_addedEmails.isEmpty()) {
        return;
    }
    // The list stays marked as waiting until every message is in: a view that reads
    // rows between two insertions must not ask for a page while the rows do not yet
    // match the stored list.
    const QVector<QSharedPointer<EMail>> added = m_addedEmails;
    QString where;
    QList<QVariant> values;
    createFilterStringWithValues(where, values);
    const Qt::SortOrder order = storedSortOrder(m_sortColumn, m_sortOrder);
    QVector<QPair<int, QString>> wanted;
    wanted.reserve(added.size());
    for (const QSharedPointer<EMail>& email : added) {
        wanted.append({ email->getIID(), email->getMailboxName() });
    }
    const QVector<MailViewDbProvider::Position> stored
        = m_provider->selectRowNumbers(where, values, ModelColumnAsDatabaseColumn(m_sortColumn), order, wanted);
    if (m_provider->isError()) {
        qCritical().noquote() << DBErrorInfo(m_provider->lastError()).toQString();
    }
    // Where the stored list puts a message decides, as the pages are read in that order;
    // the rows read so far are only a guess for a message that is not stored (yet).
    QHash<QPair<int, QString>, int> rowOf;
    for (const MailViewDbProvider::Position& position : stored) {
        rowOf.insert({ position.iid, position.mailbox }, position.row);
    }
    QVector<QPair<int, QSharedPointer<EMail>>> placed;
    QVector<QSharedPointer<EMail>> guessed;
    for (const QSharedPointer<EMail>& email : added) {
        const int row = rowOf.value({ email->getIID(), email->getMailboxName() }, -1);
        if (row >= 0) {
            placed.append({ row, email });
        } else {
            guessed.append(email);
        }
    }
    // Inserted in ascending order of their stored positions, each message lands where
    // the stored list has it; neighbours are inserted as one run. The rows hold the
    // messages themselves: they are what a page would read back, and a sync that keeps
    // adding messages withdraws every page on its way, so rows left empty would stay
    // placeholders until it ends.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int first = 0; first < placed.size();) {
        const int position = qMin(placed.at(first).first, m_rows.size());
        int run = 1;
        while (
            first + run < placed.size() && qMin(placed.at(first + run).first, m_rows.size() + run) == position + run) {
            ++run;
        }
        beginInsertRows(QModelIndex(), position, position + run - 1);
        m_rows.insert(position, run, QSharedPointer<EMail>());
        for (int i = 0; i < run; ++i) {
            m_rows[position + i] = placed.at(first + i).second;
        }
        endInsertRows();
        first += run;
    }
    rebuildRowIndex();
    // A sync with the page open places every message it stores: they too stay bounded. A
    // view keeps its place by row number, so the rows kept are those of the page read last.
    trimLoadedRows(m_lastReadRow, qMin(m_lastReadRow + kPageSize, m_rows.size()) - 1);
    for (const QSharedPointer<EMail>& email : qAsConst(guessed)) {
        int position = m_rows.size();
        for (auto it = m_rowIndex.cbegin(); it != m_rowIndex.cend(); ++it) {
            const int row = it.value();
            if (row < position && row < m_rows.size() && lessThenEmail(m_rows.at(row), email)) {
                position = row;
            }
        }
        beginInsertRows(QModelIndex(), position, position);
        for (auto it = m_rowIndex.begin(); it != m_rowIndex.end(); ++it) {
            if (it.value() >= position) {
                ++it.value();
            }
        }
        m_rows.insert(position, QSharedPointer<EMail>());
        endInsertRows();
    }
    m_addedEmails.clear();
}

void MailTableModel::rebuildRowIndex()
{
    m_rowIndex.clear();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (const QSharedPointer<EMail>& email = m_rows.at(row)) {
            m_rowIndex.insert(email->getIID(), row);
        }
    }
}

void MailTableModel::onAddEmailList(QVector<QSharedPointer<EMail>> emails)
{
    for (const QSharedPointer<EMail>& email : emails) {
        onAddEmail(email);
    }
}

void MailTableModel::updateEmail(QSharedPointer<EMail> email)
{
    if (email.isNull()) {
        return;
    }
    const bool flagFilter = (m_filterFlags & (FilterFlagUnseen | FilterFlagFavorite)) || !m_tags.isEmpty();
    if (flagFilter) {
        noteChange();
    }
    // A changed message may enter or leave the list: its flags decide the unread, favourite
    // and tag filters.
    const bool matches = checkEmailByFilter(email);
    const auto waiting
        = std::find_if(m_addedEmails.begin(), m_addedEmails.end(), [&email](const QSharedPointer<EMail>& added) {
              return added->getIID() == email->getIID() && added->getMailboxName() == email->getMailboxName();
          });
    if (waiting != m_addedEmails.end()) {
        if (!matches) {
            m_addedEmails.erase(waiting);
        }
        return;
    }
    const auto found = m_rowIndex.constFind(email->getIID());
    if (found != m_rowIndex.constEnd()) {
        const int row = found.value();
        if (row < 0 || row >= m_rows.size()) {
            qCritical().noquote()
                << QStringLiteral("MailTable cache index %1 out of range %2").arg(row).arg(m_rows.size());
            return;
        }
        const QSharedPointer<EMail> loaded = m_rows.at(row);
        if (loaded && loaded->getMailboxName() == email->getMailboxName()) {
            if (!matches) {
                dropRow(row);
                return;
            }
            if (loaded != email) {
                if (!email->getDetails().isEmpty()) {
                    *loaded = *email;
                } else {
                    loaded->copyHeaders(*email);
                }
            }
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
            followSortPosition(row);
            return;
        }
    }
    // Not among the rows read so far. With every row read, a matching message is simply
    // not in the list yet. Otherwise it may stand in a row not read yet: only a change of
    // flags can move it into or out of the filter, and the stored count tells which.
    const bool allRead = m_rowIndex.size() >= m_rows.size();
    if (allRead) {
        if (matches) {
            onAddEmail(email);
        }
        return;
    }
    if (!flagFilter) {
        return;
    }
    QString where;
    QList<QVariant> values;
    createFilterStringWithValues(where, values);
    const qint64 stored = m_provider->selectCount(where, values);
    if (stored < 0 || m_provider->isError()) {
        qCritical().noquote() << DBErrorInfo(m_provider->lastError()).toQString();
        return;
    }
    const qint64 listed = m_rows.size() + m_addedEmails.size();
    if (matches && stored > listed) {
        onAddEmail(email);
    } else if (!matches && stored < listed) {
        dropUnreadRow(email);
    }
}

void MailTableModel::dropUnreadRow(const QSharedPointer<EMail>& email)
{
    // Which of the rows not read yet held the message is not known any more; any row of the
    // run of empty rows where its order puts it stands for it (those rows are read by their
    // place in the stored list), so the rows read on either side keep their messages: the
    // first loaded row that belongs after the message bounds that run.
    int bound = m_rows.size();
    for (auto it = m_rowIndex.cbegin(); it != m_rowIndex.cend(); ++it) {
        const int row = it.value();
        if (row < bound && row < m_rows.size() && lessThenEmail(m_rows.at(row), email)) {
            bound = row;
        }
    }
    for (int row = bound - 1; row >= 0; --row) {
        if (m_rows.at(row).isNull()) {
            dropRow(row);
            return;
        }
    }
    for (int row = m_rows.size() - 1; row >= bound; --row) {
        if (m_rows.at(row).isNull()) {
            dropRow(row);
            return;
        }
    }
}

void MailTableModel::dropRow(int row)
{
    dropPendingPage();
    m_movingRows = true;
    beginRemoveRows(QModelIndex(), row, row);
    const QSharedPointer<EMail> dropped = m_rows.takeAt(row);
    if (dropped) {
        m_rowIndex.remove(dropped->getIID());
    }
    for (auto it = m_rowIndex.begin(); it != m_rowIndex.end(); ++it) {
        if (it.value() > row) {
            --it.value();
        }
    }
    m_movingRows = false;
    endRemoveRows();
}

void MailTableModel::followSortPosition(int row)
{
    // Only the flag columns change under an update; the others keep their order.
    if (m_sortColumn != Unread && m_sortColumn != Favorite) {
        return;
    }
    const QSharedPointer<EMail> email = m_rows.at(row);
    const QModelIndex stored = email ? matchEmail(email->getIID()) : QModelIndex();
    const int target = stored.isValid() ? qMin(stored.row(), m_rows.size() - 1) : row;
    if (target == row) {
        return;
    }
    dropPendingPage();
    m_movingRows = true;
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), target > row ? target + 1 : target);
    m_rows.move(row, target);
    rebuildRowIndex();
    m_movingRows = false;
    endMoveRows();
}

void MailTableModel::onRemoveEmail(QSharedPointer<EMail> email)
{
    if (email.isNull()) {
        return;
    }
    if (m_counter.object != nullptr && checkEmailByFilter(email)) {
        noteChange();
    }
    const int iid = email->getIID();
    const auto waiting
        = std::find_if(m_addedEmails.begin(), m_addedEmails.end(), [&email](const QSharedPointer<EMail>& added) {
              return added->getIID() == email->getIID() && added->getMailboxName() == email->getMailboxName();
          });
    if (waiting != m_addedEmails.end()) {
        // Not in the list yet: it is simply not placed.
        m_addedEmails.erase(waiting);
        return;
    }
    if (m_rowIndex.contains(iid)) {
        const int row = m_rowIndex.value(iid);
        if (row < 0 || row >= m_rows.size()) {
            qCritical().noquote()
                << QStringLiteral("MailTable cache index %1 out of range %2").arg(row).arg(m_rows.size());
            return;
        }
        dropRow(row);
        return;
    }
    // A message that was never read may stand in a row not read yet; with every row read,
    // it was not in the list.
    const bool allRead = m_rowIndex.size() >= m_rows.size();
    if (!allRead && checkEmailByFilter(email)) {
        dropUnreadRow(email);
    }
}

void MailTableModel::updateAllToNeedSyncServer(const QString& mailbox)
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const QSharedPointer<EMail>& email = m_rows.at(row);
        if (email.isNull() || email->getMailboxName() != mailbox) {
            continue;
        }
        const auto state = email->getObjectState();
        if (state == Kestrune::Environment::osSynced || state == Kestrune::Environment::osWaitServer) {
            email->setObjectState(Kestrune::Environment::osNeedSyncServer);
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
    }
}

void MailTableModel::onRenamedMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName)
{
    if (mailbox && m_mailboxFilter == oldName) {
        m_mailboxFilter = mailbox->fullName();
        select();
    }
}

void MailTableModel::updateCounterByEmail(QSharedPointer<EMail> email)
{
    if (email && email->getMailboxName() == QLatin1String("INBOX")) {
        Q_EMIT updateInboxCount();
    }
}

void MailTableModel::updateCounterByEmails(QVector<QSharedPointer<EMail>> emails)
{
    if (!emails.isEmpty()) {
        updateCounterByEmail(emails.first());
    }
}

#include "MailTableModel.moc"
