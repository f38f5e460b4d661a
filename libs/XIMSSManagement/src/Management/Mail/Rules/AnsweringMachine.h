#pragma once

#include "Mail/Rules/MailRule.h"

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

/// The vacation auto-reply: the rule "#Vacation" seen through what the user edits. On is
/// priority 2 and off priority 0; the optional start and end are "Current Date" conditions
/// ("greater than" and "less than"); the reply text is the first "Reply with" action. The
/// fixed conditions ("Human Generated" is not; "From" not in "#RepliedAddresses") and the
/// action "Remember 'From' in" "RepliedAddresses" make the server answer each sender once.
class AnsweringMachine : public MailRule
{
public:
    AnsweringMachine();
    AnsweringMachine(const QString& replyText, const QDateTime& start, const QDateTime& end);
    /// Copies every field; the conditions and actions are shared with @p rule.
    explicit AnsweringMachine(const MailRule& rule);
    AnsweringMachine& operator=(const MailRule& rule);
    ~AnsweringMachine() override;

    void setEnabled(bool enabled);
    /// Exactly priority 2.
    bool isEnabled() const;

    QDateTime startDateTime() const { return getDateTime(ConditionOperator::GreaterThan); }
    QDateTime endDateTime() const { return getDateTime(ConditionOperator::LessThan); }
    bool isStartDateTime() const;
    bool isEndDateTime() const;
    /// Sets, replaces or (for a null or invalid date-time) removes the start or end.
    void addStartDateTime(const QDateTime& dateTime) { addDateTime(dateTime, ConditionOperator::GreaterThan); }
    void addEndDateTime(const QDateTime& dateTime) { addDateTime(dateTime, ConditionOperator::LessThan); }
    void removeStartDateTime() { removeDateTime(ConditionOperator::GreaterThan); }
    void removeEndDateTime() { removeDateTime(ConditionOperator::LessThan); }

    QString replyText() const { return getReplyText(); }
    /// Sets the first "Reply with" action's text, or appends such an action.
    void setReplyText(const QString& text);

private:
    QDateTime getDateTime(ConditionOperator op) const;
    void addDateTime(const QDateTime& dateTime, ConditionOperator op);
    void removeDateTime(ConditionOperator op);
    /// The first "Current Date" condition with that operator, or null.
    Condition dateCondition(ConditionOperator op) const;
    QString getReplyText() const;
    static QList<Condition> defaultConditions();
    static QList<Action> defaultActions();
    void initialization(const QString& replyText, const QDateTime& start, const QDateTime& end);
};

Q_DECLARE_METATYPE(QSharedPointer<AnsweringMachine>)
