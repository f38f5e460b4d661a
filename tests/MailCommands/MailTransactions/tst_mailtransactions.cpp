/*
 * Checks the XML that mail requests write and what they keep from the answers, without a server. A
 * request object is built, turned into text by written(), which shows its id as "ID", and compared
 * with the expected element. Where answers matter, feed() hands prepared elements to the request,
 * and the test then reads its state or counts callbacks. One test changes the message after the
 * requests were made, to prove that they no longer depend on it.
 */
#include "../../Management/Transactions/Catalogue/CatalogueTestSupport.h"

#include "Mail/EMail.h"
#include "Mail/MailTransactions.h"
#include "Transactions/FolderMessages.h"
#include "Transactions/SmimeRequests.h"

#include <QtTest>

using namespace Kestrune::Mail;
using CatalogueTest::written;

namespace {

// The smallest message the tests need: sender, recipient and subject, but no body.
QSharedPointer<EMail> letter(const QString& flags = QString())
{
    auto email = QSharedPointer<EMail>::create(Address(QStringLiteral("alice@example.test"), QString()));
    email->setTo(QStringLiteral("bob@example.test"));
    email->setSubject(QStringLiteral("Hi"));
    // Flags are set only when given, so the row for an append without flags gets a message on
    // which none were ever set.
    if (!flags.isEmpty()) {
        email->setFlagsString(flags);
    }
    return email;
}

/// The request's element with the message element cut off, for tables of attributes.
QString head(const Transaction& transaction)
{
    const QString text = written(transaction);
    // The first "><" is where the opening tag meets its first child. Keeping one character more
    // than the index saves the closing bracket: <a x="1"><b/></a> becomes <a x="1">. An element
    // without children has no such pair and is returned whole.
    const int child = text.indexOf(QStringLiteral("><"));
    return child < 0 ? text : text.left(child + 1);
}

} // namespace

// Where a test does not need to hear of the end, the request gets nullptr and an empty callback as
// its last two arguments.
class TestMailTransactions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsAreWrittenInOrder_data()
    {
        // A row holds the request's text and not the request: the objects below are temporaries,
        // gone before the test function runs.
        CatalogueTest::addRequestColumns();
        const auto email = letter();
        using T = Transaction;
        // The expected text is empty because the whole message follows the attributes.
        // requestsAreWrittenInOrder() knows this row by its name and checks it apart.
        CatalogueTest::addRequestRow(
            "submit without target", tran_SubmitMail(email, false, false, false, nullptr, {}), QString(), T::High);
        CatalogueTest::addRequestRow("mark one uid",
            tran_MessageMark(QStringLiteral("V"), QStringLiteral("Seen,Unflagged"), 42, nullptr, {}),
            QStringLiteral("<messageMark id=\"ID\" folder=\"V\" flags=\"Seen,Unflagged\"><UID>42</UID></messageMark>"),
            T::High);
        // A range becomes a single UID element with "from" and "till" instead of a number as its
        // text, and this form also writes the mode.
        CatalogueTest::addRequestRow("mark a range in delete mode",
            tran_MessageMark(
                QStringLiteral("V"), QStringLiteral("$label1"), tran_MessageMark::Delete, 0, 99, nullptr, {}),
            QStringLiteral("<messageMark id=\"ID\" folder=\"V\" flags=\"$label1\" mode=\"delete\"><UID from=\"0\" "
                           "till=\"99\"/></messageMark>"),
            T::High);
        // Quotes, angle brackets and ampersands must not break the attributes: a"<b is written as
        // a&quot;&lt;b.
        CatalogueTest::addRequestRow("mark escapes its values",
            tran_MessageMark(QStringLiteral("a\"<b"), QStringLiteral("x&y"), 1, nullptr, {}),
            QStringLiteral(
                "<messageMark id=\"ID\" folder=\"a&quot;&lt;b\" flags=\"x&amp;y\"><UID>1</UID></messageMark>"),
            T::High);
        CatalogueTest::addRequestRow("confirm manual",
            tran_MessageConfirm(QStringLiteral("V"), 3, tran_MessageConfirm::Manual, nullptr, {}),
            QStringLiteral("<messageConfirm id=\"ID\" folder=\"V\" uid=\"3\" type=\"manual\"/>"), T::High);
        CatalogueTest::addRequestRow("confirm auto",
            tran_MessageConfirm(QStringLiteral("V"), 3, tran_MessageConfirm::Auto, nullptr, {}),
            QStringLiteral("<messageConfirm id=\"ID\" folder=\"V\" uid=\"3\" type=\"auto\"/>"), T::High);
        // 7 is neither Manual nor Auto. The cast shows that such a value still gives a valid type
        // and not an empty attribute.
        CatalogueTest::addRequestRow("confirm, any other type is manual",
            tran_MessageConfirm(QStringLiteral("V"), 3, static_cast<tran_MessageConfirm::Type>(7), nullptr, {}),
            QStringLiteral("<messageConfirm id=\"ID\" folder=\"V\" uid=\"3\" type=\"manual\"/>"), T::High);
        // Each recipient gets a To element of its own, in the order of the list.
        CatalogueTest::addRequestRow("redirect to two",
            tran_MessageRedirect(
                QStringLiteral("V"), 5, { QStringLiteral("b@x"), QStringLiteral("c@x") }, false, nullptr, {}),
            QStringLiteral("<messageRedirect id=\"ID\" folder=\"V\" uid=\"5\" "
                           "markRedirected=\"no\"><To>b@x</To><To>c@x</To></messageRedirect>"),
            T::High);
        // An empty list leaves no To element, and the request closes itself.
        CatalogueTest::addRequestRow("redirect without recipients",
            tran_MessageRedirect(QStringLiteral("V"), 5, {}, true, nullptr, {}),
            QStringLiteral("<messageRedirect id=\"ID\" folder=\"V\" uid=\"5\" markRedirected=\"yes\"/>"), T::High);
        CatalogueTest::addRequestRow("mailbox remove",
            tran_MailboxFolderRemove(QSharedPointer<Mailbox>::create(QStringLiteral("A/B")), false, nullptr, {}),
            QStringLiteral("<mailboxRemove id=\"ID\" mailbox=\"A/B\"/>"), T::High);
        // The attribute appears only when children are included. In the row above it is left out,
        // whereas markRedirected is written as "no".
        CatalogueTest::addRequestRow("mailbox remove with children",
            tran_MailboxFolderRemove(QSharedPointer<Mailbox>::create(QStringLiteral("A")), true, nullptr, {}),
            QStringLiteral("<mailboxRemove id=\"ID\" mailbox=\"A\" children=\"yes\"/>"), T::High);
        // The UIDs keep the caller's order, 4, 2, 9, and are not sorted. Browsing is expected at
        // low priority, behind the marking and removing requests.
        CatalogueTest::addRequestRow("browse three uids",
            tran_FolderBrowseByUIDs(QStringLiteral("V"), { 4, 2, 9 }, {}, nullptr, {}),
            QStringLiteral("<folderBrowse id=\"ID\" folder=\"V\"><UID>4</UID><UID>2</UID><UID>9</UID></folderBrowse>"),
            T::Low);
        CatalogueTest::addRequestRow("browse no uids",
            tran_FolderBrowseByUIDs(QStringLiteral("V"), {}, {}, nullptr, {}),
            QStringLiteral("<folderBrowse id=\"ID\" folder=\"V\"/>"), T::Low);
        CatalogueTest::addRequestRow(
            "known values", tran_ListKnownValues(), QStringLiteral("<listKnownValues id=\"ID\"/>"), T::High);
        CatalogueTest::addRequestRow("smime unlock", tran_SMIMEUnlock(QStringLiteral("secret"), nullptr, {}),
            QStringLiteral("<SMIMEUnlock id=\"ID\" password=\"secret\"/>"), T::Normal);
    }
    void requestsAreWrittenInOrder()
    {
        QFETCH(QString, actual);
        // The text must match the row's name in the data function. With no expected element, the
        // full comparison could not pass for it.
        if (QByteArray(QTest::currentDataTag()) == "submit without target") {
            // Only the leading attributes are fixed here; the message follows.
            QVERIFY2(actual.startsWith(
                         QStringLiteral("<messageSubmit id=\"ID\" useDSN=\"no\" dataset=\"RecentAddresses\">")),
                qPrintable(actual));
            QVERIFY(actual.contains(QStringLiteral("<EMAIL")));
            return;
        }
        CatalogueTest::checkRequestRow();
    }

    void submitAndAppendAttributes_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const auto email = letter();
        // A target mailbox adds three attributes that a submit without one lacks: the mailbox, the
        // flags "Seen" and the class, which is written even when empty.
        QTest::newRow("submit with target")
            << head(tran_SubmitMail(email, true, QStringLiteral("Sent"), false, false, QString(), {}, nullptr, {}))
            << "<messageSubmit id=\"ID\" useDSN=\"yes\" dataset=\"RecentAddresses\" targetMailbox=\"Sent\" "
               "flags=\"Seen\" mailboxClass=\"\">";
        // Replacing an earlier message names its UID and also asks for the new one with
        // report="uid".
        QTest::newRow("append replacing uid 7") << head(tran_MessageAppend(
            QStringLiteral("V"), email, QStringLiteral("Seen,Draft"), false, false, QString(), {}, 7, nullptr, {}))
                                                << "<messageAppend id=\"ID\" folder=\"V\" mailboxClass=\"\" "
                                                   "flags=\"Seen,Draft\" report=\"uid\" replacesUID=\"7\">";
        // -1 means that there is nothing to replace, so both report and replacesUID are left out.
        QTest::newRow("append of a first draft names no uid") << head(
            tran_MessageAppend(QStringLiteral("V"), email, QStringLiteral("Seen,Draft"), false, false, QString(), {},
                -1, nullptr, {})) << "<messageAppend id=\"ID\" folder=\"V\" mailboxClass=\"\" flags=\"Seen,Draft\">";
        QTest::newRow("short append without flags") << head(tran_MessageAppend(QStringLiteral("V"), email, nullptr, {}))
                                                    << "<messageAppend id=\"ID\" folder=\"V\" mailboxClass=\"\">";
        // The short form has no argument for flags and takes them from the message.
        QTest::newRow("short append with the message's flags")
            << head(tran_MessageAppend(QStringLiteral("V"), letter(QStringLiteral("Seen,Flagged")), nullptr, {}))
            << "<messageAppend id=\"ID\" folder=\"V\" mailboxClass=\"\" flags=\"Seen,Flagged\">";
    }
    void submitAndAppendAttributes()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // A save or a send writes the message as it was when the request was made: the request is
    // written later, on the connection's thread, while the window may already be making its
    // next form of the same object (a send right after a save went out without a body).
    void theMessageIsWrittenAsItWasWhenTheRequestWasMade()
    {
        auto email = letter();
        email->appendMime(MIME::asData(
            MimeType::Text, MimeSubtype::Plain, QByteArrayLiteral("First words"), QStringLiteral("utf-8")));
        email->setReferences({ QStringLiteral("<earlier@example.test>") });
        // Both requests are made while the message still has its body and its reference. Both get
        // the same shared object that is changed below.
        const tran_MessageAppend append(
            QStringLiteral("Drafts"), email, QStringLiteral("Seen,Draft"), false, false, QString(), {}, 7, nullptr, {});
        const tran_SubmitMail submit(email, false, false, false, nullptr, {});
        const QString appendBefore = written(append);
        const QString submitBefore = written(submit);
        // Makes sure that the parts removed below were really in the text. Otherwise two texts
        // that both lack them would compare equal and prove nothing.
        QVERIFY(appendBefore.contains(QStringLiteral("First words")));
        QVERIFY(appendBefore.contains(QStringLiteral("earlier@example.test")));
        QVERIFY(submitBefore.contains(QStringLiteral("First words")));

        // Clears the very object the requests were given. A request that read it only when writing
        // would now lose the body and show the subject "Changed".
        email->clearMime();
        email->setSubject(QStringLiteral("Changed"));
        email->setReferences({});
        QCOMPARE(written(append), appendBefore);
        QCOMPARE(written(submit), submitBefore);
    }

    void appendKeepsTheReportedUid()
    {
        tran_MessageAppend append(QStringLiteral("V"), letter(), nullptr, {});
        // Ending without any messageAdded leaves the starting values: UID -1 and no folder, not
        // the folder "V" that was asked for.
        CatalogueTest::complete(append);
        QCOMPARE(append.newUid(), -1);
        QCOMPARE(append.folder(), QString());

        tran_MessageAppend reported(QStringLiteral("V"), letter(), nullptr, {});
        // The reports must carry the request's real id, since "ID" stands only in the text made
        // for comparison.
        const QByteArray id = reported.outMessageId().toUtf8();
        CatalogueTest::feed(reported,
            { "<messageAdded id=\"" + id + "\" folder=\"Drafts\" UID=\"12\"/>",
                "<messageAdded id=\"" + id + "\" folder=\"Drafts\" UID=\"13\"/>" });
        // The later report wins: 12 is overwritten by 13. The folder is the one reported,
        // "Drafts", and not "V".
        QCOMPARE(reported.newUid(), 13);
        QCOMPARE(reported.folder(), QStringLiteral("Drafts"));
    }

    void browseReportsReachTheCallbackOnlyWhileItsReceiverLives()
    {
        const QByteArray report = "<folderReport folder=\"V\" UID=\"4\" mode=\"init\"/>";
        // No function is given for the reports, so feeding one must get through without a call to
        // the empty callback.
        tran_FolderBrowseByUIDs withoutCallback(QStringLiteral("V"), { 4 }, {}, this, [](Transaction*) {});
        CatalogueTest::feed(withoutCallback, { report });

        int reports = 0;
        // Made with new because it has to go in the middle of the test, between two reports.
        auto* receiver = new QObject;
        tran_FolderBrowseByUIDs browse(
            QStringLiteral("V"), { 4 }, [&reports](QSharedPointer<InMsg_FolderReport>) { ++reports; }, receiver,
            [](Transaction*) {});
        CatalogueTest::feed(browse, { report });
        QCOMPARE(reports, 1);
        QCOMPARE(browse.requestedCount(), 1);
        // The callback touches only the local counter, which outlives the receiver. If it were
        // still called, the count would become 2 instead of staying at 1.
        delete receiver;
        CatalogueTest::feed(browse, { report });
        QCOMPARE(reports, 1);
    }
};

// Nothing here needs windows, so a core application without a graphical platform is enough.
QTEST_GUILESS_MAIN(TestMailTransactions)
#include "tst_mailtransactions.moc"
