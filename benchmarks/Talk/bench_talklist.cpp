// The talk page's dialog list at scale, beside honest floors in the same run (see CMakeLists.txt).
// The painting floor is a plain delegate that paints what a row of the page shows (picture,
// name, last message, time, unread count), not the names alone.

#include "../BenchStats.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/Dialog.h"
#include "Chat/DialogHistoryNote.h"
#include "Chat/DialogListModel.h"
#include "Chat/DialogProxyModel.h"
#include "Chat/Multichat.h"
#include "Forms/TalkTab/DialogItemDelegate.h"
#include "Forms/TalkTab/ParticipantsWidget.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Nanoseconds keep short steps visible: 250,000 ns gives 0.00025 here, where
// QElapsedTimer::elapsed() would count whole milliseconds and return 0.
double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The number sits before the last word, so a typed prefix such as "colleague 42" matches 42, 420
// to 429 and 4200 to 4299. The text must keep the words that the filter keys in main() look for.
QString nameOf(int i)
{
    return QStringLiteral("Colleague %1 Example").arg(i);
}

// The values start above Qt::UserRole so that they can't collide with Qt's own roles; the name
// itself stays in the display role. main() stores under these roles and paint() reads them back,
// so both must change together.
enum PlainRole { LastTextRole = Qt::UserRole + 1, TimeRole, UnreadRole };

/// The floor's row: what the page's row shows, painted as plainly as Qt allows: the picture,
/// the name, the last message, its time and the unread count in a circle.
class PlainRowDelegate : public QAbstractItemDelegate
{
public:
    // Positions are fixed offsets from the row's rectangle. In a 320 by 80 row the picture covers
    // y 16 to 63, which centres it, and the text column starts at x 64 and is 200 wide (320 -
    // 120).
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect row = option.rect;
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(row, option.palette.highlight());
        }
        painter->drawPixmap(row.left() + 8, row.top() + 16, m_picture);
        const QRect text(row.left() + 64, row.top() + 12, row.width() - 120, 24);
        painter->setFont(m_bold);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        painter->setFont(option.font);
        // The second text line reuses the first rectangle moved down by 28, so in a row starting
        // at y 0 it covers y 40 to 63 and ends level with the picture.
        const QRect last = text.translated(0, 28);
        painter->drawText(last, Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(index.data(LastTextRole).toString(), Qt::ElideRight, last.width()));
        painter->drawText(QRect(row.right() - 56, row.top() + 12, 48, 24), Qt::AlignRight | Qt::AlignVCenter,
            index.data(TimeRole).toString());
        // A row without this role yields an invalid QVariant, whose toInt() is 0, so it is painted
        // without a badge just like a row with nothing unread.
        const int unread = index.data(UnreadRole).toInt();
        if (unread > 0) {
            const QRect badge(row.right() - 32, row.top() + 42, 22, 22);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setBrush(option.palette.highlight());
            painter->setPen(Qt::NoPen);
            painter->drawEllipse(badge);
            painter->setPen(option.palette.highlightedText().color());
            painter->drawText(badge, Qt::AlignCenter, QString::number(unread));
        }
    }
    // The hint ignores the item, which is what setUniformItemSizes(true) on the view demands. At
    // 80 pixels a row, a view 800 high shows about ten.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return { 320, 80 }; }

private:
    // Made once per delegate, so painting a row only copies it. A QPixmap needs the application
    // object, so a delegate may be created only after QApplication.
    QPixmap m_picture = [] {
        QPixmap picture(48, 48);
        picture.fill(Qt::darkCyan);
        return picture;
    }();
    QFont m_bold = [] {
        QFont font;
        font.setBold(true);
        return font;
    }();
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;

    // The directory and its contents are removed when this object goes. It is declared before the
    // agent and the models, so it outlives them.
    QTemporaryDir dir;
    AgentManager::instance()->init(dir.path(), false);
    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(QStringLiteral("127.0.0.1"), QStringLiteral("bench"), QStringLiteral("bench-password"), 1);
    info->setUserName(QStringLiteral("bench@example.test"));
    Kestrune::Environment::XIMSSAgent agent(AgentManager::instance()->dbEngine(), info);

    // The page's list: model, proxy, view and the row delegate.
    DialogListModel model(&agent, nullptr);
    QStandardItemModel plain;
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < count; ++i) {
        // Each pass feeds the same name, message, time and unread count to both models, so a
        // change to one side's data has to be made on the other too.
        auto dialog = QSharedPointer<Kestrune::Messenger::Dialog>::create(
            ChatType::Chat, QStringLiteral("user%1@example.test").arg(i), nameOf(i));
        auto note = QSharedPointer<Kestrune::Messenger::DialogHistoryNote>::create();
        note->setText(QStringLiteral("The last message of dialog %1").arg(i));
        // The dialogs are one minute apart, number 0 being the newest; with 5000 of them the
        // oldest lies about three and a half days back.
        note->setDateTime(now.addSecs(-i * 60));
        note->setFromMe(i % 2 == 0);
        dialog->addNote(note);
        // Counts run from 0 to 4, so one row in five has no badge on either side.
        dialog->setUnreadMessages(unsigned(i % 5));
        model.insertDialog(dialog, true);
        // appendRow() hands the item to the model, which deletes it; nothing here may delete it as
        // well.
        auto* item = new QStandardItem(nameOf(i));
        item->setData(QStringLiteral("The last message of dialog %1").arg(i), LastTextRole);
        // The time is turned into text while filling, so the floor's paint() draws a ready string
        // and spends nothing on formatting dates.
        item->setData(now.addSecs(-i * 60).toString(QStringLiteral("hh:mm")), TimeRole);
        item->setData(i % 5, UnreadRole);
        plain.appendRow(item);
    }
    DialogProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterType(DialogProxyModel::ActiveChats);
    proxy.sort(0, Qt::AscendingOrder);
    QSortFilterProxyModel plainProxy;
    plainProxy.setSourceModel(&plain);
    // The keys are lower case and the names begin with a capital, so a case-sensitive floor would
    // find nothing for "c" and its times would mean little.
    plainProxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // The plain proxy compares display texts, so "Colleague 10 Example" comes before "Colleague 2
    // Example". Sorting stays on while filtering, and rows that return are put back at their
    // sorted places within the timed step.
    plainProxy.sort(0, Qt::AscendingOrder);

    DialogItemDelegate delegate;
    QListView view;
    // Lets the view measure one row in place of thousands. The floor's view has the same setting;
    // with only one of them set, the layout costs would differ.
    view.setUniformItemSizes(true);
    view.setModel(&proxy);
    view.setItemDelegate(&delegate);
    view.resize(320, 800);
    QListView plainView;
    PlainRowDelegate plainDelegate;
    plainView.setUniformItemSizes(true);
    plainView.setModel(&plainProxy);
    // The floor's rows show what the page's rows show, as many to a screen.
    plainView.setItemDelegate(&plainDelegate);
    plainView.resize(320, 800);
    view.show();
    plainView.show();
    // Handles the events queued by show() now, so that the first round doesn't pay for them.
    QApplication::processEvents();

    // With 5000 dialogs, "colleague 4" leaves 1111 rows in the plain proxy (1 + 10 + 100 + 1000)
    // and "colleague 42" leaves 111, so the keys cover both wide and narrow results.
    const QStringList keys { QStringLiteral("c"), QStringLiteral("co"), QStringLiteral("colleague 4"),
        QStringLiteral("colleague 42"), QStringLiteral("") };
    std::vector<double> ours, floor, oursPaint, floorPaint;
    // Both sides and the panel test paint into this one image, so no timed stretch includes
    // allocating it. Premultiplied ARGB is a format Qt's raster painter handles quickly.
    QImage image(320, 800, QImage::Format_ARGB32_Premultiplied);
    for (int round = 0; round < rounds; ++round) {
        for (const QString& key : keys) {
            QElapsedTimer timer;
            timer.start();
            proxy.setFilterValue(key);
            (void)proxy.rowCount();
            ours.push_back(seconds(timer));
            timer.restart();
            // The view is already attached, so its reaction to the removed and inserted rows runs
            // inside the timed call. Asking for rowCount() afterwards makes sure that the proxy's
            // row mapping exists before the clock is read.
            plainProxy.setFilterFixedString(key);
            (void)plainProxy.rowCount();
            floor.push_back(seconds(timer));
        }
        // Both lists lay out their rows for the last filter first: the paint alone is timed.
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        {
            // The inner block ends the painter before the time is taken, and frees the image: a
            // QImage accepts only one active painter at a time.
            QPainter painter(&image);
            view.viewport()->render(&painter);
        }
        oursPaint.push_back(seconds(timer));
        timer.restart();
        {
            QPainter painter(&image);
            plainView.viewport()->render(&painter);
        }
        floorPaint.push_back(seconds(timer));
    }
    // The participants panel of a 300-member room: filled, shown and painted once, beside a
    // QListView over a QStandardItemModel with the same names and pictures.
    std::vector<double> oursPanel, floorPanel;
    // The members are built once, outside the timers, and shared by both sides, so only filling,
    // showing, painting and tearing down the panels is measured.
    std::vector<MultichatPeerPointer> members;
    for (int i = 0; i < 300; ++i) {
        auto real = QSharedPointer<Peer>::create(QStringLiteral("member%1@example.test").arg(i), nameOf(i));
        auto member = QSharedPointer<Kestrune::Messenger::MultichatPeer>::create(nameOf(i), real);
        member->setAffiliation(Kestrune::Environment::MultichatAffiliation(1));
        member->setRole(Kestrune::Environment::MultichatRole(1));
        members.push_back(member);
    }
    const QPixmap picture(32, 32);
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            // The model is declared before the panel so that it is destroyed after it. Both go at
            // the closing brace, before the time is read, so teardown counts here and on the floor
            // side alike.
            ChatParticipantsModel model;
            for (const auto& member : members) {
                model.addParticipant(member);
            }
            ParticipantsWidget panel;
            panel.setModel(&model);
            panel.show();
            QPainter painter(&image);
            // render() paints straight into the image, so no turn of the event loop is needed
            // between show() and the result.
            panel.render(&painter);
        }
        oursPanel.push_back(seconds(timer));
        timer.restart();
        {
            QStandardItemModel model;
            for (const auto& member : members) {
                model.appendRow(new QStandardItem(QIcon(picture), member->getDisplayName()));
            }
            QListView list;
            list.setModel(&model);
            list.resize(320, 360);
            list.show();
            QPainter painter(&image);
            list.render(&painter);
        }
        floorPanel.push_back(seconds(timer));
    }
    std::printf("dialogs %d, rounds %d, load %s\n", count, rounds, loadAverage().c_str());
    // The filter vectors hold one sample per key and round, 35 with the default seven rounds; the
    // paint and panel vectors hold one per round.
    reportBesideFloor("filter keystroke (goal under 50 ms)", ours, floor, 2);
    reportBesideFloor("a screen of rows painted (goal under 16 ms)", oursPaint, floorPaint, 2);
    reportBesideFloor("300-member panel opened (goal under 200 ms)", oursPanel, floorPanel, 2);
    return 0;
}
