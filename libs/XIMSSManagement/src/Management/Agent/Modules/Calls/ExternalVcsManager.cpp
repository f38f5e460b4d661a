/*
 * Keeps, for one account, the list of external VCS systems its server supports, in memory and in
 * the ExternalVCS table. The stored list is loaded on initialisation, and each time the agent
 * reports that it is authorised the server is asked again through a script transaction. A
 * successful answer goes to the database first and replaces the list in memory only once that
 * write has succeeded. The shared state object links the manager with its running requests, and
 * its mutex guards the list, which is read and replaced on different threads.
 */
#include "Agent/Modules/Calls/ExternalVcsManager.h"

#include "Agent/XIMSSAgent.h"
#include "Database/DatabaseUtils.h"
#include "Logging/LoggerRegistry.h"

#include <LibAssertion/Assert.h>
#include <LibCore/DatabaseTransaction.h>

#include <QMutexLocker>
#include <QXmlStreamWriter>

namespace ExternalVcs {

namespace {

const QString TableName = QStringLiteral("ExternalVCS");
const QString PeerColumn = QStringLiteral("Peer");
const QString VcsColumn = QStringLiteral("VCS");

/// At most this many systems are taken from one answer (a server's list is a handful).
constexpr int MaxSystems = 256;

// Walks the tree depth first, so names come out in document order whatever their nesting: a
// subValue "x" followed by a group holding a subValue "y" gives x, y. An element without text
// still adds an empty entry.
void collectSubValues(const XMLNode& node, QList<QString>& into)
{
    const int count = node.isEmpty() ? 0 : node.nChildNode();
    // The size is tested at each level of the recursion on the one shared list, so the total stops
    // at exactly 256 and not at 256 per branch.
    for (int i = 0; i < count && into.size() < MaxSystems; ++i) {
        const XMLNode child = node.getChildNode(i);
        if (qstricmp(child.getName(), "subValue") == 0) {
            const char* text = child.getText();
            into.append(text ? QString::fromUtf8(text) : QString());
        }
        collectSubValues(child, into);
    }
}

} // namespace

tran_GetSupportedVcs::tran_GetSupportedVcs(QObject* receiver, FinishCallback finish)
    : tran_RunScript(
        QStringLiteral("vchandler"), QStringLiteral("main"),
        [](QXmlStreamWriter& writer) {
            writer.writeStartElement(QStringLiteral("subKey"));
            writer.writeAttribute(QStringLiteral("key"), QStringLiteral("operation"));
            writer.writeCharacters(QStringLiteral("getSupportedVCS"));
            writer.writeEndElement();
        },
        [this](QSharedPointer<InMsg_ScriptResult> result) {
            if (result) {
                m_supportedVcs = readSystems(result->xml());
            }
        },
        receiver, std::move(finish))
{
}

QList<QString> tran_GetSupportedVcs::readSystems(XMLNode scriptResult)
{
    QList<QString> systems;
    collectSubValues(scriptResult, systems);
    return systems;
}

VcsDbProvider::VcsDbProvider(const QString& peer, const QSqlDatabase& database)
    : DbProvider<QString>(TableName, database)
    , m_peer(peer)
{
    // Reading ignores this column because rows are selected by peer; writing puts the provider's
    // own peer into each row.
    mapField(
        PeerColumn, [](const QVariant&) {}, [this] { return QVariant(m_peer); }, true);
    mapField(
        VcsColumn, [this](const QVariant& value) { *_object = value.toString(); },
        [this] { return QVariant(*_object); }, true);
    // The pair identifies a row, so two peers can each have a row for the same system.
    _composer.setUniqueFields({ PeerColumn, VcsColumn });
}

QList<QString> VcsDbProvider::storedSystems() const
{
    QList<QString> systems;
    for (const QSharedPointer<QString>& system : select(qMakePair(PeerColumn, QVariant(m_peer)))) {
        systems.append(*system);
    }
    return systems;
}

// Removes the peer's rows, then writes the new ones, so systems the server no longer lists
// disappear: stored A, B and new B, C leave B, C. An empty list just clears the peer's rows. Run
// it inside a transaction, as writeSystems() does; otherwise a failed insert would leave the peer
// with no rows.
bool VcsDbProvider::replaceSystems(const QList<QString>& systems)
{
    Vector rows;
    rows.reserve(systems.size());
    for (const QString& system : systems) {
        rows.append(QSharedPointer<QString>::create(system));
    }
    const bool removed = remove(qMakePair(PeerColumn, QVariant(m_peer)));
    return removed && (rows.isEmpty() || replace(rows));
}

Manager::Manager(Kestrune::Environment::XIMSSAgent* agent)
    : m_agent(agent)
    , m_state(QSharedPointer<State>::create())
{
    if (m_agent) {
        connect(m_agent, &Kestrune::Environment::XIMSSAgent::authorized, this, &Manager::fetchSupportedVcs);
    }
}

Manager::~Manager() = default;

void Manager::initialize()
{
    if (!m_agent) {
        return;
    }
    // Database and peer must be set before fetchSupportedVcs() can run: it returns early without a
    // valid database, and the write uses both.
    m_state->database = m_agent->database();
    m_state->peer = m_agent->peer();
    if (const auto info = m_agent->getConnectionInfo()) {
        m_state->logger = Kestrune::LoggerRegistry::instance()->registerNetworkLogger(info);
    }
    VcsDbProvider provider(m_state->peer, m_state->database);
    provider.prepare();
    const QList<QString> stored = provider.storedSystems();
    {
        QMutexLocker locker(&m_state->mutex);
        m_state->supportedVcs.append(stored);
    }
    // An account added by signing in is authorised before its plug-ins exist: its first login
    // is asked about here, or it would wait for the next one.
    if (m_agent->state() == Kestrune::Environment::XIMSSAgent::Authorized) {
        fetchSupportedVcs();
    }
}

bool Manager::processInMessage(QSharedPointer<InMessageBase> message)
{
    Q_UNUSED(message)
    return false;
}

QList<QString> Manager::supportedVcs() const
{
    QMutexLocker locker(&m_state->mutex);
    return m_state->supportedVcs;
}

void Manager::fetchSupportedVcs()
{
    // Not initialised (no accounts connection taken yet): nothing could be stored.
    if (!m_agent || !m_state->database.isValid()) {
        return;
    }
    // The callback captures the shared state instead of the manager, so the state stays alive
    // until the answer has been handled.
    const QSharedPointer<State> state = m_state;
    m_agent->startTransaction(new tran_GetSupportedVcs(
        this, [state](Transaction* tran) { onGetSupportedVcs(state, dynamic_cast<tran_GetSupportedVcs*>(tran)); }));
}

// On a failed request or a failed write the previous list stays in use, both in memory and in the
// table.
void Manager::onGetSupportedVcs(const QSharedPointer<State>& state, tran_GetSupportedVcs* tran)
{
    LibAssertion::Assert(tran != nullptr, "tran", LIBASSERTION_LOCATION);
    if (!tran) {
        return;
    }
    if (!tran->isSuccess()) {
        KLOG_WARNING(state->logger, "{} failed with {}", tran->outMessageName(), tran->responseText());
        return;
    }
    const QList<QString> systems = tran->supportedVcs();
    if (insertToDatabase(*state, systems)) {
        QMutexLocker locker(&state->mutex);
        state->supportedVcs = systems;
    }
}

bool Manager::insertToDatabase(const State& state, const QList<QString>& systems)
{
    // The answer comes on the agent's worker; the clone it writes through goes with the write.
    // Left registered, it would outlive the worker, and the worker of the account's next agent
    // (a thread at the same address) would be handed a connection of a thread that is gone.
    const QString cloneName = AppUtils::Database::ConnectionNameForCurrentThread(state.database);
    // The write has its own function so that its database handles and provider are destroyed
    // before the next line; Qt requires that no handle to a connection is still in use when it is
    // removed.
    const bool written = writeSystems(state, systems);
    QSqlDatabase::removeDatabase(cloneName);
    return written;
}

bool Manager::writeSystems(const State& state, const QList<QString>& systems)
{
    QSqlDatabase currentThreadDatabase = AppUtils::Database::CloneForCurrentThread(state.database);
    AppUtils::Database::QSqlDatabaseCloser closer(currentThreadDatabase);
    if (!currentThreadDatabase.isValid()) {
        LibAssertion::Assert(false, "currentThreadDatabase.isValid()", LIBASSERTION_LOCATION);
        return false;
    }
    if (!currentThreadDatabase.isOpen()) {
        LibAssertion::Assert(false, "currentThreadDatabase.isOpen()", LIBASSERTION_LOCATION);
        return false;
    }
    // Declared after the connection handle and its closer, so it is destroyed before them.
    LibCore::DatabaseTransaction transactionScope(currentThreadDatabase);
    if (!transactionScope.transactionStarted()) {
        LibAssertion::Assert(false, "transactionScope.transactionStarted()", LIBASSERTION_LOCATION);
        return false;
    }
    VcsDbProvider provider(state.peer, currentThreadDatabase);
    const bool written = provider.replaceSystems(systems);
    // A failed replacement must not be committed, since the peer's old rows may already have been
    // deleted within this transaction.
    transactionScope.setShouldCommit(written);
    // end() stands first so that it runs even when the write failed; with the operands swapped,
    // short-circuiting would skip it.
    return transactionScope.end() && written;
}

} // namespace ExternalVcs
