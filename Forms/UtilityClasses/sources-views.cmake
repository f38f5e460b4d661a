# Shared widgets: views.
list(APPEND UTILITY_CLASSES_SOURCES
    # Rich text from outside, shown without loading anything it names
    OutsideTextDocument.h OutsideTextDocument.cpp
    # Overlay and widget utilities
    OverlayWidget.h OverlayWidget.cpp
    WidgetAnimations.h WidgetAnimations.cpp
    WidgetCenterAlign.h WidgetCenterAlign.cpp
    WidgetGeometryMatcher.h WidgetGeometryMatcher.cpp
    WidgetFocusHandler.h WidgetFocusHandler.cpp
    WidgetVisibilityHandler.h WidgetVisibilityHandler.cpp
    WidgetPage.h WidgetPage_p.h WidgetPage.cpp
    WidgetPair.h WidgetPair.cpp
    WidgetUtils.h WidgetUtils.cpp
    # The state mark of list rows
    ObjectStateGlyph.h
    # Page controllers
    BasePageController.h BasePageController.cpp
    PageController.h PageController.cpp
    # Media viewer and thumbnails
    MediaViewerWidget.h MediaViewerWidget_p.h MediaViewerWidget.cpp
    MediaViewerWindowBase.h MediaViewerWindowBase.cpp
    ImagePage.h ImagePage.cpp
    ImageViewer/ThumbnailGalleryWidget.h ImageViewer/ThumbnailGalleryWidget.cpp
    ImageViewer/ThumbnailWidget.h ImageViewer/ThumbnailWidget.cpp
    # Dragged-mail image
    MailImageUtils.h MailImageUtils.cpp
    Resources/UtilityClassesViews.qrc
    # Search bars and the date-range menu of the mail search bar
    SearchWidgetBase.h SearchWidgetBase.cpp
    ButtonOverflow.h ButtonOverflow.cpp
    CollapseButton.h CollapseButton.cpp
    SearchWidgets.h SearchWidgets.cpp
    ContextMenuFilteringEmailByDates.h ContextMenuFilteringEmailByDates.cpp
    # Hints and hot-key help
    HintWidget.h HintWidget.cpp
    Hotkeys/HotkeyWidget.h Hotkeys/HotkeyWidget.cpp
    Hotkeys/HotkeysListForm.h Hotkeys/HotkeysListForm.cpp
    Hotkeys/HotkeysInfoWidget.h Hotkeys/HotkeysInfoWidget.cpp
    Hotkeys/HotkeysGlobalInfoWidget.h Hotkeys/HotkeysGlobalInfoWidget.cpp
    # Combo boxes, font controls and the calendar
    SavingComboBox.h SavingComboBox.cpp
    FontComboBox.h FontComboBox.cpp
    QFontSizeModel.h QFontSizeModel.cpp
    QCalendarWidgetExt.h QCalendarWidgetExt.cpp
    # Extended views, small widgets and the widget item delegate
    QListViewExt.h QListViewExt.cpp
    QTreeViewExt.h QTreeViewExt.cpp
    QStackedWidgetExt.h QStackedWidgetExt.cpp
    QToolTipper.h QToolTipper.cpp
    QLabelClickable.h QLabelClickable.cpp
    TableSizeSelectWidget.h TableSizeSelectWidget.cpp
    WidgetItemDelegate.h WidgetItemDelegate.cpp
    # The shown rows of a view, for the prefetchers of its models
    VisibleRowsWatcher.h VisibleRowsWatcher.cpp
    # Attachment tiles and the attachment strip
    TallAttachmentWidget.h TallAttachmentWidget.cpp
    ShortAttachmentWidget.h ShortAttachmentWidget.cpp
    AttachmentsContainerWidget.h AttachmentsContainerWidget.cpp
    AttachmentsContainerWidgetUpload.cpp AttachmentsContainerWidgetDownload.cpp
    AttachmentsContainerWidgetSend.cpp
    DownloadedFileOpener.h DownloadedFileOpener.cpp
)
