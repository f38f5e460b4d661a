#pragma once

#include <QString>

class QWidget;

/// Handing a downloaded file (a mail attachment, a file of the storage) to the desktop: one
/// rule for every module. A file that may run code (a program, a script, a launcher, by its
/// name, its content or its executable bit) is opened only after the user says so.
namespace DownloadedFileOpener {

enum class Outcome { Opened, Declined, Failed };

/// Whether the desktop might run code when handed @p path.
bool mayRunCode(const QString& path);

/// Hands @p path to the desktop; for a file that may run code, only after a question titled
/// @p title. A failure to open is told in a message box.
Outcome open(const QString& path, const QString& title, QWidget* parent = nullptr);

/// The question alone: whether the user wants the program @p path opened.
bool askToRun(const QString& path, const QString& title, QWidget* parent = nullptr);
/// The opening alone, without a question; a failure is told in a message box.
bool openUnasked(const QString& path, QWidget* parent = nullptr);

} // namespace DownloadedFileOpener
