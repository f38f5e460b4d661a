/*
 * Builds the talk page in code: a toolbar on top, and below it a splitter with the chat list on
 * the left and the content on the right. setupUi creates the widgets, stores them in the struct's
 * members and ends with retranslateUi, which writes the texts through those members. Each widget
 * gets a parent, so Qt deletes it with the page and the struct frees nothing. The helpers in the
 * unnamed namespace create the repeated kinds of widget and give them their object names.
 */
#include "Forms/TalkTab/Ui_TalkWidget.h"

#include "Forms/TalkTab/ChatContainer.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysInfoWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"

#include <LibUi/ToolbarButton.h>

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The object name is what style sheet selectors and findChild() match, so changing it silently
// drops the rules written for it. The caller still has to put the button into a layout.
LibUi::ToolbarButton* toolbarButton(QWidget* parent, const char* name)
{
    auto* button = new LibUi::ToolbarButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The line sits in a box layout of its own because that is where its margins come from: in the
// toolbar of height 60, margins of 8 above and below leave 44 for the line. The box is created
// without a parent; addLayout() hands it to the grid.
QFrame* separator(QWidget* parent, const char* name, QGridLayout* grid, int column)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::VLine);
    frame->setFrameShadow(QFrame::Sunken);
    auto* box = new QHBoxLayout;
    box->setContentsMargins(5, 8, 5, 8);
    box->addWidget(frame);
    grid->addLayout(box, 0, column);
    return frame;
}

// The button must be checkable, since an exclusive QButtonGroup only keeps track of checkable
// buttons.
UnderlinedButton* filterButton(QWidget* parent, const char* name)
{
    auto* button = new UnderlinedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCheckable(true);
    return button;
}

} // namespace

// Call it once for a page that has no layout yet: Qt refuses to install a second layout on a
// widget, and a second call would also overwrite the members with new widgets.
void Ui_TalkWidget::setupUi(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    toolbar = new QFrame(page);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    auto* bar = new QGridLayout(toolbar);
    bar->setObjectName(QStringLiteral("gridLayout_2"));
    bar->setHorizontalSpacing(8);
    bar->setVerticalSpacing(0);
    bar->setContentsMargins(8, 0, 8, 0);
    btnCollapseView = toolbarButton(toolbar, "btnCollapseView");
    searchWidget = new SearchWidgetBase(toolbar);
    searchWidget->setObjectName(QStringLiteral("searchWidget"));
    btnCallAudio = toolbarButton(toolbar, "btnCallAudio");
    btnCallVideo = toolbarButton(toolbar, "btnCallVideo");
    btnWriteEmail = toolbarButton(toolbar, "btnWriteEmail");
    btnInvite = toolbarButton(toolbar, "btnInvite");
    btnNewChat = toolbarButton(toolbar, "btnNewChat");
    btnNewMultichat = toolbarButton(toolbar, "btnNewMultichat");
    toolButtonUndock = toolbarButton(toolbar, "toolButtonUndock");
    bar->addWidget(btnCollapseView, 0, 0);
    bar->addWidget(searchWidget, 0, 1);
    // The expanding spacer takes the spare width and so pushes the buttons in the columns after it
    // to the right edge. The layout owns the spacer.
    bar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    bar->addWidget(btnCallAudio, 0, 3);
    bar->addWidget(btnCallVideo, 0, 4);
    bar->addWidget(btnWriteEmail, 0, 5);
    // Columns 6 and 7 stay empty; the numbers only set the order of the cells.
    line_2 = separator(toolbar, "line_2", bar, 8);
    bar->addWidget(btnInvite, 0, 9);
    bar->addWidget(btnNewChat, 0, 10);
    bar->addWidget(btnNewMultichat, 0, 11);
    line_3 = separator(toolbar, "line_3", bar, 12);
    bar->addWidget(toolButtonUndock, 0, 13);
    grid->addWidget(toolbar, 0, 0);

    splitter = new QSplitter(Qt::Horizontal, page);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setLineWidth(0);
    // Neither side can be dragged down to nothing, so the chat list keeps at least its minimum
    // width of 220.
    splitter->setChildrenCollapsible(false);

    frameDialogSelector = new QFrame(splitter);
    frameDialogSelector->setObjectName(QStringLiteral("frameDialogSelector"));
    frameDialogSelector->setMinimumWidth(220);
    auto* selector = new QVBoxLayout(frameDialogSelector);
    selector->setSpacing(0);
    selector->setContentsMargins(0, 0, 0, 0);
    frameTools = new QFrame(frameDialogSelector);
    frameTools->setObjectName(QStringLiteral("frameTools"));
    frameTools->setMinimumHeight(32);
    auto* tools = new QHBoxLayout(frameTools);
    tools->setSpacing(16);
    // The bottom margin is read before the call replaces the margins, so it stays the style's
    // default while the other three are fixed.
    tools->setContentsMargins(16, 12, 16, tools->contentsMargins().bottom());
    btnFilterActiveChats = filterButton(frameTools, "btnFilterActiveChats");
    // Checked before it joins the group, which then takes it as its checked button. One filter is
    // thus active from the start, and an exclusive group does not let a click uncheck it.
    btnFilterActiveChats->setChecked(true);
    btnFilterGroupChats = filterButton(frameTools, "btnFilterGroupChats");
    btnFilterHiddenChats = filterButton(frameTools, "btnFilterHiddenChats");
    // The group is not a widget and takes no part in the layout; the page is its parent only so
    // that it is deleted with the page.
    bgFilters = new QButtonGroup(page);
    bgFilters->setObjectName(QStringLiteral("bgFilters"));
    bgFilters->setExclusive(true);
    bgFilters->addButton(btnFilterActiveChats);
    bgFilters->addButton(btnFilterGroupChats);
    bgFilters->addButton(btnFilterHiddenChats);
    tools->addWidget(btnFilterActiveChats);
    tools->addWidget(btnFilterGroupChats);
    tools->addWidget(btnFilterHiddenChats);
    tools->addStretch();
    auto* sortBox = new QHBoxLayout;
    sortBox->setSpacing(4);
    sortBox->setContentsMargins(4, 4, 4, 0);
    btnSortDirection = new QFontIconButton(frameTools);
    btnSortDirection->setObjectName(QStringLiteral("btnSortDirection"));
    btnSortDirection->setCheckable(true);
    btnSortDirection->setIconSize(QSize(20, 20));
    btnSortDirection->setMinimumHeight(20);
    // This affects the button alone: the row around it keeps its own direction.
    btnSortDirection->setLayoutDirection(Qt::RightToLeft);
    sortBox->addWidget(btnSortDirection);
    tools->addLayout(sortBox);
    selector->addWidget(frameTools);

    stackedWidgetDialogs = new QStackedWidget(frameDialogSelector);
    stackedWidgetDialogs->setObjectName(QStringLiteral("stackedWidgetDialogs"));
    listViewDialogs = new QListView(stackedWidgetDialogs);
    listViewDialogs->setObjectName(QStringLiteral("listViewDialogs"));
    listViewDialogs->setFrameShape(QFrame::NoFrame);
    // The view may measure one item and use that size for the rest, so a delegate must give every
    // row the same size.
    listViewDialogs->setUniformItemSizes(true);
    lblNotFound = new QLabel(stackedWidgetDialogs);
    lblNotFound->setObjectName(QStringLiteral("lblNotFound"));
    lblNotFound->setAlignment(Qt::AlignCenter);
    lblEmpty = new QLabel(stackedWidgetDialogs);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    // Being a child of the stack does not make a widget a page; addWidget() does. The order fixes
    // the indexes: 0 for the list, 1 for "not found", 2 for "empty". The first page added is the
    // one shown at the start.
    stackedWidgetDialogs->addWidget(listViewDialogs);
    stackedWidgetDialogs->addWidget(lblNotFound);
    stackedWidgetDialogs->addWidget(lblEmpty);
    selector->addWidget(stackedWidgetDialogs, 1);

    frameDialogContent = new QFrame(splitter);
    frameDialogContent->setObjectName(QStringLiteral("frameDialogContent"));
    auto* content = new QVBoxLayout(frameDialogContent);
    content->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(frameDialogContent);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    hotkeysInfo = new HotkeysInfoWidget(stackedWidget);
    hotkeysInfo->setObjectName(QStringLiteral("hotkeysInfo"));
    dialogContainer = new ChatContainer(stackedWidget);
    dialogContainer->setObjectName(QStringLiteral("dialogContainer"));
    // Added first, so the hotkeys page is shown until other code selects the chat page.
    stackedWidget->addWidget(hotkeysInfo);
    stackedWidget->addWidget(dialogContainer);
    content->addWidget(stackedWidget);
    // The splitter took both frames in when they were created as its children. Adding a frame
    // again moves it to the end: after this call the order is content, selector, and after the
    // next one selector, content.
    splitter->addWidget(frameDialogSelector);
    splitter->addWidget(frameDialogContent);
    grid->addWidget(splitter, 1, 0);

    // This has to come last, because it dereferences the members assigned above.
    retranslateUi(page);
}

// Sets texts only, so it can be repeated after a language change, but never before setupUi. The
// strings are looked up in the QObject context; calling another class's tr() would miss the
// existing translations.
void Ui_TalkWidget::retranslateUi(QWidget* page)
{
    page->setWindowTitle(QObject::tr("Talk"));
    btnCallAudio->setText(QObject::tr("AudioCall"));
    btnCallVideo->setText(QObject::tr("VideoCall"));
    btnWriteEmail->setText(QObject::tr("E-mail"));
    btnInvite->setText(QObject::tr("Invite"));
    btnNewChat->setText(QObject::tr("Chat"));
    btnNewMultichat->setText(QObject::tr("Channels"));
    toolButtonUndock->setText(QObject::tr("Undock"));
    btnFilterActiveChats->setText(QObject::tr("Active"));
    btnFilterActiveChats->setToolTip(QObject::tr("Set filter to show active chats"));
    btnFilterGroupChats->setText(QObject::tr("Groups"));
    btnFilterGroupChats->setToolTip(QObject::tr("Set filter to show group chats and chanals"));
    btnFilterHiddenChats->setText(QObject::tr("Hidden"));
    btnFilterHiddenChats->setToolTip(QObject::tr("Set filter to show hidden chats"));
    btnSortDirection->setText(QObject::tr("[ sort direction ]"));
    lblNotFound->setText(QObject::tr("No results found"));
    lblEmpty->setText(QObject::tr("There is no chats"));
}
