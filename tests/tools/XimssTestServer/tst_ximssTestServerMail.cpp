// The server's mail store over real HTTP on loopback: mailboxes, folder
// views, messages, submission, preferences and status.

#include "FixtureServer.h"
#include "XimssReplies.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QtTest>

using namespace XimssTest;

namespace {

// The login names double as keys of the server's accounts and as the local parts of the addresses
// in the tests, so they have to agree with the fixture.
const QString Alice = QStringLiteral("alice");
const QString Bob = QStringLiteral("bob");
// The client picks the name of a view when it opens a folder. Later requests and the MIME download
// paths address the folder by this name, not by the mailbox.
const QByteArray InboxView = "INBOX-69819-VIEW";
// A view reports just the fields it was opened with, so a test that checks a field needs it in
// this list. Pty is asked for each message but is left out of the report when the message has no
// priority.
const QByteArray Fields = "<field>Subject</field><field>E-From</field><field>E-To</field><field>FLAGS</field>"
                          "<field>INTERNALDATE</field><field>SIZE</field><field>Message-ID</field>"
                          "<field>Pty</field><field>ORIGUID</field>";

// The default id is 1, so requests put behind this one in the same package start at 2. A test with
// two sessions passes its own view name to tell the notifications apart.
QByteArray openInbox(const QByteArray& id = "1", const QByteArray& view = InboxView)
{
    // The XIMSS wrapper is left to sync(), so the text can be joined with further requests. Sorted
    // by date upwards, the fixture's three messages have the indexes 0 to 2 for the UIDs 1 to 3.
    return "<folderOpen id=\"" + id + "\" mailbox=\"INBOX\" folder=\"" + view
        + "\" mailboxClass=\"\" sortField=\"INTERNALDATE\" sortOrder=\"asc\" hideDeleted=\"no\">" + Fields
        + "</folderOpen>";
}

/// The "EMail" element of the first "folderMessage" of a reply.
XmlElement readEmail(const XmlElement& root)
{
    // Returns a copy, or an empty element when there is no message or it has no EMail child.
    // Callers keep the copy in a variable, since the pointers they take with firstChild() point
    // into it.
    for (const XmlElement& child : root.children()) {
        if (child.name() == QLatin1String("folderMessage")) {
            const XmlElement* email = child.firstChild(QStringLiteral("EMail"));
            return email ? *email : XmlElement();
        }
    }
    return XmlElement();
}

/// "UID:mode" per folder report, for one comparison of a whole reply.
QStringList reportSummary(const XmlElement& root)
{
    // A missing attribute reads as an empty text. The summary of a folderOpen therefore gives ":",
    // a browsed message "3:", and a change found by folderSync "1:removed".
    QStringList items;
    for (const XmlElement& report : elements(root, QStringLiteral("folderReport"))) {
        items.append(
            report.attribute(QStringLiteral("UID")) + QLatin1Char(':') + report.attribute(QStringLiteral("mode")));
    }
    return items;
}

// The mailbox must exist, for the optional is read without a check. The UIDs come in the order of
// storage, which is the order the expected lists are written in.
QList<int> uidsOf(const std::optional<Mailbox>& mailbox)
{
    QList<int> uids;
    for (const StoredMessage& message : mailbox->messages) {
        uids.append(message.uid);
    }
    return uids;
}

} // namespace

// The tests talk to the server as a client does, through sync() for requests and poll() for what
// the server reports unasked. They then look into the store through m_server, so that a right
// answer with a wrong effect is noticed as well.
class XimssTestServerMailTest : public FixtureServerTest
{
    Q_OBJECT

private:
    // The leading colons are needed: inside the class this member hides the free function of the
    // same name. Each call opens a new session, and several tests use two of them for one account.
    QString logIn() { return ::logIn(*m_client, m_base, Alice, QStringLiteral("alice-password")); }
    // Sends all requests in one package and returns the whole reply. Tests put several requests
    // into one call where a later one depends on an earlier one, and tell the answers apart by
    // their ids.
    XmlElement sync(const QString& sessionId, const QByteArray& requests)
    {
        const HttpResult result
            = m_client->post(sessionUrl(m_base, sessionId, QStringLiteral("sync")), "<XIMSS>" + requests + "</XIMSS>");
        return result.xml();
    }
    // Two calls in a row differ: the second one no longer shows what the first returned. Tests
    // count on this when they expect exactly one notification.
    XmlElement poll(const QString& sessionId)
    {
        // Acknowledges everything handed out before, so each poll shows only what is new.
        return m_client->get(pollUrl(m_base, sessionId, 0, std::numeric_limits<int>::max())).xml();
    }

private Q_SLOTS:
    void mailboxListShowsCountsClassesAndSharedFolders_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QStringList>("names");
        // The star also matches names behind a slash, as Projects/Maerlune shows. Projects itself
        // is missing, because it only holds other mailboxes and the row asks for no pure folders.
        QTest::newRow("everything without pure folders")
            << QByteArray("filter=\"*\" pureFolder=\"no\"")
            << QStringList { "Contacts", "Drafts", "INBOX", "Junk", "Projects/Maerlune", "Sent", "Trash", "Vault" };
        // The percent sign stops at the slash, so Projects appears, now that pure folders are
        // wanted, and its child does not.
        QTest::newRow("top level with pure folders")
            << QByteArray("filter=\"%\" pureFolder=\"yes\"")
            << QStringList { "Contacts", "Drafts", "INBOX", "Junk", "Projects", "Sent", "Trash", "Vault" };
        QTest::newRow("one class") << QByteArray("filter=\"*\" mailboxClass=\"IPF.Contact\"")
                                   << QStringList { "Contacts" };
        // The prefix with the tilde names the owner. Bob's mailbox Private stays out of the list,
        // since alice has no rights to it.
        QTest::newRow("another account's shared folders only")
            << QByteArray("filter=\"~bob/*\"") << QStringList { "~bob/Shared" };
        // An account that does not exist gives an empty list and still the answer 0, so the
        // listing does not tell a missing account from one that shares nothing.
        QTest::newRow("unknown owner") << QByteArray("filter=\"~mallory/*\"") << QStringList {};
    }

    void mailboxListShowsCountsClassesAndSharedFolders()
    {
        QFETCH(QByteArray, request);
        QFETCH(QStringList, names);
        const XmlElement root = sync(logIn(), "<mailboxList id=\"1\" " + request + "/>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        QStringList listed;
        for (const XmlElement& mailbox : elements(root, QStringLiteral("mailbox"))) {
            listed.append(mailbox.attribute(QStringLiteral("mailbox")));
        }
        // The lists are compared with their order, so the server has to list the mailboxes by
        // name.
        QCOMPARE(listed, names);
    }

    void mailboxAttributesAreThoseOfTheListing()
    {
        // Alice's own mailboxes and those of bob come back in one reply. Their names cannot clash
        // in the map, because bob's carry the prefix "~bob/".
        const XmlElement root = sync(logIn(),
            "<mailboxList id=\"1\" filter=\"*\" pureFolder=\"yes\"/>"
            "<mailboxList id=\"2\" filter=\"~bob/%\"/>");
        QMap<QString, XmlElement> byName;
        for (const XmlElement& mailbox : elements(root, QStringLiteral("mailbox"))) {
            byName.insert(mailbox.attribute(QStringLiteral("mailbox")), mailbox);
        }
        const XmlElement inbox = byName.value(QStringLiteral("INBOX"));
        QCOMPARE(inbox.attribute(QStringLiteral("MESSAGES")), QStringLiteral("3"));
        QCOMPARE(inbox.attribute(QStringLiteral("UNSEEN")), QStringLiteral("2"));
        QCOMPARE(inbox.attribute(QStringLiteral("UIDVALIDITY")), QStringLiteral("501"));
        // Three messages hold the UIDs 1 to 3, so the next one to be given out is 4.
        QCOMPARE(inbox.attribute(QStringLiteral("UIDNEXT")), QStringLiteral("4"));
        QCOMPARE(inbox.attribute(QStringLiteral("rights")), QStringLiteral("lrswdica"));
        // An absent attribute and an empty one both pass here, because a null QString equals an
        // empty one.
        QCOMPARE(inbox.attribute(QStringLiteral("Class")), QString());
        QVERIFY(!inbox.hasAttribute(QStringLiteral("Encrypted")));
        QCOMPARE(byName.value(QStringLiteral("Vault")).attribute(QStringLiteral("Encrypted")), QStringLiteral("YES"));
        QVERIFY(!byName.value(QStringLiteral("Projects")).hasAttribute(QStringLiteral("MESSAGES")));
        // For a mailbox of another account the listing shows the rights of the one who asks, not
        // those of its owner.
        QCOMPARE(
            byName.value(QStringLiteral("~bob/Shared")).attribute(QStringLiteral("rights")), QStringLiteral("lrs"));
        QVERIFY(!byName.contains(QStringLiteral("~bob/Private")));
    }

    void mailboxCreateRenameAndRemoveChangeTheStore()
    {
        // Both sessions belong to alice. The second one does nothing itself and serves to show
        // what the server tells the other clients of an account.
        const QString id = logIn();
        const QString other = logIn();
        // The requests build on each other and must be carried out in this order. Work and its
        // child Old are created, the second Work is refused with 409, the rename turns the pair
        // into Job and Job/Old, and the removal of Job alone then fails because of the child.
        XmlElement root = sync(id,
            "<mailboxCreate id=\"1\" mailbox=\"Work\" mailboxClass=\"\"/>"
            "<mailboxCreate id=\"2\" mailbox=\"Work/Old\" mailboxClass=\"\"/>"
            "<mailboxCreate id=\"3\" mailbox=\"Work\" mailboxClass=\"\"/>"
            "<mailboxRename id=\"4\" mailbox=\"Work\" newName=\"Job\" children=\"true\"/>"
            "<mailboxRemove id=\"5\" mailbox=\"Job\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("409"));
        QCOMPARE(responseOf(root, QStringLiteral("4")), QStringLiteral("0"));
        QVERIFY(m_server->mailbox(Alice, QStringLiteral("Job/Old")));
        QVERIFY(!m_server->mailbox(Alice, QStringLiteral("Work")));
        QCOMPARE(responseOf(root, QStringLiteral("5")), QStringLiteral("409")); // it has a child
        // With children set to yes the same removal goes through and takes Job/Old along.
        root = sync(id, "<mailboxRemove id=\"6\" mailbox=\"Job\" children=\"yes\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("6")), QStringLiteral("0"));
        QVERIFY(!m_server->mailbox(Alice, QStringLiteral("Job/Old")));
        // The account's other session hears of every mailbox that changed.
        QStringList modified;
        for (const XmlElement& message : elements(poll(other), QStringLiteral("mailboxModified"))) {
            modified.append(message.attribute(QStringLiteral("mailbox")));
        }
        // Each name appears once, at the place of its first change. Work was created and renamed,
        // Job came from the rename and was removed, and yet neither is reported twice.
        QCOMPARE(modified, QStringList({ "Work", "Work/Old", "Job", "Job/Old" }));
    }

    void subscriptionsAreKept()
    {
        // The element with the mode "add" is the only one that ends up in the list. The one
        // without a mode leaves ~bob/Shared unsubscribed, although the update as a whole is
        // answered with 0.
        const QString id = logIn();
        XmlElement root = sync(id,
            "<mailboxSubUpdate id=\"1\"><mailboxSubscription mailbox=\"~carol@example.test/INBOX\" mode=\"add\"/>"
            "<mailboxSubscription mailbox=\"~bob/Shared\"/></mailboxSubUpdate>"
            "<mailboxSubList id=\"2\" filter=\"~*/%\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        const QVector<XmlElement> listed = elements(root, QStringLiteral("mailboxSubscription"));
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().attribute(QStringLiteral("mailbox")), QStringLiteral("~carol@example.test/INBOX"));
    }

    void aclGrantsAnotherAccountAccess()
    {
        // A session opened directly at the server needs no password of bob's in this test.
        const QString bob = m_server->openSession(Bob);
        // The list request stands between a good update and a bad one. It shows that the grant has
        // taken effect within the same package, while "lq" is refused with 400 for a right the
        // server does not know.
        XmlElement root = sync(bob,
            "<mailboxACLUpdate id=\"1\" mailbox=\"Private\"><aclElem pattern=\"alice@example.test\">lr</aclElem>"
            "</mailboxACLUpdate><mailboxACLList id=\"2\" mailbox=\"Private\"/>"
            "<mailboxACLUpdate id=\"3\" mailbox=\"Private\"><aclElem pattern=\"x\">lq</aclElem></mailboxACLUpdate>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        const XmlElement acl = elements(root, QStringLiteral("mailboxACL")).value(0);
        QCOMPARE(acl.children().size(), 1);
        QCOMPARE(acl.children().first().attribute(QStringLiteral("pattern")), QStringLiteral("alice@example.test"));
        QCOMPARE(acl.children().first().text(), QStringLiteral("lr"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("400"));

        // Before the grant Private was hidden from alice. Now it is listed for her, but "lr" does
        // not let her read who else has rights to it, hence the 403.
        root = sync(logIn(),
            "<mailboxList id=\"1\" filter=\"~bob/Private\"/>"
            "<mailboxACLList id=\"2\" mailbox=\"~bob/Private\"/>");
        QCOMPARE(elements(root, QStringLiteral("mailbox")).size(), 1);
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("403"));
    }

    void folderOpenReportsTheViewAndRefusesASecondOpen()
    {
        const QString id = logIn();
        // Both requests use the same view name, and only the first may succeed. The second gives
        // no report of its own, so a single folderReport is in the reply.
        const XmlElement root = sync(id, openInbox("1") + openInbox("2"));
        const QVector<XmlElement> reports = elements(root, QStringLiteral("folderReport"));
        QCOMPARE(reports.size(), 1);
        const XmlElement& report = reports.first();
        QCOMPARE(report.attribute(QStringLiteral("folder")), QString::fromLatin1(InboxView));
        QCOMPARE(report.attribute(QStringLiteral("messages")), QStringLiteral("3"));
        QCOMPARE(report.attribute(QStringLiteral("unseen")), QStringLiteral("2"));
        QCOMPARE(report.attribute(QStringLiteral("UIDValidity")), QStringLiteral("501"));
        QCOMPARE(report.attribute(QStringLiteral("UIDNext")), QStringLiteral("4"));
        QCOMPARE(report.attribute(QStringLiteral("rights")), QStringLiteral("lrswdica"));
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("409"));
        // The answer to the second request is the last element of the reply, so its error text can
        // be read from there.
        QCOMPARE(root.children().last().attribute(QStringLiteral("errorText")),
            QStringLiteral("folder has already been opened"));
    }

    void folderBrowseReportsTheRequestedFields()
    {
        const QString id = logIn();
        const XmlElement root = sync(id,
            openInbox() + "<folderBrowse id=\"2\" folder=\"" + InboxView
                + "\"><index from=\"0\" till=\"49\"/></folderBrowse>");
        const QVector<XmlElement> reports = elements(root, QStringLiteral("folderReport"));
        // The window asks for the indexes 0 to 49. That it reaches past the end is no error; the
        // messages that exist are reported.
        QCOMPARE(reports.size(), 4); // the open's summary and three messages
        const XmlElement& first = reports.at(1);
        QCOMPARE(first.attribute(QStringLiteral("index")), QStringLiteral("0"));
        QCOMPARE(first.attribute(QStringLiteral("UID")), QStringLiteral("1"));
        QCOMPARE(childText(first, QStringLiteral("Subject")), QStringLiteral("Welcome"));
        QCOMPARE(childText(first, QStringLiteral("FLAGS")), QStringLiteral("Seen"));
        QCOMPARE(childText(first, QStringLiteral("INTERNALDATE")), QStringLiteral("20240108T090000Z"));
        QCOMPARE(childText(first, QStringLiteral("Message-ID")), QStringLiteral("<welcome@example.test>"));
        // The address is the text of the element and the display name its realName attribute.
        QCOMPARE(first.firstChild(QStringLiteral("E-From"))->attribute(QStringLiteral("realName")),
            QStringLiteral("Bob Example"));
        QCOMPARE(childText(first, QStringLiteral("E-From")), QStringLiteral("bob@example.test"));
        QVERIFY(!first.firstChild(QStringLiteral("Pty")));

        // Encoded words, several recipients and a priority.
        const XmlElement& second = reports.at(2);
        QCOMPARE(childText(second, QStringLiteral("Subject")), QStringLiteral("Grüße aus Köln"));
        QCOMPARE(second.firstChild(QStringLiteral("E-From"))->attribute(QStringLiteral("realName")),
            QStringLiteral("Jürgen Müller"));
        // Each recipient has an E-To element of its own. The second name contains a comma,
        // "Example, Bob", and must not be split into two recipients.
        QStringList to;
        for (const XmlElement& child : second.children()) {
            if (child.name() == QLatin1String("E-To")) {
                to.append(child.attribute(QStringLiteral("realName")) + QLatin1Char('|') + child.text());
            }
        }
        QCOMPARE(to, QStringList({ "|alice@example.test", "Example, Bob|bob@example.test" }));
        QCOMPARE(childText(second, QStringLiteral("Pty")), QStringLiteral("High"));
        // The size is that of the stored raw message, so the expected number is taken from the
        // store and not written down here.
        QCOMPARE(childText(second, QStringLiteral("SIZE")),
            QString::number(m_server->mailbox(Alice, QStringLiteral("INBOX"))->messages.at(1).size()));
    }

    void aReportFollowsTheMessageWhenItChanges()
    {
        // What is checked here is that a report is never older than the message. A server that
        // keeps prepared reports has to notice changes made behind its back in the store.
        const QString id = logIn();
        // Each browse is a new request: a request sent again with its id gets its first answer.
        const auto browse = [](const QByteArray& requestId) -> QByteArray {
            return "<folderBrowse id=\"" + requestId + "\" folder=\"" + InboxView
                + "\"><UID from=\"1\" till=\"1\"/></folderBrowse>";
        };
        XmlElement root = sync(id, openInbox() + browse("3"));
        QVector<XmlElement> reports = elements(root, QStringLiteral("folderReport"));
        // The reply holds the summary of the open and one message, so the message is at position
        // 1. The later browses come without an open and have it at position 0.
        QCOMPARE(reports.size(), 2);
        QCOMPARE(childText(reports.at(1), QStringLiteral("Subject")), QStringLiteral("Welcome"));

        // Flags, date and text change in the store; the new text is as long as the old.
        qint64 changedSize = 0;
        // The store is changed directly and not by a request, so nothing but the message itself
        // can tell the server that its report is out of date.
        m_server->withState([&changedSize](ServerState& state) {
            StoredMessage& message = state.findAccount(Alice)->mail.mailboxes[QStringLiteral("INBOX")].messages.first();
            message.flags = QStringList { QStringLiteral("Flagged") };
            message.internalDate = message.internalDate.addDays(1);
            // QByteArray::replace() does nothing when the text is not found. This check makes sure
            // that the subject was really changed.
            QVERIFY(message.raw.contains("Subject: Welcome\r\n"));
            message.raw.replace("Subject: Welcome\r\n", "Subject: Changed\r\n");
            // The new first line adds 12 bytes and shifts all other headers, so the size and the
            // positions change along with the subject.
            message.raw.prepend("X-Extra: 1\r\n");
            changedSize = message.size();
        });
        reports = elements(sync(id, browse("4")), QStringLiteral("folderReport"));
        QCOMPARE(reports.size(), 1);
        QCOMPARE(childText(reports.at(0), QStringLiteral("Subject")), QStringLiteral("Changed"));
        QCOMPARE(childText(reports.at(0), QStringLiteral("FLAGS")), QStringLiteral("Flagged"));
        QCOMPARE(childText(reports.at(0), QStringLiteral("INTERNALDATE")), QStringLiteral("20240109T090000Z"));
        QCOMPARE(childText(reports.at(0), QStringLiteral("SIZE")), QString::number(changedSize));

        // A text changed in place, with the same length, is reported anew as well.
        m_server->withState([](ServerState& state) {
            // This time nothing but the subject changes, and "Altered" has seven letters as
            // "Changed" has. Length, flags and date stay as they were, so a comparison of these
            // alone would miss the change.
            StoredMessage& message = state.findAccount(Alice)->mail.mailboxes[QStringLiteral("INBOX")].messages.first();
            message.raw.replace("Subject: Changed\r\n", "Subject: Altered\r\n");
        });
        reports = elements(sync(id, browse("5")), QStringLiteral("folderReport"));
        QCOMPARE(childText(reports.at(0), QStringLiteral("Subject")), QStringLiteral("Altered"));
    }

    void reportsOfKeptFieldsFollowEachMessageInEveryViewAndSession()
    {
        // Given a big folder, browsed window by window in one session's view
        const int count = 2348;
        // The fixture has one message in Junk already, so one less than count is generated. The
        // last argument is the seed.
        QVERIFY(m_server->generateMessages(Alice, QStringLiteral("Junk"), count - 1, 3));
        const QString first = logIn();
        const QByteArray open
            = "<folderOpen id=\"1\" mailbox=\"Junk\" folder=\"big\" sortField=\"INTERNALDATE\" "
              "sortOrder=\"asc\" hideDeleted=\"no\"><field>Subject</field><field>FLAGS</field></folderOpen>";
        sync(first, open);
        // The open used the id 1. The number is raised before each use, so the first browse has
        // the id 2, and no id comes twice even though both sessions share the counter.
        int requestId = 1;
        const auto browse = [&](const QString& id, const QByteArray& ranges) {
            const QByteArray request = "<folderBrowse id=\"" + QByteArray::number(++requestId) + "\" folder=\"big\">";
            return elements(sync(id, request + ranges + "</folderBrowse>"), QStringLiteral("folderReport"));
        };
        const QVector<XmlElement> firstTwo = browse(first, "<index from=\"0\" till=\"1\"/>");
        QCOMPARE(firstTwo.size(), 2);
        // The view is sorted by date, so the UIDs of the first two rows are read from the reports
        // and not assumed.
        const int one = firstTwo.at(0).attribute(QStringLiteral("UID")).toInt();
        const int two = firstTwo.at(1).attribute(QStringLiteral("UID")).toInt();
        // Each step asks for 50 messages and for index 1 once more, so that one message is
        // reported again and again among the others. The last window begins at 2302, where 46 of
        // the 2348 messages are left, and gives 47 reports.
        for (int from = 2; from < count; from += 50) {
            const QVector<XmlElement> reports = browse(first,
                "<index from=\"" + QByteArray::number(from) + "\" till=\"" + QByteArray::number(from + 49)
                    + "\"/><index from=\"1\" till=\"1\"/>");
            QCOMPARE(reports.size(), std::min(50, count - from) + 1);
        }
        // And a second session's view with other fields over the same messages
        const QString second = logIn();
        // The view has the same name as the first one, which is no conflict, since views belong to
        // their session. Its fields stand in another order and include SIZE, so the two views
        // cannot share a finished report.
        sync(second,
            "<folderOpen id=\"1\" mailbox=\"Junk\" folder=\"big\" sortField=\"INTERNALDATE\" sortOrder=\"asc\" "
            "hideDeleted=\"no\"><field>FLAGS</field><field>Subject</field><field>SIZE</field></folderOpen>");
        QCOMPARE(browse(second, "<index from=\"0\" till=\"1\"/>").size(), 2);

        // When both texts change, one of them in place with the same length
        int sameLength = 0;
        m_server->withState([&](ServerState& state) {
            for (StoredMessage& message : state.findAccount(Alice)->mail.mailboxes[QStringLiteral("Junk")].messages) {
                if (message.uid == one || message.uid == two) {
                    // indexOf() gives -1 when nothing is found, which becomes 1 after the
                    // addition. The check for more than 1 therefore means that a subject line was
                    // found, and start then stands on its first letter.
                    const int start = message.raw.indexOf("\r\nSubject: ") + 2;
                    QVERIFY(start > 1);
                    const int end = message.raw.indexOf("\r\n", start);
                    if (message.uid == one) {
                        message.raw.replace(start, end - start, "Subject: Changed " + QByteArray::number(message.uid));
                    } else {
                        // "Subject: " has nine characters, so this is the length of the subject's
                        // text alone. It is overwritten with as many x, which leaves the length of
                        // the message unchanged.
                        sameLength = end - start - 9;
                        message.raw.replace(start + 9, sameLength, QByteArray(sameLength, 'x'));
                    }
                }
            }
        });

        // Then every view reports the new texts, each with its own fields
        for (const QString& id : { first, second }) {
            const QVector<XmlElement> changed = browse(id, "<index from=\"0\" till=\"1\"/>");
            QCOMPARE(changed.size(), 2);
            QCOMPARE(childText(changed.at(0), QStringLiteral("Subject")), QStringLiteral("Changed %1").arg(one));
            QCOMPARE(childText(changed.at(1), QStringLiteral("Subject")), QString(sameLength, QLatin1Char('x')));
            // Only the second view asked for SIZE. The field must appear there and must not leak
            // into the reports of the first one.
            QCOMPARE(changed.at(0).firstChild(QStringLiteral("SIZE")) != nullptr, id == second);
        }
    }

    void folderBrowseWindows_data()
    {
        QTest::addColumn<QByteArray>("window");
        QTest::addColumn<QStringList>("uids");
        // The indexes run from 0 to 2 here, so a window from 1 to 99 is cut at the end and gives
        // the UIDs 2 and 3.
        QTest::newRow("index window past the end")
            << QByteArray("<index from=\"1\" till=\"99\"/>") << QStringList { "2", "3" };
        QTest::newRow("index window after the end") << QByteArray("<index from=\"5\" till=\"9\"/>") << QStringList {};
        QTest::newRow("UID range") << QByteArray("<UID from=\"2\" till=\"3\"/>") << QStringList { "2", "3" };
        // Listed UIDs are reported in the order they were asked for, 3 before 1. The unknown 77 is
        // skipped without an error.
        QTest::newRow("UID list with a missing UID")
            << QByteArray("<UID>3</UID><UID>77</UID><UID>1</UID>") << QStringList { "3", "1" };
    }

    void folderBrowseWindows()
    {
        QFETCH(QByteArray, window);
        QFETCH(QStringList, uids);
        const QString id = logIn();
        // The view is opened in a package of its own, so that its summary is not among the reports
        // counted below.
        sync(id, openInbox());
        const XmlElement root
            = sync(id, "<folderBrowse id=\"2\" folder=\"" + InboxView + "\">" + window + "</folderBrowse>");
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
        QStringList reported;
        for (const XmlElement& report : elements(root, QStringLiteral("folderReport"))) {
            reported.append(report.attribute(QStringLiteral("UID")));
        }
        QCOMPARE(reported, uids);
    }

    void descendingViewWithDeletedHidden()
    {
        const QString id = logIn();
        sync(id, "<messageMark id=\"1\" folder=\"x\" flags=\"Deleted\"><UID>2</UID></messageMark>");
        // The flag is set straight in the store. Position 1 holds the message with the UID 2.
        m_server->withState([](ServerState& state) {
            state.accounts[QStringLiteral("alice")]
                .mail.find(QStringLiteral("INBOX"))
                ->messages[1]
                .flags.append(QStringLiteral("Deleted"));
        });
        const XmlElement root = sync(id,
            "<folderOpen id=\"1\" mailbox=\"INBOX\" folder=\"v\" mailboxClass=\"\" sortField=\"INTERNALDATE\" "
            "sortOrder=\"desc\" hideDeleted=\"yes\"><field>FLAGS</field></folderOpen>"
            "<folderBrowse id=\"2\" folder=\"v\"><index from=\"0\" till=\"9\"/></folderBrowse>");
        // The count of the open leaves the deleted message out as well, so a client that sizes its
        // list by it asks for no index that is not there.
        QCOMPARE(elements(root, QStringLiteral("folderReport")).first().attribute(QStringLiteral("messages")),
            QStringLiteral("2"));
        // The first entry is the summary of the open. After it come the two visible messages, the
        // newest first.
        QCOMPARE(reportSummary(root), QStringList({ ":", "3:", "1:" }));
    }

    void folderSyncReportsChangesOnce()
    {
        // The two sessions have views of the same mailbox under different names. Changes are made
        // through the second one and from outside, and the first learns of them in two steps: a
        // notification without details, then a folderSync that lists them.
        const QString id = logIn();
        const QString other = logIn();
        sync(id, openInbox());
        sync(other, openInbox("1", "other-view"));
        // Another session marks, removes and moves; a message arrives from outside.
        XmlElement root = sync(other,
            "<messageMark id=\"2\" folder=\"other-view\" flags=\"Seen\"><UID>3</UID></messageMark>"
            "<messageRemove id=\"3\" folder=\"other-view\" mode=\"Immediately\"><UID>1</UID></messageRemove>");
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
        // The delivery returns the UID of the new message. It is 4 although UID 1 is gone by now,
        // since UIDs are counted on and not filled up.
        QCOMPARE(m_server->deliverMessage(Alice, "From: x@example.org\r\nSubject: New\r\n\r\nnew\r\n"), 4);
        // Raising attrsVersion marks a change of the attributes of message 2 while its flags stay
        // the same. This is what leads to "attrsUpdated" below in place of "updated".
        m_server->withState([](ServerState& state) {
            ++state.accounts[QStringLiteral("alice")].mail.find(QStringLiteral("INBOX"))->find(2)->attrsVersion;
        });

        // One notify per view until it synchronises, the acting view's included: its client
        // learns its own changes from its next sync.
        const XmlElement async = poll(id);
        // Four changes have happened since the view was opened, and they are announced by a single
        // notification. It tells the client no more than that a sync is due.
        QCOMPARE(elements(async, QStringLiteral("folderReport")).size(), 1);
        QCOMPARE(elements(async, QStringLiteral("folderReport")).first().attribute(QStringLiteral("mode")),
            QStringLiteral("notify"));
        const XmlElement acting = poll(other);
        QCOMPARE(elements(acting, QStringLiteral("folderReport")).size(), 1);
        QCOMPARE(elements(acting, QStringLiteral("folderReport")).first().attribute(QStringLiteral("folder")),
            QStringLiteral("other-view"));

        root = sync(id, "<folderSync id=\"4\" folder=\"" + InboxView + "\"/>");
        // Every changed message appears once with the kind of its change: 1 was removed, 2 got new
        // attributes, 3 was marked as seen and 4 arrived.
        QCOMPARE(reportSummary(root), QStringList({ "1:removed", "2:attrsUpdated", "3:updated", "4:added" }));
        const XmlElement added = elements(root, QStringLiteral("folderReport")).last();
        // The index is that of the view after all changes. Without message 1 the view holds 2, 3
        // and 4, so the new one stands at index 2.
        QCOMPARE(added.attribute(QStringLiteral("index")), QStringLiteral("2"));
        QCOMPARE(childText(added, QStringLiteral("Subject")), QStringLiteral("New"));
        // A sync takes the state it has reported as the new starting point, so the next one has
        // nothing to tell. It needs a new id, or the server would repeat the first answer.
        root = sync(id, "<folderSync id=\"5\" folder=\"" + InboxView + "\"/>");
        QCOMPARE(reportSummary(root), QStringList());
        // After the sync a new change notifies again.
        m_server->deliverMessage(Alice, "From: y@example.org\r\nSubject: Again\r\n\r\n.\r\n");
        QCOMPARE(elements(poll(id), QStringLiteral("folderReport")).size(), 1);
    }

    void folderSyncAfterTheMailboxWasRecreatedStartsOver()
    {
        const QString id = logIn();
        sync(id,
            "<folderOpen id=\"1\" mailbox=\"Junk\" folder=\"junk\" sortField=\"INTERNALDATE\" sortOrder=\"asc\" "
            "hideDeleted=\"no\"/>");
        // Another session replaces Junk by a new mailbox of the same name. The view of the first
        // session still refers to the old one, whose UIDs mean nothing in the new.
        const QString other = logIn();
        sync(other,
            "<mailboxRemove id=\"1\" mailbox=\"Junk\"/><mailboxCreate id=\"2\" mailbox=\"Junk\" mailboxClass=\"\"/>");
        const XmlElement root = sync(id, "<folderSync id=\"2\" folder=\"junk\"/>");
        // Instead of a removal for each old message, one report with the mode "init" tells the
        // client to drop what it knows. It carries the new count, which is 0.
        QCOMPARE(reportSummary(root), QStringList({ ":init" }));
        QCOMPARE(elements(root, QStringLiteral("folderReport")).first().attribute(QStringLiteral("messages")),
            QStringLiteral("0"));
    }

    void folderReadGivesTheMimeTree()
    {
        const QString id = logIn();
        const XmlElement root = sync(
            id, openInbox() + "<folderRead id=\"2\" folder=\"" + InboxView + "\" UID=\"2\" totalSizeLimit=\"-1\"/>");
        // value(0) gives an empty element when there is no message in the reply, so the
        // comparisons below fail with a message and nothing is read out of range.
        const XmlElement message = elements(root, QStringLiteral("folderMessage")).value(0);
        QCOMPARE(message.attribute(QStringLiteral("folder")), QString::fromLatin1(InboxView));
        QCOMPARE(message.attribute(QStringLiteral("UID")), QStringLiteral("2"));
        const XmlElement* email = message.firstChild(QStringLiteral("EMail"));
        QVERIFY(email);
        QCOMPARE(childText(*email, QStringLiteral("Subject")), QStringLiteral("Grüße aus Köln"));
        QCOMPARE(email->firstChild(QStringLiteral("From"))->attribute(QStringLiteral("realName")),
            QStringLiteral("Jürgen Müller"));
        // The date is given as local time, without a Z, together with its shift from UTC. A shift
        // of 0 means that the two are the same here.
        QCOMPARE(
            email->firstChild(QStringLiteral("Date"))->attribute(QStringLiteral("timeShift")), QStringLiteral("0"));
        QCOMPARE(childText(*email, QStringLiteral("Date")), QStringLiteral("20240109T083000"));
        QCOMPARE(childText(*email, QStringLiteral("In-Reply-To")), QStringLiteral("<welcome@example.test>"));

        // The MIME tree: "type/subtype partID [file] [cid] text", depth first.
        QStringList tree;
        // The lambda calls itself, which needs a std::function it can capture by reference. Each
        // element becomes one line, indented by two spaces for each level, so that the whole tree
        // is compared at once.
        std::function<void(const XmlElement&, int)> walk = [&](const XmlElement& mime, int depth) {
            tree.append(QString(depth * 2, QLatin1Char(' ')) + mime.attribute(QStringLiteral("type")) + '/'
                + mime.attribute(QStringLiteral("subtype")) + ' ' + mime.attribute(QStringLiteral("partID")) + ' '
                + mime.attribute(QStringLiteral("Disposition-filename")) + ' '
                + mime.attribute(QStringLiteral("contentID")) + ' ' + mime.text());
            for (const XmlElement& child : mime.children()) {
                if (child.name() == QLatin1String("MIME")) {
                    walk(child, depth + 1);
                } else if (child.name() == QLatin1String("EMail")) {
                    // An attached message has an EMail element between its part and its own body.
                    // Its subject gets a line one level deeper, and its MIME part follows two
                    // levels deeper.
                    tree.append(QString((depth + 1) * 2, QLatin1Char(' ')) + "EMail " + childText(child, "Subject"));
                    walk(*child.firstChild(QStringLiteral("MIME")), depth + 2);
                }
            }
        };
        walk(*email->firstChild(QStringLiteral("MIME")), 0);
        // Absent values leave their separating spaces behind, which is why "multipart/mixed" ends
        // in four of them: it has no part number, file name, content id or text. The parts of the
        // attached message go on counting below its own number, as 4.1. Texts are included, while
        // the image and the PDF file are only named.
        QCOMPARE(tree,
            QStringList({ "multipart/mixed    ", "  multipart/alternative 1   ", "    text/plain 1.1   Grüße aus Köln!",
                "    text/html 1.2   <html><body><p>Gr&uuml;&szlig;e aus "
                "<b>K&ouml;ln</b>!</p><img src=\"cid:dom@example.org\"></body></html>",
                "  image/png 2 dom.png dom@example.org ", "  application/pdf 3 Pläne.pdf  ", "  message/rfc822 4   ",
                "    EMail Forwarded note", "      text/plain 4.1   The note inside." }));
    }

    void folderReadSizeLimitLeavesLaterTextsOut()
    {
        // The limit of 40 leaves room for the first text of 36 characters but not for the second
        // one.
        const QString id = logIn();
        const XmlElement root = sync(
            id, openInbox() + "<folderRead id=\"2\" folder=\"" + InboxView + "\" UID=\"3\" totalSizeLimit=\"40\"/>");
        const XmlElement email = readEmail(root);
        const XmlElement* mime = email.firstChild(QStringLiteral("MIME"));
        QCOMPARE(mime->children().at(0).text(), QStringLiteral("You are invited to the team meeting."));
        QCOMPARE(mime->children().at(1).text(), QString());
        // The part that was left out still gives its estimated size, so a client can tell it from
        // an empty one and fetch it separately.
        QVERIFY(mime->children().at(1).attribute(QStringLiteral("estimatedSize")).toInt() > 40);
    }

    void mimeDownloads_data()
    {
        // The path follows the name of the view and begins with the UID. "2-3-B" is part 3 of
        // message 2, "1-P.txt" the whole source of message 1. An ending such as ".eml" does not
        // change what is found.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("bodyStart");
        QTest::newRow("attachment") << "2-3-B" << 200 << QByteArray("application/pdf") << QByteArray("%PDF-1.4");
        // Behind the R the path carries a content id, which has to be that of the part. The row
        // "wrong content id" asks for the same part with another id and gets a 404.
        QTest::newRow("inline image by content id")
            << "2-2-R/dom@example.org" << 200 << QByteArray("image/png") << QByteArray("\x89PNG");
        // The bytes come in the charset of the mail, so ü and ß are one byte each, fc and df. The
        // literal is split because the e would otherwise be read as a third hex digit of the
        // escape.
        QTest::newRow("text part in its charset") << "2-1.1-B" << 200 << QByteArray("text/plain; charset=iso-8859-1")
                                                  << QByteArray("Gr\xfc\xdf"
                                                                "e");
        QTest::newRow("attached message")
            << "2-4-B.eml" << 200 << QByteArray("message/rfc822") << QByteArray("From: Dave");
        QTest::newRow("source") << "1-P.txt" << 200 << QByteArray("text/plain; charset=utf-8")
                                << QByteArray("From: Bob Example");
        QTest::newRow("wrong content id") << "2-2-R/other@x" << 404 << QByteArray() << QByteArray();
        QTest::newRow("unknown part") << "2-9-B" << 404 << QByteArray() << QByteArray();
        QTest::newRow("unknown message") << "99-1-B" << 404 << QByteArray() << QByteArray();
        QTest::newRow("view not open") << QStringLiteral("../x/1-1-B") << 404 << QByteArray() << QByteArray();
    }

    void mimeDownloads()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, bodyStart);
        const QString id = logIn();
        // Downloads work only through an open view of the session, so the folder has to be opened
        // first.
        sync(id, openInbox());
        const HttpResult result = m_client->get(
            sessionUrl(m_base, id, QStringLiteral("MIME/%1/%2").arg(QString::fromLatin1(InboxView), path)));
        QCOMPARE(result.status, status);
        // The rows that expect a 404 leave type and body empty, so these are compared for
        // successful downloads only.
        if (status == 200) {
            QCOMPARE(result.header("Content-Type"), contentType);
            QVERIFY2(result.body.startsWith(bodyStart), result.body.left(40).constData());
        }
    }

    void messageMarkSetsAndClearsFlags_data()
    {
        // The text of a row goes on inside the messageMark tag: it gives the remaining attributes,
        // closes the tag and then names the messages. The flags are those of all three messages
        // after the request, in the order of their UIDs.
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("set on one") << QByteArray("flags=\"Flagged,$Work\"><UID>1</UID>")
                                    << QStringList { "Seen,Flagged,$Work", "Flagged", "" };
        // Before the request the messages have "Seen", "Flagged" and no flag. "Unflagged" takes
        // Flagged off the second, Seen is added where it is missing, and the first is not given it
        // twice. The range from 0 to 99 may reach beyond the existing UIDs.
        QTest::newRow("negative word on a range")
            << QByteArray("flags=\"Unflagged,Seen\"><UID from=\"0\" till=\"99\"/>")
            << QStringList { "Seen", "Seen", "Seen" };
        // With the mode "delete" the flags named are taken away, so message 1 loses its Seen.
        QTest::newRow("delete mode") << QByteArray("flags=\"Seen\" mode=\"delete\"><UID>1</UID>")
                                     << QStringList { "", "Flagged", "" };
    }

    void messageMarkSetsAndClearsFlags()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QStringList, flags);
        const QString id = logIn();
        const XmlElement root
            = sync(id, openInbox() + "<messageMark id=\"2\" folder=\"" + InboxView + "\" " + mark + "</messageMark>");
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
        QStringList stored;
        const auto box = m_server->mailbox(Alice, QStringLiteral("INBOX")); // a copy: the loop must not outlive it
        for (const StoredMessage& message : box->messages) {
            stored.append(message.flagsText());
        }
        QCOMPARE(stored, flags);
    }

    void messageCopyMoveAndRemove()
    {
        const QString id = logIn();
        sync(id, openInbox());
        // The order counts: message 3 is copied to Junk before it is moved away, and message 1
        // before it goes to the trash. The two removals differ in effect, as the first moves the
        // message and the second only flags it.
        XmlElement root = sync(id,
            "<messageCopy id=\"2\" folder=\"" + InboxView
                + "\" targetMailbox=\"Junk\"><UID>1</UID><UID>3</UID></messageCopy>"
                  "<messageMove id=\"3\" folder=\""
                + InboxView
                + "\" targetMailbox=\"Projects/Maerlune\"><UID>3</UID></messageMove>"
                  "<messageRemove id=\"4\" folder=\""
                + InboxView
                + "\" mode=\"Move To Trash\"><UID>1</UID></messageRemove>"
                  "<messageRemove id=\"5\" folder=\""
                + InboxView + "\" mode=\"Mark\"><UID>2</UID></messageRemove>");
        for (const char* request : { "2", "3", "4", "5" }) {
            QCOMPARE(responseOf(root, QString::fromLatin1(request)), QStringLiteral("0"));
        }
        QCOMPARE(uidsOf(m_server->mailbox(Alice, QStringLiteral("INBOX"))), QList<int>({ 2 }));
        QCOMPARE(m_server->mailbox(Alice, QStringLiteral("INBOX"))->messages.first().flagsText(),
            QStringLiteral("Flagged,Deleted"));
        // A copied or moved message gets the next UID of its target. Junk had one message and
        // gives out 2 and 3, and Projects/Maerlune, which also had one, gives out 2.
        QCOMPARE(uidsOf(m_server->mailbox(Alice, QStringLiteral("Junk"))), QList<int>({ 1, 2, 3 }));
        QCOMPARE(uidsOf(m_server->mailbox(Alice, QStringLiteral("Projects/Maerlune"))), QList<int>({ 1, 2 }));
        const std::optional<Mailbox> trash = m_server->mailbox(Alice, QStringLiteral("Trash"));
        QCOMPARE(trash->messages.size(), 1);
        QVERIFY(trash->messages.first().raw.contains("Subject: Welcome"));

        // Expunge takes the marked message away.
        root = sync(id, "<folderExpunge id=\"6\" folder=\"" + InboxView + "\"/>");
        QCOMPARE(uidsOf(m_server->mailbox(Alice, QStringLiteral("INBOX"))), QList<int>());
    }

    void sharedFolderRightsAreEnforced()
    {
        const QString id = logIn();
        // Alice's rights to the shared folder are "lrs". They let her read it and set Seen, but
        // neither set another flag nor remove a message.
        XmlElement root = sync(id,
            "<folderOpen id=\"1\" mailbox=\"~bob/Shared\" folder=\"shared\" sortField=\"INTERNALDATE\" "
            "sortOrder=\"asc\" hideDeleted=\"no\"><field>Subject</field></folderOpen>"
            "<folderBrowse id=\"2\" folder=\"shared\"><index from=\"0\" till=\"0\"/></folderBrowse>"
            "<messageMark id=\"3\" folder=\"shared\" flags=\"Seen\"><UID>1</UID></messageMark>"
            "<messageMark id=\"4\" folder=\"shared\" flags=\"Flagged\"><UID>1</UID></messageMark>"
            "<messageRemove id=\"5\" folder=\"shared\" mode=\"Immediately\"><UID>1</UID></messageRemove>"
            "<folderOpen id=\"6\" mailbox=\"~bob/Private\" folder=\"private\"/>");
        QCOMPARE(elements(root, QStringLiteral("folderReport")).first().attribute(QStringLiteral("rights")),
            QStringLiteral("lrs"));
        // Position 0 is the summary of the open, so the browsed message is at position 1.
        QCOMPARE(childText(elements(root, QStringLiteral("folderReport")).at(1), QStringLiteral("Subject")),
            QStringLiteral("Shared plans"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("4")), QStringLiteral("403"));
        QCOMPARE(responseOf(root, QStringLiteral("5")), QStringLiteral("403"));
        // Private is answered with 404 and not with 403: a mailbox alice may not see is treated as
        // if it did not exist.
        QCOMPARE(responseOf(root, QStringLiteral("6")), QStringLiteral("404"));
        // Read from bob's own mailbox: the Seen that alice set has arrived there, and the refused
        // Flagged has not.
        QCOMPARE(
            m_server->mailbox(Bob, QStringLiteral("Shared"))->messages.first().flagsText(), QStringLiteral("Seen"));
    }

    void messageAppendStoresAndReplaces()
    {
        const QString id = logIn();
        // The angle brackets of the Message-ID are written as entities, since they would otherwise
        // begin a tag. They have to come back as plain characters when the draft is read below.
        const QByteArray email
            = "<EMAIL><From realName=\"Alice Example\">alice@example.test</From>"
              "<To realName=\"\">bob@example.test</To><Subject>Draft ü</Subject>"
              "<Message-ID>&lt;draft@example.test&gt;</Message-ID><X-Mailer>MaerluneQt 1</X-Mailer>"
              "<MIME type=\"text\" subtype=\"plain\" charset=\"utf-8\">Noch nicht fertig.</MIME></EMAIL>";
        // This is how a client saves a draft again: the second append names the UID it replaces,
        // so the old version goes as the new one is stored.
        XmlElement root = sync(id,
            "<folderOpen id=\"1\" mailbox=\"Drafts\" folder=\"drafts\" sortField=\"INTERNALDATE\" sortOrder=\"asc\" "
            "hideDeleted=\"no\"/>"
            "<messageAppend id=\"2\" folder=\"drafts\" mailboxClass=\"\" flags=\"Seen,Draft\">"
                + email
                + "</messageAppend>"
                  "<messageAppend id=\"3\" folder=\"drafts\" mailboxClass=\"\" flags=\"Seen,Draft\" report=\"uid\" "
                  "replacesUID=\"1\">"
                + email + "</messageAppend>");
        const QVector<XmlElement> added = elements(root, QStringLiteral("messageAdded"));
        QCOMPARE(added.size(), 2);
        QCOMPARE(added.at(0).attribute(QStringLiteral("folder")), QStringLiteral("drafts"));
        QCOMPARE(added.at(0).attribute(QStringLiteral("UID")), QStringLiteral("1"));
        // The replacing message gets a new UID and does not take over the old one, so a client has
        // to remember the 2 for its next save.
        QCOMPARE(added.at(1).attribute(QStringLiteral("UID")), QStringLiteral("2"));
        const std::optional<Mailbox> drafts = m_server->mailbox(Alice, QStringLiteral("Drafts"));
        QCOMPARE(uidsOf(drafts), QList<int>({ 2 }));
        QCOMPARE(drafts->messages.first().flagsText(), QStringLiteral("Seen,Draft"));
        // The stored text reads back through the server's own forms.
        root = sync(id, "<folderRead id=\"4\" folder=\"drafts\" UID=\"2\"/>");
        const XmlElement stored = readEmail(root);
        const XmlElement* read = &stored;
        QCOMPARE(childText(*read, QStringLiteral("Subject")), QStringLiteral("Draft ü"));
        QCOMPARE(read->firstChild(QStringLiteral("MIME"))->text(), QStringLiteral("Noch nicht fertig."));
        QCOMPARE(childText(*read, QStringLiteral("Message-ID")), QStringLiteral("<draft@example.test>"));
    }

    void aPackageSentAgainIsAnsweredWithoutDoingItTwice()
    {
        // Given a package that appended, submitted and moved, whose reply the client lost
        const QString id = logIn();
        // Each of these requests would leave a trace if it ran twice: a second draft, a second
        // mail sent with its copy, or an error for a message that has already been moved.
        const QByteArray package = openInbox()
            + "<messageAppend id=\"2\" folder=\"Drafts\" mailboxClass=\"\" flags=\"Seen,Draft\"><EMAIL>"
              "<From>alice@example.test</From><To>bob@example.test</To><Subject>Once</Subject>"
              "<MIME type=\"text\" subtype=\"plain\">x</MIME></EMAIL></messageAppend>"
              "<messageSubmit id=\"3\" useDSN=\"no\" targetMailbox=\"Sent\"><EMAIL><From>alice@example.test</From>"
              "<To>bob@example.test</To><Subject>Once</Subject><MIME type=\"text\" subtype=\"plain\">x</MIME>"
              "</EMAIL></messageSubmit>"
              "<messageMove id=\"4\" folder=\""
            + InboxView + "\" targetMailbox=\"Trash\"><UID>3</UID></messageMove>";
        const XmlElement first = sync(id, package);
        QCOMPARE(responseOf(first, QStringLiteral("4")), QStringLiteral("0"));

        // When it posts the same package again
        const XmlElement again = sync(id, package);

        // Then every request gets its first answer, and none is carried out again
        QStringList answers;
        // Whole elements are compared as XML, not just the error numbers, so the repeated answers
        // must also carry the same UIDs and reports as the first ones.
        for (const XmlElement& element : again.children()) {
            answers << QString::fromUtf8(element.toXml());
        }
        QStringList firstAnswers;
        for (const XmlElement& element : first.children()) {
            firstAnswers << QString::fromUtf8(element.toXml());
        }
        QCOMPARE(answers, firstAnswers);
        QCOMPARE(m_server->mailbox(Alice, QStringLiteral("Drafts"))->messages.size(), 1);
        QCOMPARE(m_server->mailbox(Alice, QStringLiteral("Sent"))->messages.size(), 1);
        QCOMPARE(m_server->mailbox(Alice, QStringLiteral("Trash"))->messages.size(), 1);
        QCOMPARE(m_server->sentMessages().size(), 1);

        // A request of the same id with another text is a new request, and so is the same
        // request in another session.
        const XmlElement changed = sync(
            id, "<messageMark id=\"2\" folder=\"" + InboxView + "\" flags=\"Flagged\"><UID>1</UID></messageMark>");
        // The id 2 was used by the append, so the id alone does not make a request a repetition.
        // The flag below shows that the new request was really carried out.
        QCOMPARE(responseOf(changed, QStringLiteral("2")), QStringLiteral("0"));
        QVERIFY(m_server->mailbox(Alice, QStringLiteral("INBOX"))->messages.first().hasFlag(QStringLiteral("Flagged")));
        // The new session sends the same text with the same ids, and a second mail goes out. What
        // has been answered is thus remembered for each session, not for the account.
        sync(logIn(), package);
        QCOMPARE(m_server->sentMessages().size(), 2);
    }

    void messageSubmitDeliversAndStoresTheSentCopy()
    {
        const QString id = logIn();
        const QString bob = m_server->openSession(Bob);
        // Bob has his inbox open before the mail is sent. Without an open view there would be
        // nothing to notify him about.
        sync(bob,
            "<folderOpen id=\"1\" mailbox=\"INBOX\" folder=\"bob-inbox\" sortField=\"INTERNALDATE\" "
            "sortOrder=\"asc\" hideDeleted=\"no\"/>");
        sync(id, openInbox());
        // The copyMIME element stands for an attachment that the client does not upload. The
        // server takes part 3 of message 2, the PDF file, out of the open view and puts it into
        // the new mail.
        const XmlElement root = sync(id,
            "<messageSubmit id=\"2\" useDSN=\"no\" dataset=\"RecentAddresses\" targetMailbox=\"Sent\" flags=\"Seen\" "
            "mailboxClass=\"\"><EMAIL><From realName=\"Alice Example\">alice@example.test</From>"
            "<To realName=\"Bob\">bob@example.test</To><Bcc realName=\"\">someone@elsewhere.example</Bcc>"
            "<Subject>Hallo Bob</Subject><MIME type=\"multipart\" subtype=\"mixed\">"
            "<MIME type=\"text\" subtype=\"html\" charset=\"utf-8\">&lt;p&gt;Schöne Grüße&lt;/p&gt;</MIME>"
            "<copyMIME folder=\""
                + InboxView + "\" UID=\"2\" partID=\"3\"/></MIME></EMAIL></messageSubmit>");
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));

        const QVector<SentMessage> sent = m_server->sentMessages();
        QCOMPARE(sent.size(), 1);
        // The envelope lists the recipients of To and Bcc alike, so the hidden one gets the mail
        // although no header names it.
        QCOMPARE(sent.first().recipients, QStringList({ "bob@example.test", "someone@elsewhere.example" }));
        QVERIFY(!sent.first().raw.contains("someone@elsewhere.example")); // Bcc stays off the headers
        const std::optional<Mailbox> bobInbox = m_server->mailbox(Bob, QStringLiteral("INBOX"));
        // Bob's address belongs to the server's own domain, so his mail is put straight into his
        // inbox, which was empty before.
        QCOMPARE(bobInbox->messages.size(), 1);
        QCOMPARE(
            m_server->mailbox(Alice, QStringLiteral("Sent"))->messages.first().flagsText(), QStringLiteral("Seen"));
        // Bob's open view is told; reading shows the HTML text and the copied attachment.
        QCOMPARE(elements(poll(bob), QStringLiteral("folderReport")).size(), 1);
        const XmlElement read = sync(bob, "<folderRead id=\"3\" folder=\"bob-inbox\" UID=\"1\"/>");
        const XmlElement email = readEmail(read);
        const XmlElement* mime = email.firstChild(QStringLiteral("MIME"));
        QCOMPARE(mime->children().size(), 2);
        // The entities in the request are resolved once, so the stored part is real HTML.
        QCOMPARE(mime->children().at(0).text(), QStringLiteral("<p>Schöne Grüße</p>"));
        QCOMPARE(mime->children().at(1).attribute(QStringLiteral("Disposition-filename")), QStringLiteral("Pläne.pdf"));
    }

    // The mail goes out before the address is added to the dataset. In the fixture bob's dataset
    // has no room left, so the request is answered with an error although the mail has been
    // delivered.
    void submissionWithAFullRecentAddressesDatasetStillSends()
    {
        const QString bob = m_server->openSession(Bob);
        const XmlElement root = sync(bob,
            "<messageSubmit id=\"1\" useDSN=\"no\" dataset=\"RecentAddresses\"><EMAIL><From>bob@example.test</From>"
            "<To>alice@example.test</To><Subject>x</Subject><MIME type=\"text\" subtype=\"plain\">x</MIME>"
            "</EMAIL></messageSubmit>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("500"));
        QCOMPARE(
            root.children().last().attribute(QStringLiteral("errorText")), QStringLiteral("too many dataset entries"));
        // Alice had three messages, and the fourth is the mail that was sent despite the error.
        QCOMPARE(m_server->mailbox(Alice, QStringLiteral("INBOX"))->messages.size(), 4);
    }

    void signedSubmissionNeedsTheUnlockedKey()
    {
        const QString id = logIn();
        // The id is a parameter because the same text is sent twice. With the same id the second
        // attempt would get the first answer again, the 409, whatever the state of the key.
        const auto submit = [](const QByteArray& requestId) -> QByteArray {
            return "<messageSubmit id=\"" + requestId
                + "\" useDSN=\"no\" dataset=\"RecentAddresses\">"
                  "<EMAIL sign=\"yes\"><From>alice@example.test</From><To>bob@example.test</To>"
                  "<Subject>s</Subject><MIME type=\"text\" subtype=\"plain\">s</MIME></EMAIL></messageSubmit>";
        };
        // The key is locked at first, so signing is refused with 409. The wrong password is
        // refused with 403 and leaves it locked.
        XmlElement root = sync(id, submit("2") + "<SMIMEUnlock id=\"3\" password=\"wrong\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("409"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("403"));
        // The requests run in the order they stand in, not by their ids: unlock, submit, lock. The
        // submission falls into the time in which the key is open.
        root = sync(id, "<SMIMEUnlock id=\"4\" password=\"smime-secret\"/>" + submit("6") + "<SMIMELock id=\"5\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("4")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("6")), QStringLiteral("0"));
        // Just the second attempt was sent. The refused one must not have gone out unsigned.
        QCOMPARE(m_server->sentMessages().size(), 1);
    }

    void redirectAndConfirm()
    {
        const QString id = logIn();
        // Three requests on one view: a redirect that marks its message, a confirmation of
        // reading, and a redirect without a recipient, which is refused with 400.
        const XmlElement root = sync(id,
            openInbox() + "<messageRedirect id=\"2\" folder=\"" + InboxView
                + "\" uid=\"1\" markRedirected=\"yes\">"
                  "<To>bob@example.test</To></messageRedirect>"
                  "<messageConfirm id=\"3\" folder=\""
                + InboxView
                + "\" uid=\"2\" type=\"manual\"/>"
                  "<messageRedirect id=\"4\" folder=\""
                + InboxView + "\" uid=\"1\" markRedirected=\"no\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("4")), QStringLiteral("400"));
        const std::optional<Mailbox> bobInbox = m_server->mailbox(Bob, QStringLiteral("INBOX"));
        QCOMPARE(bobInbox->messages.size(), 1);
        // The new headers are put in front of the message, and what was received stays below them
        // unchanged.
        QVERIFY(bobInbox->messages.first().raw.startsWith("Resent-From: alice@example.test"));
        const std::optional<Mailbox> inbox = m_server->mailbox(Alice, QStringLiteral("INBOX"));
        // The marks are added behind the flags the messages had before. The refused redirect
        // leaves no further trace on message 1.
        QCOMPARE(inbox->messages.at(0).flagsText(), QStringLiteral("Seen,Redirected"));
        QCOMPARE(inbox->messages.at(1).flagsText(), QStringLiteral("Flagged,MDNSent"));
    }

    void badRequestsChangeNothing_data()
    {
        // Every request has the id 9, by which the test finds its answer. In these rows 404 stands
        // for a thing that does not exist, 400 for a request that makes no sense and 409 for a
        // clash with what is there.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("errorNum");
        QTest::newRow("unknown view") << QByteArray(
            "<folderBrowse id=\"9\" folder=\"nope\"><index from=\"0\" till=\"1\"/></folderBrowse>")
                                      << "404";
        QTest::newRow("from after till") << "<folderBrowse id=\"9\" folder=\"" + InboxView
                + "\"><UID from=\"5\" till=\"1\"/></folderBrowse>"
                                         << "400";
        QTest::newRow("negative index") << "<folderBrowse id=\"9\" folder=\"" + InboxView
                + "\"><index from=\"-10\" till=\"1\"/></folderBrowse>"
                                        << "400";
        QTest::newRow("browse without window") << "<folderBrowse id=\"9\" folder=\"" + InboxView + "\"/>"
                                               << "400";
        QTest::newRow("read of a missing UID") << "<folderRead id=\"9\" folder=\"" + InboxView + "\" UID=\"77\"/>"
                                               << "404";
        QTest::newRow("read with a bad limit")
            << "<folderRead id=\"9\" folder=\"" + InboxView + "\" UID=\"1\" totalSizeLimit=\"lots\"/>"
            << "400";
        // One of the two UIDs exists, and still the whole request is refused. A browse, in
        // contrast, passes over a missing UID.
        QTest::newRow("mark of a missing UID") << "<messageMark id=\"9\" folder=\"" + InboxView
                + "\" flags=\"Seen\"><UID>1</UID><UID>77</UID></messageMark>"
                                               << "404";
        QTest::newRow("mark with a bad mode")
            << "<messageMark id=\"9\" folder=\"" + InboxView + "\" flags=\"Seen\" mode=\"x\"><UID>1</UID></messageMark>"
            << "400";
        QTest::newRow("move to an unknown mailbox")
            << "<messageMove id=\"9\" folder=\"" + InboxView + "\" targetMailbox=\"Nope\"><UID>1</UID></messageMove>"
            << "404";
        QTest::newRow("move into itself")
            << "<messageMove id=\"9\" folder=\"" + InboxView + "\" targetMailbox=\"INBOX\"><UID>1</UID></messageMove>"
            << "400";
        QTest::newRow("remove with an unknown mode")
            << "<messageRemove id=\"9\" folder=\"" + InboxView + "\" mode=\"Shred\"><UID>1</UID></messageRemove>"
            << "400";
        // A literal on its own is wrapped in a QByteArray, since a row would take it as a QString
        // and not match the type of the column. The rows built with InboxView have that type
        // already.
        QTest::newRow("create with dot-dot")
            << QByteArray("<mailboxCreate id=\"9\" mailbox=\"a/../INBOX\" mailboxClass=\"\"/>") << "400";
        QTest::newRow("create with a leading slash")
            << QByteArray("<mailboxCreate id=\"9\" mailbox=\"/etc\" mailboxClass=\"\"/>") << "400";
        // The new name lies below the old one, so the mailbox would become its own child.
        QTest::newRow("rename into itself")
            << QByteArray("<mailboxRename id=\"9\" mailbox=\"Projects\" newName=\"Projects/x\" children=\"true\"/>")
            << "400";
        QTest::newRow("rename onto an existing one")
            << QByteArray("<mailboxRename id=\"9\" mailbox=\"Junk\" newName=\"Trash\" children=\"true\"/>") << "409";
        QTest::newRow("append without a message")
            << QByteArray("<messageAppend id=\"9\" folder=\"Drafts\" mailboxClass=\"\"/>") << "400";
        // The part refers to an upload the session never made, so there is no content to store.
        QTest::newRow("append of an upload")
            << QByteArray("<messageAppend id=\"9\" folder=\"Drafts\"><EMAIL><From>a@b</From><MIME uploadID=\"u1\" "
                          "type=\"image\" subtype=\"png\"/></EMAIL></messageAppend>")
            << "400";
        QTest::newRow("submit without recipients")
            << QByteArray("<messageSubmit id=\"9\"><EMAIL><From>a@b</From><MIME type=\"text\" "
                          "subtype=\"plain\">x</MIME></EMAIL></messageSubmit>")
            << "400";
        QTest::newRow("prefs of an unknown type") << QByteArray("<prefsRead id=\"9\" type=\"odd\"/>") << "400";
        QTest::newRow("presence word unknown")
            << QByteArray("<presenceSet id=\"9\"><presence>sleepy</presence></presenceSet>") << "400";
        QTest::newRow("close of an unknown view") << QByteArray("<folderClose id=\"9\" folder=\"nope\"/>") << "404";
    }

    void badRequestsChangeNothing()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, errorNum);
        const QString id = logIn();
        sync(id, openInbox());
        // Takes down all that a request could change in these mailboxes: whether they exist, their
        // next UID, and the UID and flags of each message. The next UID also gives away a message
        // that was stored and removed again. A missing mailbox is noted as "-".
        const auto snapshot = [this]() {
            QStringList state;
            for (const QString name : { "INBOX", "Drafts", "Sent", "Trash", "Junk", "Projects", "Projects/Maerlune" }) {
                const std::optional<Mailbox> mailbox = m_server->mailbox(Alice, name);
                state.append(
                    name + QLatin1Char(':') + (mailbox ? QString::number(mailbox->uidNext) : QStringLiteral("-")));
                for (const StoredMessage& message : mailbox ? mailbox->messages : QVector<StoredMessage>()) {
                    state.append(QString::number(message.uid) + message.flagsText());
                }
            }
            return state;
        };
        const QStringList before = snapshot();
        const XmlElement root = sync(id, request);
        QCOMPARE(responseOf(root, QStringLiteral("9")), errorNum);
        // A client shows this text to the user, so an error number alone is not enough.
        QVERIFY(!root.children().last().attribute(QStringLiteral("errorText")).isEmpty());
        QCOMPARE(snapshot(), before);
        QVERIFY(m_server->sentMessages().isEmpty());
    }

    void statusAndPreferences()
    {
        const QString id = logIn();
        const QString other = logIn();
        XmlElement root = sync(id,
            "<readStatus id=\"1\"/><prefsRead id=\"2\" type=\"default\"/>"
            "<prefsRead id=\"3\" type=\"custom\"/>");
        // These values come from the fixture. A missing element gives an empty text and fails the
        // comparison.
        const XmlElement status = elements(root, QStringLiteral("currentStatus")).value(0);
        QCOMPARE(childText(status, QStringLiteral("hiddenModules")), QStringLiteral("tasks"));
        QCOMPARE(childText(status, QStringLiteral("option")), QStringLiteral("Notifications"));
        QCOMPARE(childText(status, QStringLiteral("RulesAllowed")), QStringLiteral("Any"));
        QCOMPARE(childText(status, QStringLiteral("MaxPostponeDelay")), QStringLiteral("2h"));
        QCOMPARE(childText(status, QStringLiteral("PasswordRecovery")), QStringLiteral("YES"));
        QCOMPARE(status.firstChild(QStringLiteral("messageStore"))->attribute(QStringLiteral("limit")),
            QStringLiteral("10485760"));
        // The used space is counted from the stored mail, so the test asks for a lower bound that
        // the fixture surely passes. A missing attribute would read as 0.
        QVERIFY(status.firstChild(QStringLiteral("messageStore"))->attribute(QStringLiteral("used")).toInt() > 2000);
        QCOMPARE(status.firstChild(QStringLiteral("fileStore"))->attribute(QStringLiteral("fileLimit")),
            QStringLiteral("100"));
        // The two answers come in the order of the requests: the defaults first, then the
        // account's own settings.
        const QVector<XmlElement> prefs = elements(root, QStringLiteral("prefs"));
        QCOMPARE(prefs.at(0).attribute(QStringLiteral("type")), QStringLiteral("default"));
        QCOMPARE(childText(prefs.at(0), QStringLiteral("TimeZone")), QStringLiteral("Europe/Berlin"));
        QCOMPARE(prefs.at(0).firstChild(QStringLiteral("MessageTags"))->children().size(), 1);
        // The account's own: its recovery address (kept with the account) and what it stored.
        QStringList own;
        for (const XmlElement& pref : prefs.at(1).children()) {
            own << pref.name() + QLatin1Char('=') + pref.text();
        }
        QCOMPARE(own.size(), 2);
        QVERIFY2(own.contains(QStringLiteral("RecoverPassword=alice@recovery.example")), qPrintable(own.join(' ')));
        QVERIFY(own.constLast().startsWith(QLatin1String("UserFroms=")));

        // Three kinds of values are stored at once: a plain one, the word "default", which takes
        // the account's own value away, and one made of subkeys.
        root = sync(id,
            "<prefsStore id=\"4\"><TimeZone>Asia/Tokyo</TimeZone><UserFroms>default</UserFroms>"
            "<presence><subKey key=\"presence\">away</subKey><subKey key=\"status\">lunch</subKey></presence>"
            "</prefsStore><prefsRead id=\"5\" type=\"custom\"/>");
        QStringList custom;
        const XmlElement customPrefs = elements(root, QStringLiteral("prefs")).value(0);
        for (const XmlElement& pref : customPrefs.children()) {
            // The number at the end counts the children. "TimeZone=Asia/Tokyo0" is a text without
            // any, and "presence=2" has no text but its two subkeys. UserFroms is no longer in the
            // list, so the default holds for it again.
            custom.append(pref.name() + QLatin1Char('=') + pref.text() + QString::number(pref.children().size()));
        }
        QCOMPARE(
            custom, QStringList({ "RecoverPassword=alice@recovery.example0", "TimeZone=Asia/Tokyo0", "presence=2" }));
        QCOMPARE(elements(poll(other), QStringLiteral("prefsModified")).size(), 1);
        QCOMPARE(elements(poll(id), QStringLiteral("prefsModified")).size(), 1); // the saving session too
    }

    // A fixture's preference can name a page of the server itself: "{serverUrl}" reads as the
    // address the server listens on (the demo's start page is one).
    void preferencesNameTheServersOwnAddress()
    {
        // The preference is put among the defaults with the placeholder still in it. It is
        // replaced when the preferences are read, at which time the address of the running server
        // is known.
        m_server->withState([](XimssTest::ServerState& state) {
            state.defaultPrefs.insert(QStringLiteral("MaerluneStartPage"),
                XimssTest::XmlElement(QStringLiteral("MaerluneStartPage"))
                    .setText(QStringLiteral("{serverUrl}/SkinFiles/example.test/Maerlune/news.html")));
        });
        const XmlElement root = sync(logIn(), "<prefsRead id=\"1\"/>");
        QCOMPARE(childText(elements(root, QStringLiteral("prefs")).value(0), QStringLiteral("MaerluneStartPage")),
            m_base.toString() + QStringLiteral("/SkinFiles/example.test/Maerlune/news.html"));
    }

    void knownValuesAndPresence()
    {
        const XmlElement root = sync(logIn(),
            "<listKnownValues id=\"1\"/>"
            "<presenceSet id=\"2\"><presence>away</presence><status>x</status></presenceSet>");
        const XmlElement values = elements(root, QStringLiteral("knownValues")).value(0);
        // The lists are only checked to be there, as their contents are not this test's concern.
        QVERIFY(values.firstChild(QStringLiteral("charset")));
        QVERIFY(values.firstChild(QStringLiteral("tzid")));
        QVERIFY(values.firstChild(QStringLiteral("mailRuleAction")));
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
    }

    void largeGeneratedFolderIsBrowsedInWindows()
    {
        // Given a generated folder of a few thousand messages (benchmarks use 100,000)
        QVERIFY(m_server->generateMessages(Alice, QStringLiteral("Junk"), 3000, 7));
        const QString id = logIn();
        sync(id,
            "<folderOpen id=\"1\" mailbox=\"Junk\" folder=\"big\" sortField=\"INTERNALDATE\" sortOrder=\"asc\" "
            "hideDeleted=\"no\"><field>Subject</field><field>FLAGS</field></folderOpen>");
        // When it is browsed in windows of 50 by index
        QSet<QString> seen;
        // The folder has 3001 messages, the generated ones and the one of the fixture. The last
        // window therefore begins at 3000 and finds a single message. All windows use the id 2,
        // but their texts differ, so each is a new request.
        for (int from = 0; from < 3001; from += 50) {
            const XmlElement root = sync(id,
                "<folderBrowse id=\"2\" folder=\"big\"><index from=\"" + QByteArray::number(from) + "\" till=\""
                    + QByteArray::number(from + 49) + "\"/></folderBrowse>");
            for (const XmlElement& report : elements(root, QStringLiteral("folderReport"))) {
                // The UIDs go into a set, so the total below counts different messages and a
                // repeated one could not make up for a missing one.
                seen.insert(report.attribute(QStringLiteral("UID")));
            }
        }
        // Then every message is reported once, and generation is deterministic.
        QCOMPARE(seen.size(), 3001);
        // A second server loads the same fixture and generates with the same seed, 7. The last
        // message must be the same byte for byte, which lets tests and measurements be repeated on
        // equal data. This server is asked directly and needs no client.
        XimssTestServer again;
        again.loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/accounts.json"));
        again.generateMessages(Alice, QStringLiteral("Junk"), 3000, 7);
        QCOMPARE(again.mailbox(Alice, QStringLiteral("Junk"))->messages.last().raw,
            m_server->mailbox(Alice, QStringLiteral("Junk"))->messages.last().raw);
    }

    void aDemoMailboxEndsNowWithOldMailFirst()
    {
        // Given generated mail placed before two listed messages, and dates that end now
        XimssTestServer demo;
        QString error;
        // The first listed message has a Date header of 2024 and the second has none. The first
        // header has to be replaced and the second added, and both cases are checked in the loop
        // below.
        QVERIFY2(demo.loadFixtureJson(R"({ "server": { "domain": "example.test" }, "accounts": [
            { "login": "alice", "password": "pw", "realName": "Alice Example", "mailboxes": [
              { "name": "INBOX", "datesEndNow": true, "generate": { "count": 300, "seed": 3, "first": true },
                "messages": [ { "lines": [ "From: bob@example.test", "Subject: Listed one",
                                            "Date: Mon, 8 Jan 2024 10:00:00 +0000", "", "One" ] },
                              { "lines": [ "From: bob@example.test", "Subject: Listed two", "", "Two" ] } ] },
              { "name": "Sent", "generate": { "count": 5, "seed": 4, "outgoing": true } } ] } ] })",
                     &error),
            qPrintable(error));
        const auto inbox = demo.mailbox(QStringLiteral("alice"), QStringLiteral("INBOX"));
        // The 300 generated messages and the two listed ones.
        QCOMPARE(inbox->messages.size(), 302);
        // Then the listed messages come last and the newest arrived ten minutes ago
        QVERIFY(inbox->messages.last().raw.contains("Subject: Listed two"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Ten minutes are 600 seconds. The clock goes on between loading and this line, so the
        // difference may be up to a minute off.
        QVERIFY(qAbs(inbox->messages.last().internalDate.secsTo(now) - 600) < 60);
        // and every date follows arrival, within weeks, each Date header matching its date.
        for (int i = 0; i < inbox->messages.size(); ++i) {
            const auto& message = inbox->messages.at(i);
            QVERIFY(message.internalDate.daysTo(now) < 30);
            if (i > 0) {
                // Each message must be strictly later than the one before it, so that sorting by
                // date gives the order of arrival without ties.
                QVERIFY(inbox->messages.at(i - 1).internalDate < message.internalDate);
            }
            const QByteArray header = "Date: "
                + message.internalDate.toUTC().toString(QStringLiteral("ddd, d MMM yyyy HH:mm:ss +0000")).toLatin1();
            // The count finds a Date header on any line but the first, and startsWith() adds 1 for
            // the first line. The sum must be 1, so a message has neither two dates nor none.
            QVERIFY2(message.raw.count("\r\nDate: ") + message.raw.startsWith("Date: ") == 1,
                message.raw.left(300).constData());
            QVERIFY2(message.raw.contains(header), message.raw.left(300).constData());
        }
        // Outgoing mail is alice's, seen.
        const auto sent = demo.mailbox(QStringLiteral("alice"), QStringLiteral("Sent"));
        QVERIFY(sent->messages.first().raw.startsWith("From: Alice Example <alice@example.test>"));
        QVERIFY(sent->messages.first().flags.contains(QStringLiteral("Seen")));
    }

    void aRedatedInvitationInvitesAsFarAhead()
    {
        // Given an invitation and a task assignment sent in 2024 for days after their sending,
        // in a mailbox whose dates end now
        XimssTestServer demo;
        QString error;
        // The mails are dated 12 January 2024. The meeting on the 22nd is 10 days ahead of its
        // mail, and the task due on the 31st is 19 days ahead. The third mail has the same kind of
        // tag in plain text, where it must not be touched.
        QVERIFY2(demo.loadFixtureJson(R"({ "server": { "domain": "example.test" }, "accounts": [
            { "login": "alice", "password": "pw", "realName": "Alice Example", "mailboxes": [
              { "name": "INBOX", "datesEndNow": true, "messages": [
                { "internalDate": "20240112T100000Z", "lines": [ "From: bob@example.test", "Subject: Planning",
                  "Content-Type: text/calendar; method=REQUEST", "",
                  "<vevent><dtstamp>20240112T100000Z</dtstamp><dtstart>20240122T130000Z</dtstart><dtend>20240122T143000Z</dtend><summary>Planning 20240122</summary></vevent>" ] },
                { "internalDate": "20240112T110000Z", "lines": [ "From: bob@example.test", "Subject: Task",
                  "Content-Type: text/calendar; method=REQUEST", "",
                  "<vtodo><due VALUE=DATE>20240131</due><summary>Due</summary></vtodo>" ] },
                { "internalDate": "20240112T120000Z", "lines": [ "From: bob@example.test", "Subject: Plain",
                  "", "<dtstart>20240122T130000Z</dtstart> is just text here" ] } ] } ] } ] })",
                     &error),
            qPrintable(error));
        const auto inbox = demo.mailbox(QStringLiteral("alice"), QStringLiteral("INBOX"));
        QCOMPARE(inbox->messages.size(), 3);
        // Then each calendar date moves with its mail by whole days, the time of day kept
        const auto dayOf = [](const QDateTime& sent, int days) {
            return sent.toUTC().date().addDays(days).toString(QStringLiteral("yyyyMMdd"));
        };
        const auto& invitation = inbox->messages.at(0);
        QVERIFY2(
            invitation.raw.contains("<dtstart>" + dayOf(invitation.internalDate, 10).toLatin1() + "T130000Z</dtstart>"),
            invitation.raw.constData());
        QVERIFY(
            invitation.raw.contains("<dtend>" + dayOf(invitation.internalDate, 10).toLatin1() + "T143000Z</dtend>"));
        // The stamp was made on the day the mail was sent, so its distance is 0 days. Its time
        // stays 10:00 although the mail now has another time of day.
        QVERIFY(
            invitation.raw.contains("<dtstamp>" + dayOf(invitation.internalDate, 0).toLatin1() + "T100000Z</dtstamp>"));
        // (the summary's digits are no date of the object)
        QVERIFY(invitation.raw.contains("<summary>Planning 20240122</summary>"));
        const auto& task = inbox->messages.at(1);
        // A due date without a time moves by whole days too and must keep its short form of eight
        // digits.
        QVERIFY2(task.raw.contains("<due VALUE=DATE>" + dayOf(task.internalDate, 19).toLatin1() + "</due>"),
            task.raw.constData());
        // and a mail without a calendar part keeps its text.
        QVERIFY(inbox->messages.at(2).raw.contains("<dtstart>20240122T130000Z</dtstart> is just text here"));
    }
};

QTEST_MAIN(XimssTestServerMailTest)
#include "tst_ximssTestServerMail.moc"
