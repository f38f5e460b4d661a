/*
 * Checks how a currentStatus reply is turned into fields, module sets, option flags, delays and
 * quotas, and how the readStatus transaction takes these over. The status() helper wraps a piece
 * of XML in the reply element, and the read helper from the shared test support parses it into a
 * message whose getters are compared. Table rows cover the odd spellings and number limits, while
 * the plain tests cover defaults and combined fields. The last tests look at logging: good input
 * must write no warning, and broken input must write one and keep what was read before it.
 */
#include "../TransactionTestSupport.h"

#include "Transactions/AccountStatusMessages.h"

#include <QtTest/QtTest>

#include <limits>

using namespace TransactionTestSupport;

namespace {
QByteArray status(const QByteArray& content)
{
    return "<currentStatus id=\"5\">" + content + "</currentStatus>";
}

/// Collects the warnings written while it lives (QtTest does not fail on them).
class WarningCollector
{
public:
    // Installing the handler hands back the previous one, which is kept for the destructor. The
    // list is shared by all collectors, so it is cleared for each new one, and two of them should
    // not live at the same time.
    WarningCollector()
        : m_previous(qInstallMessageHandler(&collect))
    {
        s_warnings.clear();
    }
    ~WarningCollector() { qInstallMessageHandler(m_previous); }
    const QStringList& warnings() const { return s_warnings; }

private:
    // Qt takes a plain function pointer as handler, so this must be static and can reach only
    // static data. Messages are not passed on to the previous handler: debug and info output is
    // dropped while a collector lives.
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg || type == QtCriticalMsg) {
            s_warnings.append(text);
        }
    }
    inline static QStringList s_warnings;
    QtMessageHandler m_previous;
};
} // namespace

class TestAccountStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs the slot with the _data suffix first, then the slot of the same name once per
    // row, so each pair must keep matching names.
    void modules_data();
    void modules();
    void postponeDelay_data();
    void postponeDelay();
    void fieldsAndQuotas();
    void quotaValues_data();
    void quotaValues();
    void readStatusCopiesTheReply();
    void wellFormedStatusLogsNothing_data();
    void wellFormedStatusLogsNothing();
    void malformedStatusKeepsWhatWasRead();
};

void TestAccountStatus::modules_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("modules");

    // The sets are compared as integer masks: the expected value is the full set with the bit of
    // each hidden module cleared.
    const int all = int(AgentModules::AllModules());
    const int mail = int(AgentModules::Module::Mail);
    const int calendars = int(AgentModules::Module::Calendars);
    QTest::newRow("no hiddenModules") << status("") << all;
    // The gap between the two commas is skipped and does not end the list, so "calendar" after it
    // still counts.
    QTest::newRow("empty part ignored") << status("<hiddenModules>mail,,calendar</hiddenModules>")
                                        << (all & ~mail & ~calendars);
    QTest::newRow("trimmed and case-insensitive")
        << status("<hiddenModules>mail, Calendar</hiddenModules>") << (all & ~mail & ~calendars);
    QTest::newRow("unknown word hides nothing") << status("<hiddenModules>games</hiddenModules>") << all;
}

void TestAccountStatus::modules()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, modules);
    const auto message = read<InMsg_CurrentStatus>(xml);
    QVERIFY(message);
    QCOMPARE(int(message->modules().modules()), modules);
}

void TestAccountStatus::postponeDelay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");

    // The suffix sets the unit: 2h is 2 * 3600 = 7200 seconds, 90s is 90, and a bare number is
    // taken as seconds.
    QTest::newRow("hours") << QStringLiteral("2h") << qint64(7200);
    QTest::newRow("seconds") << QStringLiteral("90s") << qint64(90);
    QTest::newRow("plain") << QStringLiteral("600") << qint64(600);
    // Text that cannot be read gives -1, the same value as a reply without the element. A unit
    // needs digits before it, and its letter must be lower case.
    QTest::newRow("lone h") << QStringLiteral("h") << qint64(-1);
    QTest::newRow("letters") << QStringLiteral("soon") << qint64(-1);
    QTest::newRow("capital H") << QStringLiteral("2H") << qint64(-1);
    // The number itself is the largest that fits in 64 bits, so it parses, but multiplying it by
    // 3600 would overflow; the result is held at the maximum. In the next row the number already
    // fails to fit, which counts as unreadable.
    QTest::newRow("hours beyond 64 bits are clamped")
        << QStringLiteral("9223372036854775807h") << std::numeric_limits<qint64>::max();
    QTest::newRow("seconds beyond 64 bits") << QStringLiteral("99999999999999999999s") << qint64(-1);
}

void TestAccountStatus::postponeDelay()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    const auto message
        = read<InMsg_CurrentStatus>(status("<MaxPostponeDelay>" + text.toUtf8() + "</MaxPostponeDelay>"));
    QVERIFY(message);
    QCOMPARE(message->maxPostponeDelay(), seconds);
}

void TestAccountStatus::fieldsAndQuotas()
{
    const auto message = read<InMsg_CurrentStatus>(
        status("<RulesAllowed>Any</RulesAllowed><PWDAllowed>YES</PWDAllowed><option>S/MIME</option>"
               "<option>WebCAL</option><option>Teleport</option><PasswordRecovery>YES</PasswordRecovery>"
               "<messageStore used=\"100\" limit=\"400\"/><fileStore limit=\"1000\" fileSizeLimit=\"10\"/>"));
    QVERIFY(message);
    QCOMPARE(message->rulesAllowed(), QStringLiteral("Any"));
    QCOMPARE(message->pwdAllowed(), QStringLiteral("YES"));
    // "Teleport" is not a known option and adds no flag, while the two known ones are still
    // combined.
    QCOMPARE(message->options().options(),
        AgentOptions::Options(AgentOptions::Option::SMIME | AgentOptions::Option::WebCAL));
    QVERIFY(message->hasPasswordRecovery());
    // The room left is limit minus used: 400 - 100 = 300.
    QCOMPARE(message->messageStore().availableSize(), qint64(300));
    QCOMPARE(message->fileStore().limit(), qint64(1000));
    QCOMPARE(message->fileStore().fileSizeLimit(), qint64(10));
    // Neither limit nor fileSizeLimit makes hasFileLimit() true, although both are given here.
    QVERIFY(!message->fileStore().hasFileLimit());

    // The value must be exactly "YES". This reply also lacks the store and delay elements, so it
    // shows their defaults: a null store and -1.
    const auto lowerCase = read<InMsg_CurrentStatus>(status("<PasswordRecovery>yes</PasswordRecovery>"));
    QVERIFY(!lowerCase->hasPasswordRecovery());
    QVERIFY(lowerCase->messageStore().isNull());
    QCOMPARE(lowerCase->maxPostponeDelay(), qint64(-1));
}

void TestAccountStatus::quotaValues_data()
{
    QTest::addColumn<MessageStore>("store");
    QTest::addColumn<bool>("hasLimit");
    QTest::addColumn<qint64>("available");

    // Without a limit the available size is -1, but a store over its limit is negative too: 400 -
    // 500 = -100. Callers need hasLimit() to tell the two cases apart.
    QTest::newRow("used only") << MessageStore(100) << false << qint64(-1);
    QTest::newRow("room left") << MessageStore(100, 400) << true << qint64(300);
    QTest::newRow("over the limit") << MessageStore(500, 400) << true << qint64(-100);
    QTest::newRow("used but no limit attribute")
        << read<InMsg_CurrentStatus>(status("<messageStore used=\"5\"/>"))->messageStore() << false << qint64(-1);
    // A limit that is not a number is treated like a missing one, not as a limit of zero.
    QTest::newRow("limit not a number")
        << read<InMsg_CurrentStatus>(status("<messageStore used=\"5\" limit=\"lots\"/>"))->messageStore() << false
        << qint64(-1);
}

void TestAccountStatus::quotaValues()
{
    QFETCH(MessageStore, store);
    QFETCH(bool, hasLimit);
    QFETCH(qint64, available);
    QCOMPARE(store.hasLimit(), hasLimit);
    QCOMPARE(store.availableSize(), available);
}

void TestAccountStatus::readStatusCopiesTheReply()
{
    tran_ReadStatus transaction(nullptr, nullptr);
    QCOMPARE(transaction.priority(), Transaction::High);
    // The id is made by the transaction, so the expected text is built from outMessageId().
    QCOMPARE(transaction.outMessageText(), QStringLiteral("<readStatus id=\"%1\"/>").arg(transaction.outMessageId()));
    // Before any reply the getters give the same defaults as an empty status.
    QCOMPARE(transaction.maxPostponeDelay(), qint64(-1));
    QVERIFY(transaction.messageStore().isNull());

    transaction.processInMessage(message(status("<RulesAllowed>Filter</RulesAllowed><MaxPostponeDelay>1h"
                                                "</MaxPostponeDelay><hiddenModules>mail</hiddenModules>")));
    // A message of another type must leave the copied fields as they are, so the checks come after
    // it.
    transaction.processInMessage(message("<alert>ignored</alert>"));
    QCOMPARE(transaction.rulesAllowed(), QStringLiteral("Filter"));
    QCOMPARE(transaction.maxPostponeDelay(), qint64(3600));
    QVERIFY(!transaction.modules().hasModule(AgentModules::Module::Mail));
    QVERIFY(transaction.modules().hasModule(AgentModules::Module::Files));
}

void TestAccountStatus::wellFormedStatusLogsNothing_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty element") << QByteArray("<currentStatus/>");
    QTest::newRow("full status") << status("<RulesAllowed>Any</RulesAllowed><option>WebCAL</option>"
                                           "<hiddenModules>mail</hiddenModules><messageStore used=\"1\" limit=\"2\"/>"
                                           "<MaxPostponeDelay>2h</MaxPostponeDelay>");
}

void TestAccountStatus::wellFormedStatusLogsNothing()
{
    QFETCH(QByteArray, xml);
    // Created before the read, so that warnings from parsing are caught; it lives until the end of
    // the function.
    const WarningCollector collector;
    const auto message = read<InMsg_CurrentStatus>(xml);
    QVERIFY(message);
    QCOMPARE(collector.warnings(), QStringList());
}

void TestAccountStatus::malformedStatusKeepsWhatWasRead()
{
    // A text element that holds an element stops the reading; what came before stays,
    // and the module set gathered so far is still applied.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Read xml failed with error '")));
    // The failure is inside PWDAllowed, between fields that are kept and an option that comes too
    // late to be read.
    const auto message = read<InMsg_CurrentStatus>(
        status("<RulesAllowed>Any</RulesAllowed><hiddenModules>mail</hiddenModules><PWDAllowed><x/></PWDAllowed>"
               "<option>WebCAL</option>"));
    QVERIFY(message);
    QCOMPARE(message->rulesAllowed(), QStringLiteral("Any"));
    QVERIFY(!message->modules().hasModule(AgentModules::Module::Mail));
    QVERIFY(message->modules().hasModule(AgentModules::Module::Files));
    // WebCAL follows the broken element, so no option may be set.
    QCOMPARE(message->options().options(), AgentOptions::Options());
}

QTEST_GUILESS_MAIN(TestAccountStatus)
#include "tst_accountstatus.moc"
