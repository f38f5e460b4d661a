#include "../../Database/DatabaseTestSupport.h"

#include "Agent/XIMSSAgent.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Mail/MailTableModel.h"
#include "Mail/MailViewDbProvider.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace Kestrune::Mail;
using DatabaseTest::FreshDatabase;

namespace {

const QDateTime kBase(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC);

QSharedPointer<EMail> message(int number, const QString& mailbox = QStringLiteral("INBOX"))
{
    auto email = QSharedPointer<EMail>::create(mailbox, Address(QStringLiteral("u%1@x.org").arg(number), QString()));
    email->setUID(number);
    email->setSubject(QStringLiteral("Message %1").arg(number, 4, 10, QLatin1Char('0')));
    email->setDateTime(kBase.addSecs(60 * number));
    email->setTo(AddressCollection { Address(QStringLiteral("me@x.org"), QString()) });
    email->setFlagsString(number % 2 ? QStringLiteral("Seen") : QString());
    email->setPlainText(QStringLiteral("preview %1").arg(number));
    email->setObjectState(Kestrune::Environment::osSynced);
    return email;
}

/// "first-last" of each dataChanged of a spy, in order.
QStringList ranges(const QSignalSpy& spy)
{
    QStringList list;
    for (const QList<QVariant>& arguments : spy) {
        list << QStringLiteral("%1-%2")
                    .arg(arguments.at(0).toModelIndex().row())
                    .arg(arguments.at(1).toModelIndex().row());
    }
    return list;
}

} // namespace

class tst_MailTableModel : public QObject
{
    Q_OBJECT

private:
    FreshDatabase m_db;
    std::unique_ptr<Kestrune::Environment::XIMSSAgent> m_agent;
    MailManager* m_manager = nullptr; ///< the agent's plug-in

    /// Stores @p count messages (numbers 1..count) and returns them.
    MailDbProvider::Mails fill(int count)
    {
        MailDbProvider table(m_db.db);
        MailDbProvider::Mails mails;
        for (int number = 1; number <= count; ++number) {
            mails << message(number);
        }
        if (!table.insert(mails)) {
            qFatal("insert failed");
        }
        return mails;
    }

    MailTableModel* selectedModel(const std::function<void(MailTableModel&)>& configure = {})
    {
        auto* model = MailTableModel::createMailTableModel(m_agent.get(), this);
        if (configure) {
            configure(*model);
            QSignalSpy finished(model, &MailTableModel::selectFinished);
            model->select();
            [&] { QVERIFY(finished.wait(10000)); }();
        } else {
            QSignalSpy finished(model, &MailTableModel::selectFinished);
            [&] { QVERIFY(finished.wait(10000)); }();
        }
        return model;
    }

    /// Reads the rows so that their pages load, and waits for every page.
    void loadRows(MailTableModel* model, const QList<int>& rows)
    {
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        for (int row : rows) {
            model->fetchEmail(model->index(row, 0));
            QTRY_VERIFY_WITH_TIMEOUT(!model->fetchEmail(model->index(row, 0)).isNull(), 10000);
        }
    }

    /// The subjects of the folder as the stored list orders them.
    QStringList storedOrder(const QString& orderBy)
    {
        QStringList list;
        for (const QVariant& subject : DatabaseTest::column(m_db.db,
                 QStringLiteral("SELECT coalesce(Subject, '') FROM Mails WHERE Mailbox = 'INBOX' ORDER BY %1, IID ASC;")
                     .arg(orderBy))) {
            list << subject.toString();
        }
        return list;
    }

    /// Every row's subject once all pages are read ("-" for a row that stays empty).
    QStringList allSubjects(MailTableModel* model)
    {
        QList<int> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            rows << row;
        }
        loadRows(model, rows);
        QStringList list;
        for (const QString& subject : subjectsOf(model, rows)) {
            list << (subject == QLatin1String("No Subject specified") ? QString() : subject);
        }
        return list;
    }

    QStringList subjectsOf(MailTableModel* model, const QList<int>& rows)
    {
        QStringList list;
        for (int row : rows) {
            const auto email = model->fetchEmail(model->index(row, 0));
            list << (email ? email->getSubject() : QStringLiteral("-"));
        }
        return list;
    }

private Q_SLOTS:
    void init()
    {
        qRegisterMetaType<QSharedPointer<EMail>>();
        m_db.open(QStringLiteral("mail"), QStringLiteral("QSQLITE_ENABLE_REGEXP"));
        QVERIFY(MailDbProvider(m_db.db).prepare());
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setUserName(QStringLiteral("me@x.org"));
        m_agent = std::make_unique<Kestrune::Environment::XIMSSAgent>(info);
        m_agent->attachPlugin(new MailManager(m_agent.get()));
        m_manager = m_agent->getPlugin<MailManager>();
        m_manager->setDbEngine(m_db.db);
        EmailLocalStorageSystem::instance()->database();
    }

    void cleanup()
    {
        qDeleteAll(findChildren<MailTableModel*>(QString(), Qt::FindDirectChildrenOnly));
        QCoreApplication::processEvents();
        m_manager = nullptr;
        m_agent.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("local_mail"));
        m_db.close();
    }

    void pagingWindows()
    {
        fill(1000);
        MailTableModel* model = selectedModel();
        QCOMPARE(model->rowCount(), 1000);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        // Given 1000 rows, the first 100 read with the count, reading row 320 loads 270..369,
        // twice asked, once loaded.
        QVERIFY(model->fetchEmail(model->index(320, 0)).isNull());
        QVERIFY(model->fetchEmail(model->index(320, 0)).isNull());
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
        QTest::qWait(50); // proves that the page is loaded once: no second change follows
        QCOMPARE(ranges(changed), QStringList { "270-369" });
        // Row 130 starts its own page (the 50 rows above it are loaded); row 910 starts 50 rows
        // earlier.
        model->fetchEmail(model->index(130, 0));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 10000);
        model->fetchEmail(model->index(910, 0));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 10000);
        // With 860..959 loaded, row 960 loads the last 40 rows.
        model->fetchEmail(model->index(960, 0));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 4, 10000);
        QCOMPARE(ranges(changed), (QStringList { "270-369", "130-229", "860-959", "960-999" }));
        // Ascending date order: row r holds message r + 1.
        QCOMPARE(subjectsOf(model, { 0, 130, 369, 999 }),
            (QStringList { "Message 0001", "Message 0131", "Message 0370", "Message 1000" }));
        QVERIFY(subjectsOf(model, { 120 }) == QStringList { "-" });
    }

    // The list's first page is read with its count: once the selection has finished, the top
    // rows hold their messages without a read of their own, in the list's order and under its
    // filter, whether the page holds the whole list (which then needs no count) or not.
    void theFirstPageComesWithTheCount_data()
    {
        QTest::addColumn<int>("messages");
        QTest::newRow("empty folder") << 0;
        QTest::newRow("one message") << 1;
        QTest::newRow("one short of a page") << 99;
        QTest::newRow("a full page") << 100;
        QTest::newRow("one past a page") << 101;
        QTest::newRow("several pages") << 250;
    }
    void theFirstPageComesWithTheCount()
    {
        QFETCH(int, messages);
        fill(messages);
        // Newer messages in another folder, which the folder's filter leaves out.
        MailDbProvider table(m_db.db);
        MailDbProvider::Mails others;
        for (int number = 1001; number <= 1005; ++number) {
            others << message(number, QStringLiteral("Other"));
        }
        QVERIFY(table.insert(others));
        MailTableModel* model = selectedModel([](MailTableModel& m) {
            m.setSort(MailTableModel::Date, Qt::DescendingOrder);
            m.setMailboxFilter(QStringLiteral("INBOX"));
        });
        QCOMPARE(model->rowCount(), messages);
        QCOMPARE(model->loadedRowCount(), qMin(messages, 100));
        const QStringList stored = storedOrder(QStringLiteral("Date DESC"));
        for (int row = 0; row < qMin(messages, 100); ++row) {
            const QSharedPointer<EMail> email
                = model->data(model->index(row, 0), MailTableModel::EmailRole).value<QSharedPointer<EMail>>();
            QVERIFY2(email, qPrintable(QString::number(row)));
            QCOMPARE(email->getSubject(), stored.at(row));
        }
        if (messages > 100) {
            QVERIFY(model->data(model->index(100, 0), MailTableModel::EmailRole).isNull());
        }
    }

    // A message announced while the list is counted makes the model count again: the
    // selection finishes once, after that count, with the message in the list and its top
    // rows read again (the model stays selecting in between, so that the page does not show
    // the count it drops).
    void aChangeWhileCountingFinishesTheSelectionOnceAfterTheRecount()
    {
        fill(5);
        MailTableModel* model = selectedModel();
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        QSignalSpy started(model, &MailTableModel::selectStarted);
        model->select();
        MailDbProvider table(m_db.db);
        const QSharedPointer<EMail> added = message(6);
        QVERIFY(table.insert(added));
        Q_EMIT m_manager->emailAdded(added);
        QVERIFY(model->isSelected());
        QVERIFY(finished.wait(10000));
        QCOMPARE(model->rowCount(), 6);
        QVERIFY(!model->isSelected());
        QCOMPARE(model->loadedRowCount(), 6);
        QTest::qWait(50); // proves that no second finish follows
        QCOMPARE(finished.count(), 1);
        QCOMPARE(started.count(), 1);
    }

    void sortOrders()
    {
        fill(30);
        MailTableModel* model
            = selectedModel([](MailTableModel& m) { m.setSort(MailTableModel::Date, Qt::DescendingOrder); });
        loadRows(model, { 0 });
        QCOMPARE(subjectsOf(model, { 0, 29 }), (QStringList { "Message 0030", "Message 0001" }));
        // Ascending by Unread puts the unseen (even) messages first.
        model->setSort(MailTableModel::Unread, Qt::AscendingOrder);
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        model->select();
        QVERIFY(finished.wait(10000));
        loadRows(model, { 0 });
        QCOMPARE(subjectsOf(model, { 0, 14, 15 }), (QStringList { "Message 0002", "Message 0030", "Message 0001" }));
        QCOMPARE(model->matchEmail(model->fetchEmail(model->index(15, 0))->getIID()).row(), 15);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("subjects");
        QTest::newRow("percent is literal") << "50%" << int(MailTableModel::FindSubject) << QStringList { "50% off" };
        QTest::newRow("underscore is literal") << "a_b" << int(MailTableModel::FindSubject) << QStringList { "a_b" };
        QTest::newRow("slash is literal") << "x/y" << int(MailTableModel::FindSubject) << QStringList { "x/y" };
        QTest::newRow("no column flag searches all") << "PREVIEW OF" << 0 << QStringList { "a_b" };
        QTest::newRow("sender") << "carol" << int(MailTableModel::FindFrom) << QStringList { "x/y" };
        QTest::newRow("attachment name with brackets")
            << "(1).pdf" << int(MailTableModel::FindAttachments) << QStringList { "500 off" };
        QTest::newRow("attachment and subject both")
            << "pdf" << int(MailTableModel::FindAttachments | MailTableModel::FindSubject) << QStringList();
        QTest::newRow("lower Cyrillic finds upper")
            << "привет" << int(MailTableModel::FindSubject) << QStringList { "Привет, Ølstad" };
        QTest::newRow("upper Cyrillic finds lower")
            << "ЁЛКА" << int(MailTableModel::FindSubject) << QStringList { "ёлка" };
        QTest::newRow("o with stroke in either case")
            << "ølstad" << int(MailTableModel::FindSubject) << QStringList { "Привет, Ølstad" };
        QTest::newRow("Greek sender name") << "σοφία" << int(MailTableModel::FindFrom) << QStringList { "xy" };
        QTest::newRow("attachment name in another case")
            << "REPORT (1)" << int(MailTableModel::FindAttachments) << QStringList { "500 off" };
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(QStringList, subjects);
        MailDbProvider table(m_db.db);
        const QStringList all { "50% off", "500 off", "a_b", "axb", "x/y", "xy", "Привет, Ølstad", "ёлка" };
        for (int i = 0; i < all.size(); ++i) {
            auto email = message(i + 1);
            email->setSubject(all.at(i));
            if (all.at(i) == QLatin1String("a_b")) {
                email->setPlainText(QStringLiteral("Preview of a_b"));
            }
            if (all.at(i) == QLatin1String("x/y")) {
                email->setFrom(QStringLiteral("c@x.org"), QStringLiteral("Carol"));
            }
            if (all.at(i) == QLatin1String("xy")) {
                email->setFrom(QStringLiteral("s@x.org"), QStringLiteral("ΣΟΦΊΑ Π."));
            }
            if (all.at(i) == QLatin1String("500 off")) {
                email->setFiles({ qMakePair(
                    QStringLiteral("report (1).pdf"), MIME::asFile(QString(), QStringLiteral("report (1).pdf"))) });
            }
            QVERIFY(table.insert(email));
        }
        MailTableModel* model = selectedModel([&](MailTableModel& m) {
            m.setFindString(text, MailTableModel::EmailFindFlags(flags));
            m.setSort(MailTableModel::Subject, Qt::AscendingOrder);
        });
        QCOMPARE(model->rowCount(), subjects.size());
        if (!subjects.isEmpty()) {
            loadRows(model, { 0 });
        }
        QStringList found;
        for (int row = 0; row < model->rowCount(); ++row) {
            found << model->fetchEmail(model->index(row, 0))->getSubject();
        }
        QCOMPARE(found, subjects);
    }

    void filters()
    {
        MailDbProvider::Mails mails = fill(10);
        MailTableModel* model
            = selectedModel([](MailTableModel& m) { m.setFlag(MailTableModel::FilterFlagUnseen, true); });
        QCOMPARE(model->rowCount(), 5);
        // A range with a begin and no end keeps everything from the begin on.
        model->setFlags({});
        model->setDateTimeRange(QDateTimeRange(kBase.addSecs(60 * 8), QDateTime()));
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        model->select();
        QVERIFY(finished.wait(10000));
        QCOMPARE(model->rowCount(), 3);
        // An empty search with FindEverywhere stays in the folder.
        model->setDateTimeRange(QDateTimeRange());
        model->setMailboxFilter(QStringLiteral("Other"));
        model->setFindString(QString(), MailTableModel::FindEverywhere);
        QVERIFY(!(model->findFlags() & MailTableModel::FindEverywhere));
        model->select();
        QVERIFY(finished.wait(10000));
        QCOMPARE(model->rowCount(), 0);
    }

    // Announced messages are checked against the filter on their own values where the
    // filter allows it; that check and the statement it stands in for agree on every case.
    void filterCheckOnValuesAgreesWithTheStatement_data()
    {
        QTest::addColumn<QString>("mailbox");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("find");
        QTest::addColumn<QString>("text");
        QTest::newRow("folder") << "INBOX" << 0 << 0 << "";
        QTest::newRow("other folder") << "Other" << 0 << 0 << "";
        QTest::newRow("no folder") << "" << 0 << 0 << "";
        QTest::newRow("priority") << "INBOX" << int(MailTableModel::FilterFlagPriority) << 0 << "";
        QTest::newRow("priority, no folder") << "" << int(MailTableModel::FilterFlagPriority) << 0 << "";
        QTest::newRow("unseen (statement)") << "INBOX" << int(MailTableModel::FilterFlagUnseen) << 0 << "";
        QTest::newRow("search everywhere (statement)")
            << "INBOX" << 0 << int(MailTableModel::FindEverywhere | MailTableModel::FindSubject) << "message";
    }
    void filterCheckOnValuesAgreesWithTheStatement()
    {
        QFETCH(QString, mailbox);
        QFETCH(int, flags);
        QFETCH(int, find);
        QFETCH(QString, text);
        MailTableModel* model = selectedModel([&](MailTableModel& m) {
            m.setMailboxFilter(mailbox);
            m.setFlags(MailTableModel::EmailFilterFlags(flags));
            m.setFindString(text, MailTableModel::EmailFindFlags(find));
        });
        MailViewDbProvider statement(ELS::Helpers::databasePath(), m_db.db);
        QVERIFY(statement.prepare());
        QString where;
        QList<QVariant> values;
        model->createFilterStringWithValues(where, values);
        const struct
        {
            const char* name;
            QString mailbox;
            int priority;
        } cases[] = {
            { "inbox", QStringLiteral("INBOX"), 0 },
            { "inbox, priority", QStringLiteral("INBOX"), 1 },
            { "folder in another case", QStringLiteral("inbox"), 1 },
            { "other folder, priority", QStringLiteral("Other"), 5 },
            { "folder with a trailing blank", QStringLiteral("INBOX "), 0 },
            { "empty folder name", QLatin1String(""), 1 },
            { "no folder name", QString(), 1 },
        };
        for (const auto& sample : cases) {
            auto email = message(7, sample.mailbox);
            email->setPriority(sample.priority);
            const bool expected = statement.matches(email, where, values);
            QVERIFY2(!statement.isError(), sample.name);
            QVERIFY2(model->checkEmailByFilter(email) == expected, sample.name);
        }
    }

    void liveUpdatesWhilePaged()
    {
        fill(300);
        MailTableModel* model = selectedModel([](MailTableModel& m) {
            m.setSort(MailTableModel::Date, Qt::DescendingOrder);
            m.setMailboxFilter(QStringLiteral("INBOX"));
        });
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        loadRows(model, { 0 });
        QCOMPARE(model->rowCount(), 300);

        // Given a new message later than every loaded one, it is inserted as row 0 and shows
        // at once, without a page read for it.
        MailDbProvider table(m_db.db);
        auto newest = message(5000);
        QVERIFY(table.insert(newest));
        Q_EMIT m_manager->emailAdded(newest);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 301, 10000);
        QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
        QCOMPARE(model->data(model->index(0, MailTableModel::From)).toString(), QStringLiteral("u5000@x.org"));
        QCOMPARE(subjectsOf(model, { 0, 1 }), (QStringList { "Message 5000", "Message 0300" }));

        // A message of another folder is not inserted.
        Q_EMIT m_manager->emailAdded(message(6000, QStringLiteral("Other")));
        QTest::qWait(50); // proves that no row is inserted later
        QCOMPARE(model->rowCount(), 301);

        // Removing a loaded message drops its row; one never loaded drops a row not read yet.
        auto loaded = model->fetchEmail(model->index(1, 0));
        Q_EMIT m_manager->emailRemoved(loaded);
        QCOMPARE(model->rowCount(), 300);
        QCOMPARE(subjectsOf(model, { 1 }), QStringList { "Message 0299" });
        Q_EMIT m_manager->emailRemoved(message(1));
        QCOMPARE(model->rowCount(), 299);
        Q_EMIT m_manager->emailRemoved(message(2, QStringLiteral("Other")));
        QCOMPARE(model->rowCount(), 299);

        // An update without details refreshes the headers of the loaded row.
        auto changed = QSharedPointer<EMail>::create(*model->fetchEmail(model->index(0, 0)));
        changed->setSubject(QStringLiteral("Renamed"));
        QSignalSpy rowChanged(model, &QAbstractItemModel::dataChanged);
        Q_EMIT m_manager->emailUpdated(changed);
        QCOMPARE(rowChanged.count(), 1);
        QCOMPARE(model->data(model->index(0, MailTableModel::Subject)).toString(), QStringLiteral("Renamed"));
    }

    // A changed message joins or leaves a filtered list as its flags now say, whether its
    // row was read or not, and takes its new place in a list sorted by a flag; the list
    // then holds what the stored list holds.
    void updatesFollowTheFilterAndTheOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QList<int>>("changed"); ///< numbers of the messages whose flags flip
        const QString favourite = QStringLiteral("instr(',' || coalesce(Flags, '') || ',', ',Flagged,') > 0");
        const QString unseen = QStringLiteral("instr(',' || coalesce(Flags, '') || ',', ',Seen,') = 0");
        QTest::newRow("favourites, every row read")
            << 12 << int(MailTableModel::FilterFlagFavorite) << int(MailTableModel::Date) << "Date ASC" << favourite
            << QList<int> { 5, 3, 8 };
        QTest::newRow("favourites, rows not read yet")
            << 400 << int(MailTableModel::FilterFlagFavorite) << int(MailTableModel::Date) << "Date ASC" << favourite
            << QList<int> { 350, 3, 300, 399, 120 };
        QTest::newRow("unread, rows not read yet")
            << 400 << int(MailTableModel::FilterFlagUnseen) << int(MailTableModel::Date) << "Date ASC" << unseen
            << QList<int> { 380, 2, 7 };
        QTest::newRow("sorted by unread") << 30 << 0 << int(MailTableModel::Unread)
                                          << "(Flags IS NULL OR instr(',' || Flags || ',', ',Seen,') = 0) DESC"
                                          << QStringLiteral("1") << QList<int> { 4, 9, 30 };
    }
    void updatesFollowTheFilterAndTheOrder()
    {
        QFETCH(int, count);
        QFETCH(int, filter);
        QFETCH(int, sort);
        QFETCH(QString, orderBy);
        QFETCH(QString, condition);
        QFETCH(QList<int>, changed);
        MailDbProvider table(m_db.db);
        MailDbProvider::Mails mails;
        for (int number = 1; number <= count; ++number) {
            auto email = message(number);
            // Every third message is a favourite; odd ones are read.
            email->setFlagsString(QStringList {
                number % 2 ? QStringLiteral("Seen") : QString(), number % 3 ? QString() : QStringLiteral("Flagged") }
                                      .join(QLatin1Char(','))
                                      .remove(QRegularExpression(QStringLiteral("^,|,$"))));
            mails << email;
        }
        QVERIFY(table.insert(mails));
        MailTableModel* model = selectedModel([&](MailTableModel& m) {
            m.setFlags(MailTableModel::EmailFilterFlags(filter));
            m.setSort(MailTableModel::Column(sort), Qt::AscendingOrder);
            m.setMailboxFilter(QStringLiteral("INBOX"));
        });
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        loadRows(model, { 0 });
        const auto stored = [&]() {
            QStringList list;
            for (const QVariant& subject : DatabaseTest::column(m_db.db,
                     QStringLiteral("SELECT Subject FROM Mails WHERE Mailbox = 'INBOX' AND %1 ORDER BY %2, IID ASC;")
                         .arg(condition, orderBy))) {
                list << subject.toString();
            }
            return list;
        };
        for (int number : changed) {
            // The mail service stores the change, then announces it with a fresh copy.
            auto fresh = QSharedPointer<EMail>::create(*mails.at(number - 1));
            const bool favourite = filter != MailTableModel::FilterFlagUnseen && sort != MailTableModel::Unread;
            const EMailFlag flag = favourite ? EMailFlag::Flagged : EMailFlag::Seen;
            fresh->setFlags(fresh->getFlags() ^ EMailFlags(flag));
            QVERIFY(table.update(fresh));
            *mails[number - 1] = *fresh;
            Q_EMIT m_manager->emailUpdated(fresh);
            QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), stored().size(), 10000);
        }
        QCOMPARE(allSubjects(model), stored());
    }

    // Pages are read from a loaded neighbour or the nearer end of the list: in any
    // order of reading, every row holds what the stored list has at that place, also
    // across rows without a sort value (SQLite sorts NULL first).
    void pagesMatchTheStoredOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<QList<int>>("reads");
        const QList<int> scattered { 400, 120, 0, 260, 449, 60, 330, 199 };
        const QList<int> upwards { 449, 390, 340, 290, 240, 190, 140, 90, 40, 0 };
        QTest::newRow("date ascending, scattered")
            << int(MailTableModel::Date) << int(Qt::AscendingOrder) << "Date ASC" << scattered;
        QTest::newRow("date descending, scattered")
            << int(MailTableModel::Date) << int(Qt::DescendingOrder) << "Date DESC" << scattered;
        QTest::newRow("date descending, from the end upwards")
            << int(MailTableModel::Date) << int(Qt::DescendingOrder) << "Date DESC" << upwards;
        QTest::newRow("subject with empty ones, ascending")
            << int(MailTableModel::Subject) << int(Qt::AscendingOrder) << "Subject ASC" << scattered;
        QTest::newRow("subject with empty ones, descending, upwards")
            << int(MailTableModel::Subject) << int(Qt::DescendingOrder) << "Subject DESC" << upwards;
        QTest::newRow("unread first, many equal values")
            << int(MailTableModel::Unread) << int(Qt::AscendingOrder)
            << "(Flags IS NULL OR instr(',' || Flags || ',', ',Seen,') = 0) DESC" << scattered;
        QTest::newRow("sender") << int(MailTableModel::From) << int(Qt::DescendingOrder)
                                << "(coalesce(FromReal, '') || ' ' || coalesce(\"From\", '')) DESC" << upwards;
    }
    void pagesMatchTheStoredOrder()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QString, orderBy);
        QFETCH(QList<int>, reads);
        MailDbProvider table(m_db.db);
        MailDbProvider::Mails mails;
        for (int number = 1; number <= 450; ++number) {
            auto email = message(number);
            // Subjects and dates repeat, so that the local id decides between equals;
            // every seventh message has no subject at all.
            email->setSubject(number % 7 ? QStringLiteral("Topic %1").arg(number % 13) : QString());
            email->setDateTime(kBase.addSecs(60 * (number % 97)));
            email->setFrom(QStringLiteral("u%1@x.org").arg(number % 11), number % 3 ? QStringLiteral("N") : QString());
            mails << email;
        }
        QVERIFY(table.insert(mails));
        QCOMPARE(DatabaseTest::column(m_db.db, QStringLiteral("SELECT count() FROM Mails WHERE Subject IS NULL;")),
            QVariantList { 64 });
        MailTableModel* model = selectedModel([&](MailTableModel& m) {
            m.setSort(MailTableModel::Column(column), Qt::SortOrder(order));
            m.setMailboxFilter(QStringLiteral("INBOX"));
        });
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        loadRows(model, reads);
        QCOMPARE(allSubjects(model), storedOrder(orderBy));
    }

    // A sync announces messages one by one; they are placed together, each where the
    // stored list has it, whether it belongs among loaded rows, empty ones or at the end.
    void addedMessagesArePlacedTogether_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("date descending") << int(Qt::DescendingOrder) << "Date DESC";
        QTest::newRow("date ascending") << int(Qt::AscendingOrder) << "Date ASC";
    }
    void addedMessagesArePlacedTogether()
    {
        QFETCH(int, order);
        QFETCH(QString, orderBy);
        fill(300);
        MailTableModel* model = selectedModel([&](MailTableModel& m) {
            m.setSort(MailTableModel::Date, Qt::SortOrder(order));
            m.setMailboxFilter(QStringLiteral("INBOX"));
        });
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        loadRows(model, { 0, 250 });
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);

        // Given 40 new messages: the newest of all, ones between loaded rows, ones among
        // rows never read, and one removed again before it was placed.
        MailDbProvider table(m_db.db);
        MailDbProvider::Mails added;
        for (int number = 1; number <= 40; ++number) {
            auto email = message(1000 + number);
            email->setSubject(QStringLiteral("New %1").arg(number, 2, 10, QLatin1Char('0')));
            email->setDateTime(number <= 10 ? kBase.addSecs(60 * (400 + number)) : kBase.addSecs(60 * number * 7 + 30));
            added << email;
        }
        QVERIFY(table.insert(added));
        QVERIFY(table.remove(added.last()));
        for (const QSharedPointer<EMail>& email : qAsConst(added)) {
            Q_EMIT m_manager->emailAdded(email);
        }
        Q_EMIT m_manager->emailRemoved(added.last());
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 339, 10000);
        // The neighbours went in as runs, not one signal per message.
        QVERIFY2(inserted.count() < 39, qPrintable(QString::number(inserted.count())));
        QCOMPARE(allSubjects(model), storedOrder(orderBy));
    }

    // Messages that belong at either end of the list are found by its reading from that end:
    // those from the bottom are numbered from the list's length, and every one lands where the
    // stored list has it.
    void messagesAddedAtBothEndsLandWhereTheStoredListHasThem()
    {
        fill(300);
        MailTableModel* model = selectedModel([](MailTableModel& m) {
            m.setSort(MailTableModel::Date, Qt::AscendingOrder);
            m.setMailboxFilter(QStringLiteral("INBOX"));
        });
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        loadRows(model, { 150, 299 });
        MailDbProvider table(m_db.db);
        MailDbProvider::Mails added;
        for (int number = 1; number <= 6; ++number) {
            auto email = message(1000 + number);
            email->setSubject(QStringLiteral("Edge %1").arg(number));
            // Three older than every message, three newer.
            email->setDateTime(number <= 3 ? kBase.addSecs(-60 * number) : kBase.addSecs(60 * (400 + number)));
            added << email;
        }
        QVERIFY(table.insert(added));
        Q_EMIT m_manager->emailListAdded(added);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 306, 10000);
        QCOMPARE(subjectsOf(model, { 0, 2, 303, 305 }), (QStringList { "Edge 3", "Edge 1", "Edge 4", "Edge 6" }));
        QCOMPARE(allSubjects(model), storedOrder(QStringLiteral("Date ASC")));
    }

    // A folder scrolled end to end keeps a bounded number of rows with their message: the
    // rows far from the page read last are emptied and read again, in the stored order, when
    // a view comes back to them. Messages a sync places are held within the same bound.
    void loadedRowsStayBoundedAcrossAScrollAndASync()
    {
        fill(700);
        MailTableModel* model = selectedModel([](MailTableModel& m) {
            m.setSort(MailTableModel::Date, Qt::DescendingOrder);
            m.setMailboxFilter(QStringLiteral("INBOX"));
            m.setLoadedRowsLimit(250);
        });
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList stored = storedOrder(QStringLiteral("Date DESC"));
        const auto readInOrder = [&](const QList<int>& rows) {
            QStringList subjects;
            int most = 0;
            for (int row : rows) {
                loadRows(model, { row });
                subjects << model->fetchEmail(model->index(row, 0))->getSubject();
                most = qMax(most, model->loadedRowCount());
            }
            return qMakePair(subjects, most);
        };
        QList<int> down;
        for (int row = 0; row < 700; ++row) {
            down << row;
        }
        const auto scrolled = readInOrder(down);
        QCOMPARE(scrolled.first, stored);
        QVERIFY2(scrolled.second <= 250, qPrintable(QString::number(scrolled.second)));
        // The middle was emptied on the way down (the model tester reads row 0 after every
        // change, so the top comes back) and reads again as stored.
        QVERIFY(model->loadedRowCount() <= 250);
        QVERIFY(model->data(model->index(350, 0), MailTableModel::EmailRole).isNull());
        QCOMPARE(readInOrder({ 0, 1, 350 }).first, (QStringList { stored.at(0), stored.at(1), stored.at(350) }));

        MailDbProvider table(m_db.db);
        MailDbProvider::Mails added;
        for (int number = 1001; number <= 1400; ++number) {
            added << message(number);
        }
        QVERIFY(table.insert(added));
        Q_EMIT m_manager->emailListAdded(added);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 1100, 10000);
        QVERIFY2(model->loadedRowCount() <= 250, qPrintable(QString::number(model->loadedRowCount())));
        QCOMPARE(readInOrder({ 0, 399, 400, 1099 }).first,
            (QStringList { "Message 1400", "Message 1001", stored.at(0), stored.at(699) }));
    }

    // A message removed from a row emptied again leaves one of the empty rows where its order
    // puts it: the rows still shown keep their messages in the stored order.
    void aMessageRemovedFromAnEmptiedRowKeepsTheShownRowsInOrder()
    {
        const MailDbProvider::Mails mails = fill(700);
        MailTableModel* model = selectedModel([](MailTableModel& m) {
            m.setSort(MailTableModel::Date, Qt::DescendingOrder);
            m.setMailboxFilter(QStringLiteral("INBOX"));
            m.setLoadedRowsLimit(250);
        });
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int row = 0; row <= 450; ++row) {
            loadRows(model, { row });
        }
        // Given the shown rows 400-450 and the emptied row 200 (message 500, newest first).
        QVERIFY(model->data(model->index(200, 0), MailTableModel::EmailRole).isNull());
        MailDbProvider table(m_db.db);
        QVERIFY(table.remove(mails.at(499)));
        Q_EMIT m_manager->emailRemoved(mails.at(499));
        QCOMPARE(model->rowCount(), 699);
        const QStringList stored = storedOrder(QStringLiteral("Date DESC"));
        for (int row = 400; row <= 450; ++row) {
            const auto email = model->fetchEmail(model->index(row, 0));
            QVERIFY2(email, qPrintable(QString::number(row)));
            QCOMPARE(email->getSubject(), stored.at(row));
        }
    }

    void aSyncsRowsShowBeforeItEnds()
    {
        // A first sync stores the folder window by window, newest first, and announces each
        // window as it goes. Each window's rows show their messages as soon as they are
        // placed, and stay shown while the next windows arrive.
        MailTableModel* model = selectedModel([](MailTableModel& m) {
            m.setSort(MailTableModel::Date, Qt::DescendingOrder);
            m.setMailboxFilter(QStringLiteral("INBOX"));
        });
        QCOMPARE(model->rowCount(), 0);
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        int emptyWhenInserted = 0;
        connect(model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex&, int first, int last) {
            for (int row = first; row <= last; ++row) {
                if (model->data(model->index(row, 0), MailTableModel::EmailRole).isNull()) {
                    ++emptyWhenInserted;
                }
            }
        });
        MailDbProvider table(m_db.db);
        constexpr int windows = 3;
        constexpr int perWindow = 50;
        for (int window = 0; window < windows; ++window) {
            MailDbProvider::Mails mails;
            for (int i = 0; i < perWindow; ++i) {
                mails << message((windows - window) * perWindow - i);
            }
            QVERIFY(table.insert(mails));
            Q_EMIT m_manager->emailListAdded(mails);
            QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), (window + 1) * perWindow, 10000);
            // The sync has not ended, yet every row placed so far shows its message.
            for (int row = 0; row < model->rowCount(); ++row) {
                QVERIFY2(model->fetchEmail(model->index(row, 0)), qPrintable(QString::number(row)));
            }
            QCOMPARE(model->data(model->index(0, MailTableModel::Subject)).toString(), QStringLiteral("Message 0150"));
        }
        QCOMPARE(emptyWhenInserted, 0);
        QCOMPARE(subjectsOf(model, { 0, 49, 50, 149 }),
            (QStringList { "Message 0150", "Message 0101", "Message 0100", "Message 0001" }));
        QCOMPARE(allSubjects(model), storedOrder(QStringLiteral("Date DESC")));
    }

    void presentation()
    {
        MailDbProvider table(m_db.db);
        auto bare = message(1);
        bare->setTo(AddressCollection());
        bare->setFrom(Address(QLatin1String(""), QLatin1String("")));
        bare->setSubject(QString());
        bare->setFlagsString(QStringLiteral("Deleted"));
        bare->setDateTime(QDateTime::currentDateTime());
        QVERIFY(table.insert(bare));
        MailTableModel* model = selectedModel();
        loadRows(model, { 0 });
        const auto text = [model](int column) { return model->data(model->index(0, column)).toString(); };
        QCOMPARE(text(MailTableModel::From), QStringLiteral("No Sender specified"));
        QCOMPARE(text(MailTableModel::To), QStringLiteral("No Recipient specified"));
        QCOMPARE(text(MailTableModel::Subject), QStringLiteral("No Subject specified"));
        QCOMPARE(text(MailTableModel::Date), bare->dateTime().toString(QStringLiteral("hh:mm")));
        QVERIFY(model->data(model->index(0, MailTableModel::Subject), Qt::FontRole).value<QFont>().strikeOut());
        QVERIFY(!model->data(model->index(0, MailTableModel::Date), Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(model->data(model->index(0, MailTableModel::Date), Qt::TextAlignmentRole).toInt(), 130);
        QCOMPARE(model->headerData(MailTableModel::Subject, Qt::Horizontal).toString(), QStringLiteral("Subject"));
        QVERIFY(!model->headerData(MailTableModel::Unread, Qt::Horizontal).isValid());
        QVERIFY(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsDragEnabled));
    }

    void storedDetailsAreReadAndParsedOnAWorker()
    {
        // Message 1 has its details stored; message 2 has none.
        const QString details
            = QStringLiteral("<EMAIL><From realName=\"Ann\">ann@x.org</From><To>me@x.org</To><Subject>Stored</Subject>"
                             "<Content-Type>multipart/mixed</Content-Type><MIME type=\"multipart\" subtype=\"mixed\">"
                             "<MIME type=\"text\" subtype=\"html\">&lt;p&gt;Body&lt;/p&gt;</MIME>"
                             "<MIME type=\"application\" subtype=\"pdf\" disposition=\"attachment\" "
                             "Disposition-filename=\"report.pdf\" partID=\"2\">JVBERi0=</MIME></MIME></EMAIL>");
        MailDbProvider table(m_db.db);
        auto stored = message(1);
        QVERIFY(table.insert(stored));
        stored->setDetails(details);
        QVERIFY(table.updateDetails(stored));
        QVERIFY(table.insert(message(2)));
        MailTableModel* model
            = selectedModel([](MailTableModel& m) { m.setSort(MailTableModel::Date, Qt::AscendingOrder); });
        loadRows(model, { 0, 1 });
        QSignalSpy loaded(model, &MailTableModel::detailsLoaded);

        // The row's message comes back at once, still without its details: nothing was read
        // or parsed on this thread.
        const auto email = model->fetchEmailForReading(model->index(0, 0));
        QVERIFY(email);
        QVERIFY(email->getDetails().isEmpty());
        QVERIFY(email->getMIME().isEmpty());
        QVERIFY(model->isLoadingDetails(email));
        // A flag set meanwhile is not undone by the parsed copy.
        email->addFlag(EMailFlag::Flagged);
        // Asking again starts no second read.
        QCOMPARE(model->fetchEmailForReading(model->index(0, 0)), email);

        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().value<QSharedPointer<EMail>>(), email);
        QVERIFY(!model->isLoadingDetails(email));
        QCOMPARE(email->getDetails(), details);
        QCOMPARE(email->getMIME().size(), 1);
        QCOMPARE(email->getFiles().size(), 1);
        QCOMPARE(email->getFiles().first().first, QStringLiteral("report.pdf"));
        QVERIFY(email->isFlagged());
        // Read once: the message now has them.
        QCOMPARE(model->fetchEmailForReading(model->index(0, 0)), email);
        QVERIFY(!model->isLoadingDetails(email));

        // Nothing stored: the read still ends, and the message stays without details.
        const auto bare = model->fetchEmailForReading(model->index(1, 0));
        QVERIFY(bare);
        QVERIFY(model->isLoadingDetails(bare));
        QVERIFY(loaded.wait(10000));
        QCOMPARE(loaded.last().first().value<QSharedPointer<EMail>>(), bare);
        QVERIFY(bare->getDetails().isEmpty());
        QVERIFY(!model->isLoadingDetails(bare));
    }

    void dragCarriesNoSessionUrl()
    {
        fill(3);
        MailTableModel* model = selectedModel();
        loadRows(model, { 0 });
        std::unique_ptr<QMimeData> data(
            model->mimeData({ model->index(2, 0), model->index(0, 3), model->index(2, 1) }));
        QVERIFY(data->urls().isEmpty());
        MailDbProvider table(m_db.db);
        const auto emails = DecodeEmails(
            data->data(FormatToString(EmailFormat::Shallow)), EmailFormat::Shallow, table, QStringLiteral("me@x.org"));
        QCOMPARE(emails.size(), 2);
        QCOMPARE(emails.at(0)->getSubject(), QStringLiteral("Message 0003"));
        QCOMPARE(emails.at(1)->getSubject(), QStringLiteral("Message 0001"));
    }

    void inboxCounter()
    {
        MailTableModel* model = selectedModel();
        QSignalSpy requested(m_manager, &MailManager::inboxCountRequested);
        Q_EMIT m_manager->emailAdded(message(1, QStringLiteral("Inbox")));
        QCOMPARE(requested.count(), 0);
        Q_EMIT m_manager->emailUpdated(message(1, QStringLiteral("INBOX")));
        QCOMPARE(requested.count(), 1);
        Q_UNUSED(model);
    }

    void renamedFolderIsFollowed()
    {
        fill(2);
        MailTableModel* model = selectedModel([](MailTableModel& m) { m.setMailboxFilter(QStringLiteral("Old")); });
        QCOMPARE(model->rowCount(), 0);
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        Q_EMIT m_manager->mailboxRenamed(
            QSharedPointer<Mailbox>::create(QStringLiteral("INBOX")), QStringLiteral("Old"));
        QVERIFY(finished.wait(10000));
        QCOMPARE(model->emailFilterMailbox(), QStringLiteral("INBOX"));
        QCOMPARE(model->rowCount(), 2);
    }

    // Runs last: it leaves the archive as it found it, empty.
    void archivedMessagesJoinTheList()
    {
        fill(5);
        MailDbProvider archive(EmailLocalStorageSystem::instance()->database());
        QVERIFY(archive.prepare());
        auto archived = message(7, QStringLiteral("MRLN-LOCAL-MAILBOX/Archive"));
        archived->setSubject(QStringLiteral("Archived note"));
        archived->setDateTime(kBase.addSecs(-60));
        QVERIFY(archive.insert(archived));
        MailTableModel* model
            = selectedModel([](MailTableModel& m) { m.setSort(MailTableModel::Date, Qt::AscendingOrder); });
        QCOMPARE(model->rowCount(), 6);
        loadRows(model, { 0 });
        QCOMPARE(subjectsOf(model, { 0, 1 }), (QStringList { "Archived note", "Message 0001" }));
        model->setMailboxFilter(QStringLiteral("INBOX"));
        model->setFindString(QStringLiteral("note"), MailTableModel::FindSubject | MailTableModel::FindEverywhere);
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        model->select();
        QVERIFY(finished.wait(10000));
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->matchEmail(archived->getIID()).row(), 0);
        QVERIFY(archive.remove(archived));
    }
};

QTEST_MAIN(tst_MailTableModel)
#include "tst_mailtablemodel.moc"
