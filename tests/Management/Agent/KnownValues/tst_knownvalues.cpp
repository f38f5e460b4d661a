/*
 * Feeds short XML texts to one XIMSSKnownValues object per test and compares the lists and the log
 * text it then holds. A reading starts from nothing, so a second fromXML() on the same object
 * leaves no entry of the first. Rule actions are also matched against the fixed catalogue of
 * MailRuleActionInfo, which supplies what the server does not send. Expected log messages are
 * announced before the reading that causes them, because QtTest fails a test whose announced
 * message does not come.
 */
#include "Types/Agent/XIMSSKnownValues.h"

#include <QtTest>

using XIMSS::XIMSSKnownValues;

class TestKnownValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The lists keep the order and the repeats of the document. Items count both inside a wrapper
    // such as tzids and directly under knownValues, as the second reading shows with its bare
    // tzid.
    void valuesInDocumentOrder()
    {
        XIMSSKnownValues values;
        values.fromXML(
            QStringLiteral("<knownValues><charsets><charset name=\"utf-8\"/><charset/>"
                           "<charset name=\"koi8-r\"/></charsets><tzids><tzid name=\"Europe/Berlin\"/></tzids>"
                           "<mailRuleAllowed name=\"Any\"/><mailRuleCondition name=\"From\"/>"
                           "<mailRuleCondition name=\"From\"/></knownValues>"));
        // Three charset elements give two entries: the one without a name is skipped and adds no
        // empty string.
        QCOMPARE(values.charsets(), (QStringList { QStringLiteral("utf-8"), QStringLiteral("koi8-r") }));
        QCOMPARE(values.timeZoneIDs(), QStringList { QStringLiteral("Europe/Berlin") });
        QCOMPARE(values.mailRuleAllowed(), QStringList { QStringLiteral("Any") });
        // The doubled "From" stays doubled, so a caller that needs distinct names has to remove
        // repeats itself.
        QCOMPARE(values.mailRuleConditions(), (QStringList { QStringLiteral("From"), QStringLiteral("From") }));
        QVERIFY(!values.isNull());

        // A new reading replaces the old one.
        values.fromXML(QStringLiteral("<knownValues><tzid name=\"UTC\"/></knownValues>"));
        QCOMPARE(values.charsets(), QStringList());
        QCOMPARE(values.timeZoneIDs(), QStringList { QStringLiteral("UTC") });
        values.reset();
        QVERIFY(values.isNull());
    }

    // The tzid is closed by the wrong tag, which ends the reading there. "UTC" was taken from the
    // start tag and stays, while the charset after the break is not reached.
    void brokenXmlKeepsWhatCameBefore()
    {
        XIMSSKnownValues values;
        values.fromXML(QStringLiteral("<knownValues><charset name=\"utf-8\"/><tzid name=\"UTC\"></charset>"
                                      "<charset name=\"never\"/></knownValues>"));
        QCOMPARE(values.charsets(), QStringList { QStringLiteral("utf-8") });
        QCOMPARE(values.timeZoneIDs(), QStringList { QStringLiteral("UTC") });
    }

    void mailRuleActionsAreCompletedFromTheCatalogue()
    {
        XIMSSKnownValues values;
        QTest::ignoreMessage(QtInfoMsg, "New mail rule action with name 'Teleport' and allowed set 'Any'!");
        // The element without attributes is announced as new as well, with both texts empty,
        // although it does not get into the list.
        QTest::ignoreMessage(QtInfoMsg, "New mail rule action with name '' and allowed set ''!");
        values.fromXML(QStringLiteral("<knownValues><mailRuleAction name=\"Store in\" allowedSet=\"All But Exec\"/>"
                                      "<mailRuleAction name=\"Teleport\" allowedSet=\"Any\"/><mailRuleAction/>"
                                      "<mailRuleCondition name=\"Subject\"/><mailRuleCondition name=\"Mood\"/>"
                                      "</knownValues>"));
        const QList<MailRuleActionInfo> actions = values.mailRuleActions();
        QCOMPARE(actions.size(), 2); // the element without attributes is dropped
        // The server's set is kept; the value type and title come from the catalogue.
        QCOMPARE(actions.at(0),
            MailRuleActionInfo(QStringLiteral("Store in"), QStringLiteral("All But Exec"),
                MailRuleActionInfo::ValueType::Mailbox, QStringLiteral("Store in")));
        // A name the catalogue does not know is kept with just its name and set; its value type
        // stays Empty and its title blank, as the text below shows.
        QCOMPARE(actions.at(1), MailRuleActionInfo(QStringLiteral("Teleport"), QStringLiteral("Any")));
        // Only names absent from the catalogue are returned: "Store in" and "Subject" are known,
        // so one action and one condition remain.
        QCOMPARE(MailRuleActionInfo::newMailRuleActions(values), QStringList { QStringLiteral("Teleport") });
        QCOMPARE(MailRuleConditionInfo::newMailRuleConditions(values), QStringList { QStringLiteral("Mood") });
        // Empty lists still print their label, and the blank after each colon belongs to the text.
        // The last line ends after the padding, without a line break.
        QCOMPARE(values.toQString(),
            QStringLiteral("Charsets: \nTime zone ids: \nMail rule allowed: \nMail rule conditions: Subject, Mood\n"
                           "Mail rule actions: \n\n"
                           "Name:              Store in\nAllowed set:       All But Exec\n"
                           "Action value type: Mailbox\nDisplay name:      Store in\n"
                           "Name:              Teleport\nAllowed set:       Any\n"
                           "Action value type: Empty\nDisplay name:      "));
    }

    // Unlike broken XML, which keeps what was read before the break, an empty source leaves the
    // object null, and the charset of the earlier reading is gone.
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
