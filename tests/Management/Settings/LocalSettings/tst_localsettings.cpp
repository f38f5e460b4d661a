// The local settings store over a real settings file: change notices, groups, the
// derived time-zone values, the array and map readers, and a store without a file.

#include "Settings/ApplicationSettings.h"
#include "Settings/BaseApplicationSettings.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <QTemporaryDir>

namespace {

// Adds nothing to the base class. It lets each test create a store of its own with empty caches,
// where the shared ApplicationSettings instance would carry values from one test to the next.
class Store : public BaseApplicationSettings
{
};

} // namespace

class LocalSettingsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_file = 0;

    // The counter goes up before each use, giving settings-1.ini, settings-2.ini and so on, so no
    // store finds keys written by another test.
    QSharedPointer<QSettings> freshFile()
    {
        return QSharedPointer<QSettings>::create(
            m_dir.filePath(QStringLiteral("settings-%1.ini").arg(++m_file)), QSettings::IniFormat);
    }

private Q_SLOTS:
    void changeNoticesOnlyForRealChanges()
    {
        Store store;
        store.installApplicationSettings(freshFile());
        QSignalSpy changed(&store, &BaseApplicationSettings::parameterChanged);

        store.setValue(QStringLiteral("a"), 1);
        QCOMPARE(changed.count(), 1);
        // Taking the notice out of the spy brings its count back to 0, so the 0 expected after the
        // next call means that storing an equal value sent nothing.
        QCOMPARE(changed.takeFirst().at(0).toString(), QStringLiteral("a"));
        store.setValue(QStringLiteral("a"), 1);
        QCOMPARE(changed.count(), 0);
        store.setValue(QStringLiteral("a"), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.value(QStringLiteral("a")).toInt(), 2);
        QCOMPARE(store.value(QStringLiteral("missing"), QStringLiteral("d")).toString(), QStringLiteral("d"));
    }

    void groupsKeysAndRemoval()
    {
        Store store;
        store.installApplicationSettings(freshFile());
        // The slash puts the key in a group: "page/width" is "width" once the group "page" is
        // open.
        store.setValue(QStringLiteral("page/width"), 10);
        store.setValue(QStringLiteral("page/height"), 20);
        store.setValue(QStringLiteral("other"), 1);

        store.beginGroup(QStringLiteral("page"));
        QStringList keys = store.childKeys();
        // Sorted first so that the comparison doesn't depend on the order in which the store lists
        // its keys.
        keys.sort();
        QCOMPARE(keys, QStringList({ QStringLiteral("height"), QStringLiteral("width") }));
        // Every name asked for must exist in the open group: "depth" makes the next check fail,
        // and an empty list passes because nothing is missing.
        QVERIFY(store.checkKeys({ QStringLiteral("width"), QStringLiteral("height") }));
        QVERIFY(!store.checkKeys({ QStringLiteral("width"), QStringLiteral("depth") }));
        QVERIFY(store.checkKeys({}));
        QCOMPARE(store.value(QStringLiteral("width")).toInt(), 10);
        // Without this the following lookups would stay inside the group and search for
        // "page/other".
        store.endGroup();

        QVERIFY(store.contains(QStringLiteral("other")));
        store.remove(QStringLiteral("other"));
        QVERIFY(!store.contains(QStringLiteral("other")));
        QMap<QString, int> expected;
        expected.insert(QStringLiteral("height"), 20);
        expected.insert(QStringLiteral("width"), 10);
        // The reader takes the group's name itself, so it is called with no group open, and the
        // keys of the map come without the "page/" prefix.
        const auto map = store.readMap<QString, int>(QStringLiteral("page"));
        QCOMPARE(map, expected);
        store.clear();
        QVERIFY(!store.contains(QStringLiteral("page/width")));
    }

    void arraysSkipWhatDoesNotConvert()
    {
        QSharedPointer<QSettings> file = freshFile();
        file->beginWriteArray(QStringLiteral("list"), 3);
        // A QSize has no conversion to a string, so the middle entry can't be read as one. It is
        // left out of the result, which is shorter than the stored array and keeps the order of
        // the rest.
        const QVariantList values { QStringLiteral("1"), QVariant::fromValue(QSize(1, 1)), QStringLiteral("3") };
        for (int index = 0; index < values.size(); ++index) {
            file->setArrayIndex(index);
            // Each element holds one value under its own index as key. QSettings counts array
            // elements from 1 in the file, so index 1 ends up as "list/2/1".
            file->setValue(QString::number(index), values.at(index));
        }
        file->endArray();
        Store store;
        store.installApplicationSettings(file);
        QCOMPARE(store.readArray<QString>(QStringLiteral("list")),
            QList<QString>({ QStringLiteral("1"), QStringLiteral("3") }));
    }

    void timeZoneAndOffset()
    {
        Store store;
        store.installApplicationSettings(freshFile());
        QCOMPARE(store.getTimeZone(), QTimeZone::systemTimeZoneId());
        // A fixed moment is used throughout because a zone's offset can change with the date, for
        // example with summer time.
        const QDateTime moment(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        // With no zone stored the system's zone is used, and its distance from itself is 0.
        QCOMPARE(store.getOffsetFromLocal(moment), 0);

        // A fresh store, whose caches are empty, with a zone of known offset.
        Store eastern;
        eastern.installApplicationSettings(freshFile());
        eastern.setValue(QStringLiteral("TimeZone"), QByteArrayLiteral("UTC+03:00"));
        QCOMPARE(eastern.getTimeZone(), QByteArrayLiteral("UTC+03:00"));
        const int system = QTimeZone::systemTimeZone().offsetFromUtc(moment);
        // The offset is counted from the system's zone, not from UTC: on a system one hour ahead
        // of UTC it is 10800 - 3600 = 7200 seconds.
        QCOMPARE(eastern.getOffsetFromLocal(moment), 3 * 3600 - system);
        // The offset is read once: a later change of the zone does not move it.
        eastern.setValue(QStringLiteral("TimeZone"), QByteArrayLiteral("UTC+05:00"));
        QCOMPARE(eastern.getOffsetFromLocal(moment), 3 * 3600 - system);
    }

    void withoutASettingsObject()
    {
        Store store;
        // Before a settings object is installed, syncing does nothing, reading gives the caller's
        // default, and writing sends no change notice.
        store.sync();
        QCOMPARE(store.value(QStringLiteral("a"), 5).toInt(), 5);
        QSignalSpy changed(&store, &BaseApplicationSettings::parameterChanged);
        store.setValue(QStringLiteral("a"), 1);
        QCOMPARE(changed.count(), 0);
        // Listing keys without a settings object logs a critical message and returns an empty
        // list. The expectation has to be set before the call, and the test fails if the message
        // doesn't appear.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("_settings")));
        QCOMPARE(store.childKeys(), QStringList());
    }

    void styleSheetComesFromTheInstalledSource()
    {
        Store store;
        QCOMPARE(store.getCurrentQss(), QString());
        // The source is static and serves all stores. This store existed before it was set and
        // still returns its text, so the source is looked up when the style sheet is asked for.
        BaseApplicationSettings::setStyleSheetSource([] { return QStringLiteral("QLabel { color: red; }"); });
        QCOMPARE(store.getCurrentQss(), QStringLiteral("QLabel { color: red; }"));
        // An empty function removes the source again; left in place, it would still serve stores
        // created by later tests.
        BaseApplicationSettings::setStyleSheetSource({});
    }

    void coreStoreSharesItsObject()
    {
        QSharedPointer<QSettings> file = freshFile();
        ApplicationSettings::instance()->installApplicationSettings(file);
        // Comparing shared pointers compares addresses, so this proves that the very same object
        // is handed back and not a copy. The shared instance keeps it after the test ends.
        QCOMPARE(ApplicationSettings::instance()->settings(), file);
    }
};

// No windows are needed, so the tests run with a plain core application; the style sheet above is
// handled as text and never applied.
QTEST_GUILESS_MAIN(LocalSettingsTest)
#include "tst_localsettings.moc"
