/*
 * Holds the raw pointers through which the owner of a pane reaches its widgets. They are null
 * until setupUi has filled them, and the pane owns the widgets through Qt's parent links, so
 * nothing is freed here and the pointers must not be used once the pane is gone. Only pointers are
 * kept, which is why forward declarations are enough.
 */
#pragma once

// The form of the conversation pane: toolbar, conference bar, pinned bar, feed with the
// composer, and the search column beside the feed.

class ChatHeaderWidget;
class InputWidget;
class PinWidget;
class PrimaryButton;
class QFrame;
class QLabel;
class QQuickWidget;
class QSplitter;
class QStackedWidget;
class QWidget;
class SearchResultsWidget;

namespace LibUi {
class ToolbarButton;
}

class Ui_ChatFeedWidget
{
public:
    QFrame* toolbar = nullptr;
    LibUi::ToolbarButton* btnCollapseList = nullptr;
    QStackedWidget* stackedWidgetHeader = nullptr;
    ChatHeaderWidget* chatHeaderWidget = nullptr;
    QLabel* lblEmptyHeader = nullptr;
    LibUi::ToolbarButton* tbCreateConference = nullptr;
    QFrame* line = nullptr;
    LibUi::ToolbarButton* btnUndock = nullptr;
    QFrame* frameJoinConference = nullptr;
    QLabel* lblIcon = nullptr;
    QLabel* lblConferenceText = nullptr;
    PrimaryButton* btnJoinConference = nullptr;
    QSplitter* frameFeedAndSearch = nullptr;
    QFrame* frameFeed = nullptr;
    PinWidget* widgetPinnedMessages = nullptr;
    QStackedWidget* stackedWidgetFeed = nullptr;
    QWidget* pageFeed = nullptr;
    QQuickWidget* quickWidget = nullptr;
    InputWidget* inputWidget = nullptr;
    QLabel* lblEmptyFeed = nullptr;
    SearchResultsWidget* widgetSearchResults = nullptr;

    void setupUi(QWidget* pane);
    // Needs the widgets made by setupUi, which already calls it once.
    void retranslateUi(QWidget* pane);
};
