#include "Chat/ChatSettings.h"

#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibAssertion/Assert.h>
#include <QDomDocument>
#include <QMutexLocker>

namespace {

const QString ActiveChatsName = QStringLiteral("ActiveChats");
const QString ServersName = QStringLiteral("ConferenceServers");

QDomElement rootOf(const QString& value)
{
    QDomDocument document;
    document.setContent(value);
    return document.firstChildElement();
}

} // namespace

ChatSettings::ChatSettings(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , _agent(agent)
{
    m_parameters << ActiveChatsName << ServersName;
}

ChatSettings::~ChatSettings() = default;

QMap<QString, ChatType> ChatSettings::activeChats() const
{
    QMutexLocker locker(&_lock);
    return _activeChats;
}

QStringList ChatSettings::multichatServers() const
{
    QMutexLocker locker(&_lock);
    return _multichatServers;
}

QString ChatSettings::activeChatsValue(const QMap<QString, ChatType>& chats)
{
    QDomDocument document;
    QDomElement root = document.createElement(ActiveChatsName);
    // No active chats is the empty element: a text before the root would not be a well-formed
    // document, which the preference store refuses, and the last chat could never be removed.
    for (auto it = chats.constBegin(); it != chats.constEnd(); ++it) {
        QDomElement item = document.createElement(QStringLiteral("subKey"));
        item.setAttribute(QStringLiteral("key"), it.key());
        item.appendChild(document.createTextNode(Kestrune::Messenger::Dialog::chatTypeToString(it.value())));
        root.appendChild(item);
    }
    document.appendChild(root);
    return document.toString(1);
}

QString ChatSettings::serversValue(const QStringList& servers)
{
    QDomDocument document;
    QDomElement root = document.createElement(ServersName);
    for (const QString& server : servers) {
        QDomElement item = document.createElement(QStringLiteral("subKey"));
        item.setAttribute(QStringLiteral("key"), server);
        root.appendChild(item);
    }
    document.appendChild(root);
    return document.toString(1);
}

void ChatSettings::store(const QString& name, const QString& value)
{
    auto* prefs = _agent ? _agent->getPlugin<PrefSettingsManager>() : nullptr;
    LibAssertion::Assert(prefs != nullptr, "pm", LIBASSERTION_LOCATION);
    if (prefs) {
        prefs->setValue(name, value, true);
    }
}

void ChatSettings::addActiveChat(QSharedPointer<Kestrune::Messenger::Dialog> dialog)
{
    if (!dialog) {
        return;
    }
    QString value;
    {
        QMutexLocker locker(&_lock);
        const QString peer = dialog->getPeerName();
        const ChatType type = dialog->getType();
        const auto found = _activeChats.constFind(peer);
        if (found != _activeChats.constEnd() && found.value() == type) {
            return;
        }
        _activeChats.insert(peer, type);
        value = activeChatsValue(_activeChats);
    }
    store(ActiveChatsName, value);
}

void ChatSettings::removeActiveChat(QSharedPointer<Kestrune::Messenger::Dialog> dialog)
{
    if (!dialog) {
        return;
    }
    QString value;
    {
        QMutexLocker locker(&_lock);
        if (_activeChats.remove(dialog->getPeerName()) == 0) {
            return;
        }
        value = activeChatsValue(_activeChats);
    }
    store(ActiveChatsName, value);
}

void ChatSettings::addMultichatServer(const QString& server)
{
    QString value;
    {
        QMutexLocker locker(&_lock);
        if (_multichatServers.contains(server)) {
            return;
        }
        _multichatServers.append(server);
        value = serversValue(_multichatServers);
    }
    store(ServersName, value);
}

void ChatSettings::removeMultichatServer(const QString& server)
{
    QString value;
    {
        QMutexLocker locker(&_lock);
        if (_multichatServers.removeAll(server) == 0) {
            return;
        }
        value = serversValue(_multichatServers);
    }
    store(ServersName, value);
}

void ChatSettings::setActiveChats()
{
    store(ActiveChatsName, activeChatsValue(activeChats()));
}

void ChatSettings::setMultichatServers()
{
    store(ServersName, serversValue(multichatServers()));
}

void ChatSettings::update(const QString& name)
{
    auto* prefs = _agent ? _agent->getPlugin<PrefSettingsManager>() : nullptr;
    LibAssertion::Assert(prefs != nullptr, "settings", LIBASSERTION_LOCATION);
    if (!prefs) {
        return;
    }
    if (name == ActiveChatsName) {
        const QDomElement root = rootOf(prefs->value(name));
        QMap<QString, ChatType> chats;
        for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
            const QDomElement item = node.toElement();
            const QString key = item.attribute(QStringLiteral("key"));
            if (key.isEmpty()) {
                continue;
            }
            const QString text = item.text();
            ChatType type = ChatType::MultiChat;
            if (text == QLatin1String("chat")) {
                type = ChatType::Chat;
            } else if (text == QLatin1String("groupchat") && key.startsWith(QLatin1String("chatgroup-"))) {
                type = ChatType::GroupChat;
            }
            chats.insert(key, type);
        }
        {
            QMutexLocker locker(&_lock);
            _activeChats = chats;
        }
        Q_EMIT activeChatsChanged();
    } else if (name == ServersName) {
        const QDomElement root = rootOf(prefs->value(name));
        QStringList servers;
        for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
            servers.append(node.toElement().attribute(QStringLiteral("key")));
        }
        {
            QMutexLocker locker(&_lock);
            _multichatServers = servers;
        }
        Q_EMIT conferenceServersChanged();
    }
}
