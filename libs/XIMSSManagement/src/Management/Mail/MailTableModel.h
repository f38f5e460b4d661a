#pragma once

#include "Mail/EMail.h"
#include "Mail/MessageTag.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/DateUtils.h"

#include <QAbstractTableModel>
#include <QFlags>
#include <QHash>
#include <QMap>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QThreadPool>
#include <QTimer>
#include <QVector>

#include <optional>

class ErrorInfo;
class DBErrorInfo;
class MailViewDbProvider;
struct MailPageRequest;
class MailManager;
class SelectorCancellation;
class QRunnable;
class VisibleRowsPrefetcher;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The message list of the mail page: one row per message that meets the filter,
/// eight columns, one sort column.
///
/// The model counts the matching rows on a background thread, creates that many
/// empty rows with the first page's filled in (read with the count), and loads pages of at
/// most 100 rows, on a second background thread, when a view reads an empty row. It follows the mail service: added,
/// changed and removed messages are inserted, refreshed or dropped without a new query.
///
/// Memory stays flat in the folder's size: past loadedRowsLimit() rows holding their
/// message, the rows farthest from the page read last are emptied again (dataChanged) and
/// read anew when a view comes back to them.
///
/// Its read-only accessors ask nothing of the server (a sort or a walk over every row
/// would otherwise send one request a row): what the rows a view shows lack is asked
/// for through prefetcher(), which the views feed with their visible rows.
///
/// Threads: the model lives on the GUI thread. Its workers open read-only clones
/// of its connection, each with its own view provider; results arrive as queued calls.
/// Settings (sort, filter, search, range, tags) take effect at the next select().
class MailTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Unread = 0, Favorite = 1, Priority = 2, From = 3, To = 4, Subject = 5, Attachments = 6, Date = 7 };
    Q_ENUM(Column)

    enum Role { EmailRole = Qt::UserRole + 1, EmailWithDetailsRole = Qt::UserRole + 2 };

    enum EmailFilterFlag {
        FilterFlagAttachment = 1,
        FilterFlagUnseen = 2,
        FilterFlagFavorite = 4,
        FilterFlagPriority = 8,
        FilterFlagCalendar = 16,
    };
    Q_DECLARE_FLAGS(EmailFilterFlags, EmailFilterFlag)

    enum EmailFindFlag {
        FindTo = 1,
        FindFrom = 2,
        FindDetails = 4,
        FindSubject = 8,
        FindEverywhere = 16,
        FindAttachments = 64,
    };
    Q_DECLARE_FLAGS(EmailFindFlags, EmailFindFlag)

    /// The model of the account's mail plug-in, connected to it and selected once.
    static MailTableModel* createMailTableModel(Kestrune::Environment::XIMSSAgent* agent, QObject* parent);
    /// A model on @p db (cloned read-only). Ends the process when the clone or the
    /// view cannot be made: the list cannot work without them.
    MailTableModel(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& db, QObject* parent = nullptr);
    ~MailTableModel() override;

    static QString localeColumnName(Column column);

    void setSort(Column column, Qt::SortOrder order);
    Column sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setFlag(EmailFilterFlag flag, bool on);
    void setFlags(EmailFilterFlags flags);
    EmailFilterFlags emailFilter() const { return m_filterFlags; }
    void setMailboxFilter(const QString& fullName);
    QString emailFilterMailbox() const { return m_mailboxFilter; }
    /// An empty text also clears FindEverywhere: an empty search stays in the folder.
    void setFindString(const QString& text, const EmailFindFlags& flags);
    QString findString() const { return m_findString; }
    EmailFindFlags findFlags() const { return m_findFlags; }
    void setDateTimeRange(const QDateTimeRange& range);
    QDateTimeRange dateTimeRange() const { return m_dateRange; }
    void setMessageTags(const QVector<Kestrune::Mail::MessageTag>& tags);
    QVector<Kestrune::Mail::MessageTag> messageTags() const { return m_tags; }

    /// The most rows that keep their message once read (5000 unless set); at least one page.
    void setLoadedRowsLimit(int rows);
    int loadedRowsLimit() const { return m_loadedRowsLimit; }
    /// The rows that hold their message now.
    int loadedRowCount() const { return m_rowIndex.size(); }

    /// True while a count runs, and while one is to be taken again (the mail service changed
    /// messages while the last one ran): selectFinished() comes after the last count.
    bool isSelected() const;
    void clear();
    /// The row's message; null when not loaded yet (its page is then requested from the
    /// local store). Asks nothing of the server: see fetchFromServer().
    QSharedPointer<Kestrune::Mail::EMail> fetchEmail(const QModelIndex& index) const;
    /// The same message with its details read from the local store when it has none.
    QSharedPointer<Kestrune::Mail::EMail> fetchEmailWithDetails(const QModelIndex& index) const;
    /// The row's message at once, for showing it: what it lacks is asked of the server (as
    /// fetchFromServer()). When it has no details yet they are read and parsed on a worker;
    /// detailsLoaded() follows when they are in the message (or when there were none stored:
    /// the message then still has no details).
    QSharedPointer<Kestrune::Mail::EMail> fetchEmailForReading(const QModelIndex& index);
    /// Asks the server for what the loaded row @p row lacks: its headers when they wait to be
    /// confirmed, else its text when it has none. Returns whether it lacked anything; false
    /// for a row not loaded yet. The mail service sends each request once while it runs.
    bool fetchFromServer(int row);
    /// Calls fetchFromServer() for the rows the views show (VisibleRowsWatcher).
    VisibleRowsPrefetcher* prefetcher() const;
    /// The details of @p email are being read by fetchEmailForReading().
    bool isLoadingDetails(const QSharedPointer<Kestrune::Mail::EMail>& email) const;
    /// Where the message stands under the current filter and order; invalid when it does not.
    QModelIndex matchEmail(int iid) const;
    /// The condition of the current filter and its values, in placeholder order.
    void createFilterStringWithValues(QString& where, QList<QVariant>& values) const;
    bool checkEmailByFilter(QSharedPointer<Kestrune::Mail::EMail> email);
    /// True when @p a belongs after @p b in the current order.
    bool lessThenEmail(QSharedPointer<Kestrune::Mail::EMail> a, QSharedPointer<Kestrune::Mail::EMail> b) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    /// Shallow records of the rows' messages. No URL is added: a message's server
    /// URL holds the session id.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public Q_SLOTS:
    /// Messages that meet the filter are collected and placed together, within a few
    /// milliseconds (placeAddedEmails()), with one reading of their stored positions.
    void onAddEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    void onAddEmailList(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    /// Refreshes the message's row; a message that no longer meets the filter leaves the
    /// list, one that now meets it joins it (as onAddEmail()).
    void updateEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    void onRemoveEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    void select();
    void updateAllToNeedSyncServer(const QString& mailbox);
    void loadEmail(int start, int count, const QVector<QVariant>& items);
    void initCountEmails(int count);
    void updateCounterByEmail(QSharedPointer<Kestrune::Mail::EMail> email);
    void updateCounterByEmails(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails);
    void onRenamedMailbox(QSharedPointer<Kestrune::Mail::Mailbox> mailbox, const QString& oldName);
    /// Inserts the empty rows of the messages collected by onAddEmail() now.
    void placeAddedEmails();

Q_SIGNALS:
    void dbError(const DBErrorInfo& error);
    void selectStarted();
    void selectFinished();
    void updateInboxCount();
    /// The background read of @p email's details has ended (see fetchEmailForReading()).
    void detailsLoaded(QSharedPointer<Kestrune::Mail::EMail> email);

private:
    struct Worker
    {
        QRunnable* runnable = nullptr;
        QSharedPointer<SelectorCancellation> cancellation;
        QObject* object = nullptr;
        /// Tells this worker from a later one: its end is reported queued from the pool's
        /// thread, by which time a new worker may stand at the same address.
        quint64 serial = 0;
    };

    void withdraw(Worker& worker, QThreadPool& pool);
    /// Forgets the page being read: rows were added or removed, its offsets no longer hold.
    void dropPendingPage();
    /// Drops every row read so far; the view reads them again from the stored list.
    void forgetLoadedRows();
    void requestPage(int row) const;
    /// The first @p count rows of the list under the current filter and order.
    MailPageRequest pageRequest(int count) const;
    /// Drops row @p row and its index entry.
    void dropRow(int row);
    /// Drops a row not read yet for @p email, which left the list unseen: one of the empty
    /// rows just above the first loaded row its order puts after it.
    void dropUnreadRow(const QSharedPointer<Kestrune::Mail::EMail>& email);
    /// Records that the mail service changed a message while a count runs.
    void noteChange();
    /// Moves the loaded row @p row to where the stored list now has its message, when the
    /// list is sorted by a flag column.
    void followSortPosition(int row);
    void rebuildRowIndex();
    /// Empties the loaded rows outside the loadedRowsLimit() rows around @p first..@p last
    /// once more rows than that hold their message.
    void trimLoadedRows(int first, int last);
    /// Whether @p email meets the filter, decided on its own values where the filter's SQL
    /// compares them exactly as C++ does; nullopt when the check needs the statement.
    std::optional<bool> matchesOnValues(const Kestrune::Mail::EMail& email) const;
    MailManager* mailManager() const;
    bool requestFromServer(const QSharedPointer<Kestrune::Mail::EMail>& email);
    void loadDetailsInBackground(const QSharedPointer<Kestrune::Mail::EMail>& email);
    void onDetailsLoaded(QSharedPointer<Kestrune::Mail::EMail> email, QSharedPointer<Kestrune::Mail::EMail> parsed);

    MailViewDbProvider* m_provider = nullptr;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QSqlDatabase m_database;
    mutable QVector<QSharedPointer<Kestrune::Mail::EMail>> m_rows;
    mutable QMap<int, int> m_rowIndex;
    EmailFilterFlags m_filterFlags;
    QString m_mailboxFilter;
    QString m_findString;
    EmailFindFlags m_findFlags;
    Column m_sortColumn = Date;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    mutable Worker m_pageLoader;
    mutable int m_pageStart = -1;
    mutable int m_pageCount = 0;
    /// Counts the pages asked for and withdrawn: a page's rows count only while it is the last.
    mutable quint64 m_pageSerial = 0;
    /// The number of the last worker started (the counter's and the pages').
    mutable quint64 m_workerSerial = 0;
    mutable QThreadPool m_pagePool;
    Worker m_counter;
    QThreadPool m_countPool;
    QDateTimeRange m_dateRange;
    QVector<Kestrune::Mail::MessageTag> m_tags;
    /// Added messages waiting to be placed, in arrival order.
    QVector<QSharedPointer<Kestrune::Mail::EMail>> m_addedEmails;
    QTimer m_placementTimer;
    /// The messages whose details are being read, with their loads' cancellation.
    QHash<const Kestrune::Mail::EMail*, QSharedPointer<SelectorCancellation>> m_detailsCancellations;
    QThreadPool m_detailsPool;
    VisibleRowsPrefetcher* m_prefetcher = nullptr;
    bool m_changedWhileCounting = false;
    /// The list is counted again at the next turn of the event loop.
    bool m_reselectPending = false;
    /// True while a row is removed or moved: no page is asked for meanwhile.
    bool m_movingRows = false;
    int m_loadedRowsLimit = 5000;
    /// The first row of the page read last: the rows around it are kept.
    int m_lastReadRow = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MailTableModel::EmailFilterFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(MailTableModel::EmailFindFlags)
