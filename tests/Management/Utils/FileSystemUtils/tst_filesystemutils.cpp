/*
 * Runs the AppUtils::FileSystem functions on real files, folders and links, with POSIX calls to
 * prepare and check owners and permission bits. initTestCase() points TMPDIR at m_tmp and plants a
 * link where the persistent temporary folder belongs; the tests of temporary folders depend on
 * both. The table from hostileNames() feeds two tests, one for the cleaned name and one for the
 * download path built from it. Tests that prepare files by hand do so in a local QTemporaryDir,
 * which removes them at the end.
 */
#include "Utils/FileSystemUtils.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace FS = AppUtils::FileSystem;

namespace {

// lstat() describes a link itself and not its target, so tests that care about a target must pass
// the target's path. The mask drops the file type and keeps the permission and special bits: a
// folder with st_mode 040700 gives 0700.
mode_t modeOf(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        // A missing entry reads as 0, so a before-and-after comparison also works for a path that
        // does not exist.
        return 0;
    }
    return status.st_mode & 07777;
}

// Meant for a path already known to exist: if lstat() fails, the zeroed struct gives 0, which is
// also the id of root.
uid_t ownerOf(const QString& path)
{
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_uid;
}

bool touch(const QString& path, const QByteArray& data = QByteArray())
{
    QFile file(path);
    // Creates the file or empties an existing one. With the default empty data write() returns 0,
    // which equals the size, so the result is still true. The file is closed on return.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QRegularExpression exactly(const QString& text)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(text) + QLatin1Char('$'));
}

// Names that come with received mail and try to leave their folder, hide, or
// break the tools that show them.
struct HostileName
{
    // Becomes the name of the data row in both tests that use the table.
    const char* row;
    QString name;
    // The exact name expected back from sanitizeAsFilename(), not just one acceptable choice.
    QString safe;
};

// Each separator, control character or direction mark becomes one underscore, so "../../.bashrc"
// with its two slashes gives ".._.._.bashrc". The names "." and ".." have every dot replaced,
// while "..." is an ordinary name and stays. A surrogate without its partner becomes the
// replacement character, and a complete pair is kept. The row with the NUL passes its length, 13,
// because fromUtf8() would otherwise stop at the NUL.
QList<HostileName> hostileNames()
{
    // The long rows count UTF-8 bytes, not characters, against the limit of 255. 251 letters and
    // ".pdf" make 255. "Отчёт" takes 10 bytes, so 25 copies and ".docx" make 255. An emoji takes 4
    // bytes, so 62 copies and ".txt" make 252, and one more would make 256 and cannot be split. A
    // suffix of 300 letters is too long to keep, so that name is simply cut: 2 + 253 = 255.
    return {
        { "plain name", QStringLiteral("report.pdf"), QStringLiteral("report.pdf") },
        { "non-latin name", QStringLiteral("Отчёт за май.pdf"), QStringLiteral("Отчёт за май.pdf") },
        { "dot file", QStringLiteral(".hidden"), QStringLiteral(".hidden") },
        { "three dots", QStringLiteral("..."), QStringLiteral("...") },
        { "parent traversal", QStringLiteral("../../.bashrc"), QStringLiteral(".._.._.bashrc") },
        { "absolute path", QStringLiteral("/etc/cron.d/job"), QStringLiteral("_etc_cron.d_job") },
        { "backslash traversal", QStringLiteral("..\\..\\boot.ini"), QStringLiteral(".._.._boot.ini") },
        { "single dot", QStringLiteral("."), QStringLiteral("_") },
        { "double dot", QStringLiteral(".."), QStringLiteral("__") },
        { "empty", QString(), QStringLiteral("_") },
        { "embedded NUL", QString::fromUtf8("evil.txt\0.pdf", 13), QStringLiteral("evil.txt_.pdf") },
        { "line breaks", QStringLiteral("a\nb\r.txt"), QStringLiteral("a_b_.txt") },
        { "terminal escape", QStringLiteral("\x1b]0;owned\x07.txt"), QStringLiteral("_]0;owned_.txt") },
        { "delete and C1 controls", QStringLiteral("x\x7f") + QChar(0x85) + QChar(0x9b) + QStringLiteral(".txt"),
            QStringLiteral("x___.txt") },
        { "right-to-left override", QStringLiteral("invoice") + QChar(0x202E) + QStringLiteral("fdp.exe"),
            QStringLiteral("invoice_fdp.exe") },
        // From the header "=?UTF-16BE?B?AC4ALtrF?=": the file-name encoding drops
        // a lone surrogate, which would leave "..".
        { "parent folder and an unpaired high surrogate", QStringLiteral("..") + QChar(0xDAC5),
            QStringLiteral("..") + QChar(QChar::ReplacementCharacter) },
        { "unpaired low surrogate first", QChar(0xDC00) + QStringLiteral("a.txt"),
            QChar(QChar::ReplacementCharacter) + QStringLiteral("a.txt") },
        { "two high surrogates and a pair", QString(QChar(0xD83D)) + QChar(0xD83D) + QChar(0xDE00),
            QString(QChar(QChar::ReplacementCharacter)) + QChar(0xD83D) + QChar(0xDE00) },
        { "isolate and marks", QChar(0x2067) + QStringLiteral("a") + QChar(0x200F) + QStringLiteral("b"),
            QStringLiteral("_a_b") },
        // Longer than the 255 bytes a file system takes: shortened, the type kept.
        { "name over 255 bytes", QString(300, QLatin1Char('a')) + QStringLiteral(".pdf"),
            QString(251, QLatin1Char('a')) + QStringLiteral(".pdf") },
        { "long non-latin name", QStringLiteral("Отчёт").repeated(40) + QStringLiteral(".docx"),
            QStringLiteral("Отчёт").repeated(25) + QStringLiteral(".docx") },
        { "long name of pairs", QStringLiteral("\U0001F600").repeated(100) + QStringLiteral(".txt"),
            QStringLiteral("\U0001F600").repeated(62) + QStringLiteral(".txt") },
        { "long suffix is no type", QStringLiteral("a.") + QString(300, QLatin1Char('b')),
            QStringLiteral("a.") + QString(253, QLatin1Char('b')) },
    };
}

} // namespace

// Receives what the functions hand to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Kept in the order of the calls; desktopOpensTheFileOrItsFolder() reads them by position.
    QList<QUrl> urls;

public Q_SLOTS:
    // QDesktopServices calls this by the name given to setUrlHandler(), so it must stay a slot
    // named open that takes one QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

class FileSystemUtilsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp; // the TMPDIR of this process
    // Path of the planted link. The folder used in its place must start with this path and a dash.
    QString m_plantedPersistent;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The cached folders are computed on first use, so this must come first.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        // Confirms that the variable took effect; otherwise the tests would work in the real
        // temporary folder of the system.
        QCOMPARE(QDir::tempPath(), m_tmp.path());
        // Someone else put a link where the persistent folder belongs.
        m_plantedPersistent = m_tmp.path() + QStringLiteral("/MaerlunePersistent-") + QString::number(::geteuid());
        // The link gets a real, empty target, so that following it would succeed and leave traces
        // that plantedLinkIsNotUsedAsTemporaryFolder() can find.
        QVERIFY(QDir().mkpath(m_tmp.path() + QStringLiteral("/elsewhere")));
        QVERIFY(QFile::link(m_tmp.path() + QStringLiteral("/elsewhere"), m_plantedPersistent));
    }

    void pathParts_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        // QString compares a null and an empty string as equal, so the difference needs a column
        // of its own.
        QTest::addColumn<bool>("isNull");

        const QChar slash = QLatin1Char('/');
        QTest::newRow("name of a nested path") << "name"
                                               << "a/b/c.txt" << slash << "c.txt" << false;
        QTest::newRow("name without folder") << "name"
                                             << "c.txt" << slash << "c.txt" << false;
        QTest::newRow("name after an at sign")
            << "name"
            << "room@conference.host" << QChar(QLatin1Char('@')) << "conference.host" << false;
        QTest::newRow("folder of a nested path") << "folder"
                                                 << "a/b/c.txt" << slash << "a/b" << false;
        // No separator means there is no folder part, which is reported as null. In the next row
        // the part before the slash exists but is empty, so the result is empty and not null.
        QTest::newRow("folder without separator is null") << "folder"
                                                          << "c.txt" << slash << "" << true;
        QTest::newRow("folder of a root file is empty") << "folder"
                                                        << "/c.txt" << slash << "" << false;
        QTest::newRow("shared root of a deep path") << "root"
                                                    << "~bob/Docs/a.txt" << slash << "~bob" << false;
        QTest::newRow("shared root alone") << "root"
                                           << "~bob" << slash << "~bob" << false;
    }

    void pathParts()
    {
        QFETCH(QString, function);
        QFETCH(QString, path);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        QFETCH(bool, isNull);

        QString result;
        // The name and the folder are split at the last separator, so "a/b/c.txt" gives "c.txt"
        // and "a/b". The shared root ends at the first one, so "~bob/Docs/a.txt" gives "~bob".
        if (function == QLatin1String("name")) {
            result = FS::getOnlyPathName(path, separator);
        } else if (function == QLatin1String("folder")) {
            result = FS::pathWithoutFileName(path, separator);
        } else {
            result = FS::rootFromSharedPath(path, separator);
        }
        QCOMPARE(result, expected);
        QCOMPARE(result.isNull(), isNull);
    }

    // The shared paths accepted in pathParts_data() begin with a tilde. "Docs/a" does not, and
    // like the empty path it is answered with a warning and a null string.
    void sharedRootRefusesOtherPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << ""
                               << "Input argument ' path ' is empty!";
        QTest::newRow("own path") << "Docs/a"
                                  << "Input argument ' path ' is't shared path!";
    }

    void sharedRootRefusesOtherPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, warning);
        QTest::ignoreMessage(QtWarningMsg, exactly(warning));
        QVERIFY(FS::rootFromSharedPath(path).isNull());
    }

    void suffixAndPrefix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("prefix");
        // A suffix keeps its leading dot, and ".tar.gz" counts as one suffix. An unknown ending
        // goes back only to the last dot, so "v1.2.zzz" splits into "v1.2" and ".zzz".
        QTest::newRow("double suffix") << "archive.tar.gz"
                                       << ".tar.gz"
                                       << "archive";
        QTest::newRow("no dot") << "notes"
                                << ""
                                << "notes";
        QTest::newRow("unknown extension") << "data.qqq"
                                           << ".qqq"
                                           << "data";
        QTest::newRow("dashes in a path") << "/tmp/pdf-guide.pdf"
                                          << ".pdf"
                                          << "pdf-guide";
        QTest::newRow("several dots, unknown last") << "v1.2.zzz"
                                                    << ".zzz"
                                                    << "v1.2";
        // Both parts hold the whole name here, so prefix and suffix joined together do not always
        // give the name back.
        QTest::newRow("dot file keeps its name") << ".profile"
                                                 << ".profile"
                                                 << ".profile";
    }

    void suffixAndPrefix()
    {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QFETCH(QString, prefix);
        QCOMPARE(FS::fileSuffix(path), suffix);
        QCOMPARE(FS::filePrefix(path), prefix);
    }

    void numberedAlternatives_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("simple") << "report.pdf" << 2 << "report (2).pdf";
        QTest::newRow("double suffix") << "archive.tar.gz" << 1 << "archive (1).tar.gz";
        QTest::newRow("no suffix") << "notes" << 1 << "notes (1)";
        // The name has nothing before its suffix, and the space that would come before the number
        // is trimmed.
        QTest::newRow("all suffix is trimmed") << ".pdf" << 3 << "(3).pdf";
        // Filling a template with chained QString::arg() calls could replace a "%1" that belongs
        // to the name. The row requires such text to come out unchanged.
        QTest::newRow("placeholders stay text") << "%1 %2.txt" << 4 << "%1 %2 (4).txt";
    }

    void numberedAlternatives()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(FS::newUploadFileName(name, number), expected);
        // The original names also serve as samples of ordinary names that must not count as
        // reserved.
        QVERIFY(!FS::isReservedFileName(name));
    }

    void sanitizeMakesHostileNamesSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        for (const HostileName& row : hostileNames()) {
            QTest::newRow(row.row) << row.name << row.safe;
        }
    }

    void sanitizeMakesHostileNamesSafe()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        const QString result = FS::sanitizeAsFilename(name);
        QCOMPARE(result, safe);

        // These checks restate the rules without using the table, so a wrong expected value in a
        // new row is caught as well.
        QVERIFY(!result.isEmpty());
        QVERIFY(result != QLatin1String(".") && result != QLatin1String(".."));
        for (QChar c : result) {
            QVERIFY2(c != QLatin1Char('/') && c != QLatin1Char('\\'), "path separator left");
            // Other_Control covers the C0 and C1 controls and DEL. Direction marks belong to
            // another category, so only the exact comparison above guards against those.
            QVERIFY2(c.category() != QChar::Other_Control, "control character left");
        }
        // Cleaning a cleaned name must change nothing, so a name may pass through the function
        // twice on its way to disk.
        QCOMPARE(FS::sanitizeAsFilename(result), result);
    }

    // QtTest finds the rows by the suffix "_data", so the shared table needs this function of its
    // own.
    void downloadPathStaysInsideItsFolder_data() { sanitizeMakesHostileNamesSafe_data(); }
    void downloadPathStaysInsideItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        // A new folder for each row keeps the names from colliding, so no number is ever added to
        // the expected name.
        QTemporaryDir downloads;
        const QString path = FS::downloadFilepath(QDir(downloads.path()), name);
        QCOMPARE(path, downloads.path() + QLatin1Char('/') + safe);
        QVERIFY(touch(path));
        // The file is really created, and then the folder it landed in is compared. Both sides are
        // resolved to canonical form, because the temporary folder may itself be reached through a
        // link.
        QCOMPARE(QFileInfo(path).canonicalPath(), QFileInfo(downloads.path()).canonicalFilePath());
    }

    void downloadPathAvoidsWhatExists_data()
    {
        // The last character tells what to create: "docs/" is a folder, "link.txt@" is a link to a
        // missing target, and any other entry is a file.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free name") << QStringList() << "a.txt"
                                   << "a.txt";
        QTest::newRow("two taken") << QStringList { "a.txt", "a (1).txt" } << "a.txt"
                                   << "a (2).txt";
        // Numbers are tried from 1 upwards and the first free one is taken, not the one after the
        // highest.
        QTest::newRow("gap is reused") << QStringList { "a.txt", "a (2).txt" } << "a.txt"
                                       << "a (1).txt";
        QTest::newRow("slash in the name") << QStringList() << "x/y.txt"
                                           << "x_y.txt";
        QTest::newRow("double suffix") << QStringList { "b.tar.gz" } << "b.tar.gz"
                                       << "b (1).tar.gz";
        QTest::newRow("a folder is taken") << QStringList { "docs/" } << "docs"
                                           << "docs (1)";
        QTest::newRow("a dangling link is taken") << QStringList { "link.txt@" } << "link.txt"
                                                  << "link (1).txt";
        // The name is first shortened to 251 letters and ".pdf", which is taken. The numbered form
        // cuts the stem by 16, to 235 letters, so " (1).pdf" brings it to 243 bytes, well within
        // 255.
        QTest::newRow("a long name is taken") << QStringList { QString(251, QLatin1Char('a')) + QStringLiteral(".pdf") }
                                              << QString(300, QLatin1Char('a')) + QStringLiteral(".pdf")
                                              << QString(235, QLatin1Char('a')) + QStringLiteral(" (1).pdf");
    }

    void downloadPathAvoidsWhatExists()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir downloads;
        const QDir dir(downloads.path());
        for (const QString& entry : existing) {
            if (entry.endsWith(QLatin1Char('/'))) {
                QVERIFY(dir.mkdir(entry.chopped(1)));
            } else if (entry.endsWith(QLatin1Char('@'))) {
                // QFileInfo::exists() is false for a link without a target, so a plain existence
                // test would call this name free. Writing to it would then create "nowhere"
                // through the link.
                QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(entry.chopped(1))));
            } else {
                QVERIFY(touch(dir.filePath(entry), "keep me"));
            }
        }
        const QString path = FS::downloadFilepath(dir, name);
        QCOMPARE(path, dir.absolutePath() + QLatin1Char('/') + expected);
        QVERIFY(!QFileInfo::exists(path)); // nothing is created
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
    }

    void downloadPathInAMissingFolderIsReported()
    {
        QTemporaryDir base;
        const QDir missing(base.filePath(QStringLiteral("gone")));
        // The option (?s) lets the dot match line breaks, so the failed condition is found even
        // when it stands on a later line of the message.
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("(?s)^Assertion Failed!.*downloadDir\\.exists\\(\\)")));
        // The failed check is only logged; the joined path is still returned, without a search for
        // a free name in a folder that is not there.
        QCOMPARE(
            FS::downloadFilepath(missing, QStringLiteral("a.txt")), missing.absolutePath() + QStringLiteral("/a.txt"));
    }

    void fromFileSystemPath_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file url") << "file:///home/a%20b/x.txt"
                                  << "/home/a b/x.txt";
        QTest::newRow("percent-encoded path") << "/home/a%20b"
                                              << "/home/a b";
        QTest::newRow("plain path") << "/srv/data/x.txt"
                                    << "/srv/data/x.txt";
        QTest::newRow("utf-8 escapes") << "/tmp/%D0%BF%D0%B8.txt"
                                       << "/tmp/пи.txt";
        // The file scheme is removed in the first row, but another scheme stays in front and only
        // its escapes are decoded.
        QTest::newRow("other scheme is only decoded") << "http://host/a%20b"
                                                      << "http://host/a b";
    }

    void fromFileSystemPath()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(FS::fromFileSystemPath(text), expected);
    }

    void temporaryFolderIsPrivateToTheUser()
    {
        // The user's folder, and in it the profile's own, named by the profile's data folder
        const QString user = m_tmp.path() + QStringLiteral("/MaerluneStorage-") + QString::number(::geteuid());
        const QByteArray profile = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // SHA-1 gives 40 hex digits and the first 12 name the folder. Different data folders thus
        // get different short names, and the same one gets the same name in each run.
        const QString expected = user + QLatin1Char('/')
            + QString::fromLatin1(QCryptographicHash::hash(profile, QCryptographicHash::Sha1).toHex().left(12));
        const QString folder = FS::getTemporaryDirectory();
        QCOMPARE(folder, expected);
        // The outer folder is checked too: if others could write to it, they could replace the
        // inner one.
        QCOMPARE(modeOf(user), mode_t(0700));
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(ownerOf(folder), ::geteuid());
        QCOMPARE(FS::getTemporaryDirectory(), folder);
        // The six X characters are the placeholder that QTemporaryFile replaces; they stand before
        // the suffix so that the file keeps its type.
        QCOMPARE(FS::getTemporaryFilePathTemplate(QStringLiteral("photo"), QStringLiteral(".jpg")),
            folder + QStringLiteral("/photo-XXXXXX.jpg"));
    }

    void plantedLinkIsNotUsedAsTemporaryFolder()
    {
        // Both warnings come from the first call in the process, because the result is cached. A
        // test that asked for this folder earlier would use them up, and the announcements here
        // would then fail.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is a symbolic link; refused!$")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Using the private temporary folder")));
        const QString folder = FS::getPersistentTemporaryDirectory();
        QVERIFY(folder != m_plantedPersistent);
        QVERIFY(folder.startsWith(m_plantedPersistent + QLatin1Char('-')));
        const QFileInfo info(folder);
        QVERIFY(info.isDir());
        // isDir() is also true for a link to a folder, so the link has to be ruled out separately.
        QVERIFY(!info.isSymLink());
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(ownerOf(folder), ::geteuid());
        // The replacement folder is kept, so a later call gives the same path and not another new
        // folder.
        QCOMPARE(FS::getPersistentTemporaryDirectory(), folder);
        // Nothing was written through the planted link.
        QVERIFY(QDir(m_tmp.path() + QStringLiteral("/elsewhere")).isEmpty());
    }

    void ensurePrivateDirectory_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("accepted");
        // An empty text means that no warning is announced. The patterns that end in "refused!"
        // have no anchor at the front, because other text comes before the part they match.
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing folder is created") << "missing" << true << "";
        QTest::newRow("own loose folder is tightened") << "loose" << true << "";
        QTest::newRow("own private folder") << "private" << true << "";
        QTest::newRow("symbolic link") << "link" << false << "is a symbolic link; refused!$";
        QTest::newRow("regular file") << "file" << false << "is not a folder; refused!$";
        QTest::newRow("another user's folder") << "foreign" << false << "belongs to another user; refused!$";
        QTest::newRow("missing parent") << "orphan" << false << "^Create folder .* failed!";
        QTest::newRow("empty path") << "empty" << false << "^Input argument ' path ' is empty!$";
    }

    void ensurePrivateDirectory()
    {
        QFETCH(QString, setup);
        QFETCH(bool, accepted);
        QFETCH(QString, warning);
        QTemporaryDir base;
        QString path = base.filePath(QStringLiteral("folder"));
        // Taken before the branches change path, so it still names "folder" inside base.
        const QByteArray native = QFile::encodeName(path);
        if (setup == QLatin1String("loose")) {
            // mkdir() applies the umask, so 0777 may become 0755; chmod() sets the full mode
            // whatever the umask is.
            QVERIFY(::mkdir(native.constData(), 0777) == 0 && ::chmod(native.constData(), 0777) == 0);
        } else if (setup == QLatin1String("private")) {
            QVERIFY(::mkdir(native.constData(), 0700) == 0);
        } else if (setup == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("target"))));
            QVERIFY(QFile::link(base.filePath(QStringLiteral("target")), path));
        } else if (setup == QLatin1String("file")) {
            QVERIFY(touch(path));
        } else if (setup == QLatin1String("foreign")) {
            // Only root may give a folder to another user. An ordinary user tests with "/"
            // instead, which is safe to pass because a refused folder must be left unchanged.
            if (::geteuid() == 0) {
                QVERIFY(::mkdir(native.constData(), 0777) == 0);
                QVERIFY(::chown(native.constData(), 65534, 65534) == 0);
            } else {
                path = QStringLiteral("/"); // owned by root
            }
        } else if (setup == QLatin1String("orphan")) {
            // Two parents are missing as well. The function makes only the last folder, unlike
            // makeOwnerOnlyFolder(), which creates the parents too.
            path = base.filePath(QStringLiteral("no/such/folder"));
        } else if (setup == QLatin1String("empty")) {
            path.clear();
        }
        const mode_t modeBefore = modeOf(path);
        // Only the link row has a target; in the others this reads 0 and is not used.
        const mode_t targetModeBefore = modeOf(base.filePath(QStringLiteral("target")));
        // An empty pattern would match any warning, and announcing it would fail the rows in which
        // none is logged.
        if (!warning.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        }

        QCOMPARE(FS::ensurePrivateDirectory(path), accepted);
        if (accepted) {
            QVERIFY(QFileInfo(path).isDir());
            QCOMPARE(modeOf(path), mode_t(0700));
        } else if (!path.isEmpty()) {
            // For the orphan row both values are 0, which shows that nothing was created. For the
            // link row this reads the link itself, so its target is checked separately below.
            QCOMPARE(modeOf(path), modeBefore); // a refused entry is left as it was
        }
        if (setup == QLatin1String("link")) {
            QCOMPARE(modeOf(base.filePath(QStringLiteral("target"))), targetModeBefore); // the link was not followed
        }
    }

    // The user's data folders: made with their parents, tightened when an earlier release left
    // them open, the files directly inside owner-only; a link the user set up is followed.
    void makeOwnerOnlyFolder_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing folder and parents") << "missing" << true << "";
        QTest::newRow("open folder with open files") << "open" << true << "";
        // ensurePrivateDirectory() refuses a link, while this function follows it and must tighten
        // the folder behind it.
        QTest::newRow("link to an open folder") << "link" << true << "";
        QTest::newRow("regular file") << "file" << false << "^Create folder .* failed!";
        QTest::newRow("empty path") << "empty" << false << "^Input argument ' path ' is empty!$";
    }
    void makeOwnerOnlyFolder()
    {
        QFETCH(QString, setup);
        QFETCH(bool, accepted);
        QFETCH(QString, warning);
        QTemporaryDir base;
        QString path = base.filePath(QStringLiteral("folder"));
        // The folder whose modes are checked. It differs from path only in the link row, where
        // modeOf(path) would describe the link and not the folder behind it.
        QString files = path;
        // Prepares a folder that others can read, with three files and a subfolder. A failing
        // QVERIFY leaves only the lambda, although the test is still marked as failed. The modes
        // are set with chmod() so that they do not depend on the umask.
        const auto makeOpen = [](const QString& folder) {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            for (const char* name : { "/local_mail.db", "/local_mail.db-wal", "/.hidden" }) {
                QVERIFY(touch(folder + QLatin1String(name)));
                QVERIFY(::chmod(QFile::encodeName(folder + QLatin1String(name)).constData(), 0644) == 0);
            }
        };
        if (setup == QLatin1String("missing")) {
            path = files = base.filePath(QStringLiteral("a/b/folder"));
        } else if (setup == QLatin1String("open")) {
            makeOpen(path);
        } else if (setup == QLatin1String("link")) {
            files = base.filePath(QStringLiteral("elsewhere"));
            makeOpen(files);
            QVERIFY(QFile::link(files, path));
        } else if (setup == QLatin1String("file")) {
            QVERIFY(touch(path));
        } else if (setup == QLatin1String("empty")) {
            path.clear();
        }
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

        QCOMPARE(FS::makeOwnerOnlyFolder(path), accepted);
        if (!accepted)
            return;
        QCOMPARE(modeOf(files), mode_t(0700));
        // Hidden has to be in the filter, or "/.hidden" would go unchecked.
        for (const QFileInfo& file : QDir(files).entryInfoList(QDir::Files | QDir::Hidden))
            QCOMPARE(modeOf(file.absoluteFilePath()), mode_t(0600));
        // Without files the loop above checks nothing. The count of 3 proves that it ran over all
        // the prepared files and that none was lost; the missing row has no files to count.
        if (setup != QLatin1String("missing"))
            QCOMPARE(QDir(files).entryList(QDir::Files | QDir::Hidden).size(), 3);
        // Again: nothing changes.
        QVERIFY(FS::makeOwnerOnlyFolder(path));
        QCOMPARE(modeOf(files), mode_t(0700));
    }

    void makeOwnerOnlyFile()
    {
        QTemporaryDir base;
        const QString missing = base.filePath(QStringLiteral("new.db"));
        // A missing file is created empty and owner-only, so there is no moment for the caller to
        // write into a file that others can read.
        QVERIFY(FS::makeOwnerOnlyFile(missing));
        QCOMPARE(modeOf(missing), mode_t(0600));
        QCOMPARE(QFileInfo(missing).size(), 0);

        const QString open = base.filePath(QStringLiteral("old.db"));
        QVERIFY(touch(open));
        // Opens the file to others first, so that the call below has something to tighten.
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0644) == 0);
        QVERIFY(FS::makeOwnerOnlyFile(open));
        QCOMPARE(modeOf(open), mode_t(0600));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Open file .* failed!"));
        // A folder cannot be opened as a file, and its mode must stay as it was. Changing it to
        // 0600 would drop the search bit and make its contents unreachable.
        QVERIFY(!FS::makeOwnerOnlyFile(base.path()));
        QCOMPARE(modeOf(base.path()), mode_t(0700));
    }

    void tryCreateDirIfNotExists()
    {
        QTemporaryDir base;
        // An empty path gives false, while the next line shows that a folder already there counts
        // as success.
        QVERIFY(!FS::tryCreateDirIfNotExists(QString()));
        QVERIFY(FS::tryCreateDirIfNotExists(base.path()));
        const QString nested = base.filePath(QStringLiteral("a/b/c"));
        QVERIFY(FS::tryCreateDirIfNotExists(nested));
        QVERIFY(QFileInfo(nested).isDir());
        // The overload for QDir, called on a folder that the line above has just created.
        QVERIFY(FS::tryCreateDirIfNotExists(QDir(nested)));
        QVERIFY(touch(base.filePath(QStringLiteral("plain"))));
        // "plain" is a regular file, so no folder can be made below it.
        QVERIFY(!FS::tryCreateDirIfNotExists(base.filePath(QStringLiteral("plain/sub"))));
    }

    void wholeFileRoundTrips()
    {
        QTemporaryDir base;
        const QString binary = base.filePath(QStringLiteral("data.bin"));
        // The length is passed because the data starts with a NUL, where a plain C string would
        // end. The byte 0xff is not valid UTF-8 and "\r\n" would change in text mode, so both show
        // that the bytes pass through untouched.
        const QByteArray bytes("\x00\x01\xff\r\nend", 8);
        QVERIFY(FS::createFileWithData(binary, bytes));
        QCOMPARE(FS::rawFileContent(binary), bytes);
        QVERIFY(FS::createFileWithData(binary, QByteArray("x")));
        QCOMPARE(FS::rawFileContent(binary), QByteArray("x")); // truncated, not appended
        // The missing parent folder is not created; the call fails.
        QVERIFY(!FS::createFileWithData(base.filePath(QStringLiteral("missing/data.bin")), bytes));

        const QString text = base.filePath(QStringLiteral("note.txt"));
        const QString content = QStringLiteral("Grüße, мир\nsecond line\n");
        FS::createFileWithContent(text, content);
        // Text files start with the UTF-8 byte order mark, which textFileContent() removes again:
        // the next line gets back exactly what was written.
        QVERIFY(FS::rawFileContent(text).startsWith("\xef\xbb\xbf"));
        QCOMPARE(FS::textFileContent(text), content);

        QVERIFY(FS::createFileWithData(text, QByteArray("one\r\ntwo\r\n")));
        // Reading as text turns "\r\n" into "\n", so callers who need the exact bytes must use
        // rawFileContent().
        QCOMPARE(FS::textFileContent(text), QStringLiteral("one\ntwo\n"));
    }

    void wholeFileFailures()
    {
        QTemporaryDir base;
        const QString missing = base.filePath(QStringLiteral("missing.txt"));
        // The quotes and spaces around the path belong to the logged text. The ".+" demands a
        // reason from the system that is not empty.
        const QRegularExpression openFailed(
            QStringLiteral("^Open file ' \".*missing.txt\" ' failed! Error text:  \".+\"$"));

        QTest::ignoreMessage(QtWarningMsg, exactly(QStringLiteral("Input argument ' filePath ' is empty!")));
        QVERIFY(FS::rawFileContent(QString()).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, exactly(QStringLiteral("Input argument ' filePath ' is empty!")));
        // A failed read as text gives a null string, so a caller can tell it from an empty file
        // with isNull().
        QVERIFY(FS::textFileContent(QString()).isNull());

        QTest::ignoreMessage(QtCriticalMsg, openFailed);
        QVERIFY(FS::rawFileContent(missing).isEmpty());
        QTest::ignoreMessage(QtCriticalMsg, openFailed);
        QVERIFY(FS::textFileContent(missing).isNull());

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Open file '.*nofolder/x.txt")));
        FS::createFileWithContent(base.filePath(QStringLiteral("nofolder/x.txt")), QStringLiteral("x"));
        // The failed write must not leave a new folder behind.
        QVERIFY(!QFileInfo::exists(base.filePath(QStringLiteral("nofolder"))));
    }

    void temporaryFiles()
    {
        const QString withData = FS::getTemporaryFilePath(
            FS::getTemporaryFilePathTemplate(QStringLiteral("clipboard-image"), QStringLiteral(".png")), "PNGDATA");
        QVERIFY(!withData.isEmpty());
        // The \w{6} stands for the six replaced X characters. The folder is escaped, since its
        // path may contain characters that are special in a pattern.
        QVERIFY(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(FS::getTemporaryDirectory())
            + QStringLiteral("/clipboard-image-\\w{6}\\.png$"))
                    .match(withData)
                    .hasMatch());
        // The file is still there after the function has returned, so whoever asks for it has to
        // remove it, as this test does below.
        QCOMPARE(FS::rawFileContent(withData), QByteArray("PNGDATA"));
        QCOMPARE(modeOf(withData), mode_t(0600));

        // Empty data is no error: the file is created with a size of 0.
        const QString empty = FS::getTemporaryFilePath(
            FS::getTemporaryFilePathTemplate(QStringLiteral("thumbnail"), QStringLiteral(".jpg")), QByteArray());
        QVERIFY(QFileInfo(empty).isFile());
        QCOMPARE(QFileInfo(empty).size(), qint64(0));
        QVERIFY(empty != withData);
        QVERIFY(QFile::remove(withData) && QFile::remove(empty));

        QTest::ignoreMessage(QtWarningMsg, exactly(QStringLiteral("Input argument ' fileTemplate ' is empty!")));
        QVERIFY(FS::getTemporaryFilePath(QString(), "x").isNull());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Open temporary file with template '")));
        // The folders in this template do not exist, so the file cannot be opened and a null path
        // is returned.
        QVERIFY(FS::getTemporaryFilePath(m_tmp.filePath(QStringLiteral("no/such/x-XXXXXX.txt")), "x").isNull());
    }

    void desktopOpensTheFileOrItsFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nested file") << "/data/docs/report.pdf"
                                     << "/data/docs/report.pdf"
                                     << "/data/docs";
        // Parsed as URL text, everything after the "#" would become a fragment. The row requires
        // the path to be treated as a local file name.
        QTest::newRow("name with a hash") << "/data/a#b/c d.txt"
                                          << "/data/a#b/c d.txt"
                                          << "/data/a#b";
        // The folder of a file at the root must be "/". pathWithoutFileName() gives an empty
        // string for such a path, so its result alone would not do here.
        QTest::newRow("file at the root") << "/x.txt"
                                          << "/x.txt"
                                          << "/";
    }

    void desktopOpensTheFileOrItsFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        QFETCH(QString, folder);
        UrlRecorder recorder;
        // Takes over the file scheme for the whole process, so no program is started and the URLs
        // end up in the recorder.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        FS::osOpenFile(path);
        FS::osOpenFileInFolder(path);
        // Done before the comparisons, because a failing one returns at once and would leave a
        // handler that points to the destroyed recorder.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

        QCOMPARE(recorder.urls.size(), 2);
        QCOMPARE(recorder.urls[0], QUrl::fromLocalFile(file));
        QCOMPARE(recorder.urls[1], QUrl::fromLocalFile(folder));
        // Turning the URL back into a path shows that "/data/a#b" survives whole and is not cut to
        // "/data/a".
        QCOMPARE(recorder.urls[1].toLocalFile(), folder);
    }
};

// A QCoreApplication is enough, since the URLs go to UrlRecorder and not to a desktop. The include
// below brings in the meta-object code for the Q_OBJECT classes declared in this source file.
QTEST_GUILESS_MAIN(FileSystemUtilsTest)
#include "tst_filesystemutils.moc"
