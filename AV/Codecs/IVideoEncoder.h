#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>

namespace AV {

/// A video encoder of the media stack: I420 frames of one resolution in (the Y, U and V
/// planes packed without row padding), one coded frame each out through encoded(). The
/// first frame is a key frame, and the next one after generateKeyframe(). Used on one thread
/// (the call's video thread); connect its signals directly.
class IVideoEncoder : public QObject
{
    Q_OBJECT

public:
    ~IVideoEncoder() override;

    /// False when the encoder's set-up failed: it then produces nothing.
    bool isValid() const { return m_valid; }
    void encode(const QByteArray& frame);
    void generateKeyframe() { m_keyframeRequested = true; }
    QSize resolution() const { return m_resolution; }
    unsigned bitrate() const { return m_bitrate; }

Q_SIGNALS:
    void encoded(const QByteArray& encodedData);
    void error(int errorCode, const QString& errorText);

protected:
    IVideoEncoder(const QSize& resolution, unsigned bitrate, QObject* parent);
    void setValid(bool valid) { m_valid = valid; }
    virtual void encodeInternal(const QByteArray& frame, bool keyframe) = 0;

private:
    bool m_valid = false;
    bool m_keyframeRequested = true;
    QSize m_resolution;
    unsigned m_bitrate;
};

/// A video decoder of the media stack: one whole coded frame in, one I420 frame out through
/// decoded(). Used on one thread; connect its signals directly.
class IVideoDecoder : public QObject
{
    Q_OBJECT

public:
    ~IVideoDecoder() override;

    virtual void decode(const QByteArray& frame) = 0;
    /// False when the decoder's set-up failed: it then produces nothing.
    bool isValid() const { return m_valid; }

Q_SIGNALS:
    void decoded(const QByteArray& decodedData);
    void error(int errorCode, const QString& errorText);

protected:
    explicit IVideoDecoder(QObject* parent);
    void setValid(bool valid) { m_valid = valid; }

private:
    bool m_valid = false;
};

} // namespace AV
