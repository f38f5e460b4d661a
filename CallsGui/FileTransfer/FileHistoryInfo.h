/*
 * Declares the transfer record, the provider that maps it to its table, and the storage class the
 * window calls. Records are passed around as shared pointers, so a row, the window and the storage
 * work on the same object. The record knows nothing of the database: it only signals its changes,
 * and whoever listens decides to write them.
 */
#pragma once

#include "Database/DbProvider.h"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

// The numbers are what the table stores. Changing one gives existing rows another meaning, so a
// new value needs a number not yet used; the same holds for the statuses.
enum TransferDirection { NoDirection = 0, Download = 1, Upload = 2 };
enum TransferStatus { NoStatus = 0, InProgress = 1, Completed = 2, Stopped = 3, Failed = 4 };
// Lets QVariant and the registration in the provider's constructor handle the enums.
Q_DECLARE_METATYPE(TransferDirection)
Q_DECLARE_METATYPE(TransferStatus)

/// One download or upload of the file-transfer history. Every setter but setId() signals,
/// also when the value stays the same; the window writes each signal to the table.
class FileHistoryInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY filePathChanged)
    Q_PROPERTY(TransferDirection direction READ direction WRITE setDirection NOTIFY directionChanged)
    Q_PROPERTY(TransferStatus status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(quint64 read READ read WRITE setRead NOTIFY readChanged)
    Q_PROPERTY(quint64 total READ total WRITE setTotal NOTIFY totalChanged)
    Q_PROPERTY(QDateTime dateTime READ dateTime WRITE setDateTime NOTIFY dateTimeChanged)

public:
    // Leaves every field at its default, so isNull() is true.
    explicit FileHistoryInfo(QObject* parent = nullptr);
    FileHistoryInfo(const QString& filePath, const QString& serverPath, TransferDirection direction,
        TransferStatus status, quint64 read, quint64 total, const QDateTime& dateTime, QObject* parent = nullptr);
    FileHistoryInfo(const QString& filePath, const QString& serverPath, TransferDirection direction,
        const QDateTime& dateTime, QObject* parent = nullptr);

    // 0 until an id is set. It identifies the table row and takes no part in equal().
    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString& filePath);
    TransferDirection direction() const { return m_direction; }
    void setDirection(const TransferDirection& direction);
    TransferStatus status() const { return m_status; }
    void setStatus(const TransferStatus& status);
    quint64 read() const { return m_read; }
    void setRead(const quint64& read);
    quint64 total() const { return m_total; }
    void setTotal(const quint64& total);
    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime& dateTime);
    QString serverPath() const { return m_serverPath; }
    void setServerPath(const QString& serverPath);

    bool isNull() const;
    bool equal(const FileHistoryInfo& other) const;
    // Compares by content, so two separate records can be equal while their shared pointers
    // differ.
    bool operator==(const FileHistoryInfo& other) const { return equal(other); }
    bool operator!=(const FileHistoryInfo& other) const { return !equal(other); }

Q_SIGNALS:
    void filePathChanged();
    void directionChanged();
    void statusChanged();
    void readChanged();
    void totalChanged();
    void dateTimeChanged();
    void serverPathChanged();

private:
    // Starts at 0, together with the other defaults below the state that isNull() tests for.
    qint64 m_id = 0;
    QString m_filePath;
    TransferDirection m_direction = NoDirection;
    TransferStatus m_status = NoStatus;
    quint64 m_read = 0;
    quint64 m_total = 0;
    QDateTime m_dateTime;
    QString m_serverPath;
};

/// "FileHistory" of the accounts database.
class FileHistoryInfoDbProvider : public DbProvider<FileHistoryInfo>
{
public:
    explicit FileHistoryInfoDbProvider(const QSqlDatabase& database);

    // These four convert between the enums and the integers in the table; they work on the
    // provider's current record, so one must be set when they run.
    QVariant serializeDirection() const;
    QVariant serializeStatus() const;
    void deserializeDirection(const QVariant& value);
    void deserializeStatus(const QVariant& value);

    /// DELETE FROM the table.
    bool clearAll();
    // The number of rows in the table; isEmpty() takes a negative result for an error.
    qint64 countAll() const;
    // Describes the last error of this provider object, so ask it before the provider goes out of
    // scope.
    QString lastErrorText() const;
};

/// The front of the file-transfer history: each operation opens the table on the accounts
/// database and binds every value (nothing is written into the statements' text). GUI
/// thread only.
class FileHistoryInfoStorage
{
public:
    FileHistoryInfoStorage();
    /// On another connection (the tests' own database).
    explicit FileHistoryInfoStorage(const QSqlDatabase& database);

    // A null record is logged and gives false, as in update() and remove().
    bool add(const QSharedPointer<FileHistoryInfo>& info);
    // An empty list is a success and doesn't touch the table; one null record rejects the whole
    // list.
    bool add(const QVector<QSharedPointer<FileHistoryInfo>>& infos);
    bool update(const QSharedPointer<FileHistoryInfo>& info);
    bool remove(const QSharedPointer<FileHistoryInfo>& info);
    bool clear();
    bool isEmpty() const;
    QVector<QSharedPointer<FileHistoryInfo>> loadAll() const;

private:
    // QSqlDatabase is a handle: the copy uses the same connection as the caller's object, which
    // must stay open as long as this one is used.
    QSqlDatabase m_database;
};
