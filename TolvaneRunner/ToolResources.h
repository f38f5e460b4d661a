#pragma once

/// Registers the tool's resource bundle (style sheet, icons, fonts); safe to call more than once.
void initTolvaneRunnerResources();
