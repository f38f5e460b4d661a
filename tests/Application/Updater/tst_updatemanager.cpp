// Self-update against a loopback update server: the version check and the offer, the change
// log behind the offer, the package download with its signature checked against a key made
// here, the setup command and the restart, and the offer window's way back after a failure.

#include "../../Support/LoggerCapture.h"
#include "../LoopbackHttpServer.h"
#include "Agent/Connection/LoopbackTrust.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/ShellUi/ApplicationUpdater.h"
#include "Application/ShellUi/UpdaterForm.h"
#include "Application/Updater/UpdateManager.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "XimssTestServer/TestCertificates.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {

/// An EC P-256 key pair made for this run: the public half as PEM, and signing.
class TestKey
{
public:
    // EVP_EC_gen returns null on failure, and the deleter given here frees the key with the
    // object. A second TestKey is an unrelated key, which the "signed by another key" row relies
    // on.
    TestKey()
        : m_key(EVP_EC_gen("P-256"), EVP_PKEY_free)
    {
    }

    // Writes the key to a memory BIO. The pointer from BIO_get_mem_data belongs to that BIO, so
    // the bytes are copied into the QByteArray before the BIO is freed on return.
    QByteArray publicPem() const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), m_key.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, int(size));
    }

    // Signs the SHA-256 digest of the message and gives the DER signature, or an empty array when
    // a step fails. An empty result must not be mistaken for a signature: verifiesThePackage()
    // takes it to mean that no .sig file is served.
    QByteArray sign(const QByteArray& message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        size_t size = 0;
        // With a null buffer, EVP_DigestSignFinal only reports the greatest size the signature can
        // have; the second call below does the signing.
        if (EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) != 1
            || EVP_DigestSignUpdate(context.get(), message.constData(), size_t(message.size())) != 1
            || EVP_DigestSignFinal(context.get(), nullptr, &size) != 1) {
            return {};
        }
        QByteArray signature(int(size), '\0');
        if (EVP_DigestSignFinal(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size) != 1) {
            return {};
        }
        // A DER-encoded ECDSA signature varies in length, so the buffer is cut from the greatest
        // size to the size really written. Left-over zero bytes would otherwise be served as part
        // of the signature.
        signature.resize(int(size));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

// 17 bytes of heading and 200000 of filling, 200017 in all. Index 100, which the tampered row
// changes, lies in the filling.
const QByteArray kPackage = QByteArray("MAERLUNE-PACKAGE\n") + QByteArray(200000, 'x');
// Newest entry first, with CRLF line ends. The running version is set to 4.7.14, so the last entry
// is the one that must be cut off before the log is shown.
const QByteArray kLog = "Maerlune 4.7.15\r\n- newer\r\nMaerlune 4.7.14\r\n- this one\r\nMaerlune 4.7.13\r\n- older\r\n";

/// Presses OK on the modal message box that comes up next.
void acceptNextMessageBox(int* shown)
{
    // Call this before the step that opens the box: a modal box runs its own event loop, in which
    // the timer still fires, while the caller is stuck until the box closes. The counter is held
    // by pointer and must outlive the wait.
    QTimer::singleShot(0, [shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++*shown;
            box->close();
        } else {
            // No box yet, so try again on the next turn of the event loop. Only one box is closed
            // for each call from a test, as the chain ends once a box was found.
            acceptNextMessageBox(shown);
        }
    });
}

/// The process's peak resident size in kB (VmHWM), 0 when unknown.
qint64 peakResidentKb()
{
    // The kernel keeps the peak and not the current size, so memory that was taken and given back
    // between two readings still shows in their difference.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   123456 kB" loses its six-character label, is trimmed to "123456
        // kB" and gives 123456.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

/// Watches a FIFO from a thread of its own: once anyone opens it for reading, the watcher
/// notes it and writes and closes its end, so that the reader is let go instead of blocking
/// the test for ever.
class FifoWatcher
{
public:
    explicit FifoWatcher(const QByteArray& path)
        : m_thread([this, path] {
            while (!m_stop) {
                // Opening a FIFO for writing without blocking fails as long as nobody has it open
                // for reading. A valid descriptor is therefore the proof that a reader came.
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    // What is written does not matter, nor whether it succeeds: closing the
                    // descriptor afterwards gives the reader its end of file.
                    const ssize_t written = ::write(fd, "x", 1);
                    Q_UNUSED(written);
                    ::close(fd);
                }
                // Polls every 5 ms, which also bounds how long the destructor waits for the thread
                // after setting the stop flag.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~FifoWatcher()
    {
        // The flag has to be set before the join, or the loop would never end; a std::thread
        // destroyed while still joinable terminates the program.
        m_stop = true;
        m_thread.join();
    }
    bool opened() const { return m_opened; }

private:
    // Both flags stand before the thread because members are initialised in order of declaration:
    // the thread starts reading them at once. They are atomic since the test's thread and the
    // watcher share them.
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_opened { false };
    std::thread m_thread;
};

} // namespace

// The tests drive UpdateManager alone or through ApplicationUpdater and UpdaterForm. Those that
// use a server first fill it, then call writeSettings() with its address, and only then create the
// manager. The settings file and the trusted key are shared by all tests, so each test that
// depends on them sets them itself.
class UpdateManagerTest : public QObject
{
    Q_OBJECT

    QString m_settingsPath;
    // Holds the application settings and the file that the setup command installs, and is deleted
    // with the test object.
    QTemporaryDir m_dir;
    // One key for the whole run: trustTestKey() installs its public half, and the packages are
    // signed with the same object.
    TestKey m_key;

    void writeSettings(const QString& server, const QString& setupCommand = QString())
    {
        // Starting from no file keeps keys of an earlier test out. The values reach the disk at
        // the latest when the QSettings object is destroyed at the end of this function.
        QFile::remove(m_settingsPath);
        QSettings settings(m_settingsPath, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Updater/UpdateServerUrl"), server);
        // This path starts with a slash and the download path below does not; both have to reach
        // the server with exactly one, as "/version.txt" and "/dist/maerlune-setup.bin".
        settings.setValue(QStringLiteral("Updater/UpdateVersionUrl"), QStringLiteral("/version.txt"));
        settings.setValue(QStringLiteral("Updater/UpdateDownloadUrl"), QStringLiteral("dist/maerlune-setup.bin"));
        settings.setValue(QStringLiteral("Updater/UpdateSetupCommand"), setupCommand);
    }

    void trustTestKey(bool trust)
    {
        // The old key goes first in both cases, so trustTestKey(false) leaves no key at all,
        // whatever the previous row installed.
        QFile::remove(UpdateManager::trustedKeyPath());
        if (trust) {
            QFile key(UpdateManager::trustedKeyPath());
            QVERIFY(key.open(QIODevice::WriteOnly));
            key.write(m_key.publicPem());
        }
    }

    /// Runs a check and gives the versions loaded and offered.
    void check(UpdateManager& manager, QString* loaded, QStringList* offered)
    {
        // Both spies are connected before the check starts so that no signal is missed. The wait
        // is for the loaded version, which comes for every readable answer, while an offer may
        // rightly be absent.
        QSignalSpy loadedSpy(&manager, &UpdateManager::availableVersionLoaded);
        QSignalSpy offeredSpy(&manager, &UpdateManager::updateAvailable);
        manager.checkUpdate(true);
        QVERIFY(loadedSpy.wait(5000));
        *loaded = loadedSpy.first().first().toString();
        // Offers are appended and not replaced, so the caller passes an empty list; a second offer
        // for one check would show up as an extra entry.
        for (const auto& arguments : offeredSpy) {
            *offered << arguments.first().toString();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_settingsPath = QCoreApplication::applicationDirPath() + "/settings.ini";
        // The version that everything here is measured against: 4.7.15 is an update, 4.7.14 is
        // current and 4.7.2 is old.
        QCoreApplication::setApplicationVersion(QStringLiteral("4.7.14"));
        // Puts the application's settings into the temporary folder, so that dates such as
        // Updater/LastUpdateDate are not written to the user's own.
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>::create(m_dir.filePath("app.ini"), QSettings::IniFormat));
    }
    void cleanupTestCase()
    {
        // These two files lie outside the temporary folder, so nothing else removes them, and a
        // left-over key would still be trusted by a later run.
        QFile::remove(m_settingsPath);
        QFile::remove(UpdateManager::trustedKeyPath());
    }
    // Runs before each test and row. The locale picks the change log's file name, and one test
    // switches to German; without this reset the later ones would ask for changelog_de.txt first.
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }

    void joinsUrls_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("joined");
        QTest::newRow("no slashes") << "http://u.example/m"
                                    << "v.txt"
                                    << "http://u.example/m/v.txt";
        QTest::newRow("path slash") << "http://u.example/m"
                                    << "/v.txt"
                                    << "http://u.example/m/v.txt";
        QTest::newRow("base slash") << "http://u.example/m/"
                                    << "v.txt"
                                    << "http://u.example/m/v.txt";
        QTest::newRow("both slashes") << "http://u.example/m/"
                                      << "/v.txt"
                                      << "http://u.example/m/v.txt";
        // An empty path still gets the slash, so the result is the base as a folder.
        QTest::newRow("empty path") << "http://u.example/m"
                                    << ""
                                    << "http://u.example/m/";
    }
    void joinsUrls()
    {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, joined);
        QCOMPARE(UpdateManager::joinUrl(base, path), joined);
    }

    void readsTheVersionFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version");
        QTest::newRow("plain") << "PROJECT_VERSION = 4.7.15"
                               << "4.7.15";
        // Any text may precede the line, and several blanks or a tab may stand around the equals
        // sign, but the next row shows that at least some blank is required.
        QTest::newRow("within text") << "# release\nPROJECT_VERSION  =\t5.0\n"
                                     << "5.0";
        QTest::newRow("no blanks around =") << "PROJECT_VERSION=4.7.15"
                                            << "";
        // At most four numbers are taken; the fifth is dropped instead of making the whole line
        // invalid.
        QTest::newRow("five numbers") << "PROJECT_VERSION = 1.2.3.4.5"
                                      << "1.2.3.4";
        QTest::newRow("first line wins") << "PROJECT_VERSION = 4.8\nPROJECT_VERSION = 4.9"
                                         << "4.8";
        QTest::newRow("no version") << "nothing here"
                                    << "";
    }
    void readsTheVersionFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QCOMPARE(UpdateManager::versionFromText(text).toString(), version);
    }

    void offersOnlyANewerVersion_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("offered");
        QTest::newRow("newer") << QByteArray("PROJECT_VERSION = 4.7.15\n") << "4.7.15" << true;
        QTest::newRow("same") << QByteArray("PROJECT_VERSION = 4.7.14\n") << "4.7.14" << false;
        // Told apart by number and not by text: 2 is less than 14, although "4.7.2" sorts after
        // "4.7.14" as a string.
        QTest::newRow("older") << QByteArray("PROJECT_VERSION = 4.7.2\n") << "4.7.2" << false;
        // The first three numbers are equal, and the additional fourth one makes the version newer
        // even though it is zero.
        QTest::newRow("longer is newer") << QByteArray("PROJECT_VERSION = 4.7.14.0\n") << "4.7.14.0" << true;
        QTest::newRow("no version") << QByteArray("garbage") << "" << false;
        // The length is given because the array would otherwise end at the NUL by itself: 1 + 1 +
        // 15 + 3 + 3 = 23 bytes. The version after the NUL must not be found.
        QTest::newRow("stops at NUL") << QByteArray("x\0PROJECT_VERSION = 9.0", 23) << "" << false;
    }
    void offersOnlyANewerVersion()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, loaded);
        QFETCH(bool, offered);
        LoopbackHttpServer server;
        server.files["/version.txt"] = file;
        writeSettings(server.url());
        UpdateManager manager;
        QString gotLoaded;
        QStringList gotOffered;
        check(manager, &gotLoaded, &gotOffered);
        QCOMPARE(gotLoaded, loaded);
        // Compares the whole list, so a newer version has to be offered exactly once and any other
        // not at all.
        QCOMPARE(gotOffered, offered ? QStringList { loaded } : QStringList());
        QCOMPARE(manager.availableVersion().toString(), loaded);
    }

    void anUnreachableServerIsAnError()
    {
        LoopbackHttpServer server; // serves nothing: 404
        writeSettings(server.url());
        UpdateManager manager;
        QSignalSpy errors(&manager, &UpdateManager::error);
        QSignalSpy loaded(&manager, &UpdateManager::availableVersionLoaded);
        manager.checkUpdate(true);
        QVERIFY(errors.wait(5000));
        QCOMPARE(loaded.count(), 0);
        // Not busy any more: the next check runs.
        manager.checkUpdate(true);
        // The spy's wait() needs a further signal and is not satisfied by the first error, so this
        // proves that the second check ran to its own end.
        QVERIFY(errors.wait(5000));
        QCOMPARE(server.requested, (QStringList { "/version.txt", "/version.txt" }));
    }

    // The demo's update directory on the loopback test server (TLS with its own authority): the
    // check trusts it as the client trusts that server, and finds the program current.
    void theDemoServersUpdateDirectoryIsReachedOverTls()
    {
        XimssTest::TestCertificates certificates;
        QString error;
        QVERIFY2(certificates.generate(&error), qPrintable(error));
        XimssTest::XimssTestServer server;
        QVERIFY2(server.loadFixture(QStringLiteral(DEMO_FIXTURE), &error), qPrintable(error));
        // The server has to listen before its port is known, and both the update address and the
        // trust entry below are made for that port.
        QVERIFY(server.listenTls(certificates.serverCertificate(), certificates.serverKey()));
        writeSettings(
            QStringLiteral("https://127.0.0.1:%1/SkinFiles/example.test/Maerlune/updates/").arg(server.port()));

        // Not trusted yet: the system's authorities do not know the demo's.
        {
            UpdateManager manager;
            QSignalSpy errors(&manager, &UpdateManager::error);
            manager.checkUpdate(true);
            QVERIFY(errors.wait(5000));
        }
        QVERIFY(XIMSS::LoopbackTrust::trust(server.port(), { certificates.caCertificate() }));
        UpdateManager manager;
        QSignalSpy errors(&manager, &UpdateManager::error);
        QString loaded;
        QStringList offered;
        check(manager, &loaded, &offered);
        // Trust is taken back before the results are compared, because a failing comparison leaves
        // the test at once and would keep it set for the tests that follow.
        XIMSS::LoopbackTrust::clear();
        QCOMPARE(errors.count(), 0);
        QCOMPARE(loaded, QCoreApplication::applicationVersion());
        QVERIFY(offered.isEmpty());
    }

    void noServerNoRequest()
    {
        writeSettings(QString());
        UpdateManager manager;
        QSignalSpy loaded(&manager, &UpdateManager::availableVersionLoaded);
        TestLog::LoggerCapture log;
        manager.checkUpdate(true);
        // Absence can only be shown by waiting: 300 ms without a signal counts as no check.
        QVERIFY(!loaded.wait(300));
        QVERIFY(manager.versionUrl().isEmpty());
        // A build without an update server says so at the level its log readers look for.
        QCOMPARE(log.levelledLines().filter(QStringLiteral("Update url")),
            QStringList { QStringLiteral("critical: Update url not set") });
    }

    void theDailyCheckRunsOncePerDay()
    {
        LoopbackHttpServer server;
        server.files["/version.txt"] = "PROJECT_VERSION = 4.7.14";
        writeSettings(server.url());
        // An invalid value stands for no earlier check, so the first daily check has to run
        // whatever other tests stored.
        GuiApplicationSettings::instance()->setValue(QStringLiteral("Updater/LastUpdateDate"), QVariant());
        UpdateManager manager;
        QSignalSpy loaded(&manager, &UpdateManager::availableVersionLoaded);
        manager.checkUpdateDaily(true);
        QVERIFY(loaded.wait(5000));
        manager.checkUpdateDaily(true);
        QVERIFY(!loaded.wait(300));
        // The first check must have recorded today's date by itself, since the test has not
        // written one: the second call sends no request.
        QCOMPARE(server.requested.size(), 1);

        // A date in the future (the clock was set back) holds checks until it has passed.
        GuiApplicationSettings::instance()->setValue(
            QStringLiteral("Updater/LastUpdateDate"), QDate::currentDate().addDays(2));
        manager.checkUpdateDaily(true);
        QVERIFY(!loaded.wait(300));
        GuiApplicationSettings::instance()->setValue(
            QStringLiteral("Updater/LastUpdateDate"), QDate::currentDate().addDays(-1));
        manager.checkUpdateDaily(true);
        QVERIFY(loaded.wait(5000));
        // Two requests in all: one from the very first check and one with yesterday's date. The
        // call with the future date sent none.
        QCOMPARE(server.requested.size(), 2);
    }

    void theOfferBringsTheChangeLogWithLocaleFallback()
    {
        LoopbackHttpServer server;
        server.files["/version.txt"] = "PROJECT_VERSION = 4.7.15";
        server.files["/changelog_en.txt"] = kLog;
        writeSettings(server.url());
        // There is no German change log on the server, so its 404 has to lead to the English one.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        UpdateManager manager;
        ApplicationUpdater updater(&manager);
        QSignalSpy changeLog(&manager, &UpdateManager::changeLogLoaded);
        updater.checkUpdate(true);
        QVERIFY(changeLog.wait(5000));
        // The text ends with the entry of the running version: the 4.7.13 entry is gone, and so is
        // the line break before it.
        QCOMPARE(changeLog.first().first().toString(),
            QStringLiteral("Maerlune 4.7.15\r\n- newer\r\nMaerlune 4.7.14\r\n- this one"));
        QCOMPARE(server.requested, (QStringList { "/version.txt", "/changelog_de.txt", "/changelog_en.txt" }));

        UpdaterForm* form = updater.updaterForm();
        QVERIFY(form->isVisible());
        QCOMPARE(form->header()->text(), QStringLiteral("A new version 4.7.15 of Maerlune available!"));
        // isVisibleTo() asks whether the browser itself is hidden within the form, independently
        // of the form being on screen.
        QVERIFY(form->changeLogBrowser()->isVisibleTo(form));
        QVERIFY(form->changeLogBrowser()->toPlainText().contains("this one"));
        form->hide();
    }

    void aHangingChangeLogStillLeavesTheOffer()
    {
        LoopbackHttpServer server;
        server.files["/version.txt"] = "PROJECT_VERSION = 4.7.15";
        // The request is accepted but not answered, unlike a missing file, whose 404 would end it
        // at once.
        server.hang << "/changelog_en.txt";
        writeSettings(server.url());
        UpdateManager manager;
        ApplicationUpdater updater(&manager);
        QSignalSpy offered(&manager, &UpdateManager::updateAvailable);
        QSignalSpy changeLog(&manager, &UpdateManager::changeLogLoaded);
        updater.checkUpdate(true);
        QVERIFY(offered.wait(5000));
        QVERIFY(updater.updaterForm()->isVisible());
        // The 2 s watchdog ends the request: no change log, the browser stays hidden.
        QVERIFY(!changeLog.wait(3000));
        QCOMPARE(server.requested, (QStringList { "/version.txt", "/changelog_en.txt" }));
        QVERIFY(!updater.updaterForm()->changeLogBrowser()->isVisibleTo(updater.updaterForm()));
        updater.updaterForm()->hide();
    }

    // The change log comes from the update server and is not signed: a hostile one names a FIFO
    // (which blocked the GUI thread until written), "/dev/zero" (which grew the client by 2 GB)
    // and local files (which were read and shown); none of them is opened, also not by a click.
    void aHostileChangeLogReadsNothingItNames_data()
    {
        QTest::addColumn<bool>("withDevZero");
        QTest::newRow("a FIFO and local files") << false;
        QTest::newRow("and /dev/zero") << true;
    }
    void aHostileChangeLogReadsNothingItNames()
    {
        QFETCH(bool, withDevZero);
        QTemporaryDir local;
        QVERIFY(local.isValid());
        const QString fifo = local.filePath(QStringLiteral("pipe"));
        // Opening this pipe for reading blocks until a writer comes, so a browser that loaded it
        // as a picture would stop the test here without the watcher.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString picture = local.filePath(QStringLiteral("secret.png"));
        QImage secret(64, 48, QImage::Format_RGB32);
        // A pure red that is looked for pixel by pixel later; PNG is lossless, so the colour would
        // survive loading.
        secret.fill(Qt::red);
        QVERIFY(secret.save(picture));
        const QString notes = local.filePath(QStringLiteral("notes.html"));
        {
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<p>local secret</p>");
        }
        // The pipe is named by a bare path, the picture and the notes by file URLs, so both ways
        // of naming a local file are covered. The three-argument arg() replaces all places in one
        // pass, leaving a percent sign in a path alone.
        QString log = QStringLiteral("<h3>Maerlune 4.7.15</h3><p>Fixes <img src=\"%1\"> <img src=\"%2\"> "
                                     "<a href=\"%3\">Read the notes</a></p>")
                          .arg(fifo, QUrl::fromLocalFile(picture).toString(), QUrl::fromLocalFile(notes).toString());
        if (withDevZero)
            log += QStringLiteral("<p><img src=\"/dev/zero\"><img src=\"file:///dev/zero\"></p>");

        LoopbackHttpServer server;
        server.files["/version.txt"] = "PROJECT_VERSION = 4.7.15";
        server.files["/changelog_en.txt"] = log.toUtf8();
        writeSettings(server.url());
        UpdateManager manager;
        ApplicationUpdater updater(&manager);
        QSignalSpy changeLog(&manager, &UpdateManager::changeLogLoaded);
        // Read before the check, so that the later difference covers loading, layout and drawing
        // of the change log. The limit is 100 * 1024 kB, that is 100 MB.
        const qint64 peakBefore = peakResidentKb();
        // Has to run before the check starts: if the pipe were opened, the GUI thread would be
        // blocked, and only this thread could release it.
        FifoWatcher watcher(QFile::encodeName(fifo));
        updater.checkUpdate(true);
        QVERIFY(changeLog.wait(5000));
        UpdaterForm* form = updater.updaterForm();
        QTRY_VERIFY(form->isVisible());
        QTextBrowser* browser = form->changeLogBrowser();
        QVERIFY(browser->isVisibleTo(form));
        // Laid out and drawn, as the window shows it: without the local picture's red.
        const QImage shown = browser->grab().toImage();
        bool red = false;
        for (int y = 0; y < shown.height() && !red; ++y) {
            for (int x = 0; x < shown.width() && !red; ++x)
                red = shown.pixelColor(x, y) == QColor(Qt::red);
        }
        QVERIFY(!red);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Fixes")));
        QVERIFY(!watcher.opened());
        if (withDevZero)
            QVERIFY2(peakResidentKb() - peakBefore < 100 * 1024,
                qPrintable(QStringLiteral("grew by %1 kB").arg(peakResidentKb() - peakBefore)));

        // A click on the link leaves the change log where it is.
        QTextCursor cursor = browser->document()->find(QStringLiteral("Read the notes"));
        QVERIFY(!cursor.isNull());
        // find() returns the link's text as a selection. Two characters into it lies well inside
        // the link, while its very start could be a click beside it.
        cursor.setPosition(cursor.selectionStart() + 2);
        const QPoint onLink = browser->cursorRect(cursor).center();
        QSignalSpy clicked(browser, &QTextBrowser::anchorClicked);
        // cursorRect() is in the viewport's coordinates, so the click goes to the viewport and not
        // to the browser.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
        // Shows that the click did hit the link; without it, the unchanged text below would prove
        // nothing.
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!browser->toPlainText().contains(QStringLiteral("local secret")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Fixes")));
        QVERIFY(!watcher.opened());
        form->hide();
    }

    void splitsTheSetupCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("expected");
        // The package path used here contains a blank and still comes out as one argument, so the
        // command is split first and %1 filled in afterwards.
        QTest::newRow("package path") << "installer --quiet %1" << QStringList { "installer", "--quiet", "/t/p b.bin" };
        // Double quotes group and are removed; single quotes are ordinary characters and stay in
        // the argument.
        QTest::newRow("quoted argument") << "sh -c \"cp '$0' /opt\" %1"
                                         << QStringList { "sh", "-c", "cp '$0' /opt", "/t/p b.bin" };
        QTest::newRow("inside an argument")
            << "pkexec inst --file=%1" << QStringList { "pkexec", "inst", "--file=/t/p b.bin" };
        // A command that does not name the package gets no path added.
        QTest::newRow("without %1") << "update-all" << QStringList { "update-all" };
        QTest::newRow("empty") << "" << QStringList();
    }
    void splitsTheSetupCommand()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, expected);
        QCOMPARE(UpdateManager::setupCommandLine(command, QStringLiteral("/t/p b.bin")), expected);
    }

    void restartsAsStarted_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << QStringList { "/opt/m/Maerlune", "--verbose" }
                               << QStringList { "/opt/m/Maerlune", "--verbose" };
        // With --flatpak among the arguments the restart goes through the host: the program's path
        // is replaced by the flatpak command, and all other arguments, --flatpak included, follow
        // it.
        QTest::newRow("flatpak") << QStringList { "/app/bin/Maerlune", "--flatpak", "--verbose" }
                                 << QStringList { "flatpak-spawn", "--host", "--directory=/bin", "flatpak", "run",
                                        "com.Kestrune.Maerlune", "--flatpak", "--verbose" };
    }
    void restartsAsStarted()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        QCOMPARE(UpdateManager::restartCommandLine(arguments), expected);
    }

    void verifiesThePackage_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<bool>("accepted");
        QByteArray tampered = kPackage;
        tampered[100] = 'y';
        const QByteArray good = m_key.sign(kPackage);
        QByteArray badSignature = good;
        // Flips one bit and keeps the length, so the signature is present and of the right size
        // but wrong.
        badSignature[10] = char(badSignature[10] ^ 1);
        QTest::newRow("signed") << true << kPackage << good << true;
        QTest::newRow("tampered package") << true << tampered << good << false;
        QTest::newRow("tampered signature") << true << kPackage << badSignature << false;
        QTest::newRow("unsigned") << true << kPackage << QByteArray() << false;
        QTest::newRow("signed by another key") << true << kPackage << TestKey().sign(kPackage) << false;
        QTest::newRow("no trusted key") << false << kPackage << good << false;
    }
    void verifiesThePackage()
    {
        QFETCH(bool, trusted);
        QFETCH(QByteArray, served);
        QFETCH(QByteArray, signature);
        QFETCH(bool, accepted);
        trustTestKey(trusted);
        LoopbackHttpServer server;
        server.files["/dist/maerlune-setup.bin"] = served;
        if (!signature.isEmpty()) {
            server.files["/dist/maerlune-setup.bin.sig"] = signature;
        }
        const QString installed = m_dir.filePath("installed.bin");
        // The rows share this path, so a package installed by an earlier row would make a refused
        // one look installed.
        QFile::remove(installed);
        // The first argument puts a literal %1 back in, which the manager fills with the package's
        // path later; the second is the target. The result reads: cp %1 "<folder>/installed.bin",
        // quoted so that the target stays one argument.
        writeSettings(server.url(), QStringLiteral("cp %1 \"%2\"").arg(QStringLiteral("%1"), installed));
        UpdateManager manager;
        QStringList restartedWith;
        // Takes the place of the real restart, which would start this test program again.
        manager.setRestartHandler([&](const QStringList& command) { restartedWith = command; });
        QSignalSpy downloaded(&manager, &UpdateManager::updateDownloaded);
        QSignalSpy progress(&manager, &UpdateManager::updateDownloading);
        manager.downloadUpdate();
        // The download is reported as finished in every row, also for a bad or missing signature;
        // the verdict comes only from acceptUpdate().
        QVERIFY(downloaded.wait(5000));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(manager.acceptUpdate(), accepted);
        if (accepted) {
            // The setup command runs on after acceptUpdate() has returned, so the restart is
            // waited for. The file is read right after it, and so the copy has to be complete
            // before the restart is asked for.
            QTRY_COMPARE_WITH_TIMEOUT(restartedWith, QCoreApplication::arguments(), 5000);
            QFile file(installed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kPackage);
        } else {
            QTest::qWait(200); // proves that nothing is installed or restarted
            QVERIFY(!QFile::exists(installed));
            QVERIFY(restartedWith.isEmpty());
        }
    }

    void aSetupCommandThatCannotStartIsReported()
    {
        trustTestKey(true);
        LoopbackHttpServer server;
        server.files["/dist/maerlune-setup.bin"] = kPackage;
        server.files["/dist/maerlune-setup.bin.sig"] = m_key.sign(kPackage);
        // The package is properly signed, so verification passes and the failure can only come
        // from starting the command.
        writeSettings(server.url(), QStringLiteral("/nonexistent/maerlune-setup %1"));
        UpdateManager manager;
        bool restarted = false;
        manager.setRestartHandler([&](const QStringList&) { restarted = true; });
        UpdaterForm form(&manager);
        form.show();
        QSignalSpy errors(&manager, &UpdateManager::error);
        int boxes = 0;
        acceptNextMessageBox(&boxes);
        form.onDownloadClicked();
        // onDownloadClicked() returns with the download still running, so the window's busy state
        // can be looked at before the event loop goes on.
        QVERIFY(!form.downloadButton()->isEnabled());
        QCOMPARE(form.declineButton()->text(), QStringLiteral("Cancel"));
        QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 5000);
        // The window is back in its offer state instead of waiting for ever.
        QCOMPARE(boxes, 1);
        QVERIFY(form.downloadButton()->isEnabled());
        QCOMPARE(form.declineButton()->text(), QStringLiteral("No, remind me later"));
        QVERIFY(!restarted);
    }

    void aRefusedPackageResetsTheWindow()
    {
        trustTestKey(true);
        LoopbackHttpServer server;
        server.files["/dist/maerlune-setup.bin"] = kPackage; // no signature
        // This command would succeed if it ran, so the message box has to come from the refused
        // package.
        writeSettings(server.url(), QStringLiteral("true %1"));
        UpdateManager manager;
        UpdaterForm form(&manager);
        form.show();
        int boxes = 0;
        acceptNextMessageBox(&boxes);
        form.onDownloadClicked();
        QTRY_COMPARE_WITH_TIMEOUT(boxes, 1, 5000);
        QVERIFY(form.downloadButton()->isEnabled());
        QCOMPARE(form.declineButton()->text(), QStringLiteral("No, remind me later"));
    }

    void closingTheWindowCancelsTheDownload()
    {
        LoopbackHttpServer server;
        // Keeps the download open, so that it is certainly unfinished when the window is closed.
        server.hang << "/dist/maerlune-setup.bin";
        writeSettings(server.url());
        UpdateManager manager;
        UpdaterForm form(&manager);
        form.show();
        QSignalSpy errors(&manager, &UpdateManager::error);
        form.onDownloadClicked();
        // Closing waits until the request has reached the server; otherwise there might be no
        // transfer to cancel yet.
        QTRY_COMPARE_WITH_TIMEOUT(server.requested.size(), 1, 5000);
        int boxes = 0;
        acceptNextMessageBox(&boxes);
        form.close();
        QTRY_COMPARE_WITH_TIMEOUT(boxes, 1, 5000);
        // The cancelled download is reported as one error, not one for the transfer and another
        // for the window.
        QCOMPARE(errors.count(), 1);
        // Idle again: a check runs.
        server.files["/version.txt"] = "PROJECT_VERSION = 4.7.14";
        QSignalSpy loaded(&manager, &UpdateManager::availableVersionLoaded);
        manager.checkUpdate(true);
        QVERIFY(loaded.wait(5000));
    }
};

// Supplies main() with a QApplication, which the windows and message boxes need. The moc file is
// included because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(UpdateManagerTest)
#include "tst_updatemanager.moc"
