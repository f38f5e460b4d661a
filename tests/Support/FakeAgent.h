#pragma once

// The fast tier's agent: an XIMSSAgent that never connects. Every request started through it
// is recorded (its tag, its attributes and children, its XML text) and answered from the
// test's canned replies, on the fake's own thread and a turn of its event loop later, as the
// server's answer would arrive; a request without a canned reply waits until the test
// completes it. Asynchronous messages the server would push are handed to the agent's own
// handling, so the plug-ins read them as they read the listener's.
//
//     FakeAgent agent(FakeAgent::record(QStringLiteral("alice@example.test")));
//     agent.answer(QStringLiteral("prefsRead"), FakeReply::success({ "<prefs><Name>v</Name></prefs>" }));
//     agent.initializeAccountData(agent.getConnectionInfo());
//     ... the page or model under test starts its requests ...
//     QTRY_COMPARE(agent.requestForms(QStringLiteral("fileList")), QStringList { "directory=docs" });
//
// Tests that check what goes over the wire, or how replies are parsed from it, stay with the
// loopback server: the fake's replies are read by the same message classes, but no request is
// written and no reply text is read from a connection.

#include "Agent/XIMSSAgent.h"
#include "Transactions/InMessageStorage.h"
#include "Transactions/Transaction.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <xmlParser/xmlParser.h>

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QSharedPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace FakeTier {

/// How the fake answers one request: the data elements the server would send before the
/// response (XML text; each gets the request's id), then the response with its code (0:
/// success) and text.
struct FakeReply
{
    QStringList data;
    int errorCode = 0;
    QString errorText;

    static FakeReply success(const QStringList& data = {}) { return FakeReply { data, 0, QString() }; }
    static FakeReply error(int code, const QString& text, const QStringList& data = {})
    {
        return FakeReply { data, code, text };
    }
};

/// One request handed to the fake, as the server would have received it.
struct FakeRequest
{
    QString name;
    QString id;
    /// The element's attributes but the id, in order.
    QVector<QPair<QString, QString>> attributes;
    /// One "<attribute=value ...>text" per child element.
    QStringList children;
    QString text;

    /// The attributes as "name=value" followed by the children, joined by blanks (the form
    /// the settings tests compare the server's requests in).
    QString form() const
    {
        QStringList parts;
        for (const auto& attribute : attributes) {
            parts << attribute.first + QLatin1Char('=') + attribute.second;
        }
        return (parts + children).join(QLatin1Char(' '));
    }
};

namespace Detail {

/// The fake's own accounts database (where the agent keeps the account's settings), made
/// before the agent that uses it and closed after it.
struct FakeAccountsFile
{
    FakeAccountsFile()
        : name(QStringLiteral("fake-accounts-%1").arg(next()))
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dir.filePath(QStringLiteral("accounts.db")));
        db.open();
    }
    ~FakeAccountsFile()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    static int next()
    {
        static std::atomic<int> count { 0 };
        return ++count;
    }

    QTemporaryDir dir;
    QString name;
    QSqlDatabase db;
};

} // namespace Detail

class FakeAgent : private Detail::FakeAccountsFile, public Kestrune::Environment::XIMSSAgent
{
public:
    /// A record for @p userName ("login@domain") whose server is a closed loopback port: what
    /// goes past the agent's requests (plain HTTP side requests) is refused at once.
    static QSharedPointer<XIMSSConnectionInfo> record(const QString& userName)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        const QString login = userName.section(QLatin1Char('@'), 0, 0);
        info->setAuthData(QStringLiteral("127.0.0.1"), login, login + QStringLiteral("-password"), 9);
        info->setSSL(false);
        info->setUserName(userName);
        return info;
    }

    /// The agent of @p info with an accounts database of its own; no connection is ever made.
    explicit FakeAgent(QSharedPointer<XIMSSConnectionInfo> info, QObject* parent = nullptr)
        : XIMSSAgent(Detail::FakeAccountsFile::db, info, parent)
    {
    }
    /// Requests still waiting are dropped unanswered, as they are when a session ends. The
    /// agent's threads end first: the worker may still be starting requests here.
    ~FakeAgent() override
    {
        endThreads();
        QMutexLocker locker(&m_mutex);
        m_held.clear();
        m_answering.clear();
    }

    void startTransaction(Transaction* transaction) override
    {
        std::unique_ptr<Transaction> owned(transaction);
        FakeRequest request = describe(*transaction);
        QMutexLocker locker(&m_mutex);
        m_requests << request;
        const auto canned = m_replies.constFind(request.name);
        if (canned == m_replies.constEnd()) {
            m_held.push_back({ request.name, std::move(owned) });
            return;
        }
        const Responder responder = *canned;
        Transaction* answering = owned.get();
        m_answering.push_back(std::move(owned));
        locker.unlock();
        const FakeReply reply = responder(request);
        QMetaObject::invokeMethod(
            this, [this, answering, reply]() { finish(takeAnswering(answering), reply); }, Qt::QueuedConnection);
    }

    using Responder = std::function<FakeReply(const FakeRequest& request)>;

    /// Every later request of @p tag is answered with @p reply.
    void answer(const QString& tag, const FakeReply& reply)
    {
        answer(tag, [reply](const FakeRequest&) { return reply; });
    }
    /// Every later request of @p tag is answered with what @p responder makes of it (called
    /// on the thread that started the request, without the fake's lock).
    void answer(const QString& tag, Responder responder)
    {
        QMutexLocker locker(&m_mutex);
        m_replies.insert(tag, std::move(responder));
    }
    /// Later requests of @p tag wait again until completed.
    void hold(const QString& tag)
    {
        QMutexLocker locker(&m_mutex);
        m_replies.remove(tag);
    }
    /// Answers the oldest waiting request of @p tag now, on this thread; false when none waits.
    bool complete(const QString& tag, const FakeReply& reply)
    {
        std::unique_ptr<Transaction> waiting;
        {
            QMutexLocker locker(&m_mutex);
            for (auto it = m_held.begin(); it != m_held.end(); ++it) {
                if (it->first == tag) {
                    waiting = std::move(it->second);
                    m_held.erase(it);
                    break;
                }
            }
        }
        if (!waiting) {
            return false;
        }
        finish(std::move(waiting), reply);
        return true;
    }
    /// How many requests (of @p tag, or of any) wait for their answer.
    int held(const QString& tag = QString()) const
    {
        QMutexLocker locker(&m_mutex);
        int count = 0;
        for (const auto& waiting : m_held) {
            count += tag.isNull() || waiting.first == tag ? 1 : 0;
        }
        return count;
    }

    /// The requests handed over so far (of @p tag, or all), oldest first.
    QVector<FakeRequest> requests(const QString& tag = QString()) const
    {
        QMutexLocker locker(&m_mutex);
        QVector<FakeRequest> found;
        for (const FakeRequest& request : m_requests) {
            if (tag.isNull() || request.name == tag) {
                found << request;
            }
        }
        return found;
    }
    /// FakeRequest::form() of every request of @p tag, oldest first.
    QStringList requestForms(const QString& tag) const
    {
        QStringList forms;
        for (const FakeRequest& request : requests(tag)) {
            forms << request.form();
        }
        return forms;
    }
    /// The tags of every request handed over so far, oldest first.
    QStringList requestNames() const
    {
        QStringList names;
        for (const FakeRequest& request : requests()) {
            names << request.name;
        }
        return names;
    }
    void clearRequests()
    {
        QMutexLocker locker(&m_mutex);
        m_requests.clear();
    }

    /// Hands @p xml (one element) to the agent as the listener hands a message the server
    /// pushed: the agent's worker gives it to the plug-ins. False when it is no known message.
    bool deliver(const QString& xml)
    {
        QSharedPointer<InMessageBase> message = parse(xml, QString());
        if (!message) {
            return false;
        }
        return QMetaObject::invokeMethod(
            this, "onIncomingMessage", Qt::DirectConnection, Q_ARG(QSharedPointer<InMessageBase>, message));
    }

    /// The account is signed in, as after a sign-in without a second factor: the state is
    /// Authorized and authorized() is emitted (the status reading then starts through the fake).
    void signIn() { x2AuthComplete(); }

    /// The account's status reading gave @p modules: the plug-ins of the modules hear that
    /// the account is connected, as after a sign-in.
    void setModules(AgentModules::Modules modules)
    {
        QMetaObject::invokeMethod(
            this, "updateAvailableModules", Qt::DirectConnection, Q_ARG(AgentModules::Modules, modules));
    }

private:
    static const InMessageStorage& storage()
    {
        static const InMessageStorage messages;
        return messages;
    }

    /// @p xml as the message class of its tag reads it, with the id @p id when one is given.
    static QSharedPointer<InMessageBase> parse(const QString& xml, const QString& id)
    {
        const QByteArray text = xml.toUtf8();
        XMLResults results;
        XMLNode element = XMLNode::parseString(text.constData(), nullptr, &results);
        if (results.error != eXMLErrorNone || element.isEmpty()) {
            return {};
        }
        if (!id.isEmpty() && !element.isAttributeSet("id")) {
            element.addAttribute("id", id.toUtf8().constData());
        }
        return storage().createFrom(element);
    }

    static FakeRequest describe(const Transaction& transaction)
    {
        FakeRequest request;
        request.name = transaction.outMessageName();
        request.id = transaction.outMessageId();
        request.text = transaction.outMessageText();
        const QByteArray text = request.text.toUtf8();
        XMLResults results;
        const XMLNode element = XMLNode::parseString(text.constData(), nullptr, &results);
        if (results.error != eXMLErrorNone || element.isEmpty()) {
            return request;
        }
        for (int i = 0; i < element.nAttribute(); ++i) {
            const QString name = QString::fromUtf8(element.getAttributeName(i));
            if (name != QLatin1String("id")) {
                request.attributes << qMakePair(name, QString::fromUtf8(element.getAttributeValue(i)));
            }
        }
        for (int i = 0; i < element.nChildNode(); ++i) {
            const XMLNode child = element.getChildNode(i);
            QStringList attributes;
            for (int a = 0; a < child.nAttribute(); ++a) {
                attributes << QString::fromUtf8(child.getAttributeName(a)) + QLatin1Char('=')
                        + QString::fromUtf8(child.getAttributeValue(a));
            }
            request.children << QLatin1Char('<') + attributes.join(QLatin1Char(' ')) + QLatin1Char('>')
                    + QString::fromUtf8(child.getText() ? child.getText() : "");
        }
        return request;
    }

    std::unique_ptr<Transaction> takeAnswering(Transaction* transaction)
    {
        QMutexLocker locker(&m_mutex);
        for (auto it = m_answering.begin(); it != m_answering.end(); ++it) {
            if (it->get() == transaction) {
                std::unique_ptr<Transaction> taken = std::move(*it);
                m_answering.erase(it);
                return taken;
            }
        }
        return nullptr;
    }

    /// The data messages in order, then the response; the transaction goes afterwards.
    void finish(std::unique_ptr<Transaction> transaction, const FakeReply& reply)
    {
        if (!transaction) {
            return;
        }
        for (const QString& data : reply.data) {
            if (QSharedPointer<InMessageBase> message = parse(data, transaction->outMessageId())) {
                transaction->processInMessage(message);
            } else {
                qWarning("FakeAgent: no message class reads %s", qPrintable(data));
            }
        }
        transaction->breakTransaction(reply.errorCode, reply.errorText);
    }

    mutable QMutex m_mutex;
    QVector<FakeRequest> m_requests;
    QHash<QString, Responder> m_replies;
    /// Requests without a canned reply, by tag, oldest first.
    std::vector<std::pair<QString, std::unique_ptr<Transaction>>> m_held;
    /// Requests whose canned reply is on its way.
    std::vector<std::unique_ptr<Transaction>> m_answering;
};

} // namespace FakeTier
