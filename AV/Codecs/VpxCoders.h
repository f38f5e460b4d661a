#pragma once

#include "AV/Codecs/Codec.h"
#include "AV/Codecs/IVideoEncoder.h"

#include <memory>

namespace AV {

/// The largest width and height a call's video takes, sent or received: larger frames are
/// refused before anything is allocated for them.
constexpr int MaxVideoDimension = 4096;

/// Whether @p size is a frame size the media stack takes (1 to MaxVideoDimension each way).
bool isAcceptedVideoSize(const QSize& size);

/// The bytes of an I420 frame of @p size: the Y plane and two chroma planes of
/// (width + 1) / 2 x (height + 1) / 2.
int i420FrameSize(const QSize& size);

/// VP8 through libvpx, tuned for calls: constant bit rate, one pass, real-time deadline, no
/// look-ahead, error-resilient frames, one encoder thread below 1280 x 720, key frames only
/// at the start and on request. Frames shorter than the resolution needs are
/// refused through error(); odd sizes are padded to even ones by repeating the last column
/// and row. VP9 passes the type check but has no coder here (the encoder is then invalid).
class VpxEncoder : public IVideoEncoder
{
    Q_OBJECT

public:
    VpxEncoder(Codec::Type type, const QSize& resolution, unsigned bitrate, QObject* parent = nullptr);
    ~VpxEncoder() override;

    /// The encoder threads for a frame of @p resolution on a machine with @p hardwareThreads.
    static unsigned threadCount(const QSize& resolution, int hardwareThreads);
    /// The threads this encoder was configured with.
    unsigned threads() const;
    /// Whether its frames are coded to survive the loss of others.
    bool isErrorResilient() const;

protected:
    void encodeInternal(const QByteArray& frame, bool keyframe) override;

private:
    bool createCodec(const QSize& resolution, unsigned bitrate);
    bool imageAllocate(const QSize& resolution);
    bool setConfig(const QSize& resolution, unsigned bitrate);
    bool initCodec();

    struct Private;
    std::unique_ptr<Private> d;
};

/// VP8 through libvpx: whole frames in, I420 out. A key frame that announces a size above
/// MaxVideoDimension is refused through error() before libvpx sees it.
class VpxDecoder : public IVideoDecoder
{
    Q_OBJECT

public:
    explicit VpxDecoder(Codec::Type type, QObject* parent = nullptr);
    ~VpxDecoder() override;

    void decode(const QByteArray& frame) override;

private:
    bool initCodec();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace AV
