#pragma once

#include <QString>

/// What XIMSS traffic and network error texts may show in a log. A session id gives access to
/// its session and a password to the account, so neither is ever logged: every value is
/// replaced whole (never a prefix kept), also in a text that was cut short for the log.
namespace LogMasking {

/// Replaces the values of the "urlID", "password", "oldPassword" and "newPassword" attributes, the text of
/// "x2AuthComplete" elements, the content of "accessPwd" elements and the password segment of
/// protected storage links ("/pwd/<password>/") by "...". A value that a
/// cut left without its closing quote or end tag is masked up to the end of the text.
QString maskCredentials(QString text);

/// Replaces every session id inside a session address ("/Session/<id>/") and every "session"
/// query item value by the id's short form, as error texts of replies carry their URL.
QString maskSessionIds(QString text);

/// Both of the above.
QString maskSecrets(QString text);

} // namespace LogMasking
