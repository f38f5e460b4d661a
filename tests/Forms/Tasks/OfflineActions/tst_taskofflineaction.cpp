// What every offline task action shares: its completion future, the failure it records and
// whether that failure lets it run again, the typed failures of server requests, and its log
// lines.

#include "Database/OfflineChangeReplay.h"
#include "Forms/Tasks/OfflineActions/ITaskOfflineAction.h"
#include "Forms/Tasks/OfflineActions/TaskExceptions.h"

#include <QRegularExpression>
#include <QTest>

using namespace TasksUi;

namespace {

// Drives the behaviour all offline task actions inherit, through a subclass whose own steps are
// empty, so that what the tests observe comes from the base class. A test records a failure with
// setException(), ends the run with finish(), then reads isFatal(), the journal row and the
// future, whose exception thrownClass() turns into a name. Recording a failure does not complete
// the future; finish(), reset() or destruction does. Expected log lines must be registered before
// the call that writes them. The tests build their own action or promise, so nothing carries over
// between them.
class RecordingAction : public ITaskOfflineAction
{
public:
    // The default must stay equal to Uuid below: expectFailureLines() builds its prefix from that
    // constant, and a differing action would write lines that match nothing registered.
    explicit RecordingAction(const QString& uuid = QStringLiteral("0b7c6a52-9d7e-4b43-8f55-2a1f3e8c4d10"))
        : ITaskOfflineAction(uuid, QStringLiteral("TasksUi::AcceptAction"))
    {
    }
    void exec() override { }
    void cancel() override { }
    void applyViewFirst() override { }
    void saveToDatabase() override { }
    void removeFromDatabase() override { }
};

/// The class of the failure a finished future throws, by the most derived class caught.
QString thrownClass(const QFuture<void>& future)
{
    // Handlers are tried in order, so the specific classes stand before XimssOperationException; a
    // base class listed first would take their exceptions and hide the distinction under test.
    try {
        // waitForFinished() is not const, hence the copy. Copies of a QFuture share one state, so
        // the copy rethrows the exception stored for the original.
        QFuture<void>(future).waitForFinished();
    } catch (const Exceptions::CalendarCancel::IllegalParameter&) {
        return QStringLiteral("CalendarCancel::IllegalParameter");
    } catch (const Exceptions::CalendarClose::CalendarIsNotOpen&) {
        return QStringLiteral("CalendarClose::CalendarIsNotOpen");
    } catch (const Exceptions::CalendarOpen::CalendarIsOpen&) {
        return QStringLiteral("CalendarOpen::CalendarIsOpen");
    } catch (const Exceptions::CalendarOpen::MailboxDoesNotExist&) {
        return QStringLiteral("CalendarOpen::MailboxDoesNotExist");
    } catch (const Exceptions::MailboxCreate::MailboxLimit&) {
        return QStringLiteral("MailboxCreate::MailboxLimit");
    } catch (const Exceptions::MailboxRemove::MailboxIsInUse&) {
        return QStringLiteral("MailboxRemove::MailboxIsInUse");
    } catch (const Exceptions::MailboxRename::MailboxIsInUse&) {
        return QStringLiteral("MailboxRename::MailboxIsInUse");
    } catch (const Exceptions::XimssOperationException& e) {
        // The response code is kept in the name, so a failure that got no class of its own still
        // shows which one it was: code 5 gives "XimssOperationException 5".
        return QStringLiteral("XimssOperationException %1").arg(e.error().responseCode());
    } catch (const ObjectNotFound&) {
        return QStringLiteral("ObjectNotFound");
    } catch (...) {
        return QStringLiteral("other");
    }
    // A future cancelled without an exception also ends here, so "none" alone does not prove
    // success; tests that need the difference check isCanceled() too.
    return QStringLiteral("none");
}

const QString Uuid = QStringLiteral("0b7c6a52-9d7e-4b43-8f55-2a1f3e8c4d10");

/// The two lines a failed request of @p code writes: a refusal as criticals, a broken
/// connection (404, 499), which is expected while offline, as information.
void expectFailureLines(const QString& request, const QString& text, int code = 5)
{
    const QString prefix = QStringLiteral("[TasksUi::AcceptAction (%1)]: ").arg(Uuid);
    const bool offline = code == 404 || code == 499;
    const QtMsgType level = offline ? QtInfoMsg : QtCriticalMsg;
    // Qt Test compares this text in full and fails the test if the line never comes, so both the
    // level and the wording are checked. Code 404 expects an information line, code 5 a critical
    // one.
    QTest::ignoreMessage(level,
        qPrintable(prefix
            + (offline ? QStringLiteral("Calendar operation interrupted; it runs again once connected.")
                       : QStringLiteral("Calendar operation failed!"))));
    // arg() applies to the literal only, not to the prefix. For "calendarAccept" and "Broken" the
    // line ends in: Operation: 'calendarAccept', Reason: 'Broken'.
    QTest::ignoreMessage(
        level, qPrintable(prefix + QStringLiteral("Operation: '%1', Reason: '%2'").arg(request, text)));
}

} // namespace

class TestTaskOfflineAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureDecidesWhetherTheActionRunsAgain_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("fatal");
        // Only 404 and 499 leave the action free to run again. The last row shows that 10003 is
        // fatal despite being a transport failure, and its lines are expected as criticals too.
        QTest::newRow("package failed, connection down") << 404 << false;
        QTest::newRow("request stopped") << 499 << false;
        QTest::newRow("server error") << 5 << true;
        QTest::newRow("transport failure") << 10003 << true;
    }
    void failureDecidesWhetherTheActionRunsAgain()
    {
        QFETCH(int, code);
        QFETCH(bool, fatal);
        RecordingAction action;
        expectFailureLines(QStringLiteral("calendarAccept"), QStringLiteral("Broken"), code);
        action.setException(Exceptions::XimssOperationException(
            TransactionErrorInfo(code, QStringLiteral("Broken"), QStringLiteral("calendarAccept"))));
        action.finish();
        QCOMPARE(action.isFatal(), fatal);
        QCOMPARE(thrownClass(action.future()), QStringLiteral("XimssOperationException %1").arg(code));
    }

    void localFailureStaysFatalWithoutRequestLog()
    {
        RecordingAction action;
        action.setException(ObjectNotFound());
        action.finish();
        QVERIFY(action.isFatal());
        QVERIFY(action.future().isFinished());
        // A stored exception leaves the future finished and cancelled at once, so code that looks
        // at isFinished() alone cannot tell this from success.
        QVERIFY(action.future().isCanceled());
        QCOMPARE(thrownClass(action.future()), QStringLiteral("ObjectNotFound"));
    }

    // Two records are kept apart: the future holds the first failure, while isFatal() follows the
    // latest request failure. Here code 5 makes the action fatal, 499 then makes it retryable, and
    // the future still throws CalendarIsOpen from the first.
    void firstFailureStaysAndTheLastRequestFailureDecides()
    {
        RecordingAction action;
        expectFailureLines(QStringLiteral("calendarOpen"), QStringLiteral("Calendar has already been opened"));
        expectFailureLines(QStringLiteral("calendarPublish"), QStringLiteral("Stopped"), 499);
        action.setException(Exceptions::CalendarOpen::CalendarIsOpen(TransactionErrorInfo(
            5, QStringLiteral("Calendar has already been opened"), QStringLiteral("calendarOpen"))));
        QVERIFY(action.isFatal());
        action.setException(Exceptions::XimssOperationException(
            TransactionErrorInfo(499, QStringLiteral("Stopped"), QStringLiteral("calendarPublish"))));
        QVERIFY(!action.isFatal());
        action.finish();
        QCOMPARE(thrownClass(action.future()), QStringLiteral("CalendarOpen::CalendarIsOpen"));
    }

    // The queue skips and retries an action by its journal row (OfflineJournal::isReplayable):
    // after every failure the row says what isFatal() says.
    void theRowKeepsWhatDecidesARetry_data()
    {
        // The rows give no expected verdict; the test only demands that row and action agree.
        // Order matters, so 404 and a refusal appear in sequences such as 5, 0, 404 and 404, 5.
        QTest::addColumn<QList<int>>("failures"); // response codes; 0 is a local failure
        QTest::newRow("connection down") << QList<int> { 404 };
        QTest::newRow("server refusal") << QList<int> { 5 };
        QTest::newRow("local failure") << QList<int> { 0 };
        QTest::newRow("local failure after the connection broke") << QList<int> { 499, 0 };
        QTest::newRow("connection broke after a local failure") << QList<int> { 0, 404 };
        QTest::newRow("refusal, local failure, then connection down") << QList<int> { 5, 0, 404 };
        QTest::newRow("connection down, then refusal") << QList<int> { 404, 5 };
    }
    void theRowKeepsWhatDecidesARetry()
    {
        QFETCH(QList<int>, failures);
        RecordingAction action;
        const QSharedPointer<OfflineChange> row = action.offlineChange();
        QVERIFY(row);
        QCOMPARE(row->command(), QStringLiteral("TasksUi::AcceptAction"));
        // The action has a row from the start, replayable while no failure is recorded, although
        // nothing was saved: saveToDatabase() is empty here.
        QCOMPARE(row->id(), -1);
        QVERIFY(OfflineJournal::isReplayable(*row));
        for (const int code : failures) {
            if (code == 0) {
                action.setException(ObjectNotFound());
            } else {
                expectFailureLines(QStringLiteral("calendarAccept"), QStringLiteral("Broken"), code);
                action.setException(Exceptions::XimssOperationException(
                    TransactionErrorInfo(code, QStringLiteral("Broken"), QStringLiteral("calendarAccept"))));
            }
            // Compared inside the loop, so the states in between count as well: 5, 0, 404 is
            // checked three times.
            QCOMPARE(OfflineJournal::isReplayable(*action.offlineChange()), !action.isFatal());
        }
        // A reset keeps the row, its place and its error, as it keeps isFatal().
        action.reset();
        // Shared pointers compare by address, so this demands the very same row object, not an
        // equal copy.
        QCOMPARE(action.offlineChange(), row);
        QCOMPARE(OfflineJournal::isReplayable(*row), !action.isFatal());

        // An attached row replaces the action's own; a null one is ignored.
        const auto attached = QSharedPointer<OfflineChange>::create();
        action.setOfflineChange(attached);
        QCOMPARE(action.offlineChange(), attached);
        // Ignoring null leaves the action with a row in which later failures can be recorded.
        action.setOfflineChange({});
        QCOMPARE(action.offlineChange(), attached);
    }

    void successEndsClean()
    {
        RecordingAction action;
        QFuture<void> future = action.future();
        // The future can be handed out before the run starts, and the same handle sees the end of
        // it.
        QVERIFY(!future.isStarted());
        action.finish();
        QVERIFY(future.isFinished());
        QVERIFY(!future.isCanceled());
        QCOMPARE(thrownClass(future), QStringLiteral("none"));
    }

    void resetReleasesWhoeverWaitsOnTheOldRun()
    {
        RecordingAction action;
        // Taken before the reset on purpose: reset() ends this future as cancelled, so a waiter is
        // not left hanging, and gives the action a fresh one. A handle from before does not follow
        // the new run, so callers must ask for future() again.
        const QFuture<void> before = action.future();
        action.reset();
        QVERIFY(before.isFinished());
        QVERIFY(before.isCanceled());
        const QFuture<void> after = action.future();
        QVERIFY(!after.isStarted());
        QVERIFY(!after.isFinished());
        // The new run ends on its own.
        action.finish();
        QVERIFY(after.isFinished());
        QVERIFY(!after.isCanceled());
    }

    void destroyingAnUnfinishedActionCancelsIt()
    {
        // Declared outside the block so that it outlives the action and can show what the
        // destructor left behind.
        QFuture<void> future;
        {
            RecordingAction action;
            future = action.future();
        }
        QVERIFY(future.isFinished());
        QVERIFY(future.isCanceled());
        // Destruction cancels without storing an exception, so waiting returns normally.
        QCOMPARE(thrownClass(future), QStringLiteral("none"));
    }

    void requestFailuresAreTyped_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("thrown");
        QTest::newRow("open of an open calendar") << "calendarOpen"
                                                  << "Calendar has already been opened"
                                                  << "CalendarOpen::CalendarIsOpen";
        // The server's text must match as a whole; one added full stop is enough to fall back to
        // the general class.
        QTest::newRow("the same text with a full stop") << "calendarOpen"
                                                        << "Calendar has already been opened."
                                                        << "XimssOperationException 5";
        QTest::newRow("open of a missing list") << "calendarOpen"
                                                << "Mailbox does not exist"
                                                << "CalendarOpen::MailboxDoesNotExist";
        QTest::newRow("close of a closed calendar") << "calendarClose"
                                                    << "Calendar has not been opened"
                                                    << "CalendarClose::CalendarIsNotOpen";
        QTest::newRow("cancel with a bad parameter") << "calendarCancel"
                                                     << "Illegal command parameter"
                                                     << "CalendarCancel::IllegalParameter";
        // Letter case, in contrast, does not matter.
        QTest::newRow("mailbox limit in mixed case") << "mailboxCreate"
                                                     << "No MORE mailboxes can be created in this Account"
                                                     << "MailboxCreate::MailboxLimit";
        // Text and request must both fit: the mailbox limit wording on calendarCancel stays
        // untyped.
        QTest::newRow("mailbox limit text on another request") << "calendarCancel"
                                                               << "No more mailboxes can be created in this account"
                                                               << "XimssOperationException 5";
        // The same text yields different classes for remove and rename, so the request name picks
        // the class.
        QTest::newRow("in use on remove") << "mailboxRemove"
                                          << "Mailbox is in use"
                                          << "MailboxRemove::MailboxIsInUse";
        QTest::newRow("in use on rename") << "mailboxRename"
                                          << "Mailbox is in use"
                                          << "MailboxRename::MailboxIsInUse";
    }
    void requestFailuresAreTyped()
    {
        QFETCH(QString, request);
        QFETCH(QString, text);
        QFETCH(QString, thrown);
        // A bare promise is enough, as the typing happens in SetPromiseException() and needs no
        // action.
        LibCore::QPromise<void> promise;
        const QFuture<void> future = promise.future();
        // Had the second call below replaced this failure, rows expecting a typed class or code 5
        // would see "XimssOperationException 7".
        SetPromiseException(promise, TransactionErrorInfo(5, text, request));
        // The first failure stays.
        SetPromiseException(promise, TransactionErrorInfo(7, QStringLiteral("Other"), request));
        QVERIFY(!future.isFinished());
        promise.finish();
        QCOMPARE(thrownClass(future), thrown);
    }

    void logLinesNameTheAction()
    {
        RecordingAction action;
        QTest::ignoreMessage(
            QtInfoMsg, qPrintable(QStringLiteral("[TasksUi::AcceptAction (%1)]: Executing...").arg(Uuid)));
        action.infoln(QStringLiteral("Executing..."), TASK_ACTION_LOC);
        // The quotes must come out as they are, without the backslashes that streaming a QString
        // to qDebug() would add.
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("[TasksUi::AcceptAction (%1)]: \"quoted\"").arg(Uuid)));
        action.warnln(QStringLiteral("\"quoted\""), TASK_ACTION_LOC);
    }

    void emptyUuidIsReported()
    {
        // Registered before the construction, because the constructor itself reports the empty
        // uuid. Dot and parentheses are escaped to match the condition's text literally.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("!uuid\\.isEmpty\\(\\)")));
        // Braces are needed: with round brackets this would declare a function taking a function,
        // not an action.
        RecordingAction action { QString() };
        // The empty uuid is reported but does not stop the action; it still completes its future.
        action.finish();
        QVERIFY(action.future().isFinished());
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTaskOfflineAction)
#include "tst_taskofflineaction.moc"
