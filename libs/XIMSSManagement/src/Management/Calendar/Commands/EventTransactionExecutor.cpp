#include "Calendar/Commands/EventTransactionExecutor.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Types/Mail/Mailbox.h"

#include <QMutexLocker>

#include <utility>

using Kestrune::Calendars::tran_CalendarClose;
using Kestrune::Calendars::tran_CalendarOpen;
using Kestrune::Environment::XIMSSAgent;

namespace {

const QString AlreadyOpened = QStringLiteral("calendar has already been opened");

} // namespace

EventTransactionExecutor::EventTransactionExecutor(XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
{
}

EventTransactionExecutor::~EventTransactionExecutor()
{
    // Requests still waiting for an open were never started: they go without their callbacks.
    for (auto& entry : m_calendars) {
        qDeleteAll(entry.waiting);
    }
}

QString EventTransactionExecutor::commandView(const QString& calendarName)
{
    return Kestrune::Mail::Mailbox::fetchViewName(calendarName) + QLatin1Char('2');
}

bool EventTransactionExecutor::isConnected() const
{
    return m_agent && m_agent->state() == XIMSSAgent::Authorized;
}

void EventTransactionExecutor::breakAndDelete(const QVector<Transaction*>& transactions, int code, const QString& text)
{
    for (Transaction* transaction : transactions) {
        transaction->breakTransaction(code, text);
        delete transaction;
    }
}

void EventTransactionExecutor::exec(const QString& calendarName, Transaction* transaction)
{
    if (!transaction) {
        return;
    }
    // Decided under the lock, started after it: a start may complete the request at once (a
    // transaction manager that is stopping), and its callback comes back here.
    Transaction* start = nullptr;
    {
        QMutexLocker locker(&m_mutex);
        if (isConnected()) {
            const QString view = commandView(calendarName);
            CalendarTransactions& entry = m_calendars[view];
            if (entry.opened) {
                entry.started.append(transaction);
                start = transaction;
            } else {
                entry.waiting.append(transaction);
                start = new tran_CalendarOpen(
                    calendarName, view, this, [this](Transaction* open) { onCalendarOpenFinish(open); });
            }
        }
    }
    if (start) {
        m_agent->startTransaction(start);
        return;
    }
    // Not connected: the request fails now, so that its command ends (and is freed) instead of
    // waiting for a callback that would never come.
    breakAndDelete({ transaction }, 404, QStringLiteral("Not connected"));
}

void EventTransactionExecutor::onCalendarOpenFinish(Transaction* transaction)
{
    auto* open = dynamic_cast<tran_CalendarOpen*>(transaction);
    if (!open) {
        qWarning("Input argument '%s' equal nullptr!", transaction ? "tran" : "transaction");
        return;
    }
    const bool success = transaction->isSuccess()
        || (transaction->responseCode() == 500 && transaction->responseText() == AlreadyOpened);
    QVector<Transaction*> held;
    {
        QMutexLocker locker(&m_mutex);
        CalendarTransactions& entry = m_calendars[open->calendarView()];
        held = std::exchange(entry.waiting, {});
        if (success) {
            entry.opened = true;
            entry.started += held;
        }
    }
    if (!success) {
        breakAndDelete(held, transaction->responseCode(), transaction->responseText());
        return;
    }
    // In the order they were given, outside the lock (see exec()).
    for (Transaction* request : qAsConst(held)) {
        m_agent->startTransaction(request);
    }
}

void EventTransactionExecutor::closeCalendar(const QString& calendarName, Transaction* transaction)
{
    const QString view = commandView(calendarName);
    {
        QMutexLocker locker(&m_mutex);
        CalendarTransactions& entry = m_calendars[view];
        entry.started.removeOne(transaction);
        if (!entry.started.isEmpty() || !entry.waiting.isEmpty()) {
            return;
        }
        entry.opened = false;
        if (!isConnected()) {
            return;
        }
    }
    m_agent->startTransaction(
        new tran_CalendarClose(view, this, [this](Transaction* close) { onCalendarCloseFinish(close); }));
}

void EventTransactionExecutor::onCalendarCloseFinish(Transaction* transaction)
{
    auto* close = dynamic_cast<tran_CalendarClose*>(transaction);
    if (!close) {
        qWarning("Input argument '%s' equal nullptr!", transaction ? "tran" : "transaction");
        return;
    }
    QMutexLocker locker(&m_mutex);
    if (!transaction->isSuccess()) {
        m_calendars[close->calendarView()].opened = true;
    }
}

void EventTransactionExecutor::onConnect()
{
    QMutexLocker locker(&m_mutex);
    for (auto& entry : m_calendars) {
        entry.opened = false;
    }
}
