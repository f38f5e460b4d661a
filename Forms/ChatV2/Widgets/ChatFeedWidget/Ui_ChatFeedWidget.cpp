/*
 * Builds the widget tree of the conversation pane by hand: a fixed-height toolbar, a conference
 * bar, and a splitter with the feed column and the search column. setupUi creates the widgets from
 * top to bottom, keeps them in the public pointers and ends by calling retranslateUi for the
 * translated texts. The header and the feed are stacked widgets, each pairing the real content
 * with a label for the empty case. Parents and layouts tie the whole tree to pane, which therefore
 * owns and deletes it.
 */
#include "Ui_ChatFeedWidget.h"

#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"

#include "ChatFeedWidget.h"
#include "ChatHeaderWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "PinWidget.h"
#include "SearchResultsWidget.h"

#include "Forms/UtilityClasses/AppButton.h"

#include <LibUi/ToolbarButton.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QQuickWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

// Meant for one call on a fresh pane: a widget that already has a layout does not take a second
// one, and the pointers would be overwritten.
void Ui_ChatFeedWidget::setupUi(QWidget* pane)
{
    // A name already given to the pane is kept, so lookups and selectors that use it go on
    // matching.
    if (pane->objectName().isEmpty()) {
        pane->setObjectName(QStringLiteral("ChatFeedWidget"));
    }
    pane->resize(808, 670);
    auto* layout = new QVBoxLayout(pane);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    toolbar = new QFrame(pane);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    // Equal minimum and maximum fix the height at 60 and leave the width free. The conference bar
    // (48) and the pinned bar (50) use the same pattern.
    toolbar->setMinimumHeight(60);
    toolbar->setMaximumHeight(60);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setObjectName(QStringLiteral("horizontalLayout"));
    bar->setSpacing(8);
    bar->setContentsMargins(8, 0, 8, 0);
    btnCollapseList = new LibUi::ToolbarButton(toolbar);
    btnCollapseList->setObjectName(QStringLiteral("btnCollapseList"));
    bar->addWidget(btnCollapseList);
    stackedWidgetHeader = new QStackedWidget(toolbar);
    stackedWidgetHeader->setObjectName(QStringLiteral("stackedWidgetHeader"));
    chatHeaderWidget = new ChatHeaderWidget(stackedWidgetHeader);
    chatHeaderWidget->setObjectName(QStringLiteral("chatHeaderWidget"));
    stackedWidgetHeader->addWidget(chatHeaderWidget);
    lblEmptyHeader = new QLabel(stackedWidgetHeader);
    lblEmptyHeader->setObjectName(QStringLiteral("lblEmptyHeader"));
    lblEmptyHeader->setAlignment(Qt::AlignCenter);
    stackedWidgetHeader->addWidget(lblEmptyHeader);
    // Pages are numbered in the order they were added, so index 0 is chatHeaderWidget and 1 the
    // empty label.
    stackedWidgetHeader->setCurrentIndex(0);
    bar->addWidget(stackedWidgetHeader);
    tbCreateConference = new LibUi::ToolbarButton(toolbar);
    tbCreateConference->setObjectName(QStringLiteral("tbCreateConference"));
    bar->addWidget(tbCreateConference);
    // The separator has a layout of its own for its margins: with 8 above and below, it is 44 high
    // in the 60 pixel toolbar. The layout has no parent until addLayout hands it to bar.
    auto* lineBox = new QHBoxLayout;
    lineBox->setObjectName(QStringLiteral("horizontalLayout_3"));
    lineBox->setSpacing(0);
    lineBox->setContentsMargins(5, 8, 5, 8);
    line = new QFrame(toolbar);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    lineBox->addWidget(line);
    bar->addLayout(lineBox);
    btnUndock = new LibUi::ToolbarButton(toolbar);
    btnUndock->setObjectName(QStringLiteral("btnUndock"));
    bar->addWidget(btnUndock);
    layout->addWidget(toolbar);

    frameJoinConference = new QFrame(pane);
    frameJoinConference->setObjectName(QStringLiteral("frameJoinConference"));
    frameJoinConference->setMinimumHeight(48);
    frameJoinConference->setMaximumHeight(48);
    auto* join = new QHBoxLayout(frameJoinConference);
    join->setObjectName(QStringLiteral("horizontalLayout_2"));
    join->setSpacing(16);
    join->setContentsMargins(27, 0, 22, 0);
    lblIcon = new QLabel(frameJoinConference);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setFixedSize(10, 10);
    lblIcon->setPixmap(QPixmap(QStringLiteral(":/Resources/Images/conference.svg")));
    lblIcon->setScaledContents(true);
    join->addWidget(lblIcon);
    lblConferenceText = new QLabel(frameJoinConference);
    lblConferenceText->setObjectName(QStringLiteral("lblConferenceText"));
    lblConferenceText->setMinimumHeight(48);
    lblConferenceText->setMaximumHeight(48);
    lblConferenceText->setTextFormat(Qt::PlainText); // the subject is the members' text
    join->addWidget(lblConferenceText);
    btnJoinConference = new PrimaryButton(frameJoinConference);
    btnJoinConference->setObjectName(QStringLiteral("btnJoinConference"));
    btnJoinConference->setMinimumHeight(28);
    btnJoinConference->setToolButtonStyle(Qt::ToolButtonTextOnly);
    join->addWidget(btnJoinConference);
    layout->addWidget(frameJoinConference);

    frameFeedAndSearch = new QSplitter(Qt::Horizontal, pane);
    frameFeedAndSearch->setObjectName(QStringLiteral("frameFeedAndSearch"));
    // Without this, dragging the handle could squeeze a column to zero width.
    frameFeedAndSearch->setChildrenCollapsible(false);
    frameFeed = new QFrame(frameFeedAndSearch);
    frameFeed->setObjectName(QStringLiteral("frameFeed"));
    auto* feed = new QVBoxLayout(frameFeed);
    feed->setObjectName(QStringLiteral("verticalLayout_4"));
    feed->setSpacing(0);
    feed->setContentsMargins(0, 0, 0, 0);
    widgetPinnedMessages = new PinWidget(frameFeed);
    widgetPinnedMessages->setObjectName(QStringLiteral("widgetPinnedMessages"));
    widgetPinnedMessages->setMinimumHeight(50);
    widgetPinnedMessages->setMaximumHeight(50);
    // An explicitly hidden child stays hidden when the pane is shown, until it is shown itself.
    widgetPinnedMessages->hide();
    feed->addWidget(widgetPinnedMessages);
    stackedWidgetFeed = new QStackedWidget(frameFeed);
    stackedWidgetFeed->setObjectName(QStringLiteral("stackedWidgetFeed"));
    pageFeed = new QWidget(stackedWidgetFeed);
    pageFeed->setObjectName(QStringLiteral("pageFeed"));
    auto* page = new QVBoxLayout(pageFeed);
    page->setObjectName(QStringLiteral("verticalLayout"));
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);
    quickWidget = ChatFeedQml::makeView(pageFeed);
    quickWidget->setObjectName(QStringLiteral("quickWidget"));
    quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
    // A drag over the feed is thereby offered to the nearest parent that accepts drops, not to the
    // view.
    quickWidget->setAcceptDrops(false);
    page->addWidget(quickWidget);
    inputWidget = new InputWidget(pageFeed);
    inputWidget->setObjectName(QStringLiteral("inputWidget"));
    // Maximum makes the size hint the upper limit of the height, so the composer takes no more
    // than it asks for and the view above gets the rest.
    inputWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    page->addWidget(inputWidget);
    stackedWidgetFeed->addWidget(pageFeed);
    lblEmptyFeed = new QLabel(stackedWidgetFeed);
    lblEmptyFeed->setObjectName(QStringLiteral("lblEmptyFeed"));
    lblEmptyFeed->setAlignment(Qt::AlignCenter);
    stackedWidgetFeed->addWidget(lblEmptyFeed);
    feed->addWidget(stackedWidgetFeed);
    frameFeedAndSearch->addWidget(frameFeed);
    widgetSearchResults = new SearchResultsWidget(frameFeedAndSearch);
    widgetSearchResults->setObjectName(QStringLiteral("widgetSearchResults"));
    widgetSearchResults->setMinimumWidth(365);
    widgetSearchResults->hide();
    frameFeedAndSearch->addWidget(widgetSearchResults);
    // Indexes follow the order in the splitter: 0 is the feed, 1 the search column. Factors 100
    // and 0 send the width gained by resizing to the feed, while the search column keeps its own.
    frameFeedAndSearch->setStretchFactor(0, 100);
    frameFeedAndSearch->setStretchFactor(1, 0);
    layout->addWidget(frameFeedAndSearch);
    retranslateUi(pane);
}

// Only sets texts on existing widgets, so it can run again after a language change. The strings
// are looked up in the translation context of ChatFeedWidget.
void Ui_ChatFeedWidget::retranslateUi(QWidget* pane)
{
    Q_UNUSED(pane)
    tbCreateConference->setText(ChatFeedWidget::tr("Make conference"));
    btnUndock->setText(ChatFeedWidget::tr("Undock"));
    btnJoinConference->setText(ChatFeedWidget::tr("Join the conference"));
    lblEmptyFeed->setText(ChatFeedWidget::tr("There is no chat"));
}
