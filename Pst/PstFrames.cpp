#include "PstFrames.h"

#include <QtEndian>

namespace PstFrames {

namespace {

void appendField(QByteArray& out, const QByteArray& bytes)
{
    char length[4];
    qToBigEndian(quint32(bytes.size()), length);
    out.append(length, 4);
    out.append(bytes);
}

/// The length at @p at of @p buffer, when its four bytes are there.
bool lengthAt(const QByteArray& buffer, int at, quint32& length)
{
    if (buffer.size() - at < 4) {
        return false;
    }
    length = qFromBigEndian<quint32>(buffer.constData() + at);
    return true;
}

} // namespace

QByteArray folderFrame(const QString& folder)
{
    QByteArray out(1, char(Kind::Folder));
    appendField(out, folder.toUtf8());
    appendField(out, QByteArray());
    return out;
}

QByteArray messageFrame(const QString& folder, const QByteArray& text)
{
    QByteArray out(1, char(Kind::Message));
    out.reserve(9 + folder.size() * 3 + text.size());
    appendField(out, folder.toUtf8());
    appendField(out, text);
    return out;
}

Reader::Step Reader::next(Frame& frame)
{
    if (m_broken) {
        return Step::Broken;
    }
    // Frames already handed out are dropped once they fill more than half the buffer.
    if (m_position > 0 && m_position >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_position);
        m_position = 0;
    }
    if (m_position >= m_buffer.size()) {
        return Step::NeedMore;
    }
    const char kind = m_buffer.at(m_position);
    if (kind != char(Kind::Folder) && kind != char(Kind::Message)) {
        m_broken = true;
        return Step::Broken;
    }
    quint32 nameLength = 0;
    if (!lengthAt(m_buffer, m_position + 1, nameLength)) {
        return Step::NeedMore;
    }
    if (nameLength > MaxNameBytes) {
        m_broken = true;
        return Step::Broken;
    }
    const int textAt = m_position + 5 + int(nameLength);
    quint32 textLength = 0;
    if (!lengthAt(m_buffer, textAt, textLength)) {
        return Step::NeedMore;
    }
    if (textLength > MaxTextBytes || (kind == char(Kind::Folder) && textLength != 0)) {
        m_broken = true;
        return Step::Broken;
    }
    if (qint64(m_buffer.size()) - (textAt + 4) < qint64(textLength)) {
        return Step::NeedMore;
    }
    frame.kind = Kind(kind);
    frame.folder = QString::fromUtf8(m_buffer.constData() + m_position + 5, int(nameLength));
    frame.text = m_buffer.mid(textAt + 4, int(textLength));
    m_position = textAt + 4 + int(textLength);
    return Step::Frame;
}

} // namespace PstFrames
