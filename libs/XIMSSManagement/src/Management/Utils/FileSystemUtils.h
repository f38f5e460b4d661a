#pragma once

#include <QByteArray>
#include <QChar>
#include <QDir>
#include <QString>

/// File names, paths, the program's temporary folders, file creation and
/// whole-file reads. Free functions without state (apart from the two cached
/// temporary folders); callable from any thread. They never throw: failures
/// come back as false, empty or null results and are logged through Qt's
/// message logger (argument guards at warning level, open failures at critical).
namespace AppUtils::FileSystem {

// Path parts.

/// The text after the last @p separator; the whole text when there is none.
QString getOnlyPathName(const QString& path, QChar separator = QLatin1Char('/'));
/// The text before the last @p separator; a null string when there is none.
QString pathWithoutFileName(const QString& path, QChar separator = QLatin1Char('/'));
/// The root of a path into another account's shared files ("~bob/Docs/a" gives "~bob");
/// a null string, with a warning, for an empty path or one that does not start with "~".
QString rootFromSharedPath(const QString& path, QChar separator = QLatin1Char('/'));

// Names.

/// The suffix with its dot: the one the MIME database knows (".tar.gz"), else the
/// text from the last dot; empty when the name has no dot.
QString fileSuffix(const QString& name);
/// The file name of @p path without its suffix; a name starting with "." is returned as it is.
QString filePrefix(const QString& path);
/// The numbered alternative "<name> (<number>)<suffix>" of @p name, trimmed.
QString newUploadFileName(const QString& name, const int& number);
/// No file name is reserved on this platform.
bool isReservedFileName(const QString& name);
/// The longest file name, in bytes, that Linux file systems take.
constexpr int MaxFileNameBytes = 255;
/// @p name cut to at most @p maxBytes bytes of UTF-8 by shortening the part before
/// its suffix, so that the type stays; whole characters only. A name that fits comes
/// back unchanged.
QString shortenedFileName(const QString& name, int maxBytes);
/// @p name made safe to use as one file name inside a folder: path separators
/// ("/" and "\"), control characters (NUL included) and bidirectional
/// formatting characters become "_", an unpaired surrogate U+FFFD; "." and ".."
/// become "_" and "__", and an empty name "_"; a name over MaxFileNameBytes is
/// shortened, keeping its suffix. A name that is already safe comes back unchanged.
QString sanitizeAsFilename(const QString& name);
/// A local path from a "file:" URL or from a percent-encoded path.
QString fromFileSystemPath(const QString& text);

// Folders.

/// The program's private temporary folder "<temp>/MaerluneStorage-<uid>/<profile>", created
/// on first use with mode 0700 (both levels); <profile> is the first 12 hex digits of the
/// SHA-1 of the profile's data folder, so that two profiles of one user (clients running
/// side by side) never share temporary files. A folder of that name that is a symbolic link, not
/// a folder, or owned by another user is refused; a fresh private folder
/// "<temp>/MaerluneStorage-<uid>-XXXXXX" is made instead (the system temporary
/// folder itself only if even that fails). Computed once per process.
QString getTemporaryDirectory();
/// The same for "<temp>/MaerlunePersistent-<uid>/<profile>", whose files outlive the process.
QString getPersistentTemporaryDirectory();
/// The QTemporaryFile template "<temporary folder>/<prefix>-XXXXXX<suffix>"; @p suffix includes its dot.
QString getTemporaryFilePathTemplate(const QString& prefix, const QString& suffix);
/// Makes sure @p path is a folder of this user, not reached through a symbolic
/// link, with mode 0700: creates it (not its parents) when missing, tightens the
/// mode of an own folder, and refuses, with a warning, anything else.
bool ensurePrivateDirectory(const QString& path);
/// Makes @p path a folder of this user's alone, as the user's data folders are (the profile,
/// the local stores, the settings and the cache): creates it with its missing parents (the
/// parents with the usual mode), gives it mode 0700 and takes the rights of group and others
/// from the files directly inside, so that a folder or a file made open before is tightened
/// too. A symbolic link to a folder is followed (the user may keep the data elsewhere); a
/// folder or file of another user is left as it is. False when the folder cannot be made,
/// is no folder or cannot be tightened.
bool makeOwnerOnlyFolder(const QString& path);
/// Makes @p path a file of this user's alone (mode 0600): creates it empty when missing,
/// tightens an existing one; false when neither works. For a database before or after it is
/// opened: SQLite gives its journals the mode of the database.
bool makeOwnerOnlyFile(const QString& path);
/// True if the folder exists, otherwise whether creating it (with its parents) succeeded.
bool tryCreateDirIfNotExists(const QDir& dir);
/// False for an empty path, otherwise the QDir overload.
bool tryCreateDirIfNotExists(const QString& path);
/// A path in @p downloadDir at which nothing exists yet for saving @p fileName:
/// the sanitised name, or its first free numbered alternative ("a (1).txt", ...).
/// The absolute paths in @p reserved count as taken too (the targets of downloads still
/// running, whose files appear only once complete). Nothing is created.
QString downloadFilepath(const QDir& downloadDir, const QString& fileName, const QStringList& reserved = {});

// Files.

/// Creates or truncates the file and writes @p data; true only if the file opened and the write succeeded.
bool createFileWithData(const QString& path, const QByteArray& data);
/// Creates or truncates the file and writes @p content as text with a byte-order
/// mark, in the locale's encoding (UTF-8 in the application).
void createFileWithContent(const QString& path, const QString& content);
/// All bytes of the file; empty on failure.
QByteArray rawFileContent(const QString& filePath);
/// The whole file decoded as UTF-8 with line ends translated; a null string on failure.
QString textFileContent(const QString& filePath);
/// Creates a new file from the QTemporaryFile template @p fileTemplate, writes
/// @p data into it and returns its full name; the caller owns and removes the
/// file. A null string when the file could not be created or written.
QString getTemporaryFilePath(const QString& fileTemplate, const QByteArray& data);

// Desktop.

/// Asks the desktop to open the file; the result of QDesktopServices::openUrl.
bool osOpenFile(const QString& path);
/// Asks the desktop to open the folder that holds the file.
bool osOpenFileInFolder(const QString& path);

} // namespace AppUtils::FileSystem
