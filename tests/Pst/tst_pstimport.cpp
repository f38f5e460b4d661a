// The PST import into the local mail archive (a real SQLite file under the test's home):
// the import thread with its state reports, a name imported before, a damaged file, a stop
// during the walk; and the import dialog offscreen: choosing and dropping files, the
// import's progress to its end, Cancel during the import, closing while it runs.

#include "../Support/WindowWaits.h"
#include "PstConverter.h"
#include "PstConverterThreaded.h"
#include "PstConverterWorker.h"
#include "PstSample.h"

#include "../Support/ThemeTestSupport.h"
#include "Folders/BaseMailboxItem.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/PstButtonWidget.h"
#include "Forms/UtilityClasses/PstImportWidget.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using States = QVector<QPair<Pst::State, QString>>;

// Builds the full name under which an import is stored: the local mailbox's own name, a slash,
// then the archive name. For "enron/" followed by a folder key, it gives the name of that folder
// inside the archive.
QString localName(const QString& name)
{
    return BaseMailboxItem::localMailboxName() + QLatin1Char('/') + name;
}

/// The states reported by @p import, with their titles and subtitles.
struct StateLog
{
    // Both lists grow in the same slot, one entry per report, so the last subtitle belongs to the
    // last state.
    States states;
    QStringList subtitles;

    explicit StateLog(PstConverterThreaded& import)
    {
        // The import is the context object, so a report emitted on another thread is queued to the
        // thread the import lives in. The lists are then touched by the test thread alone and need
        // no lock, but reports arrive only while its event loop runs. The slot captures this, so a
        // log must stay where it was constructed.
        QObject::connect(&import, &PstConverterThreaded::state, &import,
            [this](Pst::State state, const QString& title, const QString& subtitle) {
                states << qMakePair(state, title);
                subtitles << subtitle;
            });
    }
    // True once the latest report is one of the three closing states. The empty check has to come
    // first, because last() may not be called on an empty list.
    bool ended() const
    {
        return !states.isEmpty()
            && (states.last().first == Pst::Finished || states.last().first == Pst::Failed
                || states.last().first == Pst::Stopped);
    }
};

// Tells whether the target would take a drag of these URLs. The event only points to the mime
// data, which is fine here because sendEvent delivers it before returning.
bool accepts(PstButtonWidget& target, const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starting from refused means that a true result can come only from the target accepting the
    // drag.
    event.setAccepted(false);
    QApplication::sendEvent(&target, &event);
    return event.isAccepted();
}

} // namespace

// The tests share one local archive, and an archive name can be imported only once, so each test
// uses archive names of its own. Without the sample PST some tests are skipped, while others,
// whose outcome does not depend on the content, run with the damaged file instead.
class tst_PstImport : public QObject
{
    Q_OBJECT

    QString m_sample;
    // Shared by the tests and removed with the test object. File names must differ between tests
    // where a copy has to be created, since QFile::copy does not overwrite.
    QTemporaryDir m_files;

    // Writes a file that begins with the PST signature but holds one repeated byte after it, so it
    // looks like a PST at first and then cannot be read. WriteOnly truncates, so repeated calls
    // give the same path and the same content.
    QString damagedFile()
    {
        const QString path = m_files.filePath(QStringLiteral("damaged.pst"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QByteArray("!BDN") + QByteArray(8192, '\x17'));
        }
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The archive's main connection belongs to this thread, as in the program.
        QVERIFY(EmailLocalStorageSystem::instance()->database().isOpen());
        QString why;
        // An empty path is not an error here: the reason is printed and the tests that need the
        // sample skip themselves.
        m_sample = PstSample::path(&why);
        if (m_sample.isEmpty()) {
            qWarning().noquote() << "No sample PST, the tests that import it are skipped:" << why;
        }
    }

    void theSampleLandsInTheLocalArchiveWithReadpstsCounts()
    {
        if (m_sample.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("readpst")).isEmpty()) {
            QSKIP("needs the sample PST and readpst (scripts/install-deps.sh, npm)");
        }
        QTemporaryDir output;
        QVERIFY(PstSample::runReadpst(m_sample, output.path()));
        // The readpst tool serves as an independent reference: its output gives, for each folder
        // path, the number of messages and their subjects to compare with what the import stored.
        const auto expected = PstSample::readpstFolders(output.path());
        QSignalSpy folders(EmailLocalStorageSystem::instance(), &EmailLocalStorageSystem::mailboxAdded);
        PstConverterThreaded import;
        StateLog log(import);
        import.start(m_sample, QStringLiteral("enron"));
        // The waiting macro runs the event loop, which is what lets the queued state reports reach
        // the log.
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(), 60000);
        // The whole list is compared, so a repeated, additional or reordered report fails the test
        // too.
        QCOMPARE(log.states,
            (States { { Pst::Processing, "Converting data..." }, { Pst::Processing, "Importing data..." },
                { Pst::Finished, "Data has been added!" } }));
        QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(QStringLiteral("enron"))));
        // One more than the folders readpst found, because the archive's root folder is announced
        // as well: 4 folders need at least 5 signals.
        QTRY_VERIFY(folders.count() >= expected.size() + 1);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QString folder = localName(QStringLiteral("enron/") + it.key());
            QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(folder));
            QCOMPARE(EmailLocalStorageSystem::instance()->selectTotalEmails(folder), it->count);
            PstSample::Folder stored;
            for (const auto& email : EmailLocalStorageSystem::instance()->selectEmails(folder)) {
                // Every imported message must carry this state in the store.
                QCOMPARE(email->getObjectState(), int(Kestrune::Environment::osIgnoreSync));
                stored.subjects << email->getSubject();
            }
            // The store may return messages in another order than readpst, so subjects are
            // compared sorted. Duplicates still count: a subject found twice must be stored twice.
            stored.sort();
            QCOMPARE(stored.subjects, it->subjects);
        }
    }

    void aNameImportedBeforeIsRefusedAtOnce()
    {
        // The mailbox is created before the spy, so its own signal is not counted and the count of
        // 0 below speaks for the refused import alone.
        EmailLocalStorageSystem::instance()->createLocalMailbox(localName(QStringLiteral("taken")));
        QSignalSpy folders(EmailLocalStorageSystem::instance(), &EmailLocalStorageSystem::mailboxAdded);
        PstConverterThreaded import;
        StateLog log(import);
        import.start(m_sample.isEmpty() ? damagedFile() : m_sample, QStringLiteral("taken"));
        QTRY_VERIFY(log.ended());
        // There is no Processing report before the failure: the name is checked before any
        // conversion is announced, which is why either file will do here.
        QCOMPARE(log.states, (States { { Pst::Failed, "Something went wrong..." } }));
        QCOMPARE(log.subtitles.last(), QStringLiteral("PST archive with name 'taken' has already been imported."));
        QCOMPARE(folders.count(), 0);
    }

    void aDamagedFileFailsWithTheReadingError()
    {
        PstConverterThreaded import;
        StateLog log(import);
        import.start(damagedFile(), QStringLiteral("damaged"));
        QTRY_VERIFY(log.ended());
        // Unlike a refused name, a reading error comes after the conversion was announced, so one
        // Processing report precedes it.
        QCOMPARE(log.states,
            (States { { Pst::Processing, "Converting data..." }, { Pst::Failed, "Something went wrong..." } }));
        QCOMPARE(log.subtitles.last(),
            QStringLiteral("An error has occured during reading Outlook PST file. Please check if file is correct "
                           "and try again."));
        // The file fails before a root folder is stored, so the failed import leaves no mailbox
        // under its name.
        QVERIFY(!EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(QStringLiteral("damaged"))));
    }

    void aStopDuringTheWalkKeepsWhatWasStored()
    {
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        PstConverterThreaded import;
        StateLog log(import);
        // The import thread stops itself when it has stored its second folder.
        int seen = 0;
        // Connected without a context object, the lambda runs directly in the thread that emits
        // the signal. The stop is therefore asked from inside the walk, at a fixed point, and not
        // whenever the test thread gets its turn.
        const auto connection = connect(EmailLocalStorageSystem::instance(), &EmailLocalStorageSystem::mailboxAdded,
            [&](QSharedPointer<Kestrune::Mail::Mailbox>) {
                if (++seen == 2) {
                    import.stop();
                }
            });
        import.start(m_sample, QStringLiteral("stopped"));
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(), 60000);
        // The lambda refers to local variables of this test, so the connection must end before
        // they go out of scope; the storage system outlives them.
        disconnect(connection);
        // "Importing data..." is absent: the stop takes effect while the file is still being
        // walked, before that second stage is announced.
        QCOMPARE(log.states, (States { { Pst::Processing, "Converting data..." }, { Pst::Stopped, QString() } }));
        // The count staying at 2 shows that no third folder was stored after the stop.
        QCOMPARE(seen, 2);
        QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(QStringLiteral("stopped"))));
    }

    // libpst faults on some damaged files: the reading runs in a helper process, so the fault
    // ends that import with an error and the client goes on.
    void aDamagedCopyOnWhichTheLibraryFaultsEndsOnlyItsImport_data()
    {
        QTest::addColumn<unsigned>("seed");
        // The u suffix matters: QtTest compares the type of each value with that of its column,
        // and a plain 2 would be an int.
        QTest::newRow("damaged copy 2") << 2u;
        QTest::newRow("damaged copy 4") << 4u;
    }
    void aDamagedCopyOnWhichTheLibraryFaultsEndsOnlyItsImport()
    {
        QFETCH(unsigned, seed);
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        // The seed is part of the file name and of both archive names, since this test runs once
        // per row against the same archive. Without it the second row would be refused as already
        // imported.
        const QString copy = m_files.filePath(QStringLiteral("damaged-%1.pst").arg(seed));
        QVERIFY(PstSample::damagedCopy(m_sample, copy, seed, 3000));
        const QString name = QStringLiteral("damaged %1").arg(seed);

        PstConverterThreaded import;
        StateLog log(import);
        import.start(copy, name);
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(), 120000);

        // The import thread reports the fault as an ordinary failure, so the states match those of
        // an unreadable file and only the subtitle tells the two apart.
        QCOMPARE(log.states,
            (States { { Pst::Processing, "Converting data..." }, { Pst::Failed, "Something went wrong..." } }));
        QVERIFY2(log.subtitles.last().startsWith(QStringLiteral("The Outlook PST file is damaged")),
            qPrintable(log.subtitles.last()));
        // What was read before the fault is kept, under the archive's name.
        QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(name)));

        // The next import runs as ever.
        PstConverterThreaded next;
        // The second import gets a log of its own, so the failure recorded above cannot be taken
        // for its end.
        StateLog nextLog(next);
        next.start(m_sample, QStringLiteral("after damaged %1").arg(seed));
        QTRY_VERIFY_WITH_TIMEOUT(nextLog.ended(), 120000);
        QCOMPARE(nextLog.states.last().first, Pst::Finished);
    }

    void aStopAskedBeforeTheImportReachesItsFileIsHonoured()
    {
        // Given a stop asked of an import that has not yet made its converter (as when the
        // user cancels while the import thread is still starting)
        const QString name = QStringLiteral("stopped early");
        // The worker is used here without its thread: start() runs in the test thread and returns
        // when the import is over, so the states can be compared straight away without waiting.
        PstConverterWorker worker;
        QVector<Pst::State> states;
        // The slot takes only the first argument of the signal; Qt drops the title and subtitle.
        connect(&worker, &PstConverterWorker::state, &worker, [&states](Pst::State state) { states << state; });
        QSignalSpy folders(EmailLocalStorageSystem::instance(), &EmailLocalStorageSystem::mailboxAdded);
        worker.stop();
        QVERIFY(worker.isStopped());

        // When the import then starts
        worker.start(m_sample.isEmpty() ? damagedFile() : m_sample, name);

        // Then it stops before reading the file and stores nothing,
        QCOMPARE(states, (QVector<Pst::State> { Pst::Processing, Pst::Stopped }));
        QCOMPARE(folders.count(), 0);
        QVERIFY(!EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(name)));
        // and the stop is not kept for the next import of the same worker.
        QVERIFY(!worker.isStopped());
        if (!m_sample.isEmpty()) {
            // The same name can be used again because the stopped run stored no mailbox under it.
            states.clear();
            worker.start(m_sample, name);
            // Processing appears twice, once for converting and once for importing the data.
            QCOMPARE(states, (QVector<Pst::State> { Pst::Processing, Pst::Processing, Pst::Finished }));
            QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(name)));
        }
    }

    void aStopRightAfterTheStartEndsTheImportStopped()
    {
        // The stop comes while the import thread is starting or walking the file: either
        // way the import ends stopped, never finished.
        PstConverterThreaded import;
        StateLog log(import);
        import.start(m_sample.isEmpty() ? damagedFile() : m_sample, QStringLiteral("cancelled at once"));
        import.stop();
        QTRY_VERIFY_WITH_TIMEOUT(log.ended(), 60000);
        // With the damaged file, too, the expected end is Stopped and not Failed: the stop takes
        // precedence over the reading error.
        QCOMPARE(log.states, (States { { Pst::Processing, "Converting data..." }, { Pst::Stopped, QString() } }));
    }

    void deletingTheImportWhileItRunsWaitsForItsThread()
    {
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        // The two semaphores hold the import at a known point: the import thread releases the
        // first on storing its root folder, then waits on the second until the test lets it go on.
        QSemaphore entered;
        QSemaphore release;
        auto* import = new PstConverterThreaded();
        const auto connection = connect(EmailLocalStorageSystem::instance(), &EmailLocalStorageSystem::mailboxAdded,
            [&](QSharedPointer<Kestrune::Mail::Mailbox> mailbox) {
                // Only the root folder matches, as subfolders have longer names. Holding the
                // thread for each folder would block it for good, since the test releases it once.
                if (mailbox->fullName() == localName(QStringLiteral("deleted"))) {
                    entered.release();
                    release.acquire();
                }
            });
        import->start(m_sample, QStringLiteral("deleted"));
        // This wait does not run the event loop, and need not: the lambda runs in the import
        // thread.
        QVERIFY(entered.tryAcquire(1, 30000));
        // Must come before the delete. The destructor waits for the import thread, and that thread
        // would still be waiting for this semaphore.
        release.release();
        delete import;
        disconnect(connection);
        // delete returned after the import thread left the file: its root folder is stored.
        QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(QStringLiteral("deleted"))));
    }

    void theDialogStartsEmpty()
    {
        PstImportWidget dialog;
        const Ui_PstImportWidget& ui = dialog.form();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Import Outlook PST"));
        QCOMPARE(ui.lblTitle->text(), QStringLiteral("Import"));
        QCOMPARE(ui.lblTitle->objectName(), QStringLiteral("title"));
        QCOMPARE(ui.lePstName->objectName(), QStringLiteral("boxedInput"));
        QCOMPARE(ui.pstButtonWidget->form().lblText->text(), QStringLiteral("Choose file (.pst)"));
        QVERIFY(!ui.btnRight->isEnabled());
        QVERIFY(!ui.lePstName->isEnabled());
        // The dialog is never shown in this test, so isVisible() would be false for every child;
        // isHidden() tells which ones were hidden on purpose.
        QVERIFY(ui.lePstPassword->isHidden());
        QVERIFY(ui.lblWrongPassword->isHidden());
        QCOMPARE(ui.btnLeft->text(), QStringLiteral("Cancel"));
    }

    void onlyOneDroppedPstFileIsTaken()
    {
        PstButtonWidget target;
        const QUrl pst = QUrl::fromLocalFile(QStringLiteral("/tmp/archive.pst"));
        // Two files are refused even though both have the right extension.
        QVERIFY(!accepts(target, { pst, QUrl::fromLocalFile(QStringLiteral("/tmp/other.pst")) }));
        QVERIFY(!accepts(target, { QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")) }));
        // The extension is matched without regard to case. The test creates none of these files,
        // so the decision rests on the name.
        QVERIFY(accepts(target, { QUrl::fromLocalFile(QStringLiteral("/tmp/ARCHIVE.PST")) }));
        QSignalSpy dropped(&target, &PstButtonWidget::dropped);
        QMimeData data;
        data.setUrls({ pst });
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        QCOMPARE(dropped.count(), 1);
        // The signal carries a plain local path, not the file URL that was dropped.
        QCOMPARE(dropped.first().first().toString(), QStringLiteral("/tmp/archive.pst"));
    }

    void aChosenFileImportsToItsEndAndFinishCloses()
    {
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        // The copy gives the file a known name, from which the dialog proposes the archive name:
        // archive.pst becomes "archive".
        const QString copy = m_files.filePath(QStringLiteral("archive.pst"));
        QVERIFY(QFile::copy(m_sample, copy));
        // The dialog deletes itself after closing, so it lives on the heap, and the QPointer turns
        // null when it is gone.
        QPointer<PstImportWidget> dialog = new PstImportWidget();
        dialog->show();
        const Ui_PstImportWidget& ui = dialog->form();
        // A drop reaches the dialog as a chosen file.
        Q_EMIT ui.pstButtonWidget->dropped(copy);
        QCOMPARE(dialog->state(), Pst::FileSelected);
        QCOMPARE(ui.lblTitle->text(), QStringLiteral("Adding data"));
        QCOMPARE(ui.lePstName->text(), QStringLiteral("archive"));
        QCOMPARE(ui.pstButtonWidget->form().lblText->text(), QStringLiteral("archive"));
        QVERIFY(ui.lePstName->isEnabled());
        QVERIFY(ui.lePstPassword->isHidden());
        QVERIFY(ui.btnRight->isEnabled());
        // The edited name must win over the proposed one; the finished import is looked up as
        // "renamed" below.
        ui.lePstName->setText(QStringLiteral("renamed"));
        QTest::mouseClick(ui.btnRight, Qt::LeftButton);
        QCOMPARE(dialog->state(), Pst::Processing);
        // QCOMPARE needs both sides to have the same type, hence the cast of the label to QWidget.
        QCOMPARE(ui.pstButtonWidget->form().stackedWidget->currentWidget(),
            static_cast<QWidget*>(ui.pstButtonWidget->form().lblAnimation));
        QVERIFY(!ui.btnRight->isEnabled());
        QVERIFY(ui.lePstName->isHidden());
        // No choosing or dropping while the import runs.
        Q_EMIT ui.pstButtonWidget->dropped(m_files.filePath(QStringLiteral("other.pst")));
        QCOMPARE(dialog->state(), Pst::Processing);
        // Had the drop been taken, the name would have changed to "other".
        QCOMPARE(ui.lePstName->text(), QStringLiteral("renamed"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->state(), Pst::Finished, 60000);
        QCOMPARE(ui.lblTitle->text(), QStringLiteral("Data has been added!"));
        QCOMPARE(ui.btnLeft->text(), QStringLiteral("Import Again"));
        QCOMPARE(ui.btnRight->text(), QStringLiteral("Finish"));
        QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(QStringLiteral("renamed"))));
        QTest::mouseClick(ui.btnRight, Qt::LeftButton);
        // The deletion happens later, from the event loop, so it has to be waited for.
        QTRY_VERIFY(!dialog);
    }

    void aProtectedFileAsksForItsPassword()
    {
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        const QString path = m_files.filePath(QStringLiteral("protected.pst"));
        // The copy is given only the checksum of the password, computed by the converter's own
        // function.
        QVERIFY(PstSample::protectedCopy(m_sample, path, PstConverter::crc32Checksum(QStringLiteral("secret"))));
        PstImportWidget dialog;
        dialog.show();
        // The visibility and focus checks below hold only once the window is really on screen.
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        const Ui_PstImportWidget& ui = dialog.form();
        dialog.setPstPath(path);
        QVERIFY(ui.lePstPassword->isVisible());
        QVERIFY(ui.lblPasswordRequest->isVisible());
        QCOMPARE(ui.lblPasswordRequest->text(), QStringLiteral("Import 'protected.pst' requires a password"));
        QVERIFY(ui.lePstPassword->hasFocus());
        QVERIFY(!ui.btnRight->isEnabled());
        // Return with nothing typed does nothing: the button is disabled.
        QTest::keyClick(ui.lePstPassword, Qt::Key_Return);
        QCOMPARE(dialog.state(), Pst::FileSelected);
        QTest::keyClicks(ui.lePstPassword, QStringLiteral("nope"));
        QVERIFY(ui.btnRight->isEnabled());
        QTest::mouseClick(ui.btnRight, Qt::LeftButton);
        QCOMPARE(dialog.state(), Pst::WrongPassword);
        QVERIFY(ui.lblWrongPassword->isVisible());
        QCOMPARE(ui.lblWrongPassword->text(), QStringLiteral("Wrong password"));
        // The rejected text stays in the field with the focus on it, so the user can correct it.
        QCOMPARE(ui.lePstPassword->text(), QStringLiteral("nope"));
        QVERIFY(ui.lePstPassword->hasFocus());
        QVERIFY(!EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(QStringLiteral("protected"))));
        // Another, unprotected file hides the field and enables Import.
        QTest::ignoreMessage(QtCriticalMsg, "Could not get root record");
        // Looking for a password opens the file in this process and logs the critical message
        // announced above. QtTest fails the test if that message does not come.
        dialog.setPstPath(damagedFile());
        QVERIFY(ui.lePstPassword->isHidden());
        QVERIFY(ui.lblWrongPassword->isHidden());
        QVERIFY(ui.btnRight->isEnabled());
    }

    void returnInThePasswordFieldStartsTheImport()
    {
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        const QString path = m_files.filePath(QStringLiteral("locked.pst"));
        // A Cyrillic password covers the step from non-ASCII characters to the bytes that are
        // summed.
        QVERIFY(PstSample::protectedCopy(m_sample, path, PstConverter::crc32Checksum(QStringLiteral("пароль"))));
        PstImportWidget dialog;
        dialog.show();
        const Ui_PstImportWidget& ui = dialog.form();
        dialog.setPstPath(path);
        ui.lePstPassword->setText(QStringLiteral("пароль"));
        // Return in the field must act like a click on the Import button.
        QTest::keyClick(ui.lePstPassword, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), Pst::Finished, 60000);
        QVERIFY(EmailLocalStorageSystem::instance()->hasLocalMailbox(localName(QStringLiteral("locked"))));
    }

    /// Pictures of the dialog in its states, light and dark, when MAERLUNE_SCREENSHOT_DIR is set.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        }
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        const QString locked = m_files.filePath(QStringLiteral("Project archive 2023.pst"));
        // The copy is made only if it does not exist yet.
        QVERIFY(QFile::exists(locked)
            || PstSample::protectedCopy(m_sample, locked, PstConverter::crc32Checksum(QStringLiteral("secret"))));
        LibFontAwesome::InitializeResources();
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            ThemeTest::apply(theme);
            const auto shoot = [&](PstImportWidget& dialog, const char* state) {
                QTest::qWait(200); // only lets the layout settle before the picture
                // A failed QVERIFY in a lambda leaves only the lambda: the failure is recorded,
                // but the remaining pictures are still taken. A file is named like
                // pst-import-wrong-password-light.png.
                QVERIFY(dialog.grab().save(
                    QStringLiteral("%1/pst-import-%2-%3.png").arg(folder, QLatin1String(state), theme.toLower())));
            };
            PstImportWidget dialog;
            dialog.show();
            QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
            shoot(dialog, "initial");
            dialog.setPstPath(locked);
            dialog.form().lePstPassword->setText(QStringLiteral("wrong"));
            QTest::mouseClick(dialog.form().btnRight, Qt::LeftButton);
            shoot(dialog, "wrong-password");
            dialog.form().lePstPassword->setText(QStringLiteral("secret"));
            // The theme is added to the name because both passes import into the same archive, and
            // the second would otherwise be refused.
            dialog.form().lePstName->setText(QStringLiteral("Project archive 2023 ") + theme);
            QTest::mouseClick(dialog.form().btnRight, Qt::LeftButton);
            shoot(dialog, "processing");
            QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), Pst::Finished, 60000);
            shoot(dialog, "finished");
            // The failed look is set directly, without running an import that fails.
            dialog.setState(Pst::Failed, QStringLiteral("Something went wrong..."),
                QStringLiteral("PST archive with name 'Project archive 2023' has already been imported."));
            shoot(dialog, "failed");
        }
    }

    void cancelDuringTheImportReturnsToTheStart()
    {
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        QSemaphore entered;
        QSemaphore release;
        const auto connection = connect(EmailLocalStorageSystem::instance(), &EmailLocalStorageSystem::mailboxAdded,
            [&](QSharedPointer<Kestrune::Mail::Mailbox> mailbox) {
                // Holds the import once, at its root folder, so that Cancel is certain to be
                // clicked while the import is running.
                if (mailbox->fullName() == localName(QStringLiteral("cancelled"))) {
                    entered.release();
                    release.acquire();
                }
            });
        PstImportWidget dialog;
        dialog.show();
        const Ui_PstImportWidget& ui = dialog.form();
        dialog.setPstPath(m_sample);
        ui.lePstName->setText(QStringLiteral("cancelled"));
        QTest::mouseClick(ui.btnRight, Qt::LeftButton);
        QVERIFY(entered.tryAcquire(1, 30000));
        QCOMPARE(ui.btnLeft->text(), QStringLiteral("Cancel"));
        // Cancel is clicked while the import thread is still held, and only then is the thread
        // released. In the other order a fast import could finish before the stop.
        QTest::mouseClick(ui.btnLeft, Qt::LeftButton);
        release.release();
        // The dialog ends in Stopped, not Initial, yet it must look as it did at the start, as the
        // checks below show.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), Pst::Stopped, 30000);
        disconnect(connection);
        QCOMPARE(ui.lblTitle->text(), QStringLiteral("Import"));
        QCOMPARE(ui.pstButtonWidget->form().lblText->text(), QStringLiteral("Choose file (.pst)"));
        QVERIFY(!ui.btnRight->isEnabled());
        QVERIFY(ui.lePstName->isVisible());
    }

    void aFailedImportOffersImportAgain()
    {
        PstImportWidget dialog;
        dialog.show();
        const Ui_PstImportWidget& ui = dialog.form();
        // An unreadable file counts as unprotected; its import fails.
        QTest::ignoreMessage(QtCriticalMsg, "Could not get root record");
        dialog.setPstPath(damagedFile());
        ui.lePstName->setText(QStringLiteral("damaged again"));
        QTest::mouseClick(ui.btnRight, Qt::LeftButton);
        // The import fails in its own thread, so the state arrives through the event loop and has
        // to be waited for.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), Pst::Failed, 30000);
        QVERIFY(ui.lblSubtitle->isVisible());
        QVERIFY(ui.lblSubtitle->text().startsWith(QStringLiteral("An error has occured")));
        QCOMPARE(ui.btnLeft->text(), QStringLiteral("Import Again"));
        QTest::mouseClick(ui.btnLeft, Qt::LeftButton);
        // Going back to the start needs no thread, so the state is checked right after the click.
        QCOMPARE(dialog.state(), Pst::Initial);
        QCOMPARE(ui.lblTitle->text(), QStringLiteral("Import"));
    }

    void closingDuringTheImportWaitsForItsThread()
    {
        if (m_sample.isEmpty()) {
            QSKIP("needs the sample PST");
        }
        QPointer<PstImportWidget> dialog = new PstImportWidget();
        dialog->show();
        dialog->setPstPath(m_sample);
        dialog->form().lePstName->setText(QStringLiteral("closed"));
        QTest::mouseClick(dialog->form().btnRight, Qt::LeftButton);
        // Closing comes right after the click that starts the import, so the thread may still be
        // starting or may already be walking the file.
        dialog->close();
        QTRY_VERIFY(!dialog);
        // The dialog went only after the import thread had stopped: the import did not run
        // on to its end (71 messages), whether the stop reached it before or during the walk.
        int stored = 0;
        for (const auto& mailbox : EmailLocalStorageSystem::instance()->selectMailboxes()) {
            // The prefix covers the root folder and all its subfolders, so the sum is everything
            // this import stored.
            if (mailbox->fullName().startsWith(localName(QStringLiteral("closed")))) {
                stored += EmailLocalStorageSystem::instance()->selectTotalEmails(mailbox->fullName());
            }
        }
        // Zero passes as well, for a stop that came before anything was stored; the actual number
        // is printed on failure.
        QVERIFY2(stored < 71, qPrintable(QString::number(stored)));
    }
};

// Generates main() with the application object and runs the private slots in order. The moc output
// is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_PstImport)
#include "tst_pstimport.moc"
