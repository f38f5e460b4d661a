/*
 * Checks the requests that list directory entries, dataset entries and dataset subsets, and the
 * messages that answer them. One table compares the exact XML and priority of each request, and
 * further tests parse single answer messages and read their getters. The last two tests drive
 * whole transactions: listings hand entries to a callback as long as its receiver exists, while
 * the subset listing gathers names in the transaction itself and needs no receiver for that.
 */
#include "../CatalogueTestSupport.h"
#include "Transactions/DirectoryRequests.h"

#include <QtTest/QtTest>
#include <memory>

using namespace CatalogueTest;

namespace {

// The attributes that each directory search asks for. The requests are compared as text, so the
// order here has to match the order in which the transaction writes them.
const char* const Fields = "<field>cn</field><field>mail</field><field>o</field><field>ou</field>"
                           "<field>telephoneNumber</field><field>mobile</field><field>homePhone</field>"
                           "<field>jpegPhoto</field><field>thumbnailPhoto</field><field>title</field>";

} // namespace

// The first slots come in pairs of table and test, while the two delivery tests at the end build
// their own transactions.
class TestDirectoryRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void directoryData();
    void datasetData_data();
    void datasetData();
    void datasetSubset_data();
    void datasetSubset();
    void listingsDeliverWhileReceiverExists();
    void subsetsAreCollectedWithoutReceiver();
};

// The transactions are temporaries: addRequestRow turns them into text and a number at once, so
// the table holds no pointer to them. Expected texts take the field list through %1.
void TestDirectoryRequests::requests_data()
{
    addRequestColumns();
    // The short constructor supplies the limit of 1000 and writes no filter attribute.
    addRequestRow("base DN alone", tran_ListDirectory(QStringLiteral("o=ex.org"), nullptr, nullptr, nullptr),
        QStringLiteral("<listDirectory id=\"ID\" limit=\"1000\" baseDN=\"o=ex.org\" scope=\"sub\">%1</listDirectory>")
            .arg(QLatin1String(Fields)),
        Transaction::Low);
    addRequestRow("filtered page",
        tran_ListDirectory(QStringLiteral("o=ex.org"), 50U, QStringLiteral("(cn=An*)"), nullptr, nullptr, nullptr),
        QStringLiteral("<listDirectory id=\"ID\" limit=\"50\" baseDN=\"o=ex.org\" scope=\"sub\" filter=\"(cn=An*)\">"
                       "%1</listDirectory>")
            .arg(QLatin1String(Fields)),
        Transaction::Low);
    // Empty values are not treated alike: an empty filter drops its attribute, but an empty base
    // DN is still written as an empty one.
    addRequestRow("empty filter is left out", tran_ListDirectory(QString(), 10U, QString(), nullptr, nullptr, nullptr),
        QStringLiteral("<listDirectory id=\"ID\" limit=\"10\" baseDN=\"\" scope=\"sub\">%1</listDirectory>")
            .arg(QLatin1String(Fields)),
        Transaction::Low);
    // The extra string argument selects the constructor with a cookie. The cookie is written
    // before the filter, and the base DN and limit are sent again with it.
    addRequestRow("next page with cookie",
        tran_ListDirectory(QStringLiteral("o=ex.org"), 50U, QStringLiteral("c00k!e"), QStringLiteral("(mail=*)"),
            nullptr, nullptr, nullptr),
        QStringLiteral("<listDirectory id=\"ID\" limit=\"50\" baseDN=\"o=ex.org\" scope=\"sub\" cookie=\"c00k!e\" "
                       "filter=\"(mail=*)\">%1</listDirectory>")
            .arg(QLatin1String(Fields)),
        Transaction::Low);
    // The limit is the largest 32-bit unsigned value; passing through a signed int it would come
    // out as -1. The empty cookie keeps its attribute while the empty filter beside it is dropped.
    addRequestRow("empty cookie is still written",
        tran_ListDirectory(QStringLiteral("o=ex.org"), 4294967295U, QString(), QString(), nullptr, nullptr, nullptr),
        QStringLiteral("<listDirectory id=\"ID\" limit=\"4294967295\" baseDN=\"o=ex.org\" scope=\"sub\" cookie=\"\">"
                       "%1</listDirectory>")
            .arg(QLatin1String(Fields)),
        Transaction::Low);
    addRequestRow("dataset entries",
        tran_DatasetList(QStringLiteral("addressbook/Contacts"), nullptr, nullptr, nullptr),
        QStringLiteral("<datasetList id=\"ID\" dataset=\"addressbook/Contacts\"/>"), Transaction::Low);
    // The name is wrapped in a leading tilde and a trailing slash, so addressbook becomes
    // ~addressbook/. The entry listing above sends its dataset name unwrapped.
    addRequestRow("dataset subsets", tran_DatasetListSubsets(QStringLiteral("addressbook"), nullptr, nullptr),
        QStringLiteral("<datasetListSubsets id=\"ID\" dataset=\"~addressbook/\"/>"), Transaction::Low);
    // A name that already starts with a tilde gets a second one. The %1 is part of the name and
    // must survive, which guards against building the text with chained arg() calls that would
    // replace it. For the same reason the expected text is not passed through arg() here.
    addRequestRow("dataset subsets keep the name as it is",
        tran_DatasetListSubsets(QStringLiteral("~a/%1 b"), nullptr, nullptr),
        QStringLiteral("<datasetListSubsets id=\"ID\" dataset=\"~~a/%1 b/\"/>"), Transaction::Low);
}

void TestDirectoryRequests::requests()
{
    checkRequestRow();
}

// The message keeps its element as text instead of splitting it into fields, so the test compares
// the whole formatted string, with its tabs and line ends.
void TestDirectoryRequests::directoryData()
{
    const auto entry = read<InMsg_DirectoryData>("<directoryData id=\"6\" baseDN=\"cn=Anna,o=ex.org\">"
                                                 "<cn>Анна</cn><mail>anna@ex.org</mail></directoryData>");
    QVERIFY(entry);
    // Formatted text, tags included, for the directory readers to parse.
    QCOMPARE(entry->xml(),
        QStringLiteral("<directoryData id=\"6\" baseDN=\"cn=Anna,o=ex.org\">\n"
                       "\t<cn>Анна</cn>\n\t<mail>anna@ex.org</mail>\n</directoryData>\n"));
    // An element without content stays in its short form and still ends with a line break.
    QCOMPARE(read<InMsg_DirectoryData>("<directoryData/>")->xml(), QStringLiteral("<directoryData/>\n"));
}

// Rows list subKey elements as they arrive, with the four values the getters should return. A
// missing value is expected as an empty string, which QString treats as equal to a null one.
void TestDirectoryRequests::datasetData_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("fields"); // name, modtime, email, display name

    QTest::newRow("address-book entry") << QByteArray(
        "<datasetData id=\"7\" name=\"anna\"><subKey key=\"addressbook.CommonName\">Анна Петрова</subKey>"
        "<subKey key=\"addressbook.Email\">anna@ex.org</subKey><subKey key=\"modtime\">"
        "20240131T120000Z</subKey><subKey key=\"other\">x</subKey></datasetData>")
                                        << QStringList { "anna", "20240131T120000Z", "anna@ex.org", "Анна Петрова" };
    QTest::newRow("later address wins, either spelling")
        << QByteArray("<datasetData name=\"b\"><subKey key=\"addressbook.EMail\">first@ex.org</subKey>"
                      "<subKey key=\"addressbook.Email\">second@ex.org</subKey></datasetData>")
        << QStringList { "b", "", "second@ex.org", "" };
    // The upper-case key is not recognised, so the address stays empty. The element named value is
    // read because its key attribute matches, and the child without a key is ignored.
    QTest::newRow("keys are case-sensitive; any child name counts")
        << QByteArray("<datasetData name=\"c\"><subKey key=\"ADDRESSBOOK.EMAIL\">x@ex.org</subKey>"
                      "<value key=\"modtime\">t</value><subKey>no key</subKey></datasetData>")
        << QStringList { "c", "t", "", "" };
    QTest::newRow("empty") << QByteArray("<datasetData/>") << QStringList { "", "", "", "" };
}

void TestDirectoryRequests::datasetData()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, fields);
    const auto entry = read<InMsg_DatasetData>(xml);
    QVERIFY(entry);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // argument at the commas inside the braces.
    QCOMPARE(
        (QStringList { entry->recName(), entry->recModTime(), entry->recEmail(), entry->recDisplayName() }), fields);
}

void TestDirectoryRequests::datasetSubset_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("dataset");
    QTest::newRow("named") << QByteArray("<datasetSubset id=\"8\" dataset=\"~addressbook/Work\"/>")
                           << QStringLiteral("~addressbook/Work");
    // A missing attribute still yields a message, just with an empty name.
    QTest::newRow("missing") << QByteArray("<datasetSubset id=\"8\"/>") << QString();
}

void TestDirectoryRequests::datasetSubset()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, dataset);
    const auto subset = read<InMsg_DatasetSubset>(xml);
    QVERIFY(subset);
    QCOMPARE(subset->datasetName(), dataset);
}

// Feeds both listings before and after their receiver is destroyed. Entries that arrive later must
// not reach the callbacks.
void TestDirectoryRequests::listingsDeliverWhileReceiverExists()
{
    int entries = 0;
    QStringList datasetEntries;
    // Held by a unique_ptr so that it can be destroyed in the middle of the test while both
    // transactions live on.
    auto receiver = std::make_unique<QObject>();
    tran_ListDirectory search(
        QStringLiteral("o=ex.org"), [&entries](QSharedPointer<InMsg_DirectoryData>) { ++entries; }, receiver.get(),
        nullptr);
    // The callback gets the dataset name along with the entry. The messages below do not carry it,
    // so it has to come from the transaction's own argument.
    tran_DatasetList list(
        QStringLiteral("addressbook/Work"),
        [&datasetEntries](const QString& dataset, QSharedPointer<InMsg_DatasetData> entry) {
            datasetEntries.append(dataset + QLatin1Char(':') + entry->recName());
        },
        receiver.get(), nullptr);

    // An element of another kind between two entries is skipped and does not end the listing:
    // three messages raise the counter by two.
    feed(search,
        { "<directoryData><cn>a</cn></directoryData>", "<datasetData name=\"x\"/>",
            "<directoryData><cn>b</cn></directoryData>" });
    feed(list, { "<datasetData name=\"anna\"/>", "<directoryData/>", "<datasetData name=\"bob\"/>" });
    // From here on the receiver is gone, so entries c and carl must leave the counter at 2 and the
    // list at two names.
    receiver.reset();
    feed(search, { "<directoryData><cn>c</cn></directoryData>" });
    feed(list, { "<datasetData name=\"carl\"/>" });
    QCOMPARE(entries, 2);
    QCOMPARE(datasetEntries, (QStringList { "addressbook/Work:anna", "addressbook/Work:bob" }));
}

// Here the result is read from the transaction afterwards, so losing the receiver must not lose
// the names.
void TestDirectoryRequests::subsetsAreCollectedWithoutReceiver()
{
    auto receiver = std::make_unique<QObject>();
    tran_DatasetListSubsets subsets(QStringLiteral("addressbook"), receiver.get(), nullptr);
    // Destroyed before the first message, so that none of the names can be gathered with its help.
    receiver.reset();
    feed(subsets,
        { "<datasetSubset dataset=\"~addressbook/Work\"/>", "<datasetData name=\"x\"/>",
            "<datasetSubset dataset=\"~addressbook/Home\"/>" });
    complete(subsets);
    // Names are kept as the server sent them, with their tilde, and in order of arrival; the
    // foreign element between them leaves no gap.
    QCOMPARE(subsets.getDatasets(), (QVector<QString> { "~addressbook/Work", "~addressbook/Home" }));
}

QTEST_GUILESS_MAIN(TestDirectoryRequests)
#include "tst_directoryrequests.moc"
