/*
 * Checks the XML that DatasetData writes and how it stores its values. The rows pair a dataset
 * with the expected text, and xml() compares that text with what written() collects from toXml().
 * A last test covers repeated keys and renaming.
 */
#include "Transactions/DatasetData.h"

#include <QSize>

#include <QtTest/QtTest>

namespace {
// No document start is written, so the result is the bare element without an XML declaration.
QString written(const DatasetData& data)
{
    QString out;
    QXmlStreamWriter writer(&out);
    data.toXml(writer);
    return out;
}
} // namespace

// Lets QVariant carry a DatasetData, which addColumn and QFETCH need for the data column.
Q_DECLARE_METATYPE(DatasetData)

class TestDatasetData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void xml_data();
    void xml();
    void firstValueOfAKeyStays();
};

void TestDatasetData::xml_data()
{
    QTest::addColumn<DatasetData>("data");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no values") << DatasetData(QStringLiteral("a1")) << QStringLiteral("<datasetData name=\"a1\"/>");
    QTest::newRow("empty name still written") << DatasetData() << QStringLiteral("<datasetData name=\"\"/>");
    DatasetData empty(QStringLiteral("e"));
    empty.add(QStringLiteral("modtime"), QString());
    QTest::newRow("empty value encloses no text")
        << empty << QStringLiteral("<datasetData name=\"e\"><subKey key=\"modtime\"></subKey></datasetData>");
    DatasetData escaped(QStringLiteral("x&y"));
    escaped.add(QStringLiteral("a<b"), QStringLiteral("Иван & <Co>"));
    QTest::newRow("escaped") << escaped
                             << QStringLiteral("<datasetData name=\"x&amp;y\"><subKey key=\"a&lt;b\">Иван &amp; "
                                               "&lt;Co&gt;</subKey></datasetData>");
    DatasetData number(QStringLiteral("n"));
    number.add(QStringLiteral("count"), 42);
    // QSize has no conversion to a string, so toString() is empty and the subKey is written
    // without text.
    number.add(QStringLiteral("blob"), QVariant::fromValue(QSize(1, 2)));
    QTest::newRow("values without a text form are empty")
        << number
        << QStringLiteral("<datasetData name=\"n\"><subKey key=\"%1\">%2</subKey><subKey key=\"%3\">%4</subKey>"
                          "</datasetData>");
}

void TestDatasetData::xml()
{
    QFETCH(DatasetData, data);
    QFETCH(QString, expected);
    if (expected.contains(QLatin1String("%1"))) {
        // The hash decides the order of the keys; build the expectation in that order.
        QStringList parts;
        // Collects key, value, key, value, to match the markers %1 to %4.
        for (auto it = data.values().cbegin(); it != data.values().cend(); ++it) {
            parts << it.key() << it.value().toString();
        }
        expected = expected.arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3));
        // The expectation was built from the dataset itself, so these two checks pin it to the
        // literal 42 and the empty blob, whichever key comes first.
        QVERIFY(expected.contains(QLatin1String("key=\"count\">42<")));
        QVERIFY(expected.contains(QLatin1String("key=\"blob\"><")));
    }
    QCOMPARE(written(data), expected);
}

void TestDatasetData::firstValueOfAKeyStays()
{
    DatasetData data(QStringLiteral("p"));
    data.add(QStringLiteral("modtime"), QStringLiteral("1"));
    // Adding a key that is already there changes nothing: one entry remains, with the value \"1\".
    data.add(QStringLiteral("modtime"), QStringLiteral("2"));
    QCOMPARE(data.values().size(), 1);
    QCOMPARE(data.values().value(QStringLiteral("modtime")).toString(), QStringLiteral("1"));
    data.setName(QStringLiteral("q"));
    QCOMPARE(data.name(), QStringLiteral("q"));
}

QTEST_GUILESS_MAIN(TestDatasetData)
#include "tst_datasetdata.moc"
