/*
 * Names the parts of the chat list pane as pointers to forward-declared types, so including it
 * pulls in no widget headers. The pointers start out null, so setupUi has to come before any use
 * of them.
 */
#pragma once

class QButtonGroup;
class QFrame;
class QListView;
class QWidget;
class SearchWidgetBase;
class UnderlinedCounterButton;

namespace LibUi {
class ToolbarButton;
}

class Ui_ChatListWidget
{
public:
    void setupUi(QWidget* widget);
    /// Sets the texts in the current interface language (again after a language change).
    void retranslateUi();

    QFrame* toolbar = nullptr;
    SearchWidgetBase* searchWidget = nullptr;
    LibUi::ToolbarButton* btnStartChat = nullptr;
    QFrame* frame = nullptr;
    UnderlinedCounterButton* btnShowActive = nullptr;
    UnderlinedCounterButton* btnShowGroups = nullptr;
    UnderlinedCounterButton* btnShowHidden = nullptr;
    UnderlinedCounterButton* btnShowInvitations = nullptr;
    QButtonGroup* buttonGroup = nullptr;
    QListView* listViewChats = nullptr;
};
