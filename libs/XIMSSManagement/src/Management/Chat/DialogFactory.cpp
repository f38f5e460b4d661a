/*
 * Builds dialogs of the class and type that fit the kind of conversation. The static helpers pick
 * a factory by type, use it for one call and let it go; copies run through the same create() as
 * new dialogs. Both room factories end in createRoom(), which sets up a Multichat and has it
 * connected if the dialogs manager counts it as active. A missing agent, peer or manager gives a
 * null pointer, so callers must check the result.
 */
#include "Chat/DialogFactory.h"

#include "Agent/XIMSSAgent.h"
#include "Chat/DialogsManager.h"
#include "Chat/Multichat.h"
#include "Chat/MultichatsManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/StringUtils.h"

#include <QDebug>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::Multichat;

namespace {

bool agentGiven(XIMSSAgent* agent)
{
    if (!agent) {
        qWarning() << "Input argument '"
                   << "agent"
                   << "' equal nullptr!";
        return false;
    }
    return true;
}

bool peerGiven(const QString& peer)
{
    if (peer.isEmpty()) {
        qWarning() << "Input argument '"
                   << "peer"
                   << "' is null or empty!";
        return false;
    }
    return true;
}

} // namespace

DialogFactory::~DialogFactory() = default;

// The type is not copied but comes from the factory, which must therefore suit the source. The
// notes and the history synchronisation flag are not carried over, so the copy starts without
// them. Copying a room goes through createRoom() again, with a newly made client id and possibly a
// connection.
QSharedPointer<Dialog> DialogFactory::createCopy(QSharedPointer<Dialog> source)
{
    if (!source) {
        return {};
    }
    auto copy = create(source->getPeerName(), source->getDisplayName());
    if (!copy) {
        return copy;
    }
    copy->setFileSize(source->getFileSize());
    copy->setFilename(source->getFilename());
    copy->setCurrentPosition(source->getCurrentPosition());
    copy->setUnreadMessages(source->unreadMessages());
    return copy;
}

// The agent is required for every type, even for those whose factories do not use it.
QSharedPointer<Dialog> DialogFactory::createDialogHelper(
    XIMSSAgent* agent, const ChatType& type, const QString& peer, const QString& name)
{
    if (!agentGiven(agent) || !peerGiven(peer)) {
        return {};
    }
    switch (type) {
    case ChatType::Chat:
        return SingleDialogFactory().create(peer, name);
    case ChatType::GroupChat:
        return GroupDialogFactory(agent).create(peer, name);
    case ChatType::MultiChat:
        return MultichatDialogFactory(agent).create(peer, name);
    // A type outside the three known ones still gives a dialog, of type Unknown, rather than null.
    default:
        return OnlyHistoryDialogFactory().create(peer, name);
    }
}

QSharedPointer<Dialog> DialogFactory::createCopyDialogHelper(XIMSSAgent* agent, QSharedPointer<Dialog> source)
{
    if (!agentGiven(agent) || !source) {
        return {};
    }
    switch (source->getType()) {
    case ChatType::Chat:
        return SingleDialogFactory().createCopy(source);
    case ChatType::GroupChat:
        return GroupDialogFactory(agent).createCopy(source);
    case ChatType::MultiChat:
        return MultichatDialogFactory(agent).createCopy(source);
    default:
        return OnlyHistoryDialogFactory().createCopy(source);
    }
}

QString DialogFactory::generateClientId(XIMSSAgent* agent)
{
    const auto info = agent ? agent->getConnectionInfo() : QSharedPointer<XIMSSConnectionInfo>();
    if (!info) {
        return QString();
    }
    if (!info->getRealName().isEmpty()) {
        // For real name "Ann" and user name "ann" this gives "Ann <ann>". Both values go in by one
        // arg() call, so a "%2" inside the real name is not taken for a placeholder.
        return QStringLiteral("%1 <%2>").arg(info->getRealName(), info->getUserName());
    }
    return QStringLiteral("<%1>").arg(info->getUserName());
}

QSharedPointer<Dialog> SingleDialogFactory::create(const QString& peer, const QString& name)
{
    if (!peerGiven(peer)) {
        return {};
    }
    return QSharedPointer<Dialog>::create(ChatType::Chat, peer, name);
}

QSharedPointer<Dialog> OnlyHistoryDialogFactory::create(const QString& peer, const QString& name)
{
    if (!peerGiven(peer)) {
        return {};
    }
    return QSharedPointer<Dialog>::create(ChatType::Unknown, peer, name);
}

// The agent is kept as a plain pointer and not owned; it must outlive the factory.
GroupDialogFactory::GroupDialogFactory(XIMSSAgent* agent)
    : _agent(agent)
{
}

QSharedPointer<Dialog> GroupDialogFactory::create(const QString& peer, const QString& name)
{
    return createHelper(_agent, peer, name);
}

QSharedPointer<Dialog> GroupDialogFactory::createHelper(XIMSSAgent* agent, const QString& peer, const QString& name)
{
    return createRoom(agent, ChatType::GroupChat, peer, name);
}

QSharedPointer<Dialog> GroupDialogFactory::createRoom(
    XIMSSAgent* agent, ChatType type, const QString& peer, const QString& name)
{
    if (!agentGiven(agent) || !peerGiven(peer)) {
        return {};
    }
    // The manager is looked up among the agent's plugins by its type name; the cast gives null for
    // an absent plugin as well as for one of another class.
    auto* dialogs
        = dynamic_cast<DialogsManager*>(agent->getPluginAtName(XIMSSAgent::pluginName(typeid(DialogsManager))));
    if (!dialogs) {
        qWarning() << "Input argument '"
                   << "dialogManager"
                   << "' is null or empty!";
        return {};
    }
    const QString clientId = generateClientId(agent);
    const QString displayName = name.isEmpty() ? StringUtils::parseNameFromPeer(peer) : name;
    auto room = QSharedPointer<Multichat>::create(type, peer, displayName);
    // Peer, type and client id are set before the room is handed to the managers, so they get a
    // complete object.
    room->setConnectedId(clientId);
    // An inactive room is still returned, just without a connection being asked for.
    if (dialogs->isDialogActive(room)) {
        if (MultichatsManager* rooms = dialogs->multichatManager()) {
            rooms->connectToMultichat(room, clientId);
        }
    }
    return room;
}

MultichatDialogFactory::MultichatDialogFactory(XIMSSAgent* agent)
    : GroupDialogFactory(agent)
{
}

// This override is needed although it reads like the base's: createHelper() is not virtual, so the
// inherited create() would call the base's helper and make a GroupChat.
QSharedPointer<Dialog> MultichatDialogFactory::create(const QString& peer, const QString& name)
{
    return createHelper(_agent, peer, name);
}

QSharedPointer<Dialog> MultichatDialogFactory::createHelper(XIMSSAgent* agent, const QString& peer, const QString& name)
{
    return createRoom(agent, ChatType::MultiChat, peer, name);
}
