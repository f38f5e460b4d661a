#pragma once

// Support of the composer window tests: alice signed in on the loopback server and
// registered as the current account, answers to the window's message boxes, and a reader
// of the MIME structure of a submitted message.

#include "../../../Support/MailTestSupport.h"

#include "Agent/AgentManager.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace WriterTest {

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

/// The mail fixture with alice also known to the account registry as its current account.
class Fixture : public MailTest::Fixture
{
public:
    bool startAsCurrent()
    {
        MailManager::registerPlugin();
        if (!registry.isValid() || !AgentManager::instance()->init(registry.path(), false) || !server.start()) {
            return false;
        }
        auto info = server.record();
        info->setUserName(QStringLiteral("alice@example.test"));
        info->setRealName(QStringLiteral("Alice Example"));
        agent = std::make_unique<XIMSSAgent>(AgentManager::instance()->dbEngine(), info);
        agent->initializeAccountData(info);
        // Registered as a completed sign-in registers an account: the first one is current.
        QObject::connect(agent.get(), SIGNAL(authorized()), AgentManager::instance(), SLOT(addNewAgent()));
        Q_EMIT agent->authorized();
        QObject::disconnect(agent.get(), SIGNAL(authorized()), AgentManager::instance(), SLOT(addNewAgent()));
        if (AgentManager::instance()->getCurrentAgent() != agent.get()) {
            return false;
        }
        return signIn();
    }

    /// Empties alice's and bob's mailboxes, the local tables and the request log.
    void resetAll()
    {
        reset();
        server.server.withState([](XimssTest::ServerState& state) {
            for (auto& mailbox : state.findAccount(QStringLiteral("bob"))->mail.mailboxes) {
                mailbox.messages.clear();
            }
        });
    }

    QTemporaryDir registry;
};

/// Answers the message boxes that the code under test opens, in order, by the text of the
/// button to press, and keeps "title|text" of each box it answered.
class BoxAnswers : public QObject
{
public:
    explicit BoxAnswers(const QStringList& buttons)
        : m_buttons(buttons)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() { answer(); });
        m_timer.start(20);
    }

    QStringList seen;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || m_buttons.isEmpty()) {
            return;
        }
        seen << box->windowTitle() + QLatin1Char('|') + box->text();
        const QString wanted = m_buttons.takeFirst();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove(QLatin1Char('&')) == wanted) {
                button->click();
                return;
            }
        }
        seen << QStringLiteral("no button ") + wanted;
        box->reject();
    }

    QStringList m_buttons;
    QTimer m_timer;
};

/// The content types of a raw message as a tree: "multipart/mixed[text/plain,image/png]".
inline QString mimeTree(const QByteArray& raw)
{
    const int split = raw.indexOf("\r\n\r\n");
    const QByteArray head = raw.left(split < 0 ? raw.size() : split);
    const QByteArray body = split < 0 ? QByteArray() : raw.mid(split + 4);
    QByteArray type = "text/plain";
    QByteArray boundary;
    const QList<QByteArray> lines = QByteArray(head).replace("\r\n\t", " ").replace("\r\n ", " ").split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.toLower().startsWith("content-type:")) {
            const QByteArray value = line.mid(13).trimmed();
            type = value.split(';').first().trimmed().toLower();
            const int b = value.toLower().indexOf("boundary=");
            if (b >= 0) {
                boundary = value.mid(b + 9).split(';').first().trimmed();
                if (boundary.startsWith('"')) {
                    boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
                }
            }
        }
    }
    if (!type.startsWith("multipart/") || boundary.isEmpty()) {
        return QString::fromLatin1(type);
    }
    QStringList children;
    const QByteArray delimiter = "--" + boundary;
    QList<QByteArray> parts;
    int from = body.indexOf(delimiter);
    while (from >= 0) {
        const int start = body.indexOf("\r\n", from) + 2;
        const int next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0 || body.mid(from + delimiter.size(), 2) == "--") {
            break;
        }
        parts << body.mid(start, next - start);
        from = next + 2;
    }
    for (const QByteArray& part : qAsConst(parts)) {
        children << mimeTree(part);
    }
    return QStringLiteral("%1[%2]").arg(QString::fromLatin1(type), children.join(QLatin1Char(',')));
}

/// The text of every "MIME" element of a request, depth first.
inline void mimeTexts(const XimssTest::XmlElement& element, QStringList& texts)
{
    if (element.name() == QLatin1String("MIME") && !element.text().isEmpty()) {
        texts << element.text();
    }
    for (const XimssTest::XmlElement& child : element.children()) {
        mimeTexts(child, texts);
    }
}

/// The first value of attribute @p name on @p element or below it, depth first.
inline QString attributeBelow(const XimssTest::XmlElement& element, const QString& name)
{
    if (element.hasAttribute(name)) {
        return element.attribute(name);
    }
    for (const XimssTest::XmlElement& child : element.children()) {
        const QString value = attributeBelow(child, name);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return QString();
}

} // namespace WriterTest
