// The file-transfer history: the table "FileHistory" of a real accounts database (bound
// values, ids, order, across a restart of the window), the rows by status, the filters,
// retry, clear, closing a row, the account's removal, and opening files only on a click
// with the right text for each failure.

#include "../../Support/ThemeTestSupport.h"
#include "../../Support/WindowWaits.h"

#include "Agent/AgentManager.h"
#include "Agent/Modules/Storage/HttpFileDownloader.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "CallsGui/FileTransfer/FileHistoryInfo.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "CallsGui/FileTransfer/FileTransferWidget.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Feeds the transfer window with hand-built records and with downloaders whose signals are mostly
// emitted by the cases themselves, then compares the rows on screen with what a new storage object
// reads back. Progress and ends travel from a downloader's signal to its row, from there to the
// shared record, and on to the table. initTestCase() must come first: it sets up the data
// directory and replaces the window's two outlets, opening a path and showing a message, with
// recorders. init() then gives each case an empty table and a new window, so no case builds on the
// rows of another.
QSharedPointer<FileHistoryInfo> record(const QString& path, TransferDirection direction, TransferStatus status)
{
    // The sizes and the time are fixed, so two calls with equal arguments give records that
    // compare equal. The store case needs this for its twins.
    return QSharedPointer<FileHistoryInfo>::create(
        path, QStringLiteral("files/x"), direction, status, 10, 20, QDateTime(QDate(2026, 12, 30), QTime(9, 15)));
}

} // namespace

// The members are shared by all cases. The recorders and the opener's answer are reset in init(),
// while the directory and settings stay for the whole run, so file names left by one case are
// still there in the next.
class tst_FileTransferHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    // Paths given to the opener, in order. A path is noted before the answer is returned, so
    // refused attempts are in the list too.
    QStringList m_opened;
    // The critical flag and the text of each message; the title is dropped.
    QList<QPair<bool, QString>> m_messages;
    // What the opener answers. False sends the window down its "Couldn't open" path without
    // needing a real failure.
    bool m_openWorks = true;

    // The instance is made on demand: restart() only deletes it, and the next call here builds the
    // new one. Rows or window pointers taken before a restart() dangle after it.
    FileTransferHistoryWidget* window() { return FileTransferHistoryWidget::instance(); }
    /// The window destroyed and made again, as by a restart.
    void restart() { delete FileTransferHistoryWidget::instance(); }
    // The downloader is a child of the test object, so it lives until the end of the run unless
    // the window or a case deletes it. It does not run until start() is called; the other cases
    // emit its signals by hand.
    HttpFileDownloader* downloader(const QString& name)
    {
        auto* result = new HttpFileDownloader(this);
        // The part after "DOWNLOAD/" becomes the record's server path: for "done.txt" that is
        // "folder/done.txt". Port 1 on the loopback address has no listener, so a started download
        // fails.
        result->setDownloadUrl(QUrl(QStringLiteral("http://127.0.0.1:1/Session/x/DOWNLOAD/folder/") + name));
        result->setTargetFilePath(m_dir.filePath(name), 0);
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        ThemeTest::apply(QStringLiteral("Light"));
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), false));
        // The hook is static and assigned through the returned reference, so it also holds for the
        // windows that restart() makes later.
        FileTransferHistoryWidget::opener() = [this](const QString& path) {
            m_opened << path;
            return m_openWorks;
        };
        FileTransferHistoryWidget::messenger() = [this](bool critical, const QString&, const QString& text) {
            m_messages.append({ critical, text });
        };
    }
    // Runs before each case and each data row. The table is cleared before the window goes, so
    // whatever the old window still writes finds no row, and an update without a row adds none.
    void init()
    {
        m_opened.clear();
        m_messages.clear();
        m_openWorks = true;
        FileHistoryInfoStorage().clear();
        restart();
    }

    void theStoreKeepsRecordsWithTheirIdsInTheirOrder()
    {
        FileHistoryInfoStorage storage;
        QVERIFY(storage.loadAll().isEmpty());
        QVERIFY(storage.isEmpty());
        // The path holds a quote and a whole SQL statement. Pasted into a query it would end the
        // string early; as a bound value it must come back unchanged, which the comparison of file
        // paths below checks.
        auto first = record(QStringLiteral("/tmp/a'); DROP TABLE FileHistory; --.pdf"), Download, InProgress);
        auto second = record(QStringLiteral("/tmp/b.txt"), Upload, Completed);
        // Differs from the second record in nothing but its future id, so the update and removal
        // below can only hit the right row by id.
        auto twin = record(QStringLiteral("/tmp/b.txt"), Upload, Completed);
        // An id of 0 means not stored yet; add() writes the new id into the shared record.
        QCOMPARE(first->id(), 0);
        QVERIFY(storage.add(first));
        QVERIFY(storage.add(QVector<QSharedPointer<FileHistoryInfo>> { second, twin }));
        QVERIFY(first->id() > 0 && second->id() > first->id() && twin->id() > second->id());
        // The ids are known to differ at this point, so equality leaves the id out.
        QVERIFY(*second == *twin);
        // A null record is refused, while an empty list counts as success.
        QVERIFY(!storage.add(QSharedPointer<FileHistoryInfo>()));
        QVERIFY(storage.add(QVector<QSharedPointer<FileHistoryInfo>>()));
        second->setStatus(Failed);
        second->setRead(15);
        QVERIFY(storage.update(second));
        QVERIFY(storage.remove(twin));
        // loadAll() returns the oldest record first, the reverse of the window's order. Three were
        // stored and the twin removed, which leaves the first and the changed second.
        const auto loaded = storage.loadAll();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0)->filePath(), first->filePath());
        QCOMPARE(loaded.at(0)->status(), InProgress);
        QCOMPARE(loaded.at(0)->id(), first->id());
        QCOMPARE(loaded.at(1)->status(), Failed);
        QCOMPARE(loaded.at(1)->read(), quint64(15));
        QCOMPARE(loaded.at(1)->dateTime(), second->dateTime());
        // A record that no row has (never stored, or cleared) changes nothing.
        QVERIFY(storage.update(record(QStringLiteral("/tmp/none"), Download, Stopped)));
        QVERIFY(storage.clear());
        QVERIFY(storage.update(first));
        QVERIFY(storage.loadAll().isEmpty());

        FileHistoryInfo empty;
        QVERIFY(empty.isNull());
        // An id alone does not make a record count as filled; setting a direction does.
        empty.setId(7);
        QVERIFY(empty.isNull());
        empty.setDirection(Download);
        QVERIFY(!empty.isNull());
    }

    // Works on a single row without window or store, calling its slots in the order a transfer
    // would.
    void rowsFollowTheirTransfer()
    {
        auto info = QSharedPointer<FileHistoryInfo>::create(
            QStringLiteral("/home/u/folder/report.pdf"), QString(), Download, QDateTime::currentDateTime());
        FileTransferWidget row(info);
        QCOMPARE(row.nameLabel()->text(), QStringLiteral("report.pdf"));
        // The text after the bullet depends on the current time, so only the start is compared.
        QVERIFY(row.infoLabel()->text().startsWith(QStringLiteral("0 B \u2022 ")));
        // The row is never shown, so isVisible() would be false in any state. isVisibleTo() asks
        // whether the bar would show if the row did.
        QVERIFY(row.progressBar()->isVisibleTo(&row));
        QSignalSpy cancel(&row, &FileTransferWidget::cancel);
        QSignalSpy closed(&row, &FileTransferWidget::closed);
        QSignalSpy retry(&row, &FileTransferWidget::retry);
        // One button has two meanings: cancel while the transfer runs, close once it has ended.
        // The second click below must therefore raise closed and leave cancel at 1.
        QTest::mouseClick(row.actionButton(), Qt::LeftButton);
        QCOMPARE(cancel.size(), 1);
        // A report of total 0 changes nothing.
        row.onUpdateProgress(5, 0);
        QCOMPARE(info->read(), quint64(0));
        row.onUpdateProgress(1, 3);
        // 1 of 3 is 33.3 percent, cut to 33.
        QCOMPARE(row.progressBar()->value(), 33);
        row.onUpdateProgress(512, 1024);
        QCOMPARE(row.progressBar()->value(), 50);
        QVERIFY(row.infoLabel()->text().startsWith(QStringLiteral("1 KB")));
        row.onException();
        QCOMPARE(info->status(), Failed);
        QVERIFY(!row.progressBar()->isVisibleTo(&row));
        QVERIFY(row.actionLink());
        QCOMPARE(row.actionLink()->text(), QStringLiteral("Retry"));
        QTest::mouseClick(row.actionLink(), Qt::LeftButton);
        QCOMPARE(retry.size(), 1);
        QTest::mouseClick(row.actionButton(), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(cancel.size(), 1);
        // A report after the end runs it again.
        row.onUpdateProgress(600, 1024);
        QCOMPARE(info->status(), InProgress);
        row.onCompleted();
        QCOMPARE(row.actionLink()->text(), QStringLiteral("Open Folder"));
        // The link follows the latest event, so a stop after the completion turns "Open Folder"
        // into "Resume".
        row.onStopped();
        QCOMPARE(row.actionLink()->text(), QStringLiteral("Resume"));
    }

    // Without a suffix the icon is a question mark; an unknown suffix is cut to three letters,
    // "abcd" to "abc"; a known type has a picture and therefore no text.
    void iconsOfFileTypes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("no suffix") << QStringLiteral("/tmp/README") << QStringLiteral("?");
        QTest::newRow("unknown four letters") << QStringLiteral("/tmp/data.abcd") << QStringLiteral("abc");
        QTest::newRow("known type") << QStringLiteral("/tmp/photo.png") << QString();
    }
    void iconsOfFileTypes()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        FileTransferWidget row(record(path, Download, Completed));
        QCOMPARE(row.iconLabel()->text(), text);
        // Text and picture exclude each other: the pixmap is null exactly when there is text.
        // "photo.png" gives an empty text and a pixmap that is not null.
        QCOMPARE(!row.iconLabel()->pixmap(Qt::ReturnByValue).isNull(), text.isEmpty());
    }

    void transfersSurviveARestartAndRunningOnesComeBackStopped()
    {
        // Gets no signal at all, so its record is still in progress when the window is destroyed.
        HttpFileDownloader* running = downloader(QStringLiteral("running.bin"));
        window()->addDownload(running);
        HttpFileDownloader* done = downloader(QStringLiteral("done.txt"));
        window()->addDownload(done);
        Q_EMIT done->updateProgress(10, 10);
        Q_EMIT done->complete();
        QCOMPARE(window()->rows().size(), 2);
        // The newest transfer stands first, so the one added second is row 0.
        QCOMPARE(window()->rows().first()->status(), Completed);
        QCOMPARE(window()->rows().first()->info()->serverPath(), QStringLiteral("folder/done.txt"));
        restart();
        const auto rows = window()->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0)->info()->filePath(), m_dir.filePath(QStringLiteral("done.txt")));
        QCOMPARE(rows.at(0)->status(), Completed);
        QCOMPARE(rows.at(1)->status(), Stopped);
        QCOMPARE(rows.at(1)->actionLink()->text(), QStringLiteral("Resume"));
        // A loaded row has no transfer: Resume does nothing; closing removes its record.
        QTest::mouseClick(rows.at(1)->actionLink(), Qt::LeftButton);
        QCOMPARE(rows.at(1)->status(), Stopped);
        // On a stopped row the button closes. Two records were stored, so one is left.
        QTest::mouseClick(rows.at(1)->actionButton(), Qt::LeftButton);
        QCOMPARE(FileHistoryInfoStorage().loadAll().size(), 1);
    }

    void aLongHistoryOpensWithItsNewestRowsAndTheOthersFollowInOrder()
    {
        // 121 stored transfers: the oldest was running when the program ended, every tenth failed.
        QVector<QSharedPointer<FileHistoryInfo>> stored;
        for (int i = 0; i <= 120; ++i) {
            // 0 is tested first because 0 % 10 is 0 as well and would make the oldest transfer a
            // failed one. The failed ones are 10, 20 and so on to 120, twelve in all.
            const TransferStatus status = i == 0 ? InProgress : i % 10 == 0 ? Failed : Completed;
            stored.append(record(QStringLiteral("/tmp/t-%1.bin").arg(i, 3, 10, QLatin1Char('0')), Download, status));
        }
        QVERIFY(FileHistoryInfoStorage().add(stored));
        // isHidden() tells what the filter decided for a row even while the window itself is not
        // on screen, which isVisible() would not.
        const auto names = [this](bool onlyShown) {
            QStringList result;
            for (FileTransferWidget* row : window()->rows()) {
                if (!onlyShown || !row->isHidden())
                    result << row->nameLabel()->text();
            }
            return result;
        };

        // The window opens with the newest rows; closed before the others came, the running
        // transfer among them is still written back as stopped.
        restart();
        // Must be asked before the event loop runs again, since the remaining rows arrive through
        // it.
        QVERIFY(window()->isLoading());
        QCOMPARE(names(false).first(), QStringLiteral("t-120.bin"));
        QVERIFY(names(false).size() < 121);
        restart();
        // The first stored record is the oldest, t-000. Rows come newest first and not all had
        // arrived, so its status has to be written back without relying on its row.
        QCOMPARE(FileHistoryInfoStorage().loadAll().first()->status(), Stopped);

        // A filter chosen while the rows come holds for the later ones too; all come, newest first,
        // and those the filter keeps are on screen in the open window.
        window()->show();
        // Clicked while rows are still missing, with the window already shown, because the
        // isVisible() checks below need an open window.
        window()->filterButton("btnStatusFailed")->click();
        QTRY_VERIFY(!window()->isLoading());
        for (FileTransferWidget* row : window()->rows())
            QTRY_COMPARE(row->isVisible(), row->status() == Failed);
        QStringList expected, failed;
        for (int i = 120; i >= 0; --i) {
            expected << QStringLiteral("t-%1.bin").arg(i, 3, 10, QLatin1Char('0'));
            // Excludes t-000, which is stopped by now; the list runs t-120, t-110 down to t-010.
            if (i % 10 == 0 && i > 0)
                failed << expected.last();
        }
        QCOMPARE(names(false), expected);
        QCOMPARE(names(true), failed);
        QCOMPARE(window()->rows().last()->actionLink()->text(), QStringLiteral("Resume"));
        window()->hide();

        // Clear while the rows come: none of the cleared transfers turns up afterwards.
        restart();
        QVERIFY(window()->isLoading());
        window()->clearButton()->click();
        QTRY_VERIFY(!window()->isLoading());
        // Rows may leave the window only after the event loop has run, hence the wait, while the
        // table is read directly.
        QTRY_VERIFY(window()->rows().isEmpty());
        QVERIFY(FileHistoryInfoStorage().loadAll().isEmpty());
        window()->filterButton("btnAllFiles")->click();
    }

    void filtersRetryAndClear()
    {
        HttpFileDownloader* failing = downloader(QStringLiteral("failing.bin"));
        window()->addDownload(failing);
        HttpFileDownloader* done = downloader(QStringLiteral("done.bin"));
        window()->addDownload(done);
        HttpFileDownloader* active = downloader(QStringLiteral("active.bin"));
        window()->addDownload(active);
        Q_EMIT done->complete();
        // Made before start(), so a failure reported at once is not missed.
        QSignalSpy failures(failing, &HttpFileDownloader::exceptionReceived);
        QVERIFY(failing->start());
        QVERIFY(failures.wait(10000));
        // Newest first: active.bin is row 0, done.bin row 1 and failing.bin row 2.
        FileTransferWidget* failedRow = window()->rows().at(2);
        QCOMPARE(failedRow->status(), Failed);
        // Retry restarts the transfer (which fails again: nothing listens there).
        QTest::mouseClick(failedRow->actionLink(), Qt::LeftButton);
        // wait() needs a further emission, so the failure already recorded cannot satisfy it; only
        // the retried transfer can.
        QVERIFY(failures.wait(10000));

        const auto shown = [this]() {
            QStringList names;
            for (FileTransferWidget* row : window()->rows()) {
                if (!row->isHidden())
                    names << row->nameLabel()->text();
            }
            return names;
        };
        window()->filterButton("btnStatusFailed")->click();
        QCOMPARE(shown(), QStringList { QStringLiteral("failing.bin") });
        window()->filterButton("btnStatusDownloaded")->click();
        QCOMPARE(shown(), QStringList { QStringLiteral("done.bin") });
        window()->filterButton("btnStatusActive")->click();
        QCOMPARE(shown(), QStringList { QStringLiteral("active.bin") });
        // A transfer added under a filter shows; it keeps its place when it ends until the next filter.
        HttpFileDownloader* late = downloader(QStringLiteral("late.bin"));
        window()->addDownload(late);
        // active.bin and the new late.bin. Filters are applied on a click, so the completion below
        // leaves the count at 2, and all four rows return with "btnAllFiles".
        QCOMPARE(shown().size(), 2);
        Q_EMIT late->complete();
        QCOMPARE(shown().size(), 2);
        window()->filterButton("btnAllFiles")->click();
        QCOMPARE(shown().size(), 4);

        // Clear drops the finished rows and the whole table; the running row stays on screen.
        window()->clearButton()->click();
        QTRY_COMPARE(window()->rows().size(), 1);
        QCOMPARE(window()->rows().first()->status(), InProgress);
        // The running transfer's record is gone from the table too, although its row stays.
        QVERIFY(FileHistoryInfoStorage().loadAll().isEmpty());
    }

    void anEmptyListSaysSoAndEscapeClosesTheWindow()
    {
        // Nothing stored yet: the window says so instead of showing six empty tabs.
        window()->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(window()));
        QVERIFY(window()->emptyNote()->isVisible());
        QVERIFY(!window()->emptyNote()->text().isEmpty());

        HttpFileDownloader* done = downloader(QStringLiteral("done.bin"));
        window()->addDownload(done);
        QVERIFY(!window()->emptyNote()->isVisible());
        // A filter that shows none of the rows says it too.
        window()->filterButton("btnStatusFailed")->click();
        QVERIFY(window()->emptyNote()->isVisible());
        window()->filterButton("btnAllFiles")->click();
        QVERIFY(!window()->emptyNote()->isVisible());
        // Clearing the finished rows leaves the list empty again.
        Q_EMIT done->complete();
        window()->clearButton()->click();
        // Checked without waiting: the note has to appear with the clear itself, not when the row
        // objects are finally gone.
        QVERIFY(window()->emptyNote()->isVisible());

        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!window()->isVisible());
    }

    void filesOpenOnlyOnAClickAndFailuresSayWhatFailed()
    {
        const QString path = m_dir.filePath(QStringLiteral("opened.txt"));
        HttpFileDownloader* load = downloader(QStringLiteral("opened.txt"));
        window()->addDownload(load);
        // The downloader never runs, so the case writes the file itself. Without it, openFile()
        // would end in the "doesn't exist" message instead of reaching the opener.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text");
        file.close();
        Q_EMIT load->complete();
        // Completing opens nothing by itself.
        QVERIFY(m_opened.isEmpty());
        FileTransferWidget* row = window()->rows().first();
        Q_EMIT row->openFile();
        QCOMPARE(m_opened, QStringList { path });
        m_openWorks = false;
        Q_EMIT row->openFile();
        QCOMPARE(m_messages.last().second,
            QStringLiteral("Couldn't open file 'opened.txt' in folder '%1'.").arg(m_dir.path()));
        Q_EMIT row->openFolder();
        // The opener still refuses, but it notes the path first, so the folder is the last entry.
        QCOMPARE(m_opened.last(), m_dir.path());
        QCOMPARE(m_messages.last().second, QStringLiteral("Couldn't open folder '%1'.").arg(m_dir.path()));
        QVERIFY(m_messages.last().first);
        QFile::remove(path);
        Q_EMIT row->openFile();
        // A missing file is told as a plain message, while a failed opening is critical.
        QCOMPARE(m_messages.last(), qMakePair(false, QStringLiteral("File 'opened.txt' doesn't exist!")));

        // DownloadAndOpen opens when the download completes.
        m_openWorks = true;
        // The attempts above are in the list, and the comparison below expects exactly one entry.
        m_opened.clear();
        HttpFileDownloader* andOpen = downloader(QStringLiteral("open-me.txt"));
        window()->addDownload(andOpen, DownloadAndOpen);
        QFile other(m_dir.filePath(QStringLiteral("open-me.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        Q_EMIT andOpen->complete();
        QCOMPARE(m_opened, QStringList { m_dir.filePath(QStringLiteral("open-me.txt")) });
    }

    void closingARowDeletesOnlyTheDownloadsTheWindowOwns()
    {
        // QPointer turns null when its object is deleted, so both downloaders can be checked
        // afterwards without touching freed memory.
        QPointer<HttpFileDownloader> owned = downloader(QStringLiteral("owned.bin"));
        window()->addDownload(owned);
        QPointer<HttpFileDownloader> kept = downloader(QStringLiteral("kept.bin"));
        // The false leaves ownership with the caller: closing the row must remove the record but
        // not the downloader.
        window()->addDownload(kept, DownloadOnly, false);
        Q_EMIT owned->complete();
        Q_EMIT kept->complete();
        for (FileTransferWidget* row : window()->rows())
            QTest::mouseClick(row->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(window()->rows().isEmpty());
        QTRY_VERIFY(owned.isNull());
        // Runs any deletion still waiting in the event queue. Without it the next check could pass
        // merely because a deleteLater() had not been carried out yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(kept);
        QVERIFY(FileHistoryInfoStorage().loadAll().isEmpty());
    }

    void aDeletedTransferCountsAsAbsent()
    {
        HttpFileDownloader* gone = downloader(QStringLiteral("gone.bin"));
        window()->addDownload(gone);
        Q_EMIT gone->exceptionReceived(QStringLiteral("Download failed"));
        // The row outlives its transfer. Retry and close must both notice that the object is gone;
        // a plain pointer kept by the window would be used after its deletion.
        delete gone;
        FileTransferWidget* row = window()->rows().first();
        QTest::mouseClick(row->actionLink(), Qt::LeftButton);
        QTest::mouseClick(row->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(window()->rows().isEmpty());
    }

    /// The window with a row of each kind, light and dark, into $MAERLUNE_SCREENSHOT_DIR;
    /// skipped without it.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("MAERLUNE_SCREENSHOT_DIR is not set");
        // The running record is stored last, so it is the newest and becomes row 0, the one that
        // gets progress below.
        QVector<QSharedPointer<FileHistoryInfo>> stored {
            record(QStringLiteral("/tmp/minutes.txt"), Upload, Failed),
            record(QStringLiteral("/tmp/photo.png"), Download, Stopped),
            record(QStringLiteral("/tmp/archive.zip"), Upload, Completed),
            record(QStringLiteral("/tmp/report.pdf"), Download, Completed),
            record(QStringLiteral("/tmp/running.bin"), Download, InProgress),
        };
        QVERIFY(FileHistoryInfoStorage().add(stored));
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            ThemeTest::apply(theme);
            restart();
            // After the restart this row is stopped; a progress report sets it running again, at
            // 300 of 1000, so the picture includes a progress bar.
            window()->rows().first()->onUpdateProgress(300, 1000);
            window()->show();
            QVERIFY(MaerluneTest::waitForWindowExposed(window()));
            QVERIFY(
                window()->grab().save(folder + QLatin1Char('/') + theme.toLower() + QStringLiteral("-transfers.png")));
        }
        // The theme belongs to the whole process and init() does not reset it, so a later case
        // would otherwise run in the dark one.
        ThemeTest::apply(QStringLiteral("Light"));
    }
};

// The class is declared in a source file, so its generated moc code has to be included after it;
// without that its meta-object is undefined at link time.
QTEST_MAIN(tst_FileTransferHistory)
#include "tst_filetransferhistory.moc"
