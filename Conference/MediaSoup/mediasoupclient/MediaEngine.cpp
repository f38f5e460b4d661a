/*
 * Holds the process-wide engine maker behind one mutex and lays out packed I420 pictures. A
 * program installs the maker with setFactory; create then calls it for each new engine and turns a
 * missing maker or a null engine into an exception. The frame helpers only compute pointers and
 * sizes and copy no pixels.
 */
#include "Conference/MediaSoup/mediasoupclient/MediaEngine.h"

#include <mutex>
#include <stdexcept>

namespace mediasoupclient {

namespace {

std::mutex& factoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

MediaEngine::Factory& installedFactory()
{
    static MediaEngine::Factory factory;
    return factory;
}

} // namespace

VideoFrame VideoFrame::fromPackedI420(const uint8_t* data, int width, int height)
{
    VideoFrame frame;
    if (!data || width <= 0 || height <= 0) {
        return frame;
    }
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    frame.width = width;
    frame.height = height;
    frame.dataY = data;
    // For 5 x 3 pixels, chroma is 3 x 2: U starts at byte 15, V at 21, and the whole takes 27.
    // Widening to size_t before multiplying keeps large sizes from overflowing int.
    frame.dataU = data + size_t(width) * size_t(height);
    frame.dataV = frame.dataU + size_t(chromaWidth) * size_t(chromaHeight);
    frame.strideY = width;
    frame.strideU = chromaWidth;
    frame.strideV = chromaWidth;
    return frame;
}

size_t VideoFrame::packedI420Size(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return 0;
    }
    return size_t(width) * size_t(height) + 2 * size_t((width + 1) / 2) * size_t((height + 1) / 2);
}

void MediaEngine::setFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(factoryMutex());
    installedFactory() = std::move(factory);
}

bool MediaEngine::available()
{
    std::lock_guard<std::mutex> lock(factoryMutex());
    return bool(installedFactory());
}

std::shared_ptr<MediaEngine> MediaEngine::create()
{
    // The maker is copied under the lock and called outside it, so a slow engine start does not
    // hold up other callers, and the maker may itself call available() without a deadlock.
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(factoryMutex());
        factory = installedFactory();
    }
    if (!factory) {
        throw std::runtime_error("no media engine installed");
    }
    std::shared_ptr<MediaEngine> engine = factory();
    if (!engine) {
        throw std::runtime_error("the media engine did not start");
    }
    return engine;
}

} // namespace mediasoupclient
