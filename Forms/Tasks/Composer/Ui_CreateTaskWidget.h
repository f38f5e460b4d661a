#pragma once

// The form of the task composer: toolbar (Delete, Attach, Add), the title and description
// inputs with the priority flag, the row the badges go in, and at the bottom the drop zone
// or, once files are attached, the attachment strip.

class AttachmentsContainerWidget;
class QFrame;
class QHBoxLayout;
class QPlainTextEdit;
class QScrollArea;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class ToolBarButton;

namespace LibUi {
class ToolbarButton;
}

namespace TasksUi {

class DropZoneWidget;
class PlainTextEditWithoutLineBreaks;

class Ui_CreateTaskWidget
{
public:
    void setupUi(QWidget* composer);
    void retranslateUi(QWidget* composer);

    QVBoxLayout* verticalLayout_4 = nullptr;
    QFrame* toolbar = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    LibUi::ToolbarButton* btnDelete = nullptr;
    QFrame* frameLine = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QFrame* line = nullptr;
    LibUi::ToolbarButton* btnAttach = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    LibUi::ToolbarButton* btnCreate = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    PlainTextEditWithoutLineBreaks* subjectTextEdit = nullptr;
    QFrame* frame_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    ToolBarButton* lblPriority = nullptr;
    QPlainTextEdit* descriptionTextEdit = nullptr;
    QFrame* line_2 = nullptr;
    QFrame* settingsFrame = nullptr;
    QHBoxLayout* settings = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    DropZoneWidget* dropZoneWidget = nullptr;
    AttachmentsContainerWidget* attachmentsWidget = nullptr;
};

} // namespace TasksUi
