/*
 * Keeps the records of file transfers in memory and in a database table. A record's setters store
 * the value and then signal, and a provider maps each column to a getter and setter pair, with
 * direction and status stored as integers. The storage class puts a short-lived provider on its
 * connection for an operation, and most results go through logged(), which reports the provider's
 * error. Null records are turned away before a provider is made.
 */
#include "CallsGui/FileTransfer/FileHistoryInfo.h"

#include "Agent/AgentManager.h"
#include "Database/ErrorInfo.h"

#include <QDebug>

FileHistoryInfo::FileHistoryInfo(QObject* parent)
    : QObject(parent)
{
}

// The members are filled directly, so no change signal is emitted, and the id stays 0.
FileHistoryInfo::FileHistoryInfo(const QString& filePath, const QString& serverPath, TransferDirection direction,
    TransferStatus status, quint64 read, quint64 total, const QDateTime& dateTime, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
    , m_direction(direction)
    , m_status(status)
    , m_read(read)
    , m_total(total)
    , m_dateTime(dateTime)
    , m_serverPath(serverPath)
{
}

// For a transfer that starts now: InProgress, with both counters at 0.
FileHistoryInfo::FileHistoryInfo(const QString& filePath, const QString& serverPath, TransferDirection direction,
    const QDateTime& dateTime, QObject* parent)
    : FileHistoryInfo(filePath, serverPath, direction, InProgress, 0, 0, dateTime, parent)
{
}

void FileHistoryInfo::setFilePath(const QString& filePath)
{
    // The value is stored before the signal, here and in the other setters, because a connected
    // slot reads the record back: the window's slot writes the whole record to the table.
    m_filePath = filePath;
    Q_EMIT filePathChanged();
}

void FileHistoryInfo::setDirection(const TransferDirection& direction)
{
    m_direction = direction;
    Q_EMIT directionChanged();
}

void FileHistoryInfo::setStatus(const TransferStatus& status)
{
    m_status = status;
    Q_EMIT statusChanged();
}

void FileHistoryInfo::setRead(const quint64& read)
{
    m_read = read;
    Q_EMIT readChanged();
}

void FileHistoryInfo::setTotal(const quint64& total)
{
    m_total = total;
    Q_EMIT totalChanged();
}

void FileHistoryInfo::setDateTime(const QDateTime& dateTime)
{
    m_dateTime = dateTime;
    Q_EMIT dateTimeChanged();
}

void FileHistoryInfo::setServerPath(const QString& serverPath)
{
    m_serverPath = serverPath;
    Q_EMIT serverPathChanged();
}

// True for a default-constructed record. The id is not looked at, so a record holding nothing but
// an id still counts as null.
bool FileHistoryInfo::isNull() const
{
    return m_filePath.isEmpty() && m_direction == NoDirection && m_status == NoStatus && m_read == 0 && m_total == 0
        && m_dateTime.isNull() && !m_dateTime.isValid() && m_serverPath.isEmpty();
}

// Compares content without the id: two table rows with the same paths, state, counters and time
// are equal.
bool FileHistoryInfo::equal(const FileHistoryInfo& other) const
{
    return m_filePath == other.m_filePath && m_direction == other.m_direction && m_status == other.m_status
        && m_read == other.m_read && m_total == other.m_total && m_dateTime == other.m_dateTime
        && m_serverPath == other.m_serverPath;
}

FileHistoryInfoDbProvider::FileHistoryInfoDbProvider(const QSqlDatabase& database)
    : DbProvider<FileHistoryInfo>(QStringLiteral("FileHistory"), database)
{
    // A provider is made for each operation, so this runs often; registering a type again under
    // the same name does no harm.
    qRegisterMetaType<TransferDirection>("TransferDirection");
    qRegisterMetaType<TransferStatus>("TransferStatus");
    using C = DbProviderData;
    // setId() emits nothing, so filling in an id never sets off the window's write to the table.
    mapFieldM(C(QStringLiteral("id"), C::PrimaryKey | C::AutoIncrement | C::NotNull), &FileHistoryInfo::setId,
        &FileHistoryInfo::id);
    mapFieldM(C(QStringLiteral("FilePath"), C::NotNull), &FileHistoryInfo::setFilePath, &FileHistoryInfo::filePath);
    // The enums need a conversion on the way in and out. The lambdas go through _object when they
    // are called, so they work on whichever record the provider holds at that moment.
    mapField(
        QStringLiteral("TransferDirection"), [this](const QVariant& value) { deserializeDirection(value); },
        [this]() { return serializeDirection(); }, true);
    mapField(
        QStringLiteral("TransferStatus"), [this](const QVariant& value) { deserializeStatus(value); },
        [this]() { return serializeStatus(); }, true);
    mapFieldM(C(QStringLiteral("ReadSize"), C::NotNull), &FileHistoryInfo::setRead, &FileHistoryInfo::read);
    mapFieldM(C(QStringLiteral("TotalSize"), C::NotNull), &FileHistoryInfo::setTotal, &FileHistoryInfo::total);
    mapFieldM(C(QStringLiteral("DateTime"), C::NotNull), &FileHistoryInfo::setDateTime, &FileHistoryInfo::dateTime);
    mapFieldM(
        C(QStringLiteral("ServerPath"), C::NotNull), &FileHistoryInfo::setServerPath, &FileHistoryInfo::serverPath);
}

QVariant FileHistoryInfoDbProvider::serializeDirection() const
{
    return QVariant(int(_object->direction()));
}

QVariant FileHistoryInfoDbProvider::serializeStatus() const
{
    return QVariant(int(_object->status()));
}

// Turns the stored number back, for example 2 into Upload. A value that is no number reads as 0,
// which is NoDirection. The setter signals, but the window connects a loaded record only later, so
// loading writes nothing.
void FileHistoryInfoDbProvider::deserializeDirection(const QVariant& value)
{
    _object->setDirection(TransferDirection(value.toInt()));
}

void FileHistoryInfoDbProvider::deserializeStatus(const QVariant& value)
{
    _object->setStatus(TransferStatus(value.toInt()));
}

bool FileHistoryInfoDbProvider::clearAll()
{
    return execManipulationQuery(_composer.deleteAllQuery());
}

qint64 FileHistoryInfoDbProvider::countAll() const
{
    return execSelectCount(_composer.selectCountQuery(), {}, 0);
}

QString FileHistoryInfoDbProvider::lastErrorText() const
{
    return DBErrorInfo(lastError()).toQString();
}

namespace {

bool checked(const QSharedPointer<FileHistoryInfo>& info)
{
    if (!info) {
        qCritical() << "Input argument '"
                    << "info"
                    << "' is null!";
        return false;
    }
    return true;
}

// Hands ok back, so a caller can log and return in one expression. The error must come from the
// provider that ran the statement, which is why it is passed along and still alive here.
bool logged(bool ok, const FileHistoryInfoDbProvider& provider)
{
    if (!ok)
        qCritical().noquote() << provider.lastErrorText();
    return ok;
}

} // namespace

FileHistoryInfoStorage::FileHistoryInfoStorage()
    : FileHistoryInfoStorage(AgentManager::instance()->dbEngine())
{
}

// A failed prepare() is only logged; the object is still constructed, and later operations report
// their own errors.
FileHistoryInfoStorage::FileHistoryInfoStorage(const QSqlDatabase& database)
    : m_database(database)
{
    FileHistoryInfoDbProvider provider(m_database);
    logged(provider.prepare(), provider);
}

bool FileHistoryInfoStorage::add(const QSharedPointer<FileHistoryInfo>& info)
{
    if (!checked(info))
        return false;
    FileHistoryInfoDbProvider provider(m_database);
    return logged(provider.insert(info), provider);
}

bool FileHistoryInfoStorage::add(const QVector<QSharedPointer<FileHistoryInfo>>& infos)
{
    if (infos.isEmpty())
        return true;
    // All records are checked before the first is inserted, so a null in third place means that
    // the first two are not written either.
    for (const auto& info : infos) {
        if (!checked(info))
            return false;
    }
    FileHistoryInfoDbProvider provider(m_database);
    return logged(provider.insert(infos), provider);
}

bool FileHistoryInfoStorage::update(const QSharedPointer<FileHistoryInfo>& info)
{
    if (!checked(info))
        return false;
    FileHistoryInfoDbProvider provider(m_database);
    return logged(provider.update(info), provider);
}

bool FileHistoryInfoStorage::remove(const QSharedPointer<FileHistoryInfo>& info)
{
    if (!checked(info))
        return false;
    FileHistoryInfoDbProvider provider(m_database);
    return logged(provider.remove(info), provider);
}

bool FileHistoryInfoStorage::clear()
{
    FileHistoryInfoDbProvider provider(m_database);
    return logged(provider.clearAll(), provider);
}

bool FileHistoryInfoStorage::isEmpty() const
{
    FileHistoryInfoDbProvider provider(m_database);
    const qint64 count = provider.countAll();
    // A negative count stands for a failed query. It is logged and then reported as empty: -1 and
    // 0 give true, 3 gives false.
    if (count < 0)
        qCritical().noquote() << provider.lastErrorText();
    return count <= 0;
}

QVector<QSharedPointer<FileHistoryInfo>> FileHistoryInfoStorage::loadAll() const
{
    FileHistoryInfoDbProvider provider(m_database);
    const auto rows = provider.select();
    // The rows alone can't tell an empty table from a failed query, so the provider is asked.
    // After an error the caller still gets whatever select() returned.
    if (provider.isError())
        qCritical().noquote() << provider.lastErrorText();
    return rows;
}
