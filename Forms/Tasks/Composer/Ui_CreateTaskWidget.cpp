/*
 * Builds the widget tree of the task composer in code and keeps the parts in members for the
 * composer to use. setupUi() stacks the rows from top to bottom in verticalLayout_4: toolbar,
 * scrolling text area, dividing line, settings row and attachment area. It has to run before
 * retranslateUi(), which writes to the buttons it makes. No signals are connected here, and the
 * settings row is left empty.
 */
#include "Forms/Tasks/Composer/Ui_CreateTaskWidget.h"

#include "Forms/Tasks/Composer/DropZoneWidget.h"
#include "Forms/Tasks/Composer/PlainTextEditWithoutLineBreaks.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/ToolBarButton.h"

#include <LibUi/ToolbarButton.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace TasksUi {

namespace {

// Names the object and returns the same pointer, so that creating, naming and storing fit in one
// expression. The names are what findChild() and style sheet selectors match.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

void Ui_CreateTaskWidget::setupUi(QWidget* composer)
{
    // A name the caller has already given is kept.
    if (composer->objectName().isEmpty()) {
        composer->setObjectName(QStringLiteral("CreateTaskWidget"));
    }
    composer->resize(639, 606);
    // Installs itself on the composer, which must not have a layout yet.
    verticalLayout_4 = named(new QVBoxLayout(composer), "verticalLayout_4");
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);

    toolbar = named(new QFrame(composer), "toolbar");
    toolbar->setMinimumSize(0, 60);
    // 16777215 is Qt's largest widget size, so the width stays free, while equal minimum and
    // maximum heights fix the bar at 60 pixels.
    toolbar->setMaximumSize(16777215, 60);
    horizontalLayout = named(new QHBoxLayout(toolbar), "horizontalLayout");
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(16, 0, 16, 0);
    btnDelete = named(new LibUi::ToolbarButton(toolbar), "btnDelete");
    horizontalLayout->addWidget(btnDelete);
    frameLine = named(new QFrame(toolbar), "frameLine");
    horizontalLayout_4 = named(new QHBoxLayout(frameLine), "horizontalLayout_4");
    horizontalLayout_4->setSpacing(0);
    horizontalLayout_4->setContentsMargins(5, 8, 5, 8);
    line = named(new QFrame(frameLine), "line");
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    horizontalLayout_4->addWidget(line);
    horizontalLayout->addWidget(frameLine);
    btnAttach = named(new LibUi::ToolbarButton(toolbar), "btnAttach");
    horizontalLayout->addWidget(btnAttach);
    // Takes up the spare width and so pushes btnCreate to the right edge; the layout owns the
    // spacer.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);
    btnCreate = named(new LibUi::ToolbarButton(toolbar), "btnCreate");
    horizontalLayout->addWidget(btnCreate);
    verticalLayout_4->addWidget(toolbar);

    scrollArea = named(new QScrollArea(composer), "scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    // The contents follow the width of the view, so the geometry set below is a starting value
    // only.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    // Has no parent yet; setWidget() below takes ownership of it.
    scrollAreaWidgetContents = named(new QWidget, "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 639, 386);
    verticalLayout_2 = named(new QVBoxLayout(scrollAreaWidgetContents), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(20, 12, 20, 12);
    horizontalLayout_3 = named(new QHBoxLayout, "horizontalLayout_3");
    horizontalLayout_3->setSpacing(8);
    // The -1 leaves the bottom margin at the layout's default.
    horizontalLayout_3->setContentsMargins(0, 0, 4, -1);
    subjectTextEdit = named(new PlainTextEditWithoutLineBreaks(scrollAreaWidgetContents), "subjectTextEdit");
    subjectTextEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Both editors hide their own scroll bars, so a bar beside the texts can only be that of
    // scrollArea.
    subjectTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    subjectTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalLayout_3->addWidget(subjectTextEdit);
    frame_2 = named(new QFrame(scrollAreaWidgetContents), "frame_2");
    frame_2->setFixedSize(28, 28);
    verticalLayout = named(new QVBoxLayout(frame_2), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    lblPriority = named(new ToolBarButton(frame_2), "lblPriority");
    lblPriority->setMinimumSize(0, 25);
    lblPriority->setMaximumSize(16777215, 25);
    lblPriority->setIconSize(QSize(25, 25));
    verticalLayout->addWidget(lblPriority, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    // Aligned to the top, so the priority button stays level with the start of the subject when
    // that grows taller.
    horizontalLayout_3->addWidget(frame_2, 0, Qt::AlignTop);
    verticalLayout_2->addLayout(horizontalLayout_3);
    descriptionTextEdit = named(new QPlainTextEdit(scrollAreaWidgetContents), "descriptionTextEdit");
    descriptionTextEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    descriptionTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    descriptionTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout_2->addWidget(descriptionTextEdit);
    // Called once the contents have their layout; a layout added after setWidget() would leave
    // them unseen unless they were shown by hand.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_4->addWidget(scrollArea);

    line_2 = named(new QFrame(composer), "line_2");
    line_2->setFrameShape(QFrame::HLine);
    line_2->setFrameShadow(QFrame::Plain);
    verticalLayout_4->addWidget(line_2);
    settingsFrame = named(new QFrame(composer), "settingsFrame");
    // Keeps the row's height even while its layout holds nothing.
    settingsFrame->setMinimumHeight(68);
    settings = named(new QHBoxLayout(settingsFrame), "settings");
    settings->setSpacing(14);
    settings->setContentsMargins(16, 20, 0, 0);
    verticalLayout_4->addWidget(settingsFrame);

    frame = named(new QFrame(composer), "frame");
    frame->setMinimumSize(0, 0);
    horizontalLayout_2 = named(new QHBoxLayout(frame), "horizontalLayout_2");
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    stackedWidget = named(new QStackedWidget(frame), "stackedWidget");
    stackedWidget->setMinimumSize(0, 89);
    stackedWidget->setMaximumSize(16777215, 89);
    // Page 0 of the stack, with attachmentsWidget as page 1: the order of the addWidget() calls
    // sets the indexes that setCurrentIndex() takes. Both are made without a parent and pass to
    // the stack.
    dropZoneWidget = named(new DropZoneWidget, "dropZoneWidget");
    stackedWidget->addWidget(dropZoneWidget);
    attachmentsWidget = named(new AttachmentsContainerWidget, "attachmentsWidget");
    stackedWidget->addWidget(attachmentsWidget);
    horizontalLayout_2->addWidget(stackedWidget, 0, Qt::AlignBottom);
    verticalLayout_4->addWidget(frame);

    // Each call places its second widget right after its first, so the calls must follow the
    // chain: subject, description, scroll area, priority. By order of creation the scroll area
    // would come before the editors.
    QWidget::setTabOrder(subjectTextEdit, descriptionTextEdit);
    QWidget::setTabOrder(descriptionTextEdit, scrollArea);
    QWidget::setTabOrder(scrollArea, lblPriority);
    retranslateUi(composer);
    // Starts on the drop zone.
    stackedWidget->setCurrentIndex(0);
}

// Sets texts only and creates nothing, so it can run again after a change of language. The context
// is the literal "CreateTaskWidget", not this class's name, and translations have to be filed
// under it.
void Ui_CreateTaskWidget::retranslateUi(QWidget*)
{
    btnDelete->setText(QCoreApplication::translate("CreateTaskWidget", "Delete"));
    btnAttach->setText(QCoreApplication::translate("CreateTaskWidget", "Attach"));
    btnCreate->setText(QCoreApplication::translate("CreateTaskWidget", "Add"));
}

} // namespace TasksUi
