#include "Calendar/Commands/EventTransactionExecutor.h"

#include "Agent/XIMSSAgent.h"
#include "Calendar/Commands/CalendarRequests.h"
#include "Transactions/OwnThread.h"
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
    : EventTransactionExecutor(agent, QStringLiteral("2"), Bookkeeping::Account, parent)
{
}

EventTransactionExecutor::EventTransactionExecutor(
    XIMSSAgent* agent, QString handleSuffix, Bookkeeping bookkeeping, QObject* parent)
    : QObject(parent)
    , m_agent(agent)
    , m_handleSuffix(std::move(handleSuffix))
    , m_bookkeeping(bookkeeping)
{
}

EventTransactionExecutor::~EventTransactionExecutor()
{
    // Requests still waiting for an open were never started: they go without their callbacks.
    for (auto& entry : m_calendars) {
        qDeleteAll(entry.waiting);
    }
}

QString EventTransactionExecutor::calendarHandle(const QString& calendarName, const QString& suffix)
{
    return Kestrune::Mail::Mailbox::fetchViewName(calendarName) + suffix;
}

QString EventTransactionExecutor::commandView(const QString& calendarName)
{
    return calendarHandle(calendarName, QStringLiteral("2"));
}

QString EventTransactionExecutor::handleOf(const QString& calendarName) const
{
    return calendarHandle(calendarName, m_handleSuffix);
}

bool EventTransactionExecutor::isConnected() const
{
    // A run leaves a request given while the account is away to the transaction manager,
    // which sends it once connected or ends it when the connection is given up.
    if (m_bookkeeping == Bookkeeping::OneRun) {
        return true;
    }
    const XIMSSAgent* agent = m_agent.data();
    return agent && agent->state() == XIMSSAgent::Authorized;
}

void EventTransactionExecutor::breakAndDelete(const QVector<Transaction*>& transactions, int code, const QString& text)
{
    for (Transaction* transaction : transactions) {
        transaction->breakTransaction(code, text);
        delete transaction;
    }
}

void EventTransactionExecutor::start(const QVector<Transaction*>& transactions)
{
    if (m_bookkeeping == Bookkeeping::Account) {
        XIMSSAgent* agent = m_agent.data();
        for (Transaction* transaction : transactions) {
            if (agent) {
                agent->startTransaction(transaction);
            } else {
                // The account is going away: nothing will send or complete the request.
                delete transaction;
            }
        }
        return;
    }
    // A run starts each step from its own thread, whichever thread ended the step before.
    onOwnThread(this, [this, transactions]() {
        if (!m_agent) {
            // Never started: nothing else will free them, and nothing waits for them now.
            qDeleteAll(transactions);
            endRun(false);
            return;
        }
        for (Transaction* transaction : transactions) {
            m_agent->startTransaction(transaction);
        }
    });
}

void EventTransactionExecutor::endRun(bool closed)
{
    if (m_onEnd) {
        std::exchange(m_onEnd, {})(closed);
    }
    deleteLater();
}

void EventTransactionExecutor::exec(const QString& calendarName, Transaction* transaction)
{
    if (!transaction) {
        return;
    }
    // Decided under the lock, started after it: a start may complete the request at once (a
    // transaction manager that is stopping), and its callback comes back here.
    Transaction* open = nullptr;
    bool connected = false;
    bool startNow = false;
    {
        QMutexLocker locker(&m_mutex);
        connected = isConnected();
        if (connected) {
            const QString view = handleOf(calendarName);
            CalendarTransactions& entry = m_calendars[view];
            entry.calendarName = calendarName;
            if (entry.opened && !entry.closing) {
                entry.started.append(transaction);
                startNow = true;
            } else {
                entry.waiting.append(transaction);
                if (!entry.opening && !entry.closing) {
                    entry.opening = true;
                    open = new tran_CalendarOpen(
                        calendarName, view, this, [this](Transaction* finished) { onCalendarOpenFinish(finished); });
                }
            }
        }
    }
    if (connected) {
        // The first step of a run is started here, on the caller's thread, as every other. A
        // request that waits for an open or a close on its way is started when that ends.
        XIMSSAgent* agent = m_agent.data();
        Transaction* first = open ? open : startNow ? transaction : nullptr;
        if (agent && first) {
            agent->startTransaction(first);
        }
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
    // A calendar that an earlier run of this session left open (its client ended before the
    // close) is open for this one too: not a failed step.
    const bool alreadyOpened = transaction->responseCode() == 500 && transaction->responseText() == AlreadyOpened;
    if (m_onStep && !alreadyOpened) {
        m_onStep(transaction);
    }
    const bool success = transaction->isSuccess() || alreadyOpened;
    // A run sends its request whatever became of the open.
    const bool proceed = success || m_bookkeeping == Bookkeeping::OneRun;
    QVector<Transaction*> held;
    {
        QMutexLocker locker(&m_mutex);
        CalendarTransactions& entry = m_calendars[open->calendarView()];
        entry.opening = false;
        held = std::exchange(entry.waiting, {});
        if (success) {
            entry.opened = true;
        }
        if (proceed) {
            entry.started += held;
        }
    }
    if (!proceed) {
        breakAndDelete(held, transaction->responseCode(), transaction->responseText());
        return;
    }
    // In the order they were given, outside the lock (see exec()).
    start(held);
}

void EventTransactionExecutor::closeCalendar(const QString& calendarName, Transaction* transaction)
{
    const QString view = handleOf(calendarName);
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
        entry.closing = true;
    }
    start({ new tran_CalendarClose(view, this, [this](Transaction* close) { onCalendarCloseFinish(close); }) });
}

void EventTransactionExecutor::onCalendarCloseFinish(Transaction* transaction)
{
    auto* close = dynamic_cast<tran_CalendarClose*>(transaction);
    if (!close) {
        qWarning("Input argument '%s' equal nullptr!", transaction ? "tran" : "transaction");
        return;
    }
    // Requests given while the close was on its way open the calendar again now.
    QVector<Transaction*> next;
    {
        QMutexLocker locker(&m_mutex);
        CalendarTransactions& entry = m_calendars[close->calendarView()];
        entry.closing = false;
        if (!transaction->isSuccess()) {
            entry.opened = true;
        }
        if (!entry.waiting.isEmpty() && !entry.opening && m_bookkeeping == Bookkeeping::Account) {
            if (entry.opened) {
                next = std::exchange(entry.waiting, {});
                entry.started += next;
            } else {
                entry.opening = true;
                next << new tran_CalendarOpen(entry.calendarName, close->calendarView(), this,
                    [this](Transaction* finished) { onCalendarOpenFinish(finished); });
            }
        }
    }
    if (!next.isEmpty()) {
        start(next);
    }
    if (m_bookkeeping == Bookkeeping::OneRun) {
        if (m_onStep) {
            m_onStep(transaction);
        }
        onOwnThread(this, [this]() { endRun(true); });
    }
}

void EventTransactionExecutor::onConnect()
{
    QMutexLocker locker(&m_mutex);
    for (auto& entry : m_calendars) {
        entry.opened = false;
        entry.opening = false;
        entry.closing = false;
    }
}

void EventTransactionExecutor::run(XIMSSAgent& agent, const QString& calendarName, const QString& handleSuffix,
    const RequestFactory& makeOperation, StepCallback onStep, EndCallback onEnd)
{
    auto* executor = new EventTransactionExecutor(&agent, handleSuffix, Bookkeeping::OneRun, nullptr);
    executor->m_onStep = std::move(onStep);
    executor->m_onEnd = std::move(onEnd);
    // Requests in flight when the account goes never complete: the run ends with it, and an
    // answer that still came would find the executor gone.
    connect(&agent, &QObject::destroyed, executor, [executor]() { executor->endRun(false); });
    Transaction* operation = makeOperation(executor, [executor, calendarName](Transaction* finished) {
        if (executor->m_onStep) {
            executor->m_onStep(finished);
        }
        executor->closeCalendar(calendarName, finished);
    });
    executor->exec(calendarName, operation);
}
