/*
 * Encodes and decodes VP8 with libvpx, exchanging packed I420 frames with the rest of the stack.
 * Each constructor sets up its codec and marks the object valid only if all steps succeed; after
 * that one frame goes in per call and the result leaves through a signal. Both directions check
 * sizes before libvpx works on a frame, and share i420FrameSize() for the buffer layout. The flags
 * in the Private structures tell the destructors what has to be released.
 */
#include "AV/Codecs/VpxCoders.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QThread>

#include <cstring>

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

namespace AV {

// The upper limit also keeps the int arithmetic on frame sizes in range: 4096 x 4096 needs
// 25,165,824 bytes.
bool isAcceptedVideoSize(const QSize& size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= MaxVideoDimension
        && size.height() <= MaxVideoDimension;
}

int i420FrameSize(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0) {
        return 0;
    }
    // Chroma sizes round up: 5 x 3 needs 15 bytes of Y and two planes of 3 x 2, 27 in all.
    return size.width() * size.height() + 2 * ((size.width() + 1) / 2) * ((size.height() + 1) / 2);
}

namespace {

QString errorText(vpx_codec_ctx_t* context)
{
    const char* detail = vpx_codec_error_detail(context);
    // libvpx has a detail text only for some errors; the general one stands in when it is null.
    return QString::fromUtf8(detail ? detail : vpx_codec_error(context));
}

/// Copies a packed I420 frame of @p size into one of even width and height, repeating the
/// last column and row.
QByteArray padToEven(const QByteArray& frame, const QSize& size)
{
    const int width = size.width();
    const int height = size.height();
    // Adding one and clearing the lowest bit rounds up: 5 becomes 6, and 6 stays 6.
    const QSize even((width + 1) & ~1, (height + 1) & ~1);
    QByteArray padded(i420FrameSize(even), '\0');
    const auto* in = reinterpret_cast<const uchar*>(frame.constData());
    auto* out = reinterpret_cast<uchar*>(padded.data());
    const auto copyPlane = [](const uchar* source, int w, int h, uchar* target, int tw, int th) {
        for (int y = 0; y < th; ++y) {
            // Rows past the end of the source read its last row again.
            const uchar* row = source + qMin(y, h - 1) * w;
            std::memcpy(target + y * tw, row, size_t(w));
            // The target is at most one column wider, so a single repeated byte fills the row.
            if (tw > w) {
                target[y * tw + w] = row[w - 1];
            }
        }
    };
    copyPlane(in, width, height, out, even.width(), even.height());
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    in += width * height;
    out += even.width() * even.height();
    // The chroma planes need no padding: 5 x 3 and 6 x 4 both have planes of 3 x 2. Only their
    // offsets differ, because the Y plane before them has grown.
    copyPlane(in, cw, ch, out, cw, ch);
    copyPlane(in + cw * ch, cw, ch, out + cw * ch, cw, ch);
    return padded;
}

} // namespace

struct VpxEncoder::Private
{
    vpx_codec_iface_t* interface = nullptr;
    vpx_codec_ctx_t context {};
    vpx_codec_enc_cfg_t config {};
    vpx_image_t image {};
    bool imageAllocated = false;
    bool contextInitialised = false;
    // Presentation time of the next frame in ticks. libvpx requires it to rise with each frame, so
    // it must not be reset while the context lives.
    vpx_codec_pts_t frameCounter = 0;
};

VpxEncoder::VpxEncoder(Codec::Type type, const QSize& resolution, unsigned bitrate, QObject* parent)
    : IVideoEncoder(resolution, bitrate, parent)
    , d(std::make_unique<Private>())
{
    LIB_ASSERT(type == Codec::vp8 || type == Codec::vp9, "VpxEncoder only supports vp8 and vp9 codecs!");
    if (type == Codec::vp8) {
        d->interface = vpx_codec_vp8_cx();
    }
    if (!d->interface) {
        return;
    }
    // Must come before createCodec(), which casts the sizes to unsigned: a width of -1 would turn
    // into a huge one.
    if (!isAcceptedVideoSize(resolution)) {
        qCritical() << "VPX encoder refuses the resolution" << resolution;
        return;
    }
    setValid(createCodec(resolution, bitrate));
}

VpxEncoder::~VpxEncoder()
{
    // Set-up can stop between the two steps, so each resource has its own flag.
    if (d->imageAllocated) {
        vpx_img_free(&d->image);
    }
    if (d->contextInitialised) {
        vpx_codec_destroy(&d->context);
    }
}

unsigned VpxEncoder::threadCount(const QSize& resolution, int hardwareThreads)
{
    // Below 1280 x 720 one thread encodes a frame in a fraction of its 33 ms; a second one
    // spent most of its time spinning, waiting for the rows of the first.
    const qint64 pixels = qint64(resolution.width()) * resolution.height();
    // 1280 x 720 is 921,600 pixels, the first count to pass, and 720 x 1280 passes as well. The
    // machine must also offer at least five threads.
    if (pixels > 921599 && hardwareThreads > 4) {
        return 2;
    }
    return 1;
}

unsigned VpxEncoder::threads() const
{
    // Zero if the constructor stopped before setConfig().
    return d->config.g_threads;
}

bool VpxEncoder::isErrorResilient() const
{
    return d->config.g_error_resilient != 0;
}

bool VpxEncoder::createCodec(const QSize& resolution, unsigned bitrate)
{
    // The order matters: initCodec() reads the configuration that setConfig() fills. Whatever a
    // failed step leaves behind is released by the destructor.
    return imageAllocate(resolution) && setConfig(resolution, bitrate) && initCodec();
}

bool VpxEncoder::imageAllocate(const QSize& resolution)
{
    // The image is a descriptor only: encodeInternal() points its planes at each frame.
    if (!vpx_img_alloc(&d->image, VPX_IMG_FMT_I420, unsigned(resolution.width()), unsigned(resolution.height()), 1)) {
        qCritical() << "VPX encoder image allocate error";
        return false;
    }
    d->imageAllocated = true;
    return true;
}

bool VpxEncoder::setConfig(const QSize& resolution, unsigned bitrate)
{
    // Fills the whole structure, so it has to precede the settings below.
    if (vpx_codec_enc_config_default(d->interface, &d->config, 0) != VPX_CODEC_OK) {
        return false;
    }
    d->config.g_threads = threadCount(resolution, QThread::idealThreadCount());
    d->config.g_w = unsigned(resolution.width());
    d->config.g_h = unsigned(resolution.height());
    // libvpx takes kilobits per second: 500000 becomes 500, and a remainder below 1000 is dropped.
    d->config.rc_target_bitrate = bitrate / 1000;
    d->config.rc_end_usage = VPX_CBR;
    // Quantizers run from 0 (finest) to 63 (coarsest). The lower bound stops easy pictures from
    // using up bits for little visible gain; the upper one leaves rate control free to go as
    // coarse as it needs.
    d->config.rc_min_quantizer = 10;
    d->config.rc_max_quantizer = 63;
    // The encoder places no key frames by itself; later ones come from the flag that
    // encodeInternal() sets.
    d->config.kf_mode = VPX_KF_DISABLED;
    // A lost packet spoils the frames that refer to the damaged one only, not the whole run
    // until the next key frame; no frame waits for later ones.
    d->config.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
    d->config.g_lag_in_frames = 0;
    d->config.g_pass = VPX_RC_ONE_PASS;
    return true;
}

bool VpxEncoder::initCodec()
{
    const vpx_codec_err_t initResult = vpx_codec_enc_init(&d->context, d->interface, &d->config, 0);
    if (initResult != VPX_CODEC_OK) {
        qInfo() << "Vpx encoder init error:" << initResult << "(" << vpx_codec_err_to_string(initResult) << ")";
        return false;
    }
    // Set before the control call, so that the destructor also destroys the context when that call
    // fails.
    d->contextInitialised = true;
    qInfo() << "VPX encoder initialized successfully";
    const vpx_codec_err_t controlResult = vpx_codec_control(&d->context, VP8E_SET_CPUUSED, 0);
    if (controlResult != VPX_CODEC_OK) {
        qInfo() << "Vpx codec control error:" << controlResult << "(" << errorText(&d->context) << ")";
        return false;
    }
    qInfo() << "VPX encoder successfully configured";
    return true;
}

void VpxEncoder::encodeInternal(const QByteArray& frame, bool keyframe)
{
    if (!isValid()) {
        return;
    }
    const QSize size = resolution();
    // libvpx reads as many bytes as the resolution implies and does not know the buffer's length,
    // so a short frame would be read past its end. Extra bytes at the end of a longer frame are
    // ignored.
    if (frame.size() < i420FrameSize(size)) {
        qWarning() << "VPX encoder refuses a frame of" << frame.size() << "bytes for" << size;
        Q_EMIT error(VPX_CODEC_INVALID_PARAM, QStringLiteral("Frame shorter than its resolution"));
        return;
    }
    // The lowest bit of the combined value is set if either side is odd.
    const bool odd = (size.width() | size.height()) & 1;
    // libvpx lays out a wrapped I420 image with sides rounded up to even, so packed rows of 5
    // bytes would be read as rows of 6 and shear the picture. The local array also keeps the bytes
    // alive until the encoder has read them.
    const QByteArray input = odd ? padToEven(frame, size) : frame;
    vpx_image_t wrapped;
    // Wrapping copies nothing: the planes point into input. The cast is acceptable because the
    // encoder only reads the image.
    vpx_img_wrap(&wrapped, VPX_IMG_FMT_I420, unsigned(size.width()), unsigned(size.height()), 1,
        reinterpret_cast<unsigned char*>(const_cast<char*>(input.constData())));
    vpx_enc_frame_flags_t flags = 0;
    if (keyframe) {
        qInfo() << "VPX encoder generate key frame";
        flags |= VPX_EFLAG_FORCE_KF;
    }
    const vpx_codec_err_t result
        = vpx_codec_encode(&d->context, &wrapped, d->frameCounter++, 1, flags, VPX_DL_REALTIME);
    if (result != VPX_CODEC_OK) {
        const QString text = errorText(&d->context);
        qWarning() << "Vpx codec encode error:" << result << "(" << text << ")";
        Q_EMIT error(result, text);
        return;
    }
    QByteArray encodedFrame;
    vpx_codec_iter_t iterator = nullptr;
    // The iterator starts as null and libvpx advances it until no packet is left. Packets of other
    // kinds are skipped. The data belongs to the codec, so it is copied before the next call.
    // Without a frame packet, encoded() carries an empty array.
    while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&d->context, &iterator)) {
        if (packet->kind == VPX_CODEC_CX_FRAME_PKT) {
            encodedFrame.append(static_cast<const char*>(packet->data.frame.buf), int(packet->data.frame.sz));
        }
    }
    Q_EMIT encoded(encodedFrame);
}

struct VpxDecoder::Private
{
    vpx_codec_iface_t* interface = nullptr;
    vpx_codec_ctx_t context {};
    bool contextInitialised = false;
    // Kept between frames so that its memory can be reused. A receiver that stores the array
    // shares it, and the next frame's write then detaches, leaving the stored copy unchanged.
    QByteArray output;
};

VpxDecoder::VpxDecoder(Codec::Type type, QObject* parent)
    : IVideoDecoder(parent)
    , d(std::make_unique<Private>())
{
    LIB_ASSERT(type == Codec::vp8 || type == Codec::vp9, "VpxDecoder only supports vp8 and vp9 codecs!");
    if (type == Codec::vp8) {
        d->interface = vpx_codec_vp8_dx();
    }
    if (d->interface) {
        setValid(initCodec());
    }
}

VpxDecoder::~VpxDecoder()
{
    if (d->contextInitialised) {
        vpx_codec_destroy(&d->context);
    }
}

bool VpxDecoder::initCodec()
{
    vpx_codec_dec_cfg_t config {};
    config.threads = 1;
    // Zero means unknown: the size comes from the stream.
    config.w = 0;
    config.h = 0;
    if (vpx_codec_dec_init(&d->context, d->interface, &config, 0) != VPX_CODEC_OK) {
        qCritical() << "Vpx decoder init error:" << errorText(&d->context);
        return false;
    }
    d->contextInitialised = true;
    return true;
}

void VpxDecoder::decode(const QByteArray& frame)
{
    if (!isValid()) {
        return;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(frame.constData());
    vpx_codec_stream_info_t info {};
    // libvpx checks this field and refuses the structure if it is not set.
    info.sz = sizeof(info);
    // Peeking reads only the header, before the decoder allocates buffers for the announced size.
    // In VP8 only key frames carry a size, so other frames go straight on. Data that cannot be
    // peeked also goes on, and vpx_codec_decode() reports what is wrong with it.
    if (vpx_codec_peek_stream_info(d->interface, data, unsigned(frame.size()), &info) == VPX_CODEC_OK && info.is_kf
        && !isAcceptedVideoSize(QSize(int(info.w), int(info.h)))) {
        Q_EMIT error(VPX_CODEC_UNSUP_BITSTREAM, QStringLiteral("Frame size %1 x %2 refused").arg(info.w).arg(info.h));
        return;
    }
    const vpx_codec_err_t result = vpx_codec_decode(&d->context, data, unsigned(frame.size()), nullptr, 0);
    if (result != VPX_CODEC_OK) {
        Q_EMIT error(result, errorText(&d->context));
        return;
    }
    vpx_codec_iter_t iterator = nullptr;
    const vpx_image_t* image = vpx_codec_get_frame(&d->context, &iterator);
    // A frame can decode correctly and still not be meant for display; then there is neither a
    // picture nor an error.
    if (!image) {
        return;
    }
    const int width = int(image->d_w);
    const int height = int(image->d_h);
    // I420 needs about one and a half bytes per pixel, so this leaves room to spare: 640 x 480
    // reserves 614,400 bytes and uses 460,800.
    d->output.reserve(2 * width * height);
    d->output.resize(i420FrameSize(QSize(width, height)));
    // Taken after resize(), which may move the buffer.
    char* out = d->output.data();
    // Drops the padding that libvpx keeps at the end of its rows. The write position is captured
    // by reference and runs on from plane to plane, so the calls must come in the order Y, U, V.
    // Their sizes must add up to i420FrameSize(), or the copy would leave a gap or run past the
    // end.
    const auto copyPlane = [&out](const unsigned char* plane, int stride, int w, int h) {
        for (int y = 0; y < h; ++y) {
            std::memcpy(out, plane + qsizetype(y) * stride, size_t(w));
            out += w;
        }
    };
    copyPlane(image->planes[0], image->stride[0], width, height);
    copyPlane(image->planes[1], image->stride[1], (width + 1) / 2, (height + 1) / 2);
    copyPlane(image->planes[2], image->stride[2], (width + 1) / 2, (height + 1) / 2);
    Q_EMIT decoded(d->output);
}

} // namespace AV
