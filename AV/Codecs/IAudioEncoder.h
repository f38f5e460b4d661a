#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace AV {

/// An audio encoder of the media stack: one block of PCM in its own format in, one coded
/// payload out through encoded(). Used on one thread (the call's audio thread); connect its
/// signals directly.
class IAudioEncoder : public QObject
{
    Q_OBJECT

public:
    ~IAudioEncoder() override;

    virtual void encode(const QByteArray& pcm) = 0;
    virtual void setBitrate(unsigned bitrate) = 0;
    /// False when the encoder's set-up failed: it then produces nothing.
    bool isValid() const { return m_valid; }

Q_SIGNALS:
    /// @p duration is the length of the coded audio in milliseconds.
    void encoded(const QByteArray& encodedData, unsigned duration);
    void error(int errorCode, const QString& errorText);

protected:
    IAudioEncoder(unsigned bitrate, QObject* parent);
    void setValid(bool valid) { m_valid = valid; }

private:
    bool m_valid = false;
    unsigned m_bitrate;
};

} // namespace AV
