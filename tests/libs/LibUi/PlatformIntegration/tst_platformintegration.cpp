/*
 * Checks the counter, window icon, tray and transparency handling from two sides. Counters set on
 * the singleton leave as D-Bus signals, and a recorder on a second bus connection collects them
 * for comparison. Badge, window icon and tray cases build their own PlatformIntegrationPrivate and
 * sample pixels of what it draws. The recorder is subscribed once before the first case and
 * emptied before each, so a case can wait for exactly one message. The program first restarts
 * itself under dbus-run-session, so these signals travel on a private bus.
 */
#include "LibUi/PlatformIntegration.h"
#include "LibUi/PlatformIntegrationDBus.h"
#include "LibUi/PlatformIntegrationPrivate.h"

#include <LibCore/OSRelease.h>
#include <QtDBus>
#include <QtTest>
#include <QtWidgets>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace LibUi;

namespace {

// Set before the program restarts itself; the second run finds it non-empty and goes on to the
// tests instead of restarting forever.
constexpr char PrivateBusMarker[] = "MAERLUNE_TEST_PRIVATE_SESSION_BUS";

QPixmap filledPixmap(int side, QColor color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

// Converts the whole pixmap on each call, which is affordable only because the pictures here are
// small.
QColor pixelAt(const QPixmap& pixmap, int x, int y)
{
    return pixmap.toImage().pixelColor(x, y);
}

} // namespace

/// Collects the launcher-entry signals seen on its own bus connection.
class LauncherEntryRecorder : public QObject
{
    Q_OBJECT

public:
    // In order of arrival. Delivery needs a running event loop, so cases wait on the size before
    // they read the first entry.
    QList<QDBusMessage> messages;

public Q_SLOTS:
    void update(const QDBusMessage& message) { messages.append(message); }
};

class PlatformIntegrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip inside initTestCase skips the whole test, not just this function.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No session bus: the test must run under dbus-run-session");
        // A connection name of its own gives a connection separate from sessionBus(), so a
        // recorded signal has really crossed the bus.
        m_receiver = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("launcher-entry-receiver")));
        QVERIFY(m_receiver->isConnected());
        // Empty service and path match any sender and any object. A signal on a wrong path is
        // therefore still recorded and fails the path comparison, instead of ending in a bare
        // timeout.
        QVERIFY(m_receiver->connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
            QStringLiteral("Update"), &m_recorder, SLOT(update(QDBusMessage))));
    }

    void init()
    {
        m_recorder.messages.clear();
        // The object path and the application URI in the signal follow this name, and some cases
        // change it, so each case starts from the same one.
        QGuiApplication::setDesktopFileName(QStringLiteral("maerlune"));
    }

    void instanceIsOneChildOfTheApplication()
    {
        PlatformIntegration* instance = PlatformIntegration::Instance();
        QCOMPARE(PlatformIntegration::Instance(), instance);
        QCOMPARE(instance->parent(), qApp);
        QVERIFY(qobject_cast<PlatformIntegrationDBus*>(&instance->implementation()));
        QVERIFY(instance->confirmQuit(QStringLiteral("Quit?")));
        QCOMPARE(instance->doesSupportTransparency(), !LibCore::OSRelease::Instance()->isAstra());
    }

    void transparencyFollowsTheOsRelease_data()
    {
        QTest::addColumn<QByteArray>("osRelease");
        QTest::addColumn<bool>("transparency");

        QTest::newRow("Astra Linux") << QByteArray("NAME=Astra Linux\nID=astra\n") << false;
        // The quotes count as part of the value here: "astra" in quotes is not taken for astra,
        // and transparency stays on.
        QTest::newRow("quoted id is not Astra") << QByteArray("ID=\"astra\"\n") << true;
        QTest::newRow("Debian") << QByteArray("ID=debian\n") << true;
        QTest::newRow("no id") << QByteArray("NAME=Something\n") << true;
    }

    void transparencyFollowsTheOsRelease()
    {
        QFETCH(QByteArray, osRelease);
        QFETCH(bool, transparency);

        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(osRelease);
        // Closing writes the buffered text to disk, so that OSRelease can read it by name; the
        // file itself lives until the QTemporaryFile is destroyed.
        file.close();
        PlatformIntegrationDBus implementation;
        implementation.setOSRelease(std::make_unique<LibCore::OSRelease>(file.fileName()));
        QCOMPARE(implementation.doesSupportTransparency(), transparency);

        // Without a release of its own it asks the system's again.
        implementation.setOSRelease(nullptr);
        QCOMPARE(implementation.doesSupportTransparency(), !LibCore::OSRelease::Instance()->isAstra());
    }

    void counterReachesTheLauncherEntry_data()
    {
        QTest::addColumn<int>("counter");
        QTest::addColumn<bool>("visible");
        // The number expected under "count"; -1 means that the key must be missing altogether.
        QTest::addColumn<int>("shown");

        QTest::newRow("zero hides") << 0 << false << -1;
        QTest::newRow("negative hides") << -3 << false << -1;
        QTest::newRow("one") << 1 << true << 1;
        QTest::newRow("largest shown as is") << 9999 << true << 9999;
        QTest::newRow("larger is capped") << 12345 << true << 9999;
    }

    void counterReachesTheLauncherEntry()
    {
        QFETCH(int, counter);
        QFETCH(bool, visible);
        QFETCH(int, shown);

        PlatformIntegration::Instance()->setApplicationCounter(counter);
        // The signal arrives asynchronously: the macro keeps the event loop running until it is
        // there, for at most five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder.messages.size(), 1, 5000);

        const QDBusMessage message = m_recorder.messages.first();
        QCOMPARE(message.type(), QDBusMessage::SignalMessage);
        QCOMPARE(message.path(), QStringLiteral("/com/canonical/unity/launcherentry/maerlune"));
        QCOMPARE(message.interface(), QStringLiteral("com.canonical.Unity.LauncherEntry"));
        QCOMPARE(message.member(), QStringLiteral("Update"));
        // One string, the application URI, followed by a map from string to variant.
        QCOMPARE(message.signature(), QStringLiteral("sa{sv}"));
        const QList<QVariant> arguments = message.arguments();
        QCOMPARE(arguments.size(), 2);
        QCOMPARE(arguments.at(0).toString(), QStringLiteral("application://maerlune.desktop"));

        // A map nested in a message arrives still marshalled as a QDBusArgument, which qdbus_cast
        // unpacks.
        const QVariantMap properties = qdbus_cast<QVariantMap>(arguments.at(1));
        QCOMPARE(properties.value(QStringLiteral("count-visible")), QVariant(visible));
        if (shown < 0) {
            QVERIFY(!properties.contains(QStringLiteral("count")));
        } else {
            // The type is checked apart from the value because toInt() would also convert other
            // number types, or text.
            QCOMPARE(properties.value(QStringLiteral("count")).userType(), int(QMetaType::Int));
            QCOMPARE(properties.value(QStringLiteral("count")).toInt(), shown);
        }
        // A hidden counter carries count-visible alone, a shown one count-visible and count.
        QCOMPARE(properties.size(), shown < 0 ? 1 : 2);
    }

    void reverseDomainDesktopNameStillReachesTheLauncher()
    {
        QGuiApplication::setDesktopFileName(QStringLiteral("com.kestrune.maerlune-beta"));
        PlatformIntegration::Instance()->setApplicationCounter(3);
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder.messages.size(), 1, 5000);
        // D-Bus path elements allow only letters, digits and underscores, so the dots and the
        // hyphen turn into underscores in the path, while the URI keeps the name as it is.
        QCOMPARE(m_recorder.messages.first().path(),
            QStringLiteral("/com/canonical/unity/launcherentry/com_kestrune_maerlune_beta"));
        QCOMPARE(m_recorder.messages.first().arguments().at(0).toString(),
            QStringLiteral("application://com.kestrune.maerlune-beta.desktop"));
    }

    void emptyDesktopNameSendsNothing()
    {
        QGuiApplication::setDesktopFileName(QString());
        // Also an expectation: the case fails if this message is never logged.
        QTest::ignoreMessage(QtCriticalMsg, "QGuiApplication::desktopFileName() is empty");
        PlatformIntegration::Instance()->setApplicationCounter(4);
        // A signal sent now would arrive before this marker.
        QGuiApplication::setDesktopFileName(QStringLiteral("maerlune"));
        // Zero sends count-visible false, whereas the 4 above would have sent true, so the first
        // message recorded tells which call it came from.
        PlatformIntegration::Instance()->setApplicationCounter(0);
        QTRY_COMPARE_WITH_TIMEOUT(m_recorder.messages.size(), 1, 5000);
        const QVariantMap properties = qdbus_cast<QVariantMap>(m_recorder.messages.first().arguments().at(1));
        QCOMPARE(properties.value(QStringLiteral("count-visible")), QVariant(false));
    }

    void counterBadgeGeometry_data()
    {
        QTest::addColumn<int>("counter");
        QTest::newRow("one digit") << 7;
        QTest::newRow("four digits") << 1234;
    }

    void counterBadgeGeometry()
    {
        QFETCH(int, counter);
        const QPixmap badge = PlatformIntegrationPrivate::makeCounterBadge(counter, filledPixmap(64, Qt::green));
        // Badge height floor(0.4 * 64) = 25 on a pixmap floor(1.1 * 25) = 27 high.
        QCOMPARE(badge.height(), 27);
        // A single digit gives a badge as wide as it is high, thus a circle; more digits stretch
        // it sideways.
        if (counter < 10)
            QCOMPARE(badge.width(), 25);
        else
            QVERIFY(badge.width() > 25);
        // The badge lies at rows 1 to 25, round at the ends; its edge is the badge colour.
        QCOMPARE(pixelAt(badge, 3, 13), BadgeColor);
        QCOMPARE(pixelAt(badge, 0, 0).alpha(), 0);
        // White digits in the middle.
        bool white = false;
        // Rows 4 to 22 stay inside the badge. One purely white pixel is enough, since smoothed
        // digit edges blend with the badge colour.
        for (int y = 4; y < 23; ++y)
            for (int x = 0; x < badge.width(); ++x)
                white = white || pixelAt(badge, x, y) == QColor(Qt::white);
        QVERIFY(white);
    }

    void counterInTheWindowIcon()
    {
        PlatformIntegrationPrivate base;
        base.setApplicationIcon(filledPixmap(64, Qt::green));
        base.setApplicationCounter(5);
        QPixmap icon = QApplication::windowIcon().pixmap(64, 64);
        QCOMPARE(icon.size(), QSize(64, 64));
        // The point (42, 50) corresponds to (3, 13) on a one-digit badge of 25 by 27 in the
        // bottom-right corner: 64 - 25 + 3 = 42 and 64 - 27 + 13 = 50. That is badge colour, left
        // of the digit.
        QCOMPARE(pixelAt(icon, 64 - 22, 64 - 14), BadgeColor);
        QCOMPARE(pixelAt(icon, 10, 10), QColor(Qt::green));

        // Zero must bring back the plain picture, so the badge may not be painted into the stored
        // icon for good.
        base.setApplicationCounter(0);
        icon = QApplication::windowIcon().pixmap(64, 64);
        QCOMPARE(pixelAt(icon, 64 - 22, 64 - 14), QColor(Qt::green));
    }

    void trayIndicator()
    {
        PlatformIntegrationPrivate base;
        // Before any picture the dot has nothing to sit on.
        base.setTrayIndicatorVisible(true);
        QVERIFY(base.trayIcon().icon().isNull());

        // The offscreen platform has no tray; Qt says so when the icon is shown.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("systemTrayWindowChanged")));
        base.setTrayIcon(filledPixmap(32, Qt::blue));
        QVERIFY(base.trayIcon().isVisible()); // shown even where no tray exists to show it

        const QPixmap dot = PlatformIntegrationPrivate::makeTrayIndicatorPixmap(base.trayIconPicture());
        QCOMPARE(dot.size(), QSize(12, 12)); // floor(0.4 * 32)

        base.setTrayIndicatorVisible(true);
        QPixmap shown = base.trayIcon().icon().pixmap(32, 32);
        // A dot of 12 pixels in the bottom-right corner covers 20 to 31 both ways, so (26, 26) is
        // inside it and (4, 4) is well clear.
        QCOMPARE(pixelAt(shown, 32 - 6, 32 - 6), BadgeColor);
        QCOMPARE(pixelAt(shown, 4, 4), QColor(Qt::blue));

        base.setTrayIndicatorVisible(false);
        shown = base.trayIcon().icon().pixmap(32, 32);
        QCOMPARE(pixelAt(shown, 32 - 6, 32 - 6), QColor(Qt::blue));
    }

    void trayDoubleClickTriggersTheDefaultAction()
    {
        PlatformIntegrationPrivate base;
        // Without a menu nothing happens.
        Q_EMIT base.trayIcon().activated(QSystemTrayIcon::DoubleClick);

        QMenu menu;
        QAction* other = menu.addAction(QStringLiteral("Other"));
        QSignalSpy otherSpy(other, &QAction::triggered);
        base.setTrayMenu(&menu);
        Q_EMIT base.trayIcon().activated(QSystemTrayIcon::DoubleClick); // no default action
        QCOMPARE(otherSpy.count(), 0);

        QAction* open = menu.addAction(QStringLiteral("Open"));
        menu.setDefaultAction(open);
        QSignalSpy openSpy(open, &QAction::triggered);
        // Single and context clicks must leave the default action alone; only the double click
        // below may fire it.
        Q_EMIT base.trayIcon().activated(QSystemTrayIcon::Trigger);
        Q_EMIT base.trayIcon().activated(QSystemTrayIcon::Context);
        QCOMPARE(openSpy.count(), 0);
        Q_EMIT base.trayIcon().activated(QSystemTrayIcon::DoubleClick);
        QCOMPARE(openSpy.count(), 1);
        QCOMPARE(otherSpy.count(), 0);
    }

private:
    LauncherEntryRecorder m_recorder;
    // A pointer because the connection is opened in initTestCase, and kept for all cases.
    std::unique_ptr<QDBusConnection> m_receiver;
};

int main(int argc, char** argv)
{
    // The launcher counter is checked on a private session bus of its own, never
    // on the desktop's: run again under dbus-run-session.
    if (qEnvironmentVariableIsEmpty(PrivateBusMarker)) {
        // Has to come before execvp, which hands the current environment to the new program.
        qputenv(PrivateBusMarker, "1");
        std::vector<char*> arguments;
        // Running "tst -v2" becomes "dbus-run-session -- tst -v2"; the "--" keeps the test's own
        // options from being read by dbus-run-session. The casts only satisfy the signature of
        // execvp.
        arguments.push_back(const_cast<char*>("dbus-run-session"));
        arguments.push_back(const_cast<char*>("--"));
        for (int i = 0; i < argc; ++i)
            arguments.push_back(argv[i]);
        // execvp finds the end of the list by this null pointer.
        arguments.push_back(nullptr);
        execvp("dbus-run-session", arguments.data());
        // Reached only if execvp failed, as it does not return on success. The tests then run in
        // this process, with the inherited bus address removed first.
        perror("dbus-run-session");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    QApplication application(argc, argv);
    PlatformIntegrationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformintegration.moc"
