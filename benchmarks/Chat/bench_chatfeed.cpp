// The QML message feed over a chat of 100,000 messages (or argv[2]) beside a plain QML ListView with Text
// delegates over the same model; see CMakeLists.txt.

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
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

int Messages = 100000;
constexpr int ScrolledMessages = 10000;
constexpr int RowsPerFrame = 20;
const QSize ViewSize(800, 700);

const QString Chat = QStringLiteral("bob@example.test");
/// The chat the views switch to and back from (as a person opens another chat in the same pane).
const QString OtherChat = QStringLiteral("carol@example.test");

ChatV2::Message makeMessage(const QString& chat, qint64 id)
{
    ChatV2::Message message;
    message.chatName = chat;
    message.id = id;
    // Authors change every few messages, so that groups open and close as in a real chat.
    message.sender = ChatV2::User((id / 3) % 2 ? chat : QStringLiteral("alice@example.test"),
        (id / 3) % 2 ? QStringLiteral("Peer Example") : QStringLiteral("Alice Example"));
    message.date = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(id * 60);
    message.body = QStringLiteral("Message %1: a line of ordinary chat text, long enough to wrap once in a "
                                  "window of eight hundred pixels, with <markup> & entities.")
                       .arg(id);
    return message;
}

struct Account
{
    Account()
    {
        bridge = std::make_unique<ChatManagerBridge>(nullptr, QSqlDatabase(), nullptr);
        ChatV2::Session session;
        session.setPeer(QStringLiteral("alice@example.test"));
        session.setSessionId(QStringLiteral("s"));
        bridge->context().setSession(session);
        chat = makeChat(Chat);
        other = makeChat(OtherChat);
    }
    ChatItem* makeChat(const QString& name)
    {
        ChatV2::ChatInfo info;
        info.setChatName(name);
        info.setUserReadId(Messages);
        ChatItem* made = bridge->chatModel()->createItem(info);
        for (qint64 id = 1; id <= Messages; ++id) {
            made->messageModel()->createItem(makeMessage(name, id));
        }
        return made;
    }
    std::unique_ptr<ChatManagerBridge> bridge;
    ChatItem* chat = nullptr;
    ChatItem* other = nullptr;
};

const char* PlainList = "import QtQuick 2.15\n"
                        "ListView { id: list; objectName: \"feedList\"; interactive: false; cacheBuffer: 2500\n"
                        "  model: $MessageModel\n"
                        "  delegate: Text { width: list.width; text: model.content; wrapMode: Text.Wrap;\n"
                        "                   textFormat: Text.RichText; font.pixelSize: 14; padding: 10 }\n"
                        "  Component.onCompleted: positionViewAtEnd() }\n";

/// The floor's QML, one file for the whole run: a new file at every opening had the QML disk cache
/// write a compiled copy of it each time, which made the floor's openings vary from 10 to 370 ms
/// with the disk's other traffic (the feed's QML is compiled into the program).
QTemporaryFile& plainFile()
{
    static QTemporaryFile file(QDir::tempPath() + QStringLiteral("/plain-XXXXXX.qml"));
    if (!file.isOpen()) {
        file.open();
        file.write(PlainList);
        file.flush();
    }
    return file;
}

/// One view, made, painted and scrolled.
struct View
{
    /// On @p engine when given (as the feed views of a chats page share one), else on its own.
    View(Account& account, bool feed, QQmlEngine* engine = nullptr)
    {
        this->feed = feed;
        host = std::make_unique<QWidget>();
        host->resize(ViewSize);
        connector = new ChatQmlConnector(host.get());
        connector->setChat(*account.chat);
        controller = new ModelController(host.get());
        // The feed's views on engines made as the program makes them.
        view = engine ? new QQuickWidget(engine, host.get())
            : feed    ? ChatFeedQml::makeView(host.get())
                      : new QQuickWidget(host.get());
        view->resize(ViewSize);
        if (feed) {
            QElapsedTimer phase;
            phase.start();
            ChatFeedQml::ViewSetup setup;
            setup.connector = connector;
            setup.modelController = controller;
            setup.timeZone = QStringLiteral("UTC");
            ChatFeedQml::setUp(*view, setup, &account.bridge->context());
            const double setUpMs = phase.nsecsElapsed() / 1e6;
            double compileMs = 0;
            if (qEnvironmentVariableIsSet("BENCH_PHASES")) {
                QQmlComponent compiled(view->engine(), ChatFeedQml::conversationFeedUrl());
                compileMs = phase.nsecsElapsed() / 1e6 - setUpMs;
            }
            ChatFeedQml::load(*view, ChatFeedQml::conversationFeedUrl());
            const double loadMs = phase.nsecsElapsed() / 1e6;
            controller->setModel(account.chat->messageModel());
            Q_EMIT connector->jumpToEnd();
            if (qEnvironmentVariableIsSet("BENCH_PHASES")) {
                std::printf("  phases: view+setUp %.1f, compile %.1f, load %.1f, setModel %.1f ms\n", setUpMs,
                    compileMs, loadMs - setUpMs - compileMs, phase.nsecsElapsed() / 1e6 - loadMs);
            }
        } else {
            QElapsedTimer phase;
            phase.start();
            view->rootContext()->setContextProperty(QStringLiteral("$MessageModel"), account.chat->messageModel());
            view->setResizeMode(QQuickWidget::SizeRootObjectToView);
            const double fileMs = phase.nsecsElapsed() / 1e6;
            view->setSource(QUrl::fromLocalFile(plainFile().fileName()));
            if (qEnvironmentVariableIsSet("BENCH_PHASES")) {
                std::printf(
                    "  floor phases: view+file %.1f, load %.1f ms\n", fileMs, phase.nsecsElapsed() / 1e6 - fileMs);
            }
        }
        host->show();
    }

    ~View() { delete view; }

    /// Another chat in the same view, as the pane does when a person picks it in the list.
    void showChat(ChatItem& chat)
    {
        if (feed) {
            connector->clearMessages();
            connector->setChat(chat);
            ChatFeedQml::setChatProperties(*view, chat.messageModel()->firstUnreadId(), false);
            controller->setModel(chat.messageModel());
            Q_EMIT connector->jumpToEnd();
        } else {
            view->rootContext()->setContextProperty(QStringLiteral("$MessageModel"), chat.messageModel());
            QMetaObject::invokeMethod(list(), "positionViewAtEnd");
        }
    }

    QQuickItem* list() const
    {
        QQuickItem* root = view->rootObject();
        return root->objectName() == QLatin1String("feedList")
            ? root
            : root->findChild<QQuickItem*>(QStringLiteral("feedList"));
    }

    /// What the opening made: the rows (those on screen, their first and last), and for the feed
    /// how many rows' messages and texts were loaded.
    void printShown()
    {
        QQuickItem* view = list();
        const QList<QQuickItem*> children = view->property("contentItem").value<QQuickItem*>()->childItems();
        const double top = view->property("contentY").toDouble();
        const double height = view->height();
        int rows = 0, onScreen = 0, loaded = 0, texts = 0, first = -1, last = -1;
        for (QQuickItem* child : children) {
            if (!child->isVisible() || child->height() <= 0) {
                continue;
            }
            ++rows;
            if (child->y() + child->height() > top && child->y() < top + height) {
                ++onScreen;
            }
            if (child->findChild<QQuickItem*>(QStringLiteral("messageText"))) {
                ++texts;
            }
            if (child->findChild<QQuickItem*>(QStringLiteral("messageFirst"))
                || child->findChild<QQuickItem*>(QStringLiteral("messageConsecutive"))) {
                ++loaded;
            }
        }
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, first), Q_ARG(qreal, 1), Q_ARG(qreal, top + 1));
        QMetaObject::invokeMethod(
            view, "indexAt", Q_RETURN_ARG(int, last), Q_ARG(qreal, 1), Q_ARG(qreal, top + height - 1));
        std::printf("  %s: %d rows made, %d on screen (rows %d to %d), %d with their message, %d with text, "
                    "content height %.0f\n",
            feed ? "feed" : "floor", rows, onScreen, first, last, loaded, texts,
            view->property("contentHeight").toDouble());
    }

    /// Renders one frame synchronously; its time in milliseconds.
    double frame()
    {
        QElapsedTimer clock;
        clock.start();
        view->grabFramebuffer();
        return double(clock.nsecsElapsed()) / 1e6;
    }

    std::unique_ptr<QWidget> host;
    ChatQmlConnector* connector = nullptr;
    ModelController* controller = nullptr;
    QQuickWidget* view = nullptr;
    bool feed = false;
};

/// Opening until the first screen is painted (events processed until the list stands at its end).
double open(Account& account, bool feed, std::unique_ptr<View>& made, QQmlEngine* engine = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    made = std::make_unique<View>(account, feed, engine);
    const double madeMs = double(clock.nsecsElapsed()) / 1e6;
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
    }
    const double eventsMs = double(clock.nsecsElapsed()) / 1e6;
    const QImage painted = made->view->grabFramebuffer();
    const double paintedMs = double(clock.nsecsElapsed()) / 1e6;
    // The first screen of every opening, to hold the look of one build beside another's.
    if (qEnvironmentVariableIsSet("BENCH_PICTURES")) {
        static int openings = 0;
        painted.save(
            QStringLiteral("%1/%2-%3.png")
                .arg(qEnvironmentVariable("BENCH_PICTURES"), feed ? QStringLiteral("feed") : QStringLiteral("floor"))
                .arg(++openings));
    }
    if (qEnvironmentVariableIsSet("BENCH_PHASES")) {
        std::printf("  then: events %.1f, painted %.1f ms\n", eventsMs - madeMs, paintedMs - eventsMs);
    }
    if (qEnvironmentVariableIsSet("BENCH_SHOWN")) {
        made->printShown();
    }
    return paintedMs;
}

/// Switching the view to @p chat until its first screen is painted.
double switchTo(View& view, ChatItem& chat)
{
    QElapsedTimer clock;
    clock.start();
    view.showChat(chat);
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
    }
    view.view->grabFramebuffer();
    return double(clock.nsecsElapsed()) / 1e6;
}

/// Scrolls back through ScrolledMessages rows, RowsPerFrame rows a frame (forward again when
/// @p forward); the frame times.
std::vector<double> scroll(View& view, bool forward = false)
{
    std::vector<double> frames;
    QQuickItem* list = view.list();
    // The user scrolls away from the end (a wheel turn clears the feed's wish to stay there).
    list->setProperty("assumeAtEnd", false);
    for (int step = 0; step < ScrolledMessages / RowsPerFrame; ++step) {
        const int back = step * RowsPerFrame;
        const int row = forward ? Messages - ScrolledMessages + back : Messages - 1 - back;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
        QCoreApplication::processEvents();
        // No event loop runs here: the delegates the list let go are deleted as a running loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frames.push_back(view.frame());
    }
    return frames;
}

double percentile95(std::vector<double> values)
{
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[size_t(double(values.size() - 1) * 0.95)];
}

} // namespace

int main(int argc, char** argv)
{
    // The script of every QML engine runs in the interpreter, as in the program (its main()
    // sets this before any thread starts): the floor's engine too.
    if (!qEnvironmentVariableIsSet("QV4_FORCE_INTERPRETER"))
        qputenv("QV4_FORCE_INTERPRETER", "1");
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    if (argc > 2) {
        Messages = std::max(ScrolledMessages + 1, atoi(argv[2])); // a smaller chat for quick looks
    }
    qmlRegistration();
    ChatFeedQml::registerQmlTypes();
    Account account;

    std::vector<double> openFeed, openFloor, p95Feed, p95Floor, longestFeed, longestFloor;
    std::vector<double> rssGrowthFeed, rssGrowthFloor, switchFeed, switchFloor;
    // A chats page's views share one engine: a new view there is the pinned or the search view,
    // or the page made again. One engine for the feed's views and one for the floor's.
    QQmlEngine feedEngine, floorEngine;
    std::vector<double> sharedFeed, sharedFloor;
    for (int round = 0; round < rounds; ++round) {
        // The order alternates between rounds: neither view always follows the other.
        const bool feedFirst = round % 2 == 0;
        for (const bool feed : { feedFirst, !feedFirst }) {
            if (qgetenv("BENCH_ONLY") == (feed ? "floor" : "feed")) {
                continue;
            }
            // What the previous view left to be deleted goes first: it was counted in the next
            // opening (the floor's, after the feed's many delegates, varied from 17 to 270 ms).
            for (int i = 0; i < 10; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
            std::unique_ptr<View> view;
            const double opened = open(account, feed, view);
            const bool opensOnly = qEnvironmentVariableIsSet("BENCH_OPENS_ONLY");
            std::vector<double> frames = opensOnly ? std::vector<double>() : scroll(*view);
            // Forth and back again, twice: the resident size must not grow with it.
            if (!opensOnly) {
                const long before = statusKiB("VmRSS:");
                for (int pass = 0; pass < 2; ++pass) {
                    scroll(*view, true);
                    scroll(*view);
                }
                const long after = statusKiB("VmRSS:");
                (feed ? rssGrowthFeed : rssGrowthFloor).push_back(double(after - before));
            }
            // Another chat and back, twice, in the same view.
            for (int pass = 0; pass < 2; ++pass) {
                for (ChatItem* chat : { account.other, account.chat }) {
                    const double switched = switchTo(*view, *chat);
                    (feed ? switchFeed : switchFloor).push_back(switched);
                    if (qEnvironmentVariableIsSet("BENCH_ROUNDS")) {
                        std::printf("round %d %s: switch %.1f ms\n", round, feed ? "feed" : "floor", switched);
                    }
                }
            }
            (feed ? openFeed : openFloor).push_back(opened);
            if (qEnvironmentVariableIsSet("BENCH_ROUNDS")) {
                std::printf("round %d %s: open %.1f ms\n", round, feed ? "feed" : "floor", opened);
            }
            (feed ? p95Feed : p95Floor).push_back(percentile95(frames));
            if (!frames.empty()) {
                (feed ? longestFeed : longestFloor).push_back(*std::max_element(frames.cbegin(), frames.cend()));
            }
            view.reset();
            for (int i = 0; i < 10; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
            if (qgetenv("BENCH_ENGINE") == "new") {
                continue;
            }
            const double onEngine = open(account, feed, view, feed ? &feedEngine : &floorEngine);
            (feed ? sharedFeed : sharedFloor).push_back(onEngine);
            if (qEnvironmentVariableIsSet("BENCH_ROUNDS")) {
                std::printf(
                    "round %d %s: open on the page's engine %.1f ms\n", round, feed ? "feed" : "floor", onEngine);
            }
        }
    }
    std::printf("chat feed over %d messages, %d rounds, load %s\n", Messages, rounds, loadAverage().c_str());
    const double a = median(openFeed), b = median(openFloor);
    std::printf("open until painted                 median %8.1f ms, floor %8.1f ms, ratio %5.2f (goal: within 2 "
                "times, under 300 ms)\n",
        a, b, b > 0 ? a / b : 0);
    const double g = median(sharedFeed), h = median(sharedFloor);
    std::printf("open, a new view on the page's engine  median %8.1f ms, floor %8.1f ms, ratio %5.2f\n", g, h,
        h > 0 ? g / h : 0);
    const double e = median(switchFeed), f = median(switchFloor);
    std::printf("another chat in the same view, until painted  median %8.1f ms, floor %8.1f ms, ratio %5.2f\n", e, f,
        f > 0 ? e / f : 0);
    const double c = median(p95Feed), d = median(p95Floor);
    std::printf(
        "scrolling %d messages, 95th pct frame median %8.1f ms, floor %8.1f ms, ratio %5.2f (goal: within 2 times)\n",
        ScrolledMessages, c, d, d > 0 ? c / d : 0);
    // "No wait over 50 ms" is a bound on the longest frame, which the 95th percentile hides.
    const auto longest = [](const std::vector<double>& values) {
        return values.empty() ? 0.0 : *std::max_element(values.cbegin(), values.cend());
    };
    std::printf("scrolling %d messages, longest frame median %8.1f ms (worst round %.1f ms), floor %8.1f ms (worst "
                "round %.1f ms), ratio %5.2f (goal: no frame over 50 ms)\n",
        ScrolledMessages, median(longestFeed), longest(longestFeed), median(longestFloor), longest(longestFloor),
        median(longestFloor) > 0 ? median(longestFeed) / median(longestFloor) : 0);
    std::printf("resident size grown by two more passes forth and back: median %8.0f KiB, floor %8.0f KiB\n",
        median(rssGrowthFeed), median(rssGrowthFloor));
    return 0;
}
