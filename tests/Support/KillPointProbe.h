#pragma once

// A look at the database file at the kill point of the offline journal: for the tests that a
// change's object and its journal row are committed together, so that a crash between the
// two writes keeps neither.

#include "Database/OfflineChangeReplay.h"

#include <QStringList>

#include <functional>

namespace JournalTest {

/// While it lives, every change journalled on the thread that passes the kill point (its
/// object written, its journal row not yet, inside their one transaction) runs @p committed
/// there, which reads what a connection of the test's own sees of the database file then.
/// Ends the kill point when it goes; one probe at a time.
class KillPointProbe
{
public:
    explicit KillPointProbe(std::function<QStringList()> committed)
    {
        OfflineJournal::setKillPoint([this, committed = std::move(committed)]() {
            ++m_passed;
            m_seen = committed();
        });
    }
    ~KillPointProbe() { OfflineJournal::setKillPoint({}); }
    KillPointProbe(const KillPointProbe&) = delete;
    KillPointProbe& operator=(const KillPointProbe&) = delete;

    /// How often a change passed the kill point.
    int passed() const { return m_passed; }
    /// What @p committed read at the last pass.
    QStringList seen() const { return m_seen; }

private:
    int m_passed = 0;
    QStringList m_seen;
};

} // namespace JournalTest
