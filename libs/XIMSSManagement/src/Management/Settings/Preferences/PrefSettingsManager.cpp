/*
 * Holds preferences in a map of shared records backed by a database table, and reconciles both
 * with the server. initialize() loads the stored rows; a connection, or a change notice not put
 * down to an own save, starts a read of the defaults, whose merge then starts the read of the
 * custom values. A local change edits its record and goes through onPrefSave(), which stores it
 * and may send it. Table writes go through updatedParameter(), which announces the name with a
 * signal that is queued on to the observers. One recursive mutex guards the map, the observer list
 * and the counters, since locked methods call one another.
 */
#include "Settings/Preferences/PrefSettingsManager.h"

#include "Agent/XIMSSAgent.h"
#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"
#include "Settings/Preferences/PrefSettingsDbProvider.h"
#include "Transactions/OwnThread.h"
#include "Transactions/PreferenceRequests.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Types/Agent/ObjectState.h"
#include "Types/Xml/XmlNodeUtils.h"
#include "Utils/DateUtils.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

using Kestrune::Environment::ObjectState;

namespace {

Kestrune::Logger log()
{
    return Kestrune::LoggerRegistry::instance()->defaultLogger();
}

/// One child of a "prefs" reply: its name and its value (the formatted element when it
/// holds elements, else its text).
QVector<QPair<QString, QString>> childrenOf(const XMLNode& prefs)
{
    // A missing value becomes an empty string, not a null one: Qt SQL treats a null QString as
    // NULL, and the value columns are declared NotNull. An empty reply gives an empty list.
    QVector<QPair<QString, QString>> result;
    const int count = prefs.isEmpty() ? 0 : prefs.nChildNode();
    for (int i = 0; i < count; ++i) {
        const XMLNode child = prefs.getChildNode(i);
        const QString name = QString::fromUtf8(child.getName());
        const QString value = child.nChildNode() > 0
            ? XmlNodeUtils::toXmlString(child, true)
            : (XmlNodeUtils::text(child).isNull() ? QString("") : XmlNodeUtils::text(child));
        result.append({ name, value });
    }
    return result;
}

} // namespace

PrefSettingsManager::PrefSettingsManager(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
    // Needed for the queued calls of onPrefSave(): Qt can copy an argument into an event only when
    // its type is registered under the name used in Q_ARG.
    qRegisterMetaType<QSharedPointer<PrefSettings>>("QSharedPointer<PrefSettings>");
    LIB_ASSERT(agent, "Input argument 'ximssAgent' is null!");
    if (agent) {
        m_database = agent->database();
        if (const auto info = agent->getConnectionInfo()) {
            // User name "j.smith" gives the suffix "jsmith" and so the table "Settings_jsmith".
            // Without connection info the suffix stays empty.
            m_tableSuffix = info->getUserName().remove(QLatin1Char('.'));
        }
    }
    m_provider = std::make_unique<PrefSettingsDbProvider>(m_tableSuffix, m_database);
    if (!m_provider->prepare()) {
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(m_provider->lastError())));
        // Without its table the store cannot keep the account's preferences.
        QCoreApplication::exit(1);
    }
    // updatedParameter() emits under the mutex. The queued connection makes the observers run
    // later from the event loop of this object's thread, not inside that locked call.
    connect(this, &PrefSettingsManager::prefUpdated, this, &PrefSettingsManager::notifyObservers, Qt::QueuedConnection);
}

// Defined here, where PrefSettingsDbProvider is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
PrefSettingsManager::~PrefSettingsManager() = default;

const QStringList& PrefSettingsManager::keptCustomPrefs()
{
    static const QStringList names { QStringLiteral("HTMLSignatureData"), QStringLiteral("LastModifiedHTMLSignature"),
        QStringLiteral("ServerSearch"), QStringLiteral("CalendarAlarmMaerlune") };
    return names;
}

void PrefSettingsManager::initialize()
{
    // The stored values are taken in under the lock; the observers (which take their own locks
    // and read values back from here) and the signals are told after it is let go.
    QStringList names;
    QList<QSharedPointer<PrefsObserver>> observers;
    {
        QMutexLocker locker(&m_mutex);
        const auto rows = m_provider->select();
        if (m_provider->isError()) {
            const NotificationError failure = createDefaultNotifycationDbError(DBErrorInfo(m_provider->lastError()));
            // Released first so that error handlers may call back from another thread without
            // waiting on this one. Nothing has been loaded at this point.
            locker.unlock();
            Q_EMIT error(failure);
            return;
        }
        for (const auto& row : rows) {
            m_settings.insert(row->name(), row);
            names.append(row->name());
        }
        // Iterating over a copy lets an observer subscribe or unsubscribe from inside update()
        // without disturbing the loop.
        observers = m_observers;
    }
    for (const QString& name : qAsConst(names)) {
        for (const auto& observer : qAsConst(observers)) {
            if (observer && observer->isContainsParameter(name)) {
                observer->update(name);
            }
        }
        Q_EMIT prefUpdated(name);
    }
}

// Returns false on every path, also for the notice it acts on. With two own saves pending, the
// next two notices only take the count from 2 to 0, and a third one starts a fresh read.
bool PrefSettingsManager::processInMessage(QSharedPointer<InMessageBase> message)
{
    if (!dynamic_cast<const InMsg_PrefsModified*>(message.data())) {
        return false;
    }
    QMutexLocker locker(&m_mutex);
    if (m_pendingSaveNotices > 0) {
        // The notice answers one of our own saves.
        --m_pendingSaveNotices;
        return false;
    }
    prefsReadDefault();
    return false;
}

// Clears the finished flag until the custom values have been merged. A refresh started by a change
// notice leaves the flag as it is.
void PrefSettingsManager::processConnected()
{
    QMutexLocker locker(&m_mutex);
    m_finished = false;
    prefsReadDefault();
}

void PrefSettingsManager::processRestored()
{
    processConnected();
}

// The count restarts because notices are matched to saves of the current connection only. Raising
// m_connectionCount lets onPrefsSave() recognise an answer that belongs to an earlier one.
void PrefSettingsManager::processDisconnected()
{
    QMutexLocker locker(&m_mutex);
    m_pendingSaveNotices = 0;
    ++m_connectionCount;
}

// First half of a read: true asks for the defaults, and onPrefsRead() starts prefsReadCustom()
// once they are merged. The defaults go first because the custom merge resets absent names to
// them.
void PrefSettingsManager::prefsReadDefault()
{
    if (!m_agent) {
        return;
    }
    m_agent->startTransaction(new tran_PrefsRead(true, this, [this](Transaction* t) { onPrefsRead(t); }));
}

void PrefSettingsManager::prefsReadCustom()
{
    if (!m_agent) {
        return;
    }
    m_agent->startTransaction(new tran_PrefsRead(false, this, [this](Transaction* t) { onPrefsRead(t); }));
}

// Completion of both kinds of read. A failure leaves the map and the table untouched, and a failed
// default read does not go on to the custom one.
void PrefSettingsManager::onPrefsRead(Transaction* transaction)
{
    auto* read = dynamic_cast<tran_PrefsRead*>(transaction);
    if (!read) {
        KLOG_WARNING(log(), "Input argument equal nullptr!");
        return;
    }
    if (!read->isSuccess()) {
        const TransactionErrorInfo info(transaction);
        KLOG_TRANSACTION_FAILURE(log(), info);
        Q_EMIT error(NotificationError(tr("Failed to read server prefs"), QString(), info));
        return;
    }
    const bool isDefaultRead = read->isDefault();
    // The reply is turned into plain strings here, so the function handed to the other thread does
    // not depend on the transaction still existing.
    const auto children = childrenOf(read->rawXml());
    // The reply is merged on the store's own thread, the one that may use the table.
    onOwnThread(this, [this, isDefaultRead, children]() {
        QMutexLocker locker(&m_mutex);
        QSet<QString> met;
        for (const auto& child : children) {
            met.insert(child.first);
            mergeChild(child.first, child.second, isDefaultRead);
        }
        // The ends are told outside the lock: their handlers (the mail settings) take their
        // own locks and read values back from here.
        if (isDefaultRead) {
            prefsReadCustom();
            locker.unlock();
            Q_EMIT readDefaultSettingsCompleted();
            return;
        }
        // The loop runs over a copy of the map because updatedParameter() emits signals, and a
        // directly connected handler may change the live map. The records in the copy are still
        // the shared ones.
        const auto records = m_settings;
        for (const auto& record : records) {
            // A name absent from the custom reply has no custom value on the server any more. A
            // record holding "x" with the default "y" goes back to "y", unless it is one of the
            // kept names.
            if (met.contains(record->name()) || record->isDefault() || keptCustomPrefs().contains(record->name())) {
                continue;
            }
            record->setValueToDefault();
            updatedParameter(record);
        }
        locker.unlock();
        Q_EMIT readCustomSettingsCompleted();
        locker.relock();
        // Set after the signal, so a directly connected handler that asks getIsFinishedReadPrefs()
        // still sees the earlier state.
        m_finished = true;
    });
}

// Merges one name of a reply; the caller holds the mutex. A new record is not put in the map here:
// updatedParameter() inserts it when it stores it.
void PrefSettingsManager::mergeChild(const QString& name, const QString& value, bool isDefaultRead)
{
    QSharedPointer<PrefSettings> record = m_settings.value(name);
    if (!record) {
        record = QSharedPointer<PrefSettings>::create();
        record->setName(name);
        record->setObjectState(ObjectState::osSynced);
    }
    if (isDefaultRead) {
        if (record->defaultValue().isEmpty()) {
            record->setDefaultValue(value);
            if (record->value().isEmpty()) {
                record->setValueToDefault();
                updatedParameter(record);
            }
        } else if (record->defaultValue() != value) {
            // When the default moves from "a" to "b", a record at its default follows to "b" and
            // is announced. One with the custom value "c" keeps "c" and only has a new default to
            // fall back on.
            record->setDefaultValue(value);
            if (record->isDefault()) {
                record->setValueToDefault();
                updatedParameter(record);
            }
        }
        return;
    }
    // Equal text is skipped only for a record that is not at its default. If the default is "a"
    // and a custom "a" arrives, the record still goes through setValue() and is stored.
    if (record->value() == value && !record->isDefault()) {
        return;
    }
    record->setValue(value);
    updatedParameter(record);
}

// Gives a null string for a name that is not stored; contains() tells that apart from a stored
// empty value.
QString PrefSettingsManager::value(const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    const auto record = m_settings.value(name);
    return record ? record->value() : QString();
}

QString PrefSettingsManager::defaultValue(const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    const auto record = m_settings.value(name);
    return record ? record->defaultValue() : QString();
}

bool PrefSettingsManager::isDefault(const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    const auto record = m_settings.value(name);
    return record ? record->isDefault() : true;
}

bool PrefSettingsManager::contains(const QString& name) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings.contains(name);
}

QStringList PrefSettingsManager::settingsNames() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings.keys();
}

// The list is a snapshot, but its records are shared with the store: changing one through the
// pointer alters the stored object without a table write or a signal.
QList<QSharedPointer<PrefSettings>> PrefSettingsManager::settingsValues() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings.values();
}

QMap<QString, QSharedPointer<PrefSettings>> PrefSettingsManager::allSettings() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings;
}

bool PrefSettingsManager::getIsFinishedReadPrefs() const
{
    QMutexLocker locker(&m_mutex);
    return m_finished;
}

// A "TimeZone" that is not stored also gives the system zone, since value() then returns a null
// string, which counts as empty.
QTimeZone PrefSettingsManager::serverTimeZone() const
{
    const QString zone = value(QStringLiteral("TimeZone"));
    if (zone.isEmpty() || zone == QLatin1String("HostOS")) {
        return QTimeZone::systemTimeZone();
    }
    return AppUtils::Date::ConvertFromRuTimeZone(zone.toUtf8());
}

// Changes an existing record at once, so value() returns the new text even before it is stored; a
// new name becomes visible when onPrefSave() inserts it. Setting the custom value a record already
// has does nothing.
void PrefSettingsManager::setValue(const QString& name, const QString& value, bool sendToServer)
{
    QMutexLocker locker(&m_mutex);
    QSharedPointer<PrefSettings> record = m_settings.value(name);
    if (record) {
        record->setName(name);
        record->setObjectState(ObjectState::osSynced);
        if (record->value() == value && !record->isDefault() && !record->name().isEmpty()) {
            return;
        }
    } else {
        record = QSharedPointer<PrefSettings>::create();
        record->setName(name);
        record->setObjectState(ObjectState::osSynced);
    }
    record->setValue(value);
    // On the store's thread this runs directly, before setValue() returns, and takes the held
    // mutex again; from another thread it is queued. The slot is found by its name at run time, so
    // a rename must change this string too.
    QMetaObject::invokeMethod(
        this, "onPrefSave", Qt::AutoConnection, Q_ARG(QSharedPointer<PrefSettings>, record), Q_ARG(bool, sendToServer));
}

void PrefSettingsManager::setValueToDefault(const QString& name, bool sendToServer)
{
    QMutexLocker locker(&m_mutex);
    QSharedPointer<PrefSettings> record = m_settings.value(name);
    if (record) {
        record->setName(name);
        record->setObjectState(ObjectState::osSynced);
        if (record->isDefault() && !record->name().isEmpty()) {
            return;
        }
    } else {
        record = QSharedPointer<PrefSettings>::create();
        record->setName(name);
        record->setObjectState(ObjectState::osSynced);
    }
    record->setValueToDefault();
    // Queued even on the store's own thread, unlike in setValue(): the table write and the save to
    // the server happen after this call has returned.
    QMetaObject::invokeMethod(this, "onPrefSave", Qt::QueuedConnection, Q_ARG(QSharedPointer<PrefSettings>, record),
        Q_ARG(bool, sendToServer));
}

// Storing comes first because prefSave() looks the record up in the map, where a new name is
// inserted by updatedParameter(). A failed table write is reported but does not stop the send.
void PrefSettingsManager::onPrefSave(QSharedPointer<PrefSettings> ps, bool sendToServer)
{
    QMutexLocker locker(&m_mutex);
    updatedParameter(ps);
    if (sendToServer) {
        prefSave(ps->name());
    }
}

void PrefSettingsManager::updatedParameter(QSharedPointer<PrefSettings> ps)
{
    QMutexLocker locker(&m_mutex);
    bool ok = false;
    if (m_settings.contains(ps->name())) {
        ok = m_provider->update(ps);
    } else {
        m_settings.insert(ps->name(), ps);
        // The table may hold the row already when the preferences have not been read
        // from it yet: the row (every column of it) is replaced rather than the value lost,
        // without a failed insert in the log first.
        ok = m_provider->replace(ps);
    }
    // On failure the map keeps the new value, but prefUpdated is not emitted, so observers are not
    // told of it.
    if (!ok) {
        Q_EMIT error(createDefaultNotifycationDbError(DBErrorInfo(m_provider->lastError())));
        return;
    }
    Q_EMIT prefUpdated(ps->name());
}

void PrefSettingsManager::prefSave(const QString& name)
{
    const auto record = m_settings.value(name);
    if (!record || record->name().isEmpty() || !m_agent) {
        return;
    }
    // Counted as soon as it is sent: the server's notice of the change may come in before its
    // answer to the save does (they travel on different requests).
    ++m_pendingSaveNotices;
    // Remembered with the request so that its answer can be matched to the connection it was sent
    // on. The request gets a copy of the record.
    const int connection = m_connectionCount;
    m_agent->startTransaction(new tran_PrefsSave(
        QList<PrefSettings> { *record }, this, [this, connection](Transaction* t) { onPrefsSave(t, connection); }));
}

void PrefSettingsManager::onPrefsSave(Transaction* transaction, int connection)
{
    if (!transaction) {
        KLOG_WARNING(log(), "Input argument equal nullptr!");
        return;
    }
    // Success leaves the count alone: processInMessage() lowers it when the notice arrives.
    if (transaction->isSuccess()) {
        return;
    }
    {
        // A refused save changed nothing: no notice comes for it.
        QMutexLocker locker(&m_mutex);
        // A save sent at connection count 0 and refused after a disconnection finds the count at
        // 1, so it does not use up a notice expected for a newer save.
        if (connection == m_connectionCount && m_pendingSaveNotices > 0) {
            --m_pendingSaveNotices;
        }
    }
    const TransactionErrorInfo info(transaction);
    KLOG_TRANSACTION_FAILURE(log(), info);
    Q_EMIT error(NotificationError(tr("Failed to save prefs on server"), QString(), info));
}

void PrefSettingsManager::notifyObservers(const QString& name)
{
    QList<QSharedPointer<PrefsObserver>> observers;
    {
        QMutexLocker locker(&m_mutex);
        observers = m_observers;
    }
    for (const auto& observer : observers) {
        if (!observer) {
            KLOG_WARNING(log(), "Current '{}' equal nullptr!", QStringLiteral("PrefsObserver"));
            continue;
        }
        if (observer->isContainsParameter(name)) {
            observer->update(name);
        }
    }
}

// Brings a late subscriber up to date with the names already held. Adding it and reading the names
// under one lock leaves no gap: a name inserted later finds it in the list. Duplicates are not
// checked, so subscribing twice means being told twice.
void PrefSettingsManager::subscribe(QSharedPointer<PrefsObserver> observer)
{
    QStringList names;
    {
        QMutexLocker locker(&m_mutex);
        m_observers.append(observer);
        if (!observer) {
            return;
        }
        names = m_settings.keys();
    }
    // Told outside the lock, as every change is: an observer takes its own lock and reads the
    // values back from here, and one told under this lock took the two in both orders.
    for (const QString& name : qAsConst(names)) {
        if (observer->isContainsParameter(name)) {
            observer->update(name);
        }
    }
}

// Removes every entry of the observer. A notification already under way works on its own copy of
// the list and may still reach it; the shared pointer in that copy keeps it alive.
void PrefSettingsManager::unsubscribe(QSharedPointer<PrefsObserver> observer)
{
    QMutexLocker locker(&m_mutex);
    m_observers.removeAll(observer);
}

// Logs the failure as well as building the error, so callers only have to emit the result.
NotificationError PrefSettingsManager::createDefaultNotifycationDbError(const DBErrorInfo& info) const
{
    KLOG_CRITICAL(log(), "{}", info.toQString());
    return NotificationError(tr("Failed db operation with prefs"), info.error().text(), info);
}
