// The journal engine on real SQLite files: the order of a replay, which rows run, wait, go or
// are booked done, and the booking of a success and of a refusal.

#include "../DatabaseTestSupport.h"

#include "Database/OfflineChangeReplay.h"
#include "Database/StatementCache.h"

#include <QtTest>

using namespace DatabaseTest;

namespace {

/// A rebuilt command that writes what it was given into a shared log when it runs.
class RecordingCommand : public OfflineChangeCommand
{
public:
    // The log is borrowed, not owned: in these tests it is the fixture's m_runs, which outlives
    // the commands that write to it.
    RecordingCommand(QStringList* log, QString name)
        : m_log(log)
        , m_name(std::move(name))
    {
    }
    // The factories in initTestCase give a command only its log and name, so a real row id in the
    // log shows that the replay attached the row before running it.
    void setOfflineChange(QSharedPointer<OfflineChange> change) override { m_change = std::move(change); }
    // Writes one entry such as "update 2 row 1": name, object id, journal row id. Both numbers
    // read -1 if no row was attached, so a forgotten setOfflineChange fails the comparisons and
    // does not crash.
    void exec() override
    {
        *m_log << QStringLiteral("%1 %2 row %3")
                      .arg(m_name)
                      .arg(m_change ? m_change->iid() : -1)
                      .arg(m_change ? m_change->id() : -1);
        // The factories create commands with new, and a command ends itself once it has run.
        // Nothing may touch a member after this line.
        delete this;
    }

private:
    QStringList* m_log;
    QString m_name;
    QSharedPointer<OfflineChange> m_change;
};

using Replay = OfflineChangeReplay<Note, RecordingCommand>;

} // namespace

// Drives the replay against a real notes table and a real journal, both made anew for each test.
// m_replay alone lives through the whole run, with the factories registered once. The commands
// only write to m_runs and book nothing, so a change in the journal comes from the engine or from
// the test itself.
class TestOfflineChangeReplay : public QObject
{
    Q_OBJECT

private:
    // Declared before the providers, so it is destroyed after them, as they work on its
    // connection.
    FreshDatabase m_fresh;
    std::unique_ptr<NoteDbProvider> m_notes;
    std::unique_ptr<OfflineChangesDbProvider> m_journal;
    QStringList m_runs;
    // The uid of each record the engine declared in step with the server, in the order of the
    // calls.
    QStringList m_synced;
    QList<QSqlError> m_reported;
    Replay m_replay;

    // Stores one row and returns it with the key the insert gave it, or null if the insert failed.
    // A negative errorCode leaves the row without an error; 0 or more stores one under the
    // command's name.
    QSharedPointer<OfflineChange> journal(qint64 iid, const QString& command, int errorCode = -1)
    {
        auto row = QSharedPointer<OfflineChange>::create();
        row->setIid(iid);
        row->setCommand(command);
        if (errorCode >= 0) {
            row->setErrorInfo(TransactionErrorInfo(errorCode, QStringLiteral("said so"), command));
        }
        return m_journal->insert(row) ? row : nullptr;
    }
    // Returns the new note's ID, which the tests use as the IID of its journal rows, or -1 if the
    // insert failed.
    int note(const QString& uid)
    {
        const auto made = makeNote(uid);
        return m_notes->insert(made) ? made->id() : -1;
    }
    // The values of the query's column as text, so numbers are compared as strings too: a count of
    // one reads "1".
    QStringList texts(const QString& sql) const { return QVariant(column(m_fresh.db, sql)).toStringList(); }
    // The journal as stored now, oldest row first, in the form "7 remove". Reading the table and
    // not the row objects shows what was really written or deleted.
    QStringList journalRows() const
    {
        return texts("SELECT IID || ' ' || Command FROM Objects_OfflineChanges ORDER BY ID");
    }
    // The rules most tests share. The callbacks refer to this fixture and to the current m_notes,
    // so a set of rules is good for one test only. A test that needs a check or object order sets
    // it on its own copy.
    Replay::Rules rules()
    {
        Replay::Rules rules;
        rules.find = OfflineJournal::findByKey<Note>(*m_notes, [this](const QSqlError& error) { m_reported << error; });
        rules.markSynced = [this](const QSharedPointer<Note>& record) {
            m_synced << record->uid();
            return true;
        };
        rules.report = [this](const QSqlError& error) { m_reported << error; };
        return rules;
    }

private Q_SLOTS:
    // Registered once for the whole run. The factories keep the address of m_runs, which works
    // because init clears that list and never replaces it.
    void initTestCase()
    {
        for (const QString& name : { QStringLiteral("update"), QStringLiteral("remove") }) {
            // A null command stands for a row that cannot be rebuilt; the subject "unreadable"
            // lets a test choose that case although the name is known.
            m_replay.add(name, [this, name](const auto&, const QSharedPointer<Note>& record) {
                return record->subject() == QLatin1String("unreadable") ? nullptr : new RecordingCommand(&m_runs, name);
            });
        }
    }
    // A fresh file also restarts the journal's AUTOINCREMENT at 1, so a test may name a row by
    // number, as "row 5" below.
    void init()
    {
        m_fresh.open();
        m_notes = std::make_unique<NoteDbProvider>(m_fresh.db);
        // With no foreign key the journal accepts rows whose object has no note, which the tests
        // with the ids 99 and 7 depend on.
        m_journal = std::make_unique<OfflineChangesDbProvider>(QStringLiteral("Objects"), m_fresh.db, DbForeignKey());
        QVERIFY(m_notes->prepare());
        QVERIFY(m_journal->prepare());
        m_runs.clear();
        m_synced.clear();
        m_reported.clear();
    }
    // The reverse of init: the providers go while their connection is still open.
    void cleanup()
    {
        m_journal.reset();
        m_notes.reset();
        m_fresh.close();
    }

    // The rows are handed over as third, first, second and must run by their own key. With a = 1
    // and b = 2 the log reads "update 2 row 1", "remove 1 row 2", "remove 2 row 3", so sorting by
    // object would fail as well.
    void rowsRunInTheOrderTheUserMadeThemWithTheirRowsAttached()
    {
        const int a = note(QStringLiteral("a"));
        const int b = note(QStringLiteral("b"));
        const auto first = journal(b, QStringLiteral("update"));
        const auto second = journal(a, QStringLiteral("remove"));
        const auto third = journal(b, QStringLiteral("remove"));
        // A select that joins another table may hand the rows out in that table's order.
        m_replay.replay({ third, first, second }, *m_journal, rules());
        QCOMPARE(m_runs,
            QStringList({ QStringLiteral("update %1 row %2").arg(b).arg(first->id()),
                QStringLiteral("remove %1 row %2").arg(a).arg(second->id()),
                QStringLiteral("remove %1 row %2").arg(b).arg(third->id()) }));
        // Running is not booking: the rows stay until their commands book them.
        QCOMPARE(journalRows().size(), 3);
        QVERIFY(m_reported.isEmpty());
    }

    // Codes 404 and 499 leave a row replayable, 5001 does not. The last case fixes which question
    // comes first: a refused row stays even though its record is gone, while a row without an
    // error goes with its record.
    void whatARowsStoredErrorAndItsRecordDecide_data()
    {
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<bool>("recordGone");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<bool>("rowStays");
        QTest::newRow("no error yet") << -1 << false << true << true;
        QTest::newRow("network broke (404)") << 404 << false << true << true;
        QTest::newRow("stopped (499)") << 499 << false << true << true;
        QTest::newRow("lasting refusal") << 5001 << false << false << true;
        QTest::newRow("record gone") << -1 << true << false << false;
        QTest::newRow("refused and record gone") << 5001 << true << false << true;
    }
    void whatARowsStoredErrorAndItsRecordDecide()
    {
        QFETCH(int, errorCode);
        QFETCH(bool, recordGone);
        QFETCH(bool, runs);
        QFETCH(bool, rowStays);
        // No note is inserted in the "record gone" cases, so 99 finds nothing.
        const int id = recordGone ? 99 : note(QStringLiteral("n"));
        m_replay.replay({ journal(id, QStringLiteral("update"), errorCode) }, *m_journal, rules());
        QCOMPARE(m_runs.size(), runs ? 1 : 0);
        QCOMPARE(journalRows().size(), rowStays ? 1 : 0);
        // Neither running a command nor dropping a row counts as being in step with the server.
        QVERIFY(m_synced.isEmpty());
    }

    // One object for each verdict, and a fifth row to show that Done books a single row, not the
    // whole object: the update of "twice" is booked and goes, its removal still runs.
    void theModulesVerdictWaitsDropsOrBooksDone()
    {
        const int waiting = note(QStringLiteral("waiting"));
        const int dropped = note(QStringLiteral("dropped"));
        const int done = note(QStringLiteral("done"));
        const int twice = note(QStringLiteral("twice"));
        journal(waiting, QStringLiteral("update"));
        journal(dropped, QStringLiteral("update"));
        journal(done, QStringLiteral("update"));
        journal(twice, QStringLiteral("update"));
        journal(twice, QStringLiteral("remove"));
        auto given = rules();
        // Called with the row and its record, so a verdict may depend on both. For "twice" only
        // the update is Done; the removal falls through to Run.
        given.check = [](const auto& row, const QSharedPointer<Note>& record) {
            if (record->uid() == QLatin1String("waiting")) {
                return Replay::Verdict::Wait;
            }
            if (record->uid() == QLatin1String("dropped")) {
                return Replay::Verdict::Drop;
            }
            return record->uid() == QLatin1String("done") || row->command() == QLatin1String("update")
                ? Replay::Verdict::Done
                : Replay::Verdict::Run;
        };
        m_replay.replay(m_journal->select(), *m_journal, given);
        // "done" is in step with the server; "twice" not yet: its removal is still queued.
        QCOMPARE(m_synced, QStringList { QStringLiteral("done") });
        // The removal was the fifth insert into a fresh journal, hence row 5.
        QCOMPARE(m_runs, QStringList { QStringLiteral("remove %1 row 5").arg(twice) });
        QCOMPARE(journalRows(),
            QStringList({ QStringLiteral("%1 update").arg(waiting), QStringLiteral("%1 remove").arg(twice) }));
        QVERIFY(m_reported.isEmpty());
    }

    // In object order, a row waits while an earlier row of its object is still to be carried
    // out, whatever that one waits for; what no replay carries out (a lasting refusal, a
    // command no factory rebuilds) holds nothing back.
    void inObjectOrderALaterRowWaitsForTheObjectsEarlierOne()
    {
        const int held = note(QStringLiteral("held"));
        const int other = note(QStringLiteral("other"));
        const int refused = note(QStringLiteral("refused"));
        const int unknown = note(QStringLiteral("unknown"));
        const auto first = journal(held, QStringLiteral("update"));
        const auto second = journal(other, QStringLiteral("update"));
        const auto third = journal(held, QStringLiteral("remove"));
        // The error 500 makes this row a lasting refusal, so the removal journalled next for the
        // same object must not wait for it.
        journal(refused, QStringLiteral("update"), 500);
        const auto afterRefusal = journal(refused, QStringLiteral("remove"));
        journal(unknown, QStringLiteral("rename"));
        const auto afterUnknown = journal(unknown, QStringLiteral("remove"));
        auto given = rules();
        given.inObjectOrder = true;
        // The module keeps the first row of "held" waiting (its folder is not read yet, say).
        bool firstWaits = true;
        // firstWaits is captured by reference, so the test can change the verdict later without
        // building new rules.
        given.check = [&](const auto& row, const auto&) {
            return firstWaits && row->id() == first->id() ? Replay::Verdict::Wait : Replay::Verdict::Run;
        };
        // Starts with another value than the expected one, so the comparison proves that prepare
        // wrote the outcome.
        Replay::Outcome outcome = Replay::Outcome::Started;
        // The check would say Run for the third row; it is the earlier row of the same object that
        // makes it wait.
        QVERIFY(!m_replay.prepare(third, *m_journal, given, &outcome));
        QCOMPARE(outcome, Replay::Outcome::Waits);
        // The answer is optional, so an empty one fails here just as false would.
        QCOMPARE(m_replay.waitsForEarlier(*third, *m_journal), std::optional<bool>(true));
        m_replay.replay(m_journal->select(), *m_journal, given);
        // The journal holds rows 1 to 7. Row 1 waits by verdict, 3 behind it, 4 is refused and 6
        // has no factory, which leaves 2, 5 and 7 to run, in that order.
        QCOMPARE(m_runs,
            QStringList({ QStringLiteral("update %1 row %2").arg(other).arg(second->id()),
                QStringLiteral("remove %1 row %2").arg(refused).arg(afterRefusal->id()),
                QStringLiteral("remove %1 row %2").arg(unknown).arg(afterUnknown->id()) }));
        // Once the first row has run and been booked, the later one goes, and reads its record then.
        m_runs.clear();
        firstWaits = false;
        // Even with the first row free to run, the third stays back in the same replay: the first
        // has started but its row is still in the journal.
        m_replay.replay({ first, third }, *m_journal, given);
        QCOMPARE(m_runs, QStringList { QStringLiteral("update %1 row %2").arg(held).arg(first->id()) });
        m_runs.clear();
        // Takes the place of the booking a real command would do, since RecordingCommand leaves
        // its row alone.
        QVERIFY(OfflineJournal::dropRow(*m_journal, first));
        m_replay.replay({ third }, *m_journal, given);
        QCOMPARE(m_runs, QStringList { QStringLiteral("remove %1 row %2").arg(held).arg(third->id()) });
        QVERIFY(m_reported.isEmpty());
    }

    void aPrefetchingFindReadsTheRowsRecordsOnceAndEachRowGetsItsOwnCopy()
    {
        const int a = note(QStringLiteral("a"));
        const int b = note(QStringLiteral("b"));
        // Two rows share the object a, and a + b + 10 is larger than either id, so the last row
        // has no record.
        const QVector<QSharedPointer<OfflineChange>> rows { journal(a, QStringLiteral("update")),
            journal(b, QStringLiteral("update")), journal(a, QStringLiteral("remove")),
            journal(a + b + 10, QStringLiteral("update")) };
        // The records must be read during this call, not at the first lookup: b is deleted right
        // after it and is still found once. The key function tells which record belongs to which
        // row's IID.
        const auto find = OfflineJournal::findByKeyPrefetched<Note>(
            *m_notes, rows, [](const auto& record) { return record->id(); },
            [this](const QSqlError& error) { m_reported << error; });
        // Given: b's row goes after the first read; its record still comes from that read.
        QVERIFY(m_notes->remove(QPair<QString, QVariant>(QStringLiteral("ID"), b)));
        const auto firstOfB = find(*rows.at(1));
        // A lookup has two layers: the outer one says whether it could be answered, the inner one
        // whether there is a record. A missing record is an answered lookup with a null pointer,
        // as for rows.at(3) below.
        QVERIFY(firstOfB && *firstOfB);
        QCOMPARE((*firstOfB)->uid(), QStringLiteral("b"));
        // A record is handed to one row: the next row of a reads its row as stored now.
        const auto firstOfA = find(*rows.at(0));
        QVERIFY(firstOfA && *firstOfA);
        (*firstOfA)->setSubject(QStringLiteral("changed in memory"));
        const auto secondOfA = find(*rows.at(2));
        QVERIFY(secondOfA && *secondOfA);
        QVERIFY(secondOfA->data() != firstOfA->data());
        // The subject set through the first copy was never saved, so the second copy must show the
        // stored one.
        QCOMPARE((*secondOfA)->subject(), makeNote(QStringLiteral("a"))->subject());
        // A row without a record finds none (the replay drops it), and so does b's now.
        const auto missing = find(*rows.at(3));
        QVERIFY(missing && missing->isNull());
        // The copy read ahead was used up by the first lookup, so this one asks the table, where b
        // no longer exists.
        const auto secondOfB = find(*rows.at(1));
        QVERIFY(secondOfB && secondOfB->isNull());
        QVERIFY(m_reported.isEmpty());
    }

    // Covers both ways to get no command: no factory for "rename", and a factory that returns
    // null. Unlike a row whose record is gone, such rows are kept.
    void aRowNoFactoryRebuildsStays()
    {
        const int id = note(QStringLiteral("n"));
        auto unreadable = makeNote(QStringLiteral("u"), QStringLiteral("unreadable"));
        QVERIFY(m_notes->insert(unreadable));
        m_replay.replay({ journal(id, QStringLiteral("rename")), journal(unreadable->id(), QStringLiteral("update")) },
            *m_journal, rules());
        QVERIFY(m_runs.isEmpty());
        QCOMPARE(journalRows().size(), 2);
        // knows answers for the name alone: "update" is known although its factory gave nothing
        // for the unreadable note.
        QVERIFY(!m_replay.knows(QStringLiteral("rename")));
        QVERIFY(m_replay.knows(QStringLiteral("update")));
    }

    // Object 7 has no note, since booking needs only the journal, the row and the callback. The
    // first success leaves "7 remove" queued, so markSynced is called once, after the second.
    void aSuccessRemovesTheRowAndSyncsOnlyAfterTheObjectsLast()
    {
        const auto update = journal(7, QStringLiteral("update"));
        const auto remove = journal(7, QStringLiteral("remove"));
        int synced = 0;
        const auto markSynced = [&synced]() { return ++synced > 0; };
        QVERIFY(OfflineJournal::bookSuccess(*m_journal, update, markSynced));
        QCOMPARE(synced, 0);
        QCOMPARE(journalRows(), QStringList { QStringLiteral("7 remove") });
        QVERIFY(OfflineJournal::bookSuccess(*m_journal, remove, markSynced));
        QCOMPARE(synced, 1);
        QVERIFY(journalRows().isEmpty());
    }

    // A replay books hundreds of rows: its statements are compiled once and kept on the
    // connection, whatever the row.
    void bookingsKeepTheirStatementsPrepared()
    {
        const auto cache = StatementCache::of(m_fresh.db);
        QVERIFY(cache);
        QVector<QSharedPointer<OfflineChange>> rows;
        for (int iid = 1; iid <= 6; ++iid) {
            rows << journal(iid, QStringLiteral("update"));
        }
        // The drop has a statement of its own, which must be in the cache before its size is taken
        // as the final one.
        const auto dropped = journal(9, QStringLiteral("remove"));
        const auto markSynced = []() { return true; };
        // Measured after the inserts, so their statements do not count as growth.
        const int before = cache->size();
        QVERIFY(OfflineJournal::bookSuccess(*m_journal, rows.takeFirst(), markSynced));
        QVERIFY(OfflineJournal::dropRow(*m_journal, dropped));
        const int kept = cache->size();
        // Proves that bookings go through the cache at all; without this, the equal sizes after
        // the loop would also hold for statements that were never kept.
        QVERIFY(kept > before);
        for (const auto& row : qAsConst(rows)) {
            QVERIFY(OfflineJournal::bookSuccess(*m_journal, row, markSynced));
        }
        QCOMPARE(cache->size(), kept);
        QVERIFY(journalRows().isEmpty());
        QVERIFY(m_reported.isEmpty());
    }

    void aRefusalKeepsTheErrorInTheRowAndNoLongerReplays()
    {
        const int id = note(QStringLiteral("n"));
        const auto row = journal(id, QStringLiteral("update"));
        QVERIFY(OfflineJournal::bookRefusal(
            *m_journal, row, TransactionErrorInfo(5001, QStringLiteral("no"), QStringLiteral("x"))));
        // Read back from the table, so the test sees the stored error and not the one in the row
        // object.
        const auto stored = m_journal->select();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->errorInfo().responseCode(), 5001);
        QVERIFY(!OfflineJournal::isReplayable(*stored.first()));
        m_replay.replay(stored, *m_journal, rules());
        QVERIFY(m_runs.isEmpty());
    }

    void stepsCommittedTogetherStayAllOrNone()
    {
        // Fails only after both inserts have been made, so there is something to undo in each
        // table.
        const auto write = [this](const QString& uid, bool fail) {
            return OfflineJournal::commitTogether(m_fresh.db, [&]() {
                const int id = note(uid);
                return journal(id, QStringLiteral("update")) && !fail;
            });
        };
        QVERIFY(write(QStringLiteral("kept"), false));
        QVERIFY(!write(QStringLiteral("undone"), true));
        QCOMPARE(texts("SELECT UID FROM Notes ORDER BY ID"), QStringList { QStringLiteral("kept") });
        QCOMPARE(journalRows().size(), 1);

        // Inside the caller's transaction the steps join it: failed steps undo only themselves,
        // and the caller's rollback undoes the others.
        QVERIFY(m_fresh.db.transaction());
        // Success here is not yet a commit, as the caller's transaction is still open.
        QVERIFY(write(QStringLiteral("joined"), false));
        QVERIFY(!write(QStringLiteral("undone inside"), true));
        QCOMPARE(texts("SELECT UID FROM Notes ORDER BY ID"), (QStringList { "kept", "joined" }));
        QVERIFY(m_fresh.db.rollback());
        // Only "kept" is left: "undone inside" went with its own steps, "joined" with the caller's
        // rollback, although its commitTogether had returned true.
        QCOMPARE(texts("SELECT COUNT(*) FROM Notes"), QStringList { "1" });
        QCOMPARE(journalRows().size(), 1);
    }
};

// Runs the slots without a GUI application. The moc file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestOfflineChangeReplay)
#include "tst_offlinechangereplay.moc"
