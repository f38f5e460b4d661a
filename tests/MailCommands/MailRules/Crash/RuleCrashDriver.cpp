// A headless mail rule client for the mail rule crash-consistency runs: alice's real agent,
// mail manager and rule manager on the mail database under --dir, driven from the command line
// (see CrashDriver.h). The harness starts it, kills it at random moments and starts it again;
// all it knows between two runs is what the client itself keeps on disk.
//
//   --mode sync     signs in; "DONE" once the rules are listed, read and cached
//   --mode queue    offline: makes the plan's changes (RuleCrashPlan.h); "QUEUED <journal rows>"
//   --mode replay   signs in; the journal is replayed after the listing; "DONE" once no row is
//                   left and the listing has ended
//
// Report lines besides: "LEFT <journal rows>" every 100 ms while replaying, "TOLD <header>:
// <text>" for each notice of the mail module to the user, "EXITED" at the end.

#include "../../../Support/CrashDriver.h"
#include "RuleCrashPlan.h"

#include "Agent/XIMSSAgent.h"
#include "Database/NotificationError.h"
#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleManager.h"
#include "Storage/StorageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

using CrashDriver::say;
using Kestrune::Environment::XIMSSAgent;
using namespace RuleCrashPlan;

namespace {

class Driver : public QObject
{
public:
    explicit Driver(const CrashDriver::Options& options)
        : m_mode(options.mode)
        , m_account(options)
        , m_agent(m_account.agent())
    {
        m_mail = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mail"));
        m_mail.setDatabaseName(QDir(options.dir).filePath(QStringLiteral("mail.db")));
        m_ok = m_account.ok() && m_mail.open() && QSqlQuery(m_mail).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        m_manager = m_agent->getPlugin<MailManager>();
    }
    ~Driver() override { m_account.end(); }

    bool start()
    {
        if (!m_ok || !m_manager) {
            return false;
        }
        m_manager->setDbEngine(m_mail);
        m_manager->initialize();
        m_rules = m_manager->mailRuleManager();
        if (!m_rules) {
            return false;
        }
        // Every notice the user would see: the account's, which the mail module's reach too.
        connect(m_agent, &XIMSSAgent::error, this, &CrashDriver::told);
        if (m_mode == QLatin1String("queue")) {
            QTimer::singleShot(0, this, [this]() { queuePlan(); });
            return true;
        }
        connect(m_rules, &MailRuleManager::requestMailRulesFinished, this, [this]() { m_listed = true; });
        m_agent->prepareState();
        CrashDriver::every100ms(this, [this]() { check(); });
        return true;
    }

private:
    int journalRows() const
    {
        QSqlQuery query(m_mail);
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM MailRules_OfflineChanges")) || !query.next()) {
            return -1;
        }
        return query.value(0).toInt();
    }

    void queuePlan()
    {
        for (int step = 0; step < Steps; ++step) {
            const QString seeded = seedName(seededOf(step));
            switch (kindOf(step)) {
            case Kind::Add: {
                auto rule
                    = QSharedPointer<MailRule>::create(QStringLiteral("New ") + two(step), MailRule::Priority::_5);
                rule->addCondition(
                    MailRule::Condition::create(QStringLiteral("Subject"), ConditionOperator::Is, rule->name()));
                rule->addAction(MailRule::Action::create(QStringLiteral("Store in"), QStringLiteral("Junk")));
                m_rules->addMailRule(rule);
                break;
            }
            case Kind::Rename:
                m_rules->renameMailRule(seeded, QStringLiteral("Renamed ") + two(seededOf(step)));
                break;
            case Kind::Remove:
                m_rules->removeMailRule(seeded);
                break;
            case Kind::Priority:
                m_rules->updatePriority(seeded, MailRule::Priority::Highest);
                break;
            case Kind::ChainRename:
                m_rules->renameMailRule(seeded, QStringLiteral("Passing ") + two(seededOf(step)));
                break;
            case Kind::ChainRemove:
                m_rules->removeMailRule(QStringLiteral("Passing ") + two(seededOf(step)));
                break;
            case Kind::FirstRename:
                m_rules->renameMailRule(seeded, QStringLiteral("First ") + two(seededOf(step)));
                break;
            case Kind::SecondRename:
                m_rules->renameMailRule(
                    QStringLiteral("First ") + two(seededOf(step)), QStringLiteral("Second ") + two(seededOf(step)));
                break;
            case Kind::MadeAdd: {
                auto rule = QSharedPointer<MailRule>::create(
                    QStringLiteral("Made %1").arg(madeOf(step)), MailRule::Priority::_5);
                rule->addCondition(
                    MailRule::Condition::create(QStringLiteral("Subject"), ConditionOperator::Is, rule->name()));
                rule->addAction(MailRule::Action::create(QStringLiteral("Store in"), QStringLiteral("Junk")));
                m_rules->addMailRule(rule);
                break;
            }
            case Kind::MadeRename:
                m_rules->renameMailRule(
                    QStringLiteral("Made %1").arg(madeOf(step)), QStringLiteral("Named %1").arg(madeOf(step)));
                break;
            case Kind::MadePriority:
                m_rules->updatePriority(QStringLiteral("Named %1").arg(madeOf(step)), MailRule::Priority::Highest);
                break;
            case Kind::RebornRemove:
                m_rules->removeMailRule(seeded);
                break;
            case Kind::RebornAdd: {
                auto rule = QSharedPointer<MailRule>::create(seeded, MailRule::Priority::_7);
                rule->addCondition(MailRule::Condition::create(
                    QStringLiteral("Subject"), ConditionOperator::Is, QStringLiteral("Again")));
                rule->addAction(MailRule::Action::create(QStringLiteral("Store in"), QStringLiteral("INBOX")));
                m_rules->addMailRule(rule);
                break;
            }
            }
        }
        say(QStringLiteral("QUEUED %1").arg(journalRows()));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

    void check()
    {
        if (m_finished) {
            return;
        }
        const int rows = journalRows();
        if (m_mode == QLatin1String("replay")) {
            say(QStringLiteral("LEFT %1").arg(rows));
        }
        if (m_settling.settled(m_agent->state() == XIMSSAgent::Authorized && m_listed && rows == 0)) {
            m_finished = true;
            say(QStringLiteral("DONE"));
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

    QString m_mode;
    CrashDriver::Account m_account;
    XIMSSAgent* m_agent = nullptr;
    bool m_ok = false;
    QSqlDatabase m_mail;
    MailManager* m_manager = nullptr;
    MailRuleManager* m_rules = nullptr;
    CrashDriver::Settling m_settling;
    bool m_listed = false;
    bool m_finished = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("RuleCrashDriver"));
    const CrashDriver::Options options = CrashDriver::start(app);
    StorageManager::registerPlugin();
    MailManager::registerPlugin();
    return CrashDriver::run<Driver>(app, options, QStringLiteral("mail"));
}
