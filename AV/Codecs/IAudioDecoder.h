#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace AV {

/// An audio decoder of the media stack: one payload in, PCM in the coder's own format out
/// through decoded(). Used on one thread; connect its signals directly.
class IAudioDecoder : public QObject
{
    Q_OBJECT

public:
    ~IAudioDecoder() override;

    virtual void decode(const QByteArray& payload) = 0;
    /// Makes up @p lost frames of audio that never came, just before @p next (the payload that
    /// came after them), each through decoded(). A codec without concealment of its own does
    /// nothing; the speaker's queue then covers the gap.
    virtual void conceal(int lost, const QByteArray& next);
    /// False when the decoder's set-up failed: it then produces nothing.
    bool isValid() const { return m_valid; }

Q_SIGNALS:
    void decoded(const QByteArray& decodedData);
    void error(int errorCode, const QString& errorText);

protected:
    explicit IAudioDecoder(QObject* parent);
    void setValid(bool valid) { m_valid = valid; }

private:
    bool m_valid = false;
};

} // namespace AV
