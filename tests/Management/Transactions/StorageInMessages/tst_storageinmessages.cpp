/*
 * Checks how three storage messages take their fields from server XML. Each test hands a snippet
 * to read<T>() from the shared test support and compares the resulting message with expected
 * values. Two tests are table-driven: the method ending in _data adds the rows, and QtTest runs
 * the test of the same name once per row, fetching the columns by name.
 */
#include "../TransactionTestSupport.h"

#include "Transactions/StorageInMessages.h"

#include <QtTest/QtTest>

using namespace TransactionTestSupport;
using namespace Kestrune::Storage;

class TestStorageInMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileSubscription();
    void fileDirInfo_data();
    void fileDirInfo();
    void fileAttrData_data();
    void fileAttrData();
};

void TestStorageInMessages::fileSubscription()
{
    QCOMPARE(read<InMsg_FileSubscription>("<fileSubscription fileName=\"shared/Документы\"/>")->fileName,
        QStringLiteral("shared/Документы"));
    // A missing attribute still yields a message, whose file name is empty.
    QVERIFY(read<InMsg_FileSubscription>("<fileSubscription/>")->fileName.isEmpty());
}

void TestStorageInMessages::fileDirInfo_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QList<qint64>>("values"); // files, filesLimit, size, sizeLimit

    QTest::newRow("all four") << QByteArray(
        "<fileDirInfo files=\"3\" filesLimit=\"100\" size=\"2048\" sizeLimit=\"1048576\"/>")
                              << QList<qint64> { 3, 100, 2048, 1048576 };
    // An absent count or size reads as 0, while an absent limit reads as -1, so a missing limit
    // stays distinct from a limit of 0.
    QTest::newRow("absent values") << QByteArray("<fileDirInfo/>") << QList<qint64> { 0, -1, 0, -1 };
    // A limit that does not parse ends up as -1, the same as an absent one, and the valid size of
    // 10 beside it is kept.
    QTest::newRow("limit not a number") << QByteArray("<fileDirInfo size=\"10\" sizeLimit=\"big\"/>")
                                        << QList<qint64> { 0, -1, 10, -1 };
}

void TestStorageInMessages::fileDirInfo()
{
    QFETCH(QByteArray, xml);
    QFETCH(QList<qint64>, values);
    // The expected message has to be registered before read() runs, and only for the row that
    // causes it: QtTest fails a test whose ignored message does not arrive.
    if (xml.contains("big")) {
        QTest::ignoreMessage(
            QtCriticalMsg, "Convert attribute 'sizeLimit' to long long failed! Invalid data from server!");
    }
    const auto message = read<InMsg_FileDirInfo>(xml);
    QVERIFY(message);
    // The extra parentheses keep the commas of the braced list from being taken as macro argument
    // separators.
    QCOMPARE((QList<qint64> { message->info.fileCount(), message->info.fileCountLimit(), message->info.fileSize(),
                 message->info.fileSizeLimit() }),
        values);

    // A message built without XML holds -2 in its limit, a third state beside the 0 and -1 that
    // parsing gives for absent values.
    const InMsg_FileDirInfo unfilled(QStringLiteral("1"));
    QCOMPARE(unfilled.info.fileCount(), StorageInfo::InvalidValue);
    QCOMPARE(unfilled.info.fileSizeLimit(), qint64(-2));
}

void TestStorageInMessages::fileAttrData_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QVariantMap>("attributes");

    // Each kind is read differently: accessPwd from its key child, ACL as the whole element
    // written out again with tabs and line breaks, chatType from its text, and hidden from an
    // attribute of chatParams. The unknown element "other" leaves no entry.
    QTest::newRow("all four kinds") << QByteArray(
        "<fileAttrData fileName=\"f.txt\"><accessPwd><key>s3cret</key></accessPwd>"
        "<ACL><aclElem pattern=\"b@x\">lr</aclElem></ACL><chatType>group</chatType>"
        "<chatParams hidden=\"yes\"/><other>x</other></fileAttrData>")
                                    << QVariantMap { { "accessPwd", "s3cret" },
                                           { "ACL", "<ACL>\n\t<aclElem pattern=\"b@x\">lr</aclElem>\n</ACL>\n" },
                                           { "chatType", "group" }, { "hidden", "yes" } };
    // The two gaps differ: accessPwd without a key adds no entry, but chatParams without the
    // attribute adds "hidden" with an empty value.
    QTest::newRow("accessPwd without key, chatParams without hidden")
        << QByteArray("<fileAttrData><accessPwd/><chatParams/></fileAttrData>") << QVariantMap { { "hidden", "" } };
    QTest::newRow("later child wins") << QByteArray(
        "<fileAttrData><chatType>one</chatType><chatType>two</chatType></fileAttrData>")
                                      << QVariantMap { { "chatType", "two" } };
}

void TestStorageInMessages::fileAttrData()
{
    QFETCH(QByteArray, xml);
    QFETCH(QVariantMap, attributes);
    const auto message = read<InMsg_FileAttrData>(xml);
    QVERIFY(message);
    QVariantMap actual;
    for (auto it = message->attributes.cbegin(); it != message->attributes.cend(); ++it) {
        actual.insert(it.key(), it.value());
    }
    QCOMPARE(actual, attributes);
    // Only the first row names a file. QCOMPARE treats a null and an empty QString as equal, so
    // the other rows accept either.
    QCOMPARE(message->fileName, xml.contains("f.txt") ? QStringLiteral("f.txt") : QString());
}

QTEST_GUILESS_MAIN(TestStorageInMessages)
#include "tst_storageinmessages.moc"
