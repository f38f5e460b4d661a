#pragma once

#include <QMetaType>

namespace Kestrune::Environment {

/// The synchronisation state that every journalled record (folders, messages, contacts,
/// events, files, mail rules, server preferences) keeps in its "ObjectState" column.
enum ObjectState : int {
    osNone = 0, ///< not set (a new record)
    osNew = 1, ///< created locally, not yet on the server
    osRemoved = 2, ///< removed locally, not yet removed on the server
    osChanged = 3, ///< changed locally, change journalled and not yet on the server
    osWaitServer = 4, ///< stored and confirmed earlier; a fresh server listing is awaited
    osSynced = 5, ///< in step with the server
    osNeedSyncServer = 6, ///< to be confirmed by the next listing; left over means gone on the server
    osIgnoreSync = 7, ///< exists only locally, never synchronised
    osError = 8 ///< the server refused the last journalled change
};

} // namespace Kestrune::Environment

Q_DECLARE_METATYPE(Kestrune::Environment::ObjectState)
