# The kit's widgets (paths relative to libs/LibUi/).
list(APPEND LIBUI_SOURCES
    include/LibUi/PlatformIntegration.h src/PlatformIntegration.cpp
    include/LibUi/PlatformIntegrationPrivate.h src/PlatformIntegrationPrivate.cpp
    include/LibUi/PlatformIntegrationDBus.h src/PlatformIntegrationDBus.cpp)
