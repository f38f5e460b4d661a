// The QML message feed opened on a chat whose newest message is 5,000,005 characters long (or
// 100,000 line breaks), beside the same feed on the same chat with that message short; see
// CMakeLists.txt.

#include "../BenchMemory.h"
#include "../BenchStats.h"

#include "Application/ShellUi/QmlRegistration.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ChatQmlConnector.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedQmlView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/ModelController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Also the id of the newest message, since ids run from 1 to this number; bodyOf relies on that to
// pick the one message that differs between modes.
constexpr int Messages = 200;
const QSize ViewSize(800, 700);
const QString Chat = QStringLiteral("bob@example.test");

// Any mode other than "long" and "lines" gets the ordinary text for every id, which is how "floor"
// works without a case of its own.
QString bodyOf(const QString& mode, qint64 id)
{
    if (id == Messages && mode == QLatin1String("long")) {
        // One run without a space, so there is no word boundary to wrap at. At two bytes a
        // character the string alone takes about 9.5 MiB.
        return QString(5000005, QLatin1Char('x'));
    }
    if (id == Messages && mode == QLatin1String("lines")) {
        return QString(100000, QLatin1Char('\n'));
    }
    return QStringLiteral("Message %1: a line of ordinary chat text, long enough to wrap once in a window of "
                          "eight hundred pixels.")
        .arg(id);
}

/// One opening in this process: the feed made, shown, its end painted; then the peak and the
/// present resident size in KiB and the time until painted on one line.
int openOnce(const QString& mode)
{
    // Made without a chat core, a usable database or a thread pool: the messages are put straight
    // into the model below, so no sign-in or query is part of the figures.
    auto bridge = std::make_unique<ChatManagerBridge>(nullptr, QSqlDatabase(), nullptr);
    ChatV2::Session session;
    session.setPeer(QStringLiteral("alice@example.test"));
    session.setSessionId(QStringLiteral("s"));
    bridge->context().setSession(session);
    ChatV2::ChatInfo info;
    info.setChatName(Chat);
    info.setUserReadId(Messages);
    ChatItem* chat = bridge->chatModel()->createItem(info);
    for (qint64 id = 1; id <= Messages; ++id) {
        ChatV2::Message message;
        message.chatName = Chat;
        message.id = id;
        // Odd ids come from the other person and even ones from the session's own peer, so message
        // 200, the long one, is an own message.
        message.sender = ChatV2::User(id % 2 ? Chat : QStringLiteral("alice@example.test"));
        // One minute apart, from a fixed start: message 200 is dated 03:20 UTC. With the view's
        // zone set to UTC as well, the dates do not depend on the machine.
        message.date = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(id * 60);
        message.body = bodyOf(mode, id);
        chat->messageModel()->createItem(message);
    }
    // Stands after the model is filled and before any view exists, so that the peak read at the
    // end belongs to the opening and the base already includes the messages.
    resetPeak();
    const long base = statusKiB("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    // Declared after the bridge and so destroyed before it, while the context handed to the view
    // still exists.
    QWidget host;
    host.resize(ViewSize);
    auto* connector = new ChatQmlConnector(&host);
    connector->setChat(*chat);
    auto* controller = new ModelController(&host);
    QQuickWidget* view = ChatFeedQml::makeView(&host);
    view->resize(ViewSize);
    ChatFeedQml::ViewSetup setup;
    setup.connector = connector;
    setup.modelController = controller;
    setup.timeZone = QStringLiteral("UTC");
    ChatFeedQml::setUp(*view, setup, &bridge->context());
    ChatFeedQml::load(*view, ChatFeedQml::conversationFeedUrl());
    controller->setModel(chat->messageModel());
    Q_EMIT connector->jumpToEnd();
    host.show();
    // A fixed number of passes lets work that queues further work run its course before the
    // picture is taken.
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
    }
    // Renders a frame before it returns, so the clock stops after a real paint and not merely
    // after show().
    view->grabFramebuffer();
    const double paintedMs = double(clock.nsecsElapsed()) / 1e6;
    // Scrolled over the message and back to the end, painted each time.
    QQuickItem* root = view->rootObject();
    // findChild looks only at descendants, so the root has to be tested for the name first.
    QQuickItem* list = root->objectName() == QLatin1String("feedList")
        ? root
        : root->findChild<QQuickItem*>(QStringLiteral("feedList"));
    if (list) {
        // Rows count from 0, so these are 199, 198 and 199. The painting time is already taken:
        // the scrolling can raise the memory figures but not that one.
        for (const int row : { Messages - 1, Messages - 2, Messages - 1 }) {
            // Called by name because the list is known here only as a QQuickItem. Mode 0 is
            // ListView.Beginning, which puts the row at the top of the view.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
            QCoreApplication::processEvents();
            view->grabFramebuffer();
        }
    }
    // What the feed holds of the long message: its text items' characters, so that a feed
    // that showed nothing would not pass for a small one.
    int longest = 0;
    // A std::function, since the lambda has to call itself. It follows childItems, the visual
    // tree, because an item shown in the list need not be a QObject child of it.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("messageText")) {
            longest = std::max(longest, item->property("length").toInt());
        }
        for (QQuickItem* child : item->childItems()) {
            walk(child);
        }
    };
    walk(root);
    // The parent process splits this line at spaces, expects exactly five values and reads them by
    // position, so a change here needs the same change in main.
    std::printf("%ld %ld %ld %.1f %d\n", statusKiB("VmHWM:"), statusKiB("VmRSS:"), base, paintedMs, longest);
    return 0;
}

} // namespace

// Runs in two roles: the parent starts this same program again with "--one" for each opening and
// collects the figures. A fresh process each time keeps one mode's memory peak out of the next
// one's.
int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--one") == 0) {
        // Has to be set before a QML engine exists. A value the caller has already set is kept.
        if (!qEnvironmentVariableIsSet("QV4_FORCE_INTERPRETER"))
            qputenv("QV4_FORCE_INTERPRETER", "1");
        // Must come before the first Quick window is made; the software backend draws without a
        // graphics card.
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        QApplication app(argc, argv);
        qmlRegistration();
        ChatFeedQml::registerQmlTypes();
        return openOnce(QString::fromLatin1(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    struct Figures
    {
        std::vector<double> peak, resident, painted, shown;
    };
    const QStringList modes { QStringLiteral("long"), QStringLiteral("lines"), QStringLiteral("floor") };
    QMap<QString, Figures> figures;
    for (int round = 0; round < rounds; ++round) {
        // The order turns between rounds: no mode always runs first.
        for (int i = 0; i < modes.size(); ++i) {
            // With the default three rounds each mode takes each place once: long, lines, floor;
            // then lines, floor, long; then floor, long, lines.
            const QString mode = modes.at((i + round) % modes.size());
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--one"), mode });
            // Waits up to ten minutes. One failed opening ends the whole run, so no median is
            // printed from incomplete rounds.
            if (!child.waitForFinished(600000) || child.exitCode() != 0) {
                std::fprintf(stderr, "%s: the opening failed\n", qPrintable(mode));
                return 1;
            }
            // Without trimming, the line's end would stay attached to the fifth value.
            const QList<QByteArray> values = child.readAllStandardOutput().trimmed().split(' ');
            if (values.size() != 5) {
                return 1;
            }
            Figures& f = figures[mode];
            // The child reports KiB and the table shows MiB: 614,400 KiB becomes 600, the limit
            // named in the goal.
            f.peak.push_back(values.at(0).toDouble() / 1024);
            f.resident.push_back(values.at(1).toDouble() / 1024);
            f.painted.push_back(values.at(3).toDouble());
            f.shown.push_back(values.at(4).toDouble());
        }
    }
    std::printf("the feed on a chat of %d messages, the newest one long, %d rounds, load %s\n", Messages, rounds,
        loadAverage().c_str());
    // value() returns a copy; binding it to a const reference keeps that copy alive to the end of
    // main.
    const Figures& floor = figures.value(QStringLiteral("floor"));
    for (const QString& mode : { QStringLiteral("long"), QStringLiteral("lines") }) {
        const Figures& f = figures.value(mode);
        std::printf("%-24s peak %7.1f MiB, resident %7.1f MiB, painted in %7.1f ms, longest text item %6.0f "
                    "characters; floor (that message short) peak %7.1f MiB, resident %7.1f MiB, painted in %7.1f ms "
                    "(goal: peak under 600 MiB)\n",
            mode == QLatin1String("long") ? "5,000,005 characters:" : "100,000 line breaks:", median(f.peak),
            median(f.resident), median(f.painted), median(f.shown), median(floor.peak), median(floor.resident),
            median(floor.painted));
    }
    return 0;
}
