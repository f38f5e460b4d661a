#pragma once

// What the conversation pane tests share: software rendering and the QML types once per
// process, an account whose bridge starts offline on a chat database filled with a history of
// bob's chat, and the ids of a message model.

#include "../Bridge/BridgeTestSupport.h"

#include "Application/ShellUi/QmlRegistration.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"

#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <QApplication>
#include <QQuickWindow>

namespace FeedPaneTest {

using namespace BridgeTest;

inline void initProcess()
{
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    qmlRegistration();
    ChatFeedQml::registerQmlTypes();
}

/// The theme as the program applies it at its start, light or (MAERLUNE_SCREENSHOT_THEME=dark)
/// dark, for the pictures of the screenshot scripts.
inline void applyScreenshotTheme()
{
    ThemeManager::registerResources();
    ThemeManager* themes = ThemeManager::instance();
    themes->setCurrentTheme(qEnvironmentVariable("MAERLUNE_SCREENSHOT_THEME") == QLatin1String("dark") ? 1 : 0);
    qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, themes->color(ColorName::BgLight));
    palette.setColor(QPalette::WindowText, themes->color(ColorName::TxtAlt));
    palette.setColor(QPalette::Text, themes->color(ColorName::TxtAlt));
    QApplication::setPalette(palette);
    ThemePalette::applyCurrentThemeToKit();
}

inline ChatV2::Message message(
    const QString& chat, qint64 id, const QString& from = QStringLiteral("bob@example.test"), const QString& body = {})
{
    ChatV2::Message m;
    m.chatName = chat;
    m.sender = ChatV2::User(from);
    m.id = id;
    m.date = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(id * 60);
    m.body = body.isEmpty() ? QStringLiteral("message %1").arg(id) : body;
    return m;
}

/// The ids of a model, in row order.
inline QList<qint64> ids(const QAbstractItemModel& model)
{
    QList<qint64> result;
    for (int row = 0; row < model.rowCount(); ++row) {
        result << model.index(row, 0).data(MessageItemModel::IdRole).toLongLong();
    }
    return result;
}

/// The ids of @p model's rows from @p first on (a feed's own opening may page older messages
/// in, which a test of a jump leaves out).
inline QList<qint64> idsFrom(const QAbstractItemModel& model, qint64 first)
{
    QList<qint64> from;
    for (const qint64 id : ids(model)) {
        if (id >= first) {
            from << id;
        }
    }
    return from;
}

inline QList<qint64> range(qint64 first, qint64 last)
{
    QList<qint64> result;
    for (qint64 id = first; id <= last; ++id) {
        result << id;
    }
    return result;
}

/// Stores @p chats and @p messages in the account's database, then starts its bridge offline.
inline void startOffline(Account& account, const QStringList& chats, const QList<ChatV2::Message>& messages)
{
    {
        DatabaseService service(account.db, account.pool.get());
        for (const QString& name : chats) {
            ChatV2::ChatInfo info;
            info.setChatName(name);
            info.setDisplayName(name.section(QLatin1Char('@'), 0, 0));
            service.onChatAdded(info);
        }
        service.onMessagesAdded(messages);
        account.pool->waitForDone();
    }
    account.start(true);
    QTRY_VERIFY(account.database());
}

} // namespace FeedPaneTest
