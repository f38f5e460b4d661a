#pragma once

// The chat view models' value and pointer types under the names their signals and QML use.

namespace ChatViewModels {

/// Once at start-up, on the GUI thread; again does no harm.
void registerMetaTypes();

} // namespace ChatViewModels
