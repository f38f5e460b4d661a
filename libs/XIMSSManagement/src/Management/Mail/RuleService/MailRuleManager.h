#pragma once

#include "Mail/Rules/AnsweringMachine.h"
#include "Mail/Rules/MailRules.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QSet>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class MailManager;
class MailRuleCommandSynchronizer;
class MailRulesDbProvider;
class MailRuleConditionsDbProvider;
class MailRuleRename;
class MailRuleActionsDbProvider;
class MailRulesOfflineChangesDbProvider;
class QSqlError;

/// The account's incoming-mail rules and its vacation auto-reply ("#Vacation").
///
/// The rules live in memory (mailRules(), each with its object state) and in the rule
/// tables of the account's mail database. After every connection the mail manager calls
/// requestMailRules() and requestAnsweringMachine(): the list is read, then every listed
/// rule; once every read of that listing succeeded (at once for an empty list) the cached
/// rules that the server no longer has are dropped, the queued rule changes are replayed,
/// and requestMailRulesFinished() follows. A failed read abandons its listing: nothing is
/// dropped, and the next listing starts afresh. The auto-reply's own read never completes a
/// listing.
///
/// Each edit changes memory and the tables at once (one SQL transaction) and then runs an
/// offline-capable rule command, which sends it now or after the next listing.
///
/// Threads: the manager lives on the mail manager's thread; request completions are moved
/// there before they touch anything, so the transaction engine's thread never waits for
/// the manager's lock while the manager may be starting a request. One recursive lock
/// guards the members; public operations and the replay's handlers take it. It comes after
/// the mail manager's lock: nothing here calls into the mail manager's locked operations.
class MailRuleManager : public QObject
{
    Q_OBJECT

public:
    explicit MailRuleManager(MailManager* mailManager, QObject* parent = nullptr);
    ~MailRuleManager() override;

    /// Creates the tables (on the mail manager's connection) and the replay.
    void createDb();
    /// Fills memory from the tables; rules in step with the server (5, 4) become 6 until the
    /// next listing confirms them.
    void loadLocalMailRules();
    /// Starts a listing when the account is signed in; otherwise nothing, and no signal.
    void requestMailRules();
    /// Reads "#Vacation" from the server.
    void requestAnsweringMachine();

    /// A copy of the rules; the rule objects are the manager's own.
    MailRules mailRules() const;
    bool hasMailRule(const QString& name) const;
    /// Whether the server's last listing of the rules named a rule @p name.
    bool isListedOnServer(const QString& name) const;
    /// For the replay of a removal of @p removed that the server no longer lists: the name of
    /// a listed rule (as read into the cache) with its body (comment, priority, conditions,
    /// actions) under another name
    /// that is none of @p twins (the rules that had that body already when it was removed), so
    /// taken for the rule renamed by another device; empty when there is none.
    QString renamedElsewhere(const MailRule& removed, const QStringList& twins) const;
    /// Tells the user that the removal of @p name was not carried out: another device renamed
    /// the rule to @p keptAs, which is kept.
    void tellRemovalNotCarriedOut(const QString& name, const QString& keptAs);
    /// For the replay of a removal of @p removed that the server still lists under its name:
    /// whether another device changed the rule since it was removed here (the server's copy,
    /// as read after the last listing, has another body).
    bool isChangedThere(const MailRule& removed) const;
    /// A removal of @p name not carried out: another device changed the rule. The cache takes
    /// the server's version back, in step, and the user is told.
    void keepChangedAgainstRemoval(const QString& name);
    /// For the replay of an update of the rule @p oldName made on @p base into @p newRule: what
    /// the server's copy (as read after the last listing) says of it. Send: the server has the
    /// rule the edit was made on (or none to compare with); Done: it holds the edit already (an
    /// earlier run's update went through); Changed: another device changed the rule since;
    /// RemovedThere: the listing names neither the rule nor the edit (isRemovedOnServer()).
    enum class ReplayedUpdate { Send, Done, Changed, RemovedThere };
    ReplayedUpdate checkReplayedUpdate(const QString& oldName, const MailRule& base, const MailRule& newRule) const;
    /// An update of @p oldName into @p newRule not sent: another device changed the rule. The
    /// cache takes the server's version in place of the edit, and the user is told.
    void keepOtherDevicesVersion(const QString& oldName, const QSharedPointer<MailRule>& newRule);
    /// Whether every rule of @p names is gone from the server, removed by another device: the
    /// last listing, which names every rule of the account, did not name it (nor did a change
    /// replayed since put it there), and no addition of it waits in the journal (a rule whose
    /// addition never went through was never there to be removed). The journal is read once.
    bool isRemovedOnServer(const QStringList& names) const;
    /// For the replay of a rename or priority change of the rule @p name (held here as
    /// @p heldAs): the listing names neither name, and no rule of the cached body stands under
    /// another name (that would be the rule renamed there, and the change is refused as before).
    bool isRemovedThere(const QString& name, const QString& heldAs) const;
    /// A replayed change of the rule @p name not sent: another device removed the rule. Its
    /// cached copy (held as @p heldAs, the name the change gave it here) goes, and the user is
    /// told once, unless a removal of the rule made here waits in the journal anyway.
    void dropRemovedElsewhere(const QString& name, const QString& heldAs);
    /// The body of @p rule: what equalWithoutName() compares, by value (no ids, no name).
    static QJsonObject bodyOf(const MailRule& rule);
    /// The current auto-reply; null before the first read or update.
    QSharedPointer<AnsweringMachine> answeringMachine() const;
    MailManager* mailManager() const { return m_mailManager; }

    /// Makes @p rule the auto-reply and stores it on the server; an empty rule or one not
    /// named "#Vacation" is ignored.
    void updateAnsweringMachine(QSharedPointer<AnsweringMachine> rule);
    void addMailRule(QSharedPointer<MailRule> rule);
    /// An unknown name changes nothing (a warning).
    void removeMailRule(const QString& name);
    void updateMailRule(QSharedPointer<MailRule> oldRule, QSharedPointer<MailRule> newRule);
    void updatePriority(const QString& name, MailRule::Priority priority);
    void renameMailRule(const QString& oldName, const QString& newName);

    /// A new rule command of class T for @p rule, parented to the manager, its errors shown
    /// through the mail manager. The caller sets its fields and runs it.
    template <typename T>
    T* createMailRuleCommand(QSharedPointer<MailRule> rule);

    // What the replay does with a change the server accepted: the cache follows it, in state 5.
    void applyReplayedAdd(QSharedPointer<MailRule> rule);
    /// @p id: the cached rule the removal was made on (its journal row's IID).
    void applyReplayedRemove(const QString& name, qint64 id);
    void applyReplayedRename(const QString& oldName, const QString& newName);
    void applyReplayedUpdate(const QString& oldName, QSharedPointer<MailRule> newRule);
    void applyReplayedPriority(const QString& name, MailRule::Priority priority);
    /// A replayed change the server refused: the cached rules of @p names take the error state.
    void markRefused(const QSet<QString>& names);

Q_SIGNALS:
    void acceptedAnsweringMachine(QSharedPointer<AnsweringMachine> rule);
    void acceptedMailRule(QSharedPointer<MailRule> rule);
    void acceptedMailRules();
    void requestMailRulesFinished();
    void removeMailRuleFinished();
    void renameMailRuleFinished();

private:
    struct Reply;

    void onTransactionFinished(const Reply& reply);
    void onAcceptedMailRule(QSharedPointer<MailRule> rule);
    void onAcceptedMailRules();
    void startRead(const QString& name, int token);
    /// The rename of the rule @p id waiting in the journal that no request carries yet, read
    /// from its row; null without one.
    QSharedPointer<MailRuleRename> waitingRenameOf(qint64 id) const;
    /// Whether a change of the rule of that name made here still waits for the server.
    bool hasPendingChange(const QString& name) const;
    /// The listed rules as a replayed change left them: @p goneName no longer there, a copy of
    /// @p rule (when given) there.
    void noteOnServer(const QString& goneName, const QSharedPointer<MailRule>& rule);
    /// The rules as read from the server after the listing, as the replayed changes have
    /// changed them since: @p goneName no longer there, a copy of @p rule (when given) there.
    void noteServerCopy(const QString& goneName, const QSharedPointer<MailRule>& rule);
    /// State 5 for a rule whose last journalled change the replay carried out, else 3.
    void markReplayed(const QSharedPointer<MailRule>& rule) const;
    /// Writes the rule (row, actions, conditions) in place of the row of @p oldName (or of its
    /// own name), keeping that row's id; one SQL transaction. False when it failed (reported).
    bool updateLocalMailRule(QSharedPointer<MailRule> rule, const QString& oldName);
    /// Inserts the rule's row and entries; a name already stored counts as success.
    bool insertLocalMailRule(QSharedPointer<MailRule> rule);
    bool insertLocalActions(QSharedPointer<MailRule> rule);
    bool insertLocalConditions(QSharedPointer<MailRule> rule);
    /// Deletes the rule row of that name with its entries.
    bool removeLocalMailRule(const QString& name, qint64 id);
    /// Runs @p steps in one SQL transaction (nested in one already open).
    bool inTransaction(const std::function<bool()>& steps);
    void reportDbError(const QSqlError& error);
    bool tablesReady() const;

    mutable QRecursiveMutex m_lock;
    MailManager* m_mailManager;
    /// The mail manager's connection, as createDb() found it.
    QSqlDatabase m_database;
    MailRules m_localRules;
    MailRules m_serverRules;
    /// Each listed rule as its read gave it (m_serverRules holds what the listing names),
    /// including those whose changes made here still wait: the replay compares with them.
    MailRules m_serverCopies;
    QSharedPointer<AnsweringMachine> m_answeringMachine;
    std::unique_ptr<MailRulesDbProvider> m_rules;
    std::unique_ptr<MailRulesOfflineChangesDbProvider> m_journal;
    std::unique_ptr<MailRuleActionsDbProvider> m_actions;
    std::unique_ptr<MailRuleConditionsDbProvider> m_conditions;
    MailRuleCommandSynchronizer* m_replay = nullptr;
    /// The reads of the current listing that have not succeeded yet, by token.
    QList<int> m_pendingReads;
    int m_nextToken = 0;
    /// A read of the current listing failed: the listing does not complete.
    bool m_listingFailed = false;
    /// A listing has succeeded since the cache was loaded: m_serverRules names every rule the
    /// server holds (as the replayed changes have changed them since).
    bool m_listed = false;
    /// The journal rows of the manager's own rename requests on their way to the server.
    QSet<int> m_sending;
    /// The rules whose removal on another device the user has been told of since the listing.
    QSet<QString> m_toldRemoved;
};

#include "Mail/RuleService/MailRuleManager_impl.h"
