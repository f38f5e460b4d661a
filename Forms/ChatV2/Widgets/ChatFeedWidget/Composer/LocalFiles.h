#pragma once

#include <QString>

namespace ComposerFiles {
/// True for an existing regular file (a link to one counts); false for folders, sockets,
/// pipes, devices and missing paths: only such files may be attached.
bool isRegularFile(const QString& path);
} // namespace ComposerFiles
