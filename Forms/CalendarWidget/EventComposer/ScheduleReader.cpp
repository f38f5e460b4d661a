/*
 * Turns users and periods into free/busy transactions and gathers their answers. The read()
 * overloads build Request entries and pass them to start(), which converts the times to the
 * server's zone, enters the transactions in m_pending under their message ids and then hands them
 * to the agent. Answers append to m_results, completions remove their id, and the removal that
 * empties the map emits finished(). setAgent() has to come before a read, as start() returns early
 * without an agent.
 */
#include "Forms/CalendarWidget/EventComposer/ScheduleReader.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Transactions/ReportScriptMessages.h"
#include "Types/Xml/XmlNodeUtils.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QMutexLocker>

using Kestrune::Calendars::FreeBusyData;
using Kestrune::Calendars::tran_FreeBusyRead;

namespace {

// Falls back to UTC when there is no agent or no preferences plugin.
QTimeZone serverZone(Kestrune::Environment::XIMSSAgent* agent)
{
    auto* prefs = agent ? agent->getPlugin<PrefSettingsManager>() : nullptr;
    return prefs ? prefs->serverTimeZone() : QTimeZone::utc();
}

} // namespace

ScheduleReader::ScheduleReader(QObject* parent)
    : QObject(parent)
{
}

void ScheduleReader::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    LIB_ASSERT(agent, "XIMSSAgent must be valid!");
    if (!agent) {
        qWarning("XIMSSAgent must be valid!");
        return;
    }
    m_agent = agent;
}

void ScheduleReader::read(const QList<QString>& users, const QDateTime& from, const QDateTime& till)
{
    if (users.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Input argument 'attendes' is empty!");
        return;
    }
    {
        // The lock covers only the check and is released before started() is emitted, so slots of
        // that signal do not run under it.
        QMutexLocker locker(&m_mutex);
        if (!m_pending.isEmpty()) {
            qDebug("Previous request has not yet completed!");
            return;
        }
    }
    Q_EMIT started();
    {
        QMutexLocker locker(&m_mutex);
        m_results.clear();
    }
    QList<Request> requests;
    for (const QString& user : users) {
        requests.append({ user, from, till });
    }
    start(requests);
}

void ScheduleReader::read(const QList<QString>& users, const QList<QDate>& days, const QTimeZone& zone)
{
    QList<Request> requests;
    for (const QString& user : users) {
        for (const QDate& day : days) {
            // Two users and three days make six requests. Bounds taken in the zone keep a day
            // whole when a clock change makes it 23 or 25 hours long.
            requests.append({ user, day.startOfDay(zone), day.endOfDay(zone) });
        }
    }
    start(requests);
}

void ScheduleReader::read(const QString& user, const QDateTime& from, const QDateTime& till)
{
    start({ { user, from, till } });
}

void ScheduleReader::start(const QList<Request>& requests)
{
    if (!m_agent) {
        LIB_ASSERT(m_agent, "XIMSSAgent must be valid!");
        qWarning("XIMSSAgent must be valid!");
        return;
    }
    const QTimeZone zone = serverZone(m_agent);
    QList<Transaction*> made;
    {
        QMutexLocker locker(&m_mutex);
        for (const Request& request : requests) {
            if (request.user.isEmpty()) {
                LIB_ASSERT(!request.user.isEmpty(), "Peer value must not be empty!");
                qWarning("Peer value must not be empty!");
                continue;
            }
            // The zone is captured by value, so an answer is parsed in the same zone its request
            // was written in.
            auto* transaction = new tran_FreeBusyRead(
                request.user, request.from.toTimeZone(zone), request.till.toTimeZone(zone),
                [this, zone](QSharedPointer<InMsg_FreeBusyData> message) { onFreeBusyMessage(message, zone); }, this,
                [this](Transaction* finished) { onFinished(finished); });
            m_pending.insert(transaction->outMessageId(), transaction);
            made.append(transaction);
        }
    }
    for (Transaction* transaction : made) {
        m_agent->startTransaction(transaction);
    }
}

QList<FreeBusyData> ScheduleReader::result() const
{
    QMutexLocker locker(&m_mutex);
    return m_results;
}

void ScheduleReader::onFreeBusyMessage(QSharedPointer<InMsg_FreeBusyData> message, const QTimeZone& zone)
{
    // Parsing comes before the lock, which then guards just the append.
    const QString xml = XmlNodeUtils::toXmlString(message->rawXml(), true);
    const FreeBusyData data = FreeBusyData::fromXml(xml, zone);
    QMutexLocker locker(&m_mutex);
    m_results.append(data);
}

void ScheduleReader::onFinished(Transaction* transaction)
{
    if (!transaction) {
        qWarning().noquote() << QStringLiteral("Input argument 'transaction' equal nullptr!");
        return;
    }
    if (!dynamic_cast<tran_FreeBusyRead*>(transaction)) {
        return;
    }
    QMutexLocker locker(&m_mutex);
    // remove() tells how many entries it took out, so a completion with an unregistered id emits
    // nothing. With two pending, the first leaves one entry and stays silent, the second emits.
    if (m_pending.remove(transaction->outMessageId()) > 0 && m_pending.isEmpty()) {
        Q_EMIT finished();
    }
}
