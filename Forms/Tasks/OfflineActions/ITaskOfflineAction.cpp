/*
 * Carries the state shared by the task actions: a completion promise, the view change currently
 * shown, and a journal row with the last error. A run reports through setException(), which
 * classifies the failure before passing it to the promise, and then finish(), which wakes those
 * watching future(). For another run, reset() comes first and future() must be taken again. The
 * view change is independent of the promise, so a failure leaves it shown until revertViewFirst()
 * is called.
 */
#include "Forms/Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Forms/Tasks/OfflineActions/TaskActionHost.h"

#include "LibAssertion/Assert.h"
#include "Transactions/XimssOperationException.h"

#include <QMessageLogger>

#include <cstring>

namespace {

// Returns a pointer into the argument, so nothing is allocated: "/src/Tasks/A.cpp" gives "A.cpp",
// and a path without a slash comes back whole.
const char* baseName(const char* file)
{
    if (!file) {
        return nullptr;
    }
    const char* slash = std::strrchr(file, '/');
    return slash ? slash + 1 : file;
}

// QMessageLogger keeps the pointers it is given, so the strings in loc must outlive it; those from
// TASK_ACTION_LOC are static.
QMessageLogger loggerAt(const Kestrune::LoggerSourceLoc& loc)
{
    return QMessageLogger(baseName(loc.file), loc.line, loc.function);
}

} // namespace

ITaskOfflineAction::ITaskOfflineAction(const QString& uuid, const QString& name, QObject* parent)
    : QObject(parent)
    , m_uuid(uuid)
    , m_actionName(name)
    , m_completion(std::make_unique<LibCore::QPromise<void>>())
    , m_change(QSharedPointer<OfflineChange>::create())
{
    LibAssertion::Assert(!uuid.isEmpty(), "!uuid.isEmpty()", LIBASSERTION_LOCATION);
    m_change->setCommand(name);
}

void ITaskOfflineAction::setOfflineChange(QSharedPointer<OfflineChange> change)
{
    if (change) {
        m_change = std::move(change);
    }
}

// The completion's own destructor cancels and finishes it when it is still open.
ITaskOfflineAction::~ITaskOfflineAction() = default;

void ITaskOfflineAction::applyViewChange(std::unique_ptr<IViewFirst> change)
{
    // A change held before is destroyed here without being reverted.
    m_viewChange = std::move(change);
    if (m_viewChange) {
        m_viewChange->apply();
    }
}

void ITaskOfflineAction::revertViewFirst()
{
    if (m_viewChange) {
        m_viewChange->revert();
        // Dropping the change makes a second call do nothing.
        m_viewChange.reset();
    }
}

QFuture<void> ITaskOfflineAction::future() const
{
    return m_completion->future();
}

void ITaskOfflineAction::reset()
{
    // The new promise is in place before the old one is destroyed, so a watcher woken by that
    // already gets the new one from future(). The fatal flag and the row's error stay as the last
    // run left them.
    auto replaced = std::exchange(m_completion, std::make_unique<LibCore::QPromise<void>>());
    replaced.reset();
}

void ITaskOfflineAction::finish()
{
    m_completion->finish();
}

void ITaskOfflineAction::setException(const QException& error)
{
    if (const auto* failure = dynamic_cast<const Exceptions::XimssOperationException*>(&error)) {
        const TransactionErrorInfo& info = failure->error();
        const QString operation = QStringLiteral("Operation: '%1', Reason: '%2'").arg(info.name(), info.responseText());
        if (info.isBreakNetworkError()) {
            // Offline, or the connection went: expected, and the action runs again once the
            // lists are read after the next sign-in.
            infoln(QStringLiteral("Calendar operation interrupted; it runs again once connected."), TASK_ACTION_LOC);
            infoln(operation, TASK_ACTION_LOC);
        } else {
            critln(QStringLiteral("Calendar operation failed!"), TASK_ACTION_LOC);
            critln(operation, TASK_ACTION_LOC);
        }
        // The latest request failure decides: a 499 clears the flag, a later 500 sets it again,
        // though the promise keeps the first exception.
        m_fatal = !info.isBreakNetworkError();
        m_change->setErrorInfo(info);
    } else if (m_change->errorInfo().isEmpty()) {
        // Any other first failure is a lasting refusal (isFatal() stays true); after a server
        // failure the row keeps that one's error, as isFatal() keeps its value.
        m_change->setErrorInfo(TransactionErrorInfo(m_actionName));
    }
    m_completion->setException(error);
}

QString ITaskOfflineAction::logText(const QString& text) const
{
    // The three values are substituted in one pass, so a "%1" inside the text stays as it is.
    return QStringLiteral("[%1 (%2)]: %3").arg(m_actionName, m_uuid, text);
}

void ITaskOfflineAction::dbgln(const QString& text, Kestrune::LoggerSourceLoc loc) const
{
    loggerAt(loc).debug().noquote().nospace() << logText(text);
}

void ITaskOfflineAction::infoln(const QString& text, Kestrune::LoggerSourceLoc loc) const
{
    loggerAt(loc).info().noquote().nospace() << logText(text);
}

void ITaskOfflineAction::warnln(const QString& text, Kestrune::LoggerSourceLoc loc) const
{
    loggerAt(loc).warning().noquote().nospace() << logText(text);
}

void ITaskOfflineAction::critln(const QString& text, Kestrune::LoggerSourceLoc loc) const
{
    loggerAt(loc).critical().noquote().nospace() << logText(text);
}
