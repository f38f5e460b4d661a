#pragma once

// The fixture of the mail command tests: the loopback server with alice's mailboxes, an
// agent signed in as alice with her mail manager (which has read, opened and browsed her
// folders), and a real mail database with the "Mails" table and its journal.

#include "../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Types/Mail/Mailbox.h"
#include "Transactions/FolderViewRequests.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace MailTest {

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

inline QByteArray rfc822(const QString& subject, const QString& messageId)
{
    return QStringLiteral("From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: %1\r\n"
                          "Message-ID: %2\r\nDate: Mon, 01 Jun 2026 10:00:00 +0000\r\n"
                          "Disposition-Notification-To: bob@example.test\r\n\r\nHello.\r\n")
        .arg(subject, messageId)
        .toUtf8();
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

class Fixture
{
public:
    /// @p prepare changes the server's state before alice signs in.
    bool start(const std::function<void(XimssTest::ServerState&)>& prepare = {})
    {
        MailManager::registerPlugin();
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
        if (!manager) {
            return false;
        }
        mail = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mail-test"));
        mail.setDatabaseName(dir.filePath(QStringLiteral("mail.db")));
        if (!mail.open() || !MailDbProvider(mail).prepare() || !MailOfflineChangesDbProvider(mail).prepare()) {
            return false;
        }
        manager->setDbEngine(mail);
        // The special folders come from the server's preferences.
        server.server.withState([](XimssTest::ServerState& state) {
            for (const auto& pref : { qMakePair(QStringLiteral("SentBox"), QStringLiteral("Sent")),
                     qMakePair(QStringLiteral("DraftsBox"), QStringLiteral("Drafts")),
                     qMakePair(QStringLiteral("TrashBox"), QStringLiteral("Trash")),
                     qMakePair(QStringLiteral("JunkBox"), QStringLiteral("Junk")) }) {
                state.defaultPrefs.insert(pref.first, XimssTest::XmlElement(pref.first).setText(pref.second));
            }
        });
        if (prepare) {
            server.server.withState(prepare);
        }
        agent->prepareState();
        if (!QTest::qWaitFor([this]() { return agent->state() == XIMSSAgent::Authorized; }, 10000)
            || !QTest::qWaitFor(
                [this]() { return manager->getSettings()->getTrashboxName() == QLatin1String("Trash"); }, 10000)) {
            return false;
        }
        // The manager reads the folder list and opens and browses each folder itself.
        return QTest::qWaitFor(
            [this]() {
                for (const QString& name : { "INBOX", "Drafts", "Sent", "Trash", "Junk" }) {
                    const auto folder = manager->getMailbox(name);
                    if (!folder || folder->getState() != Mailbox::Loaded) {
                        return false;
                    }
                }
                return true;
            },
            10000);
    }

    void stop()
    {
        agent.reset();
        mail.close();
        mail = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mail-test"));
    }

    /// Opens the server view of @p name under the name the commands use.
    bool open(const QString& name)
    {
        bool done = false;
        bool ok = false;
        QObject receiver;
        agent->startTransaction(
            new tran_FolderOpen(name, Mailbox::fetchViewName(name), QString(), &receiver, [&](Transaction* t) {
                ok = t->isSuccess();
                done = true;
            }));
        return QTest::qWaitFor([&]() { return done; }, 10000) && ok;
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

    /// A message delivered to alice's @p folder and the same message as a row of "Mails".
    QSharedPointer<EMail> stored(const QString& folder = QStringLiteral("INBOX"), const QStringList& flags = {},
        const QString& subject = QStringLiteral("Report"))
    {
        const QString messageId = QStringLiteral("<%1@example.test>").arg(++m_serial);
        const int uid
            = server.server.deliverMessage(QStringLiteral("alice"), rfc822(subject, messageId), flags, folder);
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(folder);
        email->setUID(uid);
        email->setSubject(subject);
        email->setMessageId(messageId);
        email->setFlagsString(flags.join(QLatin1Char(',')));
        email->setFrom(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        email->setTo(QStringLiteral("alice@example.test"));
        email->appendMime(Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Plain, QByteArrayLiteral("Hello."), QStringLiteral("utf-8")));
        email->setObjectState(ObjectState::osSynced);
        MailDbProvider(mail).insert(email);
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

    /// The server's copy of one mailbox of alice.
    XimssTest::Mailbox serverMailbox(const QString& name) const
    {
        return server.server.mailbox(QStringLiteral("alice"), name).value_or(XimssTest::Mailbox());
    }

    AgentTest::Server server;
    std::unique_ptr<AgentTest::AccountsDb> accounts;
    std::unique_ptr<XIMSSAgent> agent;
    MailManager* manager = nullptr;
    QSqlDatabase mail;
    QTemporaryDir dir;

private:
    int m_serial = 0;
};

} // namespace MailTest
