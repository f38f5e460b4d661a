#pragma once

#include <QString>

namespace XIMSS {
class XIMSSSessionInfo;
}

/// Helpers around XIMSS session identifiers.
class XimssUtils
{
public:
    /// The shortened form of a session identifier that stands in for it in every log line:
    /// a session id gives access to the session, so it is never logged whole.
    /// One "-": the first segment and its dash; two: the first segment, its dash, and the
    /// text from the last dash on (the middle segment dropped); none or more than two: empty.
    static QString shortSessionId(const QString& sessionId);
    /// The short form of the session's identifier; empty (with a warning) for a null session.
    static QString shortSessionId(const XIMSS::XIMSSSessionInfo& info);
};
