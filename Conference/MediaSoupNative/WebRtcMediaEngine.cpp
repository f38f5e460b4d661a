#include "Conference/MediaSoupNative/WebRtcMediaEngine.h"

#include "Conference/MediaSoupNative/AudioDeviceSlot.h"
#include "Conference/MediaSoupNative/NativeMedia.h"
#include "Conference/MediaSoupNative/PeerConnectionHandlers.h"

#include <api/audio_codecs/audio_decoder_factory_template.h>
#include <api/audio_codecs/audio_encoder_factory_template.h>
#include <api/audio_codecs/opus/audio_decoder_opus.h>
#include <api/audio_codecs/opus/audio_encoder_opus.h>
#include <api/create_peerconnection_factory.h>
#include <api/make_ref_counted.h>
#include <api/task_queue/default_task_queue_factory.h>
#include <api/video/i420_buffer.h>
#include <api/video_codecs/builtin_video_decoder_factory.h>
#include <api/video_codecs/builtin_video_encoder_factory.h>
#include <common_audio/vad/include/vad.h>
#include <media/base/adapted_video_track_source.h>
#include <modules/audio_device/include/audio_device.h>
#include <modules/audio_device/include/test_audio_device.h>
#include <modules/audio_processing/audio_buffer.h>
#include <modules/audio_processing/include/audio_processing.h>
#include <rtc_base/time_utils.h>

#include <QDebug>

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace Conference {
namespace Native {

namespace {

/// Speech in a run of 10 ms blocks: the library's voice detector on each block, over the last
/// 10 blocks (3 voiced ones make "active"), and only above a level of silence.
class VoiceDecision
{
public:
    VoiceDecision()
        : m_vad(webrtc::CreateVad(webrtc::Vad::kVadNormal))
    {
    }

    bool process(const int16_t* mono, size_t frames, int sampleRate)
    {
        double energy = 0;
        for (size_t i = 0; i < frames; ++i) {
            energy += double(mono[i]) * double(mono[i]);
        }
        const double rms = frames ? std::sqrt(energy / double(frames)) : 0;
        bool voiced = false;
        if (rms > 100) { // about -50 dBFS
            const bool vadRate
                = sampleRate == 8000 || sampleRate == 16000 || sampleRate == 32000 || sampleRate == 48000;
            voiced = !vadRate || size_t(sampleRate / 100) != frames
                || m_vad->VoiceActivity(mono, frames, sampleRate) == webrtc::Vad::kActive;
        }
        m_history[m_next] = voiced;
        m_next = (m_next + 1) % m_history.size();
        int count = 0;
        for (bool v : m_history) {
            count += v ? 1 : 0;
        }
        return count >= 3;
    }

private:
    std::unique_ptr<webrtc::Vad> m_vad;
    std::array<bool, 10> m_history {};
    size_t m_next = 0;
};

class NativeVoiceDetector : public mediasoupclient::VoiceActivityDetector
{
public:
    bool process(const int16_t* samples, int sampleRate, size_t channels, size_t frames) override
    {
        if (!samples || channels == 0 || frames == 0 || frames > 4800 || channels > 8) {
            return m_last;
        }
        m_mono.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            int sum = 0;
            for (size_t c = 0; c < channels; ++c) {
                sum += samples[i * channels + c];
            }
            m_mono[i] = int16_t(sum / int(channels));
        }
        m_last = m_decision.process(m_mono.data(), frames, sampleRate);
        return m_last;
    }

private:
    VoiceDecision m_decision;
    std::vector<int16_t> m_mono;
    bool m_last = false;
};

/// The local video source: frames handed to it go to its track's sinks (the encoder).
class LocalVideoSource : public rtc::AdaptedVideoTrackSource
{
public:
    bool is_screencast() const override { return false; }
    absl::optional<bool> needs_denoising() const override { return false; }
    SourceState state() const override { return kLive; }
    bool remote() const override { return false; }

    void push(const mediasoupclient::VideoFrame& frame)
    {
        if (frame.width <= 0 || frame.height <= 0 || frame.width > 8192 || frame.height > 8192 || !frame.dataY
            || !frame.dataU || !frame.dataV) {
            return;
        }
        rtc::scoped_refptr<webrtc::I420Buffer> buffer = webrtc::I420Buffer::Copy(frame.width, frame.height, frame.dataY,
            frame.strideY, frame.dataU, frame.strideU, frame.dataV, frame.strideV);
        const int64_t timestamp = frame.timestampUs > 0 ? frame.timestampUs : rtc::TimeMicros();
        OnFrame(webrtc::VideoFrame::Builder().set_video_frame_buffer(buffer).set_timestamp_us(timestamp).build());
    }
};

class NativeVideoSource : public mediasoupclient::VideoTrackSource
{
public:
    NativeVideoSource()
        : m_source(rtc::make_ref_counted<LocalVideoSource>())
    {
    }
    void sendFrame(const mediasoupclient::VideoFrame& frame) override { m_source->push(frame); }
    const rtc::scoped_refptr<LocalVideoSource>& native() const { return m_source; }

private:
    rtc::scoped_refptr<LocalVideoSource> m_source;
};

/// Runs the microphone's processed audio through a voice decision (the window's own tile).
struct VoiceTap : public webrtc::CustomProcessing
{
    void Initialize(int sampleRateHz, int /*numChannels*/) override { m_sampleRate = sampleRateHz; }
    void Process(webrtc::AudioBuffer* audio) override
    {
        if (!audio || audio->num_channels() == 0) {
            return;
        }
        const size_t frames = audio->num_frames();
        m_mono.resize(frames);
        const float* channel = audio->channels_const()[0];
        for (size_t i = 0; i < frames; ++i) {
            const float v = std::max(-32768.f, std::min(32767.f, channel[i]));
            m_mono[i] = int16_t(v);
        }
        m_active = m_decision.process(m_mono.data(), frames, m_sampleRate);
    }
    std::string ToString() const override { return "voice tap"; }
    void SetRuntimeSetting(webrtc::AudioProcessing::RuntimeSetting) override { }

    VoiceDecision m_decision;
    std::vector<int16_t> m_mono;
    int m_sampleRate = 48000;
    std::atomic<bool> m_active { false };
};

} // namespace

// --- tracks -------------------------------------------------------------------------------

void AudioSinkAdapter::OnData(const void* audioData, int bitsPerSample, int sampleRate, size_t channels, size_t frames)
{
    if (bitsPerSample != 16 || !audioData) {
        return;
    }
    m_sink->OnData(static_cast<const int16_t*>(audioData), sampleRate, channels, frames);
}

void VideoSinkAdapter::OnFrame(const webrtc::VideoFrame& frame)
{
    rtc::scoped_refptr<webrtc::I420BufferInterface> i420 = frame.video_frame_buffer()->ToI420();
    if (!i420) {
        return;
    }
    mediasoupclient::VideoFrame out;
    out.width = i420->width();
    out.height = i420->height();
    out.dataY = i420->DataY();
    out.dataU = i420->DataU();
    out.dataV = i420->DataV();
    out.strideY = i420->StrideY();
    out.strideU = i420->StrideU();
    out.strideV = i420->StrideV();
    out.timestampUs = frame.timestamp_us();
    m_sink->OnFrame(out);
}

void detachSinks(mediasoupclient::MediaStreamTrack* track)
{
    if (auto* audio = dynamic_cast<NativeAudioTrack*>(track)) {
        audio->detachAll();
    } else if (auto* video = dynamic_cast<NativeVideoTrack*>(track)) {
        video->detachAll();
    }
}

rtc::scoped_refptr<webrtc::MediaStreamTrackInterface> nativeTrack(mediasoupclient::MediaStreamTrack* track)
{
    if (auto* audio = dynamic_cast<NativeAudioTrack*>(track)) {
        return audio->native();
    }
    if (auto* video = dynamic_cast<NativeVideoTrack*>(track)) {
        return video->native();
    }
    return nullptr;
}

std::shared_ptr<mediasoupclient::MediaStreamTrack> wrapTrack(
    std::shared_ptr<Engine> engine, rtc::scoped_refptr<webrtc::MediaStreamTrackInterface> track)
{
    if (!track) {
        return nullptr;
    }
    if (track->kind() == webrtc::MediaStreamTrackInterface::kAudioKind) {
        return std::make_shared<NativeAudioTrack>(std::move(engine),
            rtc::scoped_refptr<webrtc::AudioTrackInterface>(static_cast<webrtc::AudioTrackInterface*>(track.get())));
    }
    return std::make_shared<NativeVideoTrack>(std::move(engine),
        rtc::scoped_refptr<webrtc::VideoTrackInterface>(static_cast<webrtc::VideoTrackInterface*>(track.get())));
}

// --- engine -------------------------------------------------------------------------------

/// What an engine runs on: its threads, its audio devices (a slot that takes the devices of
/// each conference in turn), the audio processing and the factory.
struct Engine::Core
{
    /// Threads started, no audio devices, no factory yet.
    static std::unique_ptr<Core> start();
    ~Core();

    /// On the worker thread: the audio devices of @p makeAudioDevices (silent ones when they
    /// do not start) into the slot, and the audio processing made or reset. False when no
    /// devices start at all.
    bool attachAudio(const AudioDeviceModuleMaker& makeAudioDevices);
    /// On the worker thread: recording and playout stopped, the devices released.
    void detachAudio();

    std::unique_ptr<rtc::Thread> networkThread;
    std::unique_ptr<rtc::Thread> workerThread;
    std::unique_ptr<rtc::Thread> signalingThread;
    std::unique_ptr<webrtc::TaskQueueFactory> taskQueueFactory;
    rtc::scoped_refptr<AudioDeviceSlot> audioDevices;
    rtc::scoped_refptr<webrtc::AudioProcessing> audioProcessing;
    rtc::scoped_refptr<webrtc::PeerConnectionFactoryInterface> factory;
    VoiceTap* voiceTap = nullptr; // owned by the audio processing
    std::mutex capabilitiesMutex;
    nlohmann::json capabilities;
    /// Set once a connection of the core is kept closed: from then on the core is never
    /// destroyed.
    std::atomic<bool> keptConnection { false };
};

namespace {

/// Cores kept for later conferences, idle. Never destroyed: their closed connections may not
/// be, and the process ends without stopping their threads.
std::mutex& keptMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::vector<std::unique_ptr<Engine::Core>>& keptCores()
{
    static auto* cores = new std::vector<std::unique_ptr<Engine::Core>>;
    return *cores;
}

std::unique_ptr<Engine::Core> takeKeptCore()
{
    std::lock_guard<std::mutex> lock(keptMutex());
    std::vector<std::unique_ptr<Engine::Core>>& cores = keptCores();
    if (cores.empty()) {
        return nullptr;
    }
    std::unique_ptr<Engine::Core> core = std::move(cores.back());
    cores.pop_back();
    return core;
}

/// Puts @p core aside with its audio devices released (no microphone open, nothing playing).
void keepCore(std::unique_ptr<Engine::Core> core)
{
    Engine::Core* raw = core.get();
    raw->workerThread->BlockingCall([raw] { raw->detachAudio(); });
    std::lock_guard<std::mutex> lock(keptMutex());
    keptCores().push_back(std::move(core));
}

rtc::scoped_refptr<webrtc::AudioDeviceModule> silentAudioDevices(webrtc::TaskQueueFactory* taskQueueFactory)
{
    return webrtc::TestAudioDeviceModule::Create(taskQueueFactory,
        webrtc::TestAudioDeviceModule::CreatePulsedNoiseCapturer(0, 48000, 1),
        webrtc::TestAudioDeviceModule::CreateDiscardRenderer(48000, 1));
}

} // namespace

std::unique_ptr<Engine::Core> Engine::Core::start()
{
    auto core = std::make_unique<Core>();
    core->networkThread = rtc::Thread::CreateWithSocketServer();
    core->workerThread = rtc::Thread::Create();
    core->signalingThread = rtc::Thread::Create();
    core->networkThread->SetName("network_thread", nullptr);
    core->signalingThread->SetName("signaling_thread", nullptr);
    core->workerThread->SetName("worker_thread", nullptr);
    if (!core->networkThread->Start() || !core->workerThread->Start() || !core->signalingThread->Start()) {
        throw std::runtime_error("Failed to start webrtc threads!");
    }
    Core* raw = core.get();
    raw->workerThread->BlockingCall([raw] {
        raw->taskQueueFactory = webrtc::CreateDefaultTaskQueueFactory();
        raw->audioDevices = rtc::make_ref_counted<AudioDeviceSlot>();
    });
    return core;
}

Engine::Core::~Core()
{
    factory = nullptr;
    if (workerThread) {
        workerThread->BlockingCall([this] {
            if (audioDevices) {
                detachAudio();
            }
            audioDevices = nullptr;
            audioProcessing = nullptr;
        });
    }
    networkThread.reset();
    workerThread.reset();
    signalingThread.reset();
}

bool Engine::Core::attachAudio(const AudioDeviceModuleMaker& makeAudioDevices)
{
    rtc::scoped_refptr<webrtc::AudioDeviceModule> devices = makeAudioDevices(taskQueueFactory.get());
    if (!devices || devices->Init() != 0) {
        // No sound server: the conference goes on with silent devices (video still flows).
        qWarning() << "The audio devices did not start; the conference has no sound";
        devices = silentAudioDevices(taskQueueFactory.get());
        if (!devices || devices->Init() != 0) {
            return false;
        }
    }
    audioDevices->attach(devices);
    if (audioProcessing) {
        // A kept core: the processing starts afresh for the new conference's devices.
        audioProcessing->Initialize();
        voiceTap->m_active = false;
        return true;
    }
    auto tap = std::make_unique<VoiceTap>();
    voiceTap = tap.get();
    audioProcessing = webrtc::AudioProcessingBuilder().SetCapturePostProcessing(std::move(tap)).Create();
    webrtc::AudioProcessing::Config config;
    config.echo_canceller.enabled = true;
    config.noise_suppression.enabled = true;
    config.noise_suppression.level = webrtc::AudioProcessing::Config::NoiseSuppression::kHigh;
    config.high_pass_filter.enabled = true;
    config.gain_controller1.enabled = true;
    config.gain_controller1.mode = webrtc::AudioProcessing::Config::GainController1::kAdaptiveDigital;
    audioProcessing->ApplyConfig(config);
    audioProcessing->Initialize();
    return true;
}

void Engine::Core::detachAudio()
{
    audioDevices->detach();
    if (voiceTap) {
        voiceTap->m_active = false;
    }
}

std::shared_ptr<Engine> Engine::start(AudioDeviceModuleMaker makeAudioDevices)
{
    if (!makeAudioDevices) {
        makeAudioDevices = fakeAudioDevices();
    }
    std::unique_ptr<Core> core = takeKeptCore();
    const bool kept = bool(core);
    if (!core) {
        core = Core::start();
    }
    Core* raw = core.get();
    if (!raw->workerThread->BlockingCall([raw, &makeAudioDevices] { return raw->attachAudio(makeAudioDevices); })) {
        if (kept) {
            keepCore(std::move(core));
        }
        throw std::runtime_error("the audio device module did not start");
    }
    if (!raw->factory) {
        raw->factory = webrtc::CreatePeerConnectionFactory(raw->networkThread.get(), raw->workerThread.get(),
            raw->signalingThread.get(), raw->audioDevices,
            // Opus only (Debian's build of the built-in audio factories leaves Opus out).
            webrtc::CreateAudioEncoderFactory<webrtc::AudioEncoderOpus>(),
            webrtc::CreateAudioDecoderFactory<webrtc::AudioDecoderOpus>(), webrtc::CreateBuiltinVideoEncoderFactory(),
            webrtc::CreateBuiltinVideoDecoderFactory(), nullptr, raw->audioProcessing);
        if (!raw->factory) {
            throw std::runtime_error("no peer connection factory");
        }
        webrtc::PeerConnectionFactoryInterface::Options options;
        options.disable_encryption = false;
        raw->factory->SetOptions(options);
    }
    return std::shared_ptr<Engine>(new Engine(std::move(core)));
}

Engine::Engine(std::unique_ptr<Core> core)
    : m_core(std::move(core))
{
}

Engine::~Engine()
{
    if (m_core->keptConnection) {
        keepCore(std::move(m_core));
    }
}

webrtc::PeerConnectionFactoryInterface* Engine::factory() const
{
    return m_core->factory.get();
}

rtc::Thread* Engine::signalingThread() const
{
    return m_core->signalingThread.get();
}

rtc::Thread* Engine::workerThread() const
{
    return m_core->workerThread.get();
}

rtc::Thread* Engine::networkThread() const
{
    return m_core->networkThread.get();
}

void Engine::keepCoreForClosedConnection()
{
    m_core->keptConnection = true;
}

webrtc::PeerConnectionInterface::RTCConfiguration Engine::peerConnectionConfiguration()
{
    webrtc::PeerConnectionInterface::RTCConfiguration config(
        webrtc::PeerConnectionInterface::RTCConfigurationType::kSafe);
    config.servers.clear();
    config.sdp_semantics = webrtc::SdpSemantics::kUnifiedPlan;
    config.bundle_policy = webrtc::PeerConnectionInterface::kBundlePolicyMaxBundle;
    config.rtcp_mux_policy = webrtc::PeerConnectionInterface::kRtcpMuxPolicyRequire;
    config.type = webrtc::PeerConnectionInterface::kAll;
    config.tcp_candidate_policy = webrtc::PeerConnectionInterface::kTcpCandidatePolicyDisabled;
    config.continual_gathering_policy = webrtc::PeerConnectionInterface::GATHER_ONCE;
    return config;
}

std::shared_ptr<mediasoupclient::AudioTrack> Engine::createAudioTrack(const std::string& label)
{
    rtc::scoped_refptr<webrtc::AudioSourceInterface> source
        = m_core->factory->CreateAudioSource(cricket::AudioOptions());
    rtc::scoped_refptr<webrtc::AudioTrackInterface> track = m_core->factory->CreateAudioTrack(label, source.get());
    if (!track) {
        throw std::runtime_error("no audio track");
    }
    return std::make_shared<NativeAudioTrack>(self(), track);
}

std::shared_ptr<mediasoupclient::VideoTrackSource> Engine::createVideoSource()
{
    return m_core->signalingThread->BlockingCall([] { return std::make_shared<NativeVideoSource>(); });
}

std::shared_ptr<mediasoupclient::VideoTrack> Engine::createVideoTrack(
    const std::string& label, const std::shared_ptr<mediasoupclient::VideoTrackSource>& source)
{
    auto* native = dynamic_cast<NativeVideoSource*>(source.get());
    if (!native) {
        throw std::invalid_argument("not a source of this engine");
    }
    rtc::scoped_refptr<webrtc::VideoTrackInterface> track
        = m_core->factory->CreateVideoTrack(label, native->native().get());
    if (!track) {
        throw std::runtime_error("no video track");
    }
    // The track keeps its source alive through the library's reference.
    return std::make_shared<NativeVideoTrack>(self(), track);
}

void Engine::startRecording(int16_t deviceIndex)
{
    rtc::scoped_refptr<webrtc::AudioDeviceModule> adm = m_core->audioDevices;
    m_core->workerThread->PostTask([adm, deviceIndex] {
        if (adm->Recording()) {
            adm->StopRecording();
        }
        adm->SetRecordingDevice(uint16_t(std::max<int16_t>(deviceIndex, 0)));
        adm->InitRecording();
        adm->StartRecording();
    });
}

void Engine::stopRecording()
{
    rtc::scoped_refptr<webrtc::AudioDeviceModule> adm = m_core->audioDevices;
    m_core->workerThread->PostTask([adm] {
        if (adm->Recording()) {
            adm->StopRecording();
        }
    });
}

void Engine::startPlayout(int16_t deviceIndex)
{
    rtc::scoped_refptr<webrtc::AudioDeviceModule> adm = m_core->audioDevices;
    m_core->workerThread->PostTask([adm, deviceIndex] {
        if (adm->Playing()) {
            adm->StopPlayout();
        }
        adm->SetPlayoutDevice(uint16_t(std::max<int16_t>(deviceIndex, 0)));
        adm->InitPlayout();
        adm->StartPlayout();
    });
}

void Engine::stopPlayout()
{
    rtc::scoped_refptr<webrtc::AudioDeviceModule> adm = m_core->audioDevices;
    m_core->workerThread->PostTask([adm] {
        if (adm->Playing()) {
            adm->StopPlayout();
        }
    });
}

bool Engine::localVoiceDetected() const
{
    return m_core->voiceTap && m_core->voiceTap->m_active;
}

std::unique_ptr<mediasoupclient::VoiceActivityDetector> Engine::createVoiceDetector()
{
    return std::make_unique<NativeVoiceDetector>();
}

nlohmann::json Engine::nativeRtpCapabilities() const
{
    std::lock_guard<std::mutex> lock(m_core->capabilitiesMutex);
    if (m_core->capabilities.is_null()) {
        m_core->capabilities = readNativeRtpCapabilities(m_core->factory.get(), m_core->networkThread.get());
    }
    return m_core->capabilities;
}

std::unique_ptr<mediasoupclient::SendHandler> Engine::createSendHandler()
{
    return makeSendHandler(self());
}

std::unique_ptr<mediasoupclient::RecvHandler> Engine::createRecvHandler()
{
    return makeRecvHandler(self());
}

} // namespace Native

namespace {

/// The fake microphone: noise in every second 10 ms block, as the library's pulsed noise, but
/// each microphone its own noise. The library's capturer draws the same numbers in every
/// instance, so the fake microphones of two engines in one process said the same thing, a
/// little apart in time: the echo canceller of the one that also played the other's audio took
/// its own microphone for the echo of it and cancelled it, and that participant was heard only
/// once the two had drifted out of the canceller's reach (half a minute or more, or never).
class PulsedNoise : public webrtc::TestAudioDeviceModule::Capturer
{
public:
    PulsedNoise(int16_t amplitude, int rate, int channels)
        : m_rate(rate)
        , m_channels(channels)
        , m_random(nextSeed())
        , m_noise(-amplitude, amplitude)
    {
    }

    int SamplingFrequency() const override { return m_rate; }
    int NumChannels() const override { return m_channels; }
    bool Capture(rtc::BufferT<int16_t>* buffer) override
    {
        m_silent = !m_silent;
        buffer->SetSize(size_t(m_rate / 100) * size_t(m_channels));
        for (int16_t& sample : *buffer) {
            sample = m_silent ? int16_t(0) : int16_t(m_noise(m_random));
        }
        return true;
    }

private:
    static uint32_t nextSeed()
    {
        static std::atomic<uint32_t> seeds { 1 };
        return seeds.fetch_add(1);
    }

    const int m_rate;
    const int m_channels;
    std::mt19937 m_random;
    std::uniform_int_distribution<int> m_noise;
    bool m_silent = false;
};

/// Devices without an echo path: what the speaker plays never reaches the microphone, which
/// they tell the library as an echo canceller of their own, so that its software one stays
/// off. Left on, it took a participant's microphone for the echo of the other participant
/// played at the same moment, and suppressed it until it had learnt that there was no echo:
/// a participant who joined while another spoke was heard seconds later (half a minute or
/// more on a busy machine, the first of them never within the test's wait).
class EchoFreeDevices : public Native::AudioDeviceSlot
{
public:
    bool BuiltInAECIsAvailable() const override { return true; }
    int32_t EnableBuiltInAEC(bool) override { return 0; }
};

} // namespace

AudioDeviceModuleMaker fakeAudioDevices()
{
    return [](webrtc::TaskQueueFactory* taskQueueFactory) -> rtc::scoped_refptr<webrtc::AudioDeviceModule> {
        auto devices = rtc::make_ref_counted<EchoFreeDevices>();
        devices->attach(
            webrtc::TestAudioDeviceModule::Create(taskQueueFactory, std::make_unique<PulsedNoise>(8000, 48000, 1),
                webrtc::TestAudioDeviceModule::CreateDiscardRenderer(48000, 1)));
        return devices;
    };
}

void installWebRtcMediaEngine(AudioDeviceModuleMaker makeAudioDevices)
{
    mediasoupclient::MediaEngine::setFactory([makeAudioDevices]() -> std::shared_ptr<mediasoupclient::MediaEngine> {
        return Native::Engine::start(makeAudioDevices);
    });
}

std::shared_ptr<mediasoupclient::MediaEngine> createWebRtcMediaEngine(AudioDeviceModuleMaker makeAudioDevices)
{
    return Native::Engine::start(std::move(makeAudioDevices));
}

} // namespace Conference
