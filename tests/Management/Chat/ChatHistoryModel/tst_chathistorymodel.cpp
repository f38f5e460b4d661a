// The chat history model of a dialog's notes (windows fetched as the view asks, notes added
// and updated) and the search in a dialog's history, on the messenger database of a real
// account registry.

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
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
        QVERIFY(!model.data(model.index(2, 0), Qt::UserRole + 9).isValid());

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
