#include "Ui_MailWidget.h"

#include "EmbeddedModuleMainWidget.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/ElidedToolButton.h"
#include "Forms/UtilityClasses/Hotkeys/HotkeysInfoWidget.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/SearchWidgets.h"
#include "MailViewForm/MailViewForm.h"
#include "MessageTagsFilterWidget.h"
#include "ReaderStack.h"

#include <LibUi/ToolbarButton.h>

#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace {

template <typename T>
T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame* verticalLine(QWidget* parent, const char* name)
{
    auto* line = named<QFrame>(parent, name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QFontIconButton* filterButton(QWidget* parent, const char* name)
{
    auto* button = named<QFontIconButton>(parent, name);
    button->setCheckable(true);
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    return button;
}

} // namespace

void Ui_MailWidget::setupUi(QWidget* page)
{
    page->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    gridLayout_5 = new QGridLayout(page);
    gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
    gridLayout_5->setSpacing(0);
    gridLayout_5->setContentsMargins(0, 0, 0, 0);

    toolbar = named<QFrame>(page, "toolbar");
    toolbar->setFixedHeight(60);
    toolbar->setFrameShape(QFrame::NoFrame);
    gridLayout = new QGridLayout(toolbar);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(8);
    gridLayout->setVerticalSpacing(0);
    gridLayout->setContentsMargins(8, 0, 8, 0);
    btnCollapseView = named<LibUi::ToolbarButton>(toolbar, "btnCollapseView");
    searchWidget = named<MailSearchWidget>(toolbar, "searchWidget");
    btnCreate = named<LibUi::ToolbarButton>(toolbar, "btnCreate");
    btnReply = named<LibUi::ToolbarButton>(toolbar, "btnReply");
    btnReplyAll = named<LibUi::ToolbarButton>(toolbar, "btnReplyAll");
    btnForward = named<LibUi::ToolbarButton>(toolbar, "btnForward");
    btnTags = named<LibUi::ToolbarButton>(toolbar, "btnTags");
    btnMore = named<LibUi::ToolbarButton>(toolbar, "btnMore");
    line_4 = verticalLine(toolbar, "line_4");
    btnDelete = named<LibUi::ToolbarButton>(toolbar, "btnDelete");
    line_5 = verticalLine(toolbar, "line_5");
    btnView = named<LibUi::ToolbarButton>(toolbar, "btnView");
    line_6 = verticalLine(toolbar, "line_6");
    btnWidgetUndock = named<LibUi::ToolbarButton>(toolbar, "btnWidgetUndock");
    line_7 = verticalLine(toolbar, "line_7");
    btnContext = named<LibUi::ToolbarButton>(toolbar, "btnContext");
    btnContext->setCheckable(true);
    gridLayout->addWidget(btnCollapseView, 0, 0);
    gridLayout->addWidget(searchWidget, 0, 1);
    gridLayout->setColumnStretch(3, 1);
    gridLayout->addWidget(btnCreate, 0, 4);
    gridLayout->addWidget(btnReply, 0, 5);
    gridLayout->addWidget(btnReplyAll, 0, 6);
    gridLayout->addWidget(btnForward, 0, 7);
    gridLayout->addWidget(btnTags, 0, 8);
    gridLayout->addWidget(btnMore, 0, 9);
    gridLayout->addWidget(line_4, 0, 10);
    gridLayout->addWidget(btnDelete, 0, 13);
    gridLayout->addWidget(line_5, 0, 14);
    gridLayout->addWidget(btnView, 0, 15);
    gridLayout->addWidget(line_6, 0, 16);
    gridLayout->addWidget(btnWidgetUndock, 0, 17);
    gridLayout->addWidget(line_7, 0, 18);
    gridLayout->addWidget(btnContext, 0, 19);
    gridLayout_5->addWidget(toolbar, 0, 0);

    splitter = named<QSplitter>(page, "splitter");
    splitter->setOrientation(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);

    frameMailboxes = named<QFrame>(splitter, "frameMailboxes");
    frameMailboxes->setMinimumWidth(241);
    auto* mailboxesLayout = new QVBoxLayout(frameMailboxes);
    mailboxesLayout->setSpacing(0);
    mailboxesLayout->setContentsMargins(0, 0, 0, 0);
    messageTagsWidget = named<MessageTagsFilterWidget>(frameMailboxes, "messageTagsWidget");
    treeViewFolders = named<QTreeView>(frameMailboxes, "treeViewFolders");
    treeViewFolders->setContextMenuPolicy(Qt::CustomContextMenu);
    treeViewFolders->setAcceptDrops(true);
    treeViewFolders->setFrameShape(QFrame::NoFrame);
    treeViewFolders->setDragDropMode(QAbstractItemView::DropOnly);
    treeViewFolders->setDragDropOverwriteMode(true);
    treeViewFolders->setSortingEnabled(true);
    treeViewFolders->header()->setVisible(false);
    frameFolderToolbar = named<QFrame>(frameMailboxes, "frameFolderToolbar");
    frameFolderToolbar->setMinimumHeight(42);
    auto* folderToolbarLayout = new QHBoxLayout(frameFolderToolbar);
    folderToolbarLayout->setSpacing(8);
    folderToolbarLayout->setContentsMargins(16, 8, 16, 8);
    toolButtonHolidayGift = named<QToolButton>(frameFolderToolbar, "toolButtonHolidayGift");
    toolButtonHolidayGift->setIconSize(QSize(26, 26));
    toolButtonHolidayGift->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolButtonHolidayGift->hide();
    lblStorageIcon = named<QFontIconLabel>(frameFolderToolbar, "lblStorageIcon");
    lblStorageIcon->setFixedSize(20, 20);
    lblFreeSpace = named<QLabel>(frameFolderToolbar, "lblFreeSpace");
    lblFreeSpace->setMinimumHeight(24);
    lblFreeSpace->setTextFormat(Qt::PlainText);
    // The quota text takes the room up to the extra button and wraps rather than being cut
    // when the folder pane is narrow.
    lblFreeSpace->setWordWrap(true);
    lblFreeSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    btnExtra = named<QFontIconButton>(frameFolderToolbar, "btnExtra");
    btnExtra->setFixedSize(20, 20);
    btnExtra->setPopupMode(QToolButton::InstantPopup);
    btnExtra->setAutoRaise(true);
    folderToolbarLayout->addWidget(toolButtonHolidayGift);
    folderToolbarLayout->addWidget(lblStorageIcon);
    folderToolbarLayout->addWidget(lblFreeSpace, 1);
    folderToolbarLayout->addStretch(0);
    folderToolbarLayout->addWidget(btnExtra);
    mailboxesLayout->addWidget(messageTagsWidget);
    mailboxesLayout->addWidget(treeViewFolders, 1);
    mailboxesLayout->addWidget(frameFolderToolbar);

    splitter_2 = named<QSplitter>(splitter, "splitter_2");
    splitter_2->setChildrenCollapsible(false);
    splitter_2->setOrientation(Qt::Vertical);
    frameEmailsTable = named<QFrame>(splitter_2, "frameEmailsTable");
    auto* emailsLayout = new QVBoxLayout(frameEmailsTable);
    emailsLayout->setSpacing(0);
    emailsLayout->setContentsMargins(0, 0, 0, 0);
    mailFilters = named<QFrame>(frameEmailsTable, "mailFilters");
    mailFilters->setFixedHeight(32);
    auto* filtersLayout = new QHBoxLayout(mailFilters);
    filtersLayout->setSpacing(8);
    filtersLayout->setContentsMargins(12, 4, 12, 4);
    toolButtonFilterAttachment = filterButton(mailFilters, "toolButtonFilterAttachment");
    toolButtonFilterUnseen = filterButton(mailFilters, "toolButtonFilterUnseen");
    toolButtonFilterFavorite = filterButton(mailFilters, "toolButtonFilterFavorite");
    toolButtonFilterPriority = filterButton(mailFilters, "toolButtonFilterPriority");
    btnFilterCalendar = filterButton(mailFilters, "btnFilterCalendar");
    widgetEMailsLoadingAnimation = named<LoadingWidget>(mailFilters, "widgetEMailsLoadingAnimation");
    labelLoadedMails = named<ElidedLabel>(mailFilters, "labelLoadedMails");
    labelLoadedMails->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The count asks for the room of its full text but gives it up in a narrow list:
    // the text must not be the list side's minimum, or at 1024 pixels the reading pane would
    // reach past the window. (A minimum of one pixel, as none at all falls back to the text.)
    // Without the room for the whole count it shows none of it: a cut start ("D...") or a
    // sliver of a letter beside the sort field says nothing.
    labelLoadedMails->setMinimumWidth(1);
    labelLoadedMails->setWholeOrNothing(true);
    frameSortControls = named<QFrame>(mailFilters, "frameSortControls");
    auto* sortLayout = new QHBoxLayout(frameSortControls);
    sortLayout->setSpacing(4);
    sortLayout->setContentsMargins(0, 0, 0, 0);
    // The sort field keeps the room of its name, in every language, while the count beside it
    // gives room up; squeezed further (a list at its least width) it shortens its name with
    // "…" rather than show a cut piece of it.
    btnSortField = named<ElidedToolButton>(frameSortControls, "btnSortField");
    btnSortField->setAutoRaise(true);
    btnSortDirection = named<QFontIconButton>(frameSortControls, "btnSortDirection");
    btnSortDirection->setCheckable(true);
    btnSortDirection->setIconSize(QSize(16, 16));
    btnSortDirection->setAutoRaise(true);
    sortLayout->addWidget(btnSortField);
    sortLayout->addWidget(btnSortDirection);
    for (QWidget* widget :
        { static_cast<QWidget*>(toolButtonFilterAttachment), static_cast<QWidget*>(toolButtonFilterUnseen),
            static_cast<QWidget*>(toolButtonFilterFavorite), static_cast<QWidget*>(toolButtonFilterPriority),
            static_cast<QWidget*>(btnFilterCalendar), static_cast<QWidget*>(widgetEMailsLoadingAnimation),
            static_cast<QWidget*>(labelLoadedMails), static_cast<QWidget*>(frameSortControls) })
        filtersLayout->addWidget(widget);

    listViewEmails = named<QListView>(frameEmailsTable, "listViewEmails");
    listViewEmails->setMinimumWidth(280);
    // Nor may the bar as a whole: with every quick filter shown and the loading animation
    // running (a large folder still downloading), its items ask for more than the list's
    // minimum. It gives up room, the sort controls first, rather than hold the list side
    // wider than the list, which at 1024 pixels would push the reading pane past the window.
    mailFilters->setMinimumWidth(listViewEmails->minimumWidth());
    listViewEmails->setContextMenuPolicy(Qt::CustomContextMenu);
    listViewEmails->setFrameShape(QFrame::NoFrame);
    listViewEmails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listViewEmails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listViewEmails->setDragDropMode(QAbstractItemView::DragOnly);
    listViewEmails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listViewEmails->setSelectionBehavior(QAbstractItemView::SelectRows);
    listViewEmails->setUniformItemSizes(true);
    tableViewEmails = named<QTableView>(frameEmailsTable, "tableViewEmails");
    tableViewEmails->setContextMenuPolicy(Qt::CustomContextMenu);
    tableViewEmails->setFrameShape(QFrame::NoFrame);
    tableViewEmails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableViewEmails->setDragDropMode(QAbstractItemView::DragOnly);
    tableViewEmails->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tableViewEmails->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableViewEmails->setShowGrid(false);
    tableViewEmails->setSortingEnabled(true);
    tableViewEmails->setWordWrap(false);
    tableViewEmails->horizontalHeader()->setVisible(true);
    tableViewEmails->horizontalHeader()->setDefaultSectionSize(100);
    tableViewEmails->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tableViewEmails->verticalHeader()->setVisible(false);
    tableViewEmails->verticalHeader()->setDefaultSectionSize(40);
    emailsLayout->addWidget(mailFilters);
    emailsLayout->addWidget(listViewEmails, 1);
    emailsLayout->addWidget(tableViewEmails, 1);

    stackedWidget = named<ReaderStack>(splitter_2, "stackedWidget");
    // The reading pane (widgetEmailContent, a web view inside) is made by the page when the first
    // message is shown: the page opens on the hot-key help.
    hotkeysInfo = named<HotkeysInfoWidget>(stackedWidget, "hotkeysInfo");
    stackedWidget->addWidget(hotkeysInfo);

    // The side pane that shows another module; the Context button opens and closes it.
    embeddedModule = named<EmbeddedModuleMainWidget>(splitter, "embeddedModule");
    gridLayout_5->addWidget(splitter, 1, 0);

    retranslateUi(page);
}

void Ui_MailWidget::retranslateUi(QWidget* page)
{
    page->setWindowTitle(tr("Mail"));
    btnCreate->setText(tr("Create"));
    btnReply->setText(tr("Reply"));
    btnReplyAll->setText(tr("Reply All"));
    btnForward->setText(tr("Forward"));
    btnTags->setText(tr("Tags"));
    btnMore->setText(tr("More"));
    btnDelete->setText(tr("Delete"));
    btnView->setText(tr("View"));
    btnWidgetUndock->setText(tr("Undock"));
    btnContext->setText(tr("Context"));
    btnExtra->setText(tr("Extra menu"));
    if (lblFreeSpace->text().isEmpty())
        lblFreeSpace->setText(tr("Calculating available storage space..."));
    if (lblFreeSpace->text() == tr("Calculating available storage space..."))
        lblFreeSpace->setProperty("calculating", true);
    toolButtonFilterAttachment->setToolTip(tr("Filter by attachment"));
    toolButtonFilterUnseen->setToolTip(tr("Filter by unseen"));
    toolButtonFilterFavorite->setToolTip(tr("Filter by favorite"));
    toolButtonFilterPriority->setToolTip(tr("Filter by priority"));
    btnFilterCalendar->setToolTip(tr("Filter by calendar invitations"));
    searchWidget->setPlaceholderText(tr("Search Mails"));
}
