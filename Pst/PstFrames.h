#pragma once

// What the PST helper program (MaerlunePstHelper) tells the import: one frame per folder and
// per message, in the order the file is walked, on the helper's standard output.
//
// A frame is one kind byte ('F' a folder, 'M' a message), then the folder's full name and the
// message text, each as a 32-bit big-endian length and its bytes. The reader bounds every
// length, so a helper that writes nonsense ends the import instead of its memory.

#include <QByteArray>
#include <QString>

namespace PstFrames {

enum class Kind : char { Folder = 'F', Message = 'M' };

/// Longest folder name in UTF-8 bytes and longest message text that a frame may carry.
constexpr quint32 MaxNameBytes = 64 * 1024;
constexpr quint32 MaxTextBytes = 512 * 1024 * 1024;

struct Frame
{
    Kind kind = Kind::Folder;
    /// The folder's full name; for a message, the full name of its folder.
    QString folder;
    /// The message's RFC 822 text (empty for a folder).
    QByteArray text;
};

/// The frame of a folder, and the frame of a message of the folder @p folder.
QByteArray folderFrame(const QString& folder);
QByteArray messageFrame(const QString& folder, const QByteArray& text);

/// Cuts frames out of the bytes that arrive, in pieces of any size.
class Reader
{
public:
    enum class Step { Frame, NeedMore, Broken };

    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    /// The next whole frame into @p frame; NeedMore until its last byte has come; Broken (for
    /// good) on an unknown kind or a length beyond its bound.
    [[nodiscard]] Step next(Frame& frame);
    /// Whether bytes of an unfinished frame are left.
    bool hasPartialFrame() const { return m_position < m_buffer.size(); }

private:
    QByteArray m_buffer;
    int m_position = 0;
    bool m_broken = false;
};

} // namespace PstFrames
