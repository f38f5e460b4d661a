#pragma once

// Fixture of the mail page tests: the main window's environment (theme, GUI settings
// and the account registry in a temporary folder), the loopback server with alice's
// mailboxes, alice signed in as the current account with a real mail database, and
// helpers that deliver messages to the server and store them the way the mail service does.

#include "../../Management/Agent/Support/AgentTestSupport.h"
#include "../MainWindow/MainWindowTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Types/Mail/Mailbox.h"

#include <QSqlDatabase>
#include <QtTest>

namespace MailPageTest {

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;
using MainWindowTest::allModules;
using MainWindowTest::setTheme;

inline QByteArray rfc822(
    const QString& from, const QString& subject, const QString& messageId, const QString& body, const QDateTime& date)
{
    return QStringLiteral("From: %1\r\nTo: Alice Example <alice@example.test>\r\nSubject: %2\r\n"
                          "Message-ID: %3\r\nDate: %4\r\n\r\n%5\r\n")
        .arg(from, subject, messageId, date.toUTC().toString(Qt::RFC2822Date), body)
        .toUtf8();
}

/// One message of a mailbox as the fixture stores it.
struct Message
{
    QString fromName;
    QString fromAddress;
    QString subject;
    QString body;
    QStringList flags;
    QDateTime date;
};

class Fixture : public MainWindowTest::Environment
{
public:
    /// A fresh registry and alice signed in as its current account, her mail service with
    /// her five folders read from the server and opened.
    bool start()
    {
        reset();
        if (!m_serverStarted) {
            if (!server.start())
                return false;
            server.server.withState([](XimssTest::ServerState& state) {
                for (const auto& pref : { qMakePair(QStringLiteral("SentBox"), QStringLiteral("Sent")),
                         qMakePair(QStringLiteral("DraftsBox"), QStringLiteral("Drafts")),
                         qMakePair(QStringLiteral("TrashBox"), QStringLiteral("Trash")),
                         qMakePair(QStringLiteral("JunkBox"), QStringLiteral("Junk")) }) {
                    state.defaultPrefs.insert(pref.first, XimssTest::XmlElement(pref.first).setText(pref.second));
                }
            });
            m_serverStarted = true;
        }
        server.reset();
        server.server.withState([](XimssTest::ServerState& state) {
            for (auto& mailbox : state.findAccount(QStringLiteral("alice"))->mail.mailboxes)
                mailbox.messages.clear();
        });
        EmailLocalStorageSystem::instance()->database();

        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        info->setRealName(QStringLiteral("Alice Example"));
        info->setAvailableModules(allModules());
        alice = AgentManager::instance()->createNewAgent(info);
        alice->initializeAccountData(info);
        manager = MailManager::of(alice);
        if (!manager || !attachDatabase(manager, QStringLiteral("alice"))) {
            qWarning() << "alice has no mail database";
            return false;
        }
        alice->prepareState();
        if (!QTest::qWaitFor([this]() { return AgentManager::instance()->getCurrentAgent() == alice; }, 10000)
            || !QTest::qWaitFor(
                [this]() { return manager->getSettings()->getTrashboxName() == QLatin1String("Trash"); }, 10000)) {
            qWarning() << "alice did not sign in";
            return false;
        }
        const bool opened = QTest::qWaitFor(
            [this]() {
                for (const QString& name : { "INBOX", "Drafts", "Sent", "Trash", "Junk" }) {
                    const auto folder = manager->getMailbox(name);
                    if (!folder || !folder->isOpened())
                        return false;
                }
                return true;
            },
            10000);
        if (!opened)
            qWarning() << "the mail service did not open alice's folders";
        return opened;
    }

    /// The number of requests of that tag the server received; with @p uid, of those that
    /// name that message.
    int requestCount(const QString& tag, int uid = 0) const
    {
        int count = 0;
        for (const auto& request : server.server.requests())
            for (const auto& element : request.ximssRequests())
                count += element.name() == tag
                        && (uid == 0 || element.attribute(QStringLiteral("UID")) == QString::number(uid)
                            || element.toXml().contains(QStringLiteral(">%1<").arg(uid).toUtf8()))
                    ? 1
                    : 0;
        return count;
    }

    /// The subjects of the messages in alice's mailbox on the server, sorted.
    QStringList serverSubjects(const QString& name) const
    {
        QStringList found;
        const auto mailbox = server.server.mailbox(QStringLiteral("alice"), name);
        if (!mailbox)
            return found;
        for (const auto& message : mailbox->messages) {
            for (const QByteArray& line : message.raw.split('\n'))
                if (line.startsWith("Subject: "))
                    found << QString::fromUtf8(line.mid(9).trimmed());
        }
        found.sort();
        return found;
    }

    void stop()
    {
        AgentManager::instance()->init(filePath(QStringLiteral("closed-%1").arg(round())), false);
        QCoreApplication::processEvents();
        for (const QString& name : m_connections) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        m_connections.clear();
        alice = nullptr;
        manager = nullptr;
    }

    /// A second account, registered as a completed sign-in registers it (without a
    /// server), with its own mail database and the given folders; not made current.
    XIMSSAgent* addOfflineAccount(const QString& login, const QStringList& folderNames)
    {
        auto* agent = createAccount(login, QString(), allModules());
        agent->initializeAccountData(agent->getConnectionInfo());
        MailManager* other = MailManager::of(agent);
        if (!other || !attachDatabase(other, login))
            return nullptr;
        QVector<QSharedPointer<Mailbox>> folders;
        for (const QString& name : folderNames) {
            auto folder = QSharedPointer<Mailbox>::create(name);
            folder->setState(Mailbox::Loaded);
            folders << folder;
        }
        other->setMailboxes(folders);
        Q_EMIT agent->authorized();
        return agent;
    }

    /// Delivers the message to alice's @p folder on the server, as mail that arrived at its
    /// date, and waits until her mail service has stored it (headers only, as it stores mail
    /// older than its download interval). With @p into another account's (offline) service,
    /// stores the message there directly.
    QSharedPointer<EMail> stored(
        const Message& message, const QString& folder = QStringLiteral("INBOX"), MailManager* into = nullptr)
    {
        const QString messageId = QStringLiteral("<%1@example.test>").arg(++m_serial);
        const QString from = QStringLiteral("%1 <%2>").arg(message.fromName, message.fromAddress);
        const QDateTime date
            = message.date.isValid() ? message.date : QDateTime(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC);
        if (!into || into == manager) {
            const int uid = server.server.deliverMessage(QStringLiteral("alice"),
                rfc822(from, message.subject, messageId, message.body, date), message.flags, folder, date);
            QSharedPointer<EMail> email;
            QTest::qWaitFor(
                [&]() {
                    email = MailDbProvider(manager->getDbEngine()).selectByUid(folder, uid);
                    return !email.isNull();
                },
                10000);
            if (!email)
                qWarning() << "the mail service did not store" << message.subject;
            return email;
        }
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(folder);
        email->setUID(m_serial);
        email->setSubject(message.subject);
        email->setMessageId(messageId);
        email->setFlagsString(message.flags.join(QLatin1Char(',')));
        email->setFrom(message.fromAddress, message.fromName);
        email->setTo(QStringLiteral("alice@example.test"));
        email->setDateTime(date);
        email->setPlainText(message.body);
        email->appendMime(Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Plain, message.body.toUtf8(), QStringLiteral("utf-8")));
        email->setObjectState(ObjectState::osSynced);
        MailDbProvider(into->getDbEngine()).insert(email);
        return email;
    }

    /// Tells the folder how many messages the server holds.
    void setServerCount(const QString& name, int onServer)
    {
        if (auto mailbox = manager->getMailbox(name))
            mailbox->setMessages(onServer);
    }

    AgentTest::Server server;
    XIMSSAgent* alice = nullptr;
    MailManager* manager = nullptr;

private:
    bool attachDatabase(MailManager* target, const QString& login)
    {
        const QString name = QStringLiteral("mail-page-%1-%2").arg(login).arg(round());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath(name + QStringLiteral(".db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        if (!db.open() || !MailDbProvider(db).prepare() || !MailOfflineChangesDbProvider(db).prepare())
            return false;
        m_connections << name;
        target->setDbEngine(db);
        return true;
    }

    QStringList m_connections;
    int m_serial = 0;
    bool m_serverStarted = false;
};

} // namespace MailPageTest
