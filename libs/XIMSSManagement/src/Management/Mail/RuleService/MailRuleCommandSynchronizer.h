#pragma once

#include "Database/OfflineChange.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QSqlDatabase>

class MailRuleCommand;
class MailRuleManager;

/// Replays the rule changes left in "MailRules_OfflineChanges" once the server's rule list
/// has been taken in: one command per row, started in journal order without waiting for
/// each other, each success applied to the manager's cache in state 5. A row whose stored
/// error is a lasting one (not 404 or 499) is left alone. syncFinished() ends every pass,
/// once no command of it is left running.
class MailRuleCommandSynchronizer : public QObject
{
    Q_OBJECT

public:
    MailRuleCommandSynchronizer(QSqlDatabase database, MailRuleManager* manager, QObject* parent = nullptr);
    ~MailRuleCommandSynchronizer() override;

    void sync();
    /// The command of one journal row, bound to it; null for an unknown command name.
    MailRuleCommand* createCommand(QSharedPointer<OfflineChange> change);

Q_SIGNALS:
    void syncFinished();

private:
    void onCommandFinished(MailRuleCommand* command);

    QSqlDatabase m_database;
    MailRuleManager* m_manager;
    QList<MailRuleCommand*> m_commands;
};
