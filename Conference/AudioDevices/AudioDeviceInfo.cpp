/*
 * Lists the PulseAudio server's sources and sinks by running a short-lived main loop on the
 * calling thread. read() connects, requests both lists, and turns the loop while onSource and
 * onSink collect names into an Enumeration. The names reach the result only if both requests ended
 * in time; numbered() later turns them into indexed devices.
 */
#include "Conference/AudioDevices/AudioDeviceInfo.h"

#include <LibPulseAudio/PulseLoop.h>

#include <pulse/pulseaudio.h>

#include <QDeadlineTimer>

namespace {

struct Enumeration
{
    QList<std::string> sources;
    QList<std::string> sinks;
};

// PulseAudio calls this once per source and a last time with a nonzero eol and no info. Sources
// beyond MaxDevices are skipped.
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
    // The same 3 seconds cover both connecting and listing.
    const QDeadlineTimer deadline(3000);
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const bool ready = runPulseLoopUntil(loop, deadline, [context] {
            const pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        }) && pa_context_get_state(context) == PA_CONTEXT_READY;
        if (ready) {
            pa_operation* sources = pa_context_get_source_info_list(context, onSource, &enumeration);
            pa_operation* sinks = pa_context_get_sink_info_list(context, onSink, &enumeration);
            // A request that could not be made counts as finished, so the wait does not run out
            // the deadline for it; the null checks after the wait then keep m_reached false.
            const auto finished = [](pa_operation* operation) {
                return !operation || pa_operation_get_state(operation) != PA_OPERATION_RUNNING;
            };
            result.m_reached = runPulseLoopUntil(loop, deadline, [&] { return finished(sources) && finished(sinks); })
                && sources && sinks;
            for (pa_operation* operation : { sources, sinks }) {
                if (operation) {
                    // After a timeout a request may still be running with a pointer to the local
                    // enumeration; cancelling it ensures that no callback writes there later.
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
    // After a timeout the lists may be half filled, so they are discarded rather than returned.
    if (result.m_reached) {
        result.m_sources = enumeration.sources;
        result.m_sinks = enumeration.sinks;
    }
    return result;
}

// Without names the result is empty, with no default entry either. Names "a" and "b" give 0 for
// the default, 1 for "a" and 2 for "b".
QList<AudioDeviceInfo> AudioDeviceList::numbered(const std::string& defaultName, const QList<std::string>& names)
{
    QList<AudioDeviceInfo> devices;
    if (names.isEmpty()) {
        return devices;
    }
    devices.append({ 0, defaultName });
    for (const std::string& name : names) {
        // The size before the append is the new entry's index. With at most 64 names it stays far
        // within int16_t.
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
