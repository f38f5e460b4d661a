// The mail rule records: emptiness, equality, names and priorities, the collection, the
// XML form that the server reads and writes, the journal's JSON form, the auto-reply rule
// and the request elements.

#include "Mail/RuleService/MailRuleTransactions.h"
#include "Mail/Rules/AnsweringMachine.h"
#include "Mail/Rules/MailRule.h"
#include "Mail/Rules/MailRules.h"
#include "Transactions/ReportScriptMessages.h"

#include <QtTest>

namespace {

// Builds a new rule on each call, so tests may change one without touching another. Its parts are
// chosen to differ: a condition with a text and one with a date, an action with a text and one
// without, and a name with an ampersand and double quotes that the XML form has to escape.
QSharedPointer<MailRule> sample()
{
    auto rule = QSharedPointer<MailRule>::create(QStringLiteral("Work & \"more\""), MailRule::Priority::_5);
    rule->setId(12);
    rule->setComment(QStringLiteral("from the office"));
    rule->addCondition(
        MailRule::Condition::create(QStringLiteral("From"), ConditionOperator::In, QStringLiteral("*@work.test")));
    rule->addCondition(MailRule::Condition::create(
        QStringLiteral("Current Date"), ConditionOperator::GreaterThan, QDateTime(QDate(2026, 3, 5), QTime(0, 0))));
    rule->addAction(MailRule::Action::create(QStringLiteral("Store in"), QStringLiteral("Projects")));
    rule->addAction(MailRule::Action::create(QStringLiteral("Stop Processing")));
    return rule;
}

/// "name|priority|comment|kind op text date;...|kind text;..." of a rule.
QString flat(const MailRule& rule)
{
    QStringList conditions;
    for (const auto& condition : rule.conditions()) {
        // The operator is written as its number. Text and date each have a place even when blank,
        // so a condition holding only a date shows two blanks in a row, as in "Current Date 16
        // 2026-03-05".
        conditions << QStringLiteral("%1 %2 %3 %4")
                          .arg(condition->name())
                          .arg(int(condition->conditionOperator()))
                          .arg(condition->text(), condition->dateTime().date().toString(Qt::ISODate));
    }
    QStringList actions;
    for (const auto& action : rule.actions()) {
        // The blank is added even for an action without text, so "Discard" comes out as "Discard "
        // and the expected strings must keep that trailing blank.
        actions << action->name() + QLatin1Char(' ') + action->text();
    }
    return QStringList { rule.name(), QString::number(int(rule.priority())), rule.comment(), conditions.join(';'),
        actions.join(';') }
        .join(QLatin1Char('|'));
}

// Returns what the request writes for itself under the given element name. The fixed "7" is the
// request id that reappears as id="7" in the expected texts.
QString requestText(OutMessageBase& request, const QString& name)
{
    QString xml;
    request.applyToXML(name, QStringLiteral("7"), xml);
    return xml;
}

} // namespace

// The class has no members, so the slots share no state through it. A slot ending in _data fills
// the table for the slot of the same name. Each expected warning is announced with ignoreMessage
// before the call that logs it, and Qt Test fails a slot whose announced warning never arrives.
class TestMailRule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptinessIgnoresTheObjectStateButNotTheId()
    {
        MailRule rule;
        QVERIFY(rule.isEmpty());
        rule.setObjectState(Kestrune::Environment::osSynced);
        QVERIFY(rule.isEmpty());
        // Zero counts as an id that has been set, so it alone makes the rule non-empty; code that
        // needs an empty rule must not assign 0.
        rule.setId(0);
        QVERIFY(!rule.isEmpty());
        rule.reset();
        QVERIFY(rule.isEmpty());
        // After reset() the rule is empty again, yet the object state still reads as the value
        // given to it earlier.
        QCOMPARE(rule.objectState(), Kestrune::Environment::osSynced);

        // A text alone does not make a condition non-empty while name and operator are unset,
        // whereas a date does.
        MailRuleCondition condition(QString(), ConditionOperator::None, QStringLiteral("text"));
        QVERIFY(condition.isEmpty());
        condition.setDateTime(QDateTime::currentDateTime());
        QVERIFY(!condition.isEmpty());
        QVERIFY(MailRuleAction().isEmpty());
        QVERIFY(!MailRuleAction(QStringLiteral("Discard")).isEmpty());
    }

    void equalityComparesTheVeryEntries()
    {
        const auto rule = sample();
        MailRule copy = *rule;
        QVERIFY(copy.equal(*rule));
        copy.setName(QStringLiteral("Other"));
        QVERIFY(!copy.equal(*rule));
        // The name is the sole difference between the two at this point, so the comparison that
        // skips it succeeds.
        QVERIFY(MailRule::equalWithoutName(copy, *rule));

        MailRule lookalike = *rule;
        // The first condition is replaced by a clone with the same values, while the second stays
        // the same object. The clone equals its source by value, but equal() still reports a
        // difference because it compares which objects the rules hold, not their contents.
        lookalike.setConditions({ MailRule::Condition::create(*rule->conditions().at(0)), rule->conditions().at(1) });
        QVERIFY(*lookalike.conditions().first() == *rule->conditions().first());
        QVERIFY(!lookalike.equal(*rule));

        // Entries are shared: an owner id set through the copy is seen by the source.
        copy.setConditionsMailRuleId(7);
        QCOMPARE(rule->conditions().first()->mailRuleId(), Q_INT64_C(7));
    }

    void namesAndVariables_data()
    {
        // The two flags are independent: a name is refused when it is blank or holds a backslash
        // or a double quote, while a variable needs a dollar at both ends.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("validName");
        QTest::addColumn<bool>("variable");
        QTest::newRow("plain") << "Work" << true << false;
        QTest::newRow("blanks around") << "  Work  " << true << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blanks only") << "   " << false << false;
        QTest::newRow("backslash") << "a\\b" << false << false;
        QTest::newRow("double quote") << "a\"b" << false << false;
        QTest::newRow("variable") << "$a$" << true << true;
        // Both dollars are there but nothing stands between them, so this is no variable, though
        // it remains a valid name.
        QTest::newRow("two dollars") << "$$" << true << false;
        QTest::newRow("leading dollar only") << "$a" << true << false;
        QTest::newRow("trailing dollar only") << "a$" << true << false;
    }
    void namesAndVariables()
    {
        QFETCH(QString, text);
        QFETCH(bool, validName);
        QFETCH(bool, variable);
        QCOMPARE(MailRule::isNameValid(text), validName);
        QCOMPARE(MailRuleAction::isTextVariable(text), variable);
    }

    void prioritiesHaveNamesAndReadFromNumbers()
    {
        QCOMPARE(MailRule::toQString(MailRule::Priority::_5), QStringLiteral("_5"));
        QCOMPARE(MailRule::toQString(MailRule::Priority::Highest), QStringLiteral("Highest"));
        QCOMPARE(MailRule::toQString(MailRule::Priority::None), QStringLiteral("None"));
        // A value outside the enumeration gives an empty string instead of failing.
        QCOMPARE(MailRule::toQString(static_cast<MailRule::Priority>(11)), QString());
        // Reading is not the inverse of toQString(): it takes the plain number "5", while the
        // written name "_5" logs a warning and yields None.
        QCOMPARE(MailRule::fromQString(QStringLiteral("5")), MailRule::Priority::_5);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("to 'int' failed"));
        QCOMPARE(MailRule::fromQString(QStringLiteral("_5")), MailRule::Priority::None);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is empty"));
        QCOMPARE(MailRule::fromQString(QString()), MailRule::Priority::None);
        QCOMPARE(int(MailRule::allPriorities.size()), 11);
        QCOMPARE(MailRule::allPriorities.front(), MailRule::Priority::Inactive);
        QVERIFY(MailRule::isAnsweringMachine(QStringLiteral("#Vacation")));
        // The reserved name is matched with case.
        QVERIFY(!MailRule::isAnsweringMachine(QStringLiteral("#vacation")));
    }

    void theCollectionKeepsOneRulePerName()
    {
        MailRules rules;
        const auto first = QSharedPointer<MailRule>::create(QStringLiteral("A"), MailRule::Priority::_1);
        const auto second = QSharedPointer<MailRule>::create(QStringLiteral("A"), MailRule::Priority::_2);
        rules.add(first);
        // add() keeps the rule already stored under a name and only warns, whereas update() puts
        // the new one in its place.
        QTest::ignoreMessage(QtWarningMsg, "Current rule already exists!");
        rules.add(second);
        QCOMPARE(rules.at(QStringLiteral("A")), first);
        rules.update(second);
        QCOMPARE(rules.at(QStringLiteral("A")), second);
        // For a name that is not stored, take() gives a null result and setPriority() false.
        QVERIFY(!rules.take(QStringLiteral("B")));
        QVERIFY(!rules.setPriority(QStringLiteral("B"), MailRule::Priority::_3));

        const auto synced = QSharedPointer<MailRule>::create(QStringLiteral("S"), MailRule::Priority::_1);
        synced->setObjectState(Kestrune::Environment::osNeedSyncServer);
        rules.update(synced);
        QCOMPARE(rules.rulesWith(Kestrune::Environment::osNeedSyncServer), QList<MailRules::Rule> { synced });
        MailRules copy = rules;
        QVERIFY(copy == rules);
        // The update goes into the copied collection alone; the source still holds the earlier
        // object, which is why the two now differ.
        copy.update(QSharedPointer<MailRule>::create(*second));
        QVERIFY(copy != rules); // the same names, another object
        // Removes by object state: "S" carries the matching state and goes, "A" stays.
        rules.removeBy(Kestrune::Environment::osNeedSyncServer);
        QCOMPARE(rules.mailRulesNames(), QStringList { "A" });
        QVERIFY(MailRules() == MailRules());
    }

    void theXmlFormIsWrittenInOrderAndEscaped()
    {
        // The result is compared as a whole string, so the order of attributes and child elements
        // counts. The date is written without its time, and an action without text becomes a
        // self-closing element.
        const QString xml = sample()->toXml(QStringLiteral("ruleSet"), QStringLiteral("9"));
        QCOMPARE(xml,
            QStringLiteral("<ruleSet id=\"9\" type=\"mailIn\" name=\"Work &amp; &quot;more&quot;\" priority=\"5\">"
                           "<comment>from the office</comment>"
                           "<condition opCode=\"From\" operator=\"in\">*@work.test</condition>"
                           "<condition opCode=\"Current Date\" operator=\"greater than\">05 Mar 2026</condition>"
                           "<action opCode=\"Store in\">Projects</action>"
                           "<action opCode=\"Stop Processing\"/></ruleSet>"));
        // This overload takes a ready element in place of a root name and an id, and continues it
        // with the rule's attributes. The 22 characters reach just past the opening quote of type.
        QCOMPARE(sample()->toXml(QStringLiteral("<ruleSet id=\"4\"/>")).left(22),
            QStringLiteral("<ruleSet id=\"4\" type=\""));
        // Without a root name nothing is written, and a warning is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("rootName"));
        QCOMPARE(sample()->toXml(QString(), QStringLiteral("1")), QString());
    }

    void theXmlFormReadsBack_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        // "is not" reads as operator 2 and "less than" as 16. The value of "Current Date" lands in
        // the date and leaves the text blank.
        QTest::newRow("whole rule")
            << "<rule name=\"Work\" priority=\"-1\"><comment>c</comment>"
               "<condition opCode=\"Subject\" operator=\"is not\">Hi</condition>"
               "<condition opCode=\"Current Date\" operator=\"less than\">05 Mar 2026</condition>"
               "<action opCode=\"Discard\"/></rule>"
            << "Work|-1|c|Subject 2 Hi ;Current Date 16  2026-03-05|Discard ";
        // The missing operator reads as 0 and the text "Hi" is dropped, but the condition itself
        // stays in the rule.
        QTest::newRow("condition without operator keeps its name only")
            << "<rule name=\"R\" priority=\"1\"><condition opCode=\"Subject\">Hi</condition></rule>"
            << "R|1||Subject 0  |";
        // Reading ends at the missing name: priority 1 is not taken over, so None shows as -1, and
        // the action is lost.
        QTest::newRow("no name") << "<rule priority=\"1\"><action opCode=\"Discard\"/></rule>"
                                 << "|-1|||";
        // The name was read before the bad priority and is kept; the action that follows is not
        // read.
        QTest::newRow("priority not a number stops the reading")
            << "<rule name=\"R\" priority=\"high\"><action opCode=\"Discard\"/></rule>"
            << "R|-1|||";
    }
    void theXmlFormReadsBack()
    {
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        // The order of these checks matters. The rows without a name and with the priority "high"
        // have no operator either, so testing for the operator first would announce the wrong
        // warning for them.
        if (!xml.contains(QLatin1String("name="))) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not found"));
        } else if (xml.contains(QLatin1String("high"))) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not 'int' type"));
        } else if (!xml.contains(QLatin1String("operator"))) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("operator.*not found"));
        }
        MailRule rule;
        rule.fromXml(xml);
        QCOMPARE(flat(rule), expected);
    }

    void theJsonFormKeepsEverything()
    {
        const auto rule = sample();
        // flat() shows no ids, so the condition's own id and its owner's id get distinct values
        // here and are compared separately below.
        rule->conditions().first()->setId(3);
        rule->setConditionsMailRuleId(12);
        MailRule back;
        QVERIFY(back.fromJson(rule->toJson()));
        QCOMPARE(flat(back), flat(*rule));
        QCOMPARE(back.id(), Q_INT64_C(12));
        QCOMPARE(back.conditions().first()->id(), Q_INT64_C(3));
        QCOMPARE(back.conditions().first()->mailRuleId(), Q_INT64_C(12));

        MailRule fromString;
        // The id may come as a string. A missing priority reads as None, and a list entry that is
        // no object still produces a condition.
        QVERIFY(fromString.fromJson(QStringLiteral("{\"Id\": \"12\", \"Name\": \"N\", \"Conditions\": [5]}")));
        QCOMPARE(fromString.id(), Q_INT64_C(12));
        QCOMPARE(fromString.priority(), MailRule::Priority::None);
        QCOMPARE(fromString.conditions().size(), 1);

        // The two failures differ: text that does not parse leaves the rule as it was, while an
        // empty object also returns false but has already cleared the name.
        MailRule untouched(QStringLiteral("Keep"));
        QVERIFY(!untouched.fromJson(QStringLiteral("{broken")));
        QCOMPARE(untouched.name(), QStringLiteral("Keep"));
        QVERIFY(!untouched.fromJson(QStringLiteral("{}")));
        QVERIFY(untouched.name().isEmpty());
    }

    void theAutoReplyMapsItsSettingsOntoTheRule()
    {
        // Announced twice because each call covers one message, and the default constructor logs
        // this warning two times.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is null or not valid"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is null or not valid"));
        AnsweringMachine blank;
        QVERIFY(!blank.isEnabled());
        // Even a blank auto-reply carries two fixed conditions and two actions, with priority 0
        // while it is not enabled.
        QCOMPARE(flat(blank),
            QStringLiteral("#Vacation|0||Human Generated 2  ;From 8 #RepliedAddresses |"
                           "Remember 'From' in RepliedAddresses;Reply with "));

        const QDateTime start(QDate(2026, 7, 1), QTime(0, 0));
        const QDateTime end(QDate(2026, 7, 14), QTime(0, 0));
        AnsweringMachine away(QStringLiteral("Back soon"), start, end);
        away.setEnabled(true);
        // Enabling shows in the priority, which becomes _2.
        QCOMPARE(away.priority(), MailRule::Priority::_2);
        // Two fixed conditions plus one each for the start and the end make four.
        QCOMPARE(away.conditions().size(), 4);
        QCOMPARE(away.startDateTime(), start);
        QCOMPARE(away.endDateTime(), end);
        QCOMPARE(away.replyText(), QStringLiteral("Back soon"));
        // Passing an invalid date removes the start condition, which brings the count from four to
        // three.
        away.addStartDateTime(QDateTime());
        QVERIFY(!away.isStartDateTime());
        QCOMPARE(away.conditions().size(), 3);

        // Read from a server rule, which it shares its entries with.
        MailRule server(QStringLiteral("#Vacation"), MailRule::Priority::Highest);
        // A "Current Date" condition with the operator Is counts as neither start nor end.
        server.addCondition(MailRule::Condition::create(
            QStringLiteral("Current Date"), ConditionOperator::Is, QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
        AnsweringMachine read(server);
        // Priority Highest does not read as enabled, so a non-zero priority is not enough.
        QVERIFY(!read.isEnabled());
        QVERIFY(!read.isStartDateTime() && !read.isEndDateTime());
        QCOMPARE(read.replyText(), QString());
        // The source rule had no actions, so setting the text has to add the reply action, giving
        // one.
        read.setReplyText(QStringLiteral("Hi"));
        QCOMPARE(read.actions().size(), 1);
        read.conditions().first()->setText(QStringLiteral("shared"));
        QCOMPARE(server.conditions().first()->text(), QStringLiteral("shared"));
    }

    void theRequestsWriteTheirAttributesInOrder()
    {
        tran_MailRuleRename::OutMsg_MailRuleRename rename(QStringLiteral("a<b"), QStringLiteral("c&d"));
        QCOMPARE(requestText(rename, QStringLiteral("ruleRename")),
            QStringLiteral("<ruleRename id=\"7\" type=\"mailIn\" name=\"a&lt;b\" newName=\"c&amp;d\"/>"));
        // None is written out as -1; the attribute is not left out.
        tran_MailRuleUpdatePriority::OutMsg_MailRuleUpdatePriority none(QStringLiteral("R"), MailRule::Priority::None);
        QCOMPARE(requestText(none, QStringLiteral("ruleUpdate")),
            QStringLiteral("<ruleUpdate id=\"7\" type=\"mailIn\" name=\"R\" priority=\"-1\"/>"));
        tran_MailRuleList::OutMsg_MailRuleList list;
        QCOMPARE(requestText(list, QStringLiteral("ruleList")), QStringLiteral("<ruleList id=\"7\" type=\"mailIn\"/>"));
        // A null rule makes the request log a warning and write nothing at all, not even an empty
        // element.
        QTest::ignoreMessage(QtWarningMsg, "Current mail rule is null!");
        tran_MailRuleSet::OutMsg_MailRuleSet empty { QSharedPointer<MailRule>() };
        QCOMPARE(requestText(empty, QStringLiteral("ruleSet")), QString());
    }

    void aListReplyLeavesTheAutoReplyOutAndKeepsTheLaterRuleOfAName()
    {
        tran_MailRuleList list(nullptr, {});
        // Fills the rule inside the reply directly, so the test covers how replies are collected
        // without going through the XML reading.
        const auto message = [](const QString& name, int priority) {
            auto in = QSharedPointer<InMsg_MailRuleList>::create(QStringLiteral("1"));
            in->rule()->setName(name);
            in->rule()->setPriority(static_cast<MailRule::Priority>(priority));
            return in;
        };
        list.processInMessage(message(QStringLiteral("A"), 1));
        list.processInMessage(message(QStringLiteral("#Vacation"), 2));
        // The second "A" replaces the first, so priority 3 wins over 1; MailRules::add() alone
        // would have kept the earlier rule.
        list.processInMessage(message(QStringLiteral("A"), 3));
        QCOMPARE(list.rules().mailRulesNames(), QStringList { "A" });
        QCOMPARE(list.rules().at(QStringLiteral("A"))->priority(), MailRule::Priority::_3);
    }
};

// Runs with a core application only, so no display is needed. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMailRule)
#include "tst_mailrule.moc"
