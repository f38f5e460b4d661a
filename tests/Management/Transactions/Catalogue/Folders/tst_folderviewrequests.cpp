/*
 * Checks the requests that open, browse, sync, read, close and expunge a folder view, and what
 * their transactions do with the replies. A table compares the XML and priority of each request,
 * and two further tables cover the size limit and the text form of the read request. The remaining
 * tests feed replies into live transactions. Open and reopen store the figures of a report in
 * themselves, while browse, sync and read hand messages to a callback tied to a receiver object.
 */
#include "../CatalogueTestSupport.h"
#include "ACL/ACLType.h"
#include "Transactions/FolderViewRequests.h"
#include "Types/Mail/Mailbox.h"

#include <QtTest/QtTest>
#include <limits>
#include <memory>

using namespace CatalogueTest;
using Kestrune::Mail::Mailbox;

namespace {

// For the requests that take a mailbox and derive the view name from it. Open, sync and read are
// given the view name as text instead.
QSharedPointer<Mailbox> mailbox(const QString& name)
{
    return QSharedPointer<Mailbox>::create(name);
}

/// The "field" children of the default view fields, in order.
QString defaultFieldChildren()
{
    // Taken from KnownViewFields rather than written out, so a change to the default list changes
    // the expected text with it.
    QString children;
    for (const QString& field : KnownViewFields::DefaultViewFields()) {
        children += QStringLiteral("<field>%1</field>").arg(field);
    }
    return children;
}

// Expected in every open and reopen row, although no constructor argument supplies these values.
// They follow mailboxClass, and the order matters because whole texts are compared.
const char* const OpenAttributes = "sortField=\"INTERNALDATE\" sortOrder=\"asc\" hideDeleted=\"no\"";

} // namespace

class TestFolderViewRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void readSizeLimit_data();
    void readSizeLimit();
    void readIsWrittenAsTheElementWriterWritesIt_data();
    void readIsWrittenAsTheElementWriterWritesIt();
    void openKeepsTheLastReport();
    void openWithoutReportsKeepsZeros();
    void browseAndSyncDeliverWhileReceiverExists();
    void readDeliversMessages();
    void nullMailboxWritesAnEmptyView();
};

void TestFolderViewRequests::requests_data()
{
    // QtTest needs the columns before the first row is added.
    addRequestColumns();
    const QString open = QStringLiteral("<folderOpen id=\"ID\" mailbox=\"INBOX\" folder=\"INBOX-69915745-VIEW\" "
                                        "mailboxClass=\"\" %1>%2</folderOpen>")
                             .arg(QLatin1String(OpenAttributes), defaultFieldChildren());
    addRequestRow("open with the 17 default fields",
        tran_FolderOpen(QStringLiteral("INBOX"), QStringLiteral("INBOX-69915745-VIEW"), QString(), nullptr, nullptr),
        open, Transaction::High);
    // The replacement works on a copy and changes both the start and the end tag, since replace
    // acts on every occurrence.
    addRequestRow("reopen with the 17 default fields",
        tran_FolderReopen(QStringLiteral("INBOX"), QStringLiteral("INBOX-69915745-VIEW"), QString(), nullptr, nullptr),
        QString(open).replace(QLatin1String("folderOpen"), QLatin1String("folderReopen")), Transaction::High);
    // Given fields take the place of the default ones. Special characters are escaped in attribute
    // values and in the text of a field alike.
    addRequestRow("open with own fields and escaped values",
        tran_FolderOpen(QStringLiteral("R&D \"Lab\""), QStringLiteral("R&D-1-VIEW"), QStringLiteral("IPF.Task"),
            { QStringLiteral("Subject"), QStringLiteral("X-<odd>") }, nullptr, nullptr),
        QStringLiteral("<folderOpen id=\"ID\" mailbox=\"R&amp;D &quot;Lab&quot;\" folder=\"R&amp;D-1-VIEW\" "
                       "mailboxClass=\"IPF.Task\" %1><field>Subject</field><field>X-&lt;odd&gt;</field></folderOpen>")
            .arg(QLatin1String(OpenAttributes)),
        Transaction::High);
    // An explicit empty list means no fields at all, not the default ones, so the element closes
    // itself without children.
    addRequestRow("open without fields",
        tran_FolderOpen(
            QStringLiteral("A"), QStringLiteral("A-65-VIEW"), QStringLiteral("IPF.Note"), {}, nullptr, nullptr),
        QStringLiteral("<folderOpen id=\"ID\" mailbox=\"A\" folder=\"A-65-VIEW\" mailboxClass=\"IPF.Note\" %1/>")
            .arg(QLatin1String(OpenAttributes)),
        Transaction::High);
    // The blank becomes a hyphen in the view name, but the number still comes from the original
    // name: 97*31*31 + 32*31 + 98 = 94307, where 32 is the blank. Taking it from a-b would give
    // 94710 and point to another view.
    addRequestRow("browse by UID range",
        tran_FolderBrowse(Transaction::Low, mailbox(QStringLiteral("a b")), 101, 150, tran_FolderBrowse::ByUID, nullptr,
            nullptr, nullptr),
        QStringLiteral("<folderBrowse id=\"ID\" folder=\"a-b-94307-VIEW\"><UID from=\"101\" till=\"150\"/>"
                       "</folderBrowse>"),
        Transaction::Low);
    // Negative positions are written unchanged. The priority is the caller's choice for browse,
    // whereas the other requests in this table bring their own.
    addRequestRow("browse by index",
        tran_FolderBrowse(Transaction::High, mailbox(QStringLiteral("abc")), -10, -1, tran_FolderBrowse::ByIndex,
            nullptr, nullptr, nullptr),
        QStringLiteral("<folderBrowse id=\"ID\" folder=\"abc-96354-VIEW\"><index from=\"-10\" till=\"-1\"/>"
                       "</folderBrowse>"),
        Transaction::High);
    // The value 7 is forced in by a cast to show that a method other than ByUID falls back to
    // index and does not leave out the range.
    addRequestRow("browse with an unknown method reads by index",
        tran_FolderBrowse(Transaction::Normal, mailbox(QStringLiteral("abc")), 0, 49,
            static_cast<tran_FolderBrowse::BrowseMethod>(7), nullptr, nullptr, nullptr),
        QStringLiteral("<folderBrowse id=\"ID\" folder=\"abc-96354-VIEW\"><index from=\"0\" till=\"49\"/>"
                       "</folderBrowse>"),
        Transaction::Normal);
    addRequestRow("sync", tran_FolderSync(QStringLiteral("abc-96354-VIEW"), nullptr, nullptr, nullptr),
        QStringLiteral("<folderSync id=\"ID\" folder=\"abc-96354-VIEW\"/>"), Transaction::High);
    // This transaction takes no limit and sends -1. That differs from a limit of 0, which leaves
    // the attribute out.
    addRequestRow("read without a size limit",
        tran_FolderRead_2(QStringLiteral("abc-96354-VIEW"), 42, nullptr, nullptr, nullptr),
        QStringLiteral("<folderRead id=\"ID\" folder=\"abc-96354-VIEW\" UID=\"42\" totalSizeLimit=\"-1\"/>"),
        Transaction::Normal);
    // The slash turns into a hyphen, while the hash is again that of the unchanged name. It is
    // computed here with qHash, so the row holds for whatever value qHash gives.
    addRequestRow("close", tran_FolderClose(mailbox(QStringLiteral("Projects/2024")), nullptr, nullptr),
        QStringLiteral("<folderClose id=\"ID\" folder=\"Projects-2024-%1-VIEW\"/>")
            .arg(qHash(QStringLiteral("Projects/2024"))),
        Transaction::High);
    addRequestRow("expunge", tran_FolderExpunge(mailbox(QStringLiteral("abc")), nullptr, nullptr),
        QStringLiteral("<folderExpunge id=\"ID\" folder=\"abc-96354-VIEW\"/>"), Transaction::High);
}

void TestFolderViewRequests::requests()
{
    checkRequestRow();
}

// Apart from 0, the expected limits equal the given one times 1.5, rounded towards positive
// infinity: 3 gives 4.5 and so 5, while -1 gives -1.5 and so -1, and -3 gives -4.5 and so -4.
void TestFolderViewRequests::readSizeLimit_data()
{
    QTest::addColumn<int>("sizeLimit");
    QTest::addColumn<QString>("expected");

    const QString plain = QStringLiteral("<folderRead id=\"ID\" folder=\"V\" UID=\"7\"/>");
    // The largest int is passed to arg as text, since its result does not fit an int. The exact
    // product would be 3221225470.5; the expected 3221225472 is 1.5 times 2147483648, the value
    // the largest int takes in single precision.
    const QString limited = QStringLiteral("<folderRead id=\"ID\" folder=\"V\" UID=\"7\" totalSizeLimit=\"%1\"/>");
    QTest::newRow("0: no limit attribute") << 0 << plain;
    QTest::newRow("3 rounds up to 5") << 3 << limited.arg(5);
    QTest::newRow("100000") << 100000 << limited.arg(150000);
    QTest::newRow("-1 stays -1") << -1 << limited.arg(-1);
    QTest::newRow("-3 rounds up to -4") << -3 << limited.arg(-4);
    // Beyond the int range after scaling: written whole, not wrapped.
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << limited.arg(QStringLiteral("3221225472"));
}

void TestFolderViewRequests::readSizeLimit()
{
    QFETCH(int, sizeLimit);
    QFETCH(QString, expected);
    QCOMPARE(written(OutMsg_FolderRead(QStringLiteral("V"), 7, sizeLimit)), expected);
}

void TestFolderViewRequests::readIsWrittenAsTheElementWriterWritesIt_data()
{
    // The rows hold only the folder name, because the test works out the expected text itself with
    // the XML writer.
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain view name") << QStringLiteral("Calendar-1234-VIEW");
    QTest::newRow("the five special characters") << QStringLiteral("a&b<c>d\"e'f");
    QTest::newRow("tab, line feed and carriage return") << QStringLiteral("a\tb\nc\rd");
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Kalender-\u00e9t\u00e9-\U0001F4C5");
    QTest::newRow("empty") << QString();
    // The element takes its values as null-terminated strings, so cd is lost there, and the
    // directly written text has to stop after ab as well.
    QTest::newRow("a null character ends the value") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
}

// The read is written straight as text: the same text as its element built by the element
// hook and written by the XML writer.
void TestFolderViewRequests::readIsWrittenAsTheElementWriterWritesIt()
{
    QFETCH(QString, folder);
    // One object serves both sides of the comparison, so both texts carry the same id.
    const OutMsg_FolderRead read(folder, 42, 100);
    XMLNode element = XMLNode::createXMLTopNode("folderRead");
    // The id has to be added before applyToXML, because attributes are written in the order they
    // were added. The UTF-8 bytes live only until the end of this statement, so the element must
    // keep its own copy.
    element.addAttribute("id", read.id().toUtf8().constData());
    read.applyToXML(element);
    int size = 0;
    XMLSTR text = element.createXMLString(0, &size);
    const QString expected = QString::fromUtf8(text, size);
    // The writer's buffer belongs to the caller. It is freed after the copy into expected and
    // before QCOMPARE, which leaves the function when the texts differ.
    XMLNode::freeXMLString(text);
    QCOMPARE(read.toString(), expected);
}

void TestFolderViewRequests::openKeepsTheLastReport()
{
    auto receiver = std::make_unique<QObject>();
    tran_FolderOpen open(QStringLiteral("INBOX"), QStringLiteral("V"), QString(), receiver.get(), nullptr);
    receiver.reset(); // collected whether or not a receiver exists
    feed(open,
        { "<folderReport folder=\"V\" mode=\"init\" messages=\"10\" unseen=\"2\" UIDValidity=\"5\" "
          "UIDNext=\"11\" rights=\"lr\"/>",
            "<folderMessage folder=\"V\" UID=\"3\"/>",
            "<folderReport folder=\"V\" mode=\"init\" messages=\"12\" UIDNext=\"13\" rights=\"lrsw\"/>" });
    complete(open);
    QCOMPARE(open.messages(), 12);
    QCOMPARE(open.uidNext(), 13);
    // The second report replaces the first as a whole and is not merged with it: it has no
    // UIDValidity or unseen, so the earlier 5 and 2 fall back to 0.
    QCOMPARE(open.uidValidity(), 0);
    QCOMPARE(open.unseen(), 0);
    QCOMPARE(open.rights(), int(Kestrune::Environment::fromQString(QStringLiteral("lrsw"))));

    // Reopen collects in the same way without ever having had a receiver, and its values can be
    // read before the transaction is completed.
    tran_FolderReopen reopen(QStringLiteral("INBOX"), QStringLiteral("V"), QString(), nullptr, nullptr);
    feed(reopen, { "<folderReport folder=\"V\" messages=\"4\" unseen=\"1\" UIDValidity=\"9\" UIDNext=\"5\"/>" });
    QCOMPARE(reopen.messages(), 4);
    QCOMPARE(reopen.unseen(), 1);
    QCOMPARE(reopen.uidValidity(), 9);
}

void TestFolderViewRequests::openWithoutReportsKeepsZeros()
{
    int finished = 0;
    QObject receiver;
    tran_FolderOpen open(
        QStringLiteral("INBOX"), QStringLiteral("V"), QString(), &receiver, [&finished](Transaction* transaction) {
            auto* opened = static_cast<tran_FolderOpen*>(transaction);
            // A failing QCOMPARE leaves only the lambda. The counter is then not raised, so the
            // check after complete fails too.
            QCOMPARE(
                opened->messages() + opened->unseen() + opened->uidNext() + opened->uidValidity() + opened->rights(),
                0);
            ++finished;
        });
    complete(open);
    QCOMPARE(finished, 1);
}

void TestFolderViewRequests::browseAndSyncDeliverWhileReceiverExists()
{
    QList<int> browsed;
    QList<int> synced;
    auto receiver = std::make_unique<QObject>();
    tran_FolderBrowse browse(
        Transaction::Normal, mailbox(QStringLiteral("abc")), 1, 2, tran_FolderBrowse::ByIndex,
        [&browsed](QSharedPointer<InMsg_FolderReport> report) { browsed.append(report->uid()); }, receiver.get(),
        nullptr);
    tran_FolderSync sync(
        QStringLiteral("abc-96354-VIEW"),
        [&synced](QSharedPointer<InMsg_FolderReport> report) { synced.append(report->uid()); }, receiver.get(),
        nullptr);
    QCOMPARE(browse.min(), 1);
    QCOMPARE(browse.max(), 2);

    // The folderMessage between the two reports is skipped by its type, so 99 must not appear
    // among the browsed UIDs.
    feed(browse, { "<folderReport UID=\"10\"/>", "<folderMessage UID=\"99\"/>", "<folderReport UID=\"11\"/>" });
    feed(sync, { "<folderReport mode=\"removed\" UID=\"3\"/>" });
    // Both transactions share this receiver, so destroying it silences both callbacks: 12 and 4
    // are fed but not delivered.
    receiver.reset();
    feed(browse, { "<folderReport UID=\"12\"/>" });
    feed(sync, { "<folderReport mode=\"added\" UID=\"4\"/>" });
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(browsed, (QList<int> { 10, 11 }));
    QCOMPARE(synced, (QList<int> { 3 }));
}

void TestFolderViewRequests::readDeliversMessages()
{
    QStringList parts;
    QObject receiver;
    tran_FolderRead_2 read(
        QStringLiteral("V"), 42,
        [&parts](QSharedPointer<InMsg_FolderMessage> message) { parts.append(message->partId()); }, &receiver, nullptr);
    QCOMPARE(read.uid(), 42);
    // Here the roles are reversed: messages are delivered in the order they arrive, and the report
    // is skipped although its UID is the one requested.
    feed(read,
        { "<folderMessage folder=\"V\" UID=\"42\" partID=\"1\"/>", "<folderReport UID=\"42\"/>",
            "<folderMessage folder=\"V\" UID=\"42\" partID=\"2\"/>" });
    QCOMPARE(parts, (QStringList { "1", "2" }));
}

void TestFolderViewRequests::nullMailboxWritesAnEmptyView()
{
    // Has to be set up before the transaction is made. The text must match the warning exactly,
    // and the test also fails if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"mailbox\" ' is null!");
    const tran_FolderClose close(nullptr, nullptr, nullptr);
    QCOMPARE(written(close), QStringLiteral("<folderClose id=\"ID\" folder=\"\"/>"));
}

QTEST_GUILESS_MAIN(TestFolderViewRequests)
#include "tst_folderviewrequests.moc"
