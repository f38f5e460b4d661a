# The kit's palette, painting helpers and icon engines (paths relative to libs/LibUi/).
list(APPEND LIBUI_SOURCES
    include/LibUi/ColorPalette.h src/ColorPalette.cpp
    include/LibUi/Font.h src/Font.cpp
    include/LibUi/PainterHighQualityEnabler.h src/PainterHighQualityEnabler.cpp
    include/LibUi/PainterStateSaver.h src/PainterStateSaver.cpp
    include/LibUi/PainterTransformScope.h src/PainterTransformScope.cpp
    include/LibUi/ScreenPlacement.h src/ScreenPlacement.cpp
    include/LibUi/Widget.h src/Widget.cpp
    include/LibUi/IconMode.h
    include/LibUi/AbstractIconEngine.h src/AbstractIconEngine.cpp
    include/LibUi/FontAwesomeIconEngine.h src/FontAwesomeIconEngine.cpp
    include/LibUi/SvgIconEngine.h src/SvgIconEngine.cpp
    include/LibUi/ContextMenuSvgIconEngine.h src/ContextMenuSvgIconEngine.cpp
    include/LibUi/ButtonIcon.h src/ButtonIcon.cpp
    include/LibUi/ContextMenuIcon.h src/ContextMenuIcon.cpp)
