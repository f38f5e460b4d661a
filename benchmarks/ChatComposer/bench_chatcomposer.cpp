// The message composer, each figure beside an honest floor in the same run, rounds interleaved,
// medians printed. Usage: QT_QPA_PLATFORM=offscreen bench_chatcomposer [rounds] [sends]
//
// 1. Text objects: a message of 10,000 characters with about 530 text objects (spans of bold,
//    italic, underline, strike and mentions) turned into text and text objects and back into a document,
//    beside the floor: the same round trip through Qt alone (the formatted runs read, a new document
//    written run by run); QTextDocument::toPlainText of the same document is printed for reference.
// 2. Send latency: from Return in the composer until the bridge's send is confirmed by the test
//    server (the server holds the message) and until the server's echo replaced the local row,
//    beside the same "sendMessage" through the chat core directly until its answer (goal: the
//    median within the floor plus 30 ms). The server runs in a child process.

#include "../BenchProcess.h"
#include "../BenchStats.h"
#include "../Chat/ChatBenchAccount.h"

#include "Agent/AgentManager.h"
#include "ChatV2/ChatManager.h"
#include "ChatV2/MessageOut.h"
#include "ChatV2/MetaTypes.h"
#include "Database/SqliteCipherDriver.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/ChatV2TextEdit.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/MentionFormat.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/TextObjects.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString Bob = QStringLiteral("bob@example.test");
using ChatBench::ms;

/// 10,000 characters: words with a span on every fourth and a mention on every twentieth of
/// the words (about 430 spans and 85 mentions), Cyrillic and emoji among them.
void fill(QTextDocument& document)
{
    QTextCursor cursor(&document);
    const QString words[]
        = { QStringLiteral("word"), QStringLiteral("слово"), QStringLiteral("😀ok"), QStringLiteral("text") };
    int characters = 0;
    for (int i = 0; characters < 10000; ++i) {
        if (i % 20 == 10) {
            const QString name = QStringLiteral("Member %1").arg(i);
            cursor.insertText(QStringLiteral("@") + name,
                Mention::format(QStringLiteral("member%1@example.test").arg(i), name, QString::number(i)));
            characters += name.size() + 1;
        } else {
            QTextCharFormat format;
            if (i % 4 == 0) {
                switch ((i / 4) % 4) {
                case 0:
                    format.setFontWeight(QFont::DemiBold);
                    break;
                case 1:
                    format.setFontItalic(true);
                    break;
                case 2:
                    format.setFontUnderline(true);
                    break;
                default:
                    format.setFontStrikeOut(true);
                    break;
                }
            }
            const QString& word = words[i % 4];
            cursor.insertText(word, format);
            characters += word.size();
        }
        cursor.insertText(QStringLiteral(" "), QTextCharFormat());
        ++characters;
        if (i % 50 == 49) {
            cursor.insertBlock();
        }
    }
}

double objectsRound(const QTextDocument& document, int* objectCount)
{
    QElapsedTimer timer;
    timer.start();
    QString text;
    const QList<ChatV2::TextObject> objects = TextObjectGenerator::Generate(document, text);
    QTextDocument back;
    MessageEditGenerator::Generate(&back, text, objects);
    *objectCount = objects.size();
    return ms(timer);
}

/// The same way done as plainly as Qt allows: the document's formatted runs read into a text
/// and a list of (start, length, format), then a new document written run by run with them.
double runsRound(const QTextDocument& document)
{
    struct Run
    {
        int start;
        int length;
        QTextCharFormat format;
    };
    QElapsedTimer timer;
    timer.start();
    QString text;
    std::vector<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            text += QLatin1Char('\n');
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            runs.push_back({ int(text.size()), fragment.length(), fragment.charFormat() });
            text += fragment.text();
        }
    }
    QTextDocument back;
    QTextCursor cursor(&back);
    int at = 0;
    for (const Run& run : runs) {
        for (; at < run.start; ++at) {
            cursor.insertBlock(); // the one character between two runs is a block's end
        }
        cursor.insertText(text.mid(run.start, run.length), run.format);
        at = run.start + run.length;
    }
    return ms(timer);
}

double plainTextRound(const QTextDocument& document, int* size)
{
    QElapsedTimer timer;
    timer.start();
    const QString text = document.toPlainText();
    *size = text.size();
    return ms(timer);
}

/// The composer over a signed-in bridge.
struct ComposerSide
{
    explicit ComposerSide(quint16 port)
        : client(port, QStringLiteral("composer"))
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), QStringLiteral("composerchat"));
        db.setDatabaseName(dbDir.filePath(QStringLiteral("load_messenger_v2.db")));
        pool.setMaxThreadCount(1);
        pool.setExpiryTimeout(-1);
        bridge = std::make_unique<ChatManagerBridge>(client.chat, db, &pool);
    }
    bool start()
    {
        client.agent->prepareState();
        if (!waitInEventLoop(
                [&]() { return bridge->syncState().testFlag(ChatManagerBridge::SyncStateFlag::Remote); }, 60000)) {
            return false;
        }
        chat = &bridge->chatModel()->chatItem(Bob);
        composer = std::make_unique<InputWidget>();
        composer->setContext(&bridge->context());
        composer->setChat(chat);
        return waitInEventLoop([&]() { return chat->messageModel()->rowCount() > 0; }, 30000);
    }
    /// Return pressed on @p text: the times until the send was confirmed and until the echo
    /// replaced the local row.
    bool send(const QString& text, double* held, double* echoed)
    {
        composer->textEdit()->setPlainText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(composer->textEdit(), &press);
        bool confirmed = false;
        const bool done = waitInEventLoop(
            [&]() {
                if (!confirmed && bridge->pendingActions().isEmpty()) {
                    confirmed = true;
                    *held = ms(timer);
                }
                const MessageItem last = chat->lastMessage();
                return confirmed && !last.isLocal() && last.text() == text;
            },
            30000);
        *echoed = ms(timer);
        return done;
    }
    ~ComposerSide()
    {
        composer.reset();
        bridge.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pool.waitForDone();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("composerchat"));
    }
    ChatBench::Account client;
    QTemporaryDir dbDir;
    QSqlDatabase db;
    QThreadPool pool;
    std::unique_ptr<ChatManagerBridge> bridge;
    ChatItem* chat = nullptr;
    std::unique_ptr<InputWidget> composer;
};

double coreSend(ChatBench::Account& core, const QString& text)
{
    ChatV2::MessageOut message;
    message.chatName = Bob;
    message.body = text;
    QElapsedTimer timer;
    timer.start();
    const QFuture<void> future = core.chat->sendMessage(message);
    return waitInEventLoop([&]() { return future.isFinished(); }, 30000) ? ms(timer) : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int sends = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40;
    quint16 port = 0;
    const pid_t server = ChatBench::startChatServer(ChatBench::loadAndBobFixture(), &port);
    if (server < 0) {
        return 1;
    }
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SqliteCipherDriver::registerDriver();
    ChatV2::registerMetaTypes();
    ChatViewModels::registerMetaTypes();
    ChatV2::ChatManager::registerPlugin();
    AgentManager::instance()->init(home.filePath(QStringLiteral("agents")), false);

    // 1. Text objects.
    QTextDocument document;
    fill(document);
    std::vector<double> ours, floor, runs;
    int objects = 0, size = 0;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2 == 0) {
            ours.push_back(objectsRound(document, &objects));
            floor.push_back(plainTextRound(document, &size));
            runs.push_back(runsRound(document));
        } else {
            runs.push_back(runsRound(document));
            floor.push_back(plainTextRound(document, &size));
            ours.push_back(objectsRound(document, &objects));
        }
    }
    std::printf(
        "text objects: %d characters, %d objects, %d rounds (load %s)\n", size, objects, rounds, loadAverage().c_str());
    // The floor does the same work: the document's runs read and a document written back.
    // toPlainText only reads and is printed for reference, without a ratio that means little.
    std::printf(
        "  to text and objects and back: median %.3f ms; floor (the same way through Qt alone: runs read, a new "
        "document written run by run) %.3f ms; ratio %.2f\n",
        median(ours), median(runs), median(ours) / median(runs));
    std::printf("  for reference, toPlainText of the document alone: %.3f ms\n", median(floor));
    if (qEnvironmentVariableIsSet("BENCH_PARTS")) {
        QElapsedTimer t;
        t.start();
        std::unique_ptr<QTextDocument> copy(document.clone());
        const double clone = ms(t);
        t.restart();
        QString text;
        const auto list = TextObjectGenerator::Generate(document, text);
        const double generate = ms(t);
        t.restart();
        QTextDocument back;
        MessageEditGenerator::Generate(&back, text, list);
        std::printf("  parts: clone %.2f ms, generate %.2f ms, back %.2f ms\n", clone, generate, ms(t));
    }

    // 2. Send latency.
    ComposerSide composer(port);
    ChatBench::Account core(port, QStringLiteral("core"));
    if (!composer.start() || !core.signIn()) {
        std::fprintf(stderr, "the accounts did not sign in\n");
        kill(server, SIGTERM);
        return 1;
    }
    std::vector<double> held, echoed, direct;
    for (int i = 0; i < sends; ++i) {
        double h = -1, e = -1, d = -1;
        const QString text = QStringLiteral("latency %1").arg(i);
        if (i % 2 == 0) {
            composer.send(text, &h, &e);
            d = coreSend(core, text + QStringLiteral(" direct"));
        } else {
            d = coreSend(core, text + QStringLiteral(" direct"));
            composer.send(text, &h, &e);
        }
        held.push_back(h / 1000);
        echoed.push_back(e / 1000);
        direct.push_back(d / 1000);
    }
    std::printf(
        "send latency: %d sends, interleaved with as many through the core (load %s)\n", sends, loadAverage().c_str());
    const double floorMs = median(direct) * 1000;
    std::printf("  Return to the server holding it: median %6.1f ms; floor %6.1f ms; difference %6.1f ms (goal: 30)\n",
        median(held) * 1000, floorMs, median(held) * 1000 - floorMs);
    std::printf("  Return to the echo replacing the local row: median %6.1f ms; difference %6.1f ms (goal: 30)\n",
        median(echoed) * 1000, median(echoed) * 1000 - floorMs);
    kill(server, SIGTERM);
    return 0;
}
