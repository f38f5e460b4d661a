#pragma once

// The widget tree of the reader window. Object names are part of the interface:
// style sheets and the settings store address them.

class MailViewForm;
class QDialog;
class QFrame;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

namespace LibUi {
class ToolbarButton;
}

class Ui_MailReaderWidget
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* toolbar = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    LibUi::ToolbarButton* toolButtonMove = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    LibUi::ToolbarButton* toolButtonReply = nullptr;
    LibUi::ToolbarButton* toolButtonReplyAll = nullptr;
    LibUi::ToolbarButton* toolButtonForward = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* line = nullptr;
    LibUi::ToolbarButton* toolButtonMore = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QFrame* line_3 = nullptr;
    LibUi::ToolbarButton* toolButtonCreateEvent = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    LibUi::ToolbarButton* toolButtonPrint = nullptr;
    LibUi::ToolbarButton* toolButtonDelete = nullptr;
    MailViewForm* widgetEmailView = nullptr;

    void setupUi(QDialog* dialog);
    /// Sets the button texts, in the context "MailReaderWidget".
    void retranslateUi(QDialog* dialog);
};
