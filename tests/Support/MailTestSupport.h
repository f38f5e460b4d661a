#pragma once

// The fixture of the tests that need alice's mail: the loopback server with her mailboxes,
// alice signed in with her mail manager (which has read and opened her folders), a real mail
// database with the "Mails" table and its journal, and helpers that deliver messages, store
// them, run commands and read what the server received.
//
// alice is either an agent of the fixture's own, on an accounts database of its own
// (Account::Own: once per test class, the mail commands' way), or the current account of
// the account registry, which owns her (Account::Current: once per test function, the mail
// page's way).

#include "../Management/Agent/Support/AgentTestSupport.h"
#include "ScaledTimeouts.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/FolderViewRequests.h"
#include "Types/Agent/AgentModules.h"
#include "Types/Mail/Mailbox.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace MailTest {

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

/// One message as the fixture delivers and stores it.
struct Message
{
    QString fromName = QStringLiteral("Bob");
    QString fromAddress = QStringLiteral("bob@example.test");
    QString subject = QStringLiteral("Report");
    QString body = QStringLiteral("Hello.");
    QStringList flags;
    /// The "Date" header; invalid: Mon, 01 Jun 2026 10:00 UTC.
    QDateTime date;
    QString to = QStringLiteral("Alice Example <alice@example.test>");
    /// The "Disposition-Notification-To" header; none when empty.
    QString receiptTo;

    QDateTime dateOrDefault() const
    {
        return date.isValid() ? date : QDateTime(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC);
    }
};

/// bob's message to alice of the mail command tests: "Hello.", with a read receipt asked for.
inline Message fromBob(const QString& subject = QStringLiteral("Report"), const QStringList& flags = {})
{
    Message message;
    message.subject = subject;
    message.flags = flags;
    message.to = QStringLiteral("alice@example.test");
    message.receiptTo = QStringLiteral("bob@example.test");
    return message;
}

inline QByteArray rfc822(const Message& message, const QString& messageId)
{
    QString text = QStringLiteral("From: %1 <%2>\r\nTo: %3\r\nSubject: %4\r\nMessage-ID: %5\r\nDate: %6\r\n")
                       .arg(message.fromName, message.fromAddress, message.to, message.subject, messageId,
                           message.dateOrDefault().toUTC().toString(Qt::RFC2822Date));
    if (!message.receiptTo.isEmpty()) {
        text += QStringLiteral("Disposition-Notification-To: %1\r\n").arg(message.receiptTo);
    }
    return (text + QStringLiteral("\r\n%1\r\n").arg(message.body)).toUtf8();
}

inline QByteArray rfc822(const QString& subject, const QString& messageId)
{
    return rfc822(fromBob(subject), messageId);
}

/// Makes the local archive's folders exactly @p fullNames (their mails stay).
inline void setLocalFolders(const QStringList& fullNames)
{
    auto* store = EmailLocalStorageSystem::instance();
    QSqlQuery(store->database()).exec(QStringLiteral("DELETE FROM Mailboxes;"));
    for (const QString& name : fullNames) {
        store->createLocalMailbox(name);
    }
}

/// "name a=1 b=2 [child:text] ..." of a request element, its id left out.
inline QString summary(const XimssTest::XmlElement& element)
{
    QStringList parts { element.name() };
    for (const auto& attribute : element.attributes()) {
        if (attribute.first != QLatin1String("id")) {
            parts << attribute.first + QLatin1Char('=') + attribute.second;
        }
    }
    for (const XimssTest::XmlElement& child : element.children()) {
        parts << QStringLiteral("[%1:%2]").arg(child.name(), child.text());
    }
    return parts.join(QLatin1Char(' '));
}

/// Whose agent alice is.
enum class Account {
    /// An agent of the fixture's own on its own accounts database; start() once per test class.
    Own,
    /// Made by the account registry (initialised by the caller) as its current account, with every
    /// module; the registry owns her. start() before each test function, stop() after it.
    Current,
};

/// How stored() puts a message of alice into her mail table.
enum class Arrival {
    /// Delivered to the server now and inserted into the table by the fixture.
    Inserted,
    /// Delivered to the server as mail that arrived at its date; the fixture waits until her mail
    /// service has stored it (headers only, as it stores mail older than its download interval).
    Synced,
};

class Fixture
{
public:
    /// Every module the server can switch on.
    static AgentModules::Modules allModules()
    {
        using Module = AgentModules::Module;
        return AgentModules::Modules(Module::Mail) | Module::Chats | Module::Calls | Module::Contacts
            | Module::Calendars | Module::Files | Module::Tasks | Module::Home | Module::ChatsV2;
    }

    /// alice as an agent of the fixture's own; @p prepare changes the server's state before she
    /// signs in.
    bool start(const std::function<void(XimssTest::ServerState&)>& prepare = {})
    {
        return start(Account::Own, prepare);
    }

    bool start(Account account, const std::function<void(XimssTest::ServerState&)>& prepare = {})
    {
        m_account = account;
        MailManager::registerPlugin();
        if (account == Account::Current) {
            return startInRegistry(prepare);
        }
        if (!AgentTest::startWithAccountsDb(server, accounts)) {
            return false;
        }
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        agent = std::make_unique<XIMSSAgent>(accounts->db, info);
        agent->initializeAccountData(info);
        return signIn(prepare);
    }

    /// With the agent made: opens the mail database, gives the server the special folders'
    /// preferences, runs @p prepare on its state, signs in and waits for the folders.
    bool signIn(const std::function<void(XimssTest::ServerState&)>& prepare = {})
    {
        manager = agent->getPlugin<MailManager>();
        if (!manager || !attachDatabase(manager, QStringLiteral("alice"))) {
            return false;
        }
        setSpecialFolderPrefs();
        if (prepare) {
            server.server.withState(prepare);
        }
        agent->prepareState();
        if (!MaerluneTest::waitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000)
            || !waitForPreferences()) {
            return false;
        }
        // The manager reads the folder list and opens and browses each folder itself.
        return waitForFolders([](const Mailbox& folder) { return folder.getState() == Mailbox::Loaded; });
    }

    void stop()
    {
        if (m_account == Account::Current) {
            AgentManager::instance()->init(dir.filePath(QStringLiteral("closed-%1").arg(m_round)), false);
            QCoreApplication::processEvents();
            m_alice = nullptr;
        } else {
            agent.reset();
        }
        mail.close();
        mail = QSqlDatabase();
        for (const QString& name : m_connections) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        m_connections.clear();
        manager = nullptr;
    }

    /// alice's agent, whoever owns it.
    XIMSSAgent* alice() const { return m_account == Account::Current ? m_alice : agent.get(); }

    /// Opens the server view of @p name under the name the commands use.
    bool open(const QString& name)
    {
        // The completion runs on the agent's worker: the flag, set last, hands the result over.
        std::atomic<bool> done { false };
        bool ok = false;
        QObject receiver;
        alice()->startTransaction(
            new tran_FolderOpen(name, Mailbox::fetchViewName(name), QString(), &receiver, [&](Transaction* t) {
                ok = t->isSuccess();
                done = true;
            }));
        return MaerluneTest::waitFor([&]() { return done.load(); }, 10000) && ok;
    }

    /// Empties the local tables and alice's mailboxes, forgets requests and scripts.
    void reset()
    {
        server.reset();
        QSqlQuery query(mail);
        query.exec(QStringLiteral("DELETE FROM Mails;"));
        query.exec(QStringLiteral("DELETE FROM Mails_OfflineChanges;"));
        server.server.withState([](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            for (auto& mailbox : alice->mail.mailboxes) {
                mailbox.messages.clear();
            }
            alice->recentAddressesFull = false;
            alice->smimeKeySet = false;
            state.sentMessages.clear();
        });
        for (const auto& folder : manager->mailboxes()) {
            folder->setState(Mailbox::Loaded);
        }
    }

    /// bob's message delivered to alice's @p folder and the same message as a row of "Mails"
    /// (as arrival says).
    QSharedPointer<EMail> stored(const QString& folder = QStringLiteral("INBOX"), const QStringList& flags = {},
        const QString& subject = QStringLiteral("Report"))
    {
        return stored(fromBob(subject, flags), folder);
    }

    /// The message delivered to alice's @p folder on the server and stored as arrival says.
    /// With @p into another account's (offline) service, stores it there directly, its text
    /// included, without a server.
    QSharedPointer<EMail> stored(
        const Message& message, const QString& folder = QStringLiteral("INBOX"), MailManager* into = nullptr)
    {
        const QString messageId = QStringLiteral("<%1@example.test>").arg(++m_serial);
        const QDateTime date = message.dateOrDefault();
        const bool other = into && into != manager;
        if (!other && arrival == Arrival::Synced) {
            const int uid = server.server.deliverMessage(
                QStringLiteral("alice"), rfc822(message, messageId), message.flags, folder, date);
            QSharedPointer<EMail> email;
            const bool stored = MaerluneTest::waitFor(
                [&]() {
                    email = MailDbProvider(manager->getDbEngine()).selectByUid(folder, uid);
                    return !email.isNull();
                },
                10000);
            if (!stored) {
                qWarning() << "the mail service did not store" << message.subject;
            }
            return email;
        }
        const int uid = other
            ? m_serial
            : server.server.deliverMessage(QStringLiteral("alice"), rfc822(message, messageId), message.flags, folder);
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(folder);
        email->setUID(uid);
        email->setSubject(message.subject);
        email->setMessageId(messageId);
        email->setFlagsString(message.flags.join(QLatin1Char(',')));
        email->setFrom(message.fromAddress, message.fromName);
        email->setTo(QStringLiteral("alice@example.test"));
        if (other) {
            email->setDateTime(date);
            email->setPlainText(message.body);
        }
        email->appendMime(Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Plain, message.body.toUtf8(), QStringLiteral("utf-8")));
        email->setObjectState(ObjectState::osSynced);
        MailDbProvider(other ? into->getDbEngine() : mail).insert(email);
        return email;
    }

    /// A new message of alice to bob, stored locally only.
    QSharedPointer<EMail> draft(const QString& folder = QStringLiteral("Drafts"))
    {
        auto email
            = QSharedPointer<EMail>::create(Kestrune::Mail::Address(QStringLiteral("alice@example.test"), QString()));
        email->setTo(QStringLiteral("bob@example.test"));
        email->setSubject(QStringLiteral("Plan"));
        email->appendMime(Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Plain, QByteArrayLiteral("See you."), QStringLiteral("utf-8")));
        email->setMailboxName(folder);
        email->setMessageId(QStringLiteral("<draft%1@example.test>").arg(++m_serial));
        email->setObjectState(ObjectState::osNew);
        MailDbProvider(mail).insert(email);
        return email;
    }

    /// A second account, registered as a completed sign-in registers it (without a
    /// server), with its own mail database and the given folders; not made current.
    XIMSSAgent* addOfflineAccount(const QString& login, const QStringList& folderNames)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), login, QStringLiteral("secret"), 0);
        info->setUserName(login + QStringLiteral("@example.test"));
        info->setAvailableModules(allModules());
        XIMSSAgent* other = AgentManager::instance()->createNewAgent(info);
        other->initializeAccountData(other->getConnectionInfo());
        MailManager* service = MailManager::of(other);
        if (!service || !attachDatabase(service, login)) {
            return nullptr;
        }
        QVector<QSharedPointer<Mailbox>> folders;
        for (const QString& name : folderNames) {
            auto folder = QSharedPointer<Mailbox>::create(name);
            folder->setState(Mailbox::Loaded);
            folders << folder;
        }
        service->setMailboxes(folders);
        Q_EMIT other->authorized();
        return other;
    }

    /// Tells the folder how many messages the server holds.
    void setServerCount(const QString& name, int onServer)
    {
        if (auto mailbox = manager->getMailbox(name)) {
            mailbox->setMessages(onServer);
        }
    }

    /// Runs the command and waits until it has deleted itself.
    static bool run(AbstractCommand* command)
    {
        QSignalSpy destroyed(command, &QObject::destroyed);
        command->exec();
        return destroyed.count() > 0 || destroyed.wait(10000);
    }

    /// "IID Command Param" of every journal row, in row order.
    QStringList journal() const
    {
        QStringList rows;
        QSqlQuery query(mail);
        query.exec(QStringLiteral("SELECT IID, Command, Param FROM Mails_OfflineChanges ORDER BY ID;"));
        while (query.next()) {
            rows << QStringLiteral("%1 %2 %3")
                        .arg(query.value(0).toString(), query.value(1).toString(), query.value(2).toString());
        }
        return rows;
    }

    QVariant column(int iid, const QString& name) const
    {
        QSqlQuery query(mail);
        query.prepare(QStringLiteral("SELECT \"%1\" FROM Mails WHERE IID = ?;").arg(name));
        query.addBindValue(iid);
        return query.exec() && query.next() ? query.value(0) : QVariant();
    }
    int state(int iid) const { return column(iid, QStringLiteral("ObjectState")).toInt(); }

    /// The summaries of the requests of that tag the server received, in order.
    QStringList requests(const QString& tag) const
    {
        QStringList found;
        for (const auto& request : server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == tag) {
                    found << summary(element);
                }
            }
        }
        return found;
    }

    /// The number of requests of that tag the server received; with @p uid, of those that
    /// name that message.
    int requestCount(const QString& tag, int uid = 0) const
    {
        int count = 0;
        for (const auto& request : server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                count += element.name() == tag
                        && (uid == 0 || element.attribute(QStringLiteral("UID")) == QString::number(uid)
                            || element.toXml().contains(QStringLiteral(">%1<").arg(uid).toUtf8()))
                    ? 1
                    : 0;
            }
        }
        return count;
    }

    /// The server's copy of one mailbox of alice.
    XimssTest::Mailbox serverMailbox(const QString& name) const
    {
        return server.server.mailbox(QStringLiteral("alice"), name).value_or(XimssTest::Mailbox());
    }

    /// The subjects of the messages in alice's mailbox on the server, sorted.
    QStringList serverSubjects(const QString& name) const
    {
        QStringList found;
        for (const auto& message : serverMailbox(name).messages) {
            for (const QByteArray& line : message.raw.split('\n')) {
                if (line.startsWith("Subject: ")) {
                    found << QString::fromUtf8(line.mid(9).trimmed());
                }
            }
        }
        found.sort();
        return found;
    }

    AgentTest::Server server;
    std::unique_ptr<AgentTest::AccountsDb> accounts;
    /// alice with Account::Own; null with Account::Current (see alice()).
    std::unique_ptr<XIMSSAgent> agent;
    MailManager* manager = nullptr;
    /// alice's mail database.
    QSqlDatabase mail;
    QTemporaryDir dir;
    Arrival arrival = Arrival::Inserted;

private:
    /// A fresh start of the server's state and alice, made by the registry and signed in, her mail
    /// service with her five folders read from the server and opened.
    bool startInRegistry(const std::function<void(XimssTest::ServerState&)>& prepare)
    {
        ++m_round;
        if (!server.server.isListening() && !server.start()) {
            return false;
        }
        server.reset();
        server.server.withState([](XimssTest::ServerState& state) {
            for (auto& mailbox : state.findAccount(QStringLiteral("alice"))->mail.mailboxes) {
                mailbox.messages.clear();
            }
        });
        setSpecialFolderPrefs();
        if (prepare) {
            server.server.withState(prepare);
        }
        EmailLocalStorageSystem::instance()->database();

        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        info->setRealName(QStringLiteral("Alice Example"));
        info->setAvailableModules(allModules());
        m_alice = AgentManager::instance()->createNewAgent(info);
        m_alice->initializeAccountData(info);
        manager = MailManager::of(m_alice);
        if (!manager || !attachDatabase(manager, QStringLiteral("alice"))) {
            qWarning() << "alice has no mail database";
            return false;
        }
        m_alice->prepareState();
        if (!MaerluneTest::waitFor([this]() { return AgentManager::instance()->getCurrentAgent() == m_alice; }, 10000)
            || !waitForPreferences()) {
            qWarning() << "alice did not sign in";
            return false;
        }
        if (!waitForFolders([](const Mailbox& folder) { return folder.isOpened(); })) {
            qWarning() << "the mail service did not open alice's folders";
            return false;
        }
        return true;
    }

    /// The special folders come from the server's preferences.
    void setSpecialFolderPrefs()
    {
        server.server.withState([](XimssTest::ServerState& state) {
            for (const auto& pref : { qMakePair(QStringLiteral("SentBox"), QStringLiteral("Sent")),
                     qMakePair(QStringLiteral("DraftsBox"), QStringLiteral("Drafts")),
                     qMakePair(QStringLiteral("TrashBox"), QStringLiteral("Trash")),
                     qMakePair(QStringLiteral("JunkBox"), QStringLiteral("Junk")) }) {
                state.defaultPrefs.insert(pref.first, XimssTest::XmlElement(pref.first).setText(pref.second));
            }
        });
    }

    /// Until the account's preferences are read and the settings have heard of them.
    bool waitForPreferences()
    {
        auto* prefs = alice() ? alice()->getPlugin<PrefSettingsManager>() : nullptr;
        if (!prefs || !MaerluneTest::waitFor([prefs]() { return prefs->getIsFinishedReadPrefs(); }, 10000)) {
            return false;
        }
        // The store tells its observers with queued calls: a call queued after them runs after them.
        bool heard = false;
        QMetaObject::invokeMethod(
            prefs, [&heard]() { heard = true; }, Qt::QueuedConnection);
        return MaerluneTest::waitFor([&heard]() { return heard; }, 10000);
    }

    /// Until each of alice's five folders is known and @p ready.
    bool waitForFolders(const std::function<bool(const Mailbox&)>& ready)
    {
        return MaerluneTest::waitFor(
            [this, ready]() {
                for (const QString name : { "INBOX", "Drafts", "Sent", "Trash", "Junk" }) {
                    const auto folder = manager->getMailbox(name);
                    if (!folder || !ready(*folder)) {
                        return false;
                    }
                }
                return true;
            },
            10000);
    }

    /// A mail database of its own for @p login's service; alice's is also "mail".
    bool attachDatabase(MailManager* target, const QString& login)
    {
        const QString name = m_account == Account::Current ? QStringLiteral("mail-test-%1-%2").arg(login).arg(m_round)
                                                           : QStringLiteral("mail-test");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir.filePath(name + QStringLiteral(".db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        if (!db.open() || !MailDbProvider(db).prepare() || !MailOfflineChangesDbProvider(db).prepare()) {
            return false;
        }
        target->setDbEngine(db);
        if (target == manager) {
            mail = db;
        }
        if (!m_connections.contains(name)) {
            m_connections << name;
        }
        return true;
    }

    Account m_account = Account::Own;
    XIMSSAgent* m_alice = nullptr;
    QStringList m_connections;
    int m_serial = 0;
    int m_round = 0;
};

} // namespace MailTest
