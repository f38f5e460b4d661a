#pragma once

// Setting up the QQuickWidget of a QML message feed: the engine's image providers, network
// policy and warning log, the cursor tracker, the context properties the view reads, and the
// view files. A pane calls setUp once, before load, then setAccount on every account change.

#include "ChatV2/Ids.h"

#include <QString>
#include <QUrl>

class ChatGlobalContext;
class ChatQmlConnector;
class ModelController;
class QAbstractItemModel;
class QObject;
class QQmlContext;
class QQuickWidget;
class QWidget;
class WidgetMouseTracker;

namespace ChatFeedQml {

/// "qrc:/Forms/ChatV2/qml/ChatMessageFeed.qml": the conversation and the pinned feeds.
QUrl conversationFeedUrl();
/// "qrc:/Forms/ChatV2/qml/SearchResultsFeed.qml": the search results.
QUrl searchResultsFeedUrl();

struct ViewSetup
{
    ChatQmlConnector* connector = nullptr; ///< "$QmlConnector" (required)
    ModelController* modelController = nullptr; ///< "$ModelController" (feed views)
    QObject* pagingController = nullptr; ///< "$PagingController": an object with fetch()
    QObject* messageInfoModel = nullptr; ///< "$MessageInfoModel"
    QObject* focusHandler = nullptr; ///< "$FocusHandler": emits focusChanged(bool)
    QAbstractItemModel* messageModel = nullptr; ///< "$MessageModel" (search view only)
    bool isPinnedFeed = false; ///< "$IsPinnedFeed"
    QString timeZone; ///< "$TimeZone"; empty: the system's zone
};

/// Makes @p owner (an account's chats page) hold one QML engine for every feed view made beneath
/// it with makeView: the conversation, pinned and search views then compile the feed's types and
/// set up its providers once. The engine goes when the owner and the last of those views are gone.
void shareEngineBelow(QObject* owner);
/// A feed view, a child of @p parent: on the engine of the nearest ancestor that shares one
/// (the view keeps that engine while it lives), else with an engine of its own.
QQuickWidget* makeView(QWidget* parent);

/// Prepares @p view: registers the feed's QML types (once), adds the providers "avatar",
/// "icons" and "messagestatus", installs the network policy and the redacting warning log (on
/// the first feed view of an engine: views of one account may share it), turns mouse tracking
/// on and makes the tracker (owned by the view), and makes the view's own context with every
/// context property ("$UnreadStartPosition" -1, "$IsSavedMessages" false until
/// setChatProperties) and the view's own "$Signaller" and "$CursorTracker".
/// Software rendering is the caller's concern. Returns the tracker.
WidgetMouseTracker* setUp(QQuickWidget& view, const ViewSetup& setup, const ChatGlobalContext* context);
/// The view's own context (made by setUp): where its context properties are set.
QQmlContext* context(QQuickWidget& view);
/// The account changed: the avatar provider and the network policy follow @p context.
void setAccount(QQuickWidget& view, const ChatGlobalContext* context);
/// The per-chat properties: "$UnreadStartPosition" and "$IsSavedMessages".
void setChatProperties(QQuickWidget& view, ChatV2::MessageId unreadStartPosition, bool isSavedMessages);
/// Loads @p source (one of the two view files) in the view's own context, in place of what it
/// showed; false with the errors logged when it fails.
bool load(QQuickWidget& view, const QUrl& source);
/// The feed's QML types ("Kestrune.Multimedia" AudioPlayer 1.0), at the shell's registration point.
void registerQmlTypes();

} // namespace ChatFeedQml
