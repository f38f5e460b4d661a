/*
 * Interrupts a running statement from another thread through a mutex-guarded driver pointer.
 */
#include "Models/SelectorCancellation.h"

void SelectorCancellation::cancel()
{
    // Set before locking, so a run that attaches later sees it.
    m_cancelled = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (QSqlDriver* driver = m_driver.data()) {
        driver->cancelQuery();
    }
}

void SelectorCancellation::attach(QSqlDriver* driver)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_driver = driver;
}

void SelectorCancellation::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_driver = nullptr;
}
