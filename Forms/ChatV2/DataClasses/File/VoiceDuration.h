#pragma once

// The length of a voice message's file, read from its own header: a RIFF/WAVE header (the
// recorder writes WAV files), or for an Ogg file (Opus or Vorbis, as other clients send voice
// messages) the identification header and the granule position of its last page. What a row
// shows while the shared player does not hold it. The attachment JSON of the chat service
// carries no length, so only a file on this machine (the sender's recording, a downloaded copy)
// tells it.

#include <QFuture>
#include <QString>

#include <optional>

namespace VoiceDuration {

/// The playing time of the WAV or Ogg (Opus, Vorbis) file at @p path in milliseconds; empty
/// when there is no such file, it is neither, or its header names no rate or no data. Reads at
/// most the first 64 KiB, and of an Ogg file also the last 64 KiB.
[[nodiscard]] std::optional<qint64> ofFile(const QString& path);
/// ofFile() on a thread of the global pool, for the GUI thread: a file may be slow to read (a
/// network folder, a pipe in its place).
[[nodiscard]] QFuture<std::optional<qint64>> ofFileLater(const QString& path);

} // namespace VoiceDuration
