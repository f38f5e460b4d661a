// The message list against the loopback server: its accessors ask the server nothing, however
// many rows are read (a sorting proxy, a walk over every row); the rows its prefetcher is told
// are shown are asked for what they lack, each once while its answer is awaited.

#include "../../../Support/MailTestSupport.h"

#include "Mail/MailTableModel.h"
#include "Models/VisibleRowsPrefetcher.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlQuery>

using namespace MailTest;

namespace {

constexpr int kMessages = 8;

} // namespace

class tst_MailListPrefetch : public QObject
{
    Q_OBJECT

private:
    Fixture m_fixture;
    /// The stored messages' UIDs in the list's order (oldest first).
    QVector<int> m_uids;

    /// The list of the inbox, selected, every row loaded from the local store.
    std::unique_ptr<MailTableModel> loadedModel()
    {
        std::unique_ptr<MailTableModel> model(MailTableModel::createMailTableModel(m_fixture.agent.get(), nullptr));
        model->setMailboxFilter(QStringLiteral("INBOX"));
        QSignalSpy finished(model.get(), &MailTableModel::selectFinished);
        model->select();
        [&] { QVERIFY(finished.wait(10000)); }();
        const auto loaded = [&model]() {
            bool all = model->rowCount() == kMessages;
            for (int row = 0; row < model->rowCount(); ++row) {
                all = !model->fetchEmail(model->index(row, 0)).isNull() && all;
            }
            return all;
        };
        [&] { QTRY_VERIFY_WITH_TIMEOUT(loaded(), 10000); }();
        return model;
    }

    /// The header checks the server received for the message @p uid alone.
    int browses(int uid) const
    {
        int count = 0;
        for (const auto& request : m_fixture.server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() != QLatin1String("folderBrowse")) {
                    continue;
                }
                for (const auto& range : element.children()) {
                    count += range.name() == QLatin1String("UID")
                            && range.attribute(QStringLiteral("from")) == QString::number(uid)
                            && range.attribute(QStringLiteral("till")) == QString::number(uid)
                        ? 1
                        : 0;
                }
            }
        }
        return count;
    }

    /// "row:reads/browses" of every row: the server's text reads and header checks of the row's
    /// message.
    QString asked() const
    {
        QStringList rows;
        for (int row = 0; row < m_uids.size(); ++row) {
            rows << QStringLiteral("%1:%2/%3")
                        .arg(row)
                        .arg(m_fixture.requestCount(QStringLiteral("folderRead"), m_uids.at(row)))
                        .arg(browses(m_uids.at(row)));
        }
        return rows.join(QLatin1Char(' '));
    }

    /// asked() with @p counts for the rows it names and "0/0" for the others.
    static QString expected(const QMap<int, QString>& counts)
    {
        QStringList rows;
        for (int row = 0; row < kMessages; ++row) {
            rows << QStringLiteral("%1:%2").arg(row).arg(counts.value(row, QStringLiteral("0/0")));
        }
        return rows.join(QLatin1Char(' '));
    }

    /// Stored rows of the inbox: every one without its text, those of @p waiting with headers
    /// that wait to be confirmed, those of @p complete with their text.
    void storeRows(const QList<int>& waiting, const QList<int>& complete = {})
    {
        QSqlQuery query(m_fixture.mail);
        QVERIFY(query.exec(QStringLiteral("UPDATE Mails SET PlainText = '', Details = '', ObjectState = %1;")
                               .arg(int(ObjectState::osSynced))));
        for (int row : waiting) {
            QVERIFY(query.exec(QStringLiteral("UPDATE Mails SET ObjectState = %1 WHERE UID = %2;")
                                   .arg(int(ObjectState::osNeedSyncServer))
                                   .arg(m_uids.at(row))));
        }
        for (int row : complete) {
            QVERIFY(query.exec(
                QStringLiteral("UPDATE Mails SET PlainText = 'Hello.' WHERE UID = %1;").arg(m_uids.at(row))));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<QSharedPointer<EMail>>();
        QVERIFY(m_fixture.start());
        // The mail service takes each new message in when the server tells it of it.
        QSignalSpy takenIn(m_fixture.manager, &MailManager::emailUpdated);
        for (int number = 1; number <= kMessages; ++number) {
            Message message = fromBob(QStringLiteral("Message %1").arg(number));
            message.date = QDateTime(QDate(2016, 6, number), QTime(8, 0), Qt::UTC);
            const auto email = m_fixture.stored(message);
            QVERIFY(email);
            m_uids << email->uid();
        }
        // Once it has taken in every one and the server has nothing more in flight for her session,
        // the service asks nothing more of its own, and the tests start.
        QTRY_VERIFY_WITH_TIMEOUT(takenIn.size() >= kMessages, 10000);
        QVERIFY(m_fixture.server.server.waitSettled(
            MaerluneTest::scaledTimeout(10000), m_fixture.alice()->getConnectionInfo()->getSessionId()));
    }

    void init() { m_fixture.server.server.clearRequests(); }

    void readingEveryRowThroughTheModelAsksTheServerNothing()
    {
        // Given rows without their texts, two of them with headers waiting to be confirmed,
        storeRows({ 1, 4 });
        auto model = loadedModel();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // when a sorting proxy and a walk over every row read every cell in every role,
        QSortFilterProxyModel sorted;
        sorted.setSourceModel(model.get());
        sorted.sort(MailTableModel::Subject, Qt::DescendingOrder);
        QCOMPARE(sorted.index(0, MailTableModel::Subject).data().toString(), QStringLiteral("Message 8"));
        for (int row = 0; row < sorted.rowCount(); ++row) {
            for (int column = 0; column < sorted.columnCount(); ++column) {
                for (int role : { int(Qt::DisplayRole), int(Qt::FontRole), int(Qt::ForegroundRole),
                         int(MailTableModel::EmailRole), int(MailTableModel::EmailWithDetailsRole) }) {
                    sorted.index(row, column).data(role);
                }
            }
        }
        QVERIFY(model->prefetcher()->awaitedRows().isEmpty());
        // then no request goes out.
        QTest::qWait(200); // proves that nothing is sent afterwards either
        QCOMPARE(asked(), expected({}));
    }

    void theShownRowsAreAskedForWhatTheyLackOnceEach()
    {
        // Given rows without their texts, row 2 with headers waiting to be confirmed and row 5
        // complete,
        storeRows({ 2 }, { 5 });
        auto model = loadedModel();
        VisibleRowsPrefetcher* prefetcher = model->prefetcher();
        QSignalSpy started(prefetcher, &VisibleRowsPrefetcher::fetchStarted);
        // when rows 1, 2, 3 and 5 are shown, twice before any answer,
        QCOMPARE(prefetcher->prefetch({ 1, 2, 3, 5 }), 3);
        QCOMPARE(prefetcher->awaitedRows(), QVector<int>({ 1, 2, 3 }));
        QCOMPARE(prefetcher->prefetch({ 1, 2, 3, 5 }), 0);
        QCOMPARE(started.count(), 3);
        // then the server is asked for the texts of rows 1 and 3 and to confirm row 2;
        for (int row : { 1, 3 }) {
            QTRY_VERIFY_WITH_TIMEOUT(!model->fetchEmail(model->index(row, 0))->getPlainText().isEmpty(), 10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            model->fetchEmail(model->index(2, 0))->getObjectState() == ObjectState::osSynced, 10000);
        // shown again once the answers are in, only row 2 (now confirmed) still lacks its text
        // (which the mail service may have asked for itself on the confirmation);
        prefetcher->prefetch({ 1, 2, 3, 5 });
        QTRY_VERIFY_WITH_TIMEOUT(!model->fetchEmail(model->index(2, 0))->getPlainText().isEmpty(), 10000);
        // each of them was asked for once.
        QTest::qWait(200); // proves that nothing more is sent
        QCOMPARE(asked(), expected({ { 1, "1/0" }, { 2, "1/1" }, { 3, "1/0" } }));
    }
};

QTEST_MAIN(tst_MailListPrefetch)
#include "tst_maillistprefetch.moc"
