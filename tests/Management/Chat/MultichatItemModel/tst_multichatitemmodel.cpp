// The tree of conference servers and their rooms as the multichats manager's signals drive it.

#include "Chat/Multichat.h"
#include "Chat/MultichatItemModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSize>
#include <QTest>

using Kestrune::Messenger::Multichat;
using Kestrune::Messenger::MultichatServer;

namespace {

QSharedPointer<Multichat> room(const QString& peer, const QString& name)
{
    return QSharedPointer<Multichat>::create(ChatType::MultiChat, peer, name);
}

/// The whole tree as text: "server[room,room]" per top row, "|" between them.
QString tree(const QAbstractItemModel& model)
{
    QStringList tops;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex top = model.index(row, 0);
        QStringList rooms;
        for (int child = 0; child < model.rowCount(top); ++child) {
            rooms << model.index(child, 0, top).data().toString();
        }
        tops << top.data().toString() + QLatin1Char('[') + rooms.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    return tops.join(QLatin1Char('|'));
}

} // namespace

class TestMultichatItemModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aServerComesWithTheRoomsItAlreadyHas()
    {
        MultichatItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MultichatServer server(QStringLiteral("conference.example.test"));
        server.add(room(QStringLiteral("a@conference.example.test"), QStringLiteral("Alpha")));
        server.add(room(QStringLiteral("b@conference.example.test"), QString()));
        server.add(room(QStringLiteral("c@conference.example.test"), QStringLiteral("Gamma")));
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.AddMultichatServer(&server);
        // One top row, then the three rooms one by one under it.
        QCOMPARE(inserted.count(), 4);
        QVERIFY(!inserted.at(0).at(0).value<QModelIndex>().isValid());
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(inserted.at(i).at(0).value<QModelIndex>().row(), 0);
            QCOMPARE(inserted.at(i).at(1).toInt(), i - 1);
        }
        // A room without a display name shows its peer name.
        QCOMPARE(tree(model), QStringLiteral("conference.example.test[Alpha,b@conference.example.test,Gamma]"));

        const QModelIndex top = model.index(0, 0);
        const QModelIndex child = model.index(1, 0, top);
        QCOMPARE(model.parent(child), top);
        QVERIFY(!model.parent(top).isValid());
        QCOMPARE(model.rowCount(child), 0);
        QCOMPARE(model.columnCount(child), 1);
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(child.data(Qt::SizeHintRole).toSize(), QSize(150, 32));
        QCOMPARE(top.data(Qt::SizeHintRole).toSize(), QSize(150, 32));
        QVERIFY(!child.data(Qt::DecorationRole).isValid());
        QVERIFY(!model.index(3, 0, top).isValid());
        QVERIFY(!model.index(0, 1).isValid());
        QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
        QCOMPARE(model.getServerByName(QStringLiteral("conference.example.test")), &server);
        QVERIFY(!model.getServerByName(QStringLiteral("Conference.example.test")));
    }

    void roomsAndServersComeAndGo()
    {
        MultichatItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        MultichatServer first(QStringLiteral("one.example.test"));
        MultichatServer second(QStringLiteral("two.example.test"));
        MultichatServer stranger(QStringLiteral("three.example.test"));
        model.AddMultichatServer(&first);
        model.AddMultichatServer(&second);
        const auto kept = room(QStringLiteral("k@two"), QStringLiteral("Kept"));
        const auto twice = room(QStringLiteral("t@two"), QStringLiteral("Twice"));
        model.addMultichat(&second, kept);
        model.addMultichat(&second, twice);
        model.addMultichat(&second, twice); // no duplicate check
        model.addMultichat(&first, room(QStringLiteral("f@one"), QStringLiteral("First")));
        QCOMPARE(tree(model), QStringLiteral("one.example.test[First]|two.example.test[Kept,Twice,Twice]"));

        // A server without a row, and a room of another server, change nothing.
        QSignalSpy changes(&model, &QAbstractItemModel::rowsAboutToBeInserted);
        QSignalSpy removals(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        model.addMultichat(&stranger, room(QStringLiteral("s@three"), QStringLiteral("S")));
        model.DelMultichatServer(&stranger);
        model.DelMultichat(&first, kept);
        model.DelMultichat(&second, room(QStringLiteral("k@two"), QStringLiteral("Kept"))); // another object
        QCOMPARE(changes.count(), 0);
        QCOMPARE(removals.count(), 0);

        // Only the first row of the same room object goes.
        model.DelMultichat(&second, twice);
        QCOMPARE(tree(model), QStringLiteral("one.example.test[First]|two.example.test[Kept,Twice]"));
        model.DelMultichatServer(&first);
        QCOMPARE(tree(model), QStringLiteral("two.example.test[Kept,Twice]"));
        QCOMPARE(model.parent(model.index(0, 0, model.index(0, 0))), model.index(0, 0));
        QVERIFY(!model.getServerByName(QStringLiteral("one.example.test")));
    }
};

QTEST_GUILESS_MAIN(TestMultichatItemModel)
#include "tst_multichatitemmodel.moc"
