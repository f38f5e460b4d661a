#pragma once

#include "Agent/AbstractCommand.h"
#include "Mail/Rules/MailRule.h"

#include <QSharedPointer>

#include <functional>

/// The base of the offline-capable rule commands: journalled in "MailRules_OfflineChanges"
/// under the rule's row id, sent when the account is signed in, replayed after the next
/// listing otherwise. The rule record (null for a replayed command) gives the journal id,
/// takes the object states (a rule still in state 1 stays there when a change is queued)
/// and names the rule in error notices.
class MailRuleCommand : public AbstractCommand
{
    Q_OBJECT

public:
    MailRuleCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database,
        QSharedPointer<MailRule> rule, QObject* parent = nullptr);
    MailRuleCommand(Kestrune::Environment::XIMSSAgent* agent, const QSqlDatabase& database, QObject* parent = nullptr);
    ~MailRuleCommand() override;

    QSharedPointer<MailRule> mailRule() const { return m_rule; }
    /// The journal row's parameters could not be read: the command fails instead of
    /// sending what it could not read.
    void setUnreadable() { m_unreadable = true; }
    /// For a replay: @p check tells, from the server's rules as last listed, whether the
    /// change is there already (an earlier run carried it out and the client ended before
    /// its answer). The command then succeeds without sending it again.
    void setDoneOnServer(std::function<bool()> check) { m_doneOnServer = std::move(check); }

protected:
    qint64 iid() const override;
    bool updateRecord(const Kestrune::Environment::ObjectState& state) override;
    NotificationError createDefaultNotificationError(
        const std::variant<TransactionErrorInfo, DBErrorInfo>& details) const override;

    /// Ends the command without sending: its journalled parameters could not be read.
    void failUnreadable();
    bool isUnreadable() const { return m_unreadable; }
    /// Whether the server holds the change already (see setDoneOnServer()); logged when so.
    bool isDoneOnServer() const;

private:
    QSharedPointer<MailRule> m_rule;
    bool m_unreadable = false;
    std::function<bool()> m_doneOnServer;
};
