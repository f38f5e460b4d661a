// The talk page's dialog list: the list model kept in step with a real account's dialogs
// manager, the captions and roles of its rows, the filter and order of the proxy, and the
// HEAD probe of links in latest messages against the loopback server.

#include "../../../Support/TrustedTlsServer.h"
#include "../../Agent/Support/AgentTestSupport.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Contacts/ContactsManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/DialogItem.h"
#include "Chat/DialogListModel.h"
#include "Chat/DialogProxyModel.h"
#include "Chat/DialogsManager.h"
#include "Chat/Multichat.h"
#include "Contacts/Avatars/AvatarStorage.h"
#include "Contacts/ContactsDatabase.h"

#include <XimssTestServer/ServerState.h>

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QPixmap>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;
using Kestrune::Messenger::Multichat;

namespace {

// Both room kinds are built as Multichat and returned through the base pointer, so a test can't
// tell from the static type what it holds. An empty name is the default, and a room made without
// one is captioned with its peer name.
QSharedPointer<Dialog> dialogOf(ChatType type, const QString& peer, const QString& name = QString())
{
    if (type == ChatType::GroupChat || type == ChatType::MultiChat) {
        return QSharedPointer<Multichat>::create(type, peer, name);
    }
    return QSharedPointer<Dialog>::create(type, peer, name);
}

// The default time is evaluated at each call, so a note made without one carries the moment of the
// call.
QSharedPointer<DialogHistoryNote> noteOf(const QString& text, const QDateTime& time = QDateTime::currentDateTime())
{
    auto note = QSharedPointer<DialogHistoryNote>::create();
    note->setText(text);
    note->setDateTime(time);
    // The IID decides which note of a dialog counts as the newer, the lower one winning. A test
    // that adds a second note to the same dialog therefore has to give that one a lower number,
    // such as -2.
    note->setIID(-1);
    return note;
}

/// The peers of the proxy's rows, top to bottom.
QStringList shown(const QAbstractItemModel& model)
{
    // The peers are read through data() with a role, so the same helper works on the list model
    // and on the proxy over it, which hands the role on to its source.
    QStringList peers;
    for (int row = 0; row < model.rowCount(); ++row) {
        peers << model.index(row, 0).data(DialogListModel::PeerRole).toString();
    }
    return peers;
}

bool sameImage(const QPixmap& left, const QPixmap& right)
{
    // Pixmaps have no comparison of their own, so their pixels are compared as images. Two null
    // images would be equal, and the first check makes a missing picture fail instead of matching
    // another missing one.
    return !left.isNull() && left.toImage() == right.toImage();
}

} // namespace

// The tests share one account and its dialogs manager, so a test that puts dialogs into the
// manager must take them out again. Tests that build a model with the constructor insert their
// rows by hand. Rows of RosterBook are not removed between tests, which is why each test that
// writes there uses addresses of its own.
class TestDialogListModel : public QObject
{
    Q_OBJECT

    AgentTest::Server m_server;
    QTemporaryDir m_dir;
    // Both pointers are set once in initTestCase() and come from the agent manager and the agent;
    // nothing here deletes them.
    XIMSSAgent* m_agent = nullptr;
    DialogsManager* m_dialogs = nullptr;

    /// A link to @p path of alice's storage that the server opens without a session.
    QString sharedLink(const QString& path, const QByteArray& data)
    {
        // The bytes and the access entry are stored under the same path, and alice has to exist in
        // the server's state before this is called. A caller that needs only the stored file may
        // ignore the returned link.
        m_server.server.withState([&](XimssTest::ServerState& state) {
            XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            alice->files.insert(path, XimssTest::StoredFile(data, QDateTime::currentDateTimeUtc()));
            alice->fileAccessPasswords.insert(path, QStringLiteral("shared"));
        });
        // The path goes in last because its escapes look like place markers: "report final"
        // becomes "report%20final", and a later arg() would take the %20 for a marker to fill.
        // Slashes are left as they are, so folders in the path stay folders in the link.
        return QStringLiteral("http://127.0.0.1:%1/~alice/%2")
            .arg(m_server.server.port())
            .arg(QString::fromUtf8(QUrl::toPercentEncoding(path, "/")));
    }
    // Counts from the server's request log since the last reset. Requests of other methods are
    // passed over, so they don't disturb the count of probes.
    int heads() const
    {
        int count = 0;
        for (const auto& request : m_server.server.requests()) {
            count += request.request.method == "HEAD" ? 1 : 0;
        }
        return count;
    }
    // Writes straight into the contacts database without going through the contacts manager's own
    // methods, so a model can learn of the row only by reading the book. The same peer may be
    // inserted more than once. A failed check leaves only this helper: the calling test is marked
    // as failed but runs on.
    void insertRosterRow(const QString& peer, const QString& name)
    {
        QSqlQuery query(m_agent->getPlugin<ContactsManager>()->getDbEngine());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO RosterBook (Peer, DisplayName) VALUES (?, ?)")));
        query.addBindValue(peer);
        query.addBindValue(name);
        QVERIFY2(query.exec(), qPrintable(query.lastQuery()));
    }

private Q_SLOTS:
    // The order matters: the plugins are registered before the agent is created, and the agent is
    // authorized and made current before its plugins are fetched and checked.
    void initTestCase()
    {
        QVERIFY(m_server.start());
        ContactsDatabase::registerAccountPreparation();
        DialogsManager::registerPlugin();
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
        auto info = m_server.record(QStringLiteral("alice"));
        info->setUserName(QStringLiteral("alice@example.test"));
        m_agent = AgentManager::instance()->createNewAgent(info);
        // The signal is emitted by hand in place of a login, and the dialogs manager is expected
        // to be enabled afterwards.
        Q_EMIT m_agent->authorized();
        AgentManager::instance()->setCurrentAgentPeer(m_agent->peer());
        m_dialogs = m_agent->getPlugin<DialogsManager>();
        QVERIFY(m_dialogs && m_dialogs->isEnabled());
        QVERIFY(m_agent->getPlugin<ContactsManager>());
    }
    // Runs before each test function and before each data row. Without the reset the request log
    // would carry over, and the three rows that expect exactly one HEAD would count 1, 2 and 3.
    void init() { m_server.reset(); }

    void theListFollowsTheDialogsManager()
    {
        // Given dialogs before the model, in no particular order.
        m_dialogs->insertNewDialog(dialogOf(ChatType::Chat, QStringLiteral("zed@example.test")), true);
        // The second argument is the activity: zed is active and amy is not. Zed also goes in
        // first, so the order checked below can't come from the order of insertion.
        m_dialogs->insertNewDialog(dialogOf(ChatType::Chat, QStringLiteral("amy@example.test")), false);
        // This factory returns a model already filled with the manager's dialogs and following its
        // changes, unlike the bare constructor used in the tests that insert their own rows.
        std::unique_ptr<DialogListModel> model(DialogListModel::createDialogListModel(m_agent, nullptr));
        // The tester watches the model's signals from here on and checks rows and indexes for
        // consistency at each change, reporting a violation as a test failure. It must be attached
        // before the changes it is to check.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Every dialog, active or not, in ascending peer name.
        QCOMPARE(shown(*model), (QStringList { "amy@example.test", "zed@example.test" }));
        QVERIFY(!model->dialogItem(QStringLiteral("amy@example.test"))->isActive());
        QVERIFY(model->dialogItem(QStringLiteral("zed@example.test"))->isActive());

        // New dialogs are appended; activity and removals follow the manager.
        const auto room = dialogOf(ChatType::GroupChat, QStringLiteral("chatgroup-1@conference.example.test"));
        m_dialogs->insertNewDialog(room, true);
        // Only the first filling is sorted. By name the room would stand between amy and zed, yet
        // it has to come at the end, in row 2. The retrying checks allow for updates that arrive
        // through the event loop.
        QTRY_COMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(2, 0).data(DialogListModel::PeerRole).toString(), room->getPeerName());
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        // The signal is emitted directly, as the manager would send it. The item was inactive
        // until now, so its activity below can only come from this signal.
        Q_EMIT m_dialogs->dialogUpdateActive(m_dialogs->dialog(QStringLiteral("amy@example.test")), true);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
        QVERIFY(model->dialogItem(QStringLiteral("amy@example.test"))->isActive());
        QVERIFY(m_dialogs->deleteDialog(m_dialogs->dialog(QStringLiteral("zed@example.test"))));
        // With zed gone from row 1 the room moves up from row 2 to row 1, where the picture check
        // below reads it.
        QTRY_COMPARE(shown(*model), (QStringList { "amy@example.test", room->getPeerName() }));
        QVERIFY(!model->dialogItem(QStringLiteral("zed@example.test")));

        // Roles: exactly the six names; other roles and bad indexes give nothing.
        QCOMPARE(model->roleNames(),
            (QHash<int, QByteArray> { { 257, "peer" }, { 258, "name" }, { 259, "avatar" }, { 260, "dialogItem" },
                { 261, "lastMessage" }, { 262, "unreadMessages" } }));
        // A plain index holds only until rows are inserted or removed. The steps that use this one
        // change data alone, and the dialogs are deleted after its last use.
        const QModelIndex amy = model->index(0, 0);
        QCOMPARE(amy.data(DialogListModel::NameRole).toString(), QStringLiteral("amy@example.test"));
        QCOMPARE(amy.data(DialogListModel::DialogItemRole).value<DialogItem*>(),
            model->dialogItem(QStringLiteral("amy@example.test")));
        // Without a note the role still converts to a note pointer, which is null.
        QVERIFY(!amy.data(DialogListModel::LastMessageRole).value<DialogHistoryNote*>());
        m_dialogs->dialog(QStringLiteral("amy@example.test"))->setUnreadMessages(3);
        // The count is set on the manager's dialog and read through the model, so the row has to
        // read that same dialog and not a count taken when the row was made.
        QCOMPARE(amy.data(DialogListModel::UnreadMessagesRole).toUInt(), 3u);
        const auto note = noteOf(QStringLiteral("hi"));
        model->dialogItem(QStringLiteral("amy@example.test"))->addSystemMessage(note);
        // The role hands out the raw pointer, so this compares the identity of the note and not
        // its text.
        QCOMPARE(amy.data(DialogListModel::LastMessageRole).value<DialogHistoryNote*>(), note.data());
        QVERIFY(!amy.data(Qt::DisplayRole).isValid());
        QVERIFY(!model->data(QModelIndex(), DialogListModel::PeerRole).isValid());
        // A group chat's picture is the group kind's, a partner's the user kind's.
        QVERIFY(sameImage(model->index(1, 0).data(DialogListModel::AvatarRole).value<QPixmap>(),
            AvatarStorage::instance()->groupAvatar(room->getPeerName(), QStringLiteral("chatgroup-1"))));
        QVERIFY(sameImage(amy.data(DialogListModel::AvatarRole).value<QPixmap>(),
            AvatarStorage::instance()->userAvatar(
                QStringLiteral("amy@example.test"), QStringLiteral("amy@example.test"))));

        // The manager lives on after this test. A dialog left here would turn up in the next model
        // made from the manager, whose captions are compared as a complete set.
        for (const auto& each : m_dialogs->dialogs()) {
            m_dialogs->deleteDialog(each);
        }
        QTRY_COMPARE(model->rowCount(), 0);
    }

    void captionsFollowTheContactRecords()
    {
        DialogListModel model(m_agent, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The dialog has a name of its own, "Nora", but a partner's row doesn't use it: without a
        // usable contact name the address is shown.
        const auto partner = dialogOf(ChatType::Chat, QStringLiteral("nora@example.test"), QStringLiteral("Nora"));
        model.insertDialog(partner, true);
        // An address in no book is shown by itself, as is a contact named "none".
        QCOMPARE(model.index(0, 0).data(DialogListModel::NameRole).toString(), QStringLiteral("nora@example.test"));
        DialogItem* item = model.dialogItem(QStringLiteral("nora@example.test"));
        item->setPeer(QSharedPointer<Peer>::create(QStringLiteral("nora@example.test"), QStringLiteral("none")));
        QCOMPARE(item->displayName(), QStringLiteral("nora@example.test"));
        // The word "none" counts as no name in the book as well, just as it did in the Peer object
        // set above.
        insertRosterRow(QStringLiteral("nora@example.test"), QStringLiteral("none"));
        QCOMPARE(model.index(0, 0).data(DialogListModel::NameRole).toString(), QStringLiteral("nora@example.test"));
        // Once a row with a real name exists, the next read shows it and refreshes the row.
        insertRosterRow(QStringLiteral("nora@example.test"), QStringLiteral("Nora North"));
        // The spy is attached before the read because the read itself looks the name up and
        // reports the row as changed. A second read finds the name kept in the item and reports
        // nothing.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model.index(0, 0).data(DialogListModel::NameRole).toString(), QStringLiteral("Nora North"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.index(0, 0).data(DialogListModel::NameRole).toString(), QStringLiteral("Nora North"));
        QCOMPARE(changed.count(), 1); // resolved once

        // Rooms: their display name, else their peer name, whatever the contact says.
        model.insertDialog(dialogOf(ChatType::GroupChat, QStringLiteral("g@conference.example.test")), true);
        model.insertDialog(
            dialogOf(ChatType::MultiChat, QStringLiteral("m@conference.example.test"), QStringLiteral("Team")), true);
        QCOMPARE(
            model.index(1, 0).data(DialogListModel::NameRole).toString(), QStringLiteral("g@conference.example.test"));
        // The two rooms show both cases: the one made without a name falls back to its peer name,
        // and this one shows "Team".
        QCOMPARE(model.index(2, 0).data(DialogListModel::NameRole).toString(), QStringLiteral("Team"));
        // The calendar-alarm dialog is named as such.
        model.insertDialog(dialogOf(ChatType::Chat, Dialog::calendarAlarm(), QStringLiteral("Alarm Bot")), true);
        // The caption is fixed for this peer, so the dialog's own name "Alarm Bot" doesn't appear.
        QCOMPARE(model.index(3, 0).data(DialogListModel::NameRole).toString(), QStringLiteral("Calendar alarm"));
    }

    // Here the book is filled before the model is made, so the names are resolved while the list
    // is built. In ascending order the peers are pia, pib, quin, rex: the naming has to pass over
    // a room and a contact called "none" and still give rex his name.
    void aNewListIsNamedFromTheBookInOneRead()
    {
        insertRosterRow(QStringLiteral("pia@example.test"), QStringLiteral("Pia Park"));
        insertRosterRow(QStringLiteral("quin@example.test"), QStringLiteral("none"));
        insertRosterRow(QStringLiteral("rex@example.test"), QStringLiteral("Rex Roe"));
        m_dialogs->insertNewDialog(dialogOf(ChatType::Chat, QStringLiteral("pia@example.test")), true);
        m_dialogs->insertNewDialog(dialogOf(ChatType::Chat, QStringLiteral("quin@example.test")), true);
        // A room among them is named by itself, not from the book, and a named partner after it.
        m_dialogs->insertNewDialog(
            dialogOf(ChatType::GroupChat, QStringLiteral("pib@conference.example.test"), QStringLiteral("Pib room")),
            true);
        m_dialogs->insertNewDialog(dialogOf(ChatType::Chat, QStringLiteral("rex@example.test")), true);
        std::unique_ptr<DialogListModel> model(DialogListModel::createDialogListModel(m_agent, nullptr));
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Named before any read, so the first read shows the name and refreshes no row.
        QCOMPARE(model->dialogItem(QStringLiteral("pia@example.test"))->displayName(), QStringLiteral("Pia Park"));
        QCOMPARE(
            model->dialogItem(QStringLiteral("quin@example.test"))->displayName(), QStringLiteral("quin@example.test"));
        QCOMPARE(model->dialogItem(QStringLiteral("rex@example.test"))->displayName(), QStringLiteral("Rex Roe"));
        QCOMPARE(model->dialogItem(QStringLiteral("pib@conference.example.test"))->displayName(),
            QStringLiteral("Pib room"));
        // Attached only after the list is built, so it counts just the changes that reading the
        // captions would cause.
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        // Captions are collected by peer, so the comparison doesn't depend on the order of the
        // rows.
        QHash<QString, QString> captions;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            captions.insert(
                index.data(DialogListModel::PeerRole).toString(), index.data(DialogListModel::NameRole).toString());
        }
        QCOMPARE(captions,
            (QHash<QString, QString> { { QStringLiteral("pia@example.test"), QStringLiteral("Pia Park") },
                { QStringLiteral("quin@example.test"), QStringLiteral("quin@example.test") },
                { QStringLiteral("pib@conference.example.test"), QStringLiteral("Pib room") },
                { QStringLiteral("rex@example.test"), QStringLiteral("Rex Roe") } }));
        QCOMPARE(changed.count(), 0);
        for (const auto& each : m_dialogs->dialogs()) {
            m_dialogs->deleteDialog(each);
        }
        QTRY_COMPARE(model->rowCount(), 0);
    }

    // A peer name is not a unique key in this model: a chat and a group chat with the same address
    // are separate rows. The test fixes how each call treats that, with p as a chat in row 0, q in
    // row 1 and p as a group in row 2.
    void twoRowsOfOnePeer()
    {
        DialogListModel model(m_agent, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto first = dialogOf(ChatType::Chat, QStringLiteral("p@example.test"));
        model.insertDialog(first, true);
        model.insertDialog(dialogOf(ChatType::Chat, QStringLiteral("q@example.test")), true);
        model.insertDialog(dialogOf(ChatType::GroupChat, QStringLiteral("p@example.test")), false);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.updateDialog(first);
        // An update is matched by peer name, so rows 0 and 2 are both refreshed though only the
        // chat was passed in, and row 1 is left alone.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(changed.at(1).at(0).value<QModelIndex>().row(), 2);
        model.updateDialogActive(first, false);
        // Row 0 is reached through its index because a lookup by peer name can't say which of the
        // two rows it means. The cast relies on the model storing the DialogItem itself as the
        // index's internal pointer.
        QVERIFY(!static_cast<DialogItem*>(model.index(0, 0).internalPointer())->isActive());
        model.deleteDialog(QStringLiteral("p@example.test"));
        // Deleting by name takes out just the first match, so three rows become two and the lookup
        // then finds the group chat that was in row 2.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.dialogItem(QStringLiteral("p@example.test"))->dialog()->getType(), ChatType::GroupChat);
    }

    void theProxyFiltersByKindAndText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The kind is a set of bits: 1 for active, 2 for group chats and 4 for hidden, so 5
        // further down asks for active and hidden together. With no bit set nothing passes.
        QTest::newRow("no kind") << 0 << QString() << QStringList();
        QTest::newRow("active") << 1 << QString() << QStringList { "ann@x", "group@x", "multi@x" };
        // Group chats means the active ones: the hidden room among the test's dialogs is not
        // expected here.
        QTest::newRow("group chats") << 2 << QString() << QStringList { "group@x", "multi@x" };
        QTest::newRow("hidden") << 4 << QString() << QStringList { "hiddengroup@x", "old@x" };
        QTest::newRow("active and hidden")
            << 5 << QString() << QStringList { "ann@x", "group@x", "hiddengroup@x", "multi@x", "old@x" };
        // The search ignores case and looks in the caption, so "PLANS" finds the room named
        // "Summer plans", whose address doesn't contain the word.
        QTest::newRow("capitals find the caption") << 1 << QStringLiteral("PLANS") << QStringList { "group@x" };
        QTest::newRow("the peer name is searched too") << 1 << QStringLiteral("ANN@") << QStringList { "ann@x" };
        // Kind and text must both match. The text does occur in old@x, but that dialog is inactive
        // and the kind asks for active ones.
        QTest::newRow("text never shows a hidden chat") << 1 << QStringLiteral("old") << QStringList();
        QTest::newRow("hidden with text") << 4 << QStringLiteral("old") << QStringList { "old@x" };
    }
    void theProxyFiltersByKindAndText()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        DialogListModel model(m_agent, nullptr);
        model.insertDialog(dialogOf(ChatType::Chat, QStringLiteral("ann@x")), true);
        model.insertDialog(dialogOf(ChatType::Chat, QStringLiteral("old@x"), QStringLiteral("Old Friend")), false);
        model.insertDialog(
            dialogOf(ChatType::GroupChat, QStringLiteral("group@x"), QStringLiteral("Summer plans")), true);
        model.insertDialog(dialogOf(ChatType::GroupChat, QStringLiteral("hiddengroup@x")), false);
        model.insertDialog(dialogOf(ChatType::MultiChat, QStringLiteral("multi@x")), true);
        DialogProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&model);
        proxy.setFilterType(DialogProxyModel::Filter(kind));
        proxy.setFilterValue(text);
        QStringList peers = shown(proxy);
        // The order of the rows is not under test here, so the peers are sorted to match the
        // alphabetical lists of the data rows.
        peers.sort();
        QCOMPARE(peers, expected);
    }

    void theProxyPutsActiveAndRecentFirst_data()
    {
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("expected");
        // Active before inactive in both directions; within each, newest first ascending,
        // dialogs without notes last (and the reverse descending). Moments decide, whatever
        // zone a note's time was given in.
        QTest::newRow("ascending") << Qt::AscendingOrder
                                   << QStringList { "new@x", "east@x", "mid@x", "none@x", "hiddennew@x",
                                          "hiddenold@x" };
        // The base proxy swaps the two sides of the comparison for a descending sort, which alone
        // would put the inactive rows on top. The comparison therefore has to take the direction
        // into account when it compares activity.
        QTest::newRow("descending") << Qt::DescendingOrder
                                    << QStringList { "none@x", "mid@x", "east@x", "new@x", "hiddenold@x",
                                           "hiddennew@x" };
    }
    void theProxyPutsActiveAndRecentFirst()
    {
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, expected);
        const QDateTime now = QDateTime::currentDateTime();
        DialogListModel model(m_agent, nullptr);
        // A negative age means a dialog without a note, and the offset is in seconds east of UTC.
        const auto add = [&](const QString& peer, bool active, int minutesAgo, int utcOffset = 0) {
            const auto dialog = dialogOf(ChatType::Chat, peer);
            if (minutesAgo >= 0) {
                const QDateTime time = now.addSecs(-60 * minutesAgo);
                // The conversion keeps the moment and changes only the clock reading: 11:55 UTC
                // becomes 01:55 of the next day at 14 hours east. A sort by clock reading would
                // put east@x before new@x, which is really three minutes newer.
                dialog->addNote(noteOf(peer, utcOffset ? time.toOffsetFromUtc(utcOffset) : time));
            }
            model.insertDialog(dialog, active);
        };
        add(QStringLiteral("hiddenold@x"), false, 100);
        add(QStringLiteral("none@x"), true, -1);
        add(QStringLiteral("mid@x"), true, 10);
        add(QStringLiteral("hiddennew@x"), false, 1);
        add(QStringLiteral("new@x"), true, 2);
        add(QStringLiteral("east@x"), true, 5, 14 * 3600);
        DialogProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&model);
        // Both bits are needed, since a filter for active chats alone would drop the two hidden
        // rows from the expected order.
        proxy.setFilterType(DialogProxyModel::Filter(DialogProxyModel::ActiveChats | DialogProxyModel::HiddenChats));
        proxy.sort(0, order);
        QCOMPARE(shown(proxy), expected);

        // A newer note in "mid@x", reported as the manager reports it: the row moves to the
        // newest place of the active ones (the sort reads what the row keeps, renewed then).
        const auto newer = noteOf(QStringLiteral("mid@x"), now.addSecs(30));
        newer->setIID(-2); // a lower IID is the newer note
        model.dialogItem(QStringLiteral("mid@x"))->dialog()->addNote(newer);
        // Adding the note to the dialog is not enough to move the row; this call makes the model
        // renew what the sort compares and report the change.
        model.updateDialog(model.dialogItem(QStringLiteral("mid@x"))->dialog());
        QStringList moved = expected;
        moved.removeOne(QStringLiteral("mid@x"));
        // Descending, the active rows left are none, east and new in places 0 to 2, so the newest
        // place is 3, directly before the hidden rows. Ascending, it is 0.
        moved.insert(order == Qt::AscendingOrder ? 0 : 3, QStringLiteral("mid@x"));
        QCOMPARE(shown(proxy), moved);
    }

    void aLinkToAFileOfTheServerPreviewsAsItsName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fileLink");
        QTest::addColumn<QString>("preview"); // empty: the whole text
        QTest::newRow("pdf with a random part")
            << QStringLiteral("report final-a1B2c3.pdf") << true << QStringLiteral("report final.pdf");
        // Only the last dash and the six characters after it are dropped. The name has two dashes
        // in a row, so one of them stays in front of the extension.
        QTest::newRow("voice message") << QStringLiteral("voice-message--k3J9aZ.wav") << true
                                       << QStringLiteral("voice-message-.wav");
        QTest::newRow("no random part") << QStringLiteral("notes.txt") << true << QStringLiteral("notes.txt");
    }
    void aLinkToAFileOfTheServerPreviewsAsItsName()
    {
        QFETCH(QString, path);
        QFETCH(bool, fileLink);
        QFETCH(QString, preview);
        DialogListModel model(m_agent, nullptr);
        // The link carries the name in escaped form, so a name with a space has to be decoded
        // again before it can match the expected preview.
        const QString link = sharedLink(path, "data");
        const auto dialog = dialogOf(ChatType::Chat, QStringLiteral("bob@example.test"));
        dialog->addNote(noteOf(link));
        model.insertDialog(dialog, true);
        DialogItem* item = model.dialogItem(QStringLiteral("bob@example.test"));
        // Both spies are attached before the first call of lastNoteResult(), because that call
        // starts the probe.
        QSignalSpy updated(item, &DialogItem::needUpdate);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Until the probe answers the flag keeps its value and the preview is the text.
        QCOMPARE(item->lastNoteResult(), qMakePair(false, link));
        // The answer comes through the event loop, which runs while this waits. Only then can the
        // pair of flag and preview change.
        QVERIFY(updated.wait());
        QCOMPARE(item->lastNoteResult(), qMakePair(fileLink, preview));
        // The item's signal has to reach the view as exactly one change of its row.
        QCOMPARE(changed.count(), 1);
        // One HEAD, without credentials; the same text asks nothing again.
        QCOMPARE(heads(), 1);
        for (const auto& request : m_server.server.requests()) {
            if (request.request.method == "HEAD") {
                QVERIFY(!request.request.hasHeader("Authorization"));
                QVERIFY(!request.request.hasHeader("Cookie"));
            }
        }
        // The answer is kept together with the text it was asked for, so a repeated read returns
        // it without a new probe.
        QCOMPARE(item->lastNoteResult(), qMakePair(fileLink, preview));
        QCOMPARE(heads(), 1);
    }

    // The demo's server speaks TLS with a throwaway authority that the client trusts for its
    // loopback port only: the probe of a shared file's link trusts it as every other request
    // of the account does (it failed the handshake, and the row showed the whole link).
    void aLinkToAFileOfATlsLoopbackServerPreviewsAsItsName()
    {
        QString error;
        TestSupport::TrustedTlsServer server;
        QVERIFY2(server.start(&error), qPrintable(error));
        const QString link = server.share(QStringLiteral("minutes-a1B2c3.pdf"), "pdf");
        const auto dialog = dialogOf(ChatType::Chat, QStringLiteral("bob@example.test"));
        dialog->addNote(noteOf(link));
        // The item stands alone here, with no contact and no model around it.
        DialogItem item(QSharedPointer<Peer>(), dialog, nullptr);
        // A link is probed only if it belongs to the item's own server, so the origin must be set
        // before the first read below starts the probe.
        item.setProbeServer(server.origin());
        QSignalSpy updated(&item, &DialogItem::needUpdate);
        QCOMPARE(item.lastNoteResult(), qMakePair(false, link));
        QVERIFY(updated.wait());
        QCOMPARE(item.lastNoteResult(), qMakePair(true, QStringLiteral("minutes.pdf")));
    }

    void aLinkToAWebPageOrAFailedProbeKeepsTheText()
    {
        DialogListModel model(m_agent, nullptr);
        // Called only to store the file; the link to it is not needed, because the test links to
        // the folder's page.
        sharedLink(QStringLiteral("shared/a.txt"), "a");
        // The folder gets an access entry of its own, since the helper made one for the file
        // alone.
        m_server.server.withState([](XimssTest::ServerState& state) {
            state.findAccount(QStringLiteral("alice"))
                ->fileAccessPasswords.insert(QStringLiteral("shared"), QStringLiteral("shared"));
        });
        const QString page
            = QStringLiteral("http://127.0.0.1:%1/filebrowser.wtlx?subDir=~alice/shared").arg(m_server.server.port());
        const QString missing
            = QStringLiteral("http://127.0.0.1:%1/~alice/gone-a1B2c3.pdf").arg(m_server.server.port());
        const auto dialog = dialogOf(ChatType::Chat, QStringLiteral("bob@example.test"));
        // The dialog goes into the model without notes. The item reads the dialog's latest note at
        // each call, so notes added later are seen without inserting it again.
        model.insertDialog(dialog, true);
        DialogItem* item = model.dialogItem(QStringLiteral("bob@example.test"));
        QSignalSpy updated(item, &DialogItem::needUpdate);

        // An HTML page (its type has a charset parameter) is no file.
        dialog->addNote(noteOf(page));
        QCOMPARE(item->lastNoteResult(), qMakePair(false, page));
        // The probe of a page that is no file still reports an update, though the result stays the
        // same. The failed probe below differs in just that.
        QVERIFY(updated.wait());
        QCOMPARE(item->lastNoteResult(), qMakePair(false, page));

        // A probe that fails clears the flag and tells nobody.
        auto newer = noteOf(missing);
        newer->setIID(-2);
        dialog->addNote(newer);
        // Drops the signal of the first probe, so that the count at the end speaks for the second
        // one alone.
        updated.clear();
        QCOMPARE(item->lastNoteResult(), qMakePair(false, missing));
        // One HEAD for the page and one for the missing file: the new text made the item ask
        // again.
        QTRY_COMPARE(heads(), 2);
        // The quiet period may start only once the 404 has been sent; otherwise it could run out
        // before there was an answer to react to. The lambda is called anew at each try and so
        // sees the log as it grows.
        QTRY_VERIFY([&]() {
            for (const auto& request : m_server.server.requests()) {
                if (request.request.method == "HEAD" && request.replyStatus == 404) {
                    return true;
                }
            }
            return false;
        }());
        QTest::qWait(200); // only shows that no update follows
        QCOMPARE(updated.count(), 0);
        QCOMPARE(item->lastNoteResult(), qMakePair(false, missing));
    }

    void onlyLinksOfTheOwnServerAreProbed_data()
    {
        QTest::addColumn<QString>("text");
        // The rows are built once, before the reset that precedes each of them, so the server has
        // to keep its port across resets.
        const QString own = QStringLiteral("127.0.0.1:%1").arg(m_server.server.port());
        // The text has to be a link as a whole; one inside a sentence is not picked out.
        QTest::newRow("words around a link") << QStringLiteral("see http://%1/~alice/x-a1B2c3.pdf").arg(own);
        // The address is from a range reserved for documentation, so it belongs to no real host.
        QTest::newRow("another host") << QStringLiteral("http://192.0.2.1/~alice/x-a1B2c3.pdf");
        // The marker stays unfilled on purpose: the second server gets its port only when the test
        // function starts it, and the test fills it in then.
        QTest::newRow("another port of this machine") << QStringLiteral("http://127.0.0.1:%1/x.pdf");
        QTest::newRow("another scheme") << QStringLiteral("ftp://%1/~alice/x.pdf").arg(own);
        // Host and port are the server's own here, so the user name and password are the one
        // reason not to probe.
        QTest::newRow("credentials in the link") << QStringLiteral("http://eve:secret@%1/~alice/x.pdf").arg(own);
        QTest::newRow("plain text") << QStringLiteral("no link here");
    }
    void onlyLinksOfTheOwnServerAreProbed()
    {
        QFETCH(QString, text);
        // A second server on this machine stands for any other host: it must hear nothing.
        XimssTest::XimssTestServer other;
        QVERIFY(other.listen());
        // Only one row still has a marker. Calling arg() on a text without one would print a
        // warning and change nothing.
        if (text.contains(QLatin1String("%1"))) {
            text = text.arg(other.port());
        }
        DialogListModel model(m_agent, nullptr);
        const auto dialog = dialogOf(ChatType::Chat, QStringLiteral("bob@example.test"));
        dialog->addNote(noteOf(text));
        model.insertDialog(dialog, true);
        DialogItem* item = model.dialogItem(QStringLiteral("bob@example.test"));
        QSignalSpy updated(item, &DialogItem::needUpdate);
        // This read is the moment at which a probe would start, so the checks of both servers'
        // logs must come after it.
        QCOMPARE(item->lastNoteResult(), qMakePair(false, text));
        QTest::qWait(200); // only shows that nothing is asked
        QCOMPARE(updated.count(), 0);
        QCOMPARE(heads(), 0);
        QVERIFY(other.requests().isEmpty());
    }
};

int main(int argc, char** argv)
{
    // QPixmap needs a GUI application object. It is created before the test and so outlives it, as
    // locals are destroyed in reverse order.
    QGuiApplication app(argc, argv);
    TestDialogListModel test;
    // The result becomes the exit code, which is zero only if no test failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dialoglistmodel.moc"
