// The few FFmpeg decoder calls of the WebRTC library (its H.264 decoder), bound when a stream
// first needs them. Linked directly, libavcodec and the forty-odd codec libraries it brings
// (AV1, HEVC, JPEG XL and others, several with work of their own at load) were loaded and
// relocated before main() on every start, also by the many starts that never decode a video.
// Each function here loads the library on its first call and passes the call on; without the
// library the decoder is not found (avcodec_find_decoder() gives null) and the other calls
// fail as FFmpeg fails them without memory.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <dlfcn.h>

#include <cerrno>

namespace {

void* library()
{
#define MAERLUNE_STRINGIFY2(x) #x
#define MAERLUNE_STRINGIFY(x) MAERLUNE_STRINGIFY2(x)
    // Thread-safe once: the decoder is made on WebRTC's decoding thread.
    static void* const handle
        = dlopen("libavcodec.so." MAERLUNE_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
#undef MAERLUNE_STRINGIFY
#undef MAERLUNE_STRINGIFY2
    return handle;
}

template <typename Function>
Function* bound(const char* name)
{
    void* const handle = library();
    return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

} // namespace

#define MAERLUNE_BOUND(name) static auto* const call = bound<decltype(name)>(#name)

extern "C" {

AVPacket* av_packet_alloc()
{
    MAERLUNE_BOUND(av_packet_alloc);
    return call ? call() : nullptr;
}

void av_packet_free(AVPacket** packet)
{
    MAERLUNE_BOUND(av_packet_free);
    if (call)
        call(packet);
}

void avcodec_align_dimensions(AVCodecContext* context, int* width, int* height)
{
    MAERLUNE_BOUND(avcodec_align_dimensions);
    if (call)
        call(context, width, height);
}

AVCodecContext* avcodec_alloc_context3(const AVCodec* codec)
{
    MAERLUNE_BOUND(avcodec_alloc_context3);
    return call ? call(codec) : nullptr;
}

const AVCodec* avcodec_find_decoder(enum AVCodecID id)
{
    MAERLUNE_BOUND(avcodec_find_decoder);
    return call ? call(id) : nullptr;
}

void avcodec_free_context(AVCodecContext** context)
{
    MAERLUNE_BOUND(avcodec_free_context);
    if (call)
        call(context);
}

int avcodec_open2(AVCodecContext* context, const AVCodec* codec, AVDictionary** options)
{
    MAERLUNE_BOUND(avcodec_open2);
    return call ? call(context, codec, options) : AVERROR(ENOMEM);
}

int avcodec_receive_frame(AVCodecContext* context, AVFrame* frame)
{
    MAERLUNE_BOUND(avcodec_receive_frame);
    return call ? call(context, frame) : AVERROR(ENOMEM);
}

int avcodec_send_packet(AVCodecContext* context, const AVPacket* packet)
{
    MAERLUNE_BOUND(avcodec_send_packet);
    return call ? call(context, packet) : AVERROR(ENOMEM);
}

} // extern "C"
