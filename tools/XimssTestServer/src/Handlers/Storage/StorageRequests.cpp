/*
 * Carries out the requests that create, remove, rename, copy and count an account's files. All of
 * them work on one sorted map from path to content, in which a directory exists because some key
 * lies below it; an empty directory is held by a mark, a key ending in "/". Names and targets are
 * checked before the map changes. After a removal or rename, moveFileAttributes makes the access
 * attributes follow and keepDirectory preserves a parent that became empty. A generator at the end
 * fills an account with a repeatable tree of files.
 */
#include "Handlers/Storage/StorageRequests.h"

#include "Handlers/Storage/SharedFileRequests.h"
#include "Store/FileFixture.h"
#include "XimssTestServer/Account.h"
#include "XimssTestServer/HandlerTable.h"
#include "XimssTestServer/RequestContext.h"
#include "XimssTestServer/ServerErrors.h"
#include "XimssTestServer/XmlElement.h"

#include <QDir>
#include <QJsonObject>
#include <QJsonValue>
#include <QTemporaryFile>

#include <optional>

namespace XimssTest {

namespace {

using FileMap = QMap<QString, StoredFile>;

bool isDirectoryMark(const QString& key)
{
    return key.endsWith(QLatin1Char('/'));
}

/// A copy of @p source made now: a file kept on disk gets a disk file of its own (a later
/// append to one of the two must not change the other); null when the disk refuses.
std::optional<StoredFile> copyOf(const StoredFile& source)
{
    if (!source.disk) {
        return StoredFile { source.data, QDateTime::currentDateTimeUtc() };
    }
    // The shared pointer owns the temporary file, which is deleted with its last holder; a failed
    // copy therefore leaves nothing on disk.
    auto copy = QSharedPointer<QTemporaryFile>::create(QDir::tempPath() + QStringLiteral("/ximss-upload-XXXXXX"));
    QFile from(source.disk->fileName());
    if (!copy->open() || !from.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    // Copies in blocks of 1 MiB, so a large file is never held in memory whole. Zero ends the
    // loop, a negative count is a read error, and a short write counts as a failure too.
    for (qint64 read = 0; (read = from.read(block.data(), block.size())) != 0;) {
        if (read < 0 || copy->write(block.constData(), read) != read) {
            return std::nullopt;
        }
    }
    // The copy may later be read through its name, as the source is here, and such a reader would
    // miss bytes still in this object's buffer.
    if (!copy->flush()) {
        return std::nullopt;
    }
    return StoredFile { QByteArray(), QDateTime::currentDateTimeUtc(), copy };
}

/// Whether @p path names a directory: the root, a directory mark or a directory that a
/// stored file lies in.
bool isDirectory(const FileMap& files, const QString& path)
{
    if (path.isEmpty()) {
        return true;
    }
    const auto below = files.lowerBound(path + QLatin1Char('/'));
    return below != files.constEnd() && below.key().startsWith(path + QLatin1Char('/'));
}

bool exists(const FileMap& files, const QString& path)
{
    return files.contains(path) || isDirectory(files, path);
}

// "docs/a/b.txt" gives "docs/a"; a top-level name gives an empty path, which isDirectory takes as
// the root.
QString parentOf(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

/// Keeps the directory of a removed or moved entry: a directory stays when its last entry goes.
void keepDirectory(FileMap& files, const QString& directory)
{
    // Has to run after the entry has left the map, since it looks at what remains: once
    // "docs/a.txt", the last file there, is gone, the mark "docs/" is inserted.
    if (!directory.isEmpty() && !isDirectory(files, directory)) {
        files.insert(directory + QLatin1Char('/'), StoredFile { QByteArray(), QDateTime::currentDateTimeUtc() });
    }
}

/// The request's "fileName" (and "newName" when @p withNewName), checked; fails the
/// request and gives false when one is missing or unsafe.
bool takeNames(RequestContext& context, QString& name, QString* newName = nullptr)
{
    name = context.request().attribute(QStringLiteral("fileName"));
    if (!isSafeRelativePath(name)) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("illegal file name"));
        return false;
    }
    if (newName) {
        *newName = context.request().attribute(QStringLiteral("newName"));
        if (!isSafeRelativePath(*newName)) {
            context.fail(ServerErrors::BadRequest, QStringLiteral("illegal new name"));
            return false;
        }
    }
    return true;
}

/// Checks that @p target can be made: it does not exist and its directory does.
bool canCreate(RequestContext& context, const FileMap& files, const QString& target)
{
    // Files and directories share one set of names, so a file cannot take the name of a directory,
    // nor the reverse.
    if (exists(files, target)) {
        context.fail(ServerErrors::WrongState, QStringLiteral("file already exists"));
        return false;
    }
    if (!isDirectory(files, parentOf(target))) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown directory"));
        return false;
    }
    return true;
}

// The parent has to exist already, so nested directories are made one request at a time from the
// top.
void fileDirCreate(RequestContext& context)
{
    QString name;
    if (!takeNames(context, name)) {
        return;
    }
    FileMap& files = context.account()->files;
    if (canCreate(context, files, name)) {
        files.insert(name + QLatin1Char('/'), StoredFile { QByteArray(), QDateTime::currentDateTimeUtc() });
    }
}

void fileRemove(RequestContext& context)
{
    QString name;
    if (!takeNames(context, name)) {
        return;
    }
    FileMap& files = context.account()->files;
    // Removes an exact key only. A directory has no key under its plain name, so it is unknown
    // here and needs fileDirRemove.
    if (!files.remove(name)) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown file"));
        return;
    }
    // The null path drops the attributes, so that a later file of the same name does not inherit
    // the old password or grants.
    moveFileAttributes(*context.account(), name, QString());
    keepDirectory(files, parentOf(name));
}

/// The keys of the directory @p path and of everything below it.
QStringList keysBelow(const FileMap& files, const QString& path)
{
    // The keys are copied out so that callers can change the map while they walk the list. The
    // directory's own mark is included, and an empty list means that there is no such directory.
    QStringList keys;
    const QString prefix = path + QLatin1Char('/');
    for (auto it = files.lowerBound(prefix); it != files.constEnd() && it.key().startsWith(prefix); ++it) {
        keys << it.key();
    }
    return keys;
}

void fileDirRemove(RequestContext& context)
{
    QString name;
    if (!takeNames(context, name)) {
        return;
    }
    FileMap& files = context.account()->files;
    const QStringList keys = keysBelow(files, name);
    if (keys.isEmpty()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown directory"));
        return;
    }
    for (const QString& key : keys) {
        files.remove(key);
    }
    moveFileAttributes(*context.account(), name, QString());
    keepDirectory(files, parentOf(name));
}

void fileRename(RequestContext& context)
{
    QString name;
    QString newName;
    if (!takeNames(context, name, &newName)) {
        return;
    }
    FileMap& files = context.account()->files;
    if (!files.contains(name)) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown file"));
        return;
    }
    // Checked while the old entry is still in place, so a rename to the same name fails as already
    // existing.
    if (!canCreate(context, files, newName)) {
        return;
    }
    files.insert(newName, files.take(name));
    moveFileAttributes(*context.account(), name, newName);
    keepDirectory(files, parentOf(name));
}

void fileDirRename(RequestContext& context)
{
    QString name;
    QString newName;
    if (!takeNames(context, name, &newName)) {
        return;
    }
    FileMap& files = context.account()->files;
    const QStringList keys = keysBelow(files, name);
    if (keys.isEmpty()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown directory"));
        return;
    }
    // canCreate would accept "docs/old" as a target for "docs", because its parent exists at that
    // moment. The slash in the test still allows a rename to "docs2".
    if (newName.startsWith(name + QLatin1Char('/'))) {
        context.fail(ServerErrors::BadRequest, QStringLiteral("a directory cannot move into itself"));
        return;
    }
    if (!canCreate(context, files, newName)) {
        return;
    }
    for (const QString& key : keys) {
        // Cutting off the old name keeps the slash: from "docs" to "old", "docs/a/b.txt" becomes
        // "old/a/b.txt" and the mark "docs/" becomes "old/".
        files.insert(newName + key.mid(name.size()), files.take(key));
    }
    moveFileAttributes(*context.account(), name, newName);
    keepDirectory(files, parentOf(name));
}

// Copies the content alone; the password and the grants of the source are not carried over.
void fileCopy(RequestContext& context)
{
    QString name;
    QString newName;
    if (!takeNames(context, name, &newName)) {
        return;
    }
    FileMap& files = context.account()->files;
    const auto source = files.constFind(name);
    if (source == files.constEnd()) {
        context.fail(ServerErrors::NotFound, QStringLiteral("unknown file"));
        return;
    }
    if (canCreate(context, files, newName)) {
        // The copy is finished before the insert, so a disk failure leaves the map as it was.
        const std::optional<StoredFile> copy = copyOf(*source);
        if (!copy) {
            context.fail(ServerErrors::WrongState, QStringLiteral("cannot write the file"));
            return;
        }
        files.insert(newName, *copy);
    }
}

void fileDirInfo(RequestContext& context)
{
    const Account* account = context.account();
    qint64 bytes = 0;
    qint64 count = 0;
    for (auto it = account->files.constBegin(); it != account->files.constEnd(); ++it) {
        // Marks stand for directories and must not raise the number of files.
        if (!isDirectoryMark(it.key())) {
            bytes += it->size();
            ++count;
        }
    }
    XmlElement info(QStringLiteral("fileDirInfo"));
    info.setAttribute(QStringLiteral("size"), QString::number(bytes));
    info.setAttribute(QStringLiteral("files"), QString::number(count));
    // The limits are only reported from the fixture, not enforced here; one that is absent is left
    // out of the answer.
    const QJsonObject quota = account->fixture.value(QStringLiteral("fileQuota")).toObject();
    for (const QString& limit : { QStringLiteral("sizeLimit"), QStringLiteral("filesLimit") }) {
        const QJsonValue value = quota.value(limit);
        if (value.isDouble()) {
            // Converted to an integer first, because a double of 5000000000 would be printed as
            // "5e+09".
            info.setAttribute(limit, QString::number(qint64(value.toDouble())));
        } else if (value.isString()) {
            info.setAttribute(limit, value.toString());
        }
    }
    context.addData(info);
}

} // namespace

void registerStorageRequests(HandlerTable& table)
{
    table.add(QStringLiteral("fileDirInfo"), fileDirInfo);
    table.add(QStringLiteral("fileDirCreate"), fileDirCreate);
    table.add(QStringLiteral("fileRemove"), fileRemove);
    table.add(QStringLiteral("fileDirRemove"), fileDirRemove);
    table.add(QStringLiteral("fileRename"), fileRename);
    table.add(QStringLiteral("fileDirRename"), fileDirRename);
    table.add(QStringLiteral("fileCopy"), fileCopy);
}

} // namespace XimssTest

#include "XimssTestServer/FileTree.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace XimssTest {

// The same count and seed give the same files: sizes come from the seeded generator, and times are
// counted from a fixed date instead of the clock. Files already stored under other paths stay.
void generateFileTree(Account& account, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        // Spreads the files over 20 directories with 10 folders each: 45 gives
        // "dir5/sub2/file45.dat". The index in the name keeps the paths distinct when the folders
        // repeat from 200 on.
        const QString path = QStringLiteral("dir%1/sub%2/file%3.dat").arg(i % 20).arg((i / 20) % 10).arg(i);
        // The upper bound is exclusive, so a file has 1 to 63 bytes, all the same letter; file 45
        // is filled with "t".
        QByteArray data(int(random.bounded(1, 64)), char('a' + i % 26));
        account.files.insert(path, StoredFile { data, start.addSecs(i) });
    }
}

} // namespace XimssTest
