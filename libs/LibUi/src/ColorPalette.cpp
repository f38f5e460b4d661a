#include "LibUi/ColorPalette.h"

namespace LibUi {

// The one process-wide palette.
ColorPalette scheme;

const ColorPalette& GetPalette()
{
    return scheme;
}

ColorPalette& GetMutablePalette()
{
    return scheme;
}

} // namespace LibUi
