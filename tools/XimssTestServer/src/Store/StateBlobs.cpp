/*
 * Keeps large byte arrays in a file beside the state file and puts into the state stream either
 * the bytes themselves or an offset and a size. A save runs beginSave(), then write() or
 * writeFile() for the contents, then endSave(); a load runs beginLoad(), read() and endLoad().
 * Both fill m_entries, so a large content just loaded or saved is only referred to by the next
 * save. The free functions reach the store through a pointer set per thread.
 */
#include "Store/StateBlobs.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryFile>

namespace XimssTest {

namespace {

/// Smaller contents stay in the state file.
constexpr int InlineLimit = 512;
/// A blob file is started afresh when less than half of it is referred to (and it is large).
constexpr qint64 GarbageSlack = 8 * 1024 * 1024;

constexpr quint8 Inline = 0;
constexpr quint8 Reference = 1;

thread_local StateBlobs* t_current = nullptr;

} // namespace

// The table holds weak pointers, so a store lives only while a caller keeps the shared one; after
// that the next call makes a fresh store. The lock covers lookup and creation together, so two
// threads cannot make two stores for one path.
std::shared_ptr<StateBlobs> StateBlobs::of(const QString& path)
{
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<StateBlobs>> stores;
    const QString key = QFileInfo(path).absoluteFilePath();
    QMutexLocker locker(&mutex);
    std::shared_ptr<StateBlobs> store = stores.value(key).lock();
    if (!store) {
        store.reset(new StateBlobs(key));
        stores.insert(key, store);
    }
    return store;
}

StateBlobs::StateBlobs(const QString& path)
    : m_path(path)
{
}

bool StateBlobs::beginSave(QString* error)
{
    m_failed = false;
    // m_live still holds the total of the last save or load here. With 10 MiB live, a new file is
    // started once the old one exceeds 28 MiB.
    const bool mostlyGarbage = m_end > 2 * m_live + GarbageSlack;
    if (m_name.isEmpty() || mostlyGarbage || !m_file.isOpen() || !QFile::exists(m_file.fileName())) {
        // A new blob file: everything still referred to is written to it again.
        m_retired = m_name;
        m_file.close();
        // The offsets in both tables belong to the old file; with the entries gone, whatever is
        // referred to gets appended again.
        m_entries.clear();
        m_diskEntries.clear();
        const QFileInfo state(m_path);
        do {
            m_name = QStringLiteral("%1.blobs.%2").arg(state.fileName()).arg(++m_generation);
        } while (QFile::exists(state.dir().filePath(m_name)) && m_name != m_retired);
        m_file.setFileName(state.dir().filePath(m_name));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
            m_name.clear();
            return false;
        }
        m_end = 0;
    }
    for (Entry& entry : m_entries) {
        entry.used = false;
    }
    for (Entry& entry : m_diskEntries) {
        entry.used = false;
    }
    m_live = 0;
    return true;
}

bool StateBlobs::endSave(QString* error)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        it = it->used ? std::next(it) : m_entries.erase(it);
    }
    for (auto it = m_diskEntries.begin(); it != m_diskEntries.end();) {
        it = it->used ? std::next(it) : m_diskEntries.erase(it);
    }
    if (m_failed || !m_file.flush()) {
        *error = QStringLiteral("cannot write %1: %2").arg(m_file.fileName(), m_file.errorString());
        // Nothing known of the file can be trusted: the next save starts a new one.
        m_file.close();
        m_name.clear();
        return false;
    }
    return true;
}

bool StateBlobs::append(const QByteArray& bytes, qint64* offset)
{
    *offset = m_end;
    if (m_file.write(bytes) != bytes.size()) {
        // After a short write the file position no longer matches m_end, so endSave() must reject
        // the whole save.
        m_failed = true;
        return false;
    }
    m_end += bytes.size();
    return true;
}

void StateBlobs::reference(QDataStream& out, Entry& entry)
{
    // A content met twice in one save is written as two references but counted once: 1000 shared
    // bytes add 1000 to m_live, not 2000.
    if (!entry.used) {
        entry.used = true;
        m_live += entry.size;
    }
    out << Reference << entry.offset << entry.size;
}

void StateBlobs::write(QDataStream& out, const QByteArray& bytes)
{
    if (bytes.size() < InlineLimit) {
        out << Inline << bytes;
        return;
    }
    // Found by address, not by comparison: equal bytes in another buffer are appended a second
    // time.
    auto it = m_entries.find(bytes.constData());
    if (it == m_entries.end() || it->size != bytes.size()) {
        Entry entry;
        entry.keep = bytes;
        entry.size = bytes.size();
        if (!append(bytes, &entry.offset)) {
            out << Inline << bytes;
            return;
        }
        it = m_entries.insert(bytes.constData(), entry);
    }
    reference(out, *it);
}

// Disk contents go to the blob file whatever their size, and are read only the first time. Later
// saves find them by the address of the temporary file object, which the entry keeps alive.
void StateBlobs::writeFile(QDataStream& out, const QByteArray& data, const QSharedPointer<QTemporaryFile>& disk)
{
    if (!disk) {
        write(out, data);
        return;
    }
    // A file kept on disk does not change (a new upload makes a new one).
    auto it = m_diskEntries.find(disk.data());
    if (it == m_diskEntries.end()) {
        QFile file(disk->fileName());
        const QByteArray contents = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        Entry entry;
        entry.disk = disk;
        entry.size = contents.size();
        if (!append(contents, &entry.offset)) {
            out << Inline << contents;
            return;
        }
        it = m_diskEntries.insert(disk.data(), entry);
    }
    reference(out, *it);
}

bool StateBlobs::beginLoad(const QString& name, QString* error)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))) {
        *error = QStringLiteral("the state file names no blob file of its own");
        return false;
    }
    m_file.close();
    m_entries.clear();
    m_diskEntries.clear();
    m_file.setFileName(QFileInfo(m_path).dir().filePath(name));
    // Read and appended to by later saves.
    if (!m_file.open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("cannot read %1: %2").arg(m_file.fileName(), m_file.errorString());
        return false;
    }
    m_name = name;
    m_retired.clear();
    m_end = m_file.size();
    m_live = 0;
    m_failed = false;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // "state.blobs.7" gives 7, so the next new file is numbered 8 or higher. A suffix that is no
    // number counts as 0.
    m_generation = qMax(m_generation, name.mid(dot + 1).toInt());
    return true;
}

void StateBlobs::endLoad()
{
    // Reads moved the file position, while append() writes at the current position and records
    // m_end as the offset. Both must agree before the next save.
    m_file.seek(m_end);
}

QByteArray StateBlobs::read(QDataStream& in)
{
    quint8 kind = Inline;
    in >> kind;
    if (kind == Inline) {
        QByteArray bytes;
        in >> bytes;
        return bytes;
    }
    qint64 offset = -1;
    qint64 size = -1;
    in >> offset >> size;
    // Bounded by the file, in a form that cannot overflow.
    if (kind != Reference || offset < 0 || size < 0 || offset > m_end || size > m_end - offset
        || !m_file.seek(offset)) {
        // With m_end at 1000, an offset of 900 admits a size of at most 100. The status tells the
        // caller to stop reading.
        in.setStatus(QDataStream::ReadCorruptData);
        return QByteArray();
    }
    QByteArray bytes = m_file.read(size);
    if (bytes.size() != size) {
        in.setStatus(QDataStream::ReadCorruptData);
        return QByteArray();
    }
    // The next save refers to the same place while the contents stay this object.
    if (size >= InlineLimit) {
        // Shorter contents can arrive by reference from writeFile(); write() would put them
        // inline, so they need no entry.
        Entry entry;
        entry.keep = bytes;
        entry.offset = offset;
        entry.size = size;
        entry.used = true;
        m_live += size;
        m_entries.insert(bytes.constData(), entry);
    }
    return bytes;
}

StateBlobs* currentStateBlobs()
{
    return t_current;
}

void setCurrentStateBlobs(StateBlobs* blobs)
{
    t_current = blobs;
}

void writeStateBytes(QDataStream& out, const QByteArray& bytes)
{
    if (t_current) {
        t_current->write(out, bytes);
    } else {
        out << Inline << bytes;
    }
}

QByteArray readStateBytes(QDataStream& in)
{
    if (t_current) {
        return t_current->read(in);
    }
    quint8 kind = Inline;
    QByteArray bytes;
    in >> kind >> bytes;
    if (kind != Inline) {
        // Without a store there is nothing to resolve a reference against, so only the inline form
        // is accepted.
        in.setStatus(QDataStream::ReadCorruptData);
    }
    return bytes;
}

} // namespace XimssTest
