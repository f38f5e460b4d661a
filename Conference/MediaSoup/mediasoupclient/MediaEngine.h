#pragma once

// The media side of our mediasoup client layer, without WebRTC types: the tracks a producer
// sends and a consumer receives, frame and sample sinks, the local video source, and the media
// engine of one conference (WebRTC's threads, audio device module, audio processing and
// peer-connection factory). The engine is the WebRTC library's; that library links only into
// programs, so a program installs its engine once (Conference::installWebRtcMediaEngine() of
// the native library) and everything above creates engines through MediaEngine::create().

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace mediasoupclient {

/// One I420 picture, by reference: valid only during the call it is handed to.
struct VideoFrame
{
    int width = 0;
    int height = 0;
    const uint8_t* dataY = nullptr;
    const uint8_t* dataU = nullptr;
    const uint8_t* dataV = nullptr;
    int strideY = 0;
    int strideU = 0;
    int strideV = 0;
    /// Capture time in microseconds (the engine's clock); 0 when unknown.
    int64_t timestampUs = 0;

    /// A frame over packed I420 planes of @p width x @p height (the media stack's form:
    /// Y, then U, then V, chroma planes of ceil(width/2) x ceil(height/2)).
    static VideoFrame fromPackedI420(const uint8_t* data, int width, int height);
    /// The size of packed I420 planes of that picture size.
    static size_t packedI420Size(int width, int height);
};

/// Receives the frames of a video track, on the thread that delivers them.
class VideoSinkInterface
{
public:
    virtual ~VideoSinkInterface() = default;
    virtual void OnFrame(const VideoFrame& frame) = 0;
};

/// Receives the decoded audio of a track in 10 ms blocks of 16-bit interleaved samples, on the
/// engine's audio thread.
class AudioSinkInterface
{
public:
    virtual ~AudioSinkInterface() = default;
    virtual void OnData(const int16_t* samples, int sampleRate, size_t channels, size_t frames) = 0;
};

/// An audio or video track of the engine: a local one made for a producer, or the remote one
/// of a consumer. Shared by its producer or consumer and whoever made it.
class MediaStreamTrack
{
public:
    virtual ~MediaStreamTrack() = default;
    /// "audio" or "video".
    virtual std::string kind() const = 0;
    virtual std::string id() const = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

class AudioTrack : public MediaStreamTrack
{
public:
    std::string kind() const override { return "audio"; }
    /// Remote tracks only: @p sink gets the track's received audio until removed. The sink must
    /// outlive its registration; RemoveSink returns after the last OnData call.
    virtual void AddSink(AudioSinkInterface* sink) = 0;
    virtual void RemoveSink(AudioSinkInterface* sink) = 0;
};

class VideoTrack : public MediaStreamTrack
{
public:
    std::string kind() const override { return "video"; }
    /// @p sink gets the track's frames until removed (once, whatever the number of calls).
    /// RemoveSink returns after the last OnFrame call.
    virtual void AddOrUpdateSink(VideoSinkInterface* sink) = 0;
    virtual void RemoveSink(VideoSinkInterface* sink) = 0;
};

/// The local picture source of a video track: frames handed to sendFrame (any thread) go to the
/// track and from there to its producer's encoder.
class VideoTrackSource
{
public:
    virtual ~VideoTrackSource() = default;
    virtual void sendFrame(const VideoFrame& frame) = 0;
};

/// Tells speech from silence in 10 ms blocks of 16-bit interleaved audio (the audio
/// processing's voice detection).
class VoiceActivityDetector
{
public:
    virtual ~VoiceActivityDetector() = default;
    /// Runs one block; true while voice is detected.
    virtual bool process(const int16_t* samples, int sampleRate, size_t channels, size_t frames) = 0;
};

class SendHandler;
class RecvHandler;

/// WebRTC for one conference: network, worker and signalling threads, the audio device module
/// (recording and playout by device index, 0 the default), the audio processing of the
/// microphone, the codecs (Opus, VP8) and the peer-connection factory. Made when the
/// conference's media session starts, released at its end; the threads end with the last
/// reference (transports, tracks and producers hold one), unless the engine had to keep a
/// connection it could not destroy: then they wait, without audio devices, for the next one.
class MediaEngine : public std::enable_shared_from_this<MediaEngine>
{
public:
    using Factory = std::function<std::shared_ptr<MediaEngine>()>;

    /// Installs the process's engine maker (the program does this once, before any conference).
    static void setFactory(Factory factory);
    /// True when a maker is installed.
    static bool available();
    /// A new engine: threads started, audio modules initialised, factory made. Throws
    /// std::runtime_error when no maker is installed or the engine cannot start.
    static std::shared_ptr<MediaEngine> create();

    virtual ~MediaEngine() = default;

    /// A local audio track fed by the audio device module's recording (the microphone).
    virtual std::shared_ptr<AudioTrack> createAudioTrack(const std::string& label) = 0;
    /// A local video source and a track on it (the camera's or the shared screen's frames).
    virtual std::shared_ptr<VideoTrackSource> createVideoSource() = 0;
    virtual std::shared_ptr<VideoTrack> createVideoTrack(
        const std::string& label, const std::shared_ptr<VideoTrackSource>& source)
        = 0;

    /// Recording and playout: (re)start on the device of that index (the audio device
    /// module's order, 0 the default) or stop. They return at once; the work runs on the
    /// worker thread.
    virtual void startRecording(int16_t deviceIndex) = 0;
    virtual void stopRecording() = 0;
    virtual void startPlayout(int16_t deviceIndex) = 0;
    virtual void stopPlayout() = 0;
    /// Whether the audio processing currently detects voice in the microphone's signal.
    virtual bool localVoiceDetected() const = 0;

    /// A voice detector of its own for a remote track's audio.
    virtual std::unique_ptr<VoiceActivityDetector> createVoiceDetector() = 0;

    /// The layer's own use (the device and its transports): the engine's RTP capabilities
    /// (codecs and header extensions it can send and receive) in mediasoup's form, and one
    /// PeerConnection per transport.
    virtual nlohmann::json nativeRtpCapabilities() const = 0;
    virtual std::unique_ptr<SendHandler> createSendHandler() = 0;
    virtual std::unique_ptr<RecvHandler> createRecvHandler() = 0;

protected:
    MediaEngine() = default;
};

} // namespace mediasoupclient
