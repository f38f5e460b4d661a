# Shared widgets: controls.
list(APPEND UTILITY_CLASSES_SOURCES
    AbstractIconToolButton.h AbstractIconToolButton.cpp
    RenderGlyph_p.h
    QFontIconButton.h QFontIconButton.cpp
    QFontIconLabel.h QFontIconLabel.cpp
    ToolBarButton.h ToolBarButton.cpp
    SvgIconButton.h SvgIconButton.cpp
    DotProgress.h DotProgress.cpp
    AppButton.h AppButton.cpp
    CheckButton.h CheckButton.cpp
    UnderlinedButton.h UnderlinedButton.cpp
    SimpleSearchWidget.h SimpleSearchWidget.cpp
    ElidedLabel.h ElidedLabel.cpp TextRun.h
    ElidedToolButton.h ElidedToolButton.cpp
    StyledMessageBox.h StyledMessageBox.cpp
    FrameBorderStyle.h FrameBorderStyle.cpp
    ErrorMessageWidget.h ErrorMessageWidget.cpp
    WarningMessageWidget.h WarningMessageWidget.cpp
    InfoPopup.h InfoPopup.cpp
    TextBubbleWidget.h TextBubbleWidget.cpp
    SmimeUnlockWidget.h SmimeUnlockWidget.cpp
    # The PST import dialog and its drop target.
    PstImportWidget.h PstImportWidget.cpp
    PstButtonWidget.h PstButtonWidget.cpp
    AppContextWidgets/EventReplyWidget.h AppContextWidgets/EventReplyWidget.cpp
    DebugInfoWidget.h DebugInfoWidget.cpp
    # The loading indicator sits beside the main window's sources; the module pages
    # and the S/MIME prompt use it.
    LoadingWidget.h LoadingWidget.cpp
)
