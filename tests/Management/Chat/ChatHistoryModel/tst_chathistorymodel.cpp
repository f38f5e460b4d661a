// The chat history model of a dialog's notes (windows fetched as the view asks, notes added
// and updated) and the search in a dialog's history, on the messenger database of a real
// account registry.

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Chat/ChatHelpers.h"
#include "Chat/ChatHistoryModel.h"
#include "Chat/Database/HistoryNotesDbProvider.h"
#include "Chat/DialogSearcher.h"
#include "Chat/DialogsManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Messenger::Dialog;
using Kestrune::Messenger::DialogHistoryNote;

class TestChatHistoryModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    XIMSSAgent* m_agent = nullptr;
    DialogsManager* m_dialogs = nullptr;
    int m_reads = 0;

    /// Notes of @p peer, oldest first, stamped a minute apart from @p start.
    QVector<QSharedPointer<DialogHistoryNote>> store(
        const QString& peer, const QStringList& texts, const QDateTime& start)
    {
        HistoryNotesDbProvider notes(m_dialogs->dbEngine());
        QVector<QSharedPointer<DialogHistoryNote>> made;
        for (int i = 0; i < texts.size(); ++i) {
            auto note = QSharedPointer<DialogHistoryNote>::create();
            note->setPeer(peer);
            note->setSender(QStringLiteral("S"));
            note->setText(texts.at(i));
            note->setDateTime(start.addSecs(60 * i));
            note->setObjectState(i % 2 ? Kestrune::Environment::osNew : Kestrune::Environment::osSynced);
            if (!notes.insert(note)) {
                return {};
            }
            made << note;
        }
        return made;
    }
    void clear()
    {
        QSqlQuery query(m_dialogs->dbEngine());
        QVERIFY(query.exec(QStringLiteral("DELETE FROM HistoryHotes")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        DialogsManager::registerPlugin();
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setAuthData(QStringLiteral("example.test"), QStringLiteral("ann"), QStringLiteral("pw"), 1);
        info->setUserName(QStringLiteral("ann@example.test"));
        m_agent = AgentManager::instance()->createNewAgent(info);
        Q_EMIT m_agent->authorized();
        AgentManager::instance()->setCurrentAgentPeer(m_agent->peer());
        m_dialogs = m_agent->getPlugin<DialogsManager>();
        QVERIFY(m_dialogs && m_dialogs->isEnabled());
    }
    void init() { clear(); }

    void rowsAreFetchedInWindows()
    {
        QStringList texts;
        for (int i = 0; i < 100; ++i) {
            texts << QStringLiteral("n%1").arg(i);
        }
        QCOMPARE(store(QStringLiteral("a@x"), texts, QDateTime::currentDateTimeUtc().addDays(-1)).size(), 100);
        ChatHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.updateDbProvider(m_dialogs->dbEngine());
        QCOMPARE(model.rowCount(), 0);
        auto dialog = QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("a@x"), QString());
        model.setDialog(dialog);
        QCOMPARE(model.rowCount(), 100);
        QCOMPARE(model.data(model.index(50, 0), ChatHistoryModel::TextRole).toString(), QStringLiteral("n50"));
        // Row 50 read rows 41 to 60; row 40 then reads 31 to 40 (the view moves to older rows).
        QCOMPARE(model.get(41).value(QStringLiteral("text")).toString(), QStringLiteral("n41"));
        QCOMPARE(model.get(40).value(QStringLiteral("text")).toString(), QStringLiteral("n40"));
        QCOMPARE(model.get(0).value(QStringLiteral("text")).toString(), QStringLiteral("n0"));
        QCOMPARE(model.get(99).value(QStringLiteral("text")).toString(), QStringLiteral("n99"));
        QCOMPARE(model.data(model.index(1, 0), ChatHistoryModel::ObjectStateRole).toBool(), false); // state 1
        QCOMPARE(model.data(model.index(2, 0), ChatHistoryModel::ObjectStateRole).toBool(), true);
        QVERIFY(!model.data(model.index(2, 0), Qt::UserRole + 99).isValid());

        // A new note goes to the end; older history goes above the fetched rows.
        const auto newer = store(QStringLiteral("a@x"), { QStringLiteral("newest") }, QDateTime::currentDateTimeUtc());
        model.addNotes(dialog, newer);
        QCOMPARE(model.rowCount(), 101);
        QCOMPARE(model.get(100).value(QStringLiteral("text")).toString(), QStringLiteral("newest"));
        const auto older
            = store(QStringLiteral("a@x"), { QStringLiteral("ancient") }, QDateTime::currentDateTimeUtc().addDays(-30));
        model.addNotes(dialog, older);
        QCOMPARE(model.rowCount(), 102);
        QCOMPARE(model.get(0).value(QStringLiteral("text")).toString(), QStringLiteral("ancient"));
        QCOMPARE(model.get(100).value(QStringLiteral("text")).toString(), QStringLiteral("n99"));
        model.addNotes(QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("b@x"), QString()), newer);
        model.addNotes(dialog, {});
        QCOMPARE(model.rowCount(), 102);

        // A state change of a fetched note reaches its row.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        auto accepted = newer.first();
        accepted->setObjectState(Kestrune::Environment::osSynced);
        model.updateNote(accepted);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 101);

        QSignalSpy unread(&model, &ChatHistoryModel::unreadMessagesCountChanged);
        model.setUnreadMessages(0);
        QCOMPARE(unread.count(), 1);
        model.setDialog({});
        QCOMPARE(model.rowCount(), 0);
        model.setUnreadMessages(0);
        QCOMPARE(unread.count(), 1);
    }

    // The feed shows the unread line above row (count - unread), read when the count changes:
    // a note of the user's own clears the unread count before its row comes, so that the line
    // goes instead of moving down onto the newest notes; a peer's note leaves the count alone.
    void anOwnNoteClearsTheUnreadCountBeforeItsRowComes()
    {
        QCOMPARE(store(QStringLiteral("a@x"), { QStringLiteral("one"), QStringLiteral("two") },
                     QDateTime::currentDateTimeUtc().addSecs(-600))
                     .size(),
            2);
        ChatHistoryModel model;
        model.updateDbProvider(m_dialogs->dbEngine());
        auto dialog = QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("a@x"), QString());
        dialog->setUnreadMessages(2);
        model.setDialog(dialog);
        // As the talk page wires it: the model's request changes the dialog's count.
        connect(&model, &ChatHistoryModel::unreadMessagesCountChanged, this,
            [](QSharedPointer<Dialog> d, unsigned count) { d->setUnreadMessages(count); });
        QList<unsigned> unreadAtInsert;
        connect(&model, &QAbstractItemModel::rowsInserted, this, [&]() { unreadAtInsert << model.unreadMessages(); });

        auto peers = store(QStringLiteral("a@x"), { QStringLiteral("three") }, QDateTime::currentDateTimeUtc());
        model.addNotes(dialog, peers);
        auto own = store(QStringLiteral("a@x"), { QStringLiteral("mine") }, QDateTime::currentDateTimeUtc());
        own.first()->setFromMe(true);
        model.addNotes(dialog, own);
        QCOMPARE(unreadAtInsert, (QList<unsigned> { 2, 0 }));
        QCOMPARE(dialog->unreadMessages(), 0u);
    }

    void pagingFromTheEndToTheTopReadsEveryNoteInOrder()
    {
        // Given a long dialog whose rows are read from its end upwards, as the feed pages back,
        // with older history and a new note arriving while it pages.
        QStringList texts;
        for (int i = 0; i < 250; ++i) {
            texts << QStringLiteral("n%1").arg(i);
        }
        QCOMPARE(store(QStringLiteral("a@x"), texts, QDateTime::currentDateTimeUtc().addDays(-1)).size(), 250);
        store(QStringLiteral("b@x"), { QStringLiteral("other") }, QDateTime::currentDateTimeUtc());
        ChatHistoryModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.updateDbProvider(m_dialogs->dbEngine());
        auto dialog = QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("a@x"), QString());
        model.setDialog(dialog);
        QStringList seen;
        for (int row = model.rowCount() - 1; row >= 120; --row) {
            seen.prepend(model.data(model.index(row, 0), ChatHistoryModel::TextRole).toString());
        }
        model.addNotes(dialog,
            store(QStringLiteral("a@x"), { QStringLiteral("ancient") }, QDateTime::currentDateTimeUtc().addDays(-9)));
        model.addNotes(
            dialog, store(QStringLiteral("a@x"), { QStringLiteral("newest") }, QDateTime::currentDateTimeUtc()));
        for (int row = 120; row >= 0; --row) {
            seen.prepend(model.data(model.index(row, 0), ChatHistoryModel::TextRole).toString());
        }
        // Then every row holds its own note, the added ones at the top and at the end.
        QCOMPARE(model.rowCount(), 252);
        QCOMPARE(seen.size(), 251);
        QCOMPARE(seen.first(), QStringLiteral("ancient"));
        QCOMPARE(seen.mid(1), texts);
        QCOMPARE(model.get(250).value(QStringLiteral("text")).toString(), QStringLiteral("n249"));
        QCOMPARE(model.get(251).value(QStringLiteral("text")).toString(), QStringLiteral("newest"));
        // A jump into the middle reads the window there.
        ChatHistoryModel jumped;
        jumped.updateDbProvider(m_dialogs->dbEngine());
        jumped.setDialog(dialog);
        QCOMPARE(jumped.get(200).value(QStringLiteral("text")).toString(), QStringLiteral("n199"));
        QCOMPARE(jumped.get(30).value(QStringLiteral("text")).toString(), QStringLiteral("n29"));
        // What a row compares with the row before it, read there too: the day and the sender
        // (always "S" here).
        const bool newDay = jumped.data(jumped.index(30, 0), ChatHistoryModel::DayRole)
            != jumped.data(jumped.index(29, 0), ChatHistoryModel::DayRole);
        QCOMPARE(jumped.rowStarts(30), newDay ? int(ChatHistoryModel::StartsDay) : 0);
    }

    void aRowTellsWhetherItStartsADayOrASendersRun()
    {
        // Given notes of two senders over two days, oldest first.
        struct Note
        {
            const char* sender;
            int day;
            int starts;
        };
        constexpr int day = ChatHistoryModel::StartsDay;
        constexpr int run = ChatHistoryModel::StartsRun;
        const Note notes[] = {
            { "Bob <b@x>", 0, day | run }, // the first row starts both
            { "Bob <b@x>", 0, 0 },
            { "ann@x", 0, run },
            { "ann@x", 1, day }, // the same sender on the next day
            { "Bob <b@x>", 1, run },
            { "b@x", 1, 0 }, // his line of the history file, after a note that came live
            { "ann@x", 2, day | run },
        };
        HistoryNotesDbProvider provider(m_dialogs->dbEngine());
        const QDateTime noon(QDate(2026, 3, 5), QTime(12, 0), Qt::LocalTime);
        for (const Note& given : notes) {
            auto note = QSharedPointer<DialogHistoryNote>::create();
            note->setPeer(QStringLiteral("b@x"));
            note->setSender(QString::fromLatin1(given.sender));
            note->setText(QStringLiteral("t"));
            note->setDateTime(noon.addDays(given.day));
            QVERIFY(provider.insert(note));
        }
        ChatHistoryModel model;
        model.updateDbProvider(m_dialogs->dbEngine());
        QCOMPARE(model.rowStarts(0), 0); // no dialog yet
        model.setDialog(QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("b@x"), QString()));
        QCOMPARE(model.rowCount(), int(std::size(notes)));
        // Then each row tells what it starts, read from the newest row up as the feed opens.
        for (int row = model.rowCount() - 1; row >= 0; --row) {
            QCOMPARE(model.rowStarts(row), notes[row].starts);
        }
        QCOMPARE(model.rowStarts(-1), 0);
        QCOMPARE(model.rowStarts(model.rowCount()), 0);
    }

    void aLongNoteShowsItsFirstPartAndKeepsItsWholeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<int>("shownLength");
        QTest::newRow("short") << QStringLiteral("a few words") << false << 11;
        QTest::newRow("a megabyte") << QString(1000000, QLatin1Char('x')) << true << Chat::Helpers::ShownCharacters;
        QTest::newRow("100,000 line breaks")
            << QStringLiteral("a\n").repeated(100000) << true << 2 * Chat::Helpers::ShownLines - 1;
        QTest::newRow("exactly the bound")
            << QString(Chat::Helpers::ShownCharacters, QLatin1Char('y')) << false << Chat::Helpers::ShownCharacters;
        // A character outside the basic plane at the cut is left out whole, never halved.
        QTest::newRow("a surrogate pair at the cut") << QString(Chat::Helpers::ShownCharacters - 1, QLatin1Char('z'))
                + QString::fromUtf8("\xF0\x9F\x98\x80")
                + QLatin1Char('z') << true << Chat::Helpers::ShownCharacters - 1;
    }
    void aLongNoteShowsItsFirstPartAndKeepsItsWholeText()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        QFETCH(int, shownLength);
        QCOMPARE(store(QStringLiteral("a@x"), { text }, QDateTime::currentDateTimeUtc()).size(), 1);
        ChatHistoryModel model;
        model.updateDbProvider(m_dialogs->dbEngine());
        model.setDialog(QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("a@x"), QString()));
        const QModelIndex row = model.index(0, 0);
        const QString shown = model.data(row, ChatHistoryModel::ShownTextRole).toString();
        QCOMPARE(shown.size(), shownLength);
        QVERIFY(text.startsWith(shown));
        QVERIFY(shown.count(QLatin1Char('\n')) < Chat::Helpers::ShownLines);
        QCOMPARE(model.data(row, ChatHistoryModel::CutRole).toBool(), cut);
        QCOMPARE(model.data(row, ChatHistoryModel::TextRole).toString(), text);
        QCOMPARE(model.roleNames().value(ChatHistoryModel::ShownTextRole), QByteArray("shownText"));
    }

    void aCopiedNoteIsItsSenderTimeAndText()
    {
        const QDateTime stamp(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
        QCOMPARE(store(QStringLiteral("a@x"), { QStringLiteral("<b>T</b>") }, stamp).size(), 1);
        ChatHistoryModel model;
        model.updateDbProvider(m_dialogs->dbEngine());
        model.setDialog(QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("a@x"), QString()));
        model.copyToClipboard(0);
        const QString when = model.get(0)
                                 .value(QStringLiteral("datetime"))
                                 .toDateTime()
                                 .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("S (%1): <b>T</b>").arg(when));
    }

    void searchWalksFromTheNewestMatchBackwards()
    {
        const auto made = store(QStringLiteral("a@x"),
            { QStringLiteral("Foo one"), QStringLiteral("nothing"), QStringLiteral("foo and FOO"),
                QStringLiteral("aaaa") },
            QDateTime::currentDateTimeUtc().addDays(-1));
        QCOMPARE(made.size(), 4);
        auto dialog = QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("a@x"), QString());
        DialogSearcher searcher(dialog);
        auto result = searcher.startSearch(QStringLiteral("foo"));
        QCOMPARE(result.row(), 2);
        QCOMPARE(result.startIndex(), 8); // the last occurrence of the newest note first
        result = searcher.searchNext();
        QCOMPARE(result.startIndex(), 0);
        QCOMPARE(result.row(), 2);
        result = searcher.searchNext();
        QCOMPARE(result.row(), 0);
        QCOMPARE(result.endIndex(), 3);
        QVERIFY(searcher.searchNext().isEmpty());
        QVERIFY(searcher.isFinished());
        QVERIFY(!searcher.hasNext());
        QCOMPARE(searcher.searchPrevious().startIndex(), 0);
        QVERIFY(searcher.hasPrevious());
        QCOMPARE(searcher.searchPrevious().startIndex(), 8);
        QVERIFY(searcher.searchPrevious().isEmpty());

        // Older history read meanwhile moves every result down by its notes.
        auto older = QSharedPointer<DialogHistoryNote>::create();
        searcher.addNotes(dialog, { older, older });
        QCOMPARE(searcher.searchResults().first().row(), 4);
        older->setLoadedAsNew(true);
        searcher.addNotes(dialog, { older });
        searcher.addNotes(
            QSharedPointer<Dialog>::create(ChatType::Chat, QStringLiteral("b@x"), QString()), { made.first() });
        QCOMPARE(searcher.searchResults().first().row(), 4);

        result = searcher.startSearch(QStringLiteral("aa"));
        QCOMPARE(result.startIndex(), 2);
        QCOMPARE(searcher.searchNext().startIndex(), 0);
        QVERIFY(searcher.searchNext().isEmpty());
        QVERIFY(searcher.startSearch(QString()).isEmpty());
        QVERIFY(searcher.isFinished() && !searcher.hasNext() && !searcher.hasPrevious());
    }
};

QTEST_MAIN(TestChatHistoryModel)
#include "tst_chathistorymodel.moc"
