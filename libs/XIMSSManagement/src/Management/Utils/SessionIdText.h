#pragma once

#include <QString>

class QUrl;

/// Session identifiers as text: a session id gives access to the session, so logs name
/// it only by a shortened form.
namespace AppUtils::SessionId {

/// The shortened form of a session identifier that stands in for it in every log line.
/// One "-": the first segment and its dash; two: the first segment, its dash, and the
/// text from the last dash on (the middle segment dropped); none or more than two: empty
/// (an empty or dash-less identifier also logs a warning).
QString shortened(const QString& sessionId);

/// The session id inside a session address ("<digits>-<text>-<word>" in its path), or an
/// empty text.
QString fromUrl(const QUrl& url);

} // namespace AppUtils::SessionId
