#include "Agent/XIMSSKnownValues.h"

#include <QtTest>

using XIMSS::XIMSSKnownValues;

class TestKnownValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesInDocumentOrder()
    {
        XIMSSKnownValues values;
        values.fromXML(
            QStringLiteral("<knownValues><charsets><charset name=\"utf-8\"/><charset/>"
                           "<charset name=\"koi8-r\"/></charsets><tzids><tzid name=\"Europe/Berlin\"/></tzids>"
                           "<mailRuleAllowed name=\"Any\"/><mailRuleCondition name=\"From\"/>"
                           "<mailRuleCondition name=\"From\"/></knownValues>"));
        QCOMPARE(values.charsets(), (QStringList { QStringLiteral("utf-8"), QStringLiteral("koi8-r") }));
        QCOMPARE(values.timeZoneIDs(), QStringList { QStringLiteral("Europe/Berlin") });
        QCOMPARE(values.mailRuleAllowed(), QStringList { QStringLiteral("Any") });
        QCOMPARE(values.mailRuleConditions(), (QStringList { QStringLiteral("From"), QStringLiteral("From") }));
        QVERIFY(!values.isNull());

        // A new reading replaces the old one.
        values.fromXML(QStringLiteral("<knownValues><tzid name=\"UTC\"/></knownValues>"));
        QCOMPARE(values.charsets(), QStringList());
        QCOMPARE(values.timeZoneIDs(), QStringList { QStringLiteral("UTC") });
        values.reset();
        QVERIFY(values.isNull());
    }

    void brokenXmlKeepsWhatCameBefore()
    {
        XIMSSKnownValues values;
        values.fromXML(QStringLiteral("<knownValues><charset name=\"utf-8\"/><tzid name=\"UTC\"></charset>"
                                      "<charset name=\"never\"/></knownValues>"));
        QCOMPARE(values.charsets(), QStringList { QStringLiteral("utf-8") });
        QCOMPARE(values.timeZoneIDs(), QStringList { QStringLiteral("UTC") });
    }

    void emptySourceLeavesNothing()
    {
        XIMSSKnownValues values;
        values.fromXML(QStringLiteral("<knownValues><charset name=\"utf-8\"/></knownValues>"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*source.*is empty.*"));
        values.fromXML(QString());
        QVERIFY(values.isNull());
    }
};

QTEST_GUILESS_MAIN(TestKnownValues)
#include "tst_knownvalues.moc"
