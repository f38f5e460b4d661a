// The mail rule manager against the loopback server with a real SQLite mail database that
// outlives each run of the client: rules listed, read and cached after the sign-in, edited
// online and offline with the replay after the next listing, the auto-reply, and a rule
// that files new mail on the server.

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../../Management/Agent/Support/SessionDown.h"
#include "../../Management/Calendar/Support/DefaultLogCapture.h"
#include "../../Support/KillPointProbe.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/RuleService/MailRuleManager.h"
#include "Mail/RuleService/MailRuleTransactions.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/StorageManager.h"

#include <XimssTestServer/Account.h>
#include <XimssTestServer/Fault.h>
#include <XimssTestServer/ScriptedReply.h>
#include <XimssTestServer/ServerState.h>

#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using Kestrune::Environment::XIMSSAgent;
using XimssTest::XmlElement;

namespace {

XmlElement serverRule(const QString& name, int priority, const QVector<XmlElement>& children = {})
{
    XmlElement rule(QStringLiteral("rule"));
    rule.setAttribute(QStringLiteral("type"), QStringLiteral("mailIn"))
        .setAttribute(QStringLiteral("name"), name)
        .setAttribute(QStringLiteral("priority"), QString::number(priority));
    for (const XmlElement& child : children) {
        rule.addChild(child);
    }
    return rule;
}

XmlElement condition(const QString& kind, const QString& op, const QString& text)
{
    return XmlElement(QStringLiteral("condition"))
        .setAttribute(QStringLiteral("opCode"), kind)
        .setAttribute(QStringLiteral("operator"), op)
        .setText(text);
}

XmlElement action(const QString& kind, const QString& text = QString())
{
    return XmlElement(QStringLiteral("action")).setAttribute(QStringLiteral("opCode"), kind).setText(text);
}

/// "Spam": mail whose subject holds "offer" goes to Junk.
XmlElement spamRule(int priority = 5)
{
    return serverRule(QStringLiteral("Spam"), priority,
        { condition(QStringLiteral("Subject"), QStringLiteral("is"), QStringLiteral("*offer*")),
            action(QStringLiteral("Store in"), QStringLiteral("Junk")) });
}

QSharedPointer<MailRule> newRule(const QString& name, const QString& subject, const QString& folder)
{
    auto rule = QSharedPointer<MailRule>::create(name, MailRule::Priority::_5);
    rule->setComment(QStringLiteral("files %1").arg(subject));
    rule->addCondition(MailRule::Condition::create(QStringLiteral("Subject"), ConditionOperator::Is, subject));
    rule->addAction(MailRule::Action::create(QStringLiteral("Store in"), folder));
    return rule;
}

QByteArray mail(const QString& from, const QString& subject)
{
    return QStringLiteral("From: %1\r\nTo: alice@example.test\r\nSubject: %2\r\nMessage-ID: <%2@example.test>\r\n"
                          "Date: Mon, 01 Jun 2026 10:00:00 +0000\r\n\r\nHello.\r\n")
        .arg(from, subject)
        .toUtf8();
}

} // namespace

/// One run of the client: an agent for alice with her mail manager on the kept database.
class Run
{
public:
    Run(AgentTest::Server& server, AgentTest::AccountsDb& accounts, const QSqlDatabase& mail)
    {
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts.db, info);
        agent->initializeAccountData(info);
        manager = agent->getPlugin<MailManager>();
        manager->setDbEngine(mail);
        manager->initialize();
        rules = manager->mailRuleManager();
    }

    /// Signs in and waits for the end of the first rule listing.
    bool signIn()
    {
        QSignalSpy finished(rules, &MailRuleManager::requestMailRulesFinished);
        agent->prepareState();
        return MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000)
            && (!finished.isEmpty() || finished.wait(10000));
    }

    std::unique_ptr<XIMSSAgent> agent;
    MailManager* manager = nullptr;
    MailRuleManager* rules = nullptr;
};

class TestMailRuleManager : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    std::unique_ptr<QTemporaryDir> m_dir;
    QSqlDatabase m_mail;

    std::unique_ptr<Run> run() { return std::make_unique<Run>(m_server, *m_accounts, m_mail); }

    QStringList rows(const QString& sql) const
    {
        QStringList values;
        QSqlQuery query(m_mail);
        query.exec(sql);
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i) {
                row << query.value(i).toString();
            }
            values << row.join(QLatin1Char('|'));
        }
        return values;
    }
    QStringList cachedRules() const
    {
        return rows(QStringLiteral("SELECT Name, Priority, ObjectState FROM MailRules ORDER BY Name"));
    }
    QStringList cachedEntries() const
    {
        return rows(QStringLiteral("SELECT r.Name, c.Name, c.Operator, c.Text FROM MailRuleConditions c "
                                   "JOIN MailRules r ON r.IID = c.MailRuleId ORDER BY r.Name, c.Id"))
            + rows(QStringLiteral("SELECT r.Name, a.Name, a.Text FROM MailRuleActions a "
                                  "JOIN MailRules r ON r.IID = a.MailRuleId ORDER BY r.Name, a.Id"));
    }
    QStringList journal() const
    {
        return rows(QStringLiteral("SELECT Command FROM MailRules_OfflineChanges ORDER BY ID"));
    }
    /// alice's rules on the server: "name priority [child opCode operator text]...".
    QStringList serverRules()
    {
        QStringList found;
        m_server.server.withState([&](XimssTest::ServerState& state) {
            for (const XmlElement& rule : state.findAccount(QStringLiteral("alice"))->mailRules) {
                QStringList parts { rule.attribute(QStringLiteral("name")),
                    rule.attribute(QStringLiteral("priority")) };
                for (const XmlElement& child : rule.children()) {
                    QStringList words { child.name() };
                    for (const auto& attribute : child.attributes()) {
                        words << attribute.second;
                    }
                    if (!child.text().isEmpty()) {
                        words << child.text();
                    }
                    parts << QLatin1Char('[') + words.join(QLatin1Char(' ')) + QLatin1Char(']');
                }
                found << parts.join(QLatin1Char(' '));
            }
        });
        return found;
    }
    void setServerRules(const QVector<XmlElement>& rules)
    {
        m_server.server.withState([&](XimssTest::ServerState& state) {
            auto& stored = state.findAccount(QStringLiteral("alice"))->mailRules;
            stored.clear();
            for (const XmlElement& rule : rules) {
                stored.insert(rule.attribute(QStringLiteral("name")), rule);
            }
        });
    }
    QStringList requests(const QString& tag) const { return m_server.requestForms(tag); }
    /// The requests of @p tags the server received, in order, as "tag:rule name".
    QStringList requestOrder(const QStringList& tags) const
    {
        QStringList sent;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (tags.contains(element.name())) {
                    sent << element.name() + QLatin1Char(':') + element.attribute(QStringLiteral("name"));
                }
            }
        }
        return sent;
    }
    QStringList subjectsIn(const QString& login, const QString& folder) const
    {
        QStringList subjects;
        for (const auto& message : m_server.server.mailbox(login, folder).value_or(XimssTest::Mailbox()).messages) {
            const QByteArray raw = message.raw;
            const int start = raw.indexOf("Subject: ") + 9;
            subjects << QString::fromUtf8(raw.mid(start, raw.indexOf("\r\n", start) - start));
        }
        return subjects;
    }
    /// A first run that caches the server's rules and ends.
    bool cacheServerRules()
    {
        auto first = run();
        return first->signIn();
    }

private Q_SLOTS:
    void initTestCase()
    {
        StorageManager::registerPlugin();
        MailManager::registerPlugin();
        QVERIFY(AgentTest::startWithAccountsDb(m_server, m_accounts));
    }
    void init()
    {
        m_server.reset();
        m_server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->mail.mailboxes.clear();
            for (const char* name : { "INBOX", "Junk", "Projects" }) {
                XimssTest::Mailbox mailbox;
                mailbox.name = QString::fromLatin1(name);
                alice->mail.mailboxes.insert(mailbox.name, mailbox);
            }
            XimssTest::Account* bob = state.findAccount(QStringLiteral("bob"));
            bob->mail.mailboxes.clear();
            XimssTest::Mailbox inbox;
            inbox.name = QStringLiteral("INBOX");
            bob->mail.mailboxes.insert(inbox.name, inbox);
            alice->mailRules.clear();
            alice->repliedAddresses.clear();
            state.sentMessages.clear();
        });
        m_dir = std::make_unique<QTemporaryDir>();
        m_mail = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mail-rules-test"));
        m_mail.setDatabaseName(m_dir->filePath(QStringLiteral("mail.db")));
        QVERIFY(m_mail.open());
        // As the settings script of the mail database does.
        QSqlQuery(m_mail).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    }
    void cleanup()
    {
        m_mail.close();
        m_mail = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mail-rules-test"));
        m_dir.reset();
    }

    // Listing --------------------------------------------------------------------------------

    void theSignInListsReadsAndCachesTheRules()
    {
        setServerRules({ spamRule(),
            serverRule(QStringLiteral("#Vacation"), 2,
                { condition(QStringLiteral("Human Generated"), QStringLiteral("is not"), QString()),
                    action(QStringLiteral("Reply with"), QStringLiteral("Away")) }) });
        auto client = run();
        QSignalSpy autoReply(client->rules, &MailRuleManager::acceptedAnsweringMachine);
        QVERIFY(client->signIn());

        // The list leaves the auto-reply out; each listed rule is read once, the auto-reply by
        // its own read.
        QCOMPARE(client->rules->mailRules().mailRulesNames(), QStringList { "Spam" });
        QCOMPARE(requests(QStringLiteral("ruleList")), QStringList { "type=mailIn" });
        QCOMPARE(requests(QStringLiteral("ruleRead")).size(), 2);
        QVERIFY(requests(QStringLiteral("ruleRead")).contains("type=mailIn name=Spam"));
        QVERIFY(requests(QStringLiteral("ruleRead")).contains("type=mailIn name=#Vacation"));
        const auto spam = client->rules->mailRules().at(QStringLiteral("Spam"));
        QCOMPARE(spam->priority(), MailRule::Priority::_5);
        QCOMPARE(spam->objectState(), Kestrune::Environment::osSynced);
        QCOMPARE(spam->conditions().size(), 1);
        QCOMPARE(spam->conditions().first()->text(), QStringLiteral("*offer*"));

        // Cached with its entries, the condition's text included; the auto-reply is not.
        QCOMPARE(cachedRules(), QStringList { "Spam|5|5" });
        QCOMPARE(cachedEntries(), (QStringList { "Spam|Subject|1|*offer*", "Spam|Store in|Junk" }));
        QTRY_COMPARE(autoReply.count(), 1);
        QVERIFY(client->rules->answeringMachine());
        QVERIFY(client->rules->answeringMachine()->isEnabled());
        QCOMPARE(client->rules->answeringMachine()->replyText(), QStringLiteral("Away"));
    }

    void anEmptyListCompletesAtOnceAndARuleGoneFromTheServerLeavesTheCache()
    {
        setServerRules({ spamRule() });
        QVERIFY(cacheServerRules());
        QCOMPARE(cachedRules(), QStringList { "Spam|5|5" });

        // Someone removed the rule elsewhere: the next listing, empty, completes at once.
        setServerRules({});
        auto client = run();
        QCOMPARE(cachedRules(), QStringList { "Spam|5|6" });
        QCOMPARE(client->rules->mailRules().mailRulesNames(), QStringList { "Spam" });
        QVERIFY(client->signIn());
        QVERIFY(client->rules->mailRules().isEmpty());
        QCOMPARE(cachedRules(), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM MailRuleConditions")), QStringList { "0" });
    }

    void theAutoReplyReadNeverEndsAListingOfItsOwn()
    {
        setServerRules({ spamRule(), serverRule(QStringLiteral("#Vacation"), 0) });
        QVERIFY(cacheServerRules());
        // The listing fails: only the auto-reply's read succeeds, and the cached rule, not
        // confirmed by any listing, stays.
        m_server.server.scriptReply(QStringLiteral("ruleList"), XimssTest::ScriptedReply::error(500, "busy"));
        auto client = run();
        QSignalSpy finished(client->rules, &MailRuleManager::requestMailRulesFinished);
        QSignalSpy autoReply(client->rules, &MailRuleManager::acceptedAnsweringMachine);
        QSignalSpy errors(client->manager, &FolderManager::error);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("[Bb]usy"));
        client->agent->prepareState();
        QVERIFY(autoReply.wait(10000));
        QVERIFY(AgentTest::answered(*client->agent));
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(cachedRules(), QStringList { "Spam|5|6" });
        QCOMPARE(client->rules->mailRules().mailRulesNames(), QStringList { "Spam" });
        QCOMPARE(errors.count(), 1);
    }

    void aFailedReadAbandonsItsListingAndTheNextListingCompletes()
    {
        setServerRules({ spamRule() });
        m_server.server.scriptReply(QStringLiteral("ruleRead"), XimssTest::ScriptedReply::error(500, "busy").times(2));
        auto client = run();
        QSignalSpy finished(client->rules, &MailRuleManager::requestMailRulesFinished);
        QSignalSpy errors(client->manager, &FolderManager::error);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("[Bb]usy"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("[Bb]usy"));
        client->agent->prepareState();
        QTRY_COMPARE(errors.count(), 2); // the rule's read and the auto-reply's
        QCOMPARE(finished.count(), 0);

        client->rules->requestMailRules();
        QVERIFY(finished.wait(10000));
        QCOMPARE(client->rules->mailRules().mailRulesNames(), QStringList { "Spam" });
    }

    // A listing or a read whose answer the connection cut (the server gone under it) is no
    // failure to tell: the connection comes back, the rules are listed and read again.
    void aListingOrReadCutByTheConnectionIsReadAgainAndNeverTold_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::newRow("the list") << QStringLiteral("ruleList");
        QTest::newRow("a rule's read") << QStringLiteral("ruleRead");
    }
    void aListingOrReadCutByTheConnectionIsReadAgainAndNeverTold()
    {
        QFETCH(QString, tag);
        setServerRules({ spamRule() });
        m_server.server.injectFault(XimssTest::Fault::hold().on(XimssTest::Endpoint::Sync).forTag(tag));
        auto client = run();
        QSignalSpy finished(client->rules, &MailRuleManager::requestMailRulesFinished);
        QSignalSpy errors(client->manager, &FolderManager::error);
        client->agent->prepareState();
        QTRY_VERIFY_WITH_TIMEOUT(m_server.server.heldReplies() > 0, 30000);
        // The server goes while it holds the answer and comes back only once the client knows
        // its session gone.
        AgentTest::releaseWithTheSessionDown(m_server.server, *client->agent);
        if (QTest::currentTestFailed()) {
            return;
        }
        m_server.server.clearScriptsAndFaults();
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() > 0, 60000);
        QVERIFY(requests(tag).size() >= 2); // the cut one, then again
        QCOMPARE(client->rules->mailRules().mailRulesNames(), QStringList { "Spam" });
        QCOMPARE(cachedRules(), QStringList { "Spam|5|5" });
        QStringList told;
        for (const auto& notice : errors) {
            told << notice.first().value<NotificationError>().header();
        }
        QCOMPARE(told, QStringList());
    }

    // Edits online ---------------------------------------------------------------------------

    void editsOnlineReachTheServerAndTheCache()
    {
        auto client = run();
        QVERIFY(client->signIn());
        MailRuleManager* rules = client->rules;

        rules->addMailRule(newRule(QStringLiteral("Invoices"), QStringLiteral("Invoice*"), QStringLiteral("Projects")));
        QCOMPARE(cachedRules(), QStringList { "Invoices|5|1" });
        QTRY_COMPARE(serverRules(),
            QStringList { "Invoices 5 [comment files Invoice*] [condition Subject is Invoice*] [action Store in "
                          "Projects]" });
        QTRY_COMPARE(cachedRules(), QStringList { "Invoices|5|5" });
        QCOMPARE(journal(), QStringList());

        rules->updatePriority(QStringLiteral("Invoices"), MailRule::Priority::Highest);
        QTRY_COMPARE(cachedRules(), QStringList { "Invoices|10|5" });
        QCOMPARE(requests(QStringLiteral("ruleUpdate")), QStringList { "type=mailIn name=Invoices priority=10" });

        QSignalSpy renamed(rules, &MailRuleManager::renameMailRuleFinished);
        rules->renameMailRule(QStringLiteral("Invoices"), QStringLiteral("Bills"));
        QVERIFY(renamed.wait(10000));
        QCOMPARE(requests(QStringLiteral("ruleRename")), QStringList { "type=mailIn name=Invoices newName=Bills" });
        QCOMPARE(serverRules().first().section(QLatin1Char(' '), 0, 1), QStringLiteral("Bills 10"));
        QTRY_COMPARE(cachedRules(), QStringList { "Bills|10|5" });

        // A full update under a new name: the new rule is stored first, then the old name goes.
        const auto old = rules->mailRules().at(QStringLiteral("Bills"));
        auto changed = newRule(QStringLiteral("Receipts"), QStringLiteral("Receipt*"), QStringLiteral("Projects"));
        changed->setPriority(old->priority());
        QSignalSpy updated(rules, &MailRuleManager::removeMailRuleFinished);
        rules->updateMailRule(old, changed);
        QVERIFY(updated.wait(10000));
        QCOMPARE(serverRules(),
            QStringList { "Receipts 10 [comment files Receipt*] [condition Subject is Receipt*] [action Store in "
                          "Projects]" });
        QCOMPARE(requestOrder({ "ruleSet", "ruleRemove" }),
            (QStringList { "ruleSet:Invoices", "ruleSet:Receipts", "ruleRemove:Bills" }));
        QTRY_COMPARE(cachedRules(), QStringList { "Receipts|10|5" });
        QCOMPARE(cachedEntries(), (QStringList { "Receipts|Subject|1|Receipt*", "Receipts|Store in|Projects" }));

        rules->removeMailRule(QStringLiteral("Receipts"));
        QVERIFY(updated.wait(10000));
        QCOMPARE(serverRules(), QStringList());
        QCOMPARE(cachedRules(), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM MailRuleActions")), QStringList { "0" });
        QVERIFY(rules->mailRules().isEmpty());
    }

    void aRefusedUpdateKeepsTheOldRuleAndWaitsInTheErrorState()
    {
        setServerRules({ spamRule() });
        auto client = run();
        QVERIFY(client->signIn());
        m_server.server.scriptReply(QStringLiteral("ruleSet"), XimssTest::ScriptedReply::error(513, "rule refused"));
        auto changed = newRule(QStringLiteral("Junk mail"), QStringLiteral("*offer*"), QStringLiteral("Junk"));
        QSignalSpy finished(client->rules, &MailRuleManager::removeMailRuleFinished);
        QSignalSpy errors(client->manager, &FolderManager::error);
        client->rules->updateMailRule(client->rules->mailRules().at(QStringLiteral("Spam")), changed);
        QVERIFY(finished.wait(10000));

        // No removal follows a refused store: the server keeps the rule it had.
        QCOMPARE(requests(QStringLiteral("ruleRemove")), QStringList());
        QCOMPARE(serverRules().first().section(QLatin1Char(' '), 0, 1), QStringLiteral("Spam 5"));
        QTRY_COMPARE(cachedRules(), QStringList { "Junk mail|5|8" });
        QCOMPARE(journal(), QStringList { "MailRuleUpdate" });
        QTRY_VERIFY(!errors.isEmpty());
        QCOMPARE(errors.first().first().value<NotificationError>().text(), QStringLiteral("Spam"));
    }

    void anUnknownRuleNameIsRefusedWithAWarning()
    {
        auto client = run();
        QVERIFY(client->signIn());
        DefaultLogCapture log;
        client->rules->removeMailRule(QStringLiteral("Nothing"));
        client->rules->updatePriority(QStringLiteral("Nothing"), MailRule::Priority::_1);
        client->rules->renameMailRule(QStringLiteral("Nothing"), QStringLiteral("Else"));
        QCOMPARE(log.messages().filter(QStringLiteral("unknown mail rule Nothing")).size(), 3);
        QCOMPARE(journal(), QStringList());
    }

    void anEmptyRuleIsNeverSent()
    {
        auto client = run();
        QVERIFY(client->signIn());
        int code = 0;
        tran_MailRuleSet::start(client->agent.get(),
            new tran_MailRuleSet(QSharedPointer<MailRule>::create(), client->manager,
                [&code](Transaction* t) { code = t->responseCode(); }));
        QCOMPARE(code, tran_MailRuleSet::EmptyRuleCode);
        QVERIFY(AgentTest::answered(*client->agent));
        QCOMPARE(requests(QStringLiteral("ruleSet")), QStringList());
    }

    // Offline --------------------------------------------------------------------------------

    void editsOfflineAreReplayedAfterTheNextListing()
    {
        setServerRules({ spamRule(), serverRule(QStringLiteral("Old"), 3) });
        QVERIFY(cacheServerRules());

        // Offline: the cache takes every edit at once, the journal keeps them for the server.
        auto client = run();
        MailRuleManager* rules = client->rules;
        rules->addMailRule(newRule(QStringLiteral("Invoices"), QStringLiteral("Invoice*"), QStringLiteral("Projects")));
        rules->updatePriority(QStringLiteral("Spam"), MailRule::Priority::_9);
        rules->updatePriority(QStringLiteral("Spam"), MailRule::Priority::Highest);
        rules->renameMailRule(QStringLiteral("Old"), QStringLiteral("Older"));
        QCOMPARE(cachedRules(), (QStringList { "Invoices|5|1", "Older|3|3", "Spam|10|3" }));
        // The later priority change replaced the earlier one.
        QCOMPARE(journal(), (QStringList { "MailRuleAdd", "MailRuleUpdatePriority", "MailRuleRename" }));
        QCOMPARE(requests(QStringLiteral("ruleSet")), QStringList());

        QVERIFY(client->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QCOMPARE(serverRules(),
            (QStringList { "Invoices 5 [comment files Invoice*] [condition Subject is Invoice*] [action Store in "
                           "Projects]",
                "Older 3", "Spam 10 [condition Subject is *offer*] [action Store in Junk]" }));
        // Replayed changes leave the rules in step with the server.
        QTRY_COMPARE(cachedRules(), (QStringList { "Invoices|5|5", "Older|3|5", "Spam|10|5" }));
        QCOMPARE(requests(QStringLiteral("ruleUpdate")), QStringList { "type=mailIn name=Spam priority=10" });
    }

    // An offline edit of a rule commits the rule's rows and its journal row together: at the
    // kill point between the two writes another connection still sees the rules as they were,
    // afterwards both are there, once. After the next listing the edit is sent once and the
    // cache is in step with the server.
    void anOfflineEditIsCommittedWithItsJournalRowAndSentOnce_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("journalled");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QStringList>("storedAfter");
        const QString spam = QStringLiteral("[condition Subject is *offer*] [action Store in Junk]");
        QTest::newRow("new rule") << "new"
                                  << QStringList { "Invoices|5|1", "Spam|5|6", "Invoices|Invoice*", "Spam|*offer*",
                                         "journal|MailRuleAdd" }
                                  << QStringList { "ruleSet:Invoices" }
                                  << QStringList { "Invoices 5 [comment files Invoice*] [condition Subject is "
                                                   "Invoice*] [action Store in Projects]",
                                         "Spam 5 " + spam }
                                  << QStringList { "Invoices|5|5", "Spam|5|5", "Invoices|Invoice*", "Spam|*offer*" };
        QTest::newRow("rewritten rule")
            << "update" << QStringList { "Spam|5|3", "Spam|*deal*", "journal|MailRuleUpdate" }
            << QStringList { "ruleSet:Spam" }
            << QStringList { "Spam 5 [comment files *deal*] [condition Subject is *deal*] [action Store in Junk]" }
            << QStringList { "Spam|5|5", "Spam|*deal*" };
        QTest::newRow("new priority") << "priority"
                                      << QStringList { "Spam|9|3", "Spam|*offer*", "journal|MailRuleUpdatePriority" }
                                      << QStringList { "ruleUpdate:Spam" } << QStringList { "Spam 9 " + spam }
                                      << QStringList { "Spam|9|5", "Spam|*offer*" };
        QTest::newRow("renamed rule") << "rename"
                                      << QStringList { "Offers|5|3", "Offers|*offer*", "journal|MailRuleRename" }
                                      << QStringList { "ruleRename:Spam" } << QStringList { "Offers 5 " + spam }
                                      << QStringList { "Offers|5|5", "Offers|*offer*" };
        QTest::newRow("removed rule") << "remove" << QStringList { "journal|MailRuleRemove" }
                                      << QStringList { "ruleRemove:Spam" } << QStringList() << QStringList();
    }
    void anOfflineEditIsCommittedWithItsJournalRowAndSentOnce()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, journalled);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, serverAfter);
        QFETCH(QStringList, storedAfter);
        setServerRules({ spamRule() });
        QVERIFY(cacheServerRules());
        const QString file = m_dir->filePath(QStringLiteral("mail.db"));
        // Read through a connection of the test's own: the client's is the test's m_mail.
        const auto committed = [file]() {
            return AgentTest::tableRows(
                       file, QStringLiteral("SELECT Name, Priority, ObjectState FROM MailRules ORDER BY Name"))
                + AgentTest::tableRows(file,
                    QStringLiteral("SELECT r.Name, c.Text FROM MailRuleConditions c "
                                   "JOIN MailRules r ON r.IID = c.MailRuleId ORDER BY r.Name, c.Id"))
                + AgentTest::tableRows(
                    file, QStringLiteral("SELECT 'journal', Command FROM MailRules_OfflineChanges ORDER BY ID"));
        };
        m_server.reset();

        // Offline: the cached rule waits for the next listing (6); the edit is journalled and
        // its command fails at once.
        auto client = run();
        MailRuleManager* rules = client->rules;
        const QStringList before = committed();
        QCOMPARE(before, (QStringList { "Spam|5|6", "Spam|*offer*" }));
        {
            JournalTest::KillPointProbe probe(committed);
            if (edit == QLatin1String("new")) {
                rules->addMailRule(
                    newRule(QStringLiteral("Invoices"), QStringLiteral("Invoice*"), QStringLiteral("Projects")));
            } else if (edit == QLatin1String("update")) {
                rules->updateMailRule(rules->mailRules().at(QStringLiteral("Spam")),
                    newRule(QStringLiteral("Spam"), QStringLiteral("*deal*"), QStringLiteral("Junk")));
            } else if (edit == QLatin1String("priority")) {
                rules->updatePriority(QStringLiteral("Spam"), MailRule::Priority::_9);
            } else if (edit == QLatin1String("rename")) {
                rules->renameMailRule(QStringLiteral("Spam"), QStringLiteral("Offers"));
            } else {
                rules->removeMailRule(QStringLiteral("Spam"));
            }
            QCOMPARE(probe.passed(), 1);
            QCOMPARE(probe.seen(), before);
        }
        QCOMPARE(committed(), journalled);

        // Signed in: the rules are listed and the edit replayed, once.
        QVERIFY(client->signIn());
        QTRY_COMPARE(committed(), storedAfter);
        QCOMPARE(serverRules(), serverAfter);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestOrder({ "ruleSet", "ruleUpdate", "ruleRename", "ruleRemove" }), sent);
        QCOMPARE(committed(), storedAfter);
    }

    // A rename or removal that the server carries out while the client ends before its
    // answer: the next listing shows it done, and the replay books it without sending it
    // again (the server would refuse it: the rule of the old name is gone). The rule is in
    // step with the server, the journal empty, and nothing is reported.
    void aChangeWhoseAnswerIsLostIsNotSentAgain_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QStringList>("storedAfter");
        QTest::newRow("renamed rule")
            << "rename" << QStringList { "Offers 5 [condition Subject is *offer*] [action Store in Junk]" }
            << QStringList { "Offers|5|5" };
        QTest::newRow("removed rule") << "remove" << QStringList() << QStringList();
    }
    void aChangeWhoseAnswerIsLostIsNotSentAgain()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, serverAfter);
        QFETCH(QStringList, storedAfter);
        const bool rename = edit == QLatin1String("rename");
        setServerRules({ spamRule() });
        auto client = run();
        QVERIFY(client->signIn());
        // The server carries the change out at once and holds its answer back for 3 s.
        m_server.server.injectFault(XimssTest::Fault::delay(3000)
                                        .on(XimssTest::Endpoint::Sync)
                                        .forTag(rename ? QStringLiteral("ruleRename") : QStringLiteral("ruleRemove")));
        if (rename) {
            client->rules->renameMailRule(QStringLiteral("Spam"), QStringLiteral("Offers"));
        } else {
            client->rules->removeMailRule(QStringLiteral("Spam"));
        }
        QTRY_COMPARE(serverRules(), serverAfter);
        QCOMPARE(journal(), QStringList { rename ? "MailRuleRename" : "MailRuleRemove" });
        // The client ends with the answer still on its way.
        client.reset();
        m_server.reset();

        auto again = run();
        QSignalSpy errors(again->manager, &FolderManager::error);
        QVERIFY(again->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QTRY_COMPARE(
            rows(QStringLiteral("SELECT Name, Priority, ObjectState FROM MailRules ORDER BY Name")), storedAfter);
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(requestOrder({ "ruleRename", "ruleRemove" }), QStringList());
        QCOMPARE(serverRules(), serverAfter);
        QCOMPARE(errors.count(), 0);
        QCOMPARE(again->rules->mailRules().mailRulesNames(), rename ? QStringList { "Offers" } : QStringList());
    }

    // Two or three changes of one rule made offline one after the other reach the server as
    // the user made them, each naming the rule as the change before left it; the cache ends in
    // step, with its conditions, and nothing is told. With "answer lost", the first run ends
    // while the server's answer to the first change is on its way (the server carried it out),
    // and the next run goes on from what the server holds.
    void aChainOfChangesOfOneRuleReachesTheServerInOrder_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("lostAnswerOf");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QStringList>("storedAfter");
        const QString spam = QStringLiteral("[condition Subject is *offer*] [action Store in Junk]");
        const QString invoices
            = QStringLiteral("[comment files Invoice*] [condition Subject is Invoice*] [action Store in Projects]");
        for (const QString& lost : { QString(), QStringLiteral("ruleRename"), QStringLiteral("ruleSet") }) {
            const QString suffix = lost.isEmpty() ? QString() : QStringLiteral(", answer lost (%1)").arg(lost);
            if (lost != QLatin1String("ruleSet")) {
                QTest::newRow(qPrintable(QStringLiteral("renamed twice") + suffix))
                    << "rename rename" << lost << QStringList { "Second 5 " + spam }
                    << QStringList { "Second|5|5", "Second|*offer*" };
            }
            QTest::newRow(qPrintable(QStringLiteral("made, renamed, given the highest priority") + suffix))
                << "add rename priority" << lost << QStringList { "Named 10 " + invoices, "Spam 5 " + spam }
                << QStringList { "Named|10|5", "Spam|5|5", "Named|Invoice*", "Spam|*offer*" };
        }
        for (const QString& lost : { QString(), QStringLiteral("ruleRemove") }) {
            QTest::newRow(qPrintable(QStringLiteral("removed, made again under its name")
                + (lost.isEmpty() ? QString() : QStringLiteral(", answer lost (%1)").arg(lost))))
                << "remove add" << lost << QStringList { "Spam 5 " + invoices }
                << QStringList { "Spam|5|5", "Spam|Invoice*" };
        }
    }
    void aChainOfChangesOfOneRuleReachesTheServerInOrder()
    {
        QFETCH(QString, chain);
        QFETCH(QString, lostAnswerOf);
        QFETCH(QStringList, serverAfter);
        QFETCH(QStringList, storedAfter);
        setServerRules({ spamRule() });
        QVERIFY(cacheServerRules());
        {
            auto offline = run();
            MailRuleManager* rules = offline->rules;
            if (chain == QLatin1String("rename rename")) {
                rules->renameMailRule(QStringLiteral("Spam"), QStringLiteral("First"));
                rules->renameMailRule(QStringLiteral("First"), QStringLiteral("Second"));
            } else if (chain == QLatin1String("add rename priority")) {
                rules->addMailRule(
                    newRule(QStringLiteral("Invoices"), QStringLiteral("Invoice*"), QStringLiteral("Projects")));
                rules->renameMailRule(QStringLiteral("Invoices"), QStringLiteral("Named"));
                rules->updatePriority(QStringLiteral("Named"), MailRule::Priority::Highest);
            } else {
                rules->removeMailRule(QStringLiteral("Spam"));
                rules->addMailRule(
                    newRule(QStringLiteral("Spam"), QStringLiteral("Invoice*"), QStringLiteral("Projects")));
            }
        }
        if (!lostAnswerOf.isEmpty()) {
            // The server carries the first change out and holds its answer back; the client
            // ends meanwhile.
            m_server.server.injectFault(
                XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(lostAnswerOf));
            auto first = run();
            first->agent->prepareState();
            const int before = requestOrder({ lostAnswerOf }).size();
            QTRY_VERIFY_WITH_TIMEOUT(requestOrder({ lostAnswerOf }).size() > before, 10000);
            QTest::qWait(300); // the server has acted; its answer is still held back
            first.reset();
        }
        const auto stored = [this]() {
            return cachedRules()
                + rows(QStringLiteral("SELECT r.Name, c.Text FROM MailRuleConditions c "
                                      "JOIN MailRules r ON r.IID = c.MailRuleId ORDER BY r.Name, c.Id"));
        };
        // The next start replays what is left; the one after it finds nothing to do.
        for (int start = 0; start < 2; ++start) {
            m_server.reset();
            auto client = run();
            QSignalSpy errors(client->manager, &FolderManager::error);
            QVERIFY(client->signIn());
            QTRY_COMPARE(journal(), QStringList());
            QTRY_COMPARE(stored(), storedAfter);
            QTest::qWait(200); // proves that nothing more is sent or told
            QCOMPARE(serverRules(), serverAfter);
            QCOMPARE(stored(), storedAfter);
            QStringList told;
            for (const auto& error : qAsConst(errors)) {
                told << error.first().value<NotificationError>().header();
            }
            QCOMPARE(told, QStringList());
            if (start == 1) {
                QCOMPARE(requestOrder({ "ruleSet", "ruleUpdate", "ruleRename", "ruleRemove" }), QStringList());
            }
        }
    }

    // A rename the server carried out while the client ended before its answer, then a second
    // rename of the rule made offline: the one queued row renames from the name the server
    // now holds, once; nothing is told.
    void aSecondRenameAfterARenameWhoseAnswerWasLostStartsFromTheServersName()
    {
        setServerRules({ spamRule() });
        auto client = run();
        QVERIFY(client->signIn());
        m_server.server.injectFault(
            XimssTest::Fault::delay(3000).on(XimssTest::Endpoint::Sync).forTag(QStringLiteral("ruleRename")));
        client->rules->renameMailRule(QStringLiteral("Spam"), QStringLiteral("First"));
        QTRY_VERIFY(serverRules().value(0).startsWith(QLatin1String("First ")));
        client.reset(); // the answer is still on its way
        m_server.reset();
        {
            auto offline = run();
            offline->rules->renameMailRule(QStringLiteral("First"), QStringLiteral("Second"));
        }
        QCOMPARE(journal(), QStringList { "MailRuleRename" });

        auto again = run();
        QSignalSpy errors(again->manager, &FolderManager::error);
        QVERIFY(again->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QTRY_COMPARE(cachedRules(), QStringList { "Second|5|5" });
        QTest::qWait(200); // proves that nothing more is sent or told
        QCOMPARE(requestOrder({ "ruleRename" }), QStringList { "ruleRename:First" });
        QCOMPARE(serverRules(), QStringList { "Second 5 [condition Subject is *offer*] [action Store in Junk]" });
        QCOMPARE(errors.count(), 0);
    }

    // Two devices of one account: this one removed a rule while offline, the other renamed it
    // meanwhile (or removed it too). The server no longer lists the rule either way; a listed
    // rule of its body under a new name, which no other rule had when it was removed, is the
    // renamed one: it is kept, the removal's row goes, and the user hears that the removal was
    // not carried out. A rule of that body that was there beside it already is another rule.
    // Changed there (listed under its name with another body): the removal is not sent over
    // their version, which is kept (also in the cache), the row goes and the user is told.
    void aRemovalOfARuleAnotherDeviceRenamedOrChangedKeepsItAndTellsTheUser_data()
    {
        QTest::addColumn<QString>("otherDevice");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::addColumn<QStringList>("told");
        const QString offers = QStringLiteral("Offers 5 [condition Subject is *offer*] [action Store in Junk]");
        QTest::newRow("renamed there")
            << "rename" << QStringList { offers }
            << QStringList { "Changed on another device: Spam: this removal was not carried out; the rule was "
                             "renamed to Offers on another device and is kept." };
        QTest::newRow("changed there")
            << "edit" << QStringList { "Spam 5 [condition Subject is *offer*] [action Store in Archive]" }
            << QStringList { "Changed on another device: Spam: this removal was not carried out; the rule was "
                             "changed on another device and its version is kept." };
        QTest::newRow("removed there too") << "remove" << QStringList() << QStringList();
        QTest::newRow("removed there, its twin kept") << "twin" << QStringList { offers } << QStringList();
    }
    void aRemovalOfARuleAnotherDeviceRenamedOrChangedKeepsItAndTellsTheUser()
    {
        QFETCH(QString, otherDevice);
        QFETCH(QStringList, serverAfter);
        QFETCH(QStringList, told);
        XmlElement offers = spamRule();
        offers.setAttribute(QStringLiteral("name"), QStringLiteral("Offers"));
        setServerRules(otherDevice == QLatin1String("twin") ? QVector<XmlElement> { spamRule(), offers }
                                                            : QVector<XmlElement> { spamRule() });
        QVERIFY(cacheServerRules());
        {
            auto offline = run();
            offline->rules->removeMailRule(QStringLiteral("Spam"));
            QCOMPARE(journal(), QStringList { "MailRuleRemove" });
        }
        // The other device's change.
        const XmlElement changed = serverRule(QStringLiteral("Spam"), 5,
            { condition(QStringLiteral("Subject"), QStringLiteral("is"), QStringLiteral("*offer*")),
                action(QStringLiteral("Store in"), QStringLiteral("Archive")) });
        setServerRules(otherDevice == QLatin1String("remove") ? QVector<XmlElement>()
                : otherDevice == QLatin1String("edit")        ? QVector<XmlElement> { changed }
                                                              : QVector<XmlElement> { offers });
        m_server.reset();

        auto again = run();
        QSignalSpy errors(again->manager, &FolderManager::error);
        QVERIFY(again->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QTest::qWait(200); // proves that nothing more is sent or told
        QCOMPARE(requestOrder({ "ruleRename", "ruleRemove" }), QStringList());
        QCOMPARE(serverRules(), serverAfter);
        QStringList heard;
        for (const auto& notice : errors) {
            const auto error = notice.first().value<NotificationError>();
            heard << error.header() + QStringLiteral(": ") + error.text();
        }
        QCOMPARE(heard, told);
        if (otherDevice == QLatin1String("edit")) {
            // The cache shows the version the server keeps, in step.
            QTRY_COMPARE(cachedRules(), QStringList { "Spam|5|5" });
            QVERIFY(cachedEntries().contains(QStringLiteral("Spam|Store in|Archive")));
        }
    }

    // Two devices of one account: this one renamed a rule while offline, the other renamed it
    // meanwhile. The server refuses the rename ("rule not found"): the user is told once, the
    // refusal is kept with the row (not sent again at every start), and the server keeps the
    // other device's version. (Removed there, the rename is not sent at all: see
    // aChangeOfARuleAnotherDeviceRemovedIsNotSentAndTheUserIsTold.)
    void aRenameOfARuleAnotherDeviceRenamedOrRemovedIsToldOnce_data()
    {
        QTest::addColumn<QString>("otherDevice");
        QTest::addColumn<QStringList>("serverAfter");
        QTest::newRow("renamed there") << "rename"
                                       << QStringList {
                                              "Offers 5 [condition Subject is *offer*] [action Store in Junk]"
                                          };
    }
    void aRenameOfARuleAnotherDeviceRenamedOrRemovedIsToldOnce()
    {
        QFETCH(QString, otherDevice);
        QFETCH(QStringList, serverAfter);
        setServerRules({ spamRule() });
        QVERIFY(cacheServerRules());
        {
            auto offline = run();
            offline->rules->renameMailRule(QStringLiteral("Spam"), QStringLiteral("Mine"));
            QCOMPARE(journal(), QStringList { "MailRuleRename" });
        }
        XmlElement offers = spamRule();
        offers.setAttribute(QStringLiteral("name"), QStringLiteral("Offers"));
        setServerRules(otherDevice == QLatin1String("remove") ? QVector<XmlElement>() : QVector<XmlElement> { offers });
        for (int start = 0; start < 2; ++start) {
            m_server.reset();
            auto client = run();
            QSignalSpy errors(client->manager, &FolderManager::error);
            QVERIFY(client->signIn());
            if (start == 0) {
                QTRY_COMPARE(errors.count(), 1);
                QCOMPARE(errors.first().first().value<NotificationError>().header(),
                    QStringLiteral("Failed to MailRuleRename"));
            }
            QTest::qWait(300); // proves that nothing more is sent or told
            QCOMPARE(errors.count(), start == 0 ? 1 : 0);
            QCOMPARE(requestOrder({ "ruleRename" }).size(), start == 0 ? 1 : 0);
            QCOMPARE(journal(), QStringList { "MailRuleRename" });
            QCOMPARE(serverRules(), serverAfter);
            // The renamed rule shows the refusal.
            QTRY_VERIFY(cachedRules().contains(QStringLiteral("Mine|5|8")));
        }
    }

    // Two devices of one account: this one edited a rule while offline, the other edited it
    // meanwhile. The edit is not sent over the other device's version: the row goes, the
    // server and the cache keep the other version, and the user is told (the update was sent
    // and overwrote it in silence). A rule the other device left alone takes the edit; one it
    // changed the same way is not sent again.
    void anEditOfARuleAnotherDeviceEditedKeepsTheirVersionAndTellsTheUser_data()
    {
        QTest::addColumn<QString>("otherDevice");
        QTest::addColumn<QString>("serverAfter");
        QTest::addColumn<QStringList>("updatesSent");
        QTest::addColumn<QStringList>("told");
        const QString mine = QStringLiteral("Spam 5 [condition Subject is *offer*] [action Store in Projects]");
        QTest::newRow("edited there") << "edit"
                                      << "Spam 5 [condition Subject is *offer*] [action Store in Archive]"
                                      << QStringList()
                                      << QStringList { "Changed on another device: Spam: this change was not sent; "
                                                       "the rule was changed on another device and its version is "
                                                       "kept." };
        QTest::newRow("priority changed there")
            << "priority"
            << "Spam 9 [condition Subject is *offer*] [action Store in Junk]" << QStringList()
            << QStringList { "Changed on another device: Spam: this change was not sent; the rule was changed on "
                             "another device and its version is kept." };
        QTest::newRow("left alone there") << "none" << mine << QStringList { "Spam" } << QStringList();
        QTest::newRow("the same edit there") << "same" << mine << QStringList() << QStringList();
    }
    void anEditOfARuleAnotherDeviceEditedKeepsTheirVersionAndTellsTheUser()
    {
        QFETCH(QString, otherDevice);
        QFETCH(QString, serverAfter);
        QFETCH(QStringList, updatesSent);
        QFETCH(QStringList, told);
        setServerRules({ spamRule() });
        QVERIFY(cacheServerRules());
        {
            auto offline = run();
            const auto cached = offline->rules->mailRules().at(QStringLiteral("Spam"));
            QVERIFY(cached);
            auto edited = QSharedPointer<MailRule>::create(*cached);
            edited->setActions({ MailRule::Action::create(QStringLiteral("Store in"), QStringLiteral("Projects")) });
            offline->rules->updateMailRule(cached, edited);
            QCOMPARE(journal(), QStringList { "MailRuleUpdate" });
        }
        // The other device's change.
        const auto storingIn = [](const QString& folder, int priority) {
            return serverRule(QStringLiteral("Spam"), priority,
                { condition(QStringLiteral("Subject"), QStringLiteral("is"), QStringLiteral("*offer*")),
                    action(QStringLiteral("Store in"), folder) });
        };
        if (otherDevice == QLatin1String("edit")) {
            setServerRules({ storingIn(QStringLiteral("Archive"), 5) });
        } else if (otherDevice == QLatin1String("priority")) {
            setServerRules({ spamRule(9) });
        } else if (otherDevice == QLatin1String("same")) {
            setServerRules({ storingIn(QStringLiteral("Projects"), 5) });
        }
        m_server.reset();

        auto again = run();
        QSignalSpy errors(again->manager, &FolderManager::error);
        QVERIFY(again->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QTest::qWait(200); // proves that nothing more is sent or told
        QCOMPARE(requestOrder({ "ruleSet" }).size(), updatesSent.size());
        QCOMPARE(serverRules(), QStringList { serverAfter });
        QStringList heard;
        for (const auto& notice : errors) {
            const auto error = notice.first().value<NotificationError>();
            heard << error.header() + QStringLiteral(": ") + error.text();
        }
        QCOMPARE(heard, told);
        // The cache shows what the server keeps, in step.
        const QString folder = serverAfter.section(QStringLiteral("Store in "), 1).chopped(1);
        QTRY_COMPARE(cachedRules(),
            QStringList { QStringLiteral("Spam|%1|5").arg(serverAfter.section(QLatin1Char(' '), 1, 1)) });
        QVERIFY(cachedEntries().contains(QStringLiteral("Spam|Store in|") + folder));
    }

    // Two devices of one account: this one edited a rule while offline, the other removed the
    // rule meanwhile. The listing names every rule of the account, so a rule it does not name
    // (nor one of its body under another name: the rule renamed there) is gone from the
    // server: the edit is not stored again over the other device's removal, the cached rule
    // goes with its priority change queued behind the edit, and the user is told once. A
    // removal made here after the edit removes the rule anyway: nothing is told. A rule
    // renamed there keeps both versions (the edit stored beside it), and one whose addition
    // was refused was never on the server: both edits are sent as before.
    void aChangeOfARuleAnotherDeviceRemovedIsNotSentAndTheUserIsTold_data()
    {
        QTest::addColumn<QString>("here");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("told");
        const QStringList removed { "Removed on another device: Spam: this change was not sent; the rule was removed "
                                    "on another device." };
        QTest::newRow("edited here") << "edit" << QStringList() << removed;
        QTest::newRow("edited, priority changed") << "edit priority" << QStringList() << removed;
        // A rename or a priority change alone was refused for good, told as a failure at each start.
        QTest::newRow("priority changed here") << "priority" << QStringList() << removed;
        QTest::newRow("renamed here") << "rename" << QStringList() << removed;
        QTest::newRow("renamed there, edited here")
            << "edit renamed" << QStringList { "ruleSet:Spam" } << QStringList();
        QTest::newRow("edited, then removed here") << "edit remove" << QStringList() << QStringList();
        QTest::newRow("added here, refused, edited")
            << "refused add" << QStringList { "ruleSet:Mine" } << QStringList();
    }
    void aChangeOfARuleAnotherDeviceRemovedIsNotSentAndTheUserIsTold()
    {
        QFETCH(QString, here);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, told);
        setServerRules({ spamRule() });
        QVERIFY(cacheServerRules());
        {
            auto offline = run();
            MailRuleManager* rules = offline->rules;
            if (here == QLatin1String("refused add")) {
                rules->addMailRule(newRule(QStringLiteral("Mine"), QStringLiteral("*news*"), QStringLiteral("Junk")));
                QSqlQuery refuse(m_mail);
                QVERIFY(refuse.exec(QStringLiteral("UPDATE MailRules_OfflineChanges SET ErrorInfo = '{\"Name\": "
                                                   "\"ruleSet\", \"ResponseCode\": 500, \"ResponseText\": "
                                                   "\"refused\"}'")));
                const auto mine = rules->mailRules().at(QStringLiteral("Mine"));
                auto edited = QSharedPointer<MailRule>::create(*mine);
                edited->setComment(QStringLiteral("edited"));
                rules->updateMailRule(mine, edited);
            }
            const auto cached = rules->mailRules().at(QStringLiteral("Spam"));
            QVERIFY(cached);
            if (here.startsWith(QLatin1String("edit"))) {
                auto edited = QSharedPointer<MailRule>::create(*cached);
                edited->setComment(QStringLiteral("offers"));
                rules->updateMailRule(cached, edited);
            }
            if (here.startsWith(QLatin1String("rename"))) {
                rules->renameMailRule(QStringLiteral("Spam"), QStringLiteral("Ham"));
            }
            if (here.endsWith(QLatin1String("priority"))) {
                rules->updatePriority(QStringLiteral("Spam"), MailRule::Priority::_9);
            }
            if (here.endsWith(QLatin1String("remove"))) {
                rules->removeMailRule(QStringLiteral("Spam"));
            }
        }
        // The other device's removal (or rename).
        XmlElement renamed = spamRule();
        renamed.setAttribute(QStringLiteral("name"), QStringLiteral("Offers"));
        setServerRules(
            here.endsWith(QLatin1String("renamed")) ? QVector<XmlElement> { renamed } : QVector<XmlElement>());
        m_server.reset();

        auto again = run();
        QSignalSpy errors(again->manager, &FolderManager::error);
        QVERIFY(again->signIn());
        if (here == QLatin1String("refused add")) {
            QTRY_COMPARE(journal(), QStringList { "MailRuleAdd" });
        } else {
            QTRY_COMPARE(journal(), QStringList());
        }
        QTest::qWait(200); // proves that nothing more is sent or told
        QCOMPARE(requestOrder({ "ruleSet", "ruleRename", "ruleUpdate" }), sent);
        QStringList heard;
        for (const auto& notice : errors) {
            const auto error = notice.first().value<NotificationError>();
            heard << error.header() + QStringLiteral(": ") + error.text();
        }
        QCOMPARE(heard, told);
        if (sent.contains(QStringLiteral("ruleSet:Spam"))) {
            QCOMPARE(serverRules(),
                (QStringList { "Offers 5 [condition Subject is *offer*] [action Store in Junk]",
                    "Spam 5 [comment offers] [condition Subject is *offer*] [action Store in Junk]" }));
        } else {
            QCOMPARE(cachedRules().filter(QRegularExpression(QStringLiteral("^Spam\\|"))), QStringList());
            QVERIFY(!again->rules->hasMailRule(QStringLiteral("Spam")));
            QVERIFY(!again->rules->hasMailRule(QStringLiteral("Ham")));
            QCOMPARE(serverRules().filter(QRegularExpression(QStringLiteral("^Spam "))), QStringList());
        }

        // The next start sends nothing and tells nothing. This client ends first: two clients on
        // one database took each other's folders for gone from the server.
        again.reset();
        m_server.reset();
        auto later = run();
        QSignalSpy laterErrors(later->manager, &FolderManager::error);
        QVERIFY(later->signIn());
        QTest::qWait(200); // proves that nothing more is sent or told
        QCOMPARE(requestOrder({ "ruleSet", "ruleRename", "ruleUpdate", "ruleRemove" }), QStringList());
        QCOMPARE(laterErrors.count(), 0);
    }

    // The server still holds the rule the edit was made on: the edit is stored with the texts
    // of its conditions.
    void aCachedRuleSentAgainKeepsTheTextsOfItsConditions()
    {
        setServerRules({ spamRule() });
        QVERIFY(cacheServerRules());
        auto client = run(); // offline: the rule comes from the cache alone
        const auto cached = client->rules->mailRules().at(QStringLiteral("Spam"));
        auto copy = QSharedPointer<MailRule>::create(*cached);
        copy->setComment(QStringLiteral("offers"));
        client->rules->updateMailRule(cached, copy);
        m_server.reset();
        QVERIFY(client->signIn());
        QTRY_COMPARE(journal(), QStringList());
        QCOMPARE(serverRules(),
            QStringList { "Spam 5 [comment offers] [condition Subject is *offer*] [action Store in Junk]" });
    }

    void aJournalRowThatCannotBeReadFailsAndTheReplayStillEnds()
    {
        QVERIFY(cacheServerRules());
        QSqlQuery insert(m_mail);
        QVERIFY(insert.exec(QStringLiteral("INSERT INTO MailRules_OfflineChanges (IID, Command, Param, ErrorInfo) "
                                           "VALUES (7, 'MailRuleRemove', 'not json', NULL)")));
        auto client = run();
        DefaultLogCapture log;
        QVERIFY(client->signIn());
        QVERIFY(!log.messages().filter(QStringLiteral("Parse error at")).isEmpty());
        QCOMPARE(requests(QStringLiteral("ruleRemove")), QStringList());
        QTRY_COMPARE(rows(QStringLiteral("SELECT count(*) FROM MailRules_OfflineChanges WHERE ErrorInfo IS NOT NULL "
                                         "AND ErrorInfo <> ''")),
            QStringList { "1" });
    }

    void aFailedLocalUpdateChangesNothingInTheCache()
    {
        setServerRules({ spamRule() });
        QVERIFY(cacheServerRules());
        QVERIFY(QSqlQuery(m_mail).exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON MailRuleConditions BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        auto client = run();
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("refused"));
        client->rules->updatePriority(QStringLiteral("Spam"), MailRule::Priority::_1);
        // The rewrite of the row went back whole: the rule and its entries are still there (the
        // row only marks the queued change).
        QCOMPARE(cachedRules(), QStringList { "Spam|5|3" });
        QCOMPARE(cachedEntries(), (QStringList { "Spam|Subject|1|*offer*", "Spam|Store in|Junk" }));
        QVERIFY(QSqlQuery(m_mail).exec(QStringLiteral("DROP TRIGGER refuse")));
    }

    void rowIdsAreKeptAs64BitValues()
    {
        QVERIFY(cacheServerRules());
        QVERIFY(QSqlQuery(m_mail).exec(QStringLiteral(
            "INSERT INTO MailRules (IID, Name, Comment, Priority, ObjectState) VALUES (5000000001, 'Big', '', 4, 5)")));
        QVERIFY(QSqlQuery(m_mail).exec(QStringLiteral("INSERT INTO MailRuleActions (Name, Text, MailRuleId) VALUES "
                                                      "('Discard', '', 5000000001)")));
        auto client = run();
        const auto big = client->rules->mailRules().at(QStringLiteral("Big"));
        QVERIFY(big);
        QCOMPARE(big->id(), Q_INT64_C(5000000001));
        QCOMPARE(big->actions().size(), 1);
        client->rules->updatePriority(QStringLiteral("Big"), MailRule::Priority::_7);
        QCOMPARE(rows(QStringLiteral("SELECT IID, Priority FROM MailRules WHERE Name = 'Big'")),
            QStringList { "5000000001|7" });
        QCOMPARE(rows(QStringLiteral("SELECT MailRuleId FROM MailRuleActions")), QStringList { "5000000001" });
    }

    // Auto-reply and delivery ----------------------------------------------------------------

    void theAutoReplyIsSwitchedOnWithDatesAndTextAndOffAgain()
    {
        auto client = run();
        QVERIFY(client->signIn());
        const QDateTime start(QDate::currentDate().addDays(-1), QTime(0, 0));
        const QDateTime end(QDate::currentDate().addDays(7), QTime(0, 0));
        auto on = QSharedPointer<AnsweringMachine>::create(QStringLiteral("I am away."), start, end);
        on->setEnabled(true);
        client->rules->updateAnsweringMachine(on);
        QCOMPARE(client->rules->answeringMachine(), on);
        const QString english = QLocale(QLocale::English).toString(start.date(), QStringLiteral("dd MMM yyyy"));
        QTRY_COMPARE(serverRules().size(), 1);
        QCOMPARE(serverRules().first(),
            QStringLiteral("#Vacation 2 [condition Human Generated is not] [condition From not in #RepliedAddresses] "
                           "[condition Current Date greater than %1] [condition Current Date less than %2] "
                           "[action Remember 'From' in RepliedAddresses] [action Reply with I am away.]")
                .arg(english, QLocale(QLocale::English).toString(end.date(), QStringLiteral("dd MMM yyyy"))));

        // bob gets one reply, however often he writes.
        m_server.server.deliverMessage(QStringLiteral("alice"), mail("bob@example.test", "One"));
        m_server.server.deliverMessage(QStringLiteral("alice"), mail("bob@example.test", "Two"));
        QCOMPARE(subjectsIn(QStringLiteral("bob"), QStringLiteral("INBOX")), QStringList { "Re: One" });

        auto off = QSharedPointer<AnsweringMachine>::create(QStringLiteral("I am away."), start, end);
        client->rules->updateAnsweringMachine(off);
        QTRY_VERIFY(serverRules().first().startsWith(QStringLiteral("#Vacation 0 ")));
        m_server.server.withState([](XimssTest::ServerState& state) {
            QCOMPARE(state.findAccount(QStringLiteral("alice"))->repliedAddresses, QStringList());
        });
        m_server.server.deliverMessage(QStringLiteral("alice"), mail("bob@example.test", "Three"));
        QCOMPARE(subjectsIn(QStringLiteral("bob"), QStringLiteral("INBOX")), QStringList { "Re: One" });
        QCOMPARE(client->rules->mailRules().isEmpty(), true);
    }

    void aNewRuleFilesNewMailIntoAFolder()
    {
        auto client = run();
        QVERIFY(client->signIn());
        client->rules->addMailRule(
            newRule(QStringLiteral("Invoices"), QStringLiteral("Invoice*"), QStringLiteral("Projects")));
        QTRY_COMPARE(cachedRules(), QStringList { "Invoices|5|5" });
        m_server.server.deliverMessage(QStringLiteral("alice"), mail("bob@example.test", "Invoice 7"));
        m_server.server.deliverMessage(QStringLiteral("alice"), mail("bob@example.test", "Lunch"));
        QCOMPARE(subjectsIn(QStringLiteral("alice"), QStringLiteral("Projects")), QStringList { "Invoice 7" });
        QCOMPARE(subjectsIn(QStringLiteral("alice"), QStringLiteral("INBOX")), QStringList { "Lunch" });
    }
};

QTEST_GUILESS_MAIN(TestMailRuleManager)
#include "tst_mailrulemanager.moc"
