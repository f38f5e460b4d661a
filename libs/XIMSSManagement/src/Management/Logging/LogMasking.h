#pragma once

#include <string>
#include <string_view>

namespace Kestrune {

/// @p text with the access password of every shared storage link ("/pwd/<password>/") as
/// "***"; every line a logger writes goes through it.
std::string maskAccessPasswords(std::string_view text);

} // namespace Kestrune
