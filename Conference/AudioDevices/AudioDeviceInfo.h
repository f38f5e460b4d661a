#pragma once

#include <QDebug>
#include <QList>
#include <QMetaType>

#include <cstdint>
#include <string>

/// One audio device of the conference's audio device module: its index in the module's list
/// (0 the system's default device; -1 none) and its UTF-8 name.
struct AudioDeviceInfo
{
    int16_t index = -1;
    std::string name;

    bool operator==(const AudioDeviceInfo& other) const { return index == other.index && name == other.name; }
    bool operator!=(const AudioDeviceInfo& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(AudioDeviceInfo)

/// "AudioDeviceInfo(Name: <name>, Id: <index>)".
QDebug operator<<(QDebug debug, const AudioDeviceInfo& info);

/// The devices of the PulseAudio server of the session (PULSE_SERVER or the user's own), as
/// the audio device module numbers them: index 0 the default device, then every device by
/// its PulseAudio name (as Qt lists them) in the server's order. Blocks for at most a few
/// seconds; call it off the GUI thread. Without a server both lists are empty.
class AudioDeviceList
{
public:
    /// At most this many devices of each kind (besides the default).
    static constexpr int MaxDevices = 64;

    /// Reads the server's sources and sinks now.
    static AudioDeviceList read();

    /// @p defaultName names index 0.
    QList<AudioDeviceInfo> recordingDevices(const std::string& defaultName) const;
    QList<AudioDeviceInfo> playoutDevices(const std::string& defaultName) const;

    bool reachedServer() const { return m_reached; }

private:
    static QList<AudioDeviceInfo> numbered(const std::string& defaultName, const QList<std::string>& names);

    bool m_reached = false;
    QList<std::string> m_sources;
    QList<std::string> m_sinks;
};
