#pragma once

// Fixture of the mail page tests: the theme and GUI settings as start-up sets them, the
// account registry in a temporary folder, the loopback server with alice's mailboxes,
// alice signed in as the current account with a real mail database, and helpers that
// deliver messages to the server and store them the way the mail service does.

#include "../../Management/Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentModules.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/Mailbox.h"
#include "Mail/MailboxReader.h"
#include "Settings/GuiApplicationSettings.h"
#include "Transactions/FolderViewRequests.h"
#include "Utils/ThemeManager.h"
#include "Utils/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

namespace MailPageTest {

using Kestrune::Environment::ObjectState;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::Mailbox;

inline AgentModules::Modules allModules()
{
    using Module = AgentModules::Module;
    return AgentModules::Modules(Module::Mail) | Module::Chats | Module::Calls | Module::Contacts | Module::Calendars
        | Module::Files | Module::Tasks | Module::Home | Module::ChatsV2;
}

inline void setTheme(const QString& name)
{
    ThemeManager* themes = ThemeManager::instance();
    const auto schemes = themes->themes();
    for (int i = 0; i < schemes.size(); ++i)
        if (schemes.at(i).name() == name)
            themes->setCurrentTheme(i);
    qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    ThemePalette::applyCurrentThemeToKit();
}

inline QByteArray rfc822(const QString& from, const QString& subject, const QString& messageId, const QString& body)
{
    return QStringLiteral("From: %1\r\nTo: Alice Example <alice@example.test>\r\nSubject: %2\r\n"
                          "Message-ID: %3\r\nDate: Mon, 01 Jun 2026 10:00:00 +0000\r\n\r\n%4\r\n")
        .arg(from, subject, messageId, body)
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

class Fixture
{
public:
    Fixture()
    {
        LibFontAwesome::InitializeResources();
        MailManager::registerPlugin();
        ThemeManager::registerResources();
        setTheme(QStringLiteral("Light"));
        settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(settings);
    }

    /// A fresh registry and alice signed in as its current account, with her five folders.
    bool start()
    {
        settings->clear();
        settings->sync();
        ++m_round;
        AgentManager::instance()->init(m_dir.filePath(QStringLiteral("accounts-%1").arg(m_round)), false);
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
        if (!manager || !attachDatabase(manager, QStringLiteral("alice")))
            return false;
        alice->prepareState();
        if (!QTest::qWaitFor([this]() { return AgentManager::instance()->getCurrentAgent() == alice; }, 10000)
            || !QTest::qWaitFor(
                [this]() { return manager->getSettings()->getTrashboxName() == QLatin1String("Trash"); }, 10000))
            return false;
        QVector<QSharedPointer<Mailbox>> folders;
        for (const QString& name : { "INBOX", "Drafts", "Sent", "Trash", "Junk" }) {
            if (!open(name))
                return false;
            auto folder = QSharedPointer<Mailbox>::create(name);
            folder->setState(Mailbox::Loaded);
            folders << folder;
            manager->openReader(folder);
        }
        manager->setMailboxes(folders);
        return true;
    }

    void stop()
    {
        AgentManager::instance()->init(m_dir.filePath(QStringLiteral("closed-%1").arg(m_round)), false);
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
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), login, QStringLiteral("secret"), 0);
        info->setUserName(login + QStringLiteral("@example.test"));
        info->setAvailableModules(allModules());
        auto* agent = AgentManager::instance()->createNewAgent(info);
        agent->initializeAccountData(info);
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

    /// Opens the server view of @p name under the name the mail commands use.
    bool open(const QString& name)
    {
        bool done = false;
        bool ok = false;
        QObject receiver;
        alice->startTransaction(
            new tran_FolderOpen(name, Mailbox::fetchViewName(name), QString(), &receiver, [&](Transaction* t) {
                ok = t->isSuccess();
                done = true;
            }));
        return QTest::qWaitFor([&]() { return done; }, 10000) && ok;
    }

    /// Delivers the message to alice's @p folder on the server and stores it as the mail
    /// service does after reading the folder (without details unless @p withDetails).
    QSharedPointer<EMail> stored(const Message& message, const QString& folder = QStringLiteral("INBOX"),
        bool withDetails = true, MailManager* into = nullptr)
    {
        MailManager* target = into ? into : manager;
        const QString messageId = QStringLiteral("<%1@example.test>").arg(++m_serial);
        const QString from = QStringLiteral("%1 <%2>").arg(message.fromName, message.fromAddress);
        int uid = m_serial;
        if (target == manager)
            uid = server.server.deliverMessage(
                QStringLiteral("alice"), rfc822(from, message.subject, messageId, message.body), message.flags, folder);
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(folder);
        email->setUID(uid);
        email->setSubject(message.subject);
        email->setMessageId(messageId);
        email->setFlagsString(message.flags.join(QLatin1Char(',')));
        email->setFrom(message.fromAddress, message.fromName);
        email->setTo(QStringLiteral("alice@example.test"));
        email->setDateTime(message.date.isValid() ? message.date : QDateTime(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC));
        email->setPlainText(message.body);
        if (withDetails)
            email->appendMime(Kestrune::Mail::MIME::asData(
                MimeType::Text, MimeSubtype::Plain, message.body.toUtf8(), QStringLiteral("utf-8")));
        email->setObjectState(ObjectState::osSynced);
        MailDbProvider(target->getDbEngine()).insert(email);
        return email;
    }

    /// Tells the folder's reader and the folder how many messages are stored and on the server.
    void setCounts(const QString& folder, int stored, int onServer)
    {
        if (auto reader = manager->reader(folder))
            reader->setServerCount(stored);
        if (auto mailbox = manager->getMailbox(folder))
            mailbox->setMessages(onServer);
    }

    AgentTest::Server server;
    QSharedPointer<QSettings> settings;
    XIMSSAgent* alice = nullptr;
    MailManager* manager = nullptr;

private:
    bool attachDatabase(MailManager* target, const QString& login)
    {
        const QString name = QStringLiteral("mail-page-%1-%2").arg(login).arg(m_round);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_dir.filePath(name + QStringLiteral(".db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        if (!db.open() || !MailDbProvider(db).prepare() || !MailOfflineChangesDbProvider(db).prepare())
            return false;
        m_connections << name;
        target->setDbEngine(db);
        return true;
    }

    QTemporaryDir m_dir;
    QStringList m_connections;
    int m_round = 0;
    int m_serial = 0;
    bool m_serverStarted = false;
};

} // namespace MailPageTest
