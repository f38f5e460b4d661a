/*
 * Checks the XML sent by the access list requests and the way their answers are read and kept. The
 * request table pairs each transaction with its expected text and priority, using the shared
 * helpers to add and check the rows. Answers are parsed straight into messages, or fed to a
 * transaction whose stored result is then compared. Lists are built with list() and flattened by
 * describe() into a map of pattern to text, so a whole list can be compared in one step. Account
 * answers replace each other, whereas mailbox lists are merged.
 */
#include "../CatalogueTestSupport.h"
#include "ACL/ACLData.h"
#include "Transactions/AclRequests.h"

#include <QtTest/QtTest>
#include <memory>

using namespace CatalogueTest;
using Kestrune::Environment::ACLData;
using Kestrune::Environment::ACLRecord;
using Kestrune::Environment::ACLType;
using Kestrune::Environment::ACLTypes;
using Kestrune::Environment::DomainType;

using Grants = QMap<QString, QString>;

namespace {

/// Pattern to "letters" or "letters/mode" for comparing lists; a type other than Mail is named.
Grants describe(const ACLData& acl)
{
    Grants result;
    for (auto it = acl.data().constBegin(); it != acl.data().constEnd(); ++it) {
        // The letters come out in a fixed order whatever order was read, so "rl" and "lr" both
        // give "lr".
        QString text = it->toQString();
        // The mode is added only where the record has one, so "l" and "l/add" stay distinct in a
        // comparison.
        if (it->hasMode()) {
            text += QLatin1Char('/') + ACLRecord::toQString(it->mode());
        }
        if (it->type() != DomainType::Mail) {
            text += QStringLiteral(" (type %1)").arg(int(it->type())); // every list read carries the mailbox type
        }
        result.insert(it.key(), text);
    }
    return result;
}

/// A list with records added in the order given (the list sorts them).
ACLData list(const QList<QPair<QString, ACLRecord>>& entries)
{
    ACLData acl;
    for (const auto& entry : entries) {
        acl.addData(entry.first, entry.second);
    }
    return acl;
}

} // namespace

class TestAclRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void accountRights_data();
    void accountRights();
    void accountAcl_data();
    void accountAcl();
    void rightsTransactionKeepsTheLastAnswer();
    void accountListTransactionKeepsTheLastList();
    void mailboxListsAreMerged();
    void mailboxAclKeepsItsElementAfterThePackage();
};

void TestAclRequests::requests_data()
{
    addRequestColumns();
    // The records are given out of pattern order on purpose: the request must list anyone, bob,
    // zoe. They also cover the three forms of a record: rights without a mode, rights with a mode,
    // and a mode without rights.
    const ACLData grants
        = list({ { QStringLiteral("zoe@ex.org"), ACLRecord(ACLTypes(ACLType::Read) | ACLType::Lookup) },
            { QStringLiteral("anyone"), ACLRecord(DomainType::Mail, ACLRecord::add, ACLTypes(ACLType::Lookup)) },
            { QStringLiteral("bob@ex.org"), ACLRecord(DomainType::Mail, ACLRecord::clear, ACLTypes()) } });

    addRequestRow("rights of a user", tran_AccountRightsGet(QStringLiteral("anna@ex.org"), nullptr, nullptr),
        "<accountRightsGet id=\"ID\" userName=\"anna@ex.org\"/>", Transaction::Normal);
    // An empty user name leaves the userName attribute out, and the request then concerns the
    // user's own account.
    addRequestRow("own rights", tran_AccountRightsGet(QString(), nullptr, nullptr), "<accountRightsGet id=\"ID\"/>",
        Transaction::Normal);
    addRequestRow("list of a user", tran_AccountAclList(QStringLiteral("anna@ex.org"), nullptr, nullptr),
        "<accountACLList id=\"ID\" userName=\"anna@ex.org\"/>", Transaction::Normal);
    addRequestRow("own list", tran_AccountAclList(QString(), nullptr, nullptr), "<accountACLList id=\"ID\"/>",
        Transaction::Normal);
    // A record without a mode gets no mode attribute, and one without rights is written as an
    // empty element, as for bob.
    addRequestRow("account update in pattern order",
        tran_AccountAclUpdate(QStringLiteral("anna@ex.org"), grants, nullptr, nullptr),
        "<accountACLUpdate id=\"ID\" userName=\"anna@ex.org\"><aclElem pattern=\"anyone\" mode=\"add\">l</aclElem>"
        "<aclElem pattern=\"bob@ex.org\" mode=\"clear\"/><aclElem pattern=\"zoe@ex.org\">lr</aclElem>"
        "</accountACLUpdate>",
        Transaction::High);
    // Unlike the two queries above, the update writes userName even when it is empty, and an empty
    // list gives an element without children.
    addRequestRow("account update without user or entries",
        tran_AccountAclUpdate(QString(), ACLData(), nullptr, nullptr), "<accountACLUpdate id=\"ID\" userName=\"\"/>",
        Transaction::High);
    addRequestRow("mailbox list", tran_MailboxACLList(QStringLiteral("Projects/2024"), nullptr, nullptr),
        "<mailboxACLList id=\"ID\" mailbox=\"Projects/2024\"/>", Transaction::Normal);
    // The mailbox attribute is also written when the name is empty.
    addRequestRow("mailbox list of an empty name", tran_MailboxACLList(QString(), nullptr, nullptr),
        "<mailboxACLList id=\"ID\" mailbox=\"\"/>", Transaction::Normal);
    // Mailbox name and pattern must both be escaped: the ampersand becomes &amp; and the quotes
    // become &quot;. Write, Admin and Lookup come out as "lwa", not in the order they were
    // combined.
    addRequestRow("mailbox update with escaped values",
        tran_MailboxACLUpdate(QStringLiteral("R&D"),
            list({ { QStringLiteral("\"team\"@ex.org"),
                ACLRecord(ACLTypes(ACLType::Write) | ACLType::Admin | ACLType::Lookup) } }),
            nullptr, nullptr),
        "<mailboxACLUpdate id=\"ID\" mailbox=\"R&amp;D\"><aclElem pattern=\"&quot;team&quot;@ex.org\">lwa</aclElem>"
        "</mailboxACLUpdate>",
        Transaction::High);
}

void TestAclRequests::requests()
{
    checkRequestRow();
}

void TestAclRequests::accountRights_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("peer");
    QTest::addColumn<QString>("rights");

    QTest::newRow("user and rights") << QByteArray("<accountRights id=\"2\" userName=\"anna@ex.org\">"
                                                   "CanCreateCalendars</accountRights>")
                                     << QStringLiteral("anna@ex.org") << QStringLiteral("CanCreateCalendars");
    // A missing attribute and missing text both read as empty strings, and the message is still
    // valid.
    QTest::newRow("neither") << QByteArray("<accountRights id=\"2\"/>") << QString() << QString();
}

void TestAclRequests::accountRights()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, peer);
    QFETCH(QString, rights);
    const auto message = read<InMsg_AccountRights>(xml);
    QVERIFY(message);
    QCOMPARE(message->peer(), peer);
    QCOMPARE(message->rights(), rights);
}

void TestAclRequests::accountAcl_data()
{
    QTest::addColumn<QByteArray>("xml");
    // An empty text in this column means that the row expects no warning.
    QTest::addColumn<QString>("warning");
    QTest::addColumn<Grants>("expected");

    QTest::newRow("two grantees") << QByteArray("<accountACL id=\"3\"><aclElem pattern=\"zoe@ex.org\">rl</aclElem>"
                                                "<aclElem pattern=\"#Friends\" mode=\"add\">lrs</aclElem></accountACL>")
                                  << QString() << Grants { { "#Friends", "lrs/add" }, { "zoe@ex.org", "lr" } };
    // Only the unknown letter is lost: "rzl" still gives read and lookup.
    QTest::newRow("unknown right letter is skipped")
        << QByteArray("<accountACL><aclElem pattern=\"zoe@ex.org\">rzl</aclElem></accountACL>")
        << QStringLiteral("Failed to parse 'z' as ACL right!") << Grants { { "zoe@ex.org", "lr" } };
    QTest::newRow("empty pattern stops the reading")
        << QByteArray("<accountACL><aclElem pattern=\"a@ex.org\">l</aclElem><aclElem pattern=\"\">r</aclElem>"
                      "<aclElem pattern=\"b@ex.org\">r</aclElem></accountACL>")
        << QStringLiteral("Attribute ' \"pattern\" ' value is empty!") << Grants { { "a@ex.org", "l" } };
    // A missing pattern is not the same as an empty one: the element is passed over without a
    // warning.
    QTest::newRow("element without pattern adds nothing")
        << QByteArray("<accountACL><aclElem>l</aclElem></accountACL>") << QString() << Grants();
    QTest::newRow("empty list") << QByteArray("<accountACL/>") << QString() << Grants();
}

void TestAclRequests::accountAcl()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, warning);
    QFETCH(Grants, expected);
    if (!warning.isEmpty()) {
        // Has to be announced before the read. QtTest compares the whole text and fails the row if
        // the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, warning.toUtf8().constData());
    }
    const auto message = read<InMsg_AccountAcl>(xml);
    QVERIFY(message);
    QCOMPARE(describe(message->accountAcl()), expected);
}

void TestAclRequests::rightsTransactionKeepsTheLastAnswer()
{
    tran_AccountRightsGet rights(QStringLiteral("anna@ex.org"), nullptr, nullptr);
    // Before any answer, both the user name and the rights are empty.
    QCOMPARE(rights.rights(), qMakePair(QString(), QString()));
    // The accountACL between the two answers is of another type and must not disturb them; the
    // second accountRights then replaces the first.
    feed(rights,
        { "<accountRights userName=\"anna@ex.org\">first</accountRights>",
            "<accountACL><aclElem pattern=\"x\">l</aclElem></accountACL>",
            "<accountRights userName=\"anna@ex.org\">second</accountRights>" });
    complete(rights);
    // The result must still be there after the transaction has completed.
    QCOMPARE(rights.rights(), qMakePair(QStringLiteral("anna@ex.org"), QStringLiteral("second")));
}

void TestAclRequests::accountListTransactionKeepsTheLastList()
{
    auto receiver = std::make_unique<QObject>();
    // The receiver has to be alive when it is passed in; it is destroyed right after, so the
    // answers arrive with nobody to notify.
    tran_AccountAclList listing(QString(), receiver.get(), nullptr);
    receiver.reset(); // results are kept without a receiver
    feed(listing,
        { "<accountACL><aclElem pattern=\"a\">l</aclElem><aclElem pattern=\"b\">r</aclElem></accountACL>",
            "<accountACL><aclElem pattern=\"c\">w</aclElem></accountACL>" });
    // The second list replaces the first as a whole: "a" and "b" are gone, not merged with "c".
    QCOMPARE(describe(listing.accountAcl()), (Grants { { "c", "w" } }));
}

void TestAclRequests::mailboxListsAreMerged()
{
    tran_MailboxACLList listing(QStringLiteral("Shared"), nullptr, nullptr);
    QCOMPARE(listing.mailboxName(), QStringLiteral("Shared"));
    // The first answer gives anna and bob. The second clears bob and adds carl, and says nothing
    // of anna, who must therefore stay.
    feed(listing,
        { "<mailboxACL id=\"4\" mailbox=\"Shared\"><aclElem pattern=\"anna\">lr</aclElem>"
          "<aclElem pattern=\"bob\">lrsw</aclElem></mailboxACL>",
            "<mailboxACL id=\"4\" mailbox=\"Shared\"><aclElem pattern=\"bob\" mode=\"clear\"/>"
            "<aclElem pattern=\"carl\" mode=\"add\">l</aclElem></mailboxACL>" });
    complete(listing);
    // A clear record for a present grantee removes it; a new grantee is added with its record.
    QCOMPARE(describe(listing.getAcl()), (Grants { { "anna", "lr" }, { "carl", "l/add" } }));

    // The merged list can go straight into an update request, which reports the mailbox name it
    // was given.
    const tran_MailboxACLUpdate update(QStringLiteral("Shared"), listing.getAcl(), nullptr, nullptr);
    QCOMPARE(update.getMailboxName(), QStringLiteral("Shared"));
}

void TestAclRequests::mailboxAclKeepsItsElementAfterThePackage()
{
    // The element is wrapped in an outer package, as the message is filled from a child node and
    // not from the root of the document.
    XMLNode package = XMLNode::parseString("<XIMSS><mailboxACL id=\"4\"><aclElem pattern=\"a\">l</aclElem>"
                                           "</mailboxACL></XIMSS>");
    InMsg_MailboxACL message(QStringLiteral("4"));
    message.fillFrom(package.getChildNode("mailboxACL"));
    // The message shares the package's document (read-only) and keeps it alive.
    package = XMLNode();
    // The kept node is the mailboxACL element itself, so its aclElem is a direct child. Both reads
    // come after the package handle was cleared, so they rely on what the message holds.
    QCOMPARE(message.rawXml().nChildNode("aclElem"), 1);
    QCOMPARE(QString::fromUtf8(message.rawXml().getChildNode("aclElem").getAttribute("pattern")), QStringLiteral("a"));
}

QTEST_GUILESS_MAIN(TestAclRequests)
#include "tst_aclrequests.moc"
