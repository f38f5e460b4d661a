// The talk page's feed opening a dialog of 10,000 notes (or argv[1]) from the account's messenger
// database: the pane's QML feed (ChatContainer, TalkView.qml) until its first screen is painted,
// then paging to the top a screenful at a time, with the longest step (the GUI thread's stall).
// Beside them, in the same run and in interleaved rounds, three floors: the history model
// reading the same rows without a view (a fresh model given the dialog and the rows of the
// first screen read; then every row read, a screenful a step); a bare list of the same notes
// shown the least a feed shows (one wrapped plain text a row, rows reused); and a bare list
// showing what a feed's row shows at the least (the author's name above the first note of a
// run, the text and the time in a rounded bubble, in the feed's fonts, rows reused), both
// opened and paged the same way. Goals: the first screen under 200 ms, paging without a stall
// over 50 ms, both within 2 times the floor.
//
//     QT_QPA_PLATFORM=offscreen bench_talkfeed [notes] [rounds]

#include "../BenchStats.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/ShellUi/QmlRegistration.h"
#include "Chat/ChatHistoryModel.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/Dialog.h"
#include "Chat/DialogHistoryNote.h"
#include "Chat/DialogsManager.h"
#include "Forms/TalkTab/ChatContainer.h"
#include "Forms/TalkTab/Ui_ChatContainer.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSize>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;

namespace {

const QString PeerAddress = QStringLiteral("bob@example.test");
// About a screen of notes: the rows one paging step moves, and the rows the floor reads for
// the first screen.
constexpr int RowsPerStep = 20;

double ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

bool storeNotes(const QSqlDatabase& database, int count)
{
    HistoryNotesDbProvider provider(database);
    QVector<QSharedPointer<DialogHistoryNote>> notes;
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int i = 0; i < count; ++i) {
        auto note = QSharedPointer<DialogHistoryNote>::create();
        note->setPeer(PeerAddress);
        note->setSender(i % 3 ? QStringLiteral("Bob Example") : QStringLiteral("Alice Example"));
        note->setFromMe(i % 3 == 0);
        note->setText(QStringLiteral("Note %1 of a long talk, with a few words more so that it wraps now and then "
                                     "in the pane.")
                          .arg(i));
        note->setDateTime(start.addSecs(i * 240));
        note->setObjectState(Kestrune::Environment::osSynced);
        notes << note;
    }
    return provider.insert(notes);
}

/// Every role the feed's delegate reads, of rows @p first to @p last.
void readRows(const ChatHistoryModel& model, int first, int last)
{
    int bytes = 0;
    for (int row = std::max(0, first); row <= last && row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        bytes += model.data(index, ChatHistoryModel::TextRole).toString().size();
        bytes += model.data(index, ChatHistoryModel::DateTimeRole).toDateTime().isValid() ? 1 : 0;
        bytes += model.data(index, ChatHistoryModel::FromMeRole).toBool() ? 1 : 0;
        bytes += model.data(index, ChatHistoryModel::SenderRole).toString().size();
        bytes += model.data(index, ChatHistoryModel::ObjectStateRole).toInt();
    }
    if (bytes == 0 && last >= first) {
        std::printf("the floor read nothing\n");
    }
}

struct Figures
{
    double open = 0;
    double paging = 0;
    double longestStep = 0;
};

/// Pages @p list from its end to its top, a step of rows at a time, each step painted in @p view:
/// the paging's whole time and its longest step into @p figures.
void pageToTop(QQuickItem& list, QQuickWidget& view, int notes, Figures& figures)
{
    QElapsedTimer timer;
    timer.start();
    for (int row = notes - 1 - RowsPerStep; row > -RowsPerStep; row -= RowsPerStep) {
        QElapsedTimer step;
        step.start();
        QMetaObject::invokeMethod(&list, "positionViewAtIndex", Q_ARG(int, std::max(0, row)), Q_ARG(int, 0));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.grabFramebuffer();
        figures.longestStep = std::max(figures.longestStep, ms(step));
    }
    figures.paging = ms(timer);
}

/// The pane's feed: the dialog opened until its first screen is painted, then paged to the top.
Figures feedRound(ChatContainer& pane, const QSharedPointer<Dialog>& dialog, int notes)
{
    Figures figures;
    QQuickWidget* view = pane.form().quickWidget;
    QElapsedTimer timer;
    timer.start();
    pane.historyModel()->setDialog(dialog);
    // The list takes its rows and goes to its end from the event loop.
    QQuickItem* list = view->rootObject()->findChild<QQuickItem*>(QStringLiteral("listView"));
    for (int i = 0; i < 20 && list && list->property("count").toInt() != notes; ++i) {
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    view->grabFramebuffer();
    figures.open = ms(timer);
    if (!list || list->property("count").toInt() != notes) {
        std::printf("the feed shows %d rows of %d\n", list ? list->property("count").toInt() : -1, notes);
        return figures;
    }
    pageToTop(*list, *view, notes, figures);
    pane.historyModel()->setDialog({});
    QCoreApplication::processEvents();
    return figures;
}

/// A list of the same notes with the least a feed shows of each: one wrapped plain text at the
/// bubble's width, rows reused as they scroll. Opened and paged as the feed is.
const char* const BareFeed = R"(
import QtQuick 2.15
ListView {
    objectName: "listView"
    anchors.fill: parent
    spacing: 4
    reuseItems: true
    model: floorModel
    delegate: Text {
        width: 542
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 14
        text: model.shownText
    }
})";

/// What a feed's row shows at the least, the way a bare list shows it: the author's name above
/// the first note of someone else's run, the text and the time in a rounded bubble (the user's
/// at the right), with the feed's fonts, widths and margins; rows reused.
const char* const BareBubbles = R"(
import QtQuick 2.15
ListView {
    objectName: "listView"
    anchors.fill: parent
    spacing: 4
    reuseItems: true
    model: floorModel
    delegate: Item {
        id: note
        readonly property bool mine: model.fromMe
        readonly property bool named: !mine && floorModel.rowStarts(index) !== 0
        width: ListView.view.width
        height: bubble.y + bubble.height
        Text {
            id: author
            x: 92
            visible: note.named
            text: note.named ? model.sender : ""
            textFormat: Text.PlainText
            font.family: "Open Sans"
            font.pixelSize: 14
            font.weight: Font.Medium
            color: "#2a6fdb"
        }
        Rectangle {
            id: bubble
            x: note.mine ? note.width - width - 36 : 92
            y: note.named ? author.height : 0
            width: Math.max(body.contentWidth + 24, 100)
            height: body.height + 8 + time.height
            radius: 16
            color: note.mine ? "#dde7f8" : "#ececec"
            Text {
                id: body
                x: 12
                y: 8
                width: 542
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.family: "Open Sans"
                font.pixelSize: 14
                text: model.shownText
            }
            Text {
                id: time
                x: bubble.width - width - 8
                y: bubble.height - height - 4
                text: model.timeLabel
                textFormat: Text.PlainText
                font.family: "Open Sans"
                font.pixelSize: 10
                color: "#808080"
            }
        }
    }
})";

/// A bare list of @p source over @p model (the context property "floorModel"), in @p dir.
std::unique_ptr<QQuickWidget> bareList(
    const char* source, const QString& name, ChatHistoryModel& model, const QTemporaryDir& dir, const QSize& size)
{
    auto view = std::make_unique<QQuickWidget>();
    view->setResizeMode(QQuickWidget::SizeRootObjectToView);
    view->rootContext()->setContextProperty(QStringLiteral("floorModel"), &model);
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) < 0) {
        return {};
    }
    file.close();
    view->setSource(QUrl::fromLocalFile(file.fileName()));
    if (!view->rootObject()) {
        return {};
    }
    view->resize(size);
    view->show();
    QCoreApplication::processEvents();
    return view;
}

Figures viewFloorRound(QQuickWidget& view, ChatHistoryModel& model, const QSharedPointer<Dialog>& dialog, int notes)
{
    Figures figures;
    QElapsedTimer timer;
    timer.start();
    model.setDialog(dialog);
    QQuickItem* list = view.rootObject();
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QCoreApplication::processEvents();
    view.grabFramebuffer();
    figures.open = ms(timer);
    if (list->property("count").toInt() != notes) {
        std::printf("a bare list shows %d rows of %d\n", list->property("count").toInt(), notes);
        return figures;
    }
    pageToTop(*list, view, notes, figures);
    model.setDialog({});
    QCoreApplication::processEvents();
    return figures;
}

/// The floor: a fresh history model given the dialog and the first screen's rows read, then
/// every row read, a screenful a step.
Figures floorRound(const QSqlDatabase& database, const QSharedPointer<Dialog>& dialog)
{
    Figures figures;
    QElapsedTimer timer;
    timer.start();
    ChatHistoryModel model;
    model.updateDbProvider(database);
    model.setDialog(dialog);
    const int rows = model.rowCount();
    readRows(model, rows - RowsPerStep, rows - 1);
    figures.open = ms(timer);
    timer.restart();
    for (int row = rows - 1 - RowsPerStep; row > -RowsPerStep; row -= RowsPerStep) {
        QElapsedTimer step;
        step.start();
        readRows(model, std::max(0, row), row + RowsPerStep - 1);
        figures.longestStep = std::max(figures.longestStep, ms(step));
    }
    figures.paging = ms(timer);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    QApplication app(argc, argv);
    const int notes = argc > 1 ? std::max(RowsPerStep + 1, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    qmlRegistration();

    QTemporaryDir dir;
    DialogsManager::registerPlugin();
    if (!AgentManager::instance()->init(dir.filePath(QStringLiteral("data")), false)) {
        return 1;
    }
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("example.test"), QStringLiteral("alice"), QStringLiteral("pw"), 1);
    info->setUserName(QStringLiteral("alice@example.test"));
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
    Q_EMIT agent->authorized();
    AgentManager::instance()->setCurrentAgentPeer(agent->peer());
    auto* dialogs = agent->getPlugin<DialogsManager>();
    if (!dialogs || !storeNotes(dialogs->dbEngine(), notes)) {
        std::printf("the notes were not stored\n");
        return 2;
    }
    const auto dialog = QSharedPointer<Dialog>::create(ChatType::Chat, PeerAddress, QStringLiteral("Bob Example"));

    ChatContainer pane;
    pane.resize(800, 700);
    pane.show();
    QCoreApplication::processEvents();
    if (!pane.historyModel() || !pane.form().quickWidget->rootObject()) {
        std::printf("the pane has no feed\n");
        return 3;
    }

    ChatHistoryModel floorModel;
    floorModel.updateDbProvider(dialogs->dbEngine());
    ChatHistoryModel bubblesModel;
    bubblesModel.updateDbProvider(dialogs->dbEngine());
    const QSize size = pane.form().quickWidget->size();
    const auto bare = bareList(BareFeed, QStringLiteral("BareFeed.qml"), floorModel, dir, size);
    const auto bubbles = bareList(BareBubbles, QStringLiteral("BareBubbles.qml"), bubblesModel, dir, size);
    if (!bare || !bubbles) {
        std::printf("a bare list does not load\n");
        return 4;
    }

    struct Series
    {
        std::vector<double> open, paging, step;
        void add(const Figures& figures)
        {
            open.push_back(figures.open / 1000);
            paging.push_back(figures.paging / 1000);
            step.push_back(figures.longestStep / 1000);
        }
    };
    Series ours, modelFloor, textFloor, bubbleFloor;
    for (int round = 0; round < rounds; ++round) {
        // Each side comes first, second, third and last in turn.
        for (int turn = 0; turn < 4; ++turn) {
            switch ((round + turn) % 4) {
            case 0:
                ours.add(feedRound(pane, dialog, notes));
                break;
            case 1:
                modelFloor.add(floorRound(dialogs->dbEngine(), dialog));
                break;
            case 2:
                textFloor.add(viewFloorRound(*bare, floorModel, dialog, notes));
                break;
            default:
                bubbleFloor.add(viewFloorRound(*bubbles, bubblesModel, dialog, notes));
            }
        }
    }
    std::printf("talk feed over %d notes, %d rounds, load %s\n", notes, rounds, loadAverage().c_str());
    std::printf("beside the history model read without a view:\n");
    reportBesideFloor("first screen (goal < 200 ms)", ours.open, modelFloor.open, 2);
    reportBesideFloor("paging to the top", ours.paging, modelFloor.paging, 2);
    reportBesideFloor("  its longest step (goal < 50 ms)", ours.step, modelFloor.step, 2);
    std::printf("beside a bare list of the same notes (one plain text a row, rows reused):\n");
    reportBesideFloor("first screen", ours.open, textFloor.open, 2);
    reportBesideFloor("paging to the top", ours.paging, textFloor.paging, 2);
    reportBesideFloor("  its longest step", ours.step, textFloor.step, 2);
    std::printf("beside a bare list of bubbles (author, text and time a row, rows reused):\n");
    reportBesideFloor("first screen", ours.open, bubbleFloor.open, 2);
    reportBesideFloor("paging to the top", ours.paging, bubbleFloor.paging, 2);
    reportBesideFloor("  its longest step", ours.step, bubbleFloor.step, 2);
    return 0;
}
