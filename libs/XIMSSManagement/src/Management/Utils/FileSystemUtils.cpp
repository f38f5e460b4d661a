/*
 * Handles names, paths, private folders and whole files on top of Qt and POSIX calls.
 * sanitizeAsFilename() cleans a name and ends in shortenedFileName(); downloadFilepath() combines
 * both with newUploadFileName() to find a free path. The temporary folders come from
 * ensurePrivateDirectory(), which shares its owner and mode check with makeOwnerOnlyFolder(): both
 * pass on an open descriptor, so that the check and the change reach the same folder. Each
 * temporary folder's path is settled at the first request and kept for the life of the process.
 */
#include "Utils/FileSystemUtils.h"

#include "LibAssertion/ArgumentWarning.h"
#include "LibAssertion/Assert.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextStream>
#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AppUtils::FileSystem {

namespace {

constexpr mode_t kPrivateMode = 0700;

/// Gives the folder open as @p fd (closed here) mode 0700 if it is this user's; false, with a
/// warning, for another user's folder or a failure.
bool restrictOpenFolder(int fd, const QString& path)
{
    // The mode is compared under 07777, so special bits count as well: 02700 is reset to 0700,
    // while a folder already at exactly 0700 is not touched.
    bool ok = true;
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        qWarning() << "Stat folder '" << path
                   << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    } else if (status.st_uid != ::geteuid()) {
        qWarning() << "Folder '" << path << "' belongs to another user; refused!";
        ok = false;
    } else if ((status.st_mode & 07777) != kPrivateMode && ::fchmod(fd, kPrivateMode) != 0) {
        qWarning() << "Restrict folder '" << path
                   << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    ::close(fd);
    return ok;
}

void logOpenFailure(const QString& path, const QString& errorText)
{
    qCritical() << "Open file '" << path << "' failed! Error text: " << errorText;
}

// Characters that may not stand in a file name taken from outside: path
// separators, C0/C1 controls (NUL included) and the bidirectional formatting
// characters that can make a name display as something it is not.
bool isUnsafeInFileName(QChar c)
{
    const ushort u = c.unicode();
    if (u == '/' || u == '\\') {
        return true;
    }
    if (c.category() == QChar::Other_Control) {
        return true;
    }
    // Covers the direction marks, the embeddings and overrides, and the isolates. With U+202E
    // before "gnp.exe", for example, a program's name would be displayed as ending in "exe.png".
    return u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// The per-user folder <temp>/<name>-<uid>, or a fresh private one when that
// name is taken by something this user must not trust.
/// Names the profile (the program's data folder) in the temporary folders: two profiles of one
/// user keep their temporary files apart.
QString profileKey()
{
    // The same data folder gives the same key in every run, so a profile finds its temporary
    // folder again. The hash only names the folder; 12 hex digits keep 48 of its 160 bits.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(location), QCryptographicHash::Sha1).toHex().left(12));
}

QString privateTemporaryFolder(const QString& name)
{
    const QString base = QDir::tempPath();
    // For user 1000 and the name "MaerluneStorage" this is "<temp>/MaerluneStorage-1000". The
    // outer folder is secured first, because ensurePrivateDirectory() creates one level only and
    // because other users can no longer plant anything inside once it has mode 0700.
    const QString path = QStringLiteral("%1/%2-%3").arg(base, name, QString::number(::geteuid()));
    if (ensurePrivateDirectory(path)) {
        const QString own = path + QLatin1Char('/') + profileKey();
        if (ensurePrivateDirectory(own)) {
            return own;
        }
    }
    // mkdtemp() overwrites the six X in place, so it needs this writable buffer, which afterwards
    // holds the real name. It creates the folder with mode 0700.
    QByteArray unique = QFile::encodeName(path + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(unique.data())) {
        qWarning() << "Using the private temporary folder" << QFile::decodeName(unique) << "instead of" << path;
        return QFile::decodeName(unique);
    }
    qCritical() << "Create temporary folder '" << path
                << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(errno));
    return base;
}

} // namespace

QString getOnlyPathName(const QString& path, QChar separator)
{
    // A path that ends in the separator, such as "a/b/", gives an empty text.
    const int index = path.lastIndexOf(separator);
    return index < 0 ? path : path.mid(index + 1);
}

QString pathWithoutFileName(const QString& path, QChar separator)
{
    // For "/a" the index is 0 and the result is empty but not null, which tells a file in the root
    // from a path without a separator.
    const int index = path.lastIndexOf(separator);
    return index < 0 ? QString() : path.left(index);
}

QString rootFromSharedPath(const QString& path, QChar separator)
{
    if (path.isEmpty()) {
        LibAssertion::warnInputArgument("path", "' is empty!");
        return QString();
    }
    if (!path.startsWith(QLatin1Char('~'))) {
        LibAssertion::warnInputArgument("path", "' is't shared path!");
        return QString();
    }
    const int index = path.indexOf(separator);
    return index < 0 ? path : path.left(index);
}

QString fileSuffix(const QString& name)
{
    // The database returns the suffix without its dot ("tar.gz" for "a.tar.gz"). Without a match,
    // "a.b.zzz" gives ".zzz", and a name whose only dot comes first is all suffix.
    const QString known = QMimeDatabase().suffixForFileName(name);
    if (!known.isEmpty()) {
        return QLatin1Char('.') + known;
    }
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString(QLatin1String("")) : name.mid(dot);
}

QString filePrefix(const QString& path)
{
    if (path.startsWith(QLatin1Char('.'))) {
        return path;
    }
    const QString name = getOnlyPathName(path);
    const QString known = QMimeDatabase().suffixForFileName(name);
    if (!known.isEmpty()) {
        // The extra 1 takes off the dot: "a.tar.gz" has 8 characters and the suffix 6, which
        // leaves "a".
        return name.left(name.size() - known.size() - 1);
    }
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString newUploadFileName(const QString& name, const int& number)
{
    const QString suffix = fileSuffix(name);
    const QString stem = name.left(name.size() - suffix.size());
    // "a.tar.gz" with number 2 becomes "a (2).tar.gz". Passing all three texts in one arg() call
    // keeps a "%1" inside the name from being replaced in turn. When the whole name is suffix the
    // stem is empty, and trimming removes the leading space.
    return QStringLiteral("%1 (%2)%3").arg(stem, QString::number(number), suffix).trimmed();
}

bool isReservedFileName(const QString& name)
{
    Q_UNUSED(name)
    return false;
}

QString shortenedFileName(const QString& name, int maxBytes)
{
    if (name.toUtf8().size() <= maxBytes) {
        return name;
    }
    // A suffix longer than a few dozen bytes is no type the desktop knows: cut it too.
    QString suffix = fileSuffix(name);
    // A name that is all suffix, such as a long dot file, would leave no stem to shorten, so it is
    // cut like plain text.
    if (suffix.size() >= name.size() || suffix.toUtf8().size() > 40) {
        suffix.clear();
    }
    QString stem = name.left(name.size() - suffix.size());
    // With 255 bytes allowed, 300 letters "a" plus ".txt" leave room for 251 letters. The callers
    // here pass 255 and 239, so at least 199 bytes remain beside the longest suffix kept.
    const int room = maxBytes - suffix.toUtf8().size();
    // Whole characters only: a surrogate pair is never cut in two.
    int bytes = 0;
    int keep = 0;
    while (keep < stem.size()) {
        // A pair is measured as one step of 4 bytes: with room for 5, two ASCII letters and an
        // emoji would need 6, so the emoji is dropped whole.
        const int length = stem.at(keep).isHighSurrogate() && keep + 1 < stem.size() ? 2 : 1;
        const int size = stem.midRef(keep, length).toUtf8().size();
        if (bytes + size > room) {
            break;
        }
        bytes += size;
        keep += length;
    }
    stem.truncate(keep);
    return stem + suffix;
}

QString sanitizeAsFilename(const QString& name)
{
    if (name.isEmpty()) {
        return QStringLiteral("_");
    }
    // The two dot names need their own cases, since the loop below leaves dots alone: "../a"
    // becomes ".._a", a single ordinary name.
    if (name == QLatin1String(".")) {
        return QStringLiteral("_");
    }
    if (name == QLatin1String("..")) {
        return QStringLiteral("__");
    }
    QString safe = name;
    for (int i = 0; i < safe.size(); ++i) {
        const QChar c = safe.at(i);
        if (isUnsafeInFileName(c)) {
            safe[i] = QLatin1Char('_');
        } else if (c.isHighSurrogate() && i + 1 < safe.size() && safe.at(i + 1).isLowSurrogate()) {
            ++i; // a pair: one character
        } else if (c.isSurrogate()) {
            // Unpaired: the file-name encoding would drop it ("..\uDAC5" would become "..").
            safe[i] = QChar(QChar::ReplacementCharacter);
        }
    }
    // Shortening comes last because replacements change the byte count: the control U+0085 takes
    // two bytes in UTF-8, its "_" one.
    return shortenedFileName(safe, MaxFileNameBytes);
}

QString fromFileSystemPath(const QString& text)
{
    const QUrl url(text);
    if (url.isLocalFile()) {
        return url.toLocalFile();
    }
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString getTemporaryDirectory()
{
    // C++ runs this initialiser once even when several threads arrive together; the others wait
    // for the result.
    static const QString folder = privateTemporaryFolder(QStringLiteral("MaerluneStorage"));
    return folder;
}

QString getPersistentTemporaryDirectory()
{
    static const QString folder = privateTemporaryFolder(QStringLiteral("MaerlunePersistent"));
    return folder;
}

QString getTemporaryFilePathTemplate(const QString& prefix, const QString& suffix)
{
    // QTemporaryFile replaces the X part with a unique text, so the suffix after it survives and
    // the file keeps its type.
    return QStringLiteral("%1/%2-XXXXXX%3").arg(getTemporaryDirectory(), prefix, suffix);
}

bool ensurePrivateDirectory(const QString& path)
{
    if (path.isEmpty()) {
        LibAssertion::warnInputArgument("path", "' is empty!");
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is no failure here: whatever already has that name goes through the checks below. A
    // missing parent does end in failure.
    if (::mkdir(native.constData(), kPrivateMode) != 0 && errno != EEXIST) {
        qWarning() << "Create folder '" << path
                   << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Everything below looks at the folder through one descriptor opened
    // without following a link, so it cannot be swapped between the checks.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because lstat() may overwrite errno. The lstat() result only chooses the
        // message, as opening a link this way can also report ENOTDIR; the refusal itself is
        // already decided.
        const int error = errno;
        struct stat link = {};
        const bool isLink = ::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        if (isLink) {
            qWarning() << "Folder '" << path << "' is a symbolic link; refused!";
        } else if (error == ENOTDIR) {
            qWarning() << "Path '" << path << "' is not a folder; refused!";
        } else {
            qWarning() << "Open folder '" << path
                       << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(error));
        }
        return false;
    }
    // The descriptor is handed over: restrictOpenFolder() closes it on every path.
    return restrictOpenFolder(fd, path);
}

bool makeOwnerOnlyFolder(const QString& path)
{
    if (path.isEmpty()) {
        LibAssertion::warnInputArgument("path", "' is empty!");
        return false;
    }
    if (!QDir().mkpath(path)) {
        qWarning() << "Create folder '" << path << "' failed!";
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        qWarning() << "Open folder '" << path
                   << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The folder is closed to others before its files are handled, so that nobody else can add or
    // swap entries through it during the loop.
    if (!restrictOpenFolder(fd, path)) {
        return false;
    }
    // Hidden is needed to include dot files. Subfolders are not entered; the mode of the folder
    // above already bars other users from them.
    const QFileInfoList files = QDir(path).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        if (file.isSymLink()) {
            continue;
        }
        const QByteArray name = QFile::encodeName(file.absoluteFilePath());
        struct stat fileStatus = {};
        // Only regular files of this user that grant something to group or others are changed.
        // lstat() looks at the entry itself, so a link put there since the listing is not taken
        // for a file.
        if (::lstat(name.constData(), &fileStatus) == 0 && S_ISREG(fileStatus.st_mode)
            && fileStatus.st_uid == ::geteuid() && (fileStatus.st_mode & 077) != 0) {
            // Masking keeps the owner's rights as they are: 0644 becomes 0600 and 0755 becomes
            // 0700.
            if (::chmod(name.constData(), fileStatus.st_mode & 07700) != 0) {
                qWarning() << "Restrict file '" << file.absoluteFilePath()
                           << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(errno));
            }
        }
    }
    // A file that could not be tightened is only logged; the result speaks for the folder.
    return true;
}

bool makeOwnerOnlyFile(const QString& path)
{
    if (path.isEmpty()) {
        LibAssertion::warnInputArgument("path", "' is empty!");
        return false;
    }
    const QByteArray native = QFile::encodeName(path);
    // O_CREAT with 0600 means a new file is at no moment open to others, and without O_TRUNC an
    // existing one keeps its content. O_NONBLOCK keeps the call from hanging on a named pipe
    // without a writer, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) {
        qWarning() << "Open file '" << path << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    bool ok = true;
    struct stat status = {};
    // Tested on the open descriptor, so the file judged here is the one fchmod() changes below.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        qWarning() << "File '" << path << "' is no file of this user's; left as it is";
        ok = false;
    } else if ((status.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) {
        qWarning() << "Restrict file '" << path
                   << "' failed! Error text: " << QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    ::close(fd);
    return ok;
}

bool tryCreateDirIfNotExists(const QDir& dir)
{
    return dir.exists() || dir.mkpath(dir.absolutePath());
}

bool tryCreateDirIfNotExists(const QString& path)
{
    // The test for an empty path matters because QDir takes one as the current folder, which would
    // count as existing.
    return !path.isEmpty() && tryCreateDirIfNotExists(QDir(path));
}

QString downloadFilepath(const QDir& downloadDir, const QString& fileName, const QStringList& reserved)
{
    LibAssertion::Assert(downloadDir.exists(), "downloadDir.exists()", LIBASSERTION_LOCATION);
    const QString name = sanitizeAsFilename(fileName);
    const QString folder = downloadDir.absolutePath();
    // A dangling symbolic link counts as taken: writing there would create its target.
    const auto taken = [&reserved](const QString& path) {
        // Reserved paths are compared as text, so they must be spelt as this function returns
        // them: the folder's absolute path, "/" and the name. Until its file appears, a path
        // handed out earlier is skipped only if it is listed there.
        const QFileInfo info(path);
        return info.exists() || info.isSymLink() || reserved.contains(path);
    };
    QString candidate = QStringLiteral("%1/%2").arg(folder, name);
    // Each round starts from the clean name, so numbers do not pile up as "a (1) (2)". The 16
    // spare bytes cover the space, both brackets and up to 13 digits, more than the 10 an int can
    // need.
    for (int number = 1; taken(candidate); ++number) {
        // Room for " (<number>)" within the longest name the file system takes.
        candidate = QStringLiteral("%1/%2").arg(
            folder, newUploadFileName(shortenedFileName(name, MaxFileNameBytes - 16), number));
    }
    return candidate;
}

bool createFileWithData(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // write() may only fill QFile's buffer, so a full disk can show up as late as flush(); both
    // must succeed. After a failure the file stays behind.
    return file.write(data) == data.size() && file.flush();
}

void createFileWithContent(const QString& path, const QString& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logOpenFailure(path, file.errorString());
        return;
    }
    // Declared after the file and so destroyed before it, the stream writes out its buffered text
    // while the file is still open.
    QTextStream stream(&file);
    stream.setGenerateByteOrderMark(true);
    stream << content;
}

QByteArray rawFileContent(const QString& filePath)
{
    if (filePath.isEmpty()) {
        LibAssertion::warnInputArgument("filePath", "' is empty!");
        return QByteArray();
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        logOpenFailure(filePath, file.errorString());
        return QByteArray();
    }
    // An empty file gives the same result as a failure; only the log tells them apart.
    return file.readAll();
}

QString textFileContent(const QString& filePath)
{
    if (filePath.isEmpty()) {
        LibAssertion::warnInputArgument("filePath", "' is empty!");
        return QString();
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logOpenFailure(filePath, file.errorString());
        return QString();
    }
    QTextStream stream(&file);
    // Must come before the first read, as the stream would otherwise start with the locale's
    // encoding.
    stream.setCodec("UTF-8");
    return stream.readAll();
}

QString getTemporaryFilePath(const QString& fileTemplate, const QByteArray& data)
{
    if (fileTemplate.isEmpty()) {
        LibAssertion::warnInputArgument("fileTemplate", "' is empty!");
        return QString();
    }
    QTemporaryFile file(fileTemplate);
    // Otherwise the destructor would delete the file on return, before the caller could use the
    // name.
    file.setAutoRemove(false);
    if (!file.open()) {
        qCritical() << "Open temporary file with template '" << fileTemplate
                    << "' failed! Error text: " << file.errorString();
        return QString();
    }
    if (!data.isEmpty() && file.write(data) != data.size()) {
        // A short copy must not pass for the whole data.
        qCritical() << "Write temporary file '" << file.fileName() << "' failed! Error text: " << file.errorString();
        // Automatic removal is off, so the incomplete file has to be deleted by hand.
        file.remove();
        return QString();
    }
    file.close();
    return file.fileName();
}

bool osOpenFile(const QString& path)
{
    // fromLocalFile() keeps characters such as "#" in "a#1.txt" part of the name instead of
    // reading them as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool osOpenFileInFolder(const QString& path)
{
    // absolutePath() drops the last part of the path, so "/a/b.txt" opens "/a".
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace AppUtils::FileSystem
