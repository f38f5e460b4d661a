/*
 * Checks the messages that describe mailboxes and the requests that list, create, rename, empty
 * and subscribe to them. Incoming XML is parsed into typed messages and compared attribute by
 * attribute, while outgoing requests are compared as text together with their priority. The last
 * three tests feed replies into live listings. A callback runs only while its receiver exists, but
 * the names and owners a listing gathers in itself do not depend on one.
 */
#include "../CatalogueTestSupport.h"
#include "ACL/ACLType.h"
#include "Transactions/MailboxMessages.h"

#include <QtTest/QtTest>
#include <memory>

using namespace CatalogueTest;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;

class TestMailboxMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mailbox_data();
    void mailbox();
    void mailboxNameMessages_data();
    void mailboxNameMessages();
    void requests_data();
    void requests();
    void listingDeliversWhileReceiverExists();
    void filteredListingCollectsWithoutReceiver();
    void subscriptionsCollectOwners();
};

void TestMailboxMessages::mailbox_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mailboxClass");
    QTest::addColumn<int>("rights");
    QTest::addColumn<QList<int>>("numbers"); // size, messages, unseen, UIDVALIDITY, UIDNEXT
    QTest::addColumn<bool>("encrypted");

    // The eight letters of lrswdica in the first row stand for these eight flags. Starting from
    // ACLTypes makes each further | combine flags.
    const int owner = int(ACLTypes(ACLType::Lookup) | ACLType::Read | ACLType::Seen | ACLType::Write | ACLType::Delete
        | ACLType::Insert | ACLType::Create | ACLType::Admin);
    QTest::newRow("full listing entry") << QByteArray(
        "<mailbox id=\"3\" mailbox=\"Projects/2024\" Class=\"IPF.Appointment\" rights=\"lrswdica\" "
        "Size=\"20480\" MESSAGES=\"12\" UNSEEN=\"3\" UIDVALIDITY=\"1700000000\" UIDNEXT=\"57\" "
        "Encrypted=\"YES\"/>") << QStringLiteral("Projects/2024")
                                        << QStringLiteral("IPF.Appointment") << owner
                                        << QList<int> { 20480, 12, 3, 1700000000, 57 } << true;
    QTest::newRow("shared mailbox with UTF-8 name")
        << QByteArray("<mailbox id=\"3\" mailbox=\"~anna/Входящие\" Class=\"IPF.Contact\" rights=\"lr\"/>")
        << QStringLiteral("~anna/Входящие") << QStringLiteral("IPF.Contact")
        << int(ACLTypes(ACLType::Lookup) | ACLType::Read) << QList<int> { 0, 0, 0, 0, 0 } << false;
    // The value is compared without regard to case, so yes counts like YES. The next row shows
    // that 1 does not count as yes.
    QTest::newRow("encrypted in small letters")
        << QByteArray("<mailbox mailbox=\"A\" Encrypted=\"yes\"/>") << QStringLiteral("A") << QString() << 0
        << QList<int> { 0, 0, 0, 0, 0 } << true;
    QTest::newRow("encrypted 1 is no") << QByteArray("<mailbox mailbox=\"A\" Encrypted=\"1\"/>") << QStringLiteral("A")
                                       << QString() << 0 << QList<int> { 0, 0, 0, 0, 0 } << false;
    // Reading stops at the first character that is not part of a number: 12kb gives 12, a leading
    // blank is skipped, and x9 or an empty value gives 0. A folder search result is stricter and
    // turns 1x into 0.
    QTest::newRow("malformed numbers read their digits")
        << QByteArray("<mailbox mailbox=\"A\" Size=\"12kb\" MESSAGES=\"\" UNSEEN=\"-2\" UIDVALIDITY=\" 7\" "
                      "UIDNEXT=\"x9\"/>")
        << QStringLiteral("A") << QString() << 0 << QList<int> { 12, 0, -2, 7, 0 } << false;
    // None of these spellings is read, so the class stays empty and the numbers stay 0.
    // UIDValidity is how a folderReport spells it, while a mailbox entry needs UIDVALIDITY.
    QTest::newRow("attribute names are case-sensitive")
        << QByteArray("<mailbox mailbox=\"A\" class=\"IPF.Task\" size=\"5\" messages=\"4\" UIDValidity=\"9\"/>")
        << QStringLiteral("A") << QString() << 0 << QList<int> { 0, 0, 0, 0, 0 } << false;
    QTest::newRow("no attributes") << QByteArray("<mailbox/>") << QString() << QString() << 0
                                   << QList<int> { 0, 0, 0, 0, 0 } << false;
}

void TestMailboxMessages::mailbox()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, name);
    QFETCH(QString, mailboxClass);
    QFETCH(int, rights);
    QFETCH(QList<int>, numbers);
    QFETCH(bool, encrypted);

    const auto entry = read<InMsg_Mailbox>(xml);
    QVERIFY(entry);
    // This is the name of the XML element. The mailbox's own name, held in the column called name,
    // comes from getMailbox.
    QCOMPARE(entry->name(), QStringLiteral("mailbox"));
    QCOMPARE(entry->getMailbox(), name);
    QCOMPARE(entry->getMailboxClass(), mailboxClass);
    QCOMPARE(entry->getMailboxRights(), rights);
    // The order must match the numbers column. From here on the name read means this list and
    // hides the function template used above to parse the entry.
    const QList<int> read { entry->getMailboxSize(), entry->getMessages(), entry->getUnseenMessages(),
        entry->getUIDValidity(), entry->getUIDNext() };
    QCOMPARE(read, numbers);
    QCOMPARE(entry->hasEncrypt(), encrypted);
}

void TestMailboxMessages::mailboxNameMessages_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("mailbox");

    QTest::newRow("modified") << QByteArray("<mailboxModified mailbox=\"INBOX/Отчёты\"/>")
                              << QStringLiteral("INBOX/Отчёты");
    QTest::newRow("modified without mailbox") << QByteArray("<mailboxModified/>") << QString();
    QTest::newRow("subscription") << QByteArray("<mailboxSubscription id=\"8\" mailbox=\"~bob/Calendar\"/>")
                                  << QStringLiteral("~bob/Calendar");
    QTest::newRow("subscription without mailbox") << QByteArray("<mailboxSubscription id=\"8\"/>") << QString();
}

// One table serves two message classes: the parsed message is tried as a modification first and as
// a subscription otherwise. Anything else ends at the QVERIFY in the second branch.
void TestMailboxMessages::mailboxNameMessages()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, mailbox);

    // The namespace is needed here: the new variable's name is already in scope in its own
    // initializer and would hide the function.
    const auto message = CatalogueTest::message(xml);
    QVERIFY(message);
    if (const auto modified = message.dynamicCast<InMsg_MailboxModified>()) {
        QCOMPARE(modified->mailbox(), mailbox);
    } else {
        const auto subscription = message.dynamicCast<InMsg_MailboxSubscription>();
        QVERIFY(subscription);
        QCOMPARE(subscription->mailbox(), mailbox);
    }
}

// In this table the requests that only list have normal priority, and those that change something
// have high priority.
void TestMailboxMessages::requests_data()
{
    addRequestColumns();
    addRequestRow("list with filter",
        tran_MailboxList(QStringLiteral("Projects/2024"), QStringLiteral("IPF.Note"), true, nullptr, nullptr, nullptr),
        "<mailboxList id=\"ID\" filter=\"Projects/2024\" pureFolder=\"yes\" mailboxClass=\"IPF.Note\"/>",
        Transaction::Normal);
    // Without a filter argument the first text is the class, and the filter is written as *. The
    // two constructors differ only in the number of texts before the flag, so a text left out
    // still compiles but changes its meaning.
    addRequestRow("list all of a class",
        tran_MailboxList(QStringLiteral("IPF.Contact"), false, nullptr, nullptr, nullptr),
        "<mailboxList id=\"ID\" filter=\"*\" pureFolder=\"no\" mailboxClass=\"IPF.Contact\"/>", Transaction::Normal);
    addRequestRow("list with empty class", tran_MailboxList(QString(), false, nullptr, nullptr, nullptr),
        "<mailboxList id=\"ID\" filter=\"*\" pureFolder=\"no\" mailboxClass=\"\"/>", Transaction::Normal);
    // Writes the same element as the plain listing but has no pureFolder attribute.
    addRequestRow("filtered list",
        tran_FilteredMailboxList(QStringLiteral("~anna/*"), QStringLiteral("IPF.Task"), nullptr, nullptr),
        "<mailboxList id=\"ID\" filter=\"~anna/*\" mailboxClass=\"IPF.Task\"/>", Transaction::Normal);
    // The constructor takes the class first, while the XML has the mailbox name first. Both are
    // plain texts, so swapping them would compile and only this comparison would show it.
    addRequestRow("create: name before class",
        tran_MailboxCreate(QStringLiteral("IPF.Appointment"), QStringLiteral("Calendar"), nullptr, nullptr),
        "<mailboxCreate id=\"ID\" mailbox=\"Calendar\" mailboxClass=\"IPF.Appointment\"/>", Transaction::High);
    // No argument asks for children; the attribute is written without one.
    addRequestRow("rename with children",
        tran_MailboxRename(QStringLiteral("Old & \"quoted\""), QStringLiteral("New <name>"), nullptr, nullptr),
        "<mailboxRename id=\"ID\" mailbox=\"Old &amp; &quot;quoted&quot;\" newName=\"New &lt;name&gt;\" "
        "children=\"true\"/>",
        Transaction::High);
    // The filter is fixed and covers names that start with ~ and have a part after a slash, the
    // form of other users' mailboxes in these tests.
    addRequestRow("subscription list", tran_MailboxSubList(nullptr, nullptr, nullptr),
        "<mailboxSubList id=\"ID\" filter=\"~*/%\"/>", Transaction::Normal);
    addRequestRow("subscribe two",
        tran_MailboxSubUpdate(
            { QStringLiteral("~anna/INBOX"), QStringLiteral("~bob/Calendar") }, true, nullptr, nullptr),
        "<mailboxSubUpdate id=\"ID\"><mailboxSubscription mailbox=\"~anna/INBOX\" mode=\"add\"/>"
        "<mailboxSubscription mailbox=\"~bob/Calendar\" mode=\"add\"/></mailboxSubUpdate>",
        Transaction::High);
    // Removal is expressed by leaving the mode attribute out, not by a value of its own.
    addRequestRow("unsubscribe two: no mode",
        tran_MailboxSubUpdate(
            { QStringLiteral("~anna/INBOX"), QStringLiteral("~bob/Calendar") }, false, nullptr, nullptr),
        "<mailboxSubUpdate id=\"ID\"><mailboxSubscription mailbox=\"~anna/INBOX\"/>"
        "<mailboxSubscription mailbox=\"~bob/Calendar\"/></mailboxSubUpdate>",
        Transaction::High);
    // An empty list still produces a request, only without children.
    addRequestRow("subscribe none", tran_MailboxSubUpdate({}, true, nullptr, nullptr), "<mailboxSubUpdate id=\"ID\"/>",
        Transaction::High);
    addRequestRow("empty mailbox", tran_EmptyMailbox(QStringLiteral("Trash"), nullptr, nullptr),
        "<emptyMailbox id=\"ID\" mailbox=\"Trash\" duration=\"0\"/>", Transaction::High);
}

void TestMailboxMessages::requests()
{
    checkRequestRow();
}

void TestMailboxMessages::listingDeliversWhileReceiverExists()
{
    QStringList seen;
    int finished = 0;
    auto receiver = std::make_unique<QObject>();
    tran_MailboxList listing(
        QStringLiteral("IPF.Note"), false,
        [&seen](QSharedPointer<InMsg_Mailbox> mailbox) { seen.append(mailbox->getMailbox()); }, receiver.get(),
        [&finished](Transaction*) { ++finished; });
    // The subscription between the two entries has a mailbox attribute as well, but it is not a
    // listing entry and must not reach the callback.
    feed(listing,
        { "<mailbox id=\"1\" mailbox=\"INBOX\"/>", "<mailboxSubscription id=\"1\" mailbox=\"~x/y\"/>",
            "<mailbox id=\"1\" mailbox=\"Sent\"/>" });
    complete(listing);
    QCOMPARE(seen, (QStringList { "INBOX", "Sent" }));
    QCOMPARE(finished, 1);

    // Made while the receiver still lives, so that it loses one it really had. After the reset,
    // get() would return null and this would test a listing without a receiver.
    tran_MailboxList orphan(
        QStringLiteral("IPF.Note"), false,
        [&seen](QSharedPointer<InMsg_Mailbox> mailbox) { seen.append(mailbox->getMailbox()); }, receiver.get(),
        nullptr);
    receiver.reset();
    feed(orphan, { "<mailbox id=\"2\" mailbox=\"Drafts\"/>" });
    // Still the two names from the first listing, since Drafts came after the receiver was gone.
    QCOMPARE(seen.size(), 2);
}

void TestMailboxMessages::filteredListingCollectsWithoutReceiver()
{
    auto receiver = std::make_unique<QObject>();
    tran_FilteredMailboxList listing(QStringLiteral("~anna/*"), QStringLiteral("IPF.Note"), receiver.get(), nullptr);
    // Unlike the callback of tran_MailboxList, collecting into the transaction itself goes on
    // after the receiver is destroyed.
    receiver.reset();
    feed(listing,
        { "<mailbox mailbox=\"~anna/INBOX\"/>", "<mailbox mailbox=\"~anna/Sent\"/>",
            "<mailbox mailbox=\"~anna/INBOX\"/>", "<mailboxModified mailbox=\"~anna/Other\"/>" });
    complete(listing);
    // Names are kept in order of arrival and duplicates are not removed, so ~anna/INBOX appears
    // twice. The mailboxModified message adds nothing.
    QCOMPARE(listing.folders(), (QVector<QString> { "~anna/INBOX", "~anna/Sent", "~anna/INBOX" }));
    QCOMPARE(listing.filter(), QStringLiteral("~anna/*"));
}

void TestMailboxMessages::subscriptionsCollectOwners()
{
    QStringList names;
    QObject receiver;
    tran_MailboxSubList listing([&names](const QString& name) { names.append(name); }, &receiver, nullptr);
    // Two entries belong to alice, one of them with a second slash, to show that the name is cut
    // at the first slash and that an owner is stored once.
    feed(listing,
        { "<mailboxSubscription mailbox=\"~alice/INBOX\"/>", "<mailboxSubscription mailbox=\"~alice/Calendar/Work\"/>",
            "<mailboxSubscription mailbox=\"INBOX\"/>", "<mailbox mailbox=\"~carol/INBOX\"/>" });
    // The callback receives whole names, including the one without an owner. The mailbox element
    // is skipped, so carol appears neither here nor among the users.
    QCOMPARE(names, (QStringList { "~alice/INBOX", "~alice/Calendar/Work", "INBOX" }));
    // The part before the first "/" without its first character; an entry without "/" is cut the same way.
    QCOMPARE(listing.users(), (QSet<QString> { "alice", "NBOX" }));

    // Owners are gathered even with neither callback nor receiver, so a caller can simply ask for
    // users() afterwards.
    tran_MailboxSubList silent(nullptr, nullptr, nullptr);
    feed(silent, { "<mailboxSubscription mailbox=\"~dan/Tasks\"/>" });
    QCOMPARE(silent.users(), (QSet<QString> { "dan" }));
}

QTEST_GUILESS_MAIN(TestMailboxMessages)
#include "tst_mailboxmessages.moc"
