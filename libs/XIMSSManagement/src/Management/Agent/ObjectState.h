#pragma once

namespace Kestrune::Environment {

/// The synchronisation state that every journalled record keeps in its
/// "ObjectState" column.
enum ObjectState : int {
    osNone = 0, ///< not set (a new record)
    osNew = 1, ///< created locally, not yet on the server
    osRemoved = 2, ///< removed locally, not yet on the server
    osChanged = 3, ///< changed locally, change journalled
    osWaitServer = 4, ///< confirmed earlier; a fresh server listing is awaited
    osSynced = 5, ///< in step with the server
    osNeedSyncServer = 6, ///< must be confirmed by the next server listing
    osIgnoreSync = 7, ///< exists only locally
    osError = 8, ///< the server refused the last journalled change
};

} // namespace Kestrune::Environment
