/*
 * Checks how folder reports, folder messages and notices of added messages are read from XML, and
 * which fields a view asks for by default. Folder reports get the most attention, because one
 * element type serves both as a summary of a view and as news about a single message, told apart
 * by its mode. Tables cover missing, malformed and wrongly spelled attributes, and separate tests
 * pin the words and numbers of the modes and the report raised for an unknown one. The remaining
 * tests check that raw elements survive and that the default field list cannot be altered by a
 * caller.
 */
#include "../CatalogueTestSupport.h"
#include "ACL/ACLType.h"
#include "Transactions/FolderMessages.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <QtTest/QtTest>

using namespace CatalogueTest;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;

// Modes are tested three ways: within whole reports, with words that have to raise an assertion
// report, and directly through fromQString().
class TestFolderMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderReport_data();
    void folderReport();
    void unknownModeIsReported_data();
    void unknownModeIsReported();
    void modeTexts_data();
    void modeTexts();
    void rawXmlOutlivesThePackage();
    void folderMessage_data();
    void folderMessage();
    void messageAdded_data();
    void messageAdded();
    void defaultViewFields();
};

// The eight numbers of a row follow the order given beside their column. A number that is not in
// the element is expected as 0.
void TestFolderMessages::folderReport_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("mode");
    // index, UID, ORIGUID, messages, unseen, UIDValidity, UIDNext, rights
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<bool>("hasUnseenInfo");

    // Each letter of the rights text sets one flag, so lrsw becomes Lookup, Read, Seen and Write
    // combined. The number after it in the row, true, says that an unseen count was sent.
    QTest::newRow("view summary after open")
        << QByteArray("<folderReport id=\"4\" folder=\"INBOX-69915745-VIEW\" mode=\"init\" messages=\"120\" "
                      "unseen=\"7\" UIDValidity=\"1699999999\" UIDNext=\"345\" rights=\"lrsw\"/>")
        << QStringLiteral("INBOX-69915745-VIEW") << int(InMsg_FolderReport::init)
        << QList<int> { 0, 0, 0, 120, 7, 1699999999, 345,
               int(ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Seen | ACLType::Write) }
        << true;
    // Index and UID are attributes, but the original UID comes from a child element. Without a
    // mode attribute the mode is None.
    QTest::newRow("message with field children")
        << QByteArray("<folderReport id=\"9\" folder=\"V\" index=\"3\" UID=\"77\"><Subject>Hi</Subject>"
                      "<ORIGUID>76</ORIGUID><FLAGS>Seen</FLAGS></folderReport>")
        << QStringLiteral("V") << int(InMsg_FolderReport::None) << QList<int> { 3, 77, 76, 0, 0, 0, 0, 0 } << false;
    QTest::newRow("attrsUpdated") << QByteArray("<folderReport folder=\"V\" mode=\"attrsUpdated\" UID=\"5\"/>")
                                  << QStringLiteral("V") << int(InMsg_FolderReport::attrsUpdated)
                                  << QList<int> { 0, 5, 0, 0, 0, 0, 0, 0 } << false;
    // The count is 0 here just as in the rows that have no such attribute, so hasUnseenInfo() is
    // what tells a known zero from a missing count.
    QTest::newRow("unseen 0 still counts as information")
        << QByteArray("<folderReport folder=\"V\" mode=\"notify\" unseen=\"0\"/>") << QStringLiteral("V")
        << int(InMsg_FolderReport::notify) << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0 } << true;
    // The counterpart of the row with field children: as an attribute the original UID is not
    // read, and 0 is expected instead of 4.
    QTest::newRow("ORIGUID attribute is ignored")
        << QByteArray("<folderReport folder=\"V\" mode=\"added\" UID=\"8\" ORIGUID=\"4\"/>") << QStringLiteral("V")
        << int(InMsg_FolderReport::added) << QList<int> { 0, 8, 0, 0, 0, 0, 0, 0 } << false;
    // 12abc reads as 12 and an empty index as 0. The message count keeps its minus sign and gives
    // -3, unlike the size of a file entry, where a negative number becomes 0.
    QTest::newRow("malformed numbers read their digits")
        << QByteArray("<folderReport folder=\"V\" mode=\"removed\" UID=\"12abc\" index=\"\" messages=\"-3\"/>")
        << QStringLiteral("V") << int(InMsg_FolderReport::removed) << QList<int> { 0, 12, 0, -3, 0, 0, 0, 0 } << false;
    // Attribute names are case-sensitive: UIDVALIDITY is a different name from UIDValidity, so
    // these three values are not picked up.
    QTest::newRow("mailbox-style names are not read")
        << QByteArray("<folderReport folder=\"V\" mode=\"updated\" UIDVALIDITY=\"3\" UIDNEXT=\"4\" MESSAGES=\"5\"/>")
        << QStringLiteral("V") << int(InMsg_FolderReport::updated) << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0 } << false;
    QTest::newRow("empty element") << QByteArray("<folderReport/>") << QString() << int(InMsg_FolderReport::None)
                                   << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0 } << false;
}

void TestFolderMessages::folderReport()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, folder);
    QFETCH(int, mode);
    QFETCH(QList<int>, numbers);
    QFETCH(bool, hasUnseenInfo);

    const auto report = read<InMsg_FolderReport>(xml);
    QVERIFY(report);
    QCOMPARE(report->folder(), folder);
    QCOMPARE(int(report->mode()), mode);
    // The order must stay that of the numbers column. The rights flags convert to int here, so a
    // wrong flag shows up as a different last number.
    const QList<int> values { report->index(), report->uid(), report->origUid(), report->messages(), report->unseen(),
        report->uidValidity(), report->uidNext(), report->rights() };
    QCOMPARE(values, numbers);
    QCOMPARE(report->hasUnseenInfo(), hasUnseenInfo);
}

// These are mode attributes that are present but match no known word. They end as None like a
// missing attribute, but also raise a report.
void TestFolderMessages::unknownModeIsReported_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::newRow("capital letter") << QByteArray("AttrsUpdated");
    // An attribute that is there but empty is reported too. The message then has two spaces where
    // the word would stand.
    QTest::newRow("empty") << QByteArray("");
    // Qt's enum lookup by key accepts names with their scope; on the wire such a name has to be
    // refused.
    QTest::newRow("scoped key") << QByteArray("InMsg_FolderReport::init");
    // None is a real enumerator, so looking up names alone would find it. As text from the server
    // it still counts as unknown.
    QTest::newRow("None is no wire word") << QByteArray("None");
}

void TestFolderMessages::unknownModeIsReported()
{
    QFETCH(QByteArray, mode);
    // Has to come before the read, because it announces a message that is still to be logged; Qt
    // Test fails the row if the message does not appear. The mode is escaped since it becomes part
    // of a regular expression.
    expectAssertion(QStringLiteral("Condition: _mode != Mode::None\n  Message:   Convert %1 from QString failed!$")
                        .arg(QRegularExpression::escape(QString::fromUtf8(mode))));
    const auto report = read<InMsg_FolderReport>("<folderReport folder=\"V\" mode=\"" + mode + "\" UID=\"5\"/>");
    QVERIFY(report);
    QCOMPARE(report->mode(), InMsg_FolderReport::None);
    QCOMPARE(report->uid(), 5); // reading goes on
}

// Fixes the number behind each mode, so reordering the enumerators fails here. Texts that are
// empty or in another case give 0, the value of None.
void TestFolderMessages::modeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("init") << QStringLiteral("init") << 1;
    QTest::newRow("notify") << QStringLiteral("notify") << 2;
    QTest::newRow("removed") << QStringLiteral("removed") << 3;
    QTest::newRow("added") << QStringLiteral("added") << 4;
    QTest::newRow("updated") << QStringLiteral("updated") << 5;
    QTest::newRow("attrsUpdated") << QStringLiteral("attrsUpdated") << 6;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("other case") << QStringLiteral("Init") << 0;
}

// Calls the conversion directly, without a message around it.
void TestFolderMessages::modeTexts()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QCOMPARE(int(InMsg_FolderReport::fromQString(text)), mode);
}

// Keeps a report after its package is gone and then reads name, children and attributes from the
// raw element.
void TestFolderMessages::rawXmlOutlivesThePackage()
{
    // Declared outside the block so that the message outlives the package variable it is filled
    // from.
    QSharedPointer<InMsg_FolderReport> report;
    {
        // The package that carried the report is released at the end of this block.
        XMLNode package = XMLNode::parseString("<XIMSS><folderReport id=\"2\" folder=\"V\" UID=\"9\">"
                                               "<Subject>Отчёт</Subject><E-From>a@b.c</E-From></folderReport></XIMSS>");
        report = QSharedPointer<InMsg_FolderReport>::create(QStringLiteral("2"));
        report->fillFrom(package.getChildNode("folderReport"));
    }
    // What is read from here on depends on the report alone. The child count of 2 shows that the
    // subtree is still there, not just the element itself.
    const XMLNode raw = report->rawXml();
    QCOMPARE(QString::fromUtf8(raw.getName()), QStringLiteral("folderReport"));
    QCOMPARE(raw.nChildNode(), 2);
    QCOMPARE(XmlNodeUtils::text(raw.getChildNode("Subject")), QStringLiteral("Отчёт"));
    QCOMPARE(XmlNodeUtils::attribute(raw, "UID"), QStringLiteral("9"));
}

// The part ID is kept as text, so the 1 of the first row is compared as a string, while the UID is
// a number.
void TestFolderMessages::folderMessage_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("partId");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("uid");

    QTest::newRow("whole message") << QByteArray(
        "<folderMessage id=\"5\" folder=\"INBOX-1-VIEW\" UID=\"301\" partID=\"1\" mode=\"full\">"
        "<EMail><Subject>Hello</Subject></EMail></folderMessage>")
                                   << QStringLiteral("INBOX-1-VIEW") << QStringLiteral("1") << QStringLiteral("full")
                                   << 301;
    // A UID without digits reads as 0, the same as a missing one.
    QTest::newRow("malformed UID") << QByteArray("<folderMessage folder=\"V\" UID=\"x\"/>") << QStringLiteral("V")
                                   << QString() << QString() << 0;
    QTest::newRow("missing everything") << QByteArray("<folderMessage/>") << QString() << QString() << QString() << 0;
}

void TestFolderMessages::folderMessage()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, folder);
    QFETCH(QString, partId);
    QFETCH(QString, mode);
    QFETCH(int, uid);

    // Inside this function the local name hides the message() helper of the support header.
    const auto message = read<InMsg_FolderMessage>(xml);
    QVERIFY(message);
    QCOMPARE(message->folderView(), folder);
    QCOMPARE(message->partId(), partId);
    QCOMPARE(message->mode(), mode);
    QCOMPARE(message->uid(), uid);
    // Both sides are written out without formatting, and the right one is parsed afresh from the
    // row's XML. The raw element therefore has to hold the complete message, including children
    // that have no getter of their own.
    QCOMPARE(XmlNodeUtils::toXmlString(message->rawXml(), false),
        XmlNodeUtils::toXmlString(XMLNode::parseString(xml.constData()), false));
}

// The getter is called mailbox(), but the value comes from the folder attribute; the last row
// shows that an attribute named mailbox is not read.
void TestFolderMessages::messageAdded_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("mailbox");
    QTest::addColumn<int>("uid");

    QTest::newRow("added to Sent") << QByteArray("<messageAdded id=\"6\" folder=\"Sent\" UID=\"88\"/>")
                                   << QStringLiteral("Sent") << 88;
    QTest::newRow("without folder") << QByteArray("<messageAdded UID=\"88\"/>") << QString() << 88;
    QTest::newRow("mailbox attribute is not the folder")
        << QByteArray("<messageAdded mailbox=\"Sent\"/>") << QString() << 0;
}

// A notice without folder or UID is still read; it gives an empty name and 0.
void TestFolderMessages::messageAdded()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, mailbox);
    QFETCH(int, uid);
    const auto message = read<InMsg_MessageAdded>(xml);
    QVERIFY(message);
    QCOMPARE(message->mailbox(), mailbox);
    QCOMPARE(message->uid(), uid);
}

// Pins the default list by content and by order, since comparing two QList objects goes element by
// element.
void TestFolderMessages::defaultViewFields()
{
    const QList<QString> fields = KnownViewFields::DefaultViewFields();
    QCOMPARE(fields,
        (QList<QString> { "Subject", "E-From", "E-To", "E-Cc", "Bcc", "E-Reply-To", "Date", "INTERNALDATE", "FLAGS",
            "Pty", "Content-Type", "SIZE", "Message-ID", "References", "In-Reply-To", "RECALL", "ORIGUID" }));
    // Empties one returned list and asks for another. If callers were handed a shared list to
    // modify, the second call would give 0 names instead of 17.
    QList<QString> changed = KnownViewFields::DefaultViewFields();
    changed.clear();
    QCOMPARE(KnownViewFields::DefaultViewFields().size(), 17); // a fresh list on every call
}

QTEST_GUILESS_MAIN(TestFolderMessages)
#include "tst_foldermessages.moc"
