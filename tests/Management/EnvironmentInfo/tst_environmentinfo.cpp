/*
 * Checks how single values become "name: value" lines, how a collector puts a title above its
 * lines, and how the version of SQLite is read through a real connection. The formatting and title
 * cases are data-driven: a _data function fills a table and the function of the same name runs
 * once for each row. A small collector with fixed lines stands in for real ones, so the title
 * rules are tested without depending on the machine. The database test expects its warnings before
 * the calls that cause them, and drops its connection only once nothing uses it.
 */
#include "EnvironmentInfo/CollectInfoBase.h"
#include "EnvironmentInfo/GenericInfo.h"
#include "EnvironmentInfo/SQLiteInfo.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QVariant>
#include <QtTest>
#include <limits>

namespace {

// Collector with fixed output. The base class supplies both forms of collect(), which put the
// title above what collectHelper() returns.
class TwoLines : public CollectInfoBase
{
public:
    explicit TwoLines(const QString& name)
        : CollectInfoBase(name)
    {
    }

protected:
    QStringList collectHelper() const override
    {
        // The second value is a null string, so its line reads "Primary: -" and not "Primary: ".
        return { formatValue(QStringLiteral("Screens"), 2), formatValue(QStringLiteral("Primary"), QString()) };
    }
};

} // namespace

class EnvironmentInfoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatValue_data()
    {
        // Holds the finished line, not the value: a column has one type, while the rows call
        // formatValue() with many.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        using C = CollectInfoBase;
        const QString n = QStringLiteral("Name");

        QTest::newRow("int zero") << C::formatValue(QStringLiteral("Count"), 0) << "Count: 0";
        QTest::newRow("negative int") << C::formatValue(n, -42) << "Name: -42";
        // 2^32 - 1; passed through a signed 32-bit int it would read -1.
        QTest::newRow("unsigned max") << C::formatValue(n, std::numeric_limits<unsigned int>::max())
                                      << "Name: 4294967295";
        QTest::newRow("long") << C::formatValue(n, 123456789L) << "Name: 123456789";
        QTest::newRow("unsigned long") << C::formatValue(n, 7UL) << "Name: 7";
        QTest::newRow("long long min") << C::formatValue(n, std::numeric_limits<long long>::min())
                                       << "Name: -9223372036854775808";
        // 2^64 - 1 lies above the largest long long, so this fails if the value takes a signed
        // path.
        QTest::newRow("unsigned long long max")
            << C::formatValue(n, std::numeric_limits<unsigned long long>::max()) << "Name: 18446744073709551615";
        QTest::newRow("string") << C::formatValue(n, QStringLiteral("Debian 12")) << "Name: Debian 12";
        QTest::newRow("empty string") << C::formatValue(n, QString()) << "Name: -";
        QTest::newRow("true") << C::formatValue(QStringLiteral("Flag"), true) << "Flag: true";
        QTest::newRow("false") << C::formatValue(QStringLiteral("Flag"), false) << "Flag: false";
        QTest::newRow("half") << C::formatValue(QStringLiteral("Ratio"), 0.5) << "Ratio: 0.5";
        // Doubles keep six significant digits: 1234567 becomes 1.23457e+06, its last digit lost.
        QTest::newRow("big double") << C::formatValue(QStringLiteral("Big"), 1234567.0) << "Big: 1.23457e+06";
        // The sum is 0.30000000000000004 as a double; six significant digits bring it back to 0.3.
        QTest::newRow("rounded double") << C::formatValue(n, 0.1 + 0.2) << "Name: 0.3";
        QTest::newRow("device pixel ratio 1.25")
            << C::formatValue(QStringLiteral("Device Pixel Ratio"), 1.25) << "Device Pixel Ratio: 1.25";
        QTest::newRow("device pixel ratio 2")
            << C::formatValue(QStringLiteral("Device Pixel Ratio"), 2.0) << "Device Pixel Ratio: 2";
        QTest::newRow("list") << C::formatValue(QStringLiteral("Items"), QStringList { "a", "b" }) << "Items: a, b";
        QTest::newRow("empty list") << C::formatValue(QStringLiteral("Items"), QStringList()) << "Items: -";
        // The explicit size 5 keeps the bytes behind the zero in the array; without it the
        // constructor would stop at the zero and the cut would not be tested.
        QTest::newRow("bytes cut at zero") << C::formatValue(n, QByteArray("ab\0cd", 5)) << "Name: ab";
        QTest::newRow("bytes starting with zero") << C::formatValue(n, QByteArray("\0cd", 3)) << "Name: -";
        // The byte E9 is é in Latin-1 but not valid UTF-8 on its own, so decoding as UTF-8 would
        // fail this row.
        QTest::newRow("latin-1 bytes") << C::formatValue(n, QByteArray("caf\xe9")) << "Name: café";
        QTest::newRow("chars with length") << C::formatValue(n, "abcdef", 2) << "Name: ab";
        QTest::newRow("chars to zero") << C::formatValue(n, "abcdef") << "Name: abcdef";
        // The cast gives the null pointer a character type, which selects the overload for
        // characters.
        QTest::newRow("null chars") << C::formatValue(n, static_cast<const char*>(nullptr)) << "Name: -";
        // Guards against chained arg() calls: "%1: %2" would turn into "%2: %2" with the name and
        // then into "%1: %1" with the value.
        QTest::newRow("placeholders stay text")
            << C::formatValue(QStringLiteral("%2"), QStringLiteral("%1")) << "%2: %1";
    }

    void formatValue()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(line, expected);
    }

    void emptyOrValue()
    {
        QCOMPARE(CollectInfoBase::emptyOrValue(QString(), QStringLiteral("-")), QStringLiteral("-"));
        QCOMPARE(CollectInfoBase::emptyOrValue(QStringLiteral("x"), QStringLiteral("-")), QStringLiteral("x"));
    }

    void collectHeadsTheLinesWithATitle_data()
    {
        QTest::addColumn<QString>("ownName");
        // A marker is needed because an empty title is a case of its own.
        QTest::addColumn<QString>("title"); // "<own>" means collect() without argument
        QTest::addColumn<QStringList>("expected");
        const QStringList lines { "Screens: 2", "Primary: -" };
        QTest::newRow("own name") << "Display"
                                  << "<own>" << (QStringList { "Display" } + lines);
        QTest::newRow("given name") << "Display"
                                    << "Monitors" << (QStringList { "Monitors" } + lines);
        // An empty title given by the caller does not fall back to the own name; the heading is
        // left out, with no blank line in its place.
        QTest::newRow("empty given name") << "Display"
                                          << "" << lines;
        QTest::newRow("no own name") << ""
                                     << "<own>" << lines;
    }

    void collectHeadsTheLinesWithATitle()
    {
        QFETCH(QString, ownName);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        const TwoLines collector(ownName);
        QCOMPARE(title == QLatin1String("<own>") ? collector.collect() : collector.collect(title), expected);
    }

    void sqliteVersionOfARealDatabase()
    {
        {
            // The inner block ends the life of this handle, and of the collectors pointing to it,
            // before removeDatabase(); Qt warns when a connection is removed while still in use.
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("envinfo"));
            database.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(database.open());
            // Accepts a line such as "SQLite version: 3.45.1" but not the "-" shown for an unknown
            // version.
            const QRegularExpression versionLine(QStringLiteral("^SQLite version: 3\\.\\d+\\.\\d+$"));

            const SQLiteInfo unnamed(&database);
            const QStringList lines = unnamed.collect();
            QCOMPARE(lines.size(), 1);
            QVERIFY2(versionLine.match(lines.first()).hasMatch(), qPrintable(lines.first()));

            const SQLiteInfo named(QStringLiteral("Accounts database"), &database);
            QCOMPARE(named.collect(), QStringList { "Accounts database" } + lines);

            database.close();
            // Expected messages must be announced before the call that logs them, and the test
            // fails if one does not come.
            QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::exec: database not open");
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QStringLiteral(
                    "^Execute query ' \"SELECT sqlite_version\\(\\);\" ' failed!  \"Error type: 'QSqlError::\\w+';")));
            // On a closed connection the query fails and the result is a null string, not an old
            // version.
            QVERIFY(named.sqliteVersion().isNull());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("envinfo"));
    }

    void sqliteVersionWithoutADatabase()
    {
        // With no database the collector logs a critical message, yet still returns its title and
        // a line with "-".
        const SQLiteInfo info(QStringLiteral("SQLite"));
        QTest::ignoreMessage(QtCriticalMsg, "QSqlDatabase  needed to collect information about SQLite version!");
        QCOMPARE(info.collect(), (QStringList { "SQLite", "SQLite version: -" }));
    }

    void genericInfo()
    {
        GenericInfo info(QStringLiteral("A"), QStringLiteral("B"));
        QCOMPARE(info.toQString(), QStringLiteral("Information title 'A' and text 'B'"));
        // Marker-like texts again: filling them in with chained arg() calls would give '%1' for
        // both title and text.
        info.setHeader(QStringLiteral("%2"));
        info.setText(QStringLiteral("%1"));
        QCOMPARE(info.header(), QStringLiteral("%2"));
        QCOMPARE(info.text(), QStringLiteral("%1"));
        QCOMPARE(info.toQString(), QStringLiteral("Information title '%2' and text '%1'"));

        // Storing the object in a QVariant needs a type known to Qt's meta-type system; the copy
        // taken out must still hold its header.
        const QVariant carried = QVariant::fromValue(info);
        QCOMPARE(carried.value<GenericInfo>().header(), QStringLiteral("%2"));
        QVERIFY(GenericInfo().header().isEmpty() && GenericInfo().text().isEmpty());
    }
};

QTEST_GUILESS_MAIN(EnvironmentInfoTest)
#include "tst_environmentinfo.moc"
