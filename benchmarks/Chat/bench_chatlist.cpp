// The chat list pane with 5,000 chats beside its floor; see CMakeLists.txt.

#include "../BenchStats.h"

#include "ChatV2/ChatInfo.h"
#include "ChatV2/Message.h"
#include "ChatV2/Session.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/ChatListWidget.h"
#include "Forms/ChatV2/Widgets/ChatListWidget/Ui_ChatListWidget.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QSet>
#include <QStandardItemModel>

#include <cstdio>
#include <memory>

namespace {

constexpr int Chats = 5000;
const QDateTime Start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

double seconds(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

QString name(int i)
{
    return QStringLiteral("user%1@example.test").arg(i);
}

QString displayName(int i)
{
    return QStringLiteral("Person %1 Example").arg(i);
}

QString body(int i)
{
    return QStringLiteral("The last message of chat %1, long enough to be elided in the row").arg(i);
}

ChatV2::ChatInfo chatInfo(int i)
{
    ChatV2::ChatInfo info;
    info.setChatName(name(i));
    info.setDisplayName(displayName(i));
    info.setChatType(ChatV2::ChatType::Dialog);
    info.setLastActivity(Start.addSecs(i * 60));
    info.setUnread(i % 7);
    return info;
}

ChatV2::Message lastMessage(int i)
{
    ChatV2::Message last;
    last.chatName = name(i);
    last.id = 1;
    last.sender = ChatV2::User(name(i), displayName(i));
    last.body = body(i);
    last.date = Start.addSecs(i * 60);
    return last;
}

/// The 5,000 dialogs, each with its last message, into @p chats (as an account's start fills it).
void fill(ChatItemModel& chats)
{
    for (int i = 0; i < Chats; ++i) {
        ChatItem* item = chats.createItem(chatInfo(i));
        item->messageModel()->createItem(lastMessage(i));
    }
}

/// alice's bridge of no server holding 5,000 dialogs, each with one last message.
struct Account
{
    Account()
    {
        bridge = std::make_unique<ChatManagerBridge>(nullptr, QSqlDatabase(), nullptr);
        ChatV2::Session session;
        session.setPeer(QStringLiteral("alice@example.test"));
        bridge->context().setSession(session);
        fill(*bridge->chatModel());
    }
    std::unique_ptr<ChatManagerBridge> bridge;
};

/// A new list of the account's context filled with the 5,000 chats.
double fillModel(Account& account)
{
    QElapsedTimer clock;
    clock.start();
    ChatItemModel chats(account.bridge->context());
    fill(chats);
    return seconds(clock);
}

/// The fill's floor: the same records as rows of a QStandardItemModel, each name looked up
/// before its row is added as the chat list refuses a second row of one name.
double fillFloor()
{
    QElapsedTimer clock;
    clock.start();
    QStandardItemModel model;
    QSet<QString> names;
    for (int i = 0; i < Chats; ++i) {
        const ChatV2::ChatInfo info = chatInfo(i);
        const ChatV2::Message last = lastMessage(i);
        if (names.contains(info.chatName())) {
            continue;
        }
        names.insert(info.chatName());
        auto* item = new QStandardItem(info.displayName());
        item->setData(info.chatName(), Qt::UserRole + 1);
        item->setData(info.lastActivity(), Qt::UserRole + 2);
        item->setData(info.unread(), Qt::UserRole + 3);
        item->setData(last.body, Qt::UserRole + 4);
        item->setData(last.date, Qt::UserRole + 5);
        model.appendRow(item);
    }
    return seconds(clock);
}

/// Paints the view's visible rows now, then lets the event loop run as it would between two
/// steps of the user's scrolling.
void paint(QListView& view)
{
    view.viewport()->repaint();
    QCoreApplication::processEvents();
}

constexpr int Repaints = 50;

/// From showing the pane to its first painted rows, then a scroll from top to bottom, then a
/// screen in the middle, painted once, painted again Repaints times (as a hovered row, a new
/// message or a counter repaints the rows shown).
void scrollThrough(QListView& view, double& firstPaint, double& scroll, double& repaint, const QElapsedTimer& clock)
{
    // The view lays its rows out and sets its scroll range from the event loop.
    QCoreApplication::processEvents();
    paint(view);
    firstPaint = seconds(clock);
    QElapsedTimer scrolling;
    scrolling.start();
    QScrollBar* bar = view.verticalScrollBar();
    const int step = std::max(1, view.viewport()->height());
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        paint(view);
    }
    bar->setValue(bar->maximum());
    paint(view);
    scroll = seconds(scrolling);
    bar->setValue(bar->maximum() / 2);
    paint(view);
    QElapsedTimer repainting;
    repainting.start();
    for (int i = 0; i < Repaints; ++i) {
        paint(view);
    }
    repaint = seconds(repainting);
}

void pane(Account& account, double& firstPaint, double& scroll, double& repaint)
{
    QElapsedTimer clock;
    clock.start();
    ChatListWidget list;
    list.resize(420, 900);
    list.setBridge(account.bridge.get());
    list.setContext(&account.bridge->context());
    list.show();
    scrollThrough(*list.ui().listViewChats, firstPaint, scroll, repaint, clock);
}

/// The floor: a QListView over a QStandardItemModel with the same names, previews and
/// avatars, rows of the same height.
/// The floor's model, made once like the account's chat model (outside the timing).
std::unique_ptr<QStandardItemModel> floorModel(Account& account)
{
    auto model = std::make_unique<QStandardItemModel>();
    const ChatItemModel& chats = *account.bridge->chatModel();
    for (const ChatItem* chat : chats.chatItems()) {
        auto* item = new QStandardItem(chat->displayName() + QLatin1Char('\n') + chat->lastMessage().text());
        item->setData(chat->avatar(QSize(52, 52)), Qt::DecorationRole);
        item->setSizeHint(QSize(0, 80));
        model->appendRow(item);
    }
    return model;
}

void floorPane(QStandardItemModel& model, double& firstPaint, double& scroll, double& repaint)
{
    QElapsedTimer clock;
    clock.start();
    QListView view;
    view.setUniformItemSizes(true);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setIconSize(QSize(52, 52));
    view.setModel(&model);
    view.resize(420, 800);
    view.show();
    scrollThrough(view, firstPaint, scroll, repaint, clock);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ChatViewModels::registerMetaTypes();
    ThemeManager::instance();
    LibFontAwesome::InitializeResources();
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    Account account;
    const std::unique_ptr<QStandardItemModel> model = floorModel(account);
    std::vector<double> first, scroll, repaint, firstFloor, scrollFloor, repaintFloor, filled, fillFloors;
    for (int round = 0; round < rounds; ++round) {
        filled.push_back(fillModel(account));
        fillFloors.push_back(fillFloor());
        double a = 0;
        double b = 0;
        double c = 0;
        {
            // A list no pane has sorted yet, as an account's start leaves it.
            Account fresh;
            pane(fresh, a, b, c);
        }
        first.push_back(a);
        scroll.push_back(b);
        repaint.push_back(c);
        floorPane(*model, a, b, c);
        firstFloor.push_back(a);
        scrollFloor.push_back(b);
        repaintFloor.push_back(c);
    }
    std::printf("chat list of %d chats, %d rounds, load %s\n", Chats, rounds, loadAverage().c_str());
    reportBesideFloor("first painted rows", first, firstFloor, 3);
    reportBesideFloor("scroll from top to bottom", scroll, scrollFloor, 3);
    // Not one of the goals: how the rows shown repaint.
    const double r = median(repaint), rf = median(repaintFloor);
    std::printf("%-44s median %8.1f ms, floor %8.1f ms, ratio %5.2f\n", "a screen painted again 50 times", r * 1000,
        rf * 1000, rf > 0 ? r / rf : -1);
    // Not one of the goals either: an account's start filling its list.
    const double f = median(filled), ff = median(fillFloors);
    std::printf("%-44s median %8.1f ms, floor %8.1f ms, ratio %5.2f\n", "the list filled with its chats", f * 1000,
        ff * 1000, ff > 0 ? f / ff : -1);
    std::printf("(scroll range: %d rows of 80 px)\n", account.bridge->chatModel()->rowCount());
    return 0;
}
