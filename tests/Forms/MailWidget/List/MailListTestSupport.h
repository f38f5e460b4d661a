#pragma once

// Fixture of the message list tests: a signed-in account (without a server) that is the
// current one, its mail manager with the built-in tags, and a real mail database whose
// "Mails" table the message list model reads.

#include "../../../Management/Database/DatabaseTestSupport.h"
#include "../../../Support/ScaledTimeouts.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/EMail.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Mail/MailTableModel.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QSignalSpy>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest>

namespace MailListTest {

using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;
using Kestrune::Mail::EMail;

/// A read message from Bob to me, dated @p date, in INBOX.
inline QSharedPointer<EMail> message(const QString& subject, const QDateTime& date = QDateTime::currentDateTime())
{
    auto mail = QSharedPointer<EMail>::create(
        QStringLiteral("INBOX"), Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob Stone")));
    mail->setSubject(subject);
    mail->setDateTime(date);
    mail->setTo(AddressCollection { Address(QStringLiteral("me@example.test"), QStringLiteral("Me Myself")) });
    mail->setFlagsString(QStringLiteral("Seen"));
    mail->setPlainText(QStringLiteral("The preview of ") + subject);
    mail->setObjectState(Kestrune::Environment::osSynced);
    return mail;
}

/// The account, its mail manager and its mail table.
class Account
{
public:
    bool start()
    {
        qRegisterMetaType<QSharedPointer<EMail>>();
        LibFontAwesome::InitializeResources();
        ThemeManager::instance();
        // As in the application: every account agent holds its mail manager, which the
        // list's model and tag widgets find among the agent's plug-ins.
        MailManager::registerPlugin();
        if (!AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false))
            return false;
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), QStringLiteral("me"), QStringLiteral("pw"), 1);
        info->setUserName(QStringLiteral("me@example.test"));
        agent = AgentManager::instance()->createNewAgent(info);
        if (!agent)
            return false;
        QSignalSpy added(AgentManager::instance(), &AgentManager::agentAdded);
        Q_EMIT agent->authorized();
        AgentManager::instance()->setCurrentAgentPeer(agent->peer());
        mailDb.open(QStringLiteral("mail"), QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        if (!MailDbProvider(mailDb.db).prepare())
            return false;
        manager = MailManager::of(agent);
        if (!manager)
            return false;
        manager->setDbEngine(mailDb.db);
        EmailLocalStorageSystem::instance()->database();
        return AgentManager::instance()->getCurrentAgent() == agent;
    }

    bool store(const MailDbProvider::Mails& mails) const { return MailDbProvider(mailDb.db).insert(mails); }

    /// A model of the account's table, selected once; null when the selection does not end.
    MailTableModel* selectedModel(QObject* parent) const
    {
        auto* model = MailTableModel::createMailTableModel(agent, parent);
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        if (!finished.wait(10000))
            return nullptr;
        return model;
    }

    /// Waits until every row's message is loaded.
    static bool loadAll(MailTableModel* model)
    {
        for (int row = 0; row < model->rowCount(); ++row) {
            model->fetchEmail(model->index(row, 0));
            if (!MaerluneTest::waitFor([&] { return !model->fetchEmail(model->index(row, 0)).isNull(); }, 10000))
                return false;
        }
        return true;
    }

    Kestrune::Environment::XIMSSAgent* agent = nullptr;
    MailManager* manager = nullptr;
    DatabaseTest::FreshDatabase mailDb;

private:
    QTemporaryDir m_dir;
};

/// The horizontal extent (first to last column) of the pixels that differ from the
/// image's top-left pixel; -1 when there are none.
inline int inkWidth(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return first < 0 ? -1 : last - first + 1;
}

} // namespace MailListTest
