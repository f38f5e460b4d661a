/*
 * Routes the end of a reader's life through its gate, and turns a real change of the folder's
 * state into one log line and its signals.
 */
#include "Folders/FolderReaderInterface.h"

#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

using Kestrune::Mail::Mailbox;

FolderReaderInterface::FolderReaderInterface(
    Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Mailbox> folder, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_logger(Kestrune::LoggerRegistry::instance()->registerNetworkLogger(agent ? agent->peer() : QString()))
    , m_folder(std::move(folder))
    , m_gate(std::make_shared<ReaderGate>(this))
{
}

FolderReaderInterface::~FolderReaderInterface()
{
    // Derived members are already destroyed here, so this call cannot stand in for the one a
    // most-derived destructor makes first.
    closeGate();
}

void FolderReaderInterface::retire()
{
    m_gate->retire();
}

void FolderReaderInterface::closeGate()
{
    m_gate->close();
}

void FolderReaderInterface::changeFolderState(Mailbox::State state)
{
    if (!m_folder) {
        return;
    }
    const Mailbox::State old = m_folder->getState();
    if (old == state) {
        return;
    }
    const QString name = m_folder->fullName();
    KLOG_INFO(m_logger, "Mailbox '{}' ({}) state changed '{}' -> '{}'", name, printableFolderClass(),
        Mailbox::toString(old), Mailbox::toString(state));
    // The new state is stored before any signal, so a directly connected slot reads it from the
    // folder.
    m_folder->setState(state);
    Q_EMIT folderStateChanged(name);
    if (state == Mailbox::Loaded) {
        Q_EMIT finished(name);
    }
}
