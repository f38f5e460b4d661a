// The conference's sinks of remote tracks on a real tile: a video frame with padded rows (as
// the decoder hands them) reaches the tile from another thread with the padding left out;
// frames whose rows are shorter than the picture are refused; the audio sink runs the
// engine's voice detector over 10 ms blocks and sets the tile's voice mark when speech starts
// and clears it when it ends.

#include "Conference/MediaSinks/TrackSinks.h"
#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"

#include "AV/Display/FrameDisplayerV2.h"
#include "AV/WebRtc/WebRtcVideoPlatform.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

bool anyPixel(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.rect().contains(x, y) && test(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

/// espeak-ng's reading of @p text as 16-bit mono samples at 48 kHz.
std::vector<int16_t> speech(const QTemporaryDir& dir, const QString& text)
{
    const QString wav = dir.filePath("speech.wav");
    const QString raw = dir.filePath("speech.raw");
    if (QProcess::execute("espeak-ng", { "-w", wav, text }) != 0
        || QProcess::execute("sox", { wav, "-r", "48000", "-c", "1", "-b", "16", "-e", "signed-integer", raw }) != 0) {
        return {};
    }
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    std::vector<int16_t> samples(size_t(bytes.size()) / 2);
    memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

} // namespace

class tst_TrackSinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AV::installWebRtcVideoPlatform(); } // the tile's frame conversion
    void framesReachTheTileWithoutTheirRowPadding();
    void theVoiceMarkFollowsSpeech();
};

void tst_TrackSinks::framesReachTheTileWithoutTheirRowPadding()
{
    AV::FrameDisplayerV2 tile(nullptr, 0);
    tile.resize(64, 48);
    tile.setAspectRatioMode(Qt::KeepAspectRatio);
    tile.show(); // a tile not shown converts nothing
    VideoTrackSink sink(&tile);

    // 64 x 48, rows of 80 bytes: a red picture, the padding white (it must not show).
    const int width = 64;
    const int height = 48;
    std::vector<uint8_t> y(80 * height, 0xFF);
    std::vector<uint8_t> u(48 * height / 2, 0xFF);
    std::vector<uint8_t> v(48 * height / 2, 0xFF);
    for (int row = 0; row < height; ++row) {
        memset(y.data() + row * 80, 81, width);
    }
    for (int row = 0; row < height / 2; ++row) {
        memset(u.data() + row * 48, 90, width / 2);
        memset(v.data() + row * 48, 240, width / 2);
    }
    mediasoupclient::VideoFrame frame;
    frame.width = width;
    frame.height = height;
    frame.dataY = y.data();
    frame.dataU = u.data();
    frame.dataV = v.data();
    frame.strideY = 80;
    frame.strideU = 48;
    frame.strideV = 48;
    std::thread decoder([&sink, &frame] { sink.OnFrame(frame); });
    decoder.join();
    QCOMPARE(sink.framesShown(), 1);
    const QImage shown = tile.frame();
    QCOMPARE(shown.size(), QSize(width, height));
    auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    // Inside the picture (its very edge may be the tile's frame): were the padding read as
    // picture, rows would shift and white would show.
    for (const QPoint& point : { QPoint(4, 4), QPoint(width - 5, 4), QPoint(width - 5, height - 5), QPoint(32, 24) }) {
        QVERIFY2(red(shown.pixelColor(point)), qPrintable(shown.pixelColor(point).name()));
    }

    // Rows shorter than the picture, or no planes: refused, the last picture stays.
    mediasoupclient::VideoFrame broken = frame;
    broken.strideY = 32;
    sink.OnFrame(broken);
    broken = frame;
    broken.dataV = nullptr;
    sink.OnFrame(broken);
    broken = frame;
    broken.width = 0;
    sink.OnFrame(broken);
    QCOMPARE(sink.framesShown(), 1);
    QCOMPARE(tile.frame().size(), QSize(width, height));
}

void tst_TrackSinks::theVoiceMarkFollowsSpeech()
{
    QTemporaryDir dir;
    const std::vector<int16_t> words = speech(dir, "one two three four five");
    QVERIFY(words.size() > 48000);

    std::shared_ptr<mediasoupclient::MediaEngine> engine = Conference::createWebRtcMediaEngine();
    AV::FrameDisplayerV2 tile(nullptr, 0);
    tile.resize(160, 120);
    tile.setVideoMute(true);
    AudioTrackSink sink(&tile, engine->createVoiceDetector());
    auto green = [](const QColor& c) { return c.green() > 150 && c.red() < 120 && c.blue() < 120; };
    const QRect top(0, 0, 160, 3);

    // Half a second of silence: no mark.
    const std::vector<int16_t> silence(480 * 2, 0);
    for (int block = 0; block < 50; ++block) {
        sink.OnData(silence.data(), 48000, 2, 480);
    }
    QVERIFY(!sink.voiceActive());
    QVERIFY(!anyPixel(tile.grab().toImage(), top, green));

    // Speech in 10 ms blocks on the audio thread: the mark comes on.
    std::thread audio([&sink, &words] {
        for (size_t at = 0; at + 480 <= words.size(); at += 480) {
            sink.OnData(words.data() + at, 48000, 1, 480);
        }
    });
    audio.join();
    QVERIFY(sink.voiceActive() || [&] {
        // The reading may end on a pause: a little more of it.
        for (size_t at = 0; at + 480 <= 48000; at += 480) {
            sink.OnData(words.data() + at, 48000, 1, 480);
        }
        return sink.voiceActive();
    }());
    QTRY_VERIFY(anyPixel(tile.grab().toImage(), top, green));

    // Silence again: the mark goes within a second.
    for (int block = 0; block < 100; ++block) {
        sink.OnData(silence.data(), 48000, 2, 480);
    }
    QVERIFY(!sink.voiceActive());
    QTRY_VERIFY(!anyPixel(tile.grab().toImage(), top, green));
}

QTEST_MAIN(tst_TrackSinks)
#include "tst_tracksinks.moc"
