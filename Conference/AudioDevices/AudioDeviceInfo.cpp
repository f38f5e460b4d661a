#include "Conference/AudioDevices/AudioDeviceInfo.h"

#include <pulse/pulseaudio.h>

#include <QDeadlineTimer>

namespace {

struct Enumeration
{
    QList<std::string> sources;
    QList<std::string> sinks;
};

void onSource(pa_context*, const pa_source_info* info, int eol, void* data)
{
    auto* enumeration = static_cast<Enumeration*>(data);
    if (eol == 0 && info && info->name && enumeration->sources.size() < AudioDeviceList::MaxDevices) {
        enumeration->sources.append(info->name);
    }
}

void onSink(pa_context*, const pa_sink_info* info, int eol, void* data)
{
    auto* enumeration = static_cast<Enumeration*>(data);
    if (eol == 0 && info && info->name && enumeration->sinks.size() < AudioDeviceList::MaxDevices) {
        enumeration->sinks.append(info->name);
    }
}

/// Runs the loop until @p done or the deadline; false at the deadline or on a loop error.
template <typename Done>
bool runUntil(pa_mainloop* loop, const QDeadlineTimer& deadline, Done done)
{
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        const qint64 left = qMax<qint64>(1, deadline.remainingTime());
        if (pa_mainloop_prepare(loop, int(qMin<qint64>(left, 100)) * 1000) < 0 || pa_mainloop_poll(loop) < 0
            || pa_mainloop_dispatch(loop) < 0) {
            return false;
        }
    }
    return true;
}

} // namespace

QDebug operator<<(QDebug debug, const AudioDeviceInfo& info)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "AudioDeviceInfo(Name: " << QString::fromStdString(info.name) << ", Id: " << info.index << ")";
    return debug;
}

AudioDeviceList AudioDeviceList::read()
{
    AudioDeviceList result;
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop) {
        return result;
    }
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Maerlune");
    Enumeration enumeration;
    const QDeadlineTimer deadline(3000);
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const bool ready = runUntil(loop, deadline, [context] {
            const pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        }) && pa_context_get_state(context) == PA_CONTEXT_READY;
        if (ready) {
            pa_operation* sources = pa_context_get_source_info_list(context, onSource, &enumeration);
            pa_operation* sinks = pa_context_get_sink_info_list(context, onSink, &enumeration);
            const auto finished = [](pa_operation* operation) {
                return !operation || pa_operation_get_state(operation) != PA_OPERATION_RUNNING;
            };
            result.m_reached
                = runUntil(loop, deadline, [&] { return finished(sources) && finished(sinks); }) && sources && sinks;
            for (pa_operation* operation : { sources, sinks }) {
                if (operation) {
                    pa_operation_cancel(operation);
                    pa_operation_unref(operation);
                }
            }
        }
        pa_context_disconnect(context);
    }
    if (context) {
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    if (result.m_reached) {
        result.m_sources = enumeration.sources;
        result.m_sinks = enumeration.sinks;
    }
    return result;
}

QList<AudioDeviceInfo> AudioDeviceList::numbered(const std::string& defaultName, const QList<std::string>& names)
{
    QList<AudioDeviceInfo> devices;
    if (names.isEmpty()) {
        return devices;
    }
    devices.append({ 0, defaultName });
    for (const std::string& name : names) {
        devices.append({ int16_t(devices.size()), name });
    }
    return devices;
}

QList<AudioDeviceInfo> AudioDeviceList::recordingDevices(const std::string& defaultName) const
{
    return numbered(defaultName, m_sources);
}

QList<AudioDeviceInfo> AudioDeviceList::playoutDevices(const std::string& defaultName) const
{
    return numbered(defaultName, m_sinks);
}
