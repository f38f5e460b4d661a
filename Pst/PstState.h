#pragma once

#include <QMetaType>

namespace Pst {

/// The states of a PST import: the import thread reports Processing, Finished, Failed and
/// Stopped; the dialog sets the others itself.
enum State {
    Initial = 0, ///< nothing chosen yet
    FileSelected = 1, ///< a PST file has been chosen
    Processing = 2, ///< converting or importing
    Finished = 3, ///< the import ended normally
    WrongPassword = 4, ///< the typed password does not match the file's
    Failed = 5, ///< the import could not be done
    Stopped = 6, ///< the user stopped the import
};

} // namespace Pst

Q_DECLARE_METATYPE(Pst::State)
