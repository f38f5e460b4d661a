/*
 * Runs EmailDownloader against the fixture's test server and checks both what it reports and which
 * requests reach that server. A test gets its message either by delivering raw bytes to the server
 * or by building it in memory, then hands it to download(), which runs one downloader to its end
 * and copies the outcome into a Result. The server's request log is the second source of evidence,
 * read through downloads() and the fixture. The fixture is started once and reset before each test
 * function, and the request counts depend on that.
 */
#include "../../Support/MailTestSupport.h"

#include "Agent/Connection/XIMSSUrls.h"
#include "Mail/EmailDownloader.h"

using namespace MailTest;

namespace {

/// A message with a text, a PDF whose name tries to leave its folder, and an attached message.
QByteArray withAttachments()
{
    return "From: Bob <bob@example.test>\r\nTo: alice@example.test\r\nSubject: Files\r\n"
           "Message-ID: <files@example.test>\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
           "--b\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nSee the files.\r\n"
           "--b\r\nContent-Type: application/pdf; name=\"../../.bashrc\"\r\n"
           "Content-Disposition: attachment; filename=\"../../.bashrc\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n"
           "--b\r\nContent-Type: message/rfc822\r\nContent-Disposition: attachment\r\n\r\n"
           "From: Carol <carol@example.test>\r\nSubject: Inner\r\n\r\nInner text.\r\n"
           "--b--\r\n";
}

// Holds copies of the downloader's outcome, so a test can inspect them after download() has
// deleted the downloader.
struct Result
{
    // True only when finished() came exactly once; a missing or a repeated signal both leave it
    // false.
    bool finished = false;
    bool success = false;
    QList<EmailAttachment> attachments;
    QSharedPointer<EMail> email;
};

Result download(XIMSSAgent* agent, const QSharedPointer<EMail>& email)
{
    Result result;
    auto* downloader = new EmailDownloader(agent, email);
    // The spy has to be connected before start(), because the signal may already come during that
    // call.
    QSignalSpy finished(downloader, &EmailDownloader::finished);
    downloader->start();
    // The count is tested first because wait() only notices a new emission; a signal sent inside
    // start() would otherwise cost the full 10 seconds and count as missing.
    result.finished = finished.count() == 1 || finished.wait(10000);
    QTest::qWait(50); // proves that no second finished() comes
    result.finished = result.finished && finished.count() == 1;
    result.success = downloader->isSuccess();
    result.attachments = downloader->attachments();
    result.email = downloader->email();
    delete downloader;
    return result;
}

} // namespace

class TestEmailDownloader : public QObject
{
    Q_OBJECT

private:
    Fixture f;

    // The returned object knows only its mailbox and UID, so its details and parts have to come
    // from the server.
    QSharedPointer<EMail> serverMessage(const QByteArray& raw)
    {
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(QStringLiteral("INBOX"));
        email->setUID(f.server.server.deliverMessage(QStringLiteral("alice"), raw));
        return email;
    }

    QStringList downloads() const
    {
        QStringList paths;
        for (const auto& request : f.server.server.requests(XimssTest::Endpoint::SessionResource)) {
            // Section 3 onwards drops the leading empty section, the "Session" folder and the ID,
            // which is put back in front: "/Session/S/MIME/V/3-2-B" for session S gives
            // "S/MIME/V/3-2-B".
            paths << request.sessionId + QLatin1Char('/') + request.request.path.section(QLatin1Char('/'), 3);
        }
        return paths;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.start()); }
    void init() { f.reset(); }
    void cleanupTestCase() { f.stop(); }

    void readsTheBodyThenEveryFilePart()
    {
        qRegisterMetaType<QSharedPointer<EMail>>();
        // The spy must exist before the message is delivered, or the manager's own read could end
        // unseen and the wait below would time out.
        QSignalSpy details(f.manager, &MailManager::emailUpdatedDetails);
        const auto email = serverMessage(withAttachments());
        // The manager's reader reads new mail of its open inbox in full on its own;
        // the downloader's read is counted after that one.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(details.cbegin(), details.cend(),
                                     [&email](const QList<QVariant>& arguments) {
                                         return arguments.at(0).value<QSharedPointer<EMail>>()->uid() == email->uid();
                                     }),
            10000);
        const int readsBefore = f.requests(QStringLiteral("folderRead")).size();
        const Result result = download(f.agent.get(), email);
        QVERIFY(result.finished);
        QVERIFY(result.success);
        QVERIFY(!result.email->getDetails().isEmpty());
        QCOMPARE(f.requests(QStringLiteral("folderRead")).size(), readsBefore + 1);
        QCOMPARE(result.attachments.size(), 2);
        // A name from the message never leaves the folder it is saved into.
        const EmailAttachment pdf = result.attachments.at(0);
        QVERIFY2(
            !pdf.name().contains(QLatin1Char('/')) && !pdf.name().contains(QLatin1Char('\\')), qPrintable(pdf.name()));
        // data() holds base64 text, so it is decoded before the comparison.
        QCOMPARE(QByteArray::fromBase64(pdf.data()), QByteArray("%PDF-1.4\n"));
        const EmailAttachment inner = result.attachments.at(1);
        // The attached message declares no file name, so this one is generated; it is not taken
        // from the subject "Inner".
        QCOMPARE(inner.name(), QStringLiteral("fwd E-Mail.eml"));
        QVERIFY(QByteArray::fromBase64(inner.data()).contains("Inner text."));
        // The attached message comes as an .eml file; both from this session's MIME folder.
        const QStringList paths = downloads();
        QCOMPARE(paths.size(), 2);
        // The hyphen after the UID matters: with UID 3 the prefix ends in "3-", which a part of
        // message 31 does not match.
        const QString prefix = QStringLiteral("%1/MIME/%2/%3-")
                                   .arg(f.agent->getConnectionInfo()->getSessionId(),
                                       Mailbox::fetchViewName(QStringLiteral("INBOX")), QString::number(email->uid()));
        for (const QString& path : paths) {
            QVERIFY2(path.startsWith(prefix), qPrintable(path));
        }
        QCOMPARE(paths.filter(QStringLiteral("-B.eml")).size(), 1);
    }

    void safeNamesFindAFreeFile()
    {
        Kestrune::Mail::MIME part;
        part.setDispositionName(QStringLiteral("../report.pdf"));
        const EmailAttachment attachment(part);
        QTemporaryDir dir;
        const QString first = attachment.savePath(QDir(dir.path()));
        QCOMPARE(QFileInfo(first).absolutePath(), QDir(dir.path()).absolutePath());
        // The temporary QFile creates an empty file and closes it at the end of the statement, so
        // the first name is taken when savePath() is asked again.
        QFile(first).open(QIODevice::WriteOnly);
        const QString second = attachment.savePath(QDir(dir.path()));
        QVERIFY(second != first);
        QCOMPARE(QFileInfo(second).absolutePath(), QDir(dir.path()).absolutePath());
    }

    void aMessageWithDetailsAndNoFilesEndsAtOnce()
    {
        auto email = QSharedPointer<EMail>::create(Kestrune::Mail::Address(QStringLiteral("a@x"), QString()));
        email->setMailboxName(QStringLiteral("INBOX"));
        email->appendMime(Kestrune::Mail::MIME::asData(
            MimeType::Text, MimeSubtype::Plain, QByteArrayLiteral("Hi"), QStringLiteral("utf-8")));
        // Precondition of the test: the details are already there, so the downloader has no reason
        // to send a folderRead.
        QVERIFY(!email->getDetails().isEmpty());
        const Result result = download(f.agent.get(), email);
        QVERIFY(result.finished);
        QVERIFY(result.success);
        QCOMPARE(f.requests(QStringLiteral("folderRead")), QStringList());
        QVERIFY(result.attachments.isEmpty());
    }

    void withoutAConnectionItFails()
    {
        XIMSSAgent offline;
        auto email = QSharedPointer<EMail>::create();
        email->setMailboxName(QStringLiteral("INBOX"));
        email->setUID(1);
        const Result result = download(&offline, email);
        // A failure must also be told through finished(), or a caller would wait forever.
        QVERIFY(result.finished);
        QVERIFY(!result.success);
    }

    void oneFailedPartFailsTheWholeButKeepsTheOthers()
    {
        const auto email = serverMessage(withAttachments());
        // The fault hits one request for a part and leaves the folderRead alone, so the details
        // arrive and just one of the two files fails.
        f.server.server.injectFault(XimssTest::Fault::status(500).on(XimssTest::Endpoint::SessionResource).times(1));
        const Result result = download(f.agent.get(), email);
        QVERIFY(result.finished);
        QVERIFY(!result.success);
        // The other download went on; both records stay in the result.
        QCOMPARE(downloads().size(), 2);
        QCOMPARE(result.attachments.size(), 2);
    }

    void partAddressesMustBeTheSessionsOwn_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("own");
        const auto info = f.agent->getConnectionInfo();
        // Cuts the last four characters of the session URL; what remains must end in a slash,
        // since the rows append "MIME/..." directly.
        const QString base = XIMSS::Urls::sessionUrl(info).toString().chopped(4);
        QTest::newRow("a part of this session") << base + "MIME/V/3-2-B" << true;
        QTest::newRow("an attached message") << base + "MIME/V/3-4-B.eml" << true;
        // The three ".." steps cancel "3-", "V" and "MIME", so the address resolves to DOWNLOAD/x
        // although it begins like a part's address.
        QTest::newRow("out of the MIME folder") << base + "MIME/V/3-/../../../DOWNLOAD/x" << false;
        QTest::newRow("another session") << QString(base).replace(info->getSessionId(), QStringLiteral("other"))
                + "MIME/V/3-2-B" << false;
        QTest::newRow("another server") << "http://example.org/Session/" + info->getSessionId() + "/MIME/V/3-2-B"
                                        << false;
        // The path alone would be accepted, as in the first row; the query is what makes the
        // address foreign.
        QTest::newRow("with a query") << base + "MIME/V/3-2-B?x=1" << false;
    }
    void partAddressesMustBeTheSessionsOwn()
    {
        QFETCH(QString, url);
        QFETCH(bool, own);
        QCOMPARE(EmailDownloader::isOwnSessionPartUrl(f.agent->getConnectionInfo(), QUrl(url)), own);
    }
};

QTEST_MAIN(TestEmailDownloader)
#include "tst_emaildownloader.moc"
