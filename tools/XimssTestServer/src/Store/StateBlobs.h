#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSharedPointer>
#include <QString>

#include <memory>

class QDataStream;
class QTemporaryFile;

namespace XimssTest {

/// The large contents of the state file (messages, files, chat files) in a file of their own
/// beside it, written once: the state file itself keeps only where each one lies, so that a
/// change writes the new contents and a small state file instead of the whole state. A
/// content that is still the same object in memory (Qt's shared data) is not written again.
/// The blob file only grows; once most of it is no longer referred to, the next save starts a
/// new one (the state file names the blob file it refers to, so the old one goes only after
/// the new state file replaced the previous one).
class StateBlobs
{
public:
    /// The store of the state file @p path (one per path in the process).
    static std::shared_ptr<StateBlobs> of(const QString& path);

    /// Starts a save: the blob file to refer to, a new one when the old is mostly garbage.
    bool beginSave(QString* error);
    /// Ends a save: contents not referred to any more are forgotten; the blob file's new
    /// contents are handed to the system (a killed server keeps them).
    bool endSave(QString* error);
    /// The blob file the state file now names, and the one it named before (to be removed
    /// once the state file is replaced; empty when the same).
    QString fileName() const { return m_name; }
    QString retiredFileName() const { return m_retired; }
    void forgetRetired() { m_retired.clear(); }

    /// Starts a load of a state file naming @p name.
    bool beginLoad(const QString& name, QString* error);
    void endLoad();

    /// Writes @p bytes to @p out: inline when small, else as a reference to the blob file.
    void write(QDataStream& out, const QByteArray& bytes);
    /// The same for a file's contents kept on disk (@p disk) or in memory (@p data).
    void writeFile(QDataStream& out, const QByteArray& data, const QSharedPointer<QTemporaryFile>& disk);
    /// Reads what write() wrote.
    QByteArray read(QDataStream& in);

    /// Bytes in the blob file, and bytes referred to by the last save.
    qint64 fileSize() const { return m_end; }
    qint64 liveSize() const { return m_live; }

private:
    explicit StateBlobs(const QString& path);
    struct Entry
    {
        QByteArray keep; ///< holds the data, so that its address names it while it lives
        QSharedPointer<QTemporaryFile> disk;
        qint64 offset = 0;
        qint64 size = 0;
        bool used = false;
    };
    void reference(QDataStream& out, Entry& entry);
    bool append(const QByteArray& bytes, qint64* offset);

    const QString m_path;
    QString m_name;
    QString m_retired;
    QFile m_file;
    qint64 m_end = 0;
    qint64 m_live = 0;
    int m_generation = 0;
    bool m_failed = false;
    QHash<const void*, Entry> m_entries;
    QHash<const void*, Entry> m_diskEntries;
};

/// The store a save or load on this thread uses (null: everything inline).
StateBlobs* currentStateBlobs();
void setCurrentStateBlobs(StateBlobs* blobs);

/// Large byte arrays of the state file go through the current store.
void writeStateBytes(QDataStream& out, const QByteArray& bytes);
QByteArray readStateBytes(QDataStream& in);

} // namespace XimssTest
