#pragma once

// The length of a voice message's file, read from its RIFF/WAVE header (the recorder writes
// WAV files): what a row shows while the shared player does not hold it. The attachment JSON of
// the chat service carries no length, so only a file on this machine (the sender's recording,
// a downloaded copy) tells it.

#include <QString>

#include <optional>

namespace WaveDuration {

/// The playing time of the WAV file at @p path in milliseconds; empty when there is no such
/// file, it is no WAV file, or its header names no byte rate or no data. Reads at most the
/// first 64 KiB.
[[nodiscard]] std::optional<qint64> ofFile(const QString& path);

} // namespace WaveDuration
