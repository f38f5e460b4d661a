/*
 * Keeps the talk page's widgets reachable as members after setupUi has built them. Call setupUi
 * first, as it assigns the members and then runs retranslateUi; after that, retranslateUi may be
 * called alone to renew the texts.
 */
#pragma once

// The widgets of the talk page, by the object names the style sheet and the settings use.

class ChatContainer;
class HotkeysInfoWidget;
class QButtonGroup;
class QFontIconButton;
class QFrame;
class QLabel;
class QListView;
class QSplitter;
class QStackedWidget;
class QWidget;
class SearchWidgetBase;
class UnderlinedButton;
namespace LibUi {
class ToolbarButton;
}

// The pointers do not own anything: the widgets belong to the page through Qt's parent chain, so
// the members must not be used once the page is deleted.
struct Ui_TalkWidget
{
    QFrame* toolbar = nullptr;
    LibUi::ToolbarButton* btnCollapseView = nullptr;
    SearchWidgetBase* searchWidget = nullptr;
    LibUi::ToolbarButton* btnCallAudio = nullptr;
    LibUi::ToolbarButton* btnCallVideo = nullptr;
    LibUi::ToolbarButton* btnWriteEmail = nullptr;
    QFrame* line_2 = nullptr;
    LibUi::ToolbarButton* btnInvite = nullptr;
    LibUi::ToolbarButton* btnNewChat = nullptr;
    LibUi::ToolbarButton* btnNewMultichat = nullptr;
    QFrame* line_3 = nullptr;
    LibUi::ToolbarButton* toolButtonUndock = nullptr;
    QSplitter* splitter = nullptr;
    QFrame* frameDialogSelector = nullptr;
    QFrame* frameTools = nullptr;
    UnderlinedButton* btnFilterActiveChats = nullptr;
    UnderlinedButton* btnFilterGroupChats = nullptr;
    UnderlinedButton* btnFilterHiddenChats = nullptr;
    QButtonGroup* bgFilters = nullptr;
    QFontIconButton* btnSortDirection = nullptr;
    // Its pages are the three members below, in that order.
    QStackedWidget* stackedWidgetDialogs = nullptr;
    QListView* listViewDialogs = nullptr;
    QLabel* lblNotFound = nullptr;
    QLabel* lblEmpty = nullptr;
    QFrame* frameDialogContent = nullptr;
    // Page 0 is hotkeysInfo and page 1 is dialogContainer.
    QStackedWidget* stackedWidget = nullptr;
    HotkeysInfoWidget* hotkeysInfo = nullptr;
    ChatContainer* dialogContainer = nullptr;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};
