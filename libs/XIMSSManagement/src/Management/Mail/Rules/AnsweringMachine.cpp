/*
 * Edits the auto-reply through the condition and action lists of its base rule; the class has no
 * fields of its own. Each getter searches those lists for the first entry with the right name
 * (and, for dates, the right operator), and the setters change that entry in place or append a new
 * one. Entries are held by shared pointer, so an in-place change also shows in any rule that
 * shares them.
 */
#include "Mail/Rules/AnsweringMachine.h"

#include <QDebug>

namespace {

const QString CurrentDate = QStringLiteral("Current Date");
const QString ReplyWith = QStringLiteral("Reply with");

bool isSet(const QDateTime& dateTime)
{
    return !dateTime.isNull() && dateTime.isValid();
}

// Runs once during static initialisation, so both pointer types are known to Qt's queued signals
// before a machine is created.
const int registered = [] {
    qRegisterMetaType<QSharedPointer<AnsweringMachine>>("QSharedPointer<AnsweringMachine>");
    qRegisterMetaType<QSharedPointer<MailRule>>("QSharedPointer<MailRule>");
    return 0;
}();

} // namespace

AnsweringMachine::AnsweringMachine()
    : AnsweringMachine(QString(), QDateTime(), QDateTime())
{
}

AnsweringMachine::AnsweringMachine(const QString& replyText, const QDateTime& start, const QDateTime& end)
    : MailRule(AnsweringMachineName, Priority::Inactive)
{
    Q_UNUSED(registered)
    initialization(replyText, start, end);
}

AnsweringMachine::AnsweringMachine(const MailRule& rule)
    : MailRule(rule)
{
}

AnsweringMachine& AnsweringMachine::operator=(const MailRule& rule)
{
    if (static_cast<const MailRule*>(this) != &rule) {
        MailRule::operator=(rule);
    }
    return *this;
}

AnsweringMachine::~AnsweringMachine() = default;

void AnsweringMachine::setEnabled(bool enabled)
{
    // Turning it on sets priority 2 whatever it was before. A rule that arrives with priority 5
    // reads as off until setEnabled(true) brings it to 2.
    setPriority(enabled ? Priority::_2 : Priority::Inactive);
}

bool AnsweringMachine::isEnabled() const
{
    return priority() == Priority::_2;
}

bool AnsweringMachine::isStartDateTime() const
{
    return isSet(startDateTime());
}

bool AnsweringMachine::isEndDateTime() const
{
    return isSet(endDateTime());
}

MailRule::Condition AnsweringMachine::dateCondition(ConditionOperator op) const
{
    for (const Condition& condition : conditions()) {
        if (condition && condition->name() == CurrentDate && condition->conditionOperator() == op) {
            return condition;
        }
    }
    return {};
}

QDateTime AnsweringMachine::getDateTime(ConditionOperator op) const
{
    const Condition condition = dateCondition(op);
    return condition ? condition->dateTime() : QDateTime();
}

void AnsweringMachine::addDateTime(const QDateTime& dateTime, ConditionOperator op)
{
    if (const Condition condition = dateCondition(op)) {
        if (isSet(dateTime)) {
            condition->setDateTime(dateTime);
        } else {
            removeDateTime(op);
        }
        return;
    }
    // Nothing to set and nothing to remove, so the list stays as it is. The default constructor
    // passes here twice, once for the start and once for the end.
    if (!isSet(dateTime)) {
        qWarning() << "Append condition with input argument '"
                   << "value"
                   << "' is null or not valid!";
        return;
    }
    addCondition(Condition::create(CurrentDate, op, dateTime));
}

void AnsweringMachine::removeDateTime(ConditionOperator op)
{
    const Condition condition = dateCondition(op);
    if (!condition) {
        return;
    }
    QList<Condition> list = conditions();
    // Shared pointers compare by address, so exactly the condition found above goes. Other rules
    // that share the entry keep it, since only this rule's list is replaced.
    list.removeOne(condition);
    setConditions(list);
}

QString AnsweringMachine::getReplyText() const
{
    for (const Action& action : actions()) {
        if (action && action->name() == ReplyWith) {
            return action->text();
        }
    }
    return QString();
}

void AnsweringMachine::setReplyText(const QString& text)
{
    for (const Action& action : actions()) {
        if (action && action->name() == ReplyWith) {
            action->setText(text);
            return;
        }
    }
    addAction(Action::create(ReplyWith, text));
}

QList<MailRule::Condition> AnsweringMachine::defaultConditions()
{
    // Appended one by one: GCC's optimiser warns about a braced list of created pointers.
    QList<Condition> conditions;
    conditions.append(Condition::create(QStringLiteral("Human Generated"), ConditionOperator::IsNot));
    conditions.append(
        Condition::create(QStringLiteral("From"), ConditionOperator::NotIn, QStringLiteral("#RepliedAddresses")));
    return conditions;
}

QList<MailRule::Action> AnsweringMachine::defaultActions()
{
    return { Action::create(QStringLiteral("Remember 'From' in"), QStringLiteral("RepliedAddresses")) };
}

void AnsweringMachine::initialization(const QString& replyText, const QDateTime& start, const QDateTime& end)
{
    // The defaults replace whole lists, so they must be set first; set later, they would wipe out
    // the reply text and the dates. With a start but no end the rule gets three conditions, and
    // its actions are "Remember 'From' in", then "Reply with".
    setConditions(defaultConditions());
    setActions(defaultActions());
    setReplyText(replyText);
    addStartDateTime(start);
    addEndDateTime(end);
}
