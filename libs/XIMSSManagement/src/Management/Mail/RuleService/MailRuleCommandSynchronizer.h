#pragma once

#include "Database/OfflineChange.h"
#include "Database/OfflineChangeReplay.h"
#include "Mail/RuleService/MailRuleCommand.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>

class MailRuleManager;

/// Replays the rule changes left in "MailRules_OfflineChanges" once the server's rule list
/// has been taken in, through the rules' journal engine: one command per row, started in the
/// order the user made them without waiting for each other, each success applied to the
/// manager's cache in state 5. A row carries its whole change in its parameters (it is its
/// own record); one that cannot be read fails as a lasting refusal. A row whose stored error
/// is a lasting one (not 404 or 499) is left alone. A removal of a rule that the listing no
/// longer has, and a rename whose new name the listing has in place of the old one, are
/// done already (an earlier run carried them out and the client ended before the answer):
/// they succeed without being sent. An update of a rule that the listing (complete: it names
/// every rule) no longer has, under none of its names nor with its body under another, and
/// whose addition is not waiting, finds the rule removed by another device: not sent, the
/// cached rule goes with the rule's other changes still queued, and the user is told. syncFinished() ends every pass,
/// once no command of it is left running; a sync() while a pass runs only asks for one more pass after it.
class MailRuleCommandSynchronizer : public QObject
{
    Q_OBJECT

public:
    MailRuleCommandSynchronizer(QSqlDatabase database, MailRuleManager* manager, QObject* parent = nullptr);
    ~MailRuleCommandSynchronizer() override;

    void sync();
    /// The command of one journal row, bound to it; null for an unknown command name.
    MailRuleCommand* createCommand(QSharedPointer<OfflineChange> change);
    /// Whether a command of the running pass carries the journal row @p rowId.
    bool carries(int rowId) const;

Q_SIGNALS:
    void syncFinished();

private:
    void onCommandFinished(MailRuleCommand* command);
    void registerCommands();
    /// A command of class TCommand read from @p change; @p applied gives what its success
    /// does to the manager's cache.
    template <typename TCommand, typename Applied>
    TCommand* make(const QSharedPointer<OfflineChange>& change, Applied applied);

    QSqlDatabase m_database;
    MailRuleManager* m_manager;
    QList<MailRuleCommand*> m_commands;
    /// This round left rows waiting behind an earlier change of their rule.
    bool m_deferred = false;
    /// A command of this round succeeded (the rows that waited for it may run now).
    bool m_succeeded = false;
    /// sync() was called while this round ran: the journal is read again when it ends.
    bool m_again = false;
    OfflineChangeReplay<OfflineChange, MailRuleCommand> m_replay;
};
