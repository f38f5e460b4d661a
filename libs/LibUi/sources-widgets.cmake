# The kit's widgets (paths relative to libs/LibUi/).
list(APPEND LIBUI_SOURCES
    include/LibUi/PlatformIntegration.h src/PlatformIntegration.cpp
    include/LibUi/PlatformIntegrationPrivate.h src/PlatformIntegrationPrivate.cpp
    include/LibUi/PlatformIntegrationDBus.h src/PlatformIntegrationDBus.cpp
    src/DropShadow.h src/DropShadow.cpp
    include/LibUi/PopupWidget.h src/PopupWidget.cpp
    include/LibUi/PopupWidgetForT.h
    include/LibUi/BoxShadow.h src/BoxShadow.cpp
    include/LibUi/BoxShadowForT.h
    include/LibUi/PopupPlacement.h src/PopupPlacement.cpp
    include/LibUi/MenuTypes.h
    include/LibUi/AbstractMenuItem.h src/AbstractMenuItem.cpp
    include/LibUi/ActionItem.h src/ActionItem.cpp
    include/LibUi/SectionItem.h src/SectionItem.cpp
    include/LibUi/SeparatorItem.h src/SeparatorItem.cpp
    include/LibUi/WidgetActionItem.h src/WidgetActionItem.cpp
    include/LibUi/Menu.h src/Menu.cpp
    include/LibUi/PopupMenu.h src/PopupMenu.cpp
    include/LibUi/TranslatedTexts.h src/TranslatedTexts.cpp
    include/LibUi/AbstractControl.h src/AbstractControl.cpp
    include/LibUi/AbstractButton.h src/AbstractButton.cpp)
list(APPEND LIBUI_SOURCES
    include/LibUi/AnyOf.h
    include/LibUi/StateIconColors.h src/StateIconColors.cpp
    include/LibUi/Button.h src/Button.cpp
    include/LibUi/ButtonPrimary.h src/ButtonPrimary.cpp
    include/LibUi/ButtonMain.h src/ButtonMain.cpp
    include/LibUi/ButtonMainOnDark.h src/ButtonMainOnDark.cpp
    include/LibUi/ButtonDestroy.h src/ButtonDestroy.cpp
    include/LibUi/ButtonAcceptance.h src/ButtonAcceptance.cpp
    include/LibUi/ButtonRejection.h src/ButtonRejection.cpp
    include/LibUi/ButtonTentative.h src/ButtonTentative.cpp
    include/LibUi/ButtonGroup.h src/ButtonGroup.cpp
    include/LibUi/ToolbarButton.h src/ToolbarButton.cpp
    include/LibUi/Checkbox.h src/Checkbox.cpp
    include/LibUi/Frame.h src/Frame.cpp
    include/LibUi/Separator.h src/Separator.cpp
    include/LibUi/Loader.h src/Loader.cpp
    include/LibUi/CalendarCompactWidget.h src/CalendarCompactWidget.cpp
    include/LibUi/ContextMenuWrappers.h src/ContextMenuWrappers.cpp)
