/*
 * Runs a text search over one chat's stored messages and shows the hits in a QML feed. setBridge()
 * and setChat() supply the database and a fresh results model. search() then cancels the previous
 * query, empties the model and starts a new query, whose messages are added one by one before
 * showResults() leaves the searching page. The feed reads the results through a sort proxy that
 * lives as long as the widget, while the model behind it is replaced with each chat.
 */
#include "SearchResultsWidget.h"

#include "FeedTimeZone.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatMessageItemProxyModel.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Transactions/QtPromise/QPromise.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/TranslatedTexts.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QQmlContext>
#include <QQuickWidget>
#include <QStackedWidget>
#include <QStyleOption>
#include <QVBoxLayout>

// Builds the widget tree: a header with two pages, searching and results, above the feed view. The
// widgets belong to the pane's tree, so deleting this object does not delete them.
class Ui_SearchResultsWidget
{
public:
    QStackedWidget* stackedWidget = nullptr;
    QWidget* pageSearching = nullptr;
    QLabel* lblSearch = nullptr;
    DotProgressCircular* widgetProgress = nullptr;
    QFrame* pageResults = nullptr;
    QLabel* lblResults = nullptr;
    QFrame* frameSortControls = nullptr;
    QFontIconButton* btnSortField = nullptr;
    QFontIconButton* btnSortDirection = nullptr;
    QQuickWidget* quickWidget = nullptr;

    void setupUi(QWidget* pane)
    {
        pane->setObjectName(QStringLiteral("SearchResultsWidget"));
        pane->resize(818, 647);
        auto* layout = new QVBoxLayout(pane);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        stackedWidget = new QStackedWidget(pane);
        stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
        // The Maximum height policy keeps the header at its size hint, which leaves the remaining
        // height to the feed.
        stackedWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        pageSearching = new QWidget(stackedWidget);
        pageSearching->setObjectName(QStringLiteral("pageSearching"));
        auto* searching = new QHBoxLayout(pageSearching);
        searching->setObjectName(QStringLiteral("horizontalLayout_4"));
        searching->setSpacing(8);
        searching->setContentsMargins(12, 12, 12, 8);
        lblSearch = new QLabel(pageSearching);
        lblSearch->setObjectName(QStringLiteral("lblSearch"));
        lblSearch->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        searching->addWidget(lblSearch);
        widgetProgress = new DotProgressCircular(pageSearching);
        widgetProgress->setObjectName(QStringLiteral("widgetProgress"));
        widgetProgress->setFixedSize(16, 16);
        searching->addWidget(widgetProgress);
        searching->addStretch();
        stackedWidget->addWidget(pageSearching);
        pageResults = new QFrame(stackedWidget);
        pageResults->setObjectName(QStringLiteral("pageResults"));
        auto* results = new QHBoxLayout(pageResults);
        results->setObjectName(QStringLiteral("horizontalLayout_3"));
        results->setSpacing(0);
        results->setContentsMargins(12, 12, 12, 8);
        lblResults = new QLabel(pageResults);
        lblResults->setObjectName(QStringLiteral("lblResults"));
        results->addWidget(lblResults);
        results->addStretch();
        frameSortControls = new QFrame(pageResults);
        frameSortControls->setObjectName(QStringLiteral("frameSortControls"));
        auto* sort = new QHBoxLayout(frameSortControls);
        sort->setObjectName(QStringLiteral("horizontalLayout"));
        sort->setSpacing(0);
        sort->setContentsMargins(0, 0, 0, 0);
        btnSortField = new QFontIconButton(frameSortControls);
        btnSortField->setObjectName(QStringLiteral("btnSortField"));
        btnSortField->setLayoutDirection(Qt::RightToLeft);
        sort->addWidget(btnSortField);
        btnSortDirection = new QFontIconButton(frameSortControls);
        btnSortDirection->setObjectName(QStringLiteral("btnSortDirection"));
        // The checked state is the sort direction: it picks one of the two icons below, and its
        // toggled signal drives the sort proxy.
        btnSortDirection->setCheckable(true);
        btnSortDirection->setMinimumHeight(20);
        btnSortDirection->setIconSize(QSize(20, 20));
        btnSortDirection->setIcon(QFontIconButton::IconState::Normal, LibFontAwesome::Glyph(0xF160));
        btnSortDirection->setIcon(QFontIconButton::IconState::Checked, LibFontAwesome::Glyph(0xF161));
        sort->addWidget(btnSortDirection);
        results->addWidget(frameSortControls);
        stackedWidget->addWidget(pageResults);
        layout->addWidget(stackedWidget);
        quickWidget = ChatFeedQml::makeView(pane);
        quickWidget->setObjectName(QStringLiteral("quickWidget"));
        quickWidget->setResizeMode(QQuickWidget::SizeRootObjectToView);
        layout->addWidget(quickWidget);
    }
};

SearchResultsWidget::SearchResultsWidget(QWidget* parent)
    : LibUi::Widget(parent)
    , m_ui(new Ui_SearchResultsWidget)
{
    // A finished, canceled future means "no query yet", so m_search can be canceled at any time
    // without a check.
    QFutureInterface<QList<ChatV2::Message>> done;
    done.reportStarted();
    done.reportCanceled();
    done.reportFinished();
    m_search = done.future();

    m_ui->setupUi(this);
    ThemeManager* theme = ThemeManager::instance();
    m_ui->widgetProgress->setRadius(8);
    m_ui->widgetProgress->setDiameter(3);
    m_ui->widgetProgress->setMaximumValue(8);
    m_ui->widgetProgress->setActiveColor(theme->color(ColorName::Accent));
    m_ui->widgetProgress->setInactiveColor(theme->color(ColorName::Accent50));
    m_sort = new ChatMessageItemProxyModel(this);
    m_connector = new ChatQmlConnector(this);
    connect(m_connector, &ChatQmlConnector::jumpToMessage, this, &SearchResultsWidget::jumpToMessage);
    connect(m_ui->btnSortDirection, &QAbstractButton::toggled, m_sort, &ChatMessageItemProxyModel::toggleSortDirection);
    auto* texts = new LibUi::TranslatedTexts(this, "SearchResultsWidget");
    // QT_TR_NOOP only marks the text for extraction. The context name passed above has to equal
    // the class name for the translation to be found.
    texts->set(m_ui->btnSortField, "text", QT_TR_NOOP("Date"));
    texts->set(m_ui->lblSearch, "text", QT_TR_NOOP("Searching..."));

    ChatFeedQml::ViewSetup setup;
    setup.connector = m_connector;
    setup.timeZone = feedTimeZone();
    ChatFeedQml::setUp(*m_ui->quickWidget, setup, nullptr);
    ChatFeedQml::load(*m_ui->quickWidget, ChatFeedQml::searchResultsFeedUrl());
}

SearchResultsWidget::~SearchResultsWidget()
{
    // Callbacks of a running query test this flag before they touch the widget or the model.
    m_search.cancel();
    delete m_ui->quickWidget; // before the connector and the models that the QML reads
    // The proxy is a child object and outlives this body, so it has to let go of the model before
    // the model is deleted.
    m_sort->setSourceModel(nullptr);
    delete m_results;
    delete m_ui;
}

void SearchResultsWidget::setBridge(ChatManagerBridge* bridge)
{
    m_bridge = bridge;
}

// Replaces the results model along with the chat, so earlier hits are gone and a new search() is
// needed to fill the list. The old query, connection and model are dropped first, because the new
// ones take over the same members.
void SearchResultsWidget::setChat(ChatItem& chat)
{
    dropResults();
    m_chat = &chat;
    m_results = new MessageItemModel(chat);
    // The results model refers to its chat: a chat that ends (left, or removed by another
    // device) takes its results with it, before the column is cleared or searched again.
    m_chatEnd = connect(&chat, &QObject::destroyed, this, &SearchResultsWidget::dropResults);
    m_sort->setSourceModel(m_results);
    m_sort->sort(0, Qt::AscendingOrder);
    m_connector->setChat(chat);
    // The feed is given the proxy, not m_results, so it holds no direct pointer to the model that
    // dropResults() deletes.
    ChatFeedQml::context(*m_ui->quickWidget)->setContextProperty(QStringLiteral("$MessageModel"), m_sort);
    ChatFeedQml::setAccount(*m_ui->quickWidget, chat.context());
}

// Ends the query and removes the results model. It runs both on a change of chat and when the chat
// is destroyed, and may be called with nothing to drop. Afterwards search() finds no model and
// reports no results.
void SearchResultsWidget::dropResults()
{
    m_search.cancel();
    disconnect(m_chatEnd);
    // Detach before delete: the proxy must not read rows of a model that is being destroyed.
    m_sort->setSourceModel(nullptr);
    delete m_results;
    m_results = nullptr;
}

void SearchResultsWidget::search(QString text)
{
    // Cancel before clearing, so that late messages of the previous query are not added to the
    // emptied model.
    m_search.cancel();
    clear();
    text = text.trimmed();
    // Blank input is not a query; it ends on the results page with "No Results".
    if (text.isEmpty()) {
        showResults();
        return;
    }
    if (!m_chat || !m_bridge || !m_results) {
        showResults();
        return;
    }
    m_ui->stackedWidget->setCurrentWidget(m_ui->pageSearching);
    AsyncMessageDbProvider* provider = m_bridge->database().messageProvider(m_chat->chatName());
    if (!provider) {
        showResults();
        return;
    }
    const QFuture<QList<ChatV2::Message>> running = provider->selectByFilter(text);
    m_search = running;
    // The callbacks can run after the widget is closed or after setChat() has replaced the model,
    // so both are held by guarded pointers.
    const QPointer<SearchResultsWidget> self(this);
    const QPointer<MessageItemModel> target(m_results);
    // Each callback tests its own copy of the future, not m_search, which may belong to a newer
    // query by then. If "ab" is searched while "a" still runs, the future of "a" is canceled: its
    // late messages are skipped, and only the query for "ab" ends the searching page.
    QtPromise::resolve(running)
        .each([self, target, running](const ChatV2::Message& message) {
            if (self && target && !running.isCanceled()) {
                target->createItem(message);
            }
        })
        .finally([self, running]() {
            // finally() runs after a failed query too, so an error does not leave the searching
            // page up.
            if (self && !running.isCanceled()) {
                self->showResults();
            }
        });
}

// Removes the rows but keeps the model and the page on show. A running query is not canceled, so
// it can still add messages afterwards.
void SearchResultsWidget::clear()
{
    if (m_results) {
        m_results->removeAllMessages();
    }
}

void SearchResultsWidget::showResults()
{
    // No model and an empty model count alike as nothing found, and the sort controls are then
    // hidden.
    const bool found = m_results && m_results->hasMessages();
    m_ui->lblResults->setText(found ? tr("Results: %1").arg(m_results->rowCount()) : tr("No Results"));
    m_ui->frameSortControls->setVisible(found);
    m_ui->stackedWidget->setCurrentWidget(m_ui->pageResults);
}

QString SearchResultsWidget::resultsText() const
{
    return m_ui->lblResults->text();
}

bool SearchResultsWidget::isSearching() const
{
    // The page on show is the only record of the searching state; there is no separate flag to
    // keep in step.
    return m_ui->stackedWidget->currentWidget() == m_ui->pageSearching;
}

bool SearchResultsWidget::areSortControlsShown() const
{
    // isHidden() reflects the control's own flag. isVisible() would also be false whenever a
    // parent is not on screen.
    return !m_ui->frameSortControls->isHidden();
}

QFontIconButton* SearchResultsWidget::sortDirectionButton() const
{
    return m_ui->btnSortDirection;
}

QQuickWidget* SearchResultsWidget::feedView() const
{
    return m_ui->quickWidget;
}
