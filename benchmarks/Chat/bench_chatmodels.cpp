// The chat view models at scale beside their floors; see CMakeLists.txt.

#include "../BenchStats.h"

#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatItemModel.h"
#include "Forms/ChatV2/ChatItemProxyModel.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/ChatViewMetaTypes.h"
#include "Forms/ChatV2/MessageItemHelper.h"
#include "Forms/ChatV2/MessageItemModel.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <cstdio>
#include <memory>

namespace {

// With these values the message fill runs in 4,000 full pages. ReadRows must not exceed Messages,
// since the read loops start at rowCount() - ReadRows and would begin at a negative row. The
// labels printed in main spell these sizes out as text, so a change here has to be made there too.
constexpr int Messages = 100000;
constexpr int PageSize = 25;
constexpr int ReadRows = 10000;
constexpr int RenderedMessages = 10000;
constexpr int Chats = 5000;

const QDateTime Start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);

// The result depends on id alone, so the measured model and its floor work on identical messages.
// Every third id (3, 6, 9) is sent by alice, the session's own peer, and the others by bob.
ChatV2::Message makeMessage(qint64 id)
{
    ChatV2::Message message;
    message.chatName = QStringLiteral("bob@example.test");
    message.id = id;
    message.sender = ChatV2::User(id % 3 ? QStringLiteral("bob@example.test") : QStringLiteral("alice@example.test"),
        QStringLiteral("Bob Example"));
    message.date = Start.addSecs(id * 7);
    message.body = QStringLiteral("Message %1 with <some> text & a link to https://example.org/%1 in bold").arg(id);
    const int link = message.body.indexOf(QLatin1String("https"));
    ChatV2::TextObject url;
    url.type = ChatV2::TextObject::link;
    url.src = QStringLiteral("https://example.org/%1").arg(id);
    // Offsets count UTF-8 bytes, hence the conversion before size(). The lengths are plain
    // character counts, which agree with bytes only while the link and the last word stay ASCII.
    // For id 1 the link starts at byte 39 with length 21, and the bold word starts at 64 of 68.
    url.offset = message.body.left(link).toUtf8().size();
    url.length = url.src.size();
    ChatV2::TextObject bold;
    bold.type = ChatV2::TextObject::bold;
    bold.offset = message.body.toUtf8().size() - 4;
    bold.length = 4;
    message.objects = { url, bold };
    return message;
}

double seconds(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

// Each instance has its own bridge, built with a null first argument and a default-constructed
// database, so a run that makes its own Account does not inherit chats from an earlier one.
struct Account
{
    Account()
    {
        bridge = std::make_unique<ChatManagerBridge>(nullptr, QSqlDatabase(), nullptr);
        ChatV2::Session session;
        session.setPeer(QStringLiteral("alice@example.test"));
        session.setSessionId(QStringLiteral("s"));
        bridge->context().setSession(session);
    }
    std::unique_ptr<ChatManagerBridge> bridge;
};

/// Fills the message model page by page, newest page first, and reads every role of the
/// newest ReadRows rows; returns a checksum so nothing is optimised away.
qint64 messageModel(double& elapsed)
{
    Account account;
    ChatItem* chat = account.bridge->chatModel()->createItem([] {
        ChatV2::ChatInfo info;
        info.setChatName(QStringLiteral("bob@example.test"));
        return info;
    }());
    QList<ChatV2::Message> messages;
    messages.reserve(Messages);
    // Messages are built before the clock starts, which keeps the string formatting in makeMessage
    // out of the measured time.
    for (qint64 id = 1; id <= Messages; ++id) {
        messages << makeMessage(id);
    }
    QElapsedTimer clock;
    clock.start();
    MessageItemModel& model = *chat->messageModel();
    for (int end = Messages; end > 0; end -= PageSize) {
        // Ids go in strictly descending: the first page passes indexes 99999 down to 99975, the
        // next starts at 99974. The qMax matters only if Messages stops being a multiple of
        // PageSize, when the last page would be shorter.
        for (int i = end - 1; i >= qMax(0, end - PageSize); --i) {
            model.createItem(messages.at(i));
        }
    }
    qint64 sum = 0;
    const QList<int> roles = model.roleNames().keys();
    for (int row = model.rowCount() - ReadRows; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        for (const int role : roles) {
            // A role whose value has no string form adds 0 to the sum, but its data() call is
            // still made and timed.
            sum += index.data(role).toString().size();
        }
    }
    elapsed = seconds(clock);
    return sum;
}

qint64 messageFloor(double& elapsed)
{
    // The same values, computed beforehand, in a QStandardItemModel filled the same way.
    Account account;
    ChatItem* chat = account.bridge->chatModel()->createItem(ChatV2::ChatInfo());
    MessageItemModel probe(*chat);
    const QHash<int, QByteArray> names = probe.roleNames();
    QList<QMap<int, QVariant>> values;
    values.reserve(Messages);
    for (qint64 id = 1; id <= Messages; ++id) {
        probe.createItem(makeMessage(id));
        QMap<int, QVariant> row;
        const QModelIndex index = probe.index(probe.rowCount() - 1);
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            row.insert(it.key(), index.data(it.key()));
        }
        values << row;
        // Emptying the probe after each message keeps it at one row at most, so each set of values
        // is computed for a message standing alone, and 100,000 items never pile up in it.
        if (probe.rowCount() > 0) {
            probe.removeAllMessages();
        }
    }
    QElapsedTimer clock;
    clock.start();
    QStandardItemModel model;
    // Each page goes in as one block at the top, as a plain model takes an older page best.
    for (int end = Messages; end > 0; end -= PageSize) {
        QList<QStandardItem*> page;
        // This loop runs upwards, unlike the one in messageModel, because the block is inserted in
        // the order given. Ids 99976 to 100000 go in first, then 99951 to 99975 above them, so the
        // newest messages end up in the last rows, where the read below looks.
        for (int i = qMax(0, end - PageSize); i < end; ++i) {
            auto* item = new QStandardItem;
            const QMap<int, QVariant>& row = values.at(i);
            for (auto it = row.cbegin(); it != row.cend(); ++it) {
                item->setData(it.value(), it.key());
            }
            page << item;
        }
        // The model takes ownership of the inserted items, so nothing here deletes them.
        model.invisibleRootItem()->insertRows(0, page);
    }
    qint64 sum = 0;
    const QList<int> roles = names.keys();
    for (int row = model.rowCount() - ReadRows; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        for (const int role : roles) {
            sum += index.data(role).toString().size();
        }
    }
    elapsed = seconds(clock);
    return sum;
}

qint64 richText(const QList<MessageItem>& items, const ChatGlobalContext& context, double& elapsed)
{
    QElapsedTimer clock;
    clock.start();
    qint64 sum = 0;
    for (const MessageItem& item : items) {
        // A helper is constructed for each message, so its construction is part of the measured
        // time.
        sum += MessageItemHelper(context).content(item, MessageItemHelper::Html).size();
    }
    elapsed = seconds(clock);
    return sum;
}

// The floor only escapes the plain text; it does nothing with the link and bold ranges.
qint64 richFloor(const QList<MessageItem>& items, double& elapsed)
{
    QElapsedTimer clock;
    clock.start();
    qint64 sum = 0;
    for (const MessageItem& item : items) {
        sum += item.text().toHtmlEscaped().size();
    }
    elapsed = seconds(clock);
    return sum;
}

// The multipliers scatter names and dates so that creation order is not sorted order. 7919 shares
// no factor with 5,000, so each display number occurs once: chat 1 becomes User 2919. Chat 9 gets
// second 942561, but chat 10 wraps round to 47287 and is older. The int products fit for 5,000
// chats but would overflow somewhat above 20,000.
ChatV2::ChatInfo makeChat(int i)
{
    ChatV2::ChatInfo info;
    info.setChatName(QStringLiteral("user%1@example.test").arg(i));
    info.setDisplayName(QStringLiteral("User %1 Example").arg((i * 7919) % Chats));
    info.setLastActivity(Start.addSecs((i * 104729) % 1000003));
    info.setPinned(i % 97 == 0);
    info.setHidden(i % 13 == 0);
    return info;
}

int chatList(double& elapsed)
{
    Account account;
    for (int i = 0; i < Chats; ++i) {
        account.bridge->chatModel()->createItem(makeChat(i));
    }
    // Only the proxy's work is timed, as the chats are already in the source model. Asking for
    // rowCount() before the clock is read puts the resulting row count inside the measurement.
    QElapsedTimer clock;
    clock.start();
    ChatItemProxyModel proxy;
    proxy.setSourceModel(account.bridge->chatModel());
    proxy.sort(0);
    proxy.setStringFilter(QStringLiteral("12"));
    const int rows = proxy.rowCount();
    elapsed = seconds(clock);
    return rows;
}

/// The same keys and rules: hidden rows out, pinned first, latest activity first, names.
class FloorProxy : public QSortFilterProxyModel
{
public:
    QString text;

protected:
    // Hidden rows drop out before the text is looked at: chat 312 contains "12" but is a multiple
    // of 13, so it is rejected. Otherwise an empty text accepts the row, and a match in either the
    // display name or the chat name is enough. The role offsets must match those set in chatFloor.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return !index.data(Qt::UserRole + 3).toBool()
            && (text.isEmpty() || index.data(Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive)
                || index.data(Qt::UserRole + 4).toString().contains(text, Qt::CaseInsensitive));
    }
    // True places left above right under the ascending sort. A pinned row beats any unpinned one
    // whatever the dates, then the later date wins, and equal dates put the greater name first.
    // Two fully equal rows give false both ways, as sorting requires.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const bool pinnedLeft = left.data(Qt::UserRole + 2).toBool();
        const bool pinnedRight = right.data(Qt::UserRole + 2).toBool();
        if (pinnedLeft != pinnedRight) {
            return pinnedLeft;
        }
        const QDateTime a = left.data(Qt::UserRole + 1).toDateTime();
        const QDateTime b = right.data(Qt::UserRole + 1).toDateTime();
        if (a != b) {
            return a > b;
        }
        return right.data(Qt::DisplayRole).toString() < left.data(Qt::DisplayRole).toString();
    }
};

int chatFloor(double& elapsed)
{
    QStandardItemModel model;
    for (int i = 0; i < Chats; ++i) {
        const ChatV2::ChatInfo info = makeChat(i);
        auto* item = new QStandardItem(info.displayName());
        item->setData(info.lastActivity(), Qt::UserRole + 1);
        item->setData(info.isPinned(), Qt::UserRole + 2);
        item->setData(info.isHidden(), Qt::UserRole + 3);
        item->setData(info.chatName(), Qt::UserRole + 4);
        model.appendRow(item);
    }
    QElapsedTimer clock;
    clock.start();
    FloorProxy proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0);
    // Assigning this plain member tells the proxy nothing, so invalidate() has to follow for the
    // rows to be filtered again with the new text.
    proxy.text = QStringLiteral("12");
    proxy.invalidate();
    const int rows = proxy.rowCount();
    elapsed = seconds(clock);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    ChatViewModels::registerMetaTypes();
    // Without an argument there are 5 rounds. Text that is not a number reads as 0 and is raised
    // to 1, so the result lists are never empty.
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    Account account;
    ChatItem* chat = account.bridge->chatModel()->createItem(ChatV2::ChatInfo());
    QList<MessageItem> items;
    // The items are made once, outside the timing, and shared by richText and richFloor in each
    // round.
    for (qint64 id = 1; id <= RenderedMessages; ++id) {
        items << MessageItem(*chat, makeMessage(id));
    }
    std::vector<double> model, modelFloor, rich, richFloors, list, listFloor;
    qint64 check = 0;
    for (int round = 0; round < rounds; ++round) {
        double t = 0;
        // Each call overwrites t with its own elapsed seconds, so t must be stored before the next
        // call. Running a measurement and its floor back to back exposes both to similar machine
        // load.
        check += messageModel(t);
        model.push_back(t);
        check += messageFloor(t);
        modelFloor.push_back(t);
        check += richText(items, account.bridge->context(), t);
        rich.push_back(t);
        check += richFloor(items, t);
        richFloors.push_back(t);
        check += chatList(t);
        list.push_back(t);
        check += chatFloor(t);
        listFloor.push_back(t);
    }
    // Printing the checksum makes the summed results observable, so the compiler cannot drop the
    // work behind them.
    std::printf("chat view models, %d rounds, load %s (checksum %lld)\n", rounds, loadAverage().c_str(),
        static_cast<long long>(check));
    reportBesideFloor("message model: 100,000 in pages, 10,000 read", model, modelFloor, 3);
    reportBesideFloor("rich text of 10,000 messages", rich, richFloors, 5);
    reportBesideFloor("chat list of 5,000: sort and filter", list, listFloor, 2);
    return 0;
}
