/*
 * Covers the calendar, free/busy, mail rule and script result messages as well as the runScript
 * request. Incoming XML is read into its message class and compared field by field, or followed
 * through the raw XML node where the message hands that out. The request rows show how a caller's
 * function writes parameters into the element. The final test drives a tran_RunScript through
 * results and completion while its receiver disappears halfway.
 */
#include "../CatalogueTestSupport.h"
#include "Transactions/ReportScriptMessages.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QtTest/QtTest>
#include <memory>

using namespace CatalogueTest;

class TestReportScriptMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calendarReport_data();
    void calendarReport();
    void freeBusyData();
    void rule_data();
    void rule();
    void scriptResultSharesTheElement();
    void runScript_data();
    void runScript();
    void resultsGoToTheCallbackWhileReceiverExists();
};

void TestReportScriptMessages::calendarReport_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<int>("mode");

    // The report mode is a number: 1 for the exact text "notify" and 0 for everything else,
    // including a missing mode.
    QTest::newRow("notify") << QByteArray("<calendarReport id=\"2\"><calendar>Calendar</calendar><mode>notify</mode>"
                                          "</calendarReport>")
                            << QStringLiteral("Calendar") << 1;
    QTest::newRow("other mode") << QByteArray("<calendarReport><calendar>Work</calendar><mode>init</mode>"
                                              "</calendarReport>")
                                << QStringLiteral("Work") << 0;
    QTest::newRow("mode in other letter case")
        << QByteArray("<calendarReport><mode>Notify</mode></calendarReport>") << QString() << 0;
    // Only a direct child counts: the calendar inside note comes first in the text but must be
    // passed over. The name also checks that UTF-8 beyond ASCII survives.
    QTest::newRow("other child before the calendar")
        << QByteArray("<calendarReport><note><calendar>inner</calendar></note><calendar>Team/Планы</calendar>"
                      "</calendarReport>")
        << QStringLiteral("Team/Планы") << 0;
    QTest::newRow("empty") << QByteArray("<calendarReport/>") << QString() << 0;
}

void TestReportScriptMessages::calendarReport()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, calendar);
    QFETCH(int, mode);
    const auto report = read<InMsg_CalendarReport>(xml);
    QVERIFY(report);
    QCOMPARE(report->calendar(), calendar);
    QCOMPARE(report->reportMode(), mode);
}

void TestReportScriptMessages::freeBusyData()
{
    // Declared outside the block so that the message is used after everything local to the reading
    // has gone. The node from rawXml() must then still reach its attributes and children.
    QSharedPointer<InMsg_FreeBusyData> data;
    {
        data = read<InMsg_FreeBusyData>("<freeBusyData id=\"5\" peer=\"bob@ex.org\"><vfreebusy>"
                                        "<freebusy fbtype=\"BUSY\">20240131T120000Z/PT1H</freebusy></vfreebusy>"
                                        "</freeBusyData>");
    }
    QVERIFY(data);
    const XMLNode raw = data->rawXml();
    QCOMPARE(XmlNodeUtils::attribute(raw, "peer"), QStringLiteral("bob@ex.org"));
    // The period stays as the text that was sent; nothing here splits it into a start and a
    // duration.
    QCOMPARE(XmlNodeUtils::text(raw.getChildNode("vfreebusy").getChildNode("freebusy")),
        QStringLiteral("20240131T120000Z/PT1H"));
    // An element without content gives a node with zero children.
    QVERIFY(read<InMsg_FreeBusyData>("<freeBusyData/>")->rawXml().nChildNode() == 0);
}

void TestReportScriptMessages::rule_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("comment");

    // The id 3 of the element must not become the id of the rule, which rule() checks against
    // InvalidId. The condition and action children are present but not compared.
    QTest::newRow("server rule") << QByteArray(
        "<rule id=\"3\" type=\"mailIn\" name=\"Отчёты\" priority=\"5\"><comment>From the boss</comment>"
        "<condition opCode=\"From\" operator=\"is\">boss@ex.org</condition>"
        "<action opCode=\"Store in\">Reports</action></rule>")
                                 << QString() << QStringLiteral("Отчёты") << 5 << QStringLiteral("From the boss");
    QTest::newRow("auto-reply") << QByteArray("<rule name=\"#Vacation\" priority=\"10\"/>") << QString()
                                << QStringLiteral("#Vacation") << 10 << QString();
    // The value 99 is neither clamped nor reported.
    QTest::newRow("priority out of range is kept")
        << QByteArray("<rule name=\"r\" priority=\"99\"/>") << QString() << QStringLiteral("r") << 99 << QString();
    // A missing name ends the reading: priority 5 and the comment are in the XML, yet the rule
    // keeps -1 and an empty comment. An empty name does the same with another warning.
    QTest::newRow("missing name") << QByteArray("<rule priority=\"5\"><comment>c</comment></rule>")
                                  << QStringLiteral("Attribute with name ' \"name\" ' not found!") << QString() << -1
                                  << QString();
    QTest::newRow("empty name") << QByteArray("<rule name=\"\" priority=\"5\"/>")
                                << QStringLiteral("Attribute ' \"name\" ' value is empty!") << QString() << -1
                                << QString();
    // The name is read before the priority, so it is kept when the priority fails. The -1 means
    // that no priority was read.
    QTest::newRow("missing priority keeps the name")
        << QByteArray("<rule name=\"r\"/>") << QStringLiteral("Attribute with name ' \"priority\" ' not found!")
        << QStringLiteral("r") << -1 << QString();
    QTest::newRow("priority not a number") << QByteArray("<rule name=\"r\" priority=\"high\"/>")
                                           << QStringLiteral("Attribute ' \"priority\" ' value is not 'int' type!")
                                           << QStringLiteral("r") << -1 << QString();
}

void TestReportScriptMessages::rule()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, warning);
    QFETCH(QString, name);
    QFETCH(int, priority);
    QFETCH(QString, comment);
    // An empty column means that no warning is expected. Announcing an empty message would make
    // the test fail, because it would never arrive.
    if (!warning.isEmpty()) {
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    }
    const auto message = read<InMsg_MailRuleList>(xml);
    QVERIFY(message);
    // The name of the message is its XML tag, while the name compared further down belongs to the
    // rule inside it.
    QCOMPARE(message->name(), QStringLiteral("rule"));
    const QSharedPointer<MailRule> rule = message->rule();
    QVERIFY(rule);
    QCOMPARE(rule->name(), name);
    QCOMPARE(int(rule->priority()), priority);
    QCOMPARE(rule->comment(), comment);
    QCOMPARE(rule->id(), MailRule::InvalidId);
}

void TestReportScriptMessages::scriptResultSharesTheElement()
{
    // Parsed by hand, without read<>, because the test needs the original tree to compare the
    // stored node with.
    const XMLNode reply = XMLNode::parseString("<XIMSS><scriptResult id=\"4\"><subKey key=\"systems\">"
                                               "<subValue>jitsi</subValue></subKey></scriptResult></XIMSS>");
    InMsg_ScriptResult result(QStringLiteral("4"));
    result.fillFrom(reply.getChildNode("scriptResult"));
    QVERIFY(result.xml() == reply.getChildNode("scriptResult")); // the same element, not a copy
    QCOMPARE(XmlNodeUtils::text(result.xml().getChildNode("subKey").getChildNode("subValue")), QStringLiteral("jitsi"));
}

void TestReportScriptMessages::runScript_data()
{
    addRequestColumns();

    // The function receives the writer while the runScript element is still open, so whatever it
    // writes becomes a child of that element.
    const auto parameters = [](QXmlStreamWriter& writer) {
        writer.writeStartElement(QStringLiteral("subKey"));
        writer.writeAttribute(QStringLiteral("key"), QStringLiteral("room"));
        writer.writeCharacters(QStringLiteral("R&D"));
        // Closes subKey, which makes the following subValue its sibling. Without this line
        // subValue would be nested inside subKey.
        writer.writeEndElement();
        writer.writeTextElement(QStringLiteral("subValue"), QStringLiteral("2"));
    };
    // The parameter text passes through the XML writer, so R&D leaves as R&amp;D without any work
    // by the caller.
    addRequestRow("entry with parameters",
        tran_RunScript(
            QStringLiteral("conference.sppi"), QStringLiteral("ListSystems"), parameters, nullptr, nullptr, nullptr),
        QStringLiteral("<runScript id=\"ID\" fileName=\"conference.sppi\" name=\"ListSystems\">"
                       "<subKey key=\"room\">R&amp;D</subKey><subValue>2</subValue></runScript>"),
        Transaction::Normal);
    // An empty entry name drops the name attribute, and a null function simply writes no
    // parameters.
    addRequestRow("no entry name, no parameters", OutMsg_RunScript(QStringLiteral("main.sppi"), QString(), nullptr),
        QStringLiteral("<runScript id=\"ID\" fileName=\"main.sppi\"/>"));
    // The file name is treated differently from the entry name: its attribute is written even when
    // the value is empty.
    addRequestRow("empty file name is written", OutMsg_RunScript(QString(), QStringLiteral("x"), nullptr),
        QStringLiteral("<runScript id=\"ID\" fileName=\"\" name=\"x\"/>"));
}

void TestReportScriptMessages::runScript()
{
    checkRequestRow();
}

void TestReportScriptMessages::resultsGoToTheCallbackWhileReceiverExists()
{
    // Both counters are captured by reference and therefore have to be declared before the
    // transaction that holds the callbacks.
    int results = 0;
    int finished = 0;
    auto receiver = std::make_unique<QObject>();
    tran_RunScript script(
        QStringLiteral("conference.sppi"), QString(), nullptr,
        [&results](QSharedPointer<InMsg_ScriptResult>) { ++results; }, receiver.get(),
        [&finished](Transaction*) { ++finished; });
    QCOMPARE(script.priority(), Transaction::Normal);
    // Only the scriptResult counts; the calendarReport is of another class and leaves the counter
    // at 1.
    feed(script, { "<scriptResult/>", "<calendarReport/>" });
    // From here on neither callback may run: the second result is not counted, and neither is the
    // completion.
    receiver.reset();
    feed(script, { "<scriptResult/>" });
    complete(script);
    QCOMPARE(results, 1);
    QCOMPARE(finished, 0); // completed, but its receiver is gone
    // Success is recorded in the transaction itself, whether or not somebody could still be told
    // about it.
    QVERIFY(script.isSuccess());
}

QTEST_GUILESS_MAIN(TestReportScriptMessages)
#include "tst_reportscriptmessages.moc"
