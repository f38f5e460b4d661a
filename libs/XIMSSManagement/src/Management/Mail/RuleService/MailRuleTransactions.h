#pragma once

// The XIMSS requests on the account's incoming-mail rules ("mailIn"): list, read, store,
// remove, rename and change a priority. Each is created with priority High; the owner
// reads the outcome and the collected rules in its finish callback (which runs on the
// thread that completes the transaction).

#include "Mail/Rules/MailRule.h"
#include "Mail/Rules/MailRules.h"
#include "Transactions/OutMessageBase.h"
#include "Transactions/Transaction.h"

#include <QSharedPointer>
#include <QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// "ruleList": one "rule" message per rule; the auto-reply rule "#Vacation" is left out.
class tran_MailRuleList : public Transaction
{
public:
    class OutMsg_MailRuleList : public OutMessageBase
    {
    public:
        OutMsg_MailRuleList();
        void applyToXML(const QString& name, const QString& id, QString& xml) const override;
    };

    tran_MailRuleList(QObject* receiver, FinishCallback finish);
    /// The rules received; a later rule of a name replaces an earlier one.
    MailRules rules() const { return m_rules; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    MailRules m_rules;
};

/// "ruleRead": one "rule" message with the rule (the auto-reply too).
class tran_MailRuleRead : public Transaction
{
public:
    class OutMsg_MailRuleRead : public OutMessageBase
    {
    public:
        explicit OutMsg_MailRuleRead(const QString& name);
        void applyToXML(const QString& name, const QString& id, QString& xml) const override;

    private:
        QString m_name;
    };

    tran_MailRuleRead(const QString& name, QObject* receiver, FinishCallback finish);
    QString name() const { return m_name; }
    /// The rule received; null when none came.
    QSharedPointer<MailRule> rule() const { return m_rule; }

protected:
    void processInMessageCore(QSharedPointer<InMessageBase> message) override;

private:
    QString m_name;
    QSharedPointer<MailRule> m_rule;
};

/// "ruleSet": stores the rule, written in its XML form.
class tran_MailRuleSet : public Transaction
{
public:
    class OutMsg_MailRuleSet : public OutMessageBase
    {
    public:
        explicit OutMsg_MailRuleSet(QSharedPointer<MailRule> rule);
        void applyToXML(const QString& name, const QString& id, QString& xml) const override;

    private:
        QSharedPointer<MailRule> m_rule;
    };

    explicit tran_MailRuleSet(QSharedPointer<MailRule> rule);
    tran_MailRuleSet(QSharedPointer<MailRule> rule, QObject* receiver, FinishCallback finish);
    QSharedPointer<MailRule> rule() const { return m_rule; }

    /// The response code of a store refused before sending: the rule was null or empty.
    static constexpr int EmptyRuleCode = 400;
    /// Starts the store on @p agent; a null or empty rule is never sent (the server would
    /// get a bare "ruleSet"): the transaction completes at once with EmptyRuleCode and is
    /// deleted.
    static void start(Kestrune::Environment::XIMSSAgent* agent, tran_MailRuleSet* transaction);

private:
    QSharedPointer<MailRule> m_rule;
};

/// "ruleRemove".
class tran_MailRuleRemove : public Transaction
{
public:
    class OutMsg_MailRuleRemove : public OutMessageBase
    {
    public:
        explicit OutMsg_MailRuleRemove(const QString& name);
        void applyToXML(const QString& name, const QString& id, QString& xml) const override;

    private:
        QString m_name;
    };

    tran_MailRuleRemove(const QString& name, QObject* receiver, FinishCallback finish);
    QString name() const { return m_name; }

private:
    QString m_name;
};

/// "ruleRename": "name" is the old name, "newName" the new one.
class tran_MailRuleRename : public Transaction
{
public:
    class OutMsg_MailRuleRename : public OutMessageBase
    {
    public:
        OutMsg_MailRuleRename(const QString& oldName, const QString& newName);
        void applyToXML(const QString& name, const QString& id, QString& xml) const override;

    private:
        QString m_oldName;
        QString m_newName;
    };

    tran_MailRuleRename(const QString& oldName, const QString& newName, QObject* receiver, FinishCallback finish);
    QString oldName() const { return m_oldName; }
    QString newName() const { return m_newName; }

private:
    QString m_oldName;
    QString m_newName;
};

/// "ruleUpdate": a new priority, in decimal.
class tran_MailRuleUpdatePriority : public Transaction
{
public:
    class OutMsg_MailRuleUpdatePriority : public OutMessageBase
    {
    public:
        OutMsg_MailRuleUpdatePriority(const QString& name, MailRule::Priority priority);
        void applyToXML(const QString& name, const QString& id, QString& xml) const override;

    private:
        QString m_name;
        MailRule::Priority m_priority;
    };

    tran_MailRuleUpdatePriority(
        const QString& name, MailRule::Priority priority, QObject* receiver, FinishCallback finish);
    QString name() const { return m_name; }
    MailRule::Priority priority() const { return m_priority; }

private:
    QString m_name;
    MailRule::Priority m_priority;
};
