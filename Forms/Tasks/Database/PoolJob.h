#pragma once

// The task module's jobs run through the shared pool hand-over of LibCore.

#include "LibCore/RunOnPool.h"

namespace TasksUi {

using LibCore::RunOnPool;

} // namespace TasksUi
