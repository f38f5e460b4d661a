#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QSqlDriver>

#include <atomic>
#include <mutex>

/// The cancellation state of one background selector, shared by the selector and
/// its owner. The thread pool deletes a selector when its run ends, so an owner
/// keeps this object (SelectorBase::cancellation()) rather than the selector: it
/// stays valid after the selector is gone, and cancelling then does nothing.
class SelectorCancellation
{
public:
    /// Marks the selector cancelled and interrupts the statement that it runs, if any.
    /// Safe from any thread at any time.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    /// While attached, cancel() interrupts statements of @p driver's connection.
    /// The selector attaches around its query and detaches before the connection
    /// closes, under the same lock that cancel() takes. Removing a connection that is
    /// still in use deletes its driver (an account's databases removed while a search
    /// runs on one of their clones): the driver is watched, so a cancel after that
    /// interrupts nothing instead of calling into the deleted driver.
    void attach(QSqlDriver* driver);
    void detach();

    /// Attaches for the life of the scope.
    class Attachment
    {
    public:
        Attachment(SelectorCancellation& cancellation, QSqlDriver* driver)
            : m_cancellation(cancellation)
        {
            m_cancellation.attach(driver);
        }
        ~Attachment() { m_cancellation.detach(); }
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;

    private:
        SelectorCancellation& m_cancellation;
    };

private:
    std::atomic<bool> m_cancelled { false };
    std::mutex m_mutex;
    QPointer<QSqlDriver> m_driver;
};
