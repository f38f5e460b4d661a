// The fixed catalogues of rule operators, conditions and actions: lookups compare with
// case, the permission sets nest, and the value-type texts round-trip.

#include "Mail/Rules/MailRuleInfo.h"

#include <QtTest>

class TestMailRuleInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A lookup that finds nothing returns a null info object, so callers test isNull() and need no
    // other error path.
    void lookupsCompareWithCase()
    {
        // The number and the first entry pin the catalogue: adding a condition means raising 26,
        // and "Subject" has to stay in front.
        QCOMPARE(MailRuleConditionInfo::all().size(), 26);
        QCOMPARE(
            MailRuleConditionInfo::conditionInfoBy(QStringLiteral("Subject")), MailRuleConditionInfo::all().first());
        QVERIFY(MailRuleConditionInfo::conditionInfoBy(QStringLiteral("subject")).isNull());
        QVERIFY(MailRuleConditionInfo::conditionInfoBy(QString()).isNull());
        const MailRuleConditionInfo human = MailRuleConditionInfo::conditionInfoBy(QStringLiteral("Human Generated"));
        QVERIFY(!human.hasText());
        QCOMPARE(human.supportedOperators(), ConditionOperators(ConditionOperator::Is));
        QCOMPARE(MailRuleConditionInfo::conditionInfoBy(QStringLiteral("Time Of Day")).valueType(),
            MailRuleConditionInfo::DateTime);
        // A default object claims to have text although it is null. After a lookup, isNull()
        // therefore has to be asked before hasText() means anything.
        const MailRuleConditionInfo empty;
        QVERIFY(empty.hasText());
        QVERIFY(empty.isNull());

        QVERIFY(ConditionOperatorInfo::conditionOperatorInfoBy(ConditionOperator::None).isNull());
        // The operators are bits, and 3 is two of them together, the value of IsIsNot() below. The
        // lookup takes a single operator, so a combination finds nothing, just like None.
        QVERIFY(ConditionOperatorInfo::conditionOperatorInfoBy(static_cast<ConditionOperator>(3)).isNull());
        QCOMPARE(ConditionOperatorInfo::conditionOperatorInfoBy(QStringLiteral("greater than")).conditionOperator(),
            ConditionOperator::GreaterThan);
        // 63 is all six bits. 15 is the lower four, made of is and is not (3) plus in and not in
        // (12). 51 is 3 + 48, all six without the in pair.
        QCOMPARE(int(ConditionOperatorInfo::allOperators()), 63);
        QCOMPARE(int(ConditionOperatorInfo::IsIsNotInNotIn()), 15);
        QCOMPARE(int(ConditionOperatorInfo::IsIsNotLessThanGreaterThan()), 51);
        QCOMPARE(int(ConditionOperatorInfo::IsIsNot()), 3);
    }

    // Each row gives a permission set, the number of actions it allows and the last of them. The
    // wider the set, the longer the list: 12, then 20, then 23 names.
    void permissionSetsNest_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("last");
        QTest::newRow("empty") << QString() << 0 << QString();
        QTest::newRow("No") << QStringLiteral("No") << 0 << QString();
        // A set name in the wrong case allows nothing, the same answer as "No", so a misspelt set
        // shows up as an empty list and not as an error.
        QTest::newRow("small letters") << QStringLiteral("filter only") << 0 << QString();
        QTest::newRow("Filter Only") << QStringLiteral("Filter Only") << 12 << QStringLiteral("CopyAttachments");
        QTest::newRow("All But Exec") << QStringLiteral("All But Exec") << 20 << QStringLiteral("SendPush");
        QTest::newRow("Any") << QStringLiteral("Any") << 23 << QStringLiteral("FingerNotify");
    }

    void permissionSetsNest()
    {
        QFETCH(QString, set);
        QFETCH(int, count);
        QFETCH(QString, last);
        const QStringList names = MailRuleActionInfo::allMailRuleActionInfoNamesBy(set);
        QCOMPARE(names.size(), count);
        // first() and last() must not be called on an empty list, so the rows with count 0 end
        // with the size check.
        if (count > 0) {
            QCOMPARE(names.first(), QStringLiteral("Store in"));
            QCOMPARE(names.last(), last);
        }
    }

    void valueTypeTextsAndTitles()
    {
        QCOMPARE(MailRuleActionInfo::fromQString(QStringLiteral("Mailbox")), MailRuleActionInfo::ValueType::Mailbox);
        // Text that names no value type is read as Empty, so the result does not tell an unknown
        // text from a missing one.
        QCOMPARE(MailRuleActionInfo::fromQString(QStringLiteral("mailbox")), MailRuleActionInfo::ValueType::Empty);
        QCOMPARE(MailRuleActionInfo::fromQString(QString()), MailRuleActionInfo::ValueType::Empty);
        QCOMPARE(MailRuleActionInfo::toQString(MailRuleActionInfo::ValueType::Text), QStringLiteral("Text"));
        // A number outside the known value types gives an empty text; Empty itself has a text of
        // its own.
        QCOMPARE(MailRuleActionInfo::toQString(static_cast<MailRuleActionInfo::ValueType>(7)), QString());
        // The name is the key for lookups and the display name is the title; here they differ by a
        // space, so one cannot stand in for the other.
        QCOMPARE(MailRuleActionInfo::mailRuleActionInfoBy(QStringLiteral("FingerNotify")).displayName(),
            QStringLiteral("Finger Notify"));
        MailRuleActionInfo action = MailRuleActionInfo::mailRuleActionInfoBy(QStringLiteral("Discard"));
        QVERIFY(!action.isNull());
        action.reset();
        QVERIFY(action.isNull());
    }
};

QTEST_GUILESS_MAIN(TestMailRuleInfo)
#include "tst_mailruleinfo.moc"
