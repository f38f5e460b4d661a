// The information panel's two heavy pages.
//
// Files: a chat of 10,000 files, one per message, in the account's chat database. The files
// page's queries as the page chains them (the first page of 50, then each next page asked
// when the previous one has arrived, until an empty one), through the page's provider
// (FileViewDbProviderAsync on the database's one worker thread), and the same again with the
// page's rows built on the GUI thread, unstyled and then under the program's style sheet in a
// files page's row container. Beside them, the floor: the SQLite C API running the same
// statements with the same bindings on the same file, one after the other.
//
// Pictures: 1,000 PNG pictures of 800 × 600. The pictures page's path for each: its thumbnail
// decode (ImageView::decodeThumbnail: size check, centred square, 132 px, rounded corners) on
// the page's pool, then the pixmap on the GUI thread as the page hands them over, while a 1 ms timer on the GUI thread
// measures its longest stall (beside the same timer as long with nothing else to do: what the
// machine's load alone costs). Beside it, the floor: QImageReader decoding the same bytes at the
// same size on Qt's global pool.
//
// Opening: a person's panel (P2PChatInfoWidget) on the same chat, given 100 pictures besides
// its files, made, bound to the chat and shown until the page in front has its first entries
// and has been painted, while the 1 ms timer measures the GUI thread's longest stall. Beside
// it, the floor: a window of plain widgets as many as the panel's head and its first page of
// pictures, made, shown and painted the same way.
//
// Rounds interleave the floor and the page; medians are printed with the goals (files within
// 3 times the floor, pictures within 1.5 times, the GUI thread's longest stall under 16 ms).
// Under each longest stall: how much of it the GUI thread itself ran (its processor time); the
// rest of the gap it was ready but waiting for a processor.
//
//     QT_QPA_PLATFORM=offscreen bench_infopanel [rounds]

#include "../BenchStats.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Database/AsyncMessageDbProvider.h"
#include "Forms/ChatV2/Database/DatabaseService.h"
#include "Forms/ChatV2/Database/FileViewDbProviderAsync.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/FileView/FileView.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/P2PChatInfoWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/ChatInfoWidget/SharedPages.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>

namespace {

const QString Chat = QStringLiteral("team@example.test");
constexpr int Files = 10000;
constexpr int PageSize = 50;
constexpr int Pictures = 1000;
/// The pictures of the chat the panel opens on, newer than its files.
constexpr int ChatPictures = 100;

double seconds(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e9;
}

template <typename T>
T wait(QFuture<T> future)
{
    while (!future.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return future.result();
}

QList<ChatV2::Message> makeMessages()
{
    QList<ChatV2::Message> messages;
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    for (int i = 1; i <= Files; ++i) {
        ChatV2::Message m;
        m.chatName = Chat;
        m.id = i;
        m.sender = ChatV2::User(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        m.date = start.addSecs(i * 30);
        m.body = QStringLiteral("file %1").arg(i);
        m.files = { ChatV2::Attachment { QStringLiteral("report-%1.pdf").arg(i), 12345 + i,
            QStringLiteral("file-%1").arg(i), QStringLiteral("application/pdf") } };
        messages << m;
    }
    for (int i = Files + 1; i <= Files + ChatPictures; ++i) {
        ChatV2::Message m;
        m.chatName = Chat;
        m.id = i;
        m.sender = ChatV2::User(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
        m.date = start.addSecs(i * 30);
        m.files = { ChatV2::Attachment { QStringLiteral("picture-%1.png").arg(i), 54321 + i,
            QStringLiteral("picture-%1").arg(i), QStringLiteral("image/png") } };
        messages << m;
    }
    return messages;
}

/// The page's condition and bindings, as FileView asks them (FileViewDbProvider::selectWithConfig).
struct PageStatement
{
    QByteArray sql;
    QList<QByteArray> types;
};

PageStatement pageStatement()
{
    PageStatement statement;
    for (const QString& type : ImageView::IncludedTypes()) {
        statement.types << type.toUtf8();
    }
    QString marks;
    for (int i = 0; i < statement.types.size(); ++i) {
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    }
    const QString condition = QStringLiteral(
        "\"ChatName\" = ? AND \"MessageID\" < ? AND \"MimeType\" NOT IN (%1) AND \"AudioMessage\" IS NULL")
                                  .arg(marks);
    const QString page = QStringLiteral(R"(SELECT File.*
            FROM (
              SELECT DISTINCT *
              FROM "FileView"
              WHERE %1 AND "MessageId" >= (
                SELECT min(MessageId) FROM (
                  SELECT "MessageId" FROM "FileView" WHERE %1
                  ORDER BY MessageId DESC, Id DESC
                  LIMIT ?))
              ORDER BY MessageId DESC, Id DESC
            ) File
            JOIN "Message"
            ON File.MessageId = Message.Id AND File.ChatName = Message.ChatName
            ORDER BY File.MessageId DESC, File.Id DESC;)")
                             .arg(condition);
    statement.sql = page.toUtf8();
    return statement;
}

/// The floor's pages to the end; the rows read.
int floorPages(sqlite3* db, const PageStatement& page, double* first)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, page.sql.constData(), -1, &statement, nullptr);
    const QByteArray chat = Chat.toUtf8();
    qint64 bound = std::numeric_limits<qint64>::max();
    int rows = 0;
    bool firstPage = true;
    for (;;) {
        sqlite3_reset(statement);
        int index = 1;
        for (int twice = 0; twice < 2; ++twice) {
            sqlite3_bind_text(statement, index++, chat.constData(), chat.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int64(statement, index++, bound);
            for (const QByteArray& type : page.types) {
                sqlite3_bind_text(statement, index++, type.constData(), type.size(), SQLITE_TRANSIENT);
            }
        }
        sqlite3_bind_int(statement, index, PageSize);
        int got = 0;
        qint64 last = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                sqlite3_column_text(statement, column);
            }
            last = sqlite3_column_int64(statement, 1);
            ++got;
        }
        if (firstPage) {
            *first = seconds(timer);
            firstPage = false;
        }
        if (got == 0) {
            break;
        }
        rows += got;
        bound = last;
    }
    sqlite3_finalize(statement);
    return rows;
}

/// The page's pages to the end through its provider; with @p rows each page's rows are built.
int pagePages(FileViewDbProviderAsync& provider, QWidget* rows, double* first)
{
    QElapsedTimer timer;
    timer.start();
    auto* layout = rows ? qobject_cast<QVBoxLayout*>(rows->layout()) : nullptr;
    qint64 bound = std::numeric_limits<qint64>::max();
    int count = 0;
    bool firstPage = true;
    for (;;) {
        FileViewDbProvider::SelectConfig config;
        config.messageId = bound;
        config.limit = PageSize;
        config.excludedTypes = ImageView::IncludedTypes();
        config.audioMessage = false;
        const QList<FileExt> page = wait(provider.selectWithConfig(config));
        if (layout) {
            for (const FileExt& file : page) {
                addSharedRow(rows, layout, file.file.attachment.name, file.realName, {}, {});
            }
        }
        if (firstPage) {
            *first = seconds(timer);
            firstPage = false;
        }
        if (page.isEmpty()) {
            break;
        }
        count += page.size();
        bound = page.last().file.messageId;
    }
    return count;
}

QList<QByteArray> makePictures()
{
    QList<QByteArray> pictures;
    for (int n = 0; n < Pictures; ++n) {
        QImage image(800, 600, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor::fromHsv((n * 37) % 360, 160, 200));
        painter.setPen(Qt::white);
        for (int line = 0; line < 40; ++line) {
            painter.drawLine(0, line * 15 + n % 15, 800, (line * 29 + n) % 600);
        }
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pictures << bytes;
    }
    return pictures;
}

double pagePictures(const QList<QByteArray>& pictures, double* stall, double* work);

QImage decodeAtTileSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const int shorter = std::min(size.width(), size.height());
    reader.setClipRect(QRect((size.width() - shorter) / 2, (size.height() - shorter) / 2, shorter, shorter));
    reader.setScaledSize(QSize(132, 132));
    return reader.read();
}

/// The GUI thread's own processor time so far, in milliseconds.
double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

/// A 1 ms timer on the GUI thread that keeps the longest gap between its ticks, and how much
/// of that gap the GUI thread itself ran: the rest it waited for a processor (the machine's
/// load, or the program's own busy threads), not for work of its own.
class TickProbe
{
public:
    TickProbe()
    {
        m_probe.setInterval(1);
        QObject::connect(&m_probe, &QTimer::timeout, [this]() { tick(); });
        m_tick.start();
        m_ran = threadMilliseconds();
        m_probe.start();
    }
    /// The longest gap so far, the one still open included.
    double longest()
    {
        tick();
        return m_longest;
    }
    /// What the GUI thread ran of the longest gap.
    double ranInLongest() const { return m_ranInLongest; }

private:
    void tick()
    {
        const double gap = m_tick.nsecsElapsed() / 1e6;
        const double ran = threadMilliseconds();
        if (gap > m_longest) {
            m_longest = gap;
            m_ranInLongest = ran - m_ran;
        }
        m_tick.restart();
        m_ran = ran;
    }

    QTimer m_probe;
    QElapsedTimer m_tick;
    double m_ran = 0;
    double m_longest = 0;
    double m_ranInLongest = 0;
};

/// The pictures page's path; @p stall gets the GUI thread's longest gap between 1 ms ticks and
/// @p work what it ran of it.
double pagePictures(const QList<QByteArray>& pictures, double* stall, double* work)
{
    QElapsedTimer timer;
    timer.start();
    int shown = 0;
    QList<QPixmap> tiles;
    QObject page;
    for (const QByteArray& bytes : pictures) {
        ImageView::decodeThumbnail(bytes, 132, &page, [&shown, &tiles](QImage image) {
            tiles << QPixmap::fromImage(std::move(image));
            ++shown;
        });
    }
    TickProbe probe;
    while (shown < pictures.size()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    *stall = probe.longest();
    *work = probe.ranInLongest();
    return seconds(timer);
}

/// The same 1 ms timer for @p seconds with nothing else to do: its longest gap is what the
/// machine's load alone costs the GUI thread.
double idleStall(double duration)
{
    QElapsedTimer timer;
    timer.start();
    TickProbe probe;
    while (seconds(timer) < duration) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return probe.longest();
}

double floorPictures(const QList<QByteArray>& pictures)
{
    QElapsedTimer timer;
    timer.start();
    const QList<QImage> images = QtConcurrent::blockingMapped<QList<QImage>>(pictures, decodeAtTileSize);
    return images.size() == pictures.size() ? seconds(timer) : -1;
}

/// The GUI thread's longest gap between 1 ms ticks while @p open runs and then while events
/// are handled until @p ready, and a few rounds after it (the paint); the time of it all in
/// *@p took, what the GUI thread ran of the longest gap in *@p work.
template <typename Open, typename Ready>
double longestStall(Open open, Ready ready, double* took, double* work)
{
    QElapsedTimer timer;
    TickProbe probe;
    timer.start();
    auto opened = open();
    while (!ready(*opened)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    for (int settle = 0; settle < 3; ++settle) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    *took = seconds(timer);
    const double longest = probe.longest();
    *work = probe.ranInLongest();
    return longest;
}

/// Whether the page in front of @p panel has its first entries.
bool frontPageLoaded(QWidget& panel)
{
    for (SharedPage* page : panel.findChildren<SharedPage*>()) {
        if (page->isVisible() && (page->isLoading() || (page->entries().isEmpty() && !page->isExhausted()))) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<QWidget> openPanel(ChatItem* chat)
{
    auto panel = std::make_unique<P2PChatInfoWidget>();
    panel->resize(900, 1400);
    panel->setChat(chat);
    panel->show();
    return panel;
}

/// The floor's window: a head of a picture, three lines and four buttons over a grid of as
/// many 132 px tiles as the panel's first page of pictures.
std::unique_ptr<QWidget> openFloor()
{
    auto window = std::make_unique<QWidget>();
    window->resize(900, 1400);
    auto* layout = new QVBoxLayout(window.get());
    auto* avatar = new QLabel(window.get());
    avatar->setFixedSize(132, 132);
    layout->addWidget(avatar);
    for (const char* text : { "Bob", "bob@example.test", "Online" }) {
        layout->addWidget(new QLabel(QString::fromLatin1(text), window.get()));
    }
    for (const char* text : { "Chat", "Call", "E-mail", "Event" }) {
        auto* button = new QToolButton(window.get());
        button->setText(QString::fromLatin1(text));
        layout->addWidget(button);
    }
    auto* grid = new QGridLayout();
    QPixmap tile(132, 132);
    tile.fill(Qt::lightGray);
    for (int n = 0; n < PageSize; ++n) {
        auto* label = new QLabel(window.get());
        label->setFixedSize(132, 132);
        label->setPixmap(tile);
        grid->addWidget(label, n / 5, n % 5);
    }
    layout->addLayout(grid);
    window->show();
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    QTemporaryDir dir;
    QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("SQLITECIPHER"), QStringLiteral("bench"));
    connection.setDatabaseName(dir.filePath(QStringLiteral("bench_messenger_v2.db")));
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    std::vector<double> pageFirst, pageAll, rowsAll, floorFirst, floorAll, pictureOurs, pictureFloor, stalls,
        idleStalls, pictureWork, styledRows, styledFloor;
    {
        DatabaseService database(connection, &pool);
        if (!wait(database.messageProvider(Chat)->upsert(makeMessages()))) {
            std::fprintf(stderr, "the chat database could not be filled\n");
            return 1;
        }
        std::unique_ptr<FileViewDbProviderAsync> provider(database.fileProvider(Chat));
        sqlite3* floorDb = nullptr;
        sqlite3_open_v2(connection.databaseName().toUtf8().constData(), &floorDb, SQLITE_OPEN_READONLY, nullptr);
        const PageStatement statement = pageStatement();
        for (int round = 0; round < rounds; ++round) {
            double first = 0;
            QElapsedTimer timer;
            timer.start();
            const int floorRows = floorPages(floorDb, statement, &first);
            floorAll.push_back(seconds(timer));
            floorFirst.push_back(first);
            timer.restart();
            const int pageRows = pagePages(*provider, nullptr, &first);
            pageAll.push_back(seconds(timer));
            pageFirst.push_back(first);
            QWidget rows;
            new QVBoxLayout(&rows);
            timer.restart();
            pagePages(*provider, &rows, &first);
            rowsAll.push_back(seconds(timer));
            if (floorRows != Files || pageRows != Files) {
                std::fprintf(stderr, "rows read: floor %d, page %d (expected %d)\n", floorRows, pageRows, Files);
                return 1;
            }
        }
        sqlite3_close(floorDb);
    }
    std::vector<double> openOurs, openFloors, openStalls, floorStalls, openWork, floorWork;
    {
        // The program's own style sheet (the light theme), as a person sees the panel: polishing
        // its widgets by it is part of what opening and rows cost (the pages above are measured
        // unstyled).
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        qApp->setStyleSheet(ThemeManager::instance()->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
        ChatManagerBridge bridge(nullptr, connection, &pool);
        ChatV2::ChatInfo info;
        info.setChatName(Chat);
        ChatItem* chat = bridge.chatModel()->createItem(info);
        for (int round = 0; round < rounds; ++round) {
            double took = 0;
            double work = 0;
            floorStalls.push_back(longestStall(
                openFloor, [](QWidget&) { return true; }, &took, &work));
            openFloors.push_back(took);
            floorWork.push_back(work);
            openStalls.push_back(longestStall([chat]() { return openPanel(chat); }, frontPageLoaded, &took, &work));
            openOurs.push_back(took);
            openWork.push_back(work);
        }
        // The files page's rows again, styled, in a files page's own row container.
        std::unique_ptr<FileViewDbProviderAsync> provider(bridge.database().fileProvider(Chat));
        sqlite3* floorDb = nullptr;
        sqlite3_open_v2(connection.databaseName().toUtf8().constData(), &floorDb, SQLITE_OPEN_READONLY, nullptr);
        const PageStatement statement = pageStatement();
        for (int round = 0; round < rounds; ++round) {
            double first = 0;
            QElapsedTimer timer;
            timer.start();
            floorPages(floorDb, statement, &first);
            styledFloor.push_back(seconds(timer));
            FileView page;
            timer.restart();
            pagePages(*provider, page.findChild<QWidget*>(QStringLiteral("content")), &first);
            styledRows.push_back(seconds(timer));
        }
        sqlite3_close(floorDb);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));

    const QList<QByteArray> pictures = makePictures();
    for (int round = 0; round < rounds; ++round) {
        pictureFloor.push_back(floorPictures(pictures));
        double stall = 0;
        double work = 0;
        pictureOurs.push_back(pagePictures(pictures, &stall, &work));
        stalls.push_back(stall);
        pictureWork.push_back(work);
        idleStalls.push_back(idleStall(pictureOurs.back()));
    }

    std::printf("load average: %s; %d rounds; %d files, %d pictures\n", loadAverage().c_str(), rounds, Files, Pictures);
    std::printf("%-44s median %8.1f ms, floor %8.1f ms, ratio %5.2f\n", "panel opened until its first page painted",
        median(openOurs) * 1000, median(openFloors) * 1000,
        median(openFloors) > 0 ? median(openOurs) / median(openFloors) : -1);
    std::printf("%-44s median %8.1f ms, floor %8.1f ms (goal: under 16 ms)\n",
        "panel opened: GUI thread's longest stall", median(openStalls), median(floorStalls));
    std::printf("%-44s median %8.1f ms, floor %8.1f ms\n", "  of it the GUI thread's own work", median(openWork),
        median(floorWork));
    reportBesideFloor("files page: first page", pageFirst, floorFirst, 3);
    reportBesideFloor("files page: paging to the end", pageAll, floorAll, 3);
    reportBesideFloor("files page: paging to the end with its rows", rowsAll, floorAll, 3);
    reportBesideFloor("files page: the same, rows styled", styledRows, styledFloor, 3);
    std::printf("%-44s median %8.1f ms, floor %8.1f ms, ratio %5.2f (goal: within 1.5 times)\n",
        "pictures page: 1,000 thumbnails", median(pictureOurs) * 1000, median(pictureFloor) * 1000,
        median(pictureFloor) > 0 ? median(pictureOurs) / median(pictureFloor) : -1);
    std::printf("%-44s median %8.1f ms, the timer idle %8.1f ms (goal: under 16 ms)\n",
        "pictures page: GUI thread's longest stall", median(stalls), median(idleStalls));
    std::printf("%-44s median %8.1f ms\n", "  of it the GUI thread's own work", median(pictureWork));
    return 0;
}
