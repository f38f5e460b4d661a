// The composer controller: its list of open windows, the one question at exit for several
// changed windows, and the compose entry that other modules use.

#include "ComposeSdk.h"
#include "Forms/MailWidget/MailWriter/EmailComposeSdkImplementation.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidget.h"
#include "Forms/MailWidget/MailWriter/MailWriterWidgetController.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <memory>

using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;
using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

namespace {

/// What the question box showed, and which button the test pressed.
struct SeenBox
{
    // Stays 0 if no box appeared before answerBox() gave up.
    int shown = 0;
    QString title;
    QString text;
    QStringList buttons;
    bool hasDefault = false;
};

/// Answers the next modal message box by pressing the button with @p click ("" closes it).
void answerBox(std::shared_ptr<SeenBox> seen, const QString& click)
{
    // Returns at once and polls every 20 ms. A modal box blocks its caller in an event loop of its
    // own, so this has to be called before the action that opens the box; the timer then fires
    // inside that loop.
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, seen, click]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Keeps looking for up to five seconds, then gives up without touching the record.
        if (!box && clock->elapsed() < 5000) {
            return;
        }
        // Stopped before a button is pressed, so that this answer cannot go to a second box. The
        // timer is deleted later because its own signal is running this code.
        timer->stop();
        timer->deleteLater();
        if (!box) {
            return;
        }
        ++seen->shown;
        seen->title = box->windowTitle();
        seen->text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            seen->buttons << button->text();
        }
        seen->hasDefault = box->defaultButton() != nullptr;
        for (QAbstractButton* button : box->buttons()) {
            // Button texts may carry a mnemonic mark, so "&Yes" matches "Yes".
            if (!click.isEmpty() && button->text().remove(QLatin1Char('&')) == click) {
                button->click();
                return;
            }
        }
        // Reached when no button was asked for or none matched. It closes the box, so the blocked
        // caller goes on.
        box->reject();
    });
    timer->start(20);
}

} // namespace

namespace {

int loggedSaves = 0;
QtMessageHandler previousHandler = nullptr;

// Counts saves by their log line, which must match exactly. Messages are passed on to the earlier
// handler, so the test log and the expected warnings keep working.
void countSaves(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("Save from user input!"))
        ++loggedSaves;
    if (previousHandler)
        previousHandler(type, context, message);
}

void startCountingSaves()
{
    loggedSaves = 0;
    QtMessageHandler previous = qInstallMessageHandler(countSaves);
    // If countSaves is already installed it comes back as the previous handler. Storing it would
    // make it call itself without end.
    if (previous != countSaves)
        previousHandler = previous;
}

int savesLogged()
{
    return loggedSaves;
}

} // namespace

class MailWriterWidgetControllerTest : public QObject
{
    Q_OBJECT

private:
    // Owns the controller as its QObject parent, so resetting this pointer deletes both.
    std::unique_ptr<QWidget> m_mainWindow;
    // Turns null when the main window takes the controller with it, which cleanup() checks.
    QPointer<MailWriterWidgetController> m_controller;

    /// An edit of the window's own: a subject typed after it was filled.
    static void makeChanged(MailWriterWidget* window)
    {
        auto* subject = window->form().lineEditSubject;
        QVERIFY(subject);
        subject->setText(QStringLiteral("Changed by the user"));
        // Makes sure that the edit counts as a change, since the tests count on it.
        QVERIFY(window->hasChanged());
    }

    // Opens one window for each entry, in order, and edits those marked true. The windows are not
    // shown yet. The guarded pointers turn null when a window deletes itself, which several tests
    // wait for.
    QList<QPointer<MailWriterWidget>> openWindows(const QList<bool>& changed)
    {
        QList<QPointer<MailWriterWidget>> windows;
        for (bool change : changed) {
            MailWriterWidget* window = MailWriterWidget::createMailWriterWidget(nullptr);
            // Every opener fills a window for one purpose; that content is its baseline.
            window->setNew(QString());
            // Has to come after setNew(), or the edit would become part of the baseline and the
            // window would count as unchanged.
            if (change)
                makeChanged(window);
            windows << window;
        }
        return windows;
    }

private Q_SLOTS:
    void init()
    {
        m_mainWindow = std::make_unique<QWidget>();
        m_controller = new MailWriterWidgetController(m_mainWindow.get());
    }

    void cleanup()
    {
        if (m_controller) {
            // The windows have no parent, so nothing else deletes those still open. They go first,
            // while the controller they leave still exists.
            for (MailWriterWidget* window : m_controller->widgets()) {
                delete window;
            }
        }
        m_mainWindow.reset();
        QVERIFY(!m_controller);
        // The next init() must find no controller left behind.
        QVERIFY(!MailWriterWidgetController::instance());
    }

    void windowsJoinOnCreationAndLeaveWhenClosed()
    {
        QCOMPARE(MailWriterWidgetController::instance(), m_controller.data());
        const auto windows = openWindows({ false, true, false });
        QCOMPARE(m_controller->widgetsCount(), 3);
        QCOMPARE(m_controller->widgetsCountWithChanges(), 1);
        QCOMPARE(m_controller->widgets().first(), windows.first().data());

        // Adding again, or adding nothing, changes nothing.
        m_controller->add(windows.at(1));
        m_controller->add(nullptr);
        QCOMPARE(m_controller->widgetsCount(), 3);

        // A window deletes itself when closed, and leaves the list as it goes.
        windows.at(1)->show();
        // The changed window asks whether to save first: not this time.
        auto closing = std::make_shared<SeenBox>();
        // Set up before close(), which does not return while the question is open.
        answerBox(closing, QStringLiteral("No"));
        QVERIFY(windows.at(1)->close());
        QCOMPARE(closing->shown, 1);
        // The window is deleted by the event loop after close() has returned, so the test has to
        // wait.
        QTRY_VERIFY(!windows.at(1));
        QCOMPARE(m_controller->widgetsCount(), 2);
        QCOMPARE(m_controller->widgetsCountWithChanges(), 0);
        // A window deleted directly, without closing, has to leave the list as well.
        delete windows.at(0).data();
        QCOMPARE(m_controller->widgets(), QList<MailWriterWidget*> { windows.at(2).data() });
    }

    void removingAnUnlistedWindowOnlyWarns()
    {
        const auto windows = openWindows({ false });
        // Takes the window off the list but leaves it alive, so the second call meets a window
        // that is not listed.
        m_controller->remove(windows.first());
        QCOMPARE(m_controller->widgetsCount(), 0);
        QTest::ignoreMessage(QtWarningMsg, "Remove ' MailWriterWidget ' failed!");
        m_controller->remove(windows.first());
        m_controller->remove(nullptr);
        QCOMPARE(m_controller->widgetsCount(), 0);
        // No longer on the list, so cleanup() would not find it.
        delete windows.first().data();
    }

    // "saves" has one entry for each window, but the test compares only their sum with the log: {
    // 1, 0, 1 } stands for two saves. "click" has no effect in rows that expect no question.
    void quitAsksOnceForSeveralChangedWindows_data()
    {
        QTest::addColumn<QList<bool>>("changed");
        QTest::addColumn<QString>("click");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QList<int>>("saves");
        QTest::addColumn<bool>("closed");

        // One changed window asks for itself: the controller says nothing and closes nothing.
        QTest::newRow("one changed of three")
            << QList<bool> { false, true, false } << "Yes" << false << QList<int> { 0, 0, 0 } << false;
        QTest::newRow("none changed") << QList<bool> { false, false } << "Yes" << false << QList<int> { 0, 0 } << false;
        // Yes saves the two changed windows and closes all three.
        QTest::newRow("two changed, Yes")
            << QList<bool> { true, false, true } << "Yes" << true << QList<int> { 1, 0, 1 } << true;
        QTest::newRow("two changed, No") << QList<bool> { true, false, true } << "No" << true << QList<int> { 0, 0, 0 }
                                         << true;
        // Closing the box without an answer cancels the exit: nothing is saved and the windows
        // stay open.
        QTest::newRow("two changed, box closed")
            << QList<bool> { true, false, true } << "" << true << QList<int> { 0, 0, 0 } << false;
    }
    void quitAsksOnceForSeveralChangedWindows()
    {
        QFETCH(QList<bool>, changed);
        QFETCH(QString, click);
        QFETCH(bool, asked);
        QFETCH(QList<int>, saves);
        QFETCH(bool, closed);

        const auto windows = openWindows(changed);
        for (MailWriterWidget* window : windows) {
            // Kept after closing, so that the test can read what happened to each.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            window->show();
        }
        auto seen = std::make_shared<SeenBox>();
        if (asked) {
            answerBox(seen, click);
        }
        // A box that nobody answers would block here; without one the call returns at once.
        startCountingSaves();
        m_controller->onAboutToQuit();
        QCOMPARE(seen->shown, asked ? 1 : 0);
        if (asked) {
            QCOMPARE(seen->title, QStringLiteral("Saving changes"));
            // Counts the changed windows, two, and not the three that are open.
            QCOMPARE(seen->text, QStringLiteral("Save all 2 email(s) changes and exit?"));
            QCOMPARE(seen->buttons.size(), 2);
            QVERIFY(!seen->hasDefault);
        }
        int expectedSaves = 0;
        for (int save : saves)
            expectedSaves += save;
        for (MailWriterWidget* window : windows)
            QCOMPARE(window->isVisible(), !closed);
        // Each save the user asked for starts with this line (the windows have no account,
        // so the save stops before any store).
        QCOMPARE(savesLogged(), expectedSaves);
    }

    void quitWithYesClosesAndForgetsEveryWindow()
    {
        const auto windows = openWindows({ true, true, false });
        // These windows keep their delete-on-close setting, unlike in the test above, so here they
        // must vanish and not just be hidden.
        for (MailWriterWidget* window : windows) {
            window->show();
        }
        auto seen = std::make_shared<SeenBox>();
        answerBox(seen, QStringLiteral("Yes"));
        m_controller->onAboutToQuit();
        QCOMPARE(seen->shown, 1);
        QTRY_COMPARE(m_controller->widgetsCount(), 0);
        for (const auto& window : windows) {
            QTRY_VERIFY(!window);
        }
    }

    // Without parts the composer gets an empty mailbox and uid 0; with parts it gets INBOX and 42,
    // the message that the files belong to.
    void composeEntryOpensAFilledComposer_data()
    {
        QTest::addColumn<int>("parts");
        QTest::newRow("without parts") << 0;
        QTest::newRow("with parts of a stored message") << 2;
    }
    void composeEntryOpensAFilledComposer()
    {
        QFETCH(int, parts);
        MimeCollection files;
        for (int i = 0; i < parts; ++i) {
            // Attachments of the stored message 42 in INBOX, as a caller that forwards its files hands them.
            const QByteArray value(10 + i, 'x');
            files << MIME::asData(MimeType::Application, MimeSubtype::OctetStream, value, QString(), value.size(),
                QStringLiteral("attachment"), QStringLiteral("file%1.bin").arg(i));
        }
        const auto composer = QSharedPointer<EmailComposeSdkImplementation>::create();
        EmailComposeSdk::Register(composer);
        const AddressCollection to { Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob")) };
        EmailComposeSdk::Compose({ QStringLiteral("Minutes"), QStringLiteral("<p>See below.</p>"), to,
            files.isEmpty() ? QString() : QStringLiteral("INBOX"), files.isEmpty() ? 0 : 42, files });
        // Removed as soon as the window is open, so that the next row starts without a registered
        // composer.
        EmailComposeSdk::Remove(composer);

        QCOMPARE(m_controller->widgetsCount(), 1);
        MailWriterWidget* writer = m_controller->widgets().first();
        QVERIFY(writer->isVisible());
        QVERIFY(!writer->parentWidget());
        QCOMPARE(writer->mode(), MailWriterWidget::Mode::New);
        QCOMPARE(writer->subject(), QStringLiteral("Minutes"));
        QCOMPARE(writer->body(), QStringLiteral("<p>See below.</p>"));
        QCOMPARE(writer->addressTo(), to);
        // Each part must remember the stored message it comes from. Without parts the loop below
        // does nothing, and the size check covers that row.
        const auto copies = writer->attachmentsContainer()->copyMimeAttachments();
        QCOMPARE(copies.size(), files.size());
        for (const auto& copy : copies) {
            QCOMPARE(copy.mailbox(), QStringLiteral("INBOX"));
            QCOMPARE(copy.uid(), 42);
        }
    }
};

QTEST_MAIN(MailWriterWidgetControllerTest)
#include "tst_mailwriterwidgetcontroller.moc"
