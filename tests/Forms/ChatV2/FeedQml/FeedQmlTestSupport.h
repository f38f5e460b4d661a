#pragma once

// What the feed tests share: a chat of a bridge without a server, its real message model, a
// real connector whose signals the tests record, and the conversation feed loaded into a
// QQuickWidget rendered in software; plus lookups of QML items by object name.

#include "../../../Support/QuickItems.h"
#include "../../../Support/ScaledTimeouts.h"
#include "../../../Support/WindowWaits.h"
#include "../ChatModelsTestSupport.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/WidgetMouseTracker.h"

#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTest>
#include <QWidget>

#include <memory>

namespace FeedQmlTest {

/// Once per process, before the first view: software rendering and the QML types.
inline void initProcess()
{
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    qmlRegistration();
    ChatFeedQml::registerQmlTypes();
}

/// Every item under @p root (itself included) whose object name is @p name, in tree order.
inline QList<QQuickItem*> items(QQuickItem* root, const QString& name)
{
    return TestSupport::itemsNamed(root, name);
}

inline QList<QQuickItem*> visibleItems(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> shown;
    for (QQuickItem* item : items(root, name)) {
        if (item->isVisible()) {
            shown << item;
        }
    }
    return shown;
}

/// The media player inside a video component (the one child with a playback state).
inline QObject* playerOf(QObject* video)
{
    for (QObject* child : video->findChildren<QObject*>()) {
        if (child->metaObject()->indexOfProperty("playbackState") >= 0
            && child->metaObject()->indexOfProperty("muted") >= 0) {
            return child;
        }
    }
    return nullptr;
}

struct Feed
{
    explicit Feed(const ChatV2::ChatInfo& info = ChatModelsTest::chat(QStringLiteral("bob@example.test")),
        QSize size = QSize(700, 600), QQmlEngine* engine = nullptr)
        : chat(account.add(info))
    {
        host = std::make_unique<QWidget>();
        host->resize(size);
        connector = new ChatQmlConnector(host.get());
        connector->setChat(chat);
        controller = new ModelController(host.get());
        // A view on the engine of another feed when @p engine is given, as views of one account.
        view = engine ? new QQuickWidget(engine, host.get()) : new QQuickWidget(host.get());
        view->resize(size);
        ChatFeedQml::ViewSetup setup;
        setup.connector = connector;
        setup.modelController = controller;
        setup.timeZone = QStringLiteral("UTC");
        tracker = ChatFeedQml::setUp(*view, setup, &account.context());
    }

    /// The view goes first: its QML still reads the connector while it is torn down.
    ~Feed() { delete view; }

    /// Loads the feed (after the test filled the model) and shows it.
    bool show(ChatV2::MessageId unreadStart = -1, bool savedMessages = false)
    {
        ChatFeedQml::setChatProperties(*view, unreadStart, savedMessages);
        if (!ChatFeedQml::load(*view, ChatFeedQml::conversationFeedUrl())) {
            return false;
        }
        controller->setModel(chat.messageModel());
        host->show();
        return MaerluneTest::waitForWindowExposed(host.get());
    }

    QQuickItem* root() const { return view->rootObject(); }
    QQuickItem* list() const { return root()->findChild<QQuickItem*>(QStringLiteral("feedList")); }

    /// The delegate row of message @p id, once it is made.
    QQuickItem* row(ChatV2::MessageId id) const
    {
        for (QQuickItem* item : items(root(), QStringLiteral("feedRow"))) {
            if (item->property("messageId").toLongLong() == id && item->property("rowIndex").toInt() >= 0) {
                return item;
            }
        }
        return nullptr;
    }

    /// Waits until the row of @p id has loaded its message part; null when it never does.
    QQuickItem* loadedRow(ChatV2::MessageId id) const
    {
        QQuickItem* found = nullptr;
        const auto ready = [&] {
            found = row(id);
            if (!found) {
                return false;
            }
            QQuickItem* part = found->property("messagePart").value<QQuickItem*>();
            return part && part->height() > 0;
        };
        return MaerluneTest::waitFor(ready, 5000) ? found : nullptr;
    }

    void add(const ChatV2::Message& message) { chat.messageModel()->createItem(message); }

    ChatModelsTest::Account account;
    ChatItem& chat;
    std::unique_ptr<QWidget> host;
    ChatQmlConnector* connector = nullptr;
    ModelController* controller = nullptr;
    QQuickWidget* view = nullptr;
    WidgetMouseTracker* tracker = nullptr;
};

} // namespace FeedQmlTest
