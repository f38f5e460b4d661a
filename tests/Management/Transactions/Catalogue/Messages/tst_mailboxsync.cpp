/*
 * Checks the mailboxSync request, the mailboxSyncReport messages that come back, and the
 * transaction that joins the two. Requests are tested as rows of an object and its expected XML,
 * while reports go the other way, from XML through read<> to the getters. The last test feeds
 * reports into a live tran_MailboxSync and watches its callback. Tests that expect a warning or an
 * assertion announce it before the call that raises it, and that order must stay.
 */
#include "../CatalogueTestSupport.h"
#include "Transactions/MailboxSync.h"

#include <QtTest/QtTest>
#include <memory>

using namespace CatalogueTest;

// Qt Test runs the private slots in declaration order and finds the rows for a test by name, so
// request_data() feeds request(). Renaming one half of such a pair cuts the test off from its
// rows.
class TestMailboxSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void request_data();
    void request();
    void report_data();
    void report();
    void unknownModeIsReported_data();
    void unknownModeIsReported();
    void modeTexts();
    void reportsGoToTheCallbackInOrder();
};

void TestMailboxSync::request_data()
{
    addRequestColumns();

    // The client id comes before the sync id in the constructor, after it on the wire.
    addRequestRow("all values",
        tran_MailboxSync(
            QStringLiteral("Tasks"), QStringLiteral("client-7"), QStringLiteral("sync-42"), nullptr, nullptr, nullptr),
        QStringLiteral("<mailboxSync id=\"ID\" folder=\"Tasks\" syncID=\"sync-42\" clientID=\"client-7\"/>"),
        Transaction::Normal);
    // Null strings still give all three attributes with empty values. A bare OutMsg_ object has no
    // priority, so the last argument is left out here.
    addRequestRow("empty values stay as attributes", OutMsg_MailboxSync(QString(), QString(), QString()),
        QStringLiteral("<mailboxSync id=\"ID\" folder=\"\" syncID=\"\" clientID=\"\"/>"));
    // The three values hold an ampersand, a quote and both angle brackets, each of which must
    // reach the attribute in its escaped form.
    addRequestRow("escaped", OutMsg_MailboxSync(QStringLiteral("A&B"), QStringLiteral("c\"1"), QStringLiteral("<0>")),
        QStringLiteral("<mailboxSync id=\"ID\" folder=\"A&amp;B\" syncID=\"&lt;0&gt;\" "
                       "clientID=\"c&quot;1\"/>"));
}

void TestMailboxSync::request()
{
    checkRequestRow();
}

void TestMailboxSync::report_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("origUid");
    QTest::addColumn<int>("uid");
    QTest::addColumn<QString>("syncId");
    QTest::addColumn<bool>("hasMore");

    // Two different numbers, 17 and 42, show that origUID and the UID child are not mixed up. The
    // id attribute is not compared by report().
    QTest::newRow("flags updated") << QByteArray(
        "<mailboxSyncReport id=\"5\" folder=\"Tasks\" mode=\"flagsUpdated\" origUID=\"17\" "
        "syncID=\"s-9\" hasMore=\"yes\"><UID>42</UID></mailboxSyncReport>")
                                   << int(InMsg_MailboxSyncReport::FlagsUpdated) << QStringLiteral("Tasks") << 17 << 42
                                   << QStringLiteral("s-9") << true;
    // Without origUID and UID both numbers read as 0, so a 0 from the getters can mean that the
    // element did not carry the value.
    QTest::newRow("info carries no change")
        << QByteArray("<mailboxSyncReport folder=\"Tasks\" mode=\"info\" syncID=\"s-10\" hasMore=\"no\"/>")
        << int(InMsg_MailboxSyncReport::Info) << QStringLiteral("Tasks") << 0 << 0 << QStringLiteral("s-10") << false;
    // Only the exact text "yes" counts as true. The missing folder and syncID compare equal to a
    // null QString.
    QTest::newRow("hasMore Yes is false")
        << QByteArray("<mailboxSyncReport mode=\"added\" hasMore=\"Yes\"><UID>3</UID></mailboxSyncReport>")
        << int(InMsg_MailboxSyncReport::Added) << QString() << 0 << 3 << QString() << false;
    QTest::newRow("hasMore 1 is false") << QByteArray("<mailboxSyncReport mode=\"removed\" hasMore=\"1\"/>")
                                        << int(InMsg_MailboxSyncReport::Removed) << QString() << 0 << 0 << QString()
                                        << false;
    // A negative number is refused like a malformed one: "-4" gives 0, and "9x" gives 0 rather
    // than the leading 9.
    QTest::newRow("numbers that are no numbers read 0")
        << QByteArray("<mailboxSyncReport mode=\"updated\" origUID=\"-4\"><UID>9x</UID></mailboxSyncReport>")
        << int(InMsg_MailboxSyncReport::Updated) << QString() << 0 << 0 << QString() << false;
    QTest::newRow("attributes updated") << QByteArray(
        "<mailboxSyncReport mode=\"attrUpdated\" origUID=\"8\"><UID>8</UID></mailboxSyncReport>")
                                        << int(InMsg_MailboxSyncReport::AttrUpdated) << QString() << 8 << 8 << QString()
                                        << false;
}

void TestMailboxSync::report()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, mode);
    QFETCH(QString, folder);
    QFETCH(int, origUid);
    QFETCH(int, uid);
    QFETCH(QString, syncId);
    QFETCH(bool, hasMore);

    const auto report = read<InMsg_MailboxSyncReport>(xml);
    // A failed QVERIFY leaves the test function, so the pointer is not dereferenced below when
    // reading gave nothing.
    QVERIFY(report);
    QCOMPARE(int(report->mode()), mode);
    // This shows only that the member and the static function agree; modeTexts() pins the texts
    // themselves.
    QCOMPARE(report->modeString(), InMsg_MailboxSyncReport::ModeToString(report->mode()));
    QCOMPARE(report->folder(), folder);
    QCOMPARE(report->origUid(), origUid);
    QCOMPARE(report->uid(), uid);
    QCOMPARE(report->syncId(), syncId);
    QCOMPARE(report->hasMore(), hasMore);
}

void TestMailboxSync::unknownModeIsReported_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("deleted") << QByteArray("<mailboxSyncReport mode=\"deleted\" syncID=\"s\"><UID>4</UID>"
                                           "</mailboxSyncReport>");
    QTest::newRow("other case") << QByteArray("<mailboxSyncReport mode=\"Added\" syncID=\"s\"><UID>4</UID>"
                                              "</mailboxSyncReport>");
    QTest::newRow("missing") << QByteArray("<mailboxSyncReport syncID=\"s\"><UID>4</UID></mailboxSyncReport>");
}

void TestMailboxSync::unknownModeIsReported()
{
    QFETCH(QByteArray, xml);
    // The mode is cut out of the row's own XML to build the expected warning. For "deleted" the
    // warning quotes deleted; in the "missing" row nothing matches, captured(1) is a null string
    // and the warning has empty quotes.
    const QRegularExpression mode(QStringLiteral("mode=\"([^\"]*)\""));
    // An announced message that never arrives fails the test, so this also proves that the warning
    // is given.
    QTest::ignoreMessage(QtWarningMsg,
        qPrintable(QStringLiteral("mailboxSyncReport: unknown mode \"%1\" read as info")
                       .arg(mode.match(QString::fromUtf8(xml)).captured(1))));
    const auto report = read<InMsg_MailboxSyncReport>(xml);
    QVERIFY(report);
    QCOMPARE(report->mode(), InMsg_MailboxSyncReport::Info);
    QCOMPARE(report->syncId(), QStringLiteral("s")); // the other fields are still read
    QCOMPARE(report->uid(), 4);
}

void TestMailboxSync::modeTexts()
{
    // The position in this list is the numeric value of the enumerator, from info = 0 to
    // attrUpdated = 5. A mode inserted in the middle of the enum shifts the later ones and must be
    // inserted here at the same place.
    const QStringList texts { "info", "added", "updated", "removed", "flagsUpdated", "attrUpdated" };
    for (int value = 0; value < texts.size(); ++value) {
        const auto mode = static_cast<InMsg_MailboxSyncReport::Mode>(value);
        QCOMPARE(InMsg_MailboxSyncReport::ModeToString(mode), texts.at(value));
        QCOMPARE(InMsg_MailboxSyncReport::ModeFromString(texts.at(value)), mode);
    }
    // The value 9 lies past the last mode. ModeToString() must raise the assertion and still
    // return an empty string, and the expectation has to be set up first.
    expectAssertion(QStringLiteral("ModeToString.*Verify not reached$"));
    QCOMPARE(InMsg_MailboxSyncReport::ModeToString(static_cast<InMsg_MailboxSyncReport::Mode>(9)), QString());
}

void TestMailboxSync::reportsGoToTheCallbackInOrder()
{
    // Declared before the transaction because the callback holds a reference to it; locals are
    // destroyed in reverse order, so the list outlives the callback.
    QStringList seen;
    auto receiver = std::make_unique<QObject>();
    tran_MailboxSync sync(
        QStringLiteral("Tasks"), QStringLiteral("c"), QStringLiteral("0"),
        [&seen](QSharedPointer<InMsg_MailboxSyncReport> report) { seen.append(report->syncId()); }, receiver.get(),
        nullptr);
    QCOMPARE(sync.priority(), Transaction::Normal);
    // The folderReport in the middle belongs to another message class and must not reach the
    // callback, which leaves "1" and "2" in arrival order.
    feed(sync,
        { "<mailboxSyncReport mode=\"added\" syncID=\"1\"/>", "<folderReport UID=\"2\"/>",
            "<mailboxSyncReport mode=\"info\" syncID=\"2\"/>" });
    // Once the receiver is destroyed, the report with syncID 3 must no longer be delivered,
    // although the transaction itself still exists.
    receiver.reset();
    feed(sync, { "<mailboxSyncReport mode=\"info\" syncID=\"3\"/>" });
    QCOMPARE(seen, (QStringList { "1", "2" }));
}

// Provides main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMailboxSync)
#include "tst_mailboxsync.moc"
