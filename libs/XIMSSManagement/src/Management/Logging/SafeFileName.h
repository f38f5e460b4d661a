#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace Kestrune {

/// @p name made fit to be one file name inside a folder of ours, for names
/// that come from a server or a user (account user names, logins, server
/// names) and become log or database file names. Every "/" and "\", every
/// control character (C0, DEL and C1) and every "." that follows another "."
/// becomes "_", so does a leading "."; an empty name becomes "_". A name that
/// passes is returned unchanged, and the result never leaves the folder it is
/// joined to. @p name is UTF-8; the result is UTF-8 too.
std::string safeFileName(std::string_view name);
/// The same for a Qt string.
QString safeFileName(const QString& name);

} // namespace Kestrune
