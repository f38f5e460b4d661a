#pragma once

namespace AV {

/// Installs the WebRTC native library's conversions, cameras and screens as the process's
/// VideoPlatform. A program calls it at start, before any capture device or frame converter
/// is used.
void installWebRtcVideoPlatform();

} // namespace AV
