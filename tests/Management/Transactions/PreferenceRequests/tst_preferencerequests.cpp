/*
 * Checks the preference requests: the XML sent to read and to store preferences, and what a read
 * transaction keeps of its reply. Table rows hold factories instead of finished transactions, and
 * %1 in the expected text stands for the request id. Separate tests cover a stored value that is
 * not well-formed and the independence of the kept reply, and a last table ties status numbers to
 * the words sent for them.
 */
#include "../TransactionTestSupport.h"

#include "Transactions/PreferenceRequests.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QtTest/QtTest>

using namespace TransactionTestSupport;

class TestPreferenceRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestText_data();
    void requestText();
    void illFormedXmlPreferenceIsSkippedWithWarning();
    void prefsReadKeepsIndependentCopy();
    void statusWords_data();
    void statusWords();
};

void TestPreferenceRequests::requestText_data()
{
    QTest::addColumn<TransactionFactory>("factory");
    QTest::addColumn<QString>("expected");

    QTest::newRow("read defaults") << TransactionFactory([] { return new tran_PrefsRead(true, nullptr, nullptr); })
                                   << QStringLiteral("<prefsRead id=\"%1\" type=\"default\"/>");
    QTest::newRow("read custom") << TransactionFactory([] { return new tran_PrefsRead(false, nullptr, nullptr); })
                                 << QStringLiteral("<prefsRead id=\"%1\" type=\"custom\"/>");
    QTest::newRow("empty list") << TransactionFactory([] { return new tran_PrefsSave(QList<PrefSettings>()); })
                                << QStringLiteral("<prefsStore id=\"%1\"/>");
    // The third argument marks an entry as set to its default: the word default is sent and the
    // value x is dropped.
    QTest::newRow("default entry then plain entry")
        << TransactionFactory([] {
               return new tran_PrefsSave({ PrefSettings(QStringLiteral("Signature"), QStringLiteral("x"), true),
                   PrefSettings(QStringLiteral("TimeZone"), QStringLiteral("Europe/Moscow"), false) });
           })
        << QStringLiteral("<prefsStore id=\"%1\"><Signature>default</Signature>"
                          "<TimeZone>Europe/Moscow</TimeZone></prefsStore>");
    // The value is itself an element and goes in as it is, under its own tag Presence and not the
    // entry's name presence. The next row shows that markup under the name Note is only text and
    // gets escaped.
    QTest::newRow("XML-valued entry contributes its element") << TransactionFactory([] {
        return new tran_PrefsSave({ PrefSettings(QStringLiteral("presence"),
            QStringLiteral("<Presence><subKey key=\"a\">Занят</subKey></Presence>"), false) });
    }) << QStringLiteral("<prefsStore id=\"%1\"><Presence><subKey key=\"a\">Занят</subKey></Presence></prefsStore>");
    QTest::newRow("same value under another name is escaped text") << TransactionFactory([] {
        return new tran_PrefsSave({ PrefSettings(QStringLiteral("Note"), QStringLiteral("<b>x</b>"), false) });
    }) << QStringLiteral("<prefsStore id=\"%1\"><Note>&lt;b&gt;x&lt;/b&gt;</Note></prefsStore>");
    QTest::newRow("save status with a message")
        << TransactionFactory([] {
               return new tran_SaveCurrentStatus(
                   XIMSS::PeerStatus::Away, QStringLiteral("back & forth"), nullptr, nullptr);
           })
        << QStringLiteral("<prefsStore id=\"%1\"><presence><subKey key=\"presence\">away</subKey>"
                          "<subKey key=\"status\">back &amp; forth</subKey></presence></prefsStore>");
    // Mobile is sent with the word online, and an empty message still writes its status key, with
    // nothing inside.
    QTest::newRow("save status with an empty message")
        << TransactionFactory(
               [] { return new tran_SaveCurrentStatus(XIMSS::PeerStatus::Mobile, QString(), nullptr, nullptr); })
        << QStringLiteral("<prefsStore id=\"%1\"><presence><subKey key=\"presence\">online</subKey>"
                          "<subKey key=\"status\"></subKey></presence></prefsStore>");
}

void TestPreferenceRequests::requestText()
{
    QFETCH(TransactionFactory, factory);
    QFETCH(QString, expected);
    QVERIFY(checkRequest(factory, expected));
}

void TestPreferenceRequests::illFormedXmlPreferenceIsSkippedWithWarning()
{
    // The closing </WorkDays> is missing, which is what makes the first value ill-formed. The
    // second entry shows that the rest of the list is still written.
    tran_PrefsSave transaction(
        { PrefSettings(QStringLiteral("WorkDays"), QStringLiteral("<WorkDays><day>Mon</day>"), false),
            PrefSettings(QStringLiteral("Signature"), QStringLiteral("Best"), false) },
        nullptr, nullptr);
    QCOMPARE(transaction.priority(), Transaction::High);
    // Must come before outMessageText(), which is where the warning is raised. An announced
    // message that does not arrive fails the test, so this line checks the warning as well as
    // silencing it.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Preference \"WorkDays\" is not well-formed")));
    QCOMPARE(transaction.outMessageText(),
        QStringLiteral("<prefsStore id=\"%1\"><Signature>Best</Signature></prefsStore>")
            .arg(transaction.outMessageId()));
}

void TestPreferenceRequests::prefsReadKeepsIndependentCopy()
{
    tran_PrefsRead transaction(false, nullptr, nullptr);
    QVERIFY(transaction.rawXml().isEmpty());
    QVERIFY(!transaction.isDefault());
    {
        const auto prefs = read<InMsg_Prefs>("<prefs id=\"3\"><TimeZone>UTC</TimeZone></prefs>");
        QVERIFY(prefs);
        // Copies of an XMLNode share one tree, so a plain copy of the message's node would pick up
        // the child added next. The transaction has to hold a deep copy.
        transaction.processInMessage(prefs);
        prefs->rawXml().addChild("late"); // a change of the message's copy does not reach the transaction
    }
    QCOMPARE(XmlNodeUtils::toXmlString(transaction.rawXml(), false),
        QStringLiteral("<prefs id=\"3\"><TimeZone>UTC</TimeZone></prefs>"));
    QVERIFY(read<InMsg_PrefsModified>("<prefsModified/>"));
}

void TestPreferenceRequests::statusWords_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("word");
    // A word's position is the numeric value of its status, from 0 for offline to 7 for away, so
    // reordering the list breaks the pairing.
    const QStringList words { "offline", "dnd", "on-phone", "be-back", "busy", "in-meeting", "out-lunch", "away" };
    for (int i = 0; i < words.size(); ++i) {
        QTest::addRow("%d", i) << i << words.at(i);
    }
    QTest::newRow("online") << 8 << QStringLiteral("online");
    QTest::newRow("mobile") << 9 << QStringLiteral("online");
    // A value below the listed ones must not be used as a position in a word list; it gives
    // online, as 8 and 9 do.
    QTest::newRow("null") << -1 << QStringLiteral("online");
}

void TestPreferenceRequests::statusWords()
{
    QFETCH(int, status);
    QFETCH(QString, word);
    QCOMPARE(tran_SaveCurrentStatus::statusWord(static_cast<XIMSS::PeerStatus>(status)), word);
}

QTEST_GUILESS_MAIN(TestPreferenceRequests)
#include "tst_preferencerequests.moc"
