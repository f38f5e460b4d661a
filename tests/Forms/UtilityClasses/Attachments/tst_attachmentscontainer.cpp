// The attachment strip against the loopback XIMSS server: uploads (whole files to the
// session's upload URL), reading a received mail's parts into tiles, downloads over real HTTP, the tile
// menus, drops, and the safety rules for names and links that come with mail.

#include "../ControlsTestSupport.h"
#include "AttachmentsTestSupport.h"

#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/FrameBorderStyle.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/TallAttachmentWidget.h"
#include "Forms/UtilityClasses/TransferActions.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Agent/Modules/Storage/UploadManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/CrashHandler/CrashHandler.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/EMail.h"
#include "Mail/MailClipboard.h"
#include "Mail/MailDbProvider.h"
#include "Mail/MailManager.h"
#include "Storage/StorageCommands.h"
#include "Storage/StorageFileDirItem.h"
#include "Storage/StorageManager.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Mail/Mailbox.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/TextUtils.h"
#include "XimssTestServer/XimssTestServer.h"

#include "../../../Management/Agent/Support/AgentTestSupport.h"

#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrlQuery>
#include <QtGui/QClipboard>
#include <QtGui/QDragEnterEvent>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtSql/QSqlDatabase>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>

#include <csignal>
#include <functional>

using namespace AttachmentsTest;
using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

// Lets a MimeCollection travel in a QVariant, which the data columns of partsOfTheText need for
// addColumn and QFETCH. The macro has to stand at global scope, so it comes before the unnamed
// namespace.
Q_DECLARE_METATYPE(Kestrune::Mail::MimeCollection)

namespace {

/// A storage file entry of that full name and size, as the picker hands it over.
QSharedPointer<Kestrune::Storage::StorageBase> storageFile(const QString& fullName, qint64 size)
{
    // Name and size come from the caller alone, so a test can put a storage tile on the strip
    // without such a file existing on the server.
    return QSharedPointer<Kestrune::Storage::StorageFile>::create(
        QString(), fullName, QSharedPointer<Kestrune::Storage::StorageBase>(), size);
}

// Builds a part the way a mail's structure describes it: identity, name, disposition and size, but
// no body. The bytes of such a part come from the server by its part ID, so a test that downloads
// has to use an ID the fixture's message has, or a missing one to provoke a failure.
MIME filePart(MimeType type, const QString& partId, const QString& name, qint64 size,
    const QString& disposition = QStringLiteral("attachment"))
{
    MIME part(type, MimeSubtype::Data, QByteArray(), QString());
    part.setPartID(partId);
    part.setDispositionName(name);
    part.setDisposition(disposition);
    // The size is only what the mail claims. Tiles and totals are computed from it, for example
    // 5000 for a part whose body here is empty, so size checks need no real data.
    part.setEstimatedSize(size);
    return part;
}

// The URL is the body of a link part, not a header field. No disposition, name or size is set, so
// the tile takes its title from the URL and shows "Size unknown"; a test that wants a disposition
// on a link adds it.
MIME linkPart(const QString& url)
{
    return MIME(MimeType::Text, MimeSubtype::AttachmentLink, url.toUtf8(), QStringLiteral("utf-8"));
}

// Returns the full path, or an empty string when the file can't be opened. An existing file of
// that name is truncated. The data is flushed when the local QFile goes out of scope on return, so
// the path can be handed to an upload at once.
QString writeFile(const QDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(data);
    return path;
}

// Titles in the strip's own tile order, which several tests compare exactly. Hidden tiles of
// inline uploads are listed too, because the strip keeps them among its tiles.
QStringList titles(const AttachmentsContainerWidget& container)
{
    QStringList list;
    for (TallAttachmentWidget* tile : container.tiles())
        list << tile->title();
    return list;
}

} // namespace

// The tests share one loopback server, one session and one agent, made in initTestCase, while
// widgets are made afresh in each test. State that outlives a test is the temporary folder, the
// settings, the hooks and the simulated failure; cleanup resets part of it, and the tests put back
// the rest themselves or use names of their own.
class AttachmentsContainerTest : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the agent below, which talks to this server, is gone
    // before the server is.
    XimssTest::XimssTestServer m_server;
    // Made on the first call of signedInAgentWithStorage and kept for later ones. The agents made
    // there work on its database, so it has to outlive them; they are locals of the tests, which
    // ensures that.
    std::unique_ptr<AgentTest::AccountsDb> m_accounts;
    // Holds the address, the port and the ID of the shared session. Tests read the session ID from
    // here to check that URLs carry it and that messages don't. A test that needs another session
    // works on a copy.
    QSharedPointer<XIMSSConnectionInfo> m_info;
    std::unique_ptr<XIMSSAgent> m_agent;
    // Removed with its content when the test object goes. The tests write into subfolders of it,
    // and earlier tests' files are still there when later ones run.
    QTemporaryDir m_dir;

    /// A container bound to the account and to one of the server's messages (by default UID 1
    /// in INBOX).
    struct Strip
    {
        // Without a mail the strip acts as a composer's, with one as a reader's. The mail itself
        // may be empty, because what matters here is its folder and UID, which tell the server
        // whose parts to deliver. UID 2 is the message with the parts of equal names.
        explicit Strip(XIMSSAgent* agent, bool withMail = true, int uid = 1)
        {
            if (withMail)
                widget.init(agent, EMail::makeFromXML(QStringLiteral("<EMail/>"), QStringLiteral("INBOX"), uid));
            else
                widget.init(agent);
            widget.resize(700, 89);
            widget.show();
        }
        AttachmentsContainerWidget widget;
        // The spies are members initialised before the constructor's body runs, so they already
        // listen during init, and the counts the tests compare start from zero signals. They take
        // the widget's address, hence the widget has to stay declared above them.
        QSignalSpy changed { &widget, &AttachmentsContainerWidget::attachmentsChanged };
        QSignalSpy removed { &widget, &AttachmentsContainerWidget::attachmentRemoved };
        QSignalSpy notices { &widget, &AttachmentsContainerWidget::noticeRequested };
        // Reads the label and not countAttachments, so a strip that counts correctly but forgets
        // to refresh its form fails the test.
        QString count() const { return widget.form().lblAttachmentCount->text(); }
        QString total() const { return widget.form().lblTotalSize->text(); }
        // Gives the first tile of that title, hidden ones included, or null. Most callers use the
        // result directly, so the title has to be exactly the one the strip shows; for parts of
        // equal names it can't tell the tiles apart.
        TallAttachmentWidget* tile(const QString& title) const
        {
            for (TallAttachmentWidget* tile : widget.tiles())
                if (tile->title() == title)
                    return tile;
            return nullptr;
        }
    };

    // Makes the folder if needed and returns its full path. Asking again for an existing name is
    // fine and is used just to get the path back, but a test that compares a folder's whole
    // content needs a name no other test uses.
    QString folder(const QString& name)
    {
        QDir(m_dir.path()).mkpath(name);
        return m_dir.filePath(name);
    }

    // One polling timer serves all dialog answers, so only one answer can wait at a time. It is a
    // member and not a local because the answer has to outlive the call that sets it.
    QTimer m_chooser;
    /// Hands the next file dialog, once it shows, to @p answer.
    void onTheNextFileDialog(std::function<void(QFileDialog*)> answer)
    {
        // Drops an answer that was set earlier and never used. Without this both would be
        // connected, and the next dialog would be answered twice.
        m_chooser.disconnect();
        m_chooser.setInterval(10);
        // A modal dialog runs its own event loop inside the click that opened it, so the test
        // can't go on until the dialog closes. This timer fires in that inner loop, which is why
        // the answer has to be set before the click.
        connect(&m_chooser, &QTimer::timeout, this, [this, answer] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the answer runs: an answer may let events through, and a timer still
            // running would then answer the same or a following dialog again.
            m_chooser.stop();
            answer(dialog);
        });
        m_chooser.start();
    }
    /// Answers the next folder dialog with @p target.
    void chooseFolderInTheNextDialog(const QString& target)
    {
        onTheNextFileDialog([target](QFileDialog* dialog) {
            // The folder itself, nothing selected in it. Selecting the folder by its path
            // shows its parent and types the name only while the name field has no focus:
            // with the focus there, the parent was taken.
            dialog->setDirectory(target);
            // Queued, so the dialog closes from its own event loop after the timer's handler has
            // returned. It is called by name because QFileDialog declares accept as protected.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
    }

    // The setting is shared by all widgets and stays after the test, so a test that uses
    // "Download" sets its own folder first. It is written to the settings file in the temporary
    // folder that initTestCase installs, not to the user's own.
    void setDownloadFolder(const QString& path)
    {
        GuiApplicationSettings::instance()->setValue(QStringLiteral("StorageDefaultDownloadPath"), path);
    }

    /// Opens the folder view the download URLs of INBOX name, as the mail list would.
    bool openInboxView()
    {
        // Sends the command by plain HTTP to the session's URL, without going through the agent.
        // The view has to carry the name fetchViewName gives, since the download URLs refer to the
        // view by that name.
        QNetworkAccessManager network;
        QNetworkRequest request(XIMSS::Urls::sessionUrl(m_info));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
        const QString body = QStringLiteral("<XIMSS><folderOpen id=\"1\" folder=\"%1\" mailbox=\"INBOX\"/></XIMSS>")
                                 .arg(Kestrune::Mail::Mailbox::fetchViewName(QStringLiteral("INBOX")));
        QNetworkReply* reply = network.post(request, body.toUtf8());
        // The spy may be made after the post, because the reply finishes only once an event loop
        // runs, and the first one to run is that of the wait below. On a timeout the reply goes
        // with the local network manager, which is its parent.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!finished.wait(10000))
            return false;
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        // Either a report about the folder or a bare response counts as success. The slash
        // directly after the ID is part of the test: a response with further attributes, such as
        // an error text, doesn't match.
        return answer.contains("folderReport") || answer.contains("response id=\"1\"/>");
    }

    /// An agent of its own for alice, signed in (storage commands need the connection), with a
    /// storage manager.
    std::unique_ptr<XIMSSAgent> signedInAgentWithStorage()
    {
        // A copy of the connection data, so clearing the session ID below doesn't take the session
        // away from the shared agent and the tests that compare with it.
        auto info = QSharedPointer<XIMSSConnectionInfo>::create(*m_info);
        info->setSessionId(QString()); // a login of its own
        if (!m_accounts)
            m_accounts = std::make_unique<AgentTest::AccountsDb>(QStringLiteral("attachments-test-accounts"));
        auto agent = std::make_unique<XIMSSAgent>(m_accounts->db, info);
        agent->initializeAccountData(info);
        agent->attachPlugin(new StorageManager(agent.get()));
        // The spy has to be there before prepareState starts the login, or an early signal would
        // go unnoticed.
        QSignalSpy authorized(agent.get(), &XIMSSAgent::authorized);
        agent->prepareState();
        // The count is checked first because wait looks only for a further signal: with the signal
        // already in, it would sit out its ten seconds and report a failure. A login that doesn't
        // succeed gives null, which the callers check before they go on.
        if (!(authorized.count() > 0 || authorized.wait(10000)))
            return nullptr;
        return agent;
    }

    /// The XIMSS requests of that name the server received.
    QVector<XimssTest::XmlElement> ximssRequests(const QString& name) const
    {
        // One HTTP request may carry several XIMSS elements, hence the two loops. The list reaches
        // back to the last clearRequests, so a test that asks what one call sent clears the
        // requests right before that call.
        QVector<XimssTest::XmlElement> found;
        for (const auto& request : m_server.requests())
            for (const auto& element : request.ximssRequests())
                if (element.name() == name)
                    found << element;
        return found;
    }

private Q_SLOTS:
    // Runs once before the tests, and a failed check here keeps them all from running. The order
    // matters: the fixture is loaded before the server listens, the port is known only after that,
    // and the connection data need the port before a session and an agent can be made.
    void initTestCase()
    {
        ControlsTest::setUpApplication(true);
        QVERIFY(m_dir.isValid());
        // Replaces the settings before a widget reads them, so the tests neither depend on the
        // user's settings nor change them.
        GuiApplicationSettings::instance()->installApplicationSettings(
            QSharedPointer<QSettings>(new QSettings(m_dir.filePath("gui.ini"), QSettings::IniFormat)));
        QString error;
        QVERIFY2(
            m_server.loadFixture(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/mailserver.json"), &error), qPrintable(error));
        QVERIFY(m_server.listen());
        m_info = QSharedPointer<XIMSSConnectionInfo>::create();
        m_info->setAuthData(
            QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("alice-password"), m_server.port());
        m_info->setSSL(false);
        // The session is opened directly on the server, so the shared agent can build session URLs
        // without a login. Tests that need real storage commands use signedInAgentWithStorage
        // instead.
        m_info->setSessionId(m_server.openSession(QStringLiteral("alice")));
        m_agent = std::make_unique<XIMSSAgent>(m_info);
        QVERIFY(openInboxView());
    }

    // Runs after each test and each data row, also when a check failed and the test returned
    // early. That is why the shared switches are reset here and not just at the end of the tests
    // that use them.
    void cleanup()
    {
        // A dialog answer left waiting holds the ended test's locals.
        m_chooser.stop();
        m_chooser.disconnect();
        // The simulated failure is static and would otherwise fail the uploads of the tests that
        // follow.
        UploadManager::setSimulatedFailure(QString());
        m_server.clearRequests();
    }

    // A language change puts the form's placeholder text back into the size label, and only
    // updateGui replaces it with the computed size. The test fixes both steps, so whoever handles
    // the event has to call updateGui afterwards.
    void aNewStripShowsNothingAndTheSizePlaceholderOnlyAfterALanguageChange()
    {
        Strip s(m_agent.get());
        QCOMPARE(s.count(), QStringLiteral("0"));
        QCOMPARE(s.total(), AppUtils::Text::bytesToHuman(0));
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&s.widget, &change);
        QCOMPARE(s.total(), QStringLiteral("< size >"));
        s.widget.updateGui();
        QCOMPARE(s.total(), AppUtils::Text::bytesToHuman(0));
        QVERIFY(!s.widget.hasAttachments());
    }

    // Of two uploads, 1000 bytes plain and 2000 bytes inline, the strip counts 1 and totals 1000.
    // The inline one is uploaded and keeps its record and tile, but the tile is hidden, since such
    // a picture belongs to the text being written.
    void finishedUploadsCountAndInlineOnesAreHidden()
    {
        Strip s(m_agent.get(), false);
        const QDir dir(folder("uploads"));
        const QString plain = writeFile(dir, "notes.txt", QByteArray(1000, 'a'));
        const QString picture = writeFile(dir, "pasted.png", QByteArray(2000, 'b'));
        QVERIFY(s.widget.startFileUpload(plain));
        // The last argument marks the upload as inline.
        QVERIFY(s.widget.startFileUpload(picture, {}, true));
        QCOMPARE(s.changed.count(), 0); // starting is not a change
        // One change per finished upload, the hidden inline one included. Listeners that save a
        // draft depend on hearing of that one too.
        QTRY_COMPARE(s.changed.count(), 2);

        QCOMPARE(s.widget.countAttachments(), 1);
        QCOMPARE(s.widget.uploadAttachmentsSize(), 1000);
        QVERIFY(s.widget.hasInlineAttachments());
        QCOMPARE(s.count(), QStringLiteral("1"));
        QCOMPARE(s.total(), AppUtils::Text::bytesToHuman(1000));
        QVERIFY(s.tile("pasted.png")->isHidden());
        QVERIFY(!s.tile("notes.txt")->isHidden());
        QCOMPARE(s.tile("notes.txt")->status(), TallAttachmentWidget::Ready);
        QCOMPARE(menuTexts(s.tile("notes.txt")), (QStringList { "Open", "Download", "Download as...", "-", "Delete" }));

        // Both records are there, unlike in the count above. Each leads from its upload ID back to
        // the source path, its view URL belongs to the current session, and the inline mark
        // carries over to the part made from it.
        const auto records = s.widget.uploadAttachments();
        QCOMPARE(records.size(), 2);
        for (const auto& record : records) {
            QCOMPARE(s.widget.filePathForUploadId(record.uploadId), record.sourceFilePath);
            QVERIFY(record.viewUrl.contains(m_info->getSessionId()));
            QCOMPARE(record.toMime().isInline(), record.isInline);
        }
    }

    // Every upload and download the strip starts is handed to the file-transfer history (the
    // main window's entry); a refused upload is not.
    void startedTransfersAreHandedToTheTransferHistory()
    {
        QList<QPair<Kestrune::Environment::XIMSSAgent*, UploadManager*>> uploads;
        QList<HttpFileDownloader*> downloads;
        // The hooks are plain functions of a shared object, not signals, so there is one receiver
        // at a time and nothing disconnects it when the test ends.
        TransferActions::instance().uploadStarted
            = [&uploads](Kestrune::Environment::XIMSSAgent* agent, UploadManager* upload) {
                  uploads.append({ agent, upload });
              };
        TransferActions::instance().downloadStarted
            = [&downloads](HttpFileDownloader* download) { downloads << download; };
        // The hooks refer to local lists. The guard clears them also when a check fails and
        // returns early; otherwise the next test's transfer would write into lists that no longer
        // exist.
        const auto reset = qScopeGuard([] {
            TransferActions::instance().uploadStarted = nullptr;
            TransferActions::instance().downloadStarted = nullptr;
        });
        Strip composer(m_agent.get(), false);
        const QDir dir(folder("listed"));
        UploadManager* upload = composer.widget.startFileUpload(writeFile(dir, "listed.txt", "listed"));
        QVERIFY(upload);
        // The missing file is refused before an upload exists, so the hook must stay silent: the
        // list still holds one entry.
        QVERIFY(!composer.widget.startFileUpload(dir.filePath("missing.txt")));
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().first, m_agent.get());
        QCOMPARE(uploads.first().second, upload);

        Strip s(m_agent.get());
        setDownloadFolder(folder("listed-downloads"));
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11) });
        menuAction(s.tile("report.pdf"), QStringLiteral("Download"))->trigger();
        QCOMPARE(downloads.size(), 1);
        QVERIFY(downloads.first());
        // Lets the download end while the strip and the hooks are still alive.
        QTRY_VERIFY(!s.widget.isLoading());
    }

    // The last column is the error flag of the notice. An empty file is reported as a remark and
    // not as an error, while a missing file and a folder are errors with the same wording. The
    // blank at the end of the zero-byte text is part of the expected message.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("error");
        QTest::newRow("missing") << "none.pdf" << false << "Failed to upload the file \"none.pdf\"" << true;
        QTest::newRow("zero bytes") << "e.txt" << true << "Zero-byte file \"e.txt\" can not be attached " << false;
        QTest::newRow("folder") << "photos" << false << "Failed to upload the file \"photos\"" << true;
    }

    // Each refused file gives exactly one notice with title, text and error flag, returns no
    // upload and leaves no tile behind.
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, create);
        QFETCH(QString, text);
        QFETCH(bool, error);
        Strip s(m_agent.get(), false);
        const QDir dir(folder("refused"));
        QString path = dir.filePath(name);
        if (create)
            QVERIFY(!writeFile(dir, name, QByteArray()).isEmpty());
        if (name == QLatin1String("photos"))
            QVERIFY(dir.mkpath(name));
        QVERIFY(!s.widget.startFileUpload(path));
        QCOMPARE(s.notices.count(), 1);
        QCOMPARE(s.notices.first().at(0).toString(), QStringLiteral("Attachments"));
        QCOMPARE(s.notices.first().at(1).toString(), text);
        QCOMPARE(s.notices.first().at(2).toBool(), error);
        QVERIFY(s.widget.tiles().isEmpty());
    }

    // A second upload of the same path is turned down both while the first runs and after it has
    // finished. Unlike the files of refusedFiles this raises no notice, as the file is on the
    // strip already.
    void theSamePathIsRefusedWhileUploadingAndAfterwards()
    {
        Strip s(m_agent.get(), false);
        const QString path = writeFile(QDir(folder("twice")), "twice.txt", "data");
        QVERIFY(s.widget.startFileUpload(path));
        QVERIFY(!s.widget.startFileUpload(path));
        QCOMPARE(s.widget.tiles().size(), 1);
        QTRY_COMPARE(s.changed.count(), 1);
        QVERIFY(!s.widget.startFileUpload(path));
        QCOMPARE(s.widget.tiles().size(), 1);
        QCOMPARE(s.notices.count(), 0);
    }

    void aFailedUploadOffersDeleteAndRepeat()
    {
        Strip s(m_agent.get(), false);
        const QDir dir(folder("failing"));
        // Has to stay set until both uploads have failed, because they fail only once events are
        // processed. Hence it is cleared after the wait for two errors, and before the repeat,
        // which has to succeed.
        UploadManager::setSimulatedFailure(QStringLiteral("Connection lost"));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "a.txt", "aaa")));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "b.txt", "bbb")));
        QTRY_COMPARE(s.widget.errorCount(), 2);
        UploadManager::setSimulatedFailure(QString());

        TallAttachmentWidget* a = s.tile("a.txt");
        TallAttachmentWidget* b = s.tile("b.txt");
        QCOMPARE(a->status(), TallAttachmentWidget::Error);
        QCOMPARE(menuTexts(a), (QStringList { "Delete", "Repeat" }));
        // Two uploads failed but the list has one entry: equal error texts are listed once, while
        // errorCount still says 2.
        QCOMPARE(s.widget.errorList(), QStringList { "Connection lost" });
        QCOMPARE(a->form().btnAction->toolTip(), QStringLiteral("Connection lost"));
        QVERIFY(s.widget.hasErrors());
        // Failed uploads don't count as attachments. The count goes from 0 to 1 only when the
        // repeated one is ready.
        QCOMPARE(s.widget.countAttachments(), 0);

        // The tile's own repeat button, clicked.
        s.changed.clear();
        QTest::mouseClick(a->form().btnAction, Qt::LeftButton);
        // The error goes away as soon as the repeat starts, before its outcome is known, and that
        // alone reports one change.
        QCOMPARE(s.widget.errorCount(), 1);
        QCOMPARE(s.changed.count(), 1);
        QTRY_COMPARE(a->status(), TallAttachmentWidget::Ready);
        QCOMPARE(s.widget.countAttachments(), 1);

        // "Delete" on the other one.
        menuAction(b, QStringLiteral("Delete"))->trigger();
        QCOMPARE(s.widget.errorCount(), 0);
        QVERIFY(!s.widget.hasErrors());
        QCOMPARE(titles(s.widget), QStringList { "a.txt" });
    }

    // The good file is uploaded to its end before the failure is switched on, so one finished and
    // two failed tiles stand side by side. Only the failed ones may go, and their uploads must not
    // stay listed as pending.
    void removeAllErrorsRemovesOnlyTheFailedTiles()
    {
        Strip s(m_agent.get(), false);
        const QDir dir(folder("errors"));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "good.txt", "good")));
        QTRY_COMPARE(s.changed.count(), 1);
        UploadManager::setSimulatedFailure(QStringLiteral("Quota exceeded"));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "bad1.txt", "bad")));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "bad2.txt", "bad")));
        QTRY_COMPARE(s.widget.errorCount(), 2);
        s.widget.removeAllErrors();
        QCOMPARE(s.widget.errorCount(), 0);
        QVERIFY(!s.widget.hasErrors());
        QCOMPARE(titles(s.widget), QStringList { "good.txt" });
        QVERIFY(s.widget.pendingUploads().isEmpty());
    }

    // A drag is judged as a whole on entering, but file by file when taken. For "missing and
    // existing" the drag is refused, yet the data handed over directly is taken and starts 1
    // upload. An empty file counts as taken with 0 uploads, because the strip has dealt with it by
    // a notice. An empty list of URLs may enter, but its drop is not taken.
    void drags_data()
    {
        QTest::addColumn<QStringList>("files"); // "name=content", "name/" for a folder, "name!" missing
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("drop"); // taken (by the drop event, or when handed over directly)
        QTest::addColumn<int>("uploads");
        QTest::newRow("one file") << QStringList { "one.txt=1" } << true << true << 1;
        QTest::newRow("folder") << QStringList { "dir/" } << false << false << 0;
        QTest::newRow("empty file") << QStringList { "empty.txt=" } << false << true << 0;
        QTest::newRow("missing and existing") << QStringList { "gone.txt!", "here.txt=1" } << false << true << 1;
        QTest::newRow("nothing") << QStringList {} << true << false << 0;
    }

    void drags()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, enter);
        QFETCH(bool, drop);
        QFETCH(int, uploads);
        Strip s(m_agent.get(), false);
        const QDir dir(folder(QStringLiteral("drag-") + QTest::currentDataTag()));
        QList<QUrl> urls;
        // Decodes the row's notation: "dir/" makes a folder, "gone.txt!" gives a URL without
        // making a file, "one.txt=1" writes the content "1" and "empty.txt=" writes nothing.
        for (const QString& entry : files) {
            if (entry.endsWith('/')) {
                dir.mkpath(entry);
                urls << QUrl::fromLocalFile(dir.filePath(entry.chopped(1)));
            } else if (entry.endsWith('!')) {
                urls << QUrl::fromLocalFile(dir.filePath(entry.chopped(1)));
            } else {
                const QStringList pair = entry.split('=');
                urls << QUrl::fromLocalFile(writeFile(dir, pair.at(0), pair.at(1).toUtf8()));
            }
        }
        QMimeData data;
        data.setUrls(urls);
        // The events are sent by hand and not through a real drag, so the drop is sent only where
        // entering was accepted, as the desktop would do it.
        QDragEnterEvent enterEvent(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&s.widget, &enterEvent);
        QCOMPARE(enterEvent.isAccepted(), enter);
        if (enter) {
            QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&s.widget, &dropEvent);
            QCOMPARE(dropEvent.isAccepted(), drop);
        } else {
            // A refused drag never drops here; the composers hand drops on themselves over directly.
            QCOMPARE(s.widget.tryAcceptMimeData(data), drop);
        }
        // Read straight after the drop, while a started upload is still running and therefore
        // listed.
        QCOMPARE(s.widget.pendingUploads().size(), uploads);
    }

    // A single mail without a server UID, here -1, refuses the whole drag, even though the other
    // mail has one. The strip refers to dropped mails by their place on the server, so a mail that
    // isn't there yet can't be attached this way.
    void draggedMailsNeedDropsAllowedAndUids_data()
    {
        QTest::addColumn<QList<int>>("uids");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("server mails") << QList<int> { 7, 8 } << true << true;
        QTest::newRow("one without uid") << QList<int> { 7, -1 } << true << false;
        QTest::newRow("drops switched off") << QList<int> { 7 } << false << false;
    }

    void draggedMailsNeedDropsAllowedAndUids()
    {
        QFETCH(QList<int>, uids);
        QFETCH(bool, allowed);
        QFETCH(bool, accepted);
        // A named connection of its own with one file per row, so the mails one row inserts aren't
        // found by the next.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mails"));
        db.setDatabaseName(m_dir.filePath(QStringLiteral("mails-%1.db").arg(QTest::currentDataTag())));
        QVERIFY(db.open());
        {
            // The inner block makes the agent, the table and the strip go before the database is
            // closed. They hold handles of the connection, and Qt can't remove a connection
            // properly while handles are in use.
            XIMSSAgent agent(m_info);
            MailDbProvider table(db);
            QVERIFY(table.prepare());
            // The widget finds the account's mail manager among the agent's plug-ins.
            agent.attachPlugin(new MailManager(&agent));
            agent.getPlugin<MailManager>()->setDbEngine(db);
            QByteArray payload;
            int n = 0;
            for (int uid : uids) {
                auto mail = QSharedPointer<EMail>::create(
                    QStringLiteral("INBOX"), Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QString()));
                mail->setSubject(QStringLiteral("Mail %1").arg(++n));
                mail->setUID(uid);
                mail->setObjectState(Kestrune::Environment::osSynced);
                QVERIFY(table.insert(mail));
                // The encoded mails are simply put one after the other; the drop has to split them
                // again, which the two expected titles prove.
                payload += Kestrune::Mail::EncodeEmail(*mail, Kestrune::Mail::EmailFormat::Shallow);
            }
            Strip s(&agent, false);
            s.widget.setCanAcceptEmailDrops(allowed);
            QMimeData data;
            data.setData(QStringLiteral("application/maerlune-email-shallow"), payload);
            QDragEnterEvent enterEvent(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&s.widget, &enterEvent);
            QCOMPARE(enterEvent.isAccepted(), accepted);
            if (accepted) {
                QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&s.widget, &dropEvent);
                QVERIFY(dropEvent.isAccepted());
                QCOMPARE(titles(s.widget), (QStringList { "Mail 1", "Mail 2" }));
                QCOMPARE(s.widget.forwardedEmails().size(), 2);
            }
        }
        db.close();
        // The local handle counts as a use of the connection as well, so it is emptied before
        // removeDatabase.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("mails"));
    }

    // The dropped data names the folder, the UID and the part, and the strip keeps just this
    // reference: nothing is uploaded. Count and total come from the part's description, so 300
    // bytes are shown without fetching any.
    void aDroppedPartBecomesACopiedPart()
    {
        Strip s(m_agent.get(), false);
        QMimeData data;
        data.setData(QStringLiteral("application/maerlune-mime-full"),
            Kestrune::Mail::EncodeMime(QStringLiteral("Archive"), 42,
                filePart(MimeType::Application, QStringLiteral("2"), QStringLiteral("table.xlsx"), 300),
                Kestrune::Mail::MimeFormat::Full));
        QVERIFY(s.widget.canAcceptMimeData(data));
        QVERIFY(s.widget.tryAcceptMimeData(data));
        const auto copies = s.widget.copyMimeAttachments();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().mailbox(), QStringLiteral("Archive"));
        QCOMPARE(copies.first().uid(), 42);
        QCOMPARE(copies.first().partId(), QStringLiteral("2"));
        QCOMPARE(s.count(), QStringLiteral("1"));
        QCOMPARE(s.total(), AppUtils::Text::bytesToHuman(300));
        QCOMPARE(s.changed.count(), 1);
    }

    // Neither part has a name. The invitation gets the fixed title "meeting.ics", the link the
    // last piece of its URL. The order is the strip's own: the link comes first although the
    // calendar was passed first.
    void copiedPartsOfAnInvitationAndALink()
    {
        Strip s(m_agent.get());
        MIME calendar(MimeType::Text, MimeSubtype::Calendar, "BEGIN:VCALENDAR", QStringLiteral("utf-8"));
        calendar.setEstimatedSize(120);
        MIME link = linkPart(QStringLiteral("https://files.example.test/big.iso"));
        link.setDisposition(QStringLiteral("attachment"));
        s.widget.setCopyMimeAttachments(MimeCollection { calendar, link });
        // The link has a disposition too; it still gets only one tile.
        QCOMPARE(titles(s.widget), (QStringList { "big.iso", "meeting.ics" }));
    }

    // Ten parts go in and five tiles come out. Left out are the HTML text, the two pictures it
    // refers to as img1, the message part that holds no mail, and the signature part named
    // smime.p7m. The rest is ordered by kind.
    void aReceivedMailShowsItsAttachmentParts()
    {
        Strip s(m_agent.get());
        MIME html(MimeType::Text, MimeSubtype::Html, "<p><img src=\"cid:img1\"></p>", QStringLiteral("utf-8"));
        MIME shown = filePart(
            MimeType::Image, QStringLiteral("3"), QStringLiteral("shown.png"), 700, QStringLiteral("inline"));
        shown.setContentId(QStringLiteral("<img1>"));
        MIME photo = filePart(MimeType::Image, QStringLiteral("4"), QStringLiteral("photo.png"), 1000);
        photo.setContentId(QStringLiteral("<img2>"));
        // Named as an attachment, but the HTML text shows it by its ID, and the reference counts
        // more than the disposition: no tile.
        MIME referencedButAttached = filePart(MimeType::Image, QStringLiteral("5"), QStringLiteral("x.png"), 9);
        referencedButAttached.setContentId(QStringLiteral("img1"));
        // Two parts of the same subtype that differ in part ID and name. Only the second one,
        // other.p7m, gets a tile, so the 50 bytes appear once in the total below.
        MIME smime = filePart(MimeType::Application, QStringLiteral("1"), QStringLiteral("smime.p7m"), 50);
        smime.setSubtype(MimeSubtype::Pkcs7Mime);
        MIME secondSmime = smime;
        secondSmime.setPartID(QStringLiteral("6"));
        secondSmime.setDispositionName(QStringLiteral("other.p7m"));
        MIME report = filePart(MimeType::Application, QStringLiteral("2"), QStringLiteral("report.pdf"), 5000);
        MIME forwarded(MimeType::Message, MimeSubtype::Rfc822,
            "<EMail><From>jane.doe@example.test</From><Subject>Quarterly numbers</Subject></EMail>", QString());
        forwarded.setPartID(QStringLiteral("7"));
        forwarded.setEstimatedSize(400);
        MIME notAMail(MimeType::Message, MimeSubtype::Rfc822, "<Other/>", QString());
        MIME link = linkPart(QStringLiteral("https://files.example.test/big.iso"));

        s.widget.setMimeAttachments(MimeCollection {
            smime, html, shown, photo, referencedButAttached, secondSmime, report, forwarded, notAMail, link });

        // By kind; within a kind in the order the part queries give (the last part first).
        QCOMPARE(
            titles(s.widget), (QStringList { "report.pdf", "other.p7m", "photo.png", "big.iso", "Quarterly numbers" }));
        QCOMPARE(s.count(), QStringLiteral("5"));
        // 6450 bytes from four of the five tiles. The link adds nothing, as its size isn't known.
        QCOMPARE(s.total(), AppUtils::Text::bytesToHuman(50 + 5000 + 1000 + 400));
        TallAttachmentWidget* linkTile = s.tile("big.iso");
        QCOMPARE(linkTile->form().lblSize->text(), QStringLiteral("Size unknown"));
        QCOMPARE(menuTexts(linkTile), (QStringList { "Open", "Copy link", "Download", "Download as..." }));
        QVERIFY(s.tile("Quarterly numbers")->types() & TallAttachmentWidget::Email);
        // Showing a received mail is no change by the user, so the signal must stay silent.
        QCOMPARE(s.changed.count(), 0);

        // An editable reader gives parts a "Delete" entry, and deleting reports the part.
        Strip editable(m_agent.get());
        editable.widget.setAttachmentsEditable(true);
        editable.widget.setMimeAttachments(MimeCollection { report });
        TallAttachmentWidget* tile = editable.tile("report.pdf");
        QCOMPARE(menuTexts(tile).last(), QStringLiteral("Delete"));
        menuAction(tile, QStringLiteral("Delete"))->trigger();
        QCOMPARE(editable.removed.count(), 1);
        // The signal carries the removed part itself, so the receiver knows by its part ID what to
        // delete from the mail.
        QCOMPARE(editable.removed.first().first().value<MIME>().partID(), QStringLiteral("2"));
        QCOMPARE(editable.count(), QStringLiteral("0"));
    }

    // One rule, shared with the mail reader's header, for the parts that belong to the text.
    void partsOfTheText_data()
    {
        QTest::addColumn<MimeCollection>("parts");
        QTest::addColumn<MIME>("part");
        QTest::addColumn<bool>("inText");

        // Refers to the picture as img1@example without angle brackets, while the Content-ID of a
        // part usually has them. The rows below check that both spellings match.
        const MIME html(MimeType::Text, MimeSubtype::Html, "<p><img src=\"cid:img1@example\"></p>", "utf-8");
        const auto picture = [](const QString& contentId, const QString& disposition) {
            MIME part = filePart(MimeType::Image, QStringLiteral("3"), QStringLiteral("p.png"), 9, disposition);
            part.setContentId(contentId);
            return part;
        };
        const MIME shown = picture(QStringLiteral("<img1@example>"), QStringLiteral("inline"));
        const MimeCollection body { html, shown };
        // Holds the same reference as the HTML body, but as plain text, where it shows no picture.
        // So the part stays an attachment.
        const MimeCollection plainBody { MIME(MimeType::Text, MimeSubtype::Plain, "cid:img1@example\"", "utf-8"),
            shown };
        const MIME file = [] {
            MIME part = filePart(MimeType::Application, QStringLiteral("4"), QStringLiteral("a.pdf"), 9);
            part.setContentId(QStringLiteral("img1@example"));
            return part;
        }();
        MIME inlineFile = file;
        inlineFile.setDisposition(QStringLiteral("inline"));

        QTest::newRow("referred to, id in angle brackets") << body << shown << true;
        QTest::newRow("referred to, bare id, attached")
            << body << picture(QStringLiteral("img1@example"), QStringLiteral("attachment")) << true;
        QTest::newRow("referred to, blanks around the id")
            << body << picture(QStringLiteral(" <img1@example> "), QStringLiteral("inline")) << true;
        // With a known body only the reference decides: a PDF with the ID in question belongs to
        // the text just like a picture.
        QTest::newRow("any kind of part the text refers to") << body << file << true;
        QTest::newRow("id the text does not refer to")
            << body << picture(QStringLiteral("<img2@example>"), QStringLiteral("inline")) << false;
        QTest::newRow("no content id") << body << picture(QString(), QStringLiteral("inline")) << false;
        QTest::newRow("empty angle brackets")
            << body << picture(QStringLiteral("<>"), QStringLiteral("inline")) << false;
        QTest::newRow("no html text") << plainBody << shown << false;
        // Without the body there is no reference to look for, so the part itself has to tell: it
        // must be a picture, inline and have a Content-ID. The following rows each lack one of
        // these three and are treated as attachments.
        QTest::newRow("body not known, inline picture with an id") << MimeCollection {} << shown << true;
        QTest::newRow("body not known, attached picture")
            << MimeCollection {} << picture(QStringLiteral("<img1@example>"), QStringLiteral("attachment")) << false;
        QTest::newRow("body not known, inline picture without an id")
            << MimeCollection {} << picture(QString(), QStringLiteral("inline")) << false;
        QTest::newRow("body not known, other inline part with an id") << MimeCollection {} << inlineFile << false;
    }

    void partsOfTheText()
    {
        QFETCH(MimeCollection, parts);
        QFETCH(MIME, part);
        QFETCH(bool, inText);

        // partOfText takes the mail's parts and returns a predicate for a single part, which
        // allows the same rule to be used without a strip.
        QCOMPARE(AttachmentsContainerWidget::partOfText(parts)(part), inText);
        // The strip follows the same rule: a tile exactly for what is not part of the text.
        if (!parts.isEmpty()) {
            Strip s(m_agent.get());
            MimeCollection withPart = parts;
            // Most bodies already contain the picture under test. It is taken out and appended
            // again so that it is there exactly once, and the expected count is 0 or 1 whatever
            // the row.
            withPart.removeAll(part);
            withPart.append(part);
            s.widget.setMimeAttachments(withPart);
            QCOMPARE(s.widget.countAttachments(), inText ? 0 : 1);
        }
    }

    // The file name is made of the sender's name before the at sign, a blank and the start of the
    // subject. A long subject is cut, and blanks left at the cut are dropped: "Numbers of the
    // quarter" remains. A sender without an at sign gives an empty first piece, so the name starts
    // with the blank.
    void anAttachedMailIsOfferedAsAnEmlFile_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("name");
        QTest::newRow("long subject") << "jane.doe@example.test"
                                      << "Numbers of the quarter   and more"
                                      << "jane.doe Numbers of the quarter.eml";
        QTest::newRow("no at sign") << "postmaster"
                                    << "Hi"
                                    << " Hi.eml";
    }

    void anAttachedMailIsOfferedAsAnEmlFile()
    {
        QFETCH(QString, from);
        QFETCH(QString, subject);
        QFETCH(QString, name);
        Strip s(m_agent.get());
        MIME part(MimeType::Message, MimeSubtype::Rfc822,
            QStringLiteral("<EMail><From>%1</From><Subject>%2</Subject></EMail>").arg(from, subject).toUtf8(),
            QString());
        part.setPartID(QStringLiteral("3"));
        QString fileName;
        QUrl url;
        QVERIFY(s.widget.tryGetFileNameAndUrl(part, fileName, url));
        QCOMPARE(fileName, name);
        // The mail is fetched like any other part, through the session's MIME address.
        QVERIFY(url.toString().contains(QStringLiteral("/Session/%1/MIME/").arg(m_info->getSessionId())));
    }

    // The name is taken already, so the first download becomes "report (1).pdf". The second
    // trigger is ignored while the first runs, and the third gives "report (2).pdf". A "report
    // (3).pdf" would mean that the second had been carried out after all.
    void downloadingTwiceFindsFreeNames()
    {
        Strip s(m_agent.get());
        const QDir target(folder("downloads"));
        QVERIFY(!writeFile(target, "report.pdf", "already here").isEmpty());
        setDownloadFolder(target.path());
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11) });
        TallAttachmentWidget* tile = s.tile("report.pdf");

        QAction* download = menuAction(tile, QStringLiteral("Download"));
        download->trigger();
        download->trigger(); // the same URL while the first runs: dropped
        // The download is marked as running within the trigger itself; waiting for the mark to go
        // away therefore really waits for the end.
        QVERIFY(s.widget.isLoading());
        QTRY_VERIFY(!s.widget.isLoading());
        download->trigger();
        QTRY_VERIFY(!s.widget.isLoading());

        QCOMPARE(AppUtils::FileSystem::rawFileContent(target.filePath("report.pdf")), QByteArray("already here"));
        QCOMPARE(AppUtils::FileSystem::rawFileContent(target.filePath("report (1).pdf")), QByteArray("PDF-content"));
        QCOMPARE(AppUtils::FileSystem::rawFileContent(target.filePath("report (2).pdf")), QByteArray("PDF-content"));
        QVERIFY(!QFile::exists(target.filePath("report (3).pdf")));
        QCOMPARE(tile->status(), TallAttachmentWidget::Ready);
    }

    // The mail has no part 9, so the server refuses. The message must not show the session ID,
    // which is part of the download URL and could slip in with the network error's text.
    void aFailedDownloadShowsTheErrorBox()
    {
        Strip s(m_agent.get());
        setDownloadFolder(folder("failed"));
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "9", "lost.pdf", 11) });
        BoxWatcher boxes;
        menuAction(s.tile("lost.pdf"), QStringLiteral("Download"))->trigger();
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().first, QStringLiteral("Download error"));
        QVERIFY2(!boxes.boxes.first().second.contains(m_info->getSessionId()), qPrintable(boxes.boxes.first().second));
        QCOMPARE(s.tile("lost.pdf")->status(), TallAttachmentWidget::Error);
        // The tile shows the failed download, but errorCount counts failed uploads only. A mail
        // reader's failed download must not look like a failed attachment of a composer.
        QCOMPARE(s.widget.errorCount(), 0);
    }

    void anEmptyDownloadFolderSettingIsReported()
    {
        Strip s(m_agent.get());
        setDownloadFolder(QString());
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11) });
        BoxWatcher boxes;
        menuAction(s.tile("report.pdf"), QStringLiteral("Download"))->trigger();
        // Compared without waiting: the setting is checked and the modal box shown inside the
        // trigger, which returns only after the watcher has closed the box.
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first(),
            qMakePair(QStringLiteral("Filesystem error"),
                QStringLiteral("Download directory is empty. Set download directory in settings.")));
        QVERIFY(!s.widget.isLoading());
    }

    // The folder picker of "download all" opens in the download folder the settings give,
    // also while that folder is still to be made (a new profile's ~/Downloads), and not in the
    // program's working folder.
    void downloadAllOpensItsPickerInTheDownloadFolder_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("an existing folder") << true;
        QTest::newRow("a folder not made yet") << false;
    }
    void downloadAllOpensItsPickerInTheDownloadFolder()
    {
        QFETCH(bool, exists);
        // In the second row the parent folder "new" is missing as well, so the picker can't just
        // fall back on an existing parent.
        const QString downloads
            = m_dir.filePath(exists ? QStringLiteral("made-downloads") : QStringLiteral("new/Downloads"));
        if (exists)
            QVERIFY(QDir().mkpath(downloads));
        // The trailing slash is deliberate: the setting may hold one, and the picker still has to
        // open the same folder.
        setDownloadFolder(downloads + QLatin1Char('/'));
        Strip s(m_agent.get());
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11) });
        QString opened;
        // The answer refers to locals of this test. That holds because the dialog is rejected
        // here, and because cleanup stops an answer that was never used.
        onTheNextFileDialog([&](QFileDialog* dialog) {
            opened = dialog->directory().absolutePath();
            dialog->reject();
        });
        QTest::mouseClick(s.widget.form().buttonDownloadAll, Qt::LeftButton);
        QTRY_VERIFY(!opened.isEmpty());
        QCOMPARE(opened, QDir(downloads).absolutePath());
        QVERIFY(opened != QDir::currentPath());
    }

    void downloadAllSavesEveryVisiblePart()
    {
        Strip s(m_agent.get());
        const QString target = folder("all");
        // The server holds "PDF-content" as part 2 and "PNG-content" as part 3, so the contents
        // checked below prove that each name got its own part.
        s.widget.setMimeAttachments(MimeCollection {
            filePart(MimeType::Application, "2", "report.pdf", 11), filePart(MimeType::Image, "3", "photo.png", 11) });
        onTheNextFileDialog([&](QFileDialog* dialog) {
            dialog->setDirectory(target);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        QTest::mouseClick(s.widget.form().buttonDownloadAll, Qt::LeftButton);
        QTRY_VERIFY(!s.widget.isLoading());
        QTRY_COMPARE(AppUtils::FileSystem::rawFileContent(target + "/report.pdf"), QByteArray("PDF-content"));
        QCOMPARE(AppUtils::FileSystem::rawFileContent(target + "/photo.png"), QByteArray("PNG-content"));
    }

    // Parts of one name saved at once (three "report.txt", four without a name) each get a name
    // of their own and a part file of their own: all seven are kept with their own bytes.
    void downloadAllKeepsPartsOfTheSameName()
    {
        // The message with UID 2 has the parts 2 to 8 used here: three of one name and four
        // without a name, which get the title "Unnamed attachment".
        Strip s(m_agent.get(), true, 2);
        const QString target = folder("same-names");
        MimeCollection parts;
        for (int id = 2; id <= 4; ++id)
            parts << filePart(MimeType::Text, QString::number(id), QStringLiteral("report.txt"), 12);
        for (int id = 5; id <= 8; ++id)
            parts << filePart(MimeType::Application, QString::number(id), QString(), 12);
        s.widget.setMimeAttachments(parts);
        QCOMPARE(s.widget.tiles().size(), 7);
        chooseFolderInTheNextDialog(target);
        BoxWatcher boxes;
        QTest::mouseClick(s.widget.form().buttonDownloadAll, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!s.widget.isLoading(), 20000);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.boxes.value(0).second));

        // Hidden files are listed too, so a leftover part file would spoil the comparison. The
        // sort goes by character code: capital U comes before r, and "report (1).txt" before
        // "report.txt", as a blank comes before a dot.
        QStringList names = QDir(target).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(names,
            (QStringList { "Unnamed attachment", "Unnamed attachment (1)", "Unnamed attachment (2)",
                "Unnamed attachment (3)", "report (1).txt", "report (2).txt", "report.txt" }));
        QStringList contents;
        for (const QString& name : names)
            contents << QString::fromUtf8(AppUtils::FileSystem::rawFileContent(QDir(target).filePath(name)));
        // Which part gets which number depends on the order in which the downloads run, so the
        // contents are compared sorted, as a set: seven different texts mean that no file
        // overwrote another.
        contents.sort();
        QCOMPARE(contents,
            (QStringList { "first report", "second report", "third report", "unnamed four", "unnamed one",
                "unnamed three", "unnamed two" }));
    }

    // Two attached mails of one sender and subject saved at once: two files, each mail whole.
    void downloadAllKeepsAttachedMailsOfTheSameName()
    {
        Strip s(m_agent.get(), true, 2);
        const QString target = folder("same-mails");
        MimeCollection parts;
        // Two parts with the same sender and subject, so both lead to "carol Minutes.eml". Only
        // the part ID and the body on the server differ.
        for (const QString& id : { QStringLiteral("9"), QStringLiteral("10") }) {
            MIME part(MimeType::Message, MimeSubtype::Rfc822,
                QByteArray("<EMail><From>carol@example.test</From><Subject>Minutes</Subject></EMail>"), QString());
            part.setPartID(id);
            parts << part;
        }
        s.widget.setMimeAttachments(parts);
        QCOMPARE(s.widget.tiles().size(), 2);
        chooseFolderInTheNextDialog(target);
        QTest::mouseClick(s.widget.form().buttonDownloadAll, Qt::LeftButton);
        const QDir saved(target);
        // Waits for the final names in the folder, hidden files included: a part file still being
        // written would make the lists differ, so the files are complete when they are read.
        QTRY_COMPARE_WITH_TIMEOUT(saved.entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList { "carol Minutes (1).eml", "carol Minutes.eml" }), 20000);
        QStringList bodies;
        for (const QString& name : saved.entryList(QDir::Files, QDir::Name)) {
            const QByteArray mail = AppUtils::FileSystem::rawFileContent(saved.filePath(name));
            bodies << QString::fromUtf8(mail.trimmed().split('\n').last().trimmed()); // the body's one line
        }
        bodies.sort();
        QCOMPARE(bodies, (QStringList { "First minutes.", "Second minutes." }));
    }

    // Many failing downloads of one "download all" make one message, after the last of them.
    void downloadAllReportsItsFailuresOnce()
    {
        Strip s(m_agent.get());
        const QString target = folder("all-failing");
        // One part the server has and 40 with IDs from 100 to 139 that it doesn't have, 41 in all.
        MimeCollection parts { filePart(MimeType::Application, "2", "report.pdf", 11) };
        for (int i = 0; i < 40; ++i)
            parts << filePart(
                MimeType::Application, QString::number(100 + i), QStringLiteral("lost-%1.pdf").arg(i), 11);
        s.widget.setMimeAttachments(parts);
        // Asked while the tiles beyond the first are still to be made: every one is downloaded.
        QVERIFY(s.widget.isMakingReadTiles());
        // The tiles of a large mail are made in steps, but the count covers all the parts at once.
        // A "download all" that went by the tiles would miss those still to come.
        QVERIFY(s.widget.tiles().size() < 41);
        QCOMPARE(s.widget.countAttachments(), 41);
        chooseFolderInTheNextDialog(target);
        BoxWatcher boxes;
        QTest::mouseClick(s.widget.form().buttonDownloadAll, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!s.widget.isLoading(), 20000);
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QTest::qWait(100); // proves that no second message follows
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().first, QStringLiteral("Download error"));
        const QString text = boxes.boxes.first().second;
        QVERIFY2(text.startsWith(QStringLiteral("40 attachment(s) could not be downloaded:")), qPrintable(text));
        // The message names the first 20 failed files and sums up the others: 40 - 20 gives "and
        // 20 more.". The line breaks around the name show that each stands on a line of its own.
        QVERIFY(text.contains(QStringLiteral("\nlost-0.pdf\n")));
        QVERIFY(text.contains(QStringLiteral("and 20 more.")));
        QVERIFY(!text.contains(QStringLiteral("report.pdf")));
        QVERIFY2(!text.contains(m_info->getSessionId()), "the session's address is no text for a message");
        QCOMPARE(AppUtils::FileSystem::rawFileContent(target + "/report.pdf"), QByteArray("PDF-content"));
        QCOMPARE(s.tile("lost-7.pdf")->status(), TallAttachmentWidget::Error);
        // A failed attachment leaves nothing behind in the chosen folder.
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("report.pdf") });

        // Nothing failed, nothing to say.
        Strip good(m_agent.get());
        good.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11) });
        chooseFolderInTheNextDialog(folder("all-good"));
        BoxWatcher none;
        QTest::mouseClick(good.widget.form().buttonDownloadAll, Qt::LeftButton);
        // The file is awaited first, because isLoading is false before a download starts as well
        // and would end the wait too early.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder("all-good") + "/report.pdf"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!good.widget.isLoading(), 20000);
        QTest::qWait(50); // proves that no message follows
        QVERIFY(none.boxes.isEmpty());
    }

    // The save dialog proposes the name made safe, never the path a mail gives.
    void downloadAsProposesTheSafeName()
    {
        Strip s(m_agent.get());
        const QString downloads = folder("as");
        setDownloadFolder(downloads);
        // A name that climbs out of the folder. Each slash becomes an underscore, so
        // "../../.bashrc" is proposed as ".._.._.bashrc", which is one plain file name inside the
        // download folder.
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "../../.bashrc", 11) });
        QString proposed;
        QString shownFolder;
        onTheNextFileDialog([&](QFileDialog* dialog) {
            proposed = dialog->selectedFiles().value(0);
            shownFolder = dialog->directory().absolutePath();
            // Cancelling the dialog must not start a download, which the last check confirms.
            dialog->reject();
        });
        menuAction(s.widget.tiles().first(), QStringLiteral("Download as..."))->trigger();
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral(".._.._.bashrc"));
        QCOMPARE(QFileInfo(proposed).absolutePath(), QFileInfo(downloads).absoluteFilePath());
        QCOMPARE(shownFolder, QFileInfo(downloads).absoluteFilePath());
        QVERIFY(!s.widget.isLoading());
    }

    // What the desktop would run rather than show: by name or by content.
    void programsAreRecognised_data()
    {
        // Either sign is enough. "run.sh" has no interpreter line and is recognised by its name,
        // "invoice.pdf" and "photo.jpg" are recognised by their first bytes in spite of their
        // harmless names.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("program");
        QTest::newRow("launcher") << "invoice.desktop" << QByteArray("[Desktop Entry]\nExec=sh -c id\n") << true;
        QTest::newRow("launcher under another name")
            << "invoice.pdf" << QByteArray("[Desktop Entry]\nType=Application\nExec=sh -c id\n") << true;
        QTest::newRow("shell script") << "run.sh" << QByteArray("echo hello\n") << true;
        QTest::newRow("script without a suffix") << "readme" << QByteArray("#!/bin/sh\nrm -rf ~\n") << true;
        // The literal is split after the escape, since the E of ELF would otherwise be read as one
        // more hexadecimal digit. The length is given explicitly.
        QTest::newRow("ELF program") << "photo.jpg"
                                     << QByteArray("\x7f"
                                                   "ELF\x02\x01\x01",
                                            7)
                                     << true;
        // The length 4 is needed because the content ends in a zero byte, at which a plain C
        // string would stop.
        QTest::newRow("Windows program") << "setup.exe" << QByteArray("MZ\x90\x00", 4) << true;
        QTest::newRow("text") << "notes.txt" << QByteArray("Meeting at ten.\n") << false;
        QTest::newRow("pdf") << "report.pdf" << QByteArray("%PDF-1.4\n") << false;
    }

    void programsAreRecognised()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, program);
        const QDir dir(folder("programs"));
        const QString path = writeFile(dir, name, content);
        QVERIFY(!path.isEmpty());
        // The check reads the file from disk, so a test has to write real content and not just
        // pass a name.
        QCOMPARE(AttachmentsContainerWidget::mayRunCode(path), program);
    }

    // "Open" asks before it hands a program from a mail to the desktop; "No" opens nothing.
    void openingAProgramAsksFirst()
    {
        // No desktop to open files with: keep the opener from finding one.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", m_dir.path().toUtf8());
        Strip s(m_agent.get());
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "4", "tool.desktop", 41) });
        QSignalSpy opened(&s.widget, &AttachmentsContainerWidget::fileOpened);
        BoxWatcher boxes;
        // A double click opens: the file is downloaded first and the question comes afterwards,
        // since only the content can tell whether it is a program. The watcher closes the box with
        // 0, which is not the "Yes" button and so counts as a refusal.
        QTest::mouseDClick(s.tile("tool.desktop"), Qt::LeftButton);
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().first, QStringLiteral("Open attachment"));
        QVERIFY2(
            boxes.boxes.first().second.startsWith(QStringLiteral("\"tool")), qPrintable(boxes.boxes.first().second));
        QVERIFY(boxes.boxes.first().second.contains(QStringLiteral("is a program or a launcher")));
        QTRY_VERIFY(!s.widget.isLoading());
        QTest::qWait(50); // proves that nothing is opened after the refusal
        QCOMPARE(opened.count(), 0);
        // The search path belongs to the whole process and has to be put back for the tests that
        // follow.
        qputenv("PATH", path);
    }

    // The link arrives with a blank in front and a line break behind, as mail bodies often have.
    // Both the title and the copied text use it without them.
    void copyLinkPutsTheLinkOnTheClipboard()
    {
        Strip s(m_agent.get());
        s.widget.setMimeAttachments(
            MimeCollection { linkPart(QStringLiteral(" https://files.example.test/big.iso\n")) });
        menuAction(s.tile("big.iso"), QStringLiteral("Copy link"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://files.example.test/big.iso"));
    }

    void onlyWebLinksAreFollowed_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("ftp") << "ftp://files.example.test/a.bin";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("no host") << "http:///a.bin";
    }

    void onlyWebLinksAreFollowed()
    {
        QFETCH(QString, link);
        Strip s(m_agent.get());
        const QDir target(folder(QStringLiteral("links-") + QTest::currentDataTag()));
        setDownloadFolder(target.path());
        s.widget.setMimeAttachments(MimeCollection { linkPart(link) });
        // The link still gets its tile; it is the download that is refused, and it is refused
        // silently, without a message box.
        QCOMPARE(s.widget.tiles().size(), 1);
        BoxWatcher boxes;
        menuAction(s.widget.tiles().first(), QStringLiteral("Download"))->trigger();
        QVERIFY(!s.widget.isLoading());
        QTest::qWait(50); // proves that no download starts
        QVERIFY(target.entryList(QDir::Files).isEmpty());
        QVERIFY(boxes.boxes.isEmpty());
    }

    void aLinkToAnotherHostGetsNoSessionCredentials()
    {
        Strip s(m_agent.get());
        setDownloadFolder(folder("otherhost"));
        // "localhost" is not the account's server name "127.0.0.1".
        const QString link = QStringLiteral("http://localhost:%1/files/big.iso").arg(m_server.port());
        s.widget.setMimeAttachments(MimeCollection { linkPart(link) });
        BoxWatcher boxes;
        menuAction(s.tile("big.iso"), QStringLiteral("Download"))->trigger();
        QTRY_COMPARE(boxes.boxes.size(), 1); // the server has no such file
        // Without this flag the checks in the loop would pass unnoticed if the request had never
        // arrived.
        bool seen = false;
        for (const auto& entry : m_server.requests()) {
            if (entry.request.path != QLatin1String("/files/big.iso"))
                continue;
            seen = true;
            // Cookie, Authorization header and the address itself are the three ways in which the
            // session could leak to another host.
            QVERIFY(entry.header("Cookie").isEmpty());
            QVERIFY(entry.header("Authorization").isEmpty());
            QVERIFY(!QString::fromUtf8(entry.request.target).contains(m_info->getSessionId()));
        }
        QVERIFY(seen);
    }

    void openDownloadsIntoThePrivateTemporaryFolder()
    {
        // No desktop to open files with: keep the opener from finding one.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", m_dir.path().toUtf8());
        Strip s(m_agent.get());
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11) });
        QSignalSpy opened(&s.widget, &AttachmentsContainerWidget::fileOpened);
        BoxWatcher boxes;
        QTest::mouseDClick(s.tile("report.pdf"), Qt::LeftButton);
        // The signal comes once the download has ended and the file was handed over, so the path
        // is put back only after it.
        QTRY_COMPARE(opened.count(), 1);
        qputenv("PATH", path);
        const QString file = opened.first().first().toString();
        // Opened files go to the application's temporary folder and not to the download folder of
        // the settings.
        QCOMPARE(QFileInfo(file).absolutePath(),
            QFileInfo(AppUtils::FileSystem::getTemporaryDirectory()).absoluteFilePath());
        QCOMPARE(AppUtils::FileSystem::rawFileContent(file), QByteArray("PDF-content"));
        QFile::remove(file);
    }

    // A mail of the local archive (auto-archived, copied or imported) has no server copy: its
    // files are the rows of local_mail.db's Attachments table, saved and opened from there.
    void aLocalMailsAttachmentIsSavedAndOpenedFromTheArchive()
    {
        auto archived = QSharedPointer<EMail>::create(
            QStringLiteral("/Archive"), Kestrune::Mail::Address(QStringLiteral("ann@x.org"), QStringLiteral("Ann")));
        archived->setSubject(QStringLiteral("Quarter"));
        // Builds the mail as a multipart with a text part "1" and a file part "2". Here the file's
        // bytes are in the part itself, unlike the parts filePart makes, because there is no
        // server to get them from.
        MIME root = MIME::asData(MimeType::Multipart, MimeSubtype::Mixed, {}, QString());
        root.appendChild(MIME::asData(MimeType::Text, MimeSubtype::Plain, "See the file.", QStringLiteral("utf-8"), 0,
            QString(), QString(), QStringLiteral("1"), QString(), QString(), QString()));
        const QByteArray bytes("%PDF archived bytes");
        root.appendChild(MIME::asData(MimeType::Application, MimeSubtype::OctetStream, bytes, QString(), bytes.size(),
            QStringLiteral("attachment"), QStringLiteral("quarter.pdf"), QStringLiteral("2"), QString(), QString(),
            QString()));
        archived->appendMime(root);
        archived->setObjectState(Kestrune::Environment::osIgnoreSync);
        EmailLocalStorageSystem::instance()->addEmails({ archived });
        // The ID given on storing is the key by which the mail is read back; without it there is
        // nothing to select.
        QVERIFY(archived->getIID() > 0);
        // As the message view shows it: the stored mail, its file bodies only in the table.
        const auto stored = EmailLocalStorageSystem::instance()->selectLocalEmail(archived->getIID());
        QVERIFY(stored);

        const QDir target(folder("local-downloads"));
        setDownloadFolder(target.path());
        // A container made by hand, as Strip always makes its mail from INBOX with a server UID,
        // and this mail has neither.
        AttachmentsContainerWidget strip;
        strip.init(m_agent.get(), stored);
        strip.setMimeAttachments(stored->getMIME());
        strip.show();
        TallAttachmentWidget* tile = nullptr;
        for (TallAttachmentWidget* candidate : strip.tiles())
            if (candidate->title() == QLatin1String("quarter.pdf"))
                tile = candidate;
        QVERIFY(tile);

        menuAction(tile, QStringLiteral("Download"))->trigger();
        // Compares the content and not just the existence, so a file not yet fully written is
        // waited for.
        QTRY_COMPARE(AppUtils::FileSystem::rawFileContent(target.filePath("quarter.pdf")), bytes);

        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", m_dir.path().toUtf8());
        QSignalSpy opened(&strip, &AttachmentsContainerWidget::fileOpened);
        BoxWatcher boxes;
        QTest::mouseDClick(tile, Qt::LeftButton);
        QTRY_COMPARE(opened.count(), 1);
        qputenv("PATH", path);
        const QString file = opened.first().first().toString();
        QCOMPARE(AppUtils::FileSystem::rawFileContent(file), bytes);
        QFile::remove(file);
        // The archive is shared by the process, so the mail is taken out again.
        EmailLocalStorageSystem::instance()->removeLocalEmail(stored);
    }

    // The name comes from a mail and must end up as a single file name. Slashes become
    // underscores, "." and ".." would name folders and become "_" and "__", and an empty name gets
    // a fixed one.
    void attachmentsFromMailAreWrittenOnlyIntoThePrivateFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "letter.txt"
                               << "letter.txt";
        QTest::newRow("path") << "../../evil.txt"
                              << ".._.._evil.txt";
        QTest::newRow("dot") << "."
                             << "_";
        QTest::newRow("dot dot") << ".."
                                 << "__";
        QTest::newRow("empty") << ""
                               << "email-attachment";
    }

    void attachmentsFromMailAreWrittenOnlyIntoThePrivateFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QDir privateDir(AppUtils::FileSystem::getTemporaryDirectory());
        // A file of that name already there is neither used nor overwritten.
        const QString existing = writeFile(privateDir, expected, "keep me");
        Strip s(m_agent.get(), false);
        // The attachment's body is given in Base64. The strip writes the decoded bytes to a file
        // first, because uploads work on files; the check for "hello" below proves the decoding.
        QVERIFY(s.widget.startFileUpload(QSharedPointer<EmailAttachment>::create(name, QByteArray("aGVsbG8="))));
        const QStringList pending = s.widget.pendingUploads();
        QCOMPARE(pending.size(), 1);
        const QFileInfo written(pending.first());
        QCOMPARE(written.absolutePath(), QFileInfo(privateDir.path()).absoluteFilePath());
        QVERIFY(written.fileName() != expected);
        // The file keeps the start of its name, so for "letter.txt" it begins with "letter", but
        // has something added that makes it different from the file already there.
        QVERIFY(written.fileName().startsWith(QFileInfo(expected).completeBaseName()));
        QCOMPARE(AppUtils::FileSystem::rawFileContent(written.filePath()), QByteArray("hello"));
        QTRY_COMPARE(s.changed.count(), 1);
        QVERIFY(!written.exists()); // removed once uploaded
        QCOMPARE(AppUtils::FileSystem::rawFileContent(existing), QByteArray("keep me"));
        QFile::remove(existing);
    }

    void removingTilesReportsWhatWasRemoved()
    {
        Strip s(m_agent.get());
        AttachmentsContainerWidget::UploadAttachment upload;
        upload.uploadId = QStringLiteral("u-1");
        upload.fileName = QStringLiteral("sent.txt");
        upload.size = 10;
        // Puts a finished upload on the strip directly, without a transfer, so the signals counted
        // afterwards come from the removals alone.
        s.widget.createWidget(upload);
        // An unknown ID is ignored and raises no signal.
        s.widget.removeAttachment(QStringLiteral("unknown"));
        QCOMPARE(s.changed.count(), 0);
        QCOMPARE(s.removed.count(), 0);

        // Without read parts only the change is reported.
        s.widget.removeAttachment(QStringLiteral("u-1"));
        QCOMPARE(s.removed.count(), 0);
        QCOMPARE(s.changed.count(), 1);

        // With read parts, removing an upload reports an empty part first.
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11) });
        s.widget.createWidget(upload);
        s.widget.removeAttachment(QStringLiteral("u-1"));
        QCOMPARE(s.removed.count(), 1);
        // An upload has no part in the mail, so the signal carries a null part. A receiver has to
        // check for that before it uses the part ID.
        QVERIFY(s.removed.first().first().value<MIME>().isNull());
        QCOMPARE(titles(s.widget), QStringList { "report.pdf" });
    }

    // Forwarded mails and storage files stay on the server and are only referred to, so their
    // tiles are there at once and without a change signal. Clearing has to forget these lists as
    // well as the tiles, or the count would still be 2.
    void clearForgetsForwardedMailsAndStorageFiles()
    {
        Strip s(m_agent.get());
        auto mail
            = EMail::makeFromXML(QStringLiteral("<EMail><From>bob@example.test</From><Subject>Lunch</Subject></EMail>"),
                QStringLiteral("INBOX"), 3);
        s.widget.setForwardedEmails({ mail });
        StorageFileDirItem item(storageFile(QStringLiteral("~/docs/plan.odt"), 2048));
        s.widget.startFileUploadFromStorage(&item);
        QCOMPARE(titles(s.widget), (QStringList { "Lunch", "plan.odt" }));
        QCOMPARE(s.widget.storageAttachments().first().serverPath, QStringLiteral("~/docs/plan.odt"));
        QCOMPARE(s.count(), QStringLiteral("2"));
        QCOMPARE(s.changed.count(), 0);

        QSignalSpy open(&s.widget, &AttachmentsContainerWidget::emailOpenRequested);
        // "Open" on a forwarded mail asks the surrounding program to show it, as the strip has no
        // mail window of its own.
        menuAction(s.tile("Lunch"), QStringLiteral("Open"))->trigger();
        QCOMPARE(open.count(), 1);

        s.widget.clear();
        QCOMPARE(s.widget.countAttachments(), 0);
        QCOMPARE(s.count(), QStringLiteral("0"));
        QVERIFY(s.widget.tiles().isEmpty());
    }

    // Dragging out gives null for a storage file and for a link, since there is no part of a mail
    // behind them. For a real part the caller owns the returned data.
    void onlyPartsAreDraggedOutAndThroughTheStripsOwnAccount()
    {
        Strip s(m_agent.get());
        s.widget.setMimeAttachments(MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11),
            linkPart(QStringLiteral("https://files.example.test/big.iso")) });
        StorageFileDirItem item(storageFile(QStringLiteral("~/plan.odt"), 20));
        s.widget.startFileUploadFromStorage(&item);
        QVERIFY(!s.widget.createDragData(s.tile("plan.odt")));
        QVERIFY(!s.widget.createDragData(s.tile("big.iso")));

        std::unique_ptr<QMimeData> data(s.widget.createDragData(s.tile("report.pdf")));
        QVERIFY(data);
        // The data holds two forms: a URL from which another program can fetch the file, and the
        // encoded part with folder and UID for the application itself. Port and session in the URL
        // are those of the strip's own account.
        QCOMPARE(data->urls().size(), 1);
        QCOMPARE(data->urls().first().port(), int(m_server.port()));
        QVERIFY(data->urls().first().path().contains(m_info->getSessionId()));
        const auto decoded = Kestrune::Mail::DecodeMime(
            data->data(QStringLiteral("application/maerlune-mime-full")), Kestrune::Mail::MimeFormat::Full);
        QCOMPARE(std::get<0>(decoded), QStringLiteral("INBOX"));
        QCOMPARE(std::get<1>(decoded), 1);
        QCOMPARE(std::get<2>(decoded).partID(), QStringLiteral("2"));
    }

    // The strip and the row of tiles have a border each. Moving the strip's to the top leaves the
    // row with its border on the right.
    void theBorderMovesToTheTop()
    {
        Strip s(m_agent.get());
        QCOMPARE(s.widget.borderStyle()->side(), FrameBorderStyle::Side(FrameBorderStyle::Bottom));
        s.widget.setBorderPosition(AttachmentsContainerWidget::Top);
        QCOMPARE(s.widget.borderStyle()->side(), FrameBorderStyle::Side(FrameBorderStyle::Top));
        QCOMPARE(s.widget.rowBorderStyle()->side(), FrameBorderStyle::Side(FrameBorderStyle::Right));
    }

    // Fills the strip with all four kinds, which are uploads, copied parts, a storage file and a
    // forwarded mail, and checks what each contributes to the mail to be sent.
    void thePartsForSendingOfEveryKind()
    {
        Strip s(m_agent.get());
        const QDir dir(folder("send"));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "notes.txt", "notes")));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "pasted.png", "png"), {}, true));
        QTRY_COMPARE(s.changed.count(), 2);
        MIME calendar(MimeType::Text, MimeSubtype::Calendar, "BEGIN:VCALENDAR", QStringLiteral("utf-8"));
        calendar.setDisposition(QStringLiteral("attachment"));
        // The folder and UID given here say where the parts come from and take precedence over the
        // strip's own mail, which is in INBOX with UID 1. Hence the copies below name "Archive".
        s.widget.addCopyMimeAttachments(
            MimeCollection { filePart(MimeType::Application, "2", "report.pdf", 11), calendar }, 9, "Archive");
        StorageFileDirItem item(storageFile(QStringLiteral("~/plan.odt"), 20));
        s.widget.startFileUploadFromStorage(&item);
        s.widget.setForwardedEmails({ EMail::makeFromXML(
            QStringLiteral("<EMail><From>bob@example.test</From><Subject>Lunch</Subject></EMail>"), "INBOX", 3) });

        const auto copies = s.widget.copyMimesWithMailbox();
        QCOMPARE(copies.size(), 3); // the calendar part is taken twice: as a file and as an invitation
        int copied = 0;
        for (const auto& pair : copies) {
            QCOMPARE(pair.first, QStringLiteral("Archive"));
            // The invitation carries its text along, whereas other copied parts only point to the
            // original on the server and are marked as copies or name its folder.
            if (pair.second.subtype() == MimeSubtype::Calendar)
                QCOMPARE(pair.second.value(), QByteArray("BEGIN:VCALENDAR"));
            else
                copied += pair.second.isCopyMime() || !pair.second.folderName().isEmpty() ? 1 : 0;
        }
        QVERIFY(copied >= 1);
        const auto uploads = s.widget.createUploadMimeAttachments();
        QCOMPARE(uploads.size(), 2);
        QCOMPARE(s.widget.createStorageMimeAttachments().size(), 1);
        QCOMPARE(s.widget.createStorageMimeAttachments().first().serverFilePath(), QStringLiteral("~/plan.odt"));
        QCOMPARE(s.widget.createEmailAttachments().size(), 1);
        const auto all = s.widget.currentAttachments();
        // Seven parts in a fixed order: 3 copies, 1 storage file, 2 uploads and 1 mail. Index 3 is
        // therefore the first one after the copies, the storage file.
        QCOMPARE(all.size(), 3 + 1 + 2 + 1);
        QCOMPARE(all.at(3).serverFilePath(), QStringLiteral("~/plan.odt"));
    }

    // A negative limit switches the links off, and 0 turns any upload into a link. With 1 the ten
    // bytes stay below the limit, so its unit is larger than a byte.
    void largeUploadsBecomeStorageLinks_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("links");
        QTest::newRow("no limit") << -1 << false;
        QTest::newRow("above the total") << 1 << false;
        QTest::newRow("zero") << 0 << true;
    }

    void largeUploadsBecomeStorageLinks()
    {
        QFETCH(int, limit);
        QFETCH(bool, links);
        // Links need an agent that is signed in, because making one stores the file on the server
        // by commands; the shared agent has no such connection.
        const auto agent = signedInAgentWithStorage();
        QVERIFY(agent);
        Strip s(agent.get(), false);
        const QDir dir(folder("large"));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "report.final.pdf", QByteArray(10, 'r'))));
        QVERIFY(s.widget.startFileUpload(writeFile(dir, "pasted.png", "png"), {}, true));
        QTRY_COMPARE(s.changed.count(), 2);

        // Forgets the requests of the login and the uploads, so the list of "fileStore" below
        // shows only what createNewAttachmentMime sent.
        m_server.clearRequests();
        TransactionErrorInfo error;
        const QList<MIME> parts = s.widget.createNewAttachmentMime(limit, &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(parts.size(), 2);
        int inlineParts = 0;
        QString link;
        for (const MIME& part : parts) {
            inlineParts += part.isInline() ? 1 : 0;
            if (part.subtype() == MimeSubtype::AttachmentLink)
                link = QString::fromUtf8(part.value());
        }
        // Inline pictures stay in the mail even with the limit 0, since the text refers to them
        // and a link couldn't show them.
        QCOMPARE(inlineParts, 1);
        QCOMPARE(!link.isEmpty(), links);
        if (!links) {
            QCOMPARE(parts, s.widget.createUploadMimeAttachments().toList());
            QVERIFY(ximssRequests(QStringLiteral("fileStore")).isEmpty());
            return;
        }
        // The file is stored and protected by a fresh password, which the link carries.
        const QRegularExpressionMatch match = QRegularExpression(
            QStringLiteral(
                "^/~alice@example.test/protected/settings/imFiles/pwd/([^/]+)/(report-[a-zA-Z]{6}\\.final\\.pdf)$"))
                                                  .match(QUrl(link).path());
        QVERIFY2(match.hasMatch(), qPrintable(link));
        const QString password = match.captured(1);
        QCOMPARE(password.size(), 10);
        m_server.withState([&](XimssTest::ServerState& state) {
            const XimssTest::Account* alice = state.findAccount(QStringLiteral("alice"));
            // The link goes through a "protected" path, while the server keeps the file under
            // "private". The name caught from the link has to lead to the ten bytes and to the
            // same password there.
            const QString stored = QStringLiteral("private/settings/imFiles/") + match.captured(2);
            QCOMPARE(alice->files.value(stored).data, QByteArray(10, 'r'));
            QCOMPARE(alice->fileAccessPasswords.value(stored), password);
        });
    }

    // Making a link takes two commands, one that stores the file and one that sets its access
    // password. Each row lets one of them be refused, and either refusal has to fail the whole
    // call.
    void aFailedStoreOrShareIsAFailure_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::newRow("store") << "fileStore";
        QTest::newRow("share") << "fileAttrWrite";
    }

    void aFailedStoreOrShareIsAFailure()
    {
        QFETCH(QString, refused);
        const auto agent = signedInAgentWithStorage();
        QVERIFY(agent);
        Strip s(agent.get(), false);
        QVERIFY(s.widget.startFileUpload(writeFile(QDir(folder("failshare")), "big.bin", QByteArray(10, 'b'))));
        QTRY_COMPARE(s.changed.count(), 1);
        m_server.scriptReply(refused, XimssTest::ScriptedReply::error(5, QStringLiteral("Quota exceeded")));
        TransactionErrorInfo error;
        // The limit 0 forces a link. The call waits for its commands, so the error is filled in
        // when it returns, and no half-finished list of parts comes back.
        const QList<MIME> parts = s.widget.createNewAttachmentMime(0, &error);
        // Cleared before the checks, since a failed check returns at once and cleanup doesn't
        // remove scripted replies.
        m_server.clearScriptsAndFaults();
        QCOMPARE(error.responseCode(), 5);
        QCOMPARE(error.responseText(), QStringLiteral("Quota exceeded"));
        QVERIFY(parts.isEmpty());
        QCOMPARE(s.widget.countAttachments(), 1); // the strip is unchanged
    }

    void theStripMayGoAwayWhileItsPartsAreStored()
    {
        const auto agent = signedInAgentWithStorage();
        QVERIFY(agent);
        // On the heap and watched by a QPointer, because the strip deletes itself during the test
        // and the pointer then turns null.
        QPointer<AttachmentsContainerWidget> strip = new AttachmentsContainerWidget;
        strip->init(agent.get());
        QSignalSpy changed(strip.data(), &AttachmentsContainerWidget::attachmentsChanged);
        const QDir dir(folder("goaway"));
        QVERIFY(strip->startFileUpload(writeFile(dir, "a.bin", QByteArray(10, 'a'))));
        QVERIFY(strip->startFileUpload(writeFile(dir, "b.bin", QByteArray(10, 'b'))));
        QTRY_COMPARE(changed.count(), 2);
        const QString first = strip->uploadAttachments().first().uploadId;
        // While the commands run, a tile goes and then the whole strip (the composer closed).
        QTimer::singleShot(0, strip, [strip, first]() {
            // Runs inside createNewAttachmentMime, which lets events through while it waits for
            // the server. So the call has to work on its own copy of the list and must not touch
            // the widget after a wait without checking that it still exists.
            strip->removeAttachment(first);
            strip->deleteLater();
        });
        TransactionErrorInfo error;
        const QList<MIME> parts = strip->createNewAttachmentMime(0, &error);
        // Checked before the test's own loop runs again, which proves that the strip went during
        // the call and not after it.
        QVERIFY(!strip);
        QVERIFY(error.isEmpty());
        QCOMPARE(parts.size(), 2); // what was asked for when sending started
    }

    // The folder part of the path is dropped and the random letters go before the first dot.
    // Without a suffix nothing follows them, not even a dot: "/a/README" gives "README-" and six
    // letters.
    void storageNamesKeepTheSuffixAndNeverEndInADot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("two suffixes") << "/a/report.final.pdf"
                                      << "^report-[a-zA-Z]{6}\\.final\\.pdf$";
        QTest::newRow("no suffix") << "/a/README"
                                   << "^README-[a-zA-Z]{6}$";
    }

    void storageNamesKeepTheSuffixAndNeverEndInADot()
    {
        QFETCH(QString, path);
        QFETCH(QString, pattern);
        const QString name = AttachmentsContainerWidget::storageFileName(path);
        QVERIFY2(QRegularExpression(pattern).match(name).hasMatch(), qPrintable(name));
    }

    // A container on which init was never called has no account to upload to. It has to refuse the
    // file without making a tile.
    void withoutAnAgentNothingIsUploaded()
    {
        AttachmentsContainerWidget widget;
        const QString path = writeFile(QDir(folder("noagent")), "x.txt", "x");
        QVERIFY(!widget.startFileUpload(path));
        QVERIFY(widget.tiles().isEmpty());
    }

    // SIGTERM while the message of a failed "download all" is open ends the program's
    // loop: nothing stacks up behind the message. Last, as it ends the application's loop.
    void sigtermIsNotStuckBehindTheDownloadMessage()
    {
        // The handler turns the signal into an orderly end of the event loop. Without it SIGTERM
        // would kill the test program at once.
        CrashHandler::installQuitHandler();
        Strip s(m_agent.get());
        MimeCollection parts;
        for (int i = 0; i < 30; ++i)
            parts << filePart(
                MimeType::Application, QString::number(200 + i), QStringLiteral("gone-%1.pdf").arg(i), 11);
        s.widget.setMimeAttachments(parts);
        chooseFolderInTheNextDialog(folder("sigterm"));
        int boxes = 0;
        QTimer signaller;
        signaller.setInterval(10);
        // Polls for the box by itself instead of using a BoxWatcher, which would close the
        // message; here it has to be still open when the signal arrives.
        connect(&signaller, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            ++boxes;
            // Stopped before the signal is raised, so it is raised once even though the box may
            // stay visible for a moment.
            signaller.stop();
            ::raise(SIGTERM);
        });
        signaller.start();
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        // Turns a hang into a failed test: after 30 seconds the loop ends with code 2, which
        // differs from the 0 of an orderly end.
        connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(2);
        });
        guard.start(30000);
        // The click is posted and not made here, so that it runs inside exec below. The message
        // box then stacks its loop on the program's loop, which is the situation the signal has to
        // get out of.
        QTimer::singleShot(0, &s.widget, [&] { QTest::mouseClick(s.widget.form().buttonDownloadAll, Qt::LeftButton); });
        const int code = QCoreApplication::exec();
        QVERIFY(!timedOut);
        QCOMPARE(code, 0);
        // A second box would mean that another message had opened behind the first while the
        // program was ending.
        QCOMPARE(boxes, 1);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(AttachmentsContainerTest)
#include "tst_attachmentscontainer.moc"
