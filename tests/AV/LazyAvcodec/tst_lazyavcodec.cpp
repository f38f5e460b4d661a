// The WebRTC library's calls into FFmpeg's decoders load libavcodec on the first of them: a
// program that decodes no video never loads it, and one that does gets a working H.264
// decoder from it.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <QtTest/QtTest>

#include <dlfcn.h>

namespace {

const char* const Library = "libavcodec.so." QT_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);

bool loaded()
{
    void* handle = dlopen(Library, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

class LazyAvcodecTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLibraryIsLoadedByTheFirstDecoderCallAndDecodes()
    {
        // Given a program that linked the decoder calls, the library is not there at its start;
        QVERIFY2(!loaded(), Library);
        // when a decoder is asked for, it is loaded and the calls reach it.
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
        QVERIFY(loaded());
        QVERIFY(codec);
        AVCodecContext* context = avcodec_alloc_context3(codec);
        QVERIFY(context);
        QCOMPARE(avcodec_open2(context, codec, nullptr), 0);
        context->pix_fmt = AV_PIX_FMT_YUV420P;
        int width = 17;
        int height = 9;
        avcodec_align_dimensions(context, &width, &height);
        QVERIFY(width >= 17 && height >= 9);
        AVPacket* packet = av_packet_alloc();
        QVERIFY(packet);
        // A decoder without input has no frame yet (and says so, rather than fail).
        AVFrame frame {};
        QCOMPARE(avcodec_receive_frame(context, &frame), AVERROR(EAGAIN));
        // The end of the stream is taken, and then told back.
        QCOMPARE(avcodec_send_packet(context, nullptr), 0);
        QCOMPARE(avcodec_receive_frame(context, &frame), AVERROR_EOF);
        av_packet_free(&packet);
        QVERIFY(!packet);
        avcodec_free_context(&context);
        QVERIFY(!context);
    }
};

QTEST_GUILESS_MAIN(LazyAvcodecTest)
#include "tst_lazyavcodec.moc"
