#pragma once

// The state mark of a list row: what the row's record waits for, by its synchronisation state.

#include <LibFontAwesome/Glyph.h>

#include <optional>

/// A warning for a record the server refused a change of (8) or whose state was never set (0),
/// a pending mark for one waiting for the server (1, 2, 3, 4, 6), none for one in step with
/// the server (5) or kept here only (7).
inline std::optional<LibFontAwesome::Glyph> ObjectStateGlyph(int state)
{
    switch (state) {
    case 0:
    case 8:
        return LibFontAwesome::Glyph(0xF071);
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
        return LibFontAwesome::Glyph(0xF2F1);
    default:
        return std::nullopt;
    }
}
