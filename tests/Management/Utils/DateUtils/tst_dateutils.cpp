/*
 * Tests the date and time helpers of AppUtils::Date: reading and writing the compact text forms,
 * moving moments between zones, and the small range and naming helpers. Expected results are
 * mostly given as UTC moments, with the wall clock and zone checked separately, because two
 * QDateTime values compare equal whenever they mean the same instant. The "TimeZone" setting is
 * shared by the whole run: initTestCase installs a settings store in a temporary directory, and
 * tests that depend on the application zone set it before converting. One test removes the setting
 * and changes the TZ variable instead, then puts TZ back.
 */
#include "../../../Support/OnThreads.h"
#include "Settings/ApplicationSettings.h"
#include "Utils/DateUtils.h"

#include <QtTest/QtTest>

#include <functional>

using namespace AppUtils::Date;

namespace {
// The value stays in the settings after the calling test ends, so a test must not count on the
// zone that an earlier one left.
void setApplicationZone(const QByteArray& zone)
{
    ApplicationSettings::instance()->setValue(QStringLiteral("TimeZone"), zone);
}
// Builds expected moments. Being in UTC, the fields can never fall into a daylight-saving gap or a
// repeated hour.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}
} // namespace

class TestDateUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase before the other slots and then takes them in the order of
    // declaration, so moving a slot changes which test meets the shared state first.
    void initTestCase();
    void anyThreadMayConvert();
    void fromXimss_data();
    void fromXimss();
    void writingGivesTheSixteenCharacters();
    void wallClockTimes_data();
    void wallClockTimes();
    void yearsOutsideTheWrittenFormAreNotWritten();
    void aMomentIsWrittenOnAZonesWallClock();
    void serverZoneNames_data();
    void serverZoneNames();
    void applicationZoneIsReadOnEveryCall();
    void aConvertedMomentIsTheOneQtGivesInTheZone();
    void withoutASettingTheSystemZoneIsFollowed();
    void localAndQmlConversions();
    void toLocalAndToZoneGiveWhatQtGives();
    void nextHour_data();
    void nextHour();
    void namesAndCurrentTime();
    void dateRanges_data();
    void dateRanges();
    void dateTimeRanges();

private:
    // Owns the directory of the settings file and deletes it when the test object is destroyed, so
    // it has to outlive the tests.
    QTemporaryDir m_dir;
};

void TestDateUtils::initTestCase()
{
    ApplicationSettings::instance()->installApplicationSettings(
        QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
}

void TestDateUtils::anyThreadMayConvert()
{
    // Runs first, so the threads also race on the first use of any shared state.
    setApplicationZone("Europe/Moscow");
    // Failure is reported through the return value, since QCOMPARE leaves its function with a bare
    // return, which does not compile in a function returning bool.
    const std::function<bool(int)> convert = [](int round) {
        for (int i = 0; i < 200; ++i) {
            // Stays within 0 to 11, so 12 - hours lies between 1 and 12 and the expected UTC hour
            // stays on 31 January.
            const int hours = (round + i) % 12;
            // For hours = 5 the name is "(+05 00) Zone": the offset must be 18000 seconds, and
            // noon on that wall clock must be 07:00 UTC.
            const QByteArray name = QByteArray("(+") + QByteArray::number(hours).rightJustified(2, '0') + " 00) Zone";
            if (ConvertFromRuTimeZone(name).offsetFromUtc(utc(2024, 1, 31, 0, 0)) != hours * 3600
                || ConvertFromXIMSSDate(QStringLiteral("20240131T120000"), name).toUTC()
                    != utc(2024, 1, 31, 12 - hours, 0)
                || ConvertToXIMSSDate(ConvertFromXIMSSDate(QStringLiteral("20240131T120000Z")))
                    != QLatin1String("20240131T120000Z")) {
                return false;
            }
        }
        return true;
    };
    const QList<bool> results = ThreadTest::onThreads(8, convert);
    // Comparing whole lists makes a failure show the index of the first call that returned false.
    QCOMPARE(results, QVector<bool>(8, true).toList());
}

void TestDateUtils::fromXimss_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("zone"); // for the 15-character form; empty: invalid zone
    QTest::addColumn<QByteArray>("applicationZone");
    QTest::addColumn<QDateTime>("moment"); // null: no date
    QTest::addColumn<QTime>("wallClock"); // in the application zone

    // Eight characters mean midnight UTC, not midnight in the application zone, so Moscow at +3
    // shows 03:00.
    QTest::newRow("date, zone ahead of UTC") << QStringLiteral("20240131") << QByteArray()
                                             << QByteArray("Europe/Moscow") << utc(2024, 1, 31, 0, 0) << QTime(3, 0);
    // At -5 the wall clock is 19:00 on 30 January, the day before the one written; the test
    // compares only the time of day.
    QTest::newRow("date, zone behind UTC") << QStringLiteral("20240131") << QByteArray()
                                           << QByteArray("America/New_York") << utc(2024, 1, 31, 0, 0) << QTime(19, 0);
    QTest::newRow("UTC moment") << QStringLiteral("20240131T120000Z") << QByteArray() << QByteArray("Europe/Moscow")
                                << utc(2024, 1, 31, 12, 0) << QTime(15, 0);
    // Two zones take part: noon in Tokyo at +9 is 03:00 UTC, which the application zone at +3
    // shows as 06:00.
    QTest::newRow("wall clock in a given zone") << QStringLiteral("20240131T120000") << QByteArray("Asia/Tokyo")
                                                << QByteArray("Europe/Moscow") << utc(2024, 1, 31, 3, 0) << QTime(6, 0);
    // Without a valid zone the text is read in the application zone, so noon stays noon on the
    // wall clock and the moment is 09:00 UTC.
    QTest::newRow("wall clock with an invalid zone")
        << QStringLiteral("20240131T120000") << QByteArray() << QByteArray("Europe/Moscow") << utc(2024, 1, 31, 9, 0)
        << QTime(12, 0);
    // The offset is that of the written date, +2 in July, not the winter +1, hence 10:00 UTC.
    QTest::newRow("summer time of the given zone") << QStringLiteral("20240701T120000") << QByteArray("Europe/Berlin")
                                                   << QByteArray("UTC") << utc(2024, 7, 1, 10, 0) << QTime(10, 0);
    // The application zone's offset changes at the moment itself, also when the zone is kept.
    QTest::newRow("last second of winter time")
        << QStringLiteral("20240331T005959Z") << QByteArray() << QByteArray("Europe/Berlin")
        << utc(2024, 3, 31, 0, 59, 59) << QTime(1, 59, 59);
    // One second after the previous row the offset goes from +1 to +2, so the wall clock jumps
    // from 01:59:59 to 03:00.
    QTest::newRow("first second of summer time")
        << QStringLiteral("20240331T010000Z") << QByteArray() << QByteArray("Europe/Berlin") << utc(2024, 3, 31, 1, 0)
        << QTime(3, 0);
    QTest::newRow("last second of summer time")
        << QStringLiteral("20241027T005959Z") << QByteArray() << QByteArray("Europe/Berlin")
        << utc(2024, 10, 27, 0, 59, 59) << QTime(2, 59, 59);
    // One second after the previous row the wall clock falls from 02:59:59 at +2 to 02:00 at +1.
    QTest::newRow("back in winter time") << QStringLiteral("20241027T010000Z") << QByteArray()
                                         << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 1, 0) << QTime(2, 0);
    // 03:00 is the first New York time after the gap, already at -4, so the moment is 07:00 UTC.
    // Berlin changes three weeks later and is still at +1, which gives 08:00.
    QTest::newRow("wall clock at the change forward, other zone")
        << QStringLiteral("20240310T030000") << QByteArray("America/New_York") << QByteArray("Europe/Berlin")
        << utc(2024, 3, 10, 7, 0) << QTime(8, 0);
    // From here on the rows are refused. Their null moment makes the test skip the wall clock, so
    // the empty QTime is only a filler.
    QTest::newRow("17 characters") << QStringLiteral("20240131T120000ZZ") << QByteArray() << QByteArray("UTC")
                                   << QDateTime() << QTime();
    QTest::newRow("empty") << QString() << QByteArray() << QByteArray("UTC") << QDateTime() << QTime();
    QTest::newRow("letter in place of a digit")
        << QStringLiteral("2024013xT120000Z") << QByteArray() << QByteArray("UTC") << QDateTime() << QTime();
    // The length fits the UTC form, but the last character must be a Z.
    QTest::newRow("16 characters without Z")
        << QStringLiteral("20240131T1200001") << QByteArray() << QByteArray("UTC") << QDateTime() << QTime();
    // All eight characters are digits, yet February has no 31st day; the date must be refused, not
    // rolled over into March.
    QTest::newRow("no such day") << QStringLiteral("20240231") << QByteArray() << QByteArray("UTC") << QDateTime()
                                 << QTime();
    // The length is right, and QString::toInt() would accept "+024" as 24, so a check of length
    // and number conversion alone would let this through.
    QTest::newRow("sign in the year") << QStringLiteral("+0240131") << QByteArray() << QByteArray("UTC") << QDateTime()
                                      << QTime();
}

void TestDateUtils::fromXimss()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, zone);
    QFETCH(QByteArray, applicationZone);
    QFETCH(QDateTime, moment);
    QFETCH(QTime, wallClock);

    setApplicationZone(applicationZone);
    // Only the 15-character form needs a zone, so only there does a missing one cause a warning.
    // ignoreMessage fails the test if the warning does not come, and a plain string has to match
    // it exactly, double space included.
    if (text.size() == 15 && zone.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg,
            qPrintable(QStringLiteral("undefined time zone for datetime  \"%1\" . Taked local time zone").arg(text)));
    }
    const QDateTime result = ConvertFromXIMSSDate(text, zone.isEmpty() ? QTimeZone() : QTimeZone(zone));
    QCOMPARE(result.isNull(), moment.isNull());
    if (!moment.isNull()) {
        // This compares the instant alone; the two checks after it pin down how it is presented,
        // on the clock and in the zone of the application.
        QCOMPARE(result.toUTC(), moment);
        QCOMPARE(result.time(), wallClock);
        QCOMPARE(result.timeZone().id(), applicationZone);
    }
}

void TestDateUtils::writingGivesTheSixteenCharacters()
{
    setApplicationZone("Europe/Moscow");
    // The result is presented in Moscow time, so writing it has to convert back to UTC instead of
    // printing its own fields.
    const QDateTime read = ConvertFromXIMSSDate(QStringLiteral("20240131T120000Z"));
    QCOMPARE(read.time(), QTime(15, 0));
    QCOMPARE(ConvertToXIMSSDate(read), QStringLiteral("20240131T120000Z"));
    // 23:59:59 in Tokyo less nine hours is 14:59:59 UTC on the same day.
    QCOMPARE(ConvertToXIMSSDate(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), QTimeZone("Asia/Tokyo"))),
        QStringLiteral("20241231T145959Z"));
    // A null date-time gives an empty text, not a text of zeros.
    QCOMPARE(ConvertToXIMSSDate(QDateTime()), QString());
}

void TestDateUtils::wallClockTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("moment"); // null: refused

    // The repeated hour of a change back: the first occurrence, as calendars mean it.
    QTest::newRow("repeated hour, Berlin")
        << QStringLiteral("20241027T020000") << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 0, 0);
    // 02:30 happens twice that night. The first time is at +2, giving 00:30 UTC; the second, at
    // +1, would be 01:30.
    QTest::newRow("repeated half hour, Berlin")
        << QStringLiteral("20241027T023000") << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 0, 30);
    // The first 01:30 is still at -4, hence 05:30 UTC.
    QTest::newRow("repeated hour, New York")
        << QStringLiteral("20241103T013000") << QByteArray("America/New_York") << utc(2024, 11, 3, 5, 30);
    // The first pass is at -2:30, so 01:30 becomes 04:00 UTC.
    QTest::newRow("repeated hour, St. John's")
        << QStringLiteral("20241103T013000") << QByteArray("America/St_Johns") << utc(2024, 11, 3, 4, 0);
    // Summer time here is +13:45, so 03:00 on 7 April is 13:15 UTC on the day before.
    QTest::newRow("repeated hour, Chatham")
        << QStringLiteral("20240407T030000") << QByteArray("Pacific/Chatham") << utc(2024, 4, 6, 13, 15);
    // This zone shifts by only half an hour, from +11 to +10:30. The first 01:45 is at +11 and
    // gives 14:45 UTC; code that assumes one-hour changes would miss it.
    QTest::newRow("repeated half hour, Lord Howe")
        << QStringLiteral("20240407T014500") << QByteArray("Australia/Lord_Howe") << utc(2024, 4, 6, 14, 45);
    // 03:00 occurs once, at +1, so the rule for repeated times must not reach it.
    QTest::newRow("hour after the repeated one")
        << QStringLiteral("20241027T030000") << QByteArray("Europe/Berlin") << utc(2024, 10, 27, 2, 0);
    // The hour a change forward skips: moved forward by the length of the gap.
    QTest::newRow("spring-forward gap, Berlin")
        << QStringLiteral("20240331T023000") << QByteArray("Europe/Berlin") << utc(2024, 3, 31, 1, 30);
    // The first skipped minute is read with the offset before the change, -5, which gives 07:00
    // UTC, shown as 03:00 in summer time.
    QTest::newRow("spring-forward gap, New York")
        << QStringLiteral("20240310T020000") << QByteArray("America/New_York") << utc(2024, 3, 10, 7, 0);
    // Read at +10:30, 02:15 is 15:45 UTC on the day before and shows as 02:45 at +11, moved by the
    // gap's half hour.
    QTest::newRow("half-hour gap, Lord Howe")
        << QStringLiteral("20241006T021500") << QByteArray("Australia/Lord_Howe") << utc(2024, 10, 5, 15, 45);
    // Near the ends of the four-digit years.
    QTest::newRow("last second of 9999 ahead of UTC")
        << QStringLiteral("99991231T235959") << QByteArray("Asia/Tokyo") << utc(9999, 12, 31, 14, 59, 59);
    // At -5 this is already 04:59:59 on 1 January 10000 in UTC, which four digits cannot hold, so
    // the text is refused although its own year fits.
    QTest::newRow("last second of 9999 behind UTC")
        << QStringLiteral("99991231T235959") << QByteArray("America/New_York") << QDateTime();
    // The opposite end: ahead of UTC, the first minutes of year 1 still belong to the year before
    // in UTC.
    QTest::newRow("first minutes of year 1 ahead of UTC")
        << QStringLiteral("00010101T001231") << QByteArray("Asia/Tokyo") << QDateTime();
    QTest::newRow("UTC moment in 9999") << QStringLiteral("99991231T235959Z") << QByteArray()
                                        << utc(9999, 12, 31, 23, 59, 59);
}

void TestDateUtils::wallClockTimes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, moment);

    setApplicationZone("UTC");
    // An empty zone becomes a valid UTC here, not an invalid zone as in fromXimss(), so no row
    // relies on the fallback or its warning.
    const QDateTime result = ConvertFromXIMSSDate(text, zone.isEmpty() ? QTimeZone("UTC") : QTimeZone(zone));
    QCOMPARE(result.isValid(), moment.isValid());
    if (moment.isValid()) {
        QCOMPARE(result.toUTC(), moment);
        // Whatever can be read must also be writable, and the written form has 16 characters.
        QCOMPARE(ConvertToXIMSSDate(result).size(), 16);
    }
    // Only the 15-character form is a wall clock; a text ending in Z names a moment, whatever the
    // zone.
    if (moment.isValid() && text.size() == 15) {
        // The same fields on the application zone's wall clock (an all-day event's start)
        // resolve alike, given as date and time or as a value from QML.
        setApplicationZone(zone);
        // left(8) takes the date and mid(9) steps over the T at index 8: "20241027T023000" splits
        // into 20241027 and 023000.
        const QDate date = QDate::fromString(text.left(8), QStringLiteral("yyyyMMdd"));
        const QTime time = QTime::fromString(text.mid(9), QStringLiteral("HHmmss"));
        const QDateTime wallClock = ConvertFromWallClock(date, time);
        QCOMPARE(wallClock.toUTC(), moment);
        QCOMPARE(wallClock.timeZone().id(), zone);
        // The value is built in UTC so that skipped times keep their fields: 02:30 on 31 March
        // exists there, though not in Berlin. The conversion must take the fields and ignore the
        // UTC label.
        QCOMPARE(ConvertFromQmlDate(QDateTime(date, time, Qt::UTC)), wallClock);
    }
}

void TestDateUtils::yearsOutsideTheWrittenFormAreNotWritten()
{
    // The year would need five digits, so nothing is written rather than a longer text.
    QCOMPARE(ConvertToXIMSSDate(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)), QString());
    // Year 1 on Tokyo's clock is the year before in UTC; the limit applies to the UTC year that
    // would be written.
    QCOMPARE(ConvertToXIMSSDate(QDateTime(QDate(1, 1, 1), QTime(0, 12, 31), QTimeZone("Asia/Tokyo"))), QString());
    // This and the next check are the first and last seconds that can still be written, so the
    // limits themselves are included.
    QCOMPARE(ConvertToXIMSSDate(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)), QStringLiteral("00010101T000000Z"));
    QCOMPARE(ConvertToXIMSSDate(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)),
        QStringLiteral("99991231T235959Z"));
}

// The form of a time with a "tzid": the wall clock of that zone, read back as the same moment.
void TestDateUtils::aMomentIsWrittenOnAZonesWallClock()
{
    setApplicationZone("Europe/Berlin");
    // A date between two changes: New York is already on summer time at -4 and shows 09:00, while
    // Berlin is still at +1 and shows 14:00.
    const QDateTime moment(QDate(2026, 3, 10), QTime(13, 0), Qt::UTC);
    const QTimeZone newYork("America/New_York");
    QCOMPARE(ConvertToXIMSSWallClock(moment, newYork), QStringLiteral("20260310T090000"));
    QCOMPARE(ConvertFromXIMSSDate(QStringLiteral("20260310T090000"), newYork), moment);
    QCOMPARE(
        ConvertToXIMSSWallClock(moment, ConvertFromRuTimeZone("(+0530) Kolkata")), QStringLiteral("20260310T183000"));
    // Here an invalid zone gives an empty text. There is no fallback to the application zone,
    // unlike in ConvertToTimeZone() below.
    QCOMPARE(ConvertToXIMSSWallClock(moment, QTimeZone()), QString());
    QCOMPARE(ConvertToXIMSSWallClock(QDateTime(), newYork), QString());
    // Nine hours later it is 08:00 on 1 January 10000 in Tokyo, so here the year on the zone's own
    // clock is the one that must fit.
    QCOMPARE(ConvertToXIMSSWallClock(QDateTime(QDate(9999, 12, 31), QTime(23, 0), Qt::UTC), QTimeZone("Asia/Tokyo")),
        QString());
    // The same moment in a zone, and in the application's zone when the zone is not valid.
    QCOMPARE(ConvertToTimeZone(moment, newYork).time(), QTime(9, 0));
    // The fallback is the application zone, Berlin, hence 14:00.
    QCOMPARE(ConvertToTimeZone(moment, QTimeZone()).time(), QTime(14, 0));
    QCOMPARE(ConvertToTimeZone(moment, QTimeZone()), moment);
}

void TestDateUtils::serverZoneNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("offset"); // at 2024-01-31 00:00 UTC

    // The server's own name is translated, and the resulting zone reports the IANA id, not the
    // name it was asked for.
    QTest::newRow("Kolyma") << QByteArray("Russia/Kolyma") << true << QByteArray("Asia/Magadan") << 11 * 3600;
    QTest::newRow("Moscow") << QByteArray("Russia/Moscow") << true << QByteArray("Europe/Moscow") << 3 * 3600;
    QTest::newRow("IANA name") << QByteArray("Europe/Berlin") << true << QByteArray("Europe/Berlin") << 3600;
    // Only the offset counts and the words after it are dropped: 5 * 3600 + 30 * 60 = 19800
    // seconds, with an id made from the offset.
    QTest::newRow("offset in parentheses")
        << QByteArray("(+05 30) India") << true << QByteArray("UTC+05:30") << 5 * 3600 + 30 * 60;
    QTest::newRow("negative offset") << QByteArray("-0700") << true << QByteArray("UTC-07:00") << -7 * 3600;
    // An offset that is not a whole or half hour must come through exactly, as 11820 seconds,
    // without rounding to a neighbour.
    QTest::newRow("non-standard offset") << QByteArray("+0317") << true << QByteArray("UTC+03:17")
                                         << 3 * 3600 + 17 * 60;
    // Refused names give an invalid zone; the id and offset in these rows are not compared.
    QTest::newRow("unknown name") << QByteArray("Mars/Olympus") << false << QByteArray() << 0;
    QTest::newRow("letter case of the table") << QByteArray("russia/moscow") << false << QByteArray() << 0;
    // Names that the zone database does not list never reach the file system.
    QTest::newRow("path out of the zone folder") << QByteArray("../../../etc/passwd") << false << QByteArray() << 0;
    QTest::newRow("absolute path") << QByteArray("/etc/localtime") << false << QByteArray() << 0;
    // Taken as a path this would lead to an existing zone, so only a comparison with the listed
    // names themselves refuses it.
    QTest::newRow("listed zone behind a detour") << QByteArray("Europe/../Europe/Berlin") << false << QByteArray() << 0;
}

void TestDateUtils::serverZoneNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, valid);
    QFETCH(QByteArray, id);
    QFETCH(int, offset);

    const QTimeZone zone = ConvertFromRuTimeZone(name);
    QCOMPARE(zone.isValid(), valid);
    if (valid) {
        QCOMPARE(zone.id(), id);
        // Offsets vary over the year, so they are taken at one fixed winter moment; that is why
        // Berlin's row says 3600.
        QCOMPARE(zone.offsetFromUtc(utc(2024, 1, 31, 0, 0)), offset);
    }
}

void TestDateUtils::applicationZoneIsReadOnEveryCall()
{
    setApplicationZone("Asia/Tokyo");
    QCOMPARE(ConvertFromXIMSSDate(QStringLiteral("20240131T000000Z")).time(), QTime(9, 0));
    // The same text is read again after the change: 09:00 must become 03:00 at once, so a
    // remembered zone has to be checked against the setting on each call.
    setApplicationZone("Europe/Moscow");
    QCOMPARE(ConvertFromXIMSSDate(QStringLiteral("20240131T000000Z")).time(), QTime(3, 0));
    // The one-argument form reads a 15-character text in the application zone, through the server-name table.
    QCOMPARE(ConvertFromXIMSSDate(QStringLiteral("20240131T120000")).toUTC(), utc(2024, 1, 31, 9, 0));
    // This overload takes a server zone name. Noon at +11 is 01:00 UTC, where the application zone
    // would have given 09:00.
    QCOMPARE(ConvertFromXIMSSDate(QStringLiteral("20240131T120000"), QByteArray("Russia/Kolyma")).toUTC(),
        utc(2024, 1, 31, 1, 0));
}

// The conversions keep a date-time of the last zone to copy: their results are those of
// Qt's own conversion, on both sides of daylight-saving changes and when the zone changes.
void TestDateUtils::aConvertedMomentIsTheOneQtGivesInTheZone()
{
    // Berlin comes back after New York, so a kept date-time of the earlier zone must be replaced
    // and then rebuilt correctly.
    const QList<QByteArray> zones { "Europe/Berlin", "America/New_York", "Europe/Berlin", "UTC", "Asia/Kolkata" };
    // Besides both sides of the changes there is a moment before 1970, which has a negative epoch
    // value, and a wall clock inside Berlin's gap.
    const QStringList texts { QStringLiteral("20240331T005959Z"), QStringLiteral("20240331T010000Z"),
        QStringLiteral("20241027T005959Z"), QStringLiteral("20241027T010000Z"), QStringLiteral("19690720T201800Z"),
        QStringLiteral("20240310T070000Z"), QStringLiteral("20240615"), QStringLiteral("20240331T023000") };
    for (const QByteArray& zone : zones) {
        setApplicationZone(zone);
        const QTimeZone expectedZone(zone);
        for (const QString& text : texts) {
            // The zone argument matters only for the last text; the others carry their moment
            // themselves.
            const QDateTime converted = ConvertFromXIMSSDate(text, QTimeZone("Europe/Berlin"));
            QVERIFY2(converted.isValid(), qPrintable(text));
            // The expectation starts from the converted moment, so this test proves how the moment
            // is presented, not that the text was read correctly; the table tests above do that.
            const QDateTime expected = converted.toUTC().toTimeZone(expectedZone);
            QCOMPARE(converted, expected);
            // This holds for the "UTC" round too: a result marked Qt::UTC would compare equal but
            // fail here.
            QCOMPARE(converted.timeSpec(), Qt::TimeZone);
            QCOMPARE(converted.timeZone(), expectedZone);
            QCOMPARE(converted.offsetFromUtc(), expected.offsetFromUtc());
            QCOMPARE(converted.isDaylightTime(), expected.isDaylightTime());
            QCOMPARE(converted.toString(Qt::ISODateWithMs), expected.toString(Qt::ISODateWithMs));
        }
    }
}

void TestDateUtils::withoutASettingTheSystemZoneIsFollowed()
{
    const QByteArray savedTz = qgetenv("TZ");
    // qgetenv() returns an empty array both for an unset and for an empty variable, so whether it
    // was set has to be kept separately.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // A failing check returns from the function early; the guard still restores TZ then, so later
    // tests do not inherit a foreign system zone.
    const auto restore = qScopeGuard([&]() {
        if (hadTz) {
            qputenv("TZ", savedTz);
        } else {
            qunsetenv("TZ");
        }
    });
    // Earlier tests have left a zone in the settings, and it would take precedence over TZ.
    ApplicationSettings::instance()->remove(QStringLiteral("TimeZone"));
    const QString midnight = QStringLiteral("20240131T000000Z");

    // The system zone may be kept for a while, but a change shows soon.
    qputenv("TZ", "Asia/Tokyo");
    // Retries until the new zone shows. The plain comparisons after it can then rely on the zone
    // having been picked up.
    QTRY_COMPARE(ConvertFromXIMSSDate(midnight).timeZone().id(), QByteArray("Asia/Tokyo"));
    QCOMPARE(ConvertFromXIMSSDate(midnight).time(), QTime(9, 0));
    QCOMPARE(ConvertToLocalTimeZone(utc(2024, 7, 1, 0, 0)).time(), QTime(9, 0));
    qputenv("TZ", "America/New_York");
    QTRY_COMPARE(ConvertFromXIMSSDate(midnight).timeZone().id(), QByteArray("America/New_York"));
    // Midnight UTC at -5 is 19:00 on the previous day.
    QCOMPARE(ConvertFromXIMSSDate(midnight).time(), QTime(19, 0));
    QCOMPARE(ConvertToLocalTimeZone(utc(2024, 7, 1, 0, 0)).time(), QTime(20, 0)); // summer time
    // The fields 12:00 are read on New York's summer clock at -4, giving 16:00 UTC.
    QCOMPARE(ConvertFromQmlDate(utc(2024, 7, 1, 12, 0)).toUTC(), utc(2024, 7, 1, 16, 0));

    // Zones that the zone database's list leaves out (the "Etc" ones) are followed as well.
    qputenv("TZ", "Etc/GMT-3");
    QTRY_COMPARE(ConvertFromXIMSSDate(midnight).time(), QTime(3, 0));
    qputenv("TZ", "Etc/GMT+5");
    QTRY_COMPARE(ConvertFromXIMSSDate(midnight).time(), QTime(19, 0));

    // A setting still wins at once.
    setApplicationZone("Europe/Moscow");
    // Compared without retrying, since a setting allows no delay. TZ still names the zone five
    // hours behind, so ignoring the setting would give 19:00.
    QCOMPARE(ConvertFromXIMSSDate(midnight).time(), QTime(3, 0));
}

void TestDateUtils::localAndQmlConversions()
{
    setApplicationZone("Asia/Tokyo");
    const QDateTime noonUtc = utc(2024, 1, 31, 12, 0);
    // This conversion keeps the moment and changes the clock: 12:00 UTC shows as 21:00 in Tokyo.
    const QDateTime local = ConvertToLocalTimeZone(noonUtc);
    QCOMPARE(local, noonUtc);
    QCOMPARE(local.time(), QTime(21, 0));

    // This one does the reverse, keeping the clock and changing the moment: 12:00 is taken as
    // Tokyo time, which is 03:00 UTC.
    const QDateTime qml = ConvertFromQmlDate(noonUtc);
    QCOMPARE(qml.time(), QTime(12, 0));
    QCOMPARE(qml.timeZone().id(), QByteArray("Asia/Tokyo"));
    QCOMPARE(qml.toUTC(), utc(2024, 1, 31, 3, 0));
}

// Both conversions take the cheaper path of a kept date-time in the zone; what they give is
// what Qt's toTimeZone() gives, for every kind of input and on both sides of the changes.
void TestDateUtils::toLocalAndToZoneGiveWhatQtGives()
{
    const QDateTime berlinNoon(QDate(2024, 7, 1), QTime(12, 0), QTimeZone("Europe/Berlin"));
    // The inputs cover each kind of time spec, a moment before 1970, a null value and an invalid
    // one made from 30 February. The invalid ones must come out as Qt returns them, spec and zone
    // included.
    const QList<QDateTime> inputs { utc(2024, 3, 31, 0, 59, 59), utc(2024, 3, 31, 1, 0), utc(2024, 10, 27, 0, 59, 59),
        utc(2024, 10, 27, 1, 0), utc(1969, 7, 20, 20, 18), utc(2024, 3, 10, 7, 0), berlinNoon,
        QDateTime(QDate(2024, 1, 31), QTime(8, 30), Qt::OffsetFromUTC, -5 * 3600),
        QDateTime(QDate(2024, 1, 31), QTime(8, 30), Qt::LocalTime), QDateTime(),
        QDateTime(QDate(2024, 2, 30), QTime()) };
    // QVERIFY2 returns only from this lambda when it fails, so the calling loop has to ask for the
    // outcome itself.
    const auto same = [](const QDateTime& got, const QDateTime& expected, const QByteArray& what) {
        QVERIFY2(got.isValid() == expected.isValid(), what.constData());
        QVERIFY2(got.timeSpec() == expected.timeSpec(), what.constData());
        QVERIFY2(got.timeZone() == expected.timeZone(), what.constData());
        QVERIFY2(got.toMSecsSinceEpoch() == expected.toMSecsSinceEpoch(), what.constData());
        QVERIFY2(got.offsetFromUtc() == expected.offsetFromUtc(), what.constData());
        QVERIFY2(got.isDaylightTime() == expected.isDaylightTime(), what.constData());
        QVERIFY2(got.toString(Qt::ISODateWithMs) == expected.toString(Qt::ISODateWithMs), what.constData());
        QVERIFY2(got == expected, what.constData());
    };
    for (const QByteArray& zone : { QByteArray("Europe/Berlin"), QByteArray("America/New_York"), QByteArray("UTC") }) {
        setApplicationZone(zone);
        const QTimeZone application(zone);
        const QTimeZone other("Asia/Kolkata");
        for (const QDateTime& input : inputs) {
            const QByteArray what = zone + ' ' + input.toString(Qt::ISODateWithMs).toLatin1();
            same(ConvertToLocalTimeZone(input), input.toTimeZone(application), what + " local");
            // Calling with another zone between two calls for the application zone makes a kept
            // date-time change hands for each input.
            same(ConvertToTimeZone(input, other), input.toTimeZone(other), what + " Kolkata");
            same(ConvertToTimeZone(input, QTimeZone()), input.toTimeZone(application), what + " no zone");
            // Stops at the first input that differs; otherwise the loops would go on and report
            // further failures.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }
}

void TestDateUtils::nextHour_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("full hour") << utc(2024, 3, 1, 10, 0) << utc(2024, 3, 1, 11, 0);
    // Minutes are first rounded up to a full hour and then an hour is added: 10:20 becomes 11:00
    // and then 12:00, not 11:00.
    QTest::newRow("minutes round up") << utc(2024, 3, 1, 10, 20) << utc(2024, 3, 1, 12, 0);
    // Seconds alone do not cause rounding up; they are carried over unchanged.
    QTest::newRow("seconds kept") << utc(2024, 3, 1, 10, 0, 30) << utc(2024, 3, 1, 11, 0, 30);
    // 23:40 rounds up to midnight, and the added hour gives 01:00, so the date must move on as
    // well.
    QTest::newRow("over midnight") << utc(2024, 3, 1, 23, 40) << utc(2024, 3, 2, 1, 0);
}

void TestDateUtils::nextHour()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, expected);
    // The full qualification is needed because this slot has the same name and hides the function
    // inside the class.
    QCOMPARE(AppUtils::Date::nextHour(from), expected);
}

void TestDateUtils::namesAndCurrentTime()
{
    // A default-constructed QLocale is the current default, kept here because the names below
    // follow the default locale, which is shared by the whole process.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(monthName(1), QStringLiteral("Jan"));
    QCOMPARE(dayName(1), QStringLiteral("Mon"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The expected name comes from Qt's locale data, so the check concerns only the upper-cased
    // first letter and not the exact abbreviation.
    const QString russian = QLocale().monthName(1, QLocale::ShortFormat);
    QCOMPARE(monthName(1), russian.left(1).toUpper() + russian.mid(1));
    QVERIFY(monthName(1).at(0).isUpper());
    // A month number out of range gives an empty name; the upper-casing must cope with a text that
    // has no first letter.
    QCOMPARE(monthName(13), QString());
    QLocale::setDefault(saved);

    // A month's title: the nominative, first letter upper-cased (Russian writes month names in
    // lower case, and a date's genitive "января" is no title).
    const QDate january(2027, 1, 15);
    QCOMPARE(monthTitle(QLocale(QLocale::Russian, QLocale::Russia), january),
        QStringLiteral("\u042f\u043d\u0432\u0430\u0440\u044c 2027"));
    QCOMPARE(
        monthTitle(QLocale(QLocale::German, QLocale::Germany), QDate(2027, 3, 1)), QStringLiteral("M\u00e4rz 2027"));
    QCOMPARE(monthTitle(QLocale(QLocale::English, QLocale::UnitedStates), january), QStringLiteral("January 2027"));

    const QDateTime now = currentDateTimeWithoutSeconds();
    QCOMPARE(now.time().second(), 0);
    QCOMPARE(now.time().msec(), 0);
    // Cutting the seconds moves the value back by just under 60 seconds at most; the limit of 61
    // leaves about a second for the time between the two clock readings.
    QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 61);
}

void TestDateUtils::dateRanges_data()
{
    QTest::addColumn<QDateRange>("other");
    QTest::addColumn<bool>("intersects");
    QTest::addColumn<bool>("includes");

    // Both ends belong to a range, so sharing only 5 March counts as intersecting.
    QTest::newRow("touching at one end") << QDateRange(QDate(2024, 3, 5), QDate(2024, 3, 9)) << true << false;
    QTest::newRow("inside") << QDateRange(QDate(2024, 3, 2), QDate(2024, 3, 4)) << true << true;
    // Inclusion has a direction: the tested range lies inside this one but does not include it.
    QTest::newRow("around") << QDateRange(QDate(2024, 2, 1), QDate(2024, 4, 1)) << true << false;
    QTest::newRow("same") << QDateRange(QDate(2024, 3, 1), QDate(2024, 3, 5)) << true << true;
    // Neighbouring days, 5 and 6 March, share no date and therefore do not intersect.
    QTest::newRow("disjoint") << QDateRange(QDate(2024, 3, 6), QDate(2024, 3, 9)) << false << false;
}

void TestDateUtils::dateRanges()
{
    QFETCH(QDateRange, other);
    QFETCH(bool, intersects);
    QFETCH(bool, includes);

    const QDateRange range(QDate(2024, 3, 1), QDate(2024, 3, 5));
    QCOMPARE(range.intersection(other), intersects);
    // Intersection must not depend on which range is asked.
    QCOMPARE(other.intersection(range), intersects);
    QCOMPARE(range.include(other), includes);
    // The last day counts in full, up to its late evening.
    QVERIFY(range.contains(QDateTime(QDate(2024, 3, 5), QTime(23, 59))));
    QVERIFY(!range.contains(QDate(2024, 3, 6)));

    // The round trip through QVariant needs QDateRange to be known to the meta-type system, as the
    // table columns above do too.
    const QVariant travels = QVariant::fromValue(range);
    QCOMPARE(travels.value<QDateRange>().end(), QDate(2024, 3, 5));

    // A date-time range is tested against a date range by the dates of its ends.
    const QDateTimeRange moments(
        QDateTime(other.begin(), QTime(23, 0), Qt::UTC), QDateTime(other.end(), QTime(1, 0), Qt::UTC));
    // In the touching row the moments start at 23:00 on 5 March, and that date alone makes them
    // intersect.
    QCOMPARE(moments.intersection(range), intersects);
}

void TestDateUtils::dateTimeRanges()
{
    QDateTimeRange range(utc(2024, 3, 1, 10, 0), utc(2024, 3, 1, 12, 0));
    QVERIFY(range.intersection(QDateTimeRange(utc(2024, 3, 1, 12, 0), utc(2024, 3, 1, 13, 0))));
    // The ends are inclusive to the moment: a shared 12:00:00 intersects, while a start one second
    // later does not.
    QVERIFY(!range.intersection(QDateTimeRange(utc(2024, 3, 1, 12, 0, 1), utc(2024, 3, 1, 13, 0))));
    QVERIFY(range.include(QDateTimeRange(utc(2024, 3, 1, 10, 0), utc(2024, 3, 1, 11, 0))));

    // Replaces only the dates; the times 10:00 and 12:00 stay with their own ends.
    range.setDateRange(QDate(2024, 4, 2), QDate(2024, 4, 3));
    QCOMPARE(range.begin(), utc(2024, 4, 2, 10, 0));
    QCOMPARE(range.end(), utc(2024, 4, 3, 12, 0));
    // The counterpart: the times change and the dates set just before remain.
    range.setTimeRange(QTime(8, 30), QTime(9, 0));
    QCOMPARE(range.begin(), utc(2024, 4, 2, 8, 30));
    QCOMPARE(range.end(), utc(2024, 4, 3, 9, 0));
    // Rebuilding the ends from a date and a time must keep their UTC spec instead of falling back
    // to local time.
    QCOMPARE(range.begin().timeSpec(), Qt::UTC);

    range.clear();
    QVERIFY(range.begin().isNull());
    QVERIFY(range.end().isNull());
}

// Runs with a QCoreApplication and no GUI. The moc output is included below because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestDateUtils)
#include "tst_dateutils.moc"
