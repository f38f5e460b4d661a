// The server's file side over real HTTP on loopback: uploads and the
// messages that refer to them, the account's file storage, the chat
// service's helper page, skin files and the S/MIME key requests.

#include "FixtureServer.h"
#include "XimssReplies.h"
#include "XimssTestServer/XimssTestServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QXmlStreamReader>
#include <QtTest>

using namespace XimssTest;

namespace {

const QString Alice = QStringLiteral("alice");
const QString Bob = QStringLiteral("bob");
// Carol is addressed by her full address where the other two go by a short login; the S/MIME test
// opens her sessions and fills in the From address with this same string.
const QString Carol = QStringLiteral("carol@example.test");
// Relative to the account's own storage, so the same path names a different file for each account
// that asks for it.
const QString SignaturePath = QStringLiteral("private/settings/signatures/signature.html");
// Serves as upload data and also as the expected content of the skin's logo.png, so the fixture's
// image has to stay equal to these bytes.
const QByteArray Png = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
/// Bytes that survive only a binary-safe transfer: NUL, CR LF, bytes above 127.
const char BinaryHead[] = "report\0\r\n\xff\xfe body\n";
// The length is given explicitly because the head contains a NUL, at which a length taken from the
// C string would stop after "report". Subtracting one drops the literal's own terminator. That
// makes 17 bytes, and with the 3000 that follow 3017, the size the composer's request below
// states.
const QByteArray Binary = QByteArray(BinaryHead, sizeof(BinaryHead) - 1) + QByteArray(3000, 'x');

// Builds a complete submit request that asks for a signature, so its response code shows whether
// the session has an unlocked key. The sender is inserted without XML escaping and must therefore
// be a plain address.
QByteArray signedSubmit(const QByteArray& id, const QString& from)
{
    return "<messageSubmit id=\"" + id + "\"><EMAIL sign=\"yes\"><From>" + from.toUtf8()
        + "</From><To>bob@example.test</To><Subject>s</Subject><MIME type=\"text\" subtype=\"plain\">s</MIME>"
          "</EMAIL></messageSubmit>";
}

/// The status of a request written as it is on a connection of its own, so
/// that the target reaches the server with its dot segments.
int rawStatus(quint16 port, const QByteArray& method, const QByteArray& target)
{
    // A bare socket is used because an HTTP client or URL class may resolve ".." before sending,
    // and the server would then never see it. The result is the numeric status, or -1 when there
    // is no connection or no usable status line.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) {
        return -1;
    }
    // A PUT announces and sends a three-byte body, so the server gets a complete request; other
    // methods end with the blank line after the headers.
    socket.write(method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        + (method == "PUT" ? "Content-Length: 3\r\n\r\nabc" : "\r\n"));
    QByteArray received;
    // Reads just until the first line is complete, as nothing beyond the status is needed. The
    // five seconds apply to each wait, not to the whole loop.
    while (!received.contains("\r\n") && socket.waitForReadyRead(5000)) {
        received += socket.readAll();
    }
    // "HTTP/1.1 404 Not Found" splits at the blanks, and the second piece gives 404. A line with
    // fewer than two pieces counts as a failure.
    const QList<QByteArray> statusLine = received.left(received.indexOf("\r\n")).split(' ');
    return statusLine.size() >= 2 ? statusLine.at(1).toInt() : -1;
}

/// "fileName|directory|type|size" per "fileInfo" of a reply.
QStringList fileInfoSummary(const XmlElement& root)
{
    // Folds each element into one string so that a whole listing can be compared at once, in the
    // order of the reply. A missing attribute leaves its field empty: a file reads
    // "notes.txt|private|file|20", a directory in the root "private||directory|".
    QStringList items;
    for (const XmlElement& info : elements(root, QStringLiteral("fileInfo"))) {
        items.append(
            QStringList { info.attribute(QStringLiteral("fileName")), info.attribute(QStringLiteral("directory")),
                info.attribute(QStringLiteral("type")), info.attribute(QStringLiteral("size")) }
                .join(QLatin1Char('|')));
    }
    return items;
}

} // namespace

// The helpers log in as Alice, wrap requests for the session's "sync" address, and put or get
// files; the tests combine them and check response codes, downloads or the server's state. A slot
// ending in "_data" supplies the rows with which Qt Test runs the slot of the same name. The rows
// rely on finding the fixture's storage as it was: one removes private/notes.txt, and later ones
// expect it again. Tests of the example and demo fixtures start a server of their own and use the
// shared client against its address.
class XimssTestServerFilesTest : public FixtureServerTest
{
    Q_OBJECT

private:
    // The leading "::" is required, since the member hides the free function of the same name.
    // Calls in one test give separate sessions of the same account, which the tests on upload
    // ownership build on.
    QString logIn() { return ::logIn(*m_client, m_base, Alice, QStringLiteral("alice-password")); }
    // Several requests may be passed at once; they are handled in the order written, and their
    // responses are told apart by the id of each. The text goes out as it is, so callers escape it
    // themselves and close their elements.
    XmlElement sync(const QString& sessionId, const QByteArray& requests)
    {
        return m_client->post(sessionUrl(m_base, sessionId, QStringLiteral("sync")), "<XIMSS>" + requests + "</XIMSS>")
            .xml();
    }
    // The caller picks the upload id, as the client does, and it becomes the last part of the
    // address. Later requests refer to the data by this id within the same session.
    HttpResult upload(const QString& sessionId, const QString& uploadId, const QByteArray& data,
        const QByteArray& contentType = QByteArrayLiteral("application/octet-stream"))
    {
        return m_client->put(sessionUrl(m_base, sessionId, QStringLiteral("UPLOAD/") + uploadId), data, contentType);
    }
    /// The postmaster's copy of the local address book, readable by every account, and a file
    /// of bob's that only bob may read.
    void publishLocalBook()
    {
        // The postmaster's entry is reached with the index operator, which creates a missing
        // account with empty fields; this is why the login is then set by hand. Bob's account has
        // to exist already.
        m_server->withState([](ServerState& state) {
            Account& postmaster = state.accounts[QStringLiteral("postmaster")];
            postmaster.login = QStringLiteral("postmaster");
            postmaster.files.insert(QStringLiteral("private/local_contacts.db"),
                StoredFile { QByteArray("SQLite db"), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC) });
            // The file must really be there: otherwise a 404 for "~bob/private/notes.txt" would
            // show an absent file rather than a refused one.
            state.findAccount(Bob)->files.insert(QStringLiteral("private/notes.txt"),
                StoredFile { QByteArray("bob's"), QDateTime::currentDateTimeUtc() });
        });
    }
    // The command is the address below the session, prefix included: "DOWNLOAD/", "MIME/" or
    // "WebFile/" followed by what is wanted.
    HttpResult download(const QString& sessionId, const QString& command)
    {
        return m_client->get(sessionUrl(m_base, sessionId, command));
    }
    /// Everything a bad request must leave alone: every mailbox of the fixture's
    /// accounts and the messages sent.
    QStringList storeSnapshot() const
    {
        // Yields seven strings: the next UID of INBOX, Drafts and Sent for Alice and for Bob, and
        // the number of sent messages. The next UID is compared rather than a message count, so
        // that a message stored and then removed again shows up as well. A missing mailbox reads
        // as -1.
        QStringList state;
        for (const QString& login : { Alice, Bob }) {
            for (const char* name : { "INBOX", "Drafts", "Sent" }) {
                const std::optional<Mailbox> mailbox = m_server->mailbox(login, QString::fromLatin1(name));
                state.append(login + QLatin1Char('/') + QString::fromLatin1(name) + QLatin1Char(':')
                    + QString::number(mailbox ? mailbox->uidNext : -1));
            }
        }
        state.append(QStringLiteral("sent:%1").arg(m_server->sentMessages().size()));
        return state;
    }

private Q_SLOTS:
    // Follows one message through the whole chain: two uploads, a submit that refers to both and
    // to a stored file, Bob's view of the structure, and the download of each part.
    void uploadedAndStoredFilesBecomeTheSubmittedMessagesParts()
    {
        // Given two uploads of Alice's session, as the composer makes them
        const QString id = logIn();
        QCOMPARE(upload(id, QStringLiteral("qWeRtY-1"), Png, "image/png").status, 200);
        QCOMPARE(upload(id, QStringLiteral("qWeRtY-2"), Binary).status, 200);
        // An upload can be read back by its own session before any message uses it, with the
        // content type it was sent with. The composer needs this to show an inline image.
        const HttpResult shown = download(id, QStringLiteral("DOWNLOAD/$UPLOAD$/qWeRtY-1"));
        QCOMPARE(shown.status, 200);
        QCOMPARE(shown.header("Content-Type"), QByteArray("image/png"));
        QCOMPARE(shown.body, Png);

        // When a message refers to them (the inline image, the attachment) and to a stored file
        const XmlElement root = sync(id,
            "<messageSubmit id=\"2\" useDSN=\"no\" targetMailbox=\"Sent\" flags=\"Seen\"><EMAIL>"
            "<From>alice@example.test</From><To>bob@example.test</To><Subject>Files</Subject>"
            "<MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"text\" subtype=\"plain\">See the files.</MIME>"
            "<MIME uploadID=\"qWeRtY-1\" Disposition-filename=\"dot.png\" estimatedSize=\"70\" "
            "contentID=\"dot.png@1234567890123\" disposition=\"inline\" type=\"image\" subtype=\"png\"/>"
            "<MIME uploadID=\"qWeRtY-2\" Disposition-filename=\"Bericht ü.pdf\" estimatedSize=\"3017\" "
            "disposition=\"attachment\" type=\"application\" subtype=\"pdf\"/>"
            "<MIME Disposition-filename=\"Pläne.pdf\" estimatedSize=\"0\" disposition=\"attachment\" "
            "fileName=\"pub/Pläne.pdf\" type=\"application\" subtype=\"pdf\"/></MIME></EMAIL></messageSubmit>");
        // The submit has to succeed before Bob's side means anything; the code is text, with "0"
        // for success.
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));

        // Then the recipient reads a message that carries each file as its part, byte for byte
        const QString bob = m_server->openSession(Bob);
        // The folder must be opened before it is read, because "bob-inbox" is the handle the first
        // request sets up. UID 1 and the first() calls at the end assume that Bob's INBOX and
        // Alice's Sent were empty when the test began.
        const XmlElement read = sync(bob,
            "<folderOpen id=\"1\" mailbox=\"INBOX\" folder=\"bob-inbox\" sortField=\"INTERNALDATE\" "
            "sortOrder=\"asc\" hideDeleted=\"no\"/><folderRead id=\"2\" folder=\"bob-inbox\" UID=\"1\"/>");
        // With no message in the reply, value(0) gives an empty element, and the check on the
        // pointer below fails cleanly. The element is kept in a variable of its own because that
        // pointer refers into it.
        const XmlElement message = elements(read, QStringLiteral("folderMessage")).value(0);
        const XmlElement* email = message.firstChild(QStringLiteral("EMail"));
        QVERIFY(email);
        QStringList parts;
        // Walks the parts directly below the multipart; each becomes one line of part id, type,
        // disposition, file name and content id.
        for (const XmlElement& part : email->firstChild(QStringLiteral("MIME"))->children()) {
            parts.append(QStringList { part.attribute(QStringLiteral("partID")),
                part.attribute(QStringLiteral("type")) + QLatin1Char('/') + part.attribute(QStringLiteral("subtype")),
                part.attribute(QStringLiteral("disposition")), part.attribute(QStringLiteral("Disposition-filename")),
                part.attribute(QStringLiteral("contentID")) }
                             .join(QLatin1Char(' ')));
        }
        // Empty fields still leave their separators. The text part has no disposition, file name
        // or content id and so ends in three blanks; the attachments lack just the content id and
        // end in one.
        QCOMPARE(parts,
            QStringList({ "1 text/plain   ", "2 image/png inline dot.png dot.png@1234567890123",
                "3 application/pdf attachment Bericht ü.pdf ", "4 application/pdf attachment Pläne.pdf " }));
        // In "1-2-B" the first number is the UID and the second the part id of the listing above,
        // so parts 2 and 3 are the two uploads. Their bytes must come back unchanged after the
        // transfer encoding of the mail.
        QCOMPARE(download(bob, QStringLiteral("MIME/bob-inbox/1-2-B")).body, Png);
        QCOMPARE(download(bob, QStringLiteral("MIME/bob-inbox/1-3-B")).body, Binary);
        // The stored file was attached with an estimated size of 0, although it holds 37 bytes;
        // the estimate must not decide what is sent.
        QVERIFY(download(bob, QStringLiteral("MIME/bob-inbox/1-4-B")).body.startsWith("%PDF-1.4"));
        // and the sent copy is the same message.
        QCOMPARE(m_server->mailbox(Alice, QStringLiteral("Sent"))->messages.first().raw,
            m_server->mailbox(Bob, QStringLiteral("INBOX"))->messages.first().raw);
    }

    // The part in the request names neither type nor disposition. The type then comes from the
    // upload, without its charset parameter, and the disposition becomes "attachment".
    void draftWithAnUploadTakesTheUploadsTypeWhenThePartNamesNone()
    {
        const QString id = logIn();
        QCOMPARE(upload(id, QStringLiteral("d-1"), "a,b\n1,2\n", "text/x-table; charset=latin1").status, 200);
        const XmlElement root = sync(id,
            "<messageAppend id=\"1\" folder=\"Drafts\" flags=\"Draft\"><EMAIL><From>alice@example.test</From>"
            "<Subject>Draft</Subject><MIME uploadID=\"d-1\" Disposition-filename=\"t.table\" estimatedSize=\"8\"/>"
            "</EMAIL></messageAppend>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        // Checks the stored raw message rather than a parsed reply, since the exact header lines
        // are the point here.
        const QByteArray raw = m_server->mailbox(Alice, QStringLiteral("Drafts"))->messages.first().raw;
        QVERIFY2(raw.contains("Content-Type: text/x-table; name=\"t.table\"\r\n"), raw.constData());
        QVERIFY(raw.contains("Content-Disposition: attachment; filename=\"t.table\"\r\n"));
        // The eight bytes make twelve base64 characters, short enough to stand on one line, so the
        // encoded text can be searched for without regard to line wrapping.
        QVERIFY(raw.contains(QByteArray("a,b\n1,2\n").toBase64()));
    }

    // Each row is one faulty part and the error text expected for it. The same part is later
    // placed in a submitted message and in a draft, so it has to be a complete element.
    void partsThatReferToNothingUsableAreRefused_data()
    {
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<QString>("errorText");
        // This upload does exist, but in the second session of the same account. It shows that
        // uploads are looked up by session and not by account.
        QTest::newRow("upload of another session")
            << QByteArray("<MIME uploadID=\"other-1\" type=\"image\" subtype=\"png\"/>") << "unknown upload";
        QTest::newRow("empty upload id") << QByteArray("<MIME uploadID=\"\" type=\"image\" subtype=\"png\"/>")
                                         << "unknown upload";
        QTest::newRow("unknown stored file")
            << QByteArray("<MIME fileName=\"pub/none.pdf\"/>") << "unknown stored file";
        // The path tries to climb from Alice's storage into Bob's. It gets the same error text as
        // a file that does not exist.
        QTest::newRow("stored file of another account")
            << QByteArray("<MIME fileName=\"../bob/private/notes.txt\"/>") << "unknown stored file";
        // The character references decode to CR LF after XML parsing. Copied into a header, the
        // value would start a new line with another recipient, so it has to be refused.
        QTest::newRow("line break in the disposition")
            << QByteArray("<MIME uploadID=\"mine-1\" disposition=\"inline&#13;&#10;Bcc: x@evil.example\"/>")
            << "malformed disposition of a part";
        // The content id ends up in a mail header, where a quote has a meaning of its own. The
        // part is otherwise valid, so the refusal can come from nothing but this attribute.
        QTest::newRow("quote in the content id")
            << QByteArray("<MIME type=\"text\" subtype=\"plain\" contentID=\"a&quot;b\">x</MIME>")
            << "malformed contentID of a part";
    }

    void partsThatReferToNothingUsableAreRefused()
    {
        QFETCH(QByteArray, part);
        QFETCH(QString, errorText);
        const QString id = logIn();
        // A second login of the same account, needed for the row whose upload belongs to another
        // session.
        const QString other = logIn();
        QCOMPARE(upload(id, QStringLiteral("mine-1"), Png, "image/png").status, 200);
        QCOMPARE(upload(other, QStringLiteral("other-1"), Png, "image/png").status, 200);
        // Taken after the uploads and before the request, so a difference can only come from the
        // messages that were to be refused.
        const QStringList before = storeSnapshot();
        // The submit puts the faulty part behind a valid text part inside a multipart, the draft
        // uses it as the whole body. Both positions have to be checked by the server before
        // anything is stored.
        const XmlElement root = sync(id,
            "<messageSubmit id=\"1\" targetMailbox=\"Sent\"><EMAIL><From>alice@example.test</From>"
            "<To>bob@example.test</To><MIME type=\"multipart\" subtype=\"mixed\">"
            "<MIME type=\"text\" subtype=\"plain\">x</MIME>"
                + part
                + "</MIME></EMAIL></messageSubmit><messageAppend id=\"2\" folder=\"Drafts\"><EMAIL>"
                  "<From>alice@example.test</From>"
                + part + "</EMAIL></messageAppend>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("400"));
        QCOMPARE(errorTextOf(root, QStringLiteral("1")), errorText);
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("400"));
        // Equality means that no half-finished work is left behind: no copy in Sent, no delivery
        // to Bob, no draft and no sent message recorded.
        QCOMPARE(storeSnapshot(), before);
    }

    // Two kinds of refusal are kept apart: 400 for an upload address whose id is unusable, 404 for
    // an address that is no upload at all.
    void uploadAddresses_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("ownSession");
        QTest::addColumn<int>("status");
        QTest::newRow("upload id with a slash") << "UPLOAD/a/b" << true << 400;
        QTest::newRow("no upload id") << "UPLOAD/" << true << 400;
        // An id of 201 characters is refused, so the longest accepted one has at most 200.
        QTest::newRow("over-long upload id") << "UPLOAD/" + QString(201, QLatin1Char('u')) << true << 400;
        // The session is looked up for this address as well, and 550 is the status for a session
        // the server does not know.
        QTest::newRow("unknown session") << "UPLOAD/u-1" << false << 550;
        QTest::newRow("not an upload address") << "UPLOADS/u-1" << true << 404;
    }

    void uploadAddresses()
    {
        QFETCH(QString, command);
        QFETCH(bool, ownSession);
        QFETCH(int, status);
        // The made-up id serves the row without a session of its own. It has the look of a session
        // id but belongs to nobody.
        const QString id = ownSession ? logIn() : QStringLiteral("1-nobody-x");
        QCOMPARE(m_client->put(sessionUrl(m_base, id, command), Png, "image/png").status, status);
        // There is a session to inspect only when the test logged in; for the unknown one the
        // lookup has nothing to give.
        if (ownSession) {
            QVERIFY(m_server->session(id)->uploads.isEmpty());
        }
    }

    // Two rules on the lifetime of uploads: they are visible to their session alone, and they end
    // with it. Storing twice under one id keeps just the later data.
    void uploadsBelongToTheirSessionAndALaterUploadOfTheSameIdReplacesIt()
    {
        const QString id = logIn();
        const QString other = logIn();
        QCOMPARE(upload(id, QStringLiteral("r-1"), "first").status, 200);
        // Sent without a content type. The download must then fall back to
        // application/octet-stream instead of an empty header.
        QCOMPARE(upload(id, QStringLiteral("r-1"), "second", QByteArray()).status, 200);
        const HttpResult own = download(id, QStringLiteral("DOWNLOAD/$UPLOAD$/r-1"));
        QCOMPARE(own.body, QByteArray("second"));
        QCOMPARE(own.header("Content-Type"), QByteArray("application/octet-stream"));
        // The other session belongs to Alice too, so the 404 shows again that the account does not
        // matter.
        QCOMPARE(download(other, QStringLiteral("DOWNLOAD/$UPLOAD$/r-1")).status, 404);
        QCOMPARE(download(id, QStringLiteral("DOWNLOAD/$UPLOAD$/r-2")).status, 404);
        // A session that ends takes its uploads with it.
        sync(id, "<bye id=\"1\"/>");
        // After the "bye" the session itself is unknown, which gives 550. A 404 would mean that
        // the session was still there and just the upload was missing.
        QCOMPARE(download(id, QStringLiteral("DOWNLOAD/$UPLOAD$/r-1")).status, 550);
    }

    // A request asks either for one file by "fileName" or for the entries of a "directory". The
    // expected entries use the form built by fileInfoSummary.
    void fileListReportsTheStorage_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("errorNum");
        QTest::addColumn<QStringList>("infos");
        // Asked for by name, the file is reported with the full path as asked for and an empty
        // directory field. Its 27 bytes are the small HTML text that the download test compares.
        QTest::newRow("the signature file") << QByteArray("fileName=\"") + SignaturePath.toUtf8() + "\""
                                            << "0" << QStringList { SignaturePath + "||file|27" };
        // An empty directory name stands for the root of the storage, whose entries have an empty
        // directory field.
        QTest::newRow("the root") << QByteArray("directory=\"\"") << "0"
                                  << QStringList { "private||directory|", "pub||directory|" };
        // The 20 bytes of notes.txt are "Remember the milk." and a CR LF. Directories below the
        // listed one appear as single entries, without a size and without their contents.
        QTest::newRow("files and a directory")
            << QByteArray("directory=\"private\"") << "0"
            << QStringList { "notes.txt|private|file|20", "settings|private|directory|" };
        // The slash at the end is dropped from the reported directory, so a listing does not
        // depend on how the client wrote the name.
        QTest::newRow("trailing slash") << QByteArray("directory=\"private/settings/\"") << "0"
                                        << QStringList { "signatures|private/settings|directory|" };
        QTest::newRow("non-ASCII name") << QByteArray("directory=\"pub\"") << "0"
                                        << QStringList { "Pläne.pdf|pub|file|37" };
        QTest::newRow("unknown file") << QByteArray("fileName=\"private/none.txt\"") << "404" << QStringList {};
        QTest::newRow("unknown directory") << QByteArray("directory=\"public\"") << "404" << QStringList {};
        // A name that exists but is a file gets the same 404 as an unknown directory when it is
        // asked for as a directory.
        QTest::newRow("a file is no directory")
            << QByteArray("directory=\"private/notes.txt\"") << "404" << QStringList {};
        // Resolved, this path would name a file that Alice owns. It is still refused with 400: a
        // path with ".." is treated as malformed instead of being normalised.
        QTest::newRow("dot-dot in a file name")
            << QByteArray("fileName=\"pub/../private/notes.txt\"") << "400" << QStringList {};
        QTest::newRow("dot-dot as directory") << QByteArray("directory=\"..\"") << "400" << QStringList {};
        // A leading "~alice" leads to the same storage as the plain path, and the reply keeps the
        // name as the client wrote it.
        QTest::newRow("own file by account name") << QByteArray("fileName=\"~alice/private/notes.txt\"") << "0"
                                                  << QStringList { "~alice/private/notes.txt||file|20" };
        // Readable to Alice although it belongs to another account. The size of 9 is the length of
        // "SQLite db", which publishLocalBook stores.
        QTest::newRow("the postmaster's published file")
            << QByteArray("fileName=\"~postmaster/private/local_contacts.db\"") << "0"
            << QStringList { "~postmaster/private/local_contacts.db||file|9" };
        // Bob's file exists, but the answer equals that for an account that does not exist in the
        // next row, so the reply does not reveal which of the two is true.
        QTest::newRow("another account's file")
            << QByteArray("fileName=\"~bob/private/notes.txt\"") << "404" << QStringList {};
        QTest::newRow("unknown account") << QByteArray("fileName=\"~nobody/private/notes.txt\"") << "404"
                                         << QStringList {};
        // An account name in front does not lift the ban on "..", even though the path would lead
        // back to Alice's own file.
        QTest::newRow("dot-dot after an account name")
            << QByteArray("fileName=\"~postmaster/../alice/private/notes.txt\"") << "400" << QStringList {};
    }

    void fileListReportsTheStorage()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, errorNum);
        QFETCH(QStringList, infos);
        // Done for every row, as the rows that name the postmaster and Bob need these files, and
        // the other rows are not affected by them.
        publishLocalBook();
        const XmlElement root = sync(logIn(), "<fileList id=\"1\" " + request + "/>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), errorNum);
        QCOMPARE(fileInfoSummary(root), infos);
        // A refused request must carry a readable text besides its number.
        if (errorNum != QLatin1String("0")) {
            QVERIFY(!errorTextOf(root, QStringLiteral("1")).isEmpty());
        }
    }

    // Names that sort right beside a directory's own paths ("tree.txt", "tree-b", "tree0") and
    // a deep tree below it: each entry of the listed directory is reported once.
    void fileListNamesEachEntryOfADeepTreeOnce()
    {
        // Puts the paths straight into the storage, which is quicker than uploads and allows a
        // name like "t/zz/" whose trailing slash marks a directory.
        m_server->withState([](XimssTest::ServerState& state) {
            auto& files = state.findAccount(QStringLiteral("alice"))->files;
            // In plain character order "-" and "." come before "/" and "0" comes after it, so
            // "tree-b" and "tree.txt" sort just ahead of the paths below "tree/" and "tree0" just
            // behind them. A listing that walks sorted paths has to tell these neighbours from the
            // directory itself.
            for (const char* path : { "t/tree/a.txt", "t/tree/sub/b.txt", "t/tree/sub/deeper/c.txt", "t/tree.txt",
                     "t/tree-b/d.txt", "t/tree0", "t/zz/" }) {
                files.insert(
                    QLatin1String(path), XimssTest::StoredFile { QByteArray("x"), QDateTime::currentDateTimeUtc() });
            }
        });
        const XmlElement root = sync(logIn(), "<fileList id=\"1\" directory=\"t\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        QStringList listed = fileInfoSummary(root);
        // The order of the reply is not the subject here, so it is made fixed first. In the joined
        // strings "|" sorts after "-", "." and "0", which is why the plain "tree" comes last of
        // the four.
        listed.sort();
        // The outer parentheses are needed: the preprocessor would otherwise take the commas
        // inside the braces for separators of macro arguments. The mark "t/zz/" counts as a
        // directory without a size, although a byte was stored with it.
        QCOMPARE(listed,
            (QStringList { "tree-b|t|directory|", "tree.txt|t|file|1", "tree0|t|file|1", "tree|t|directory|",
                "zz|t|directory|" }));
    }

    // The time comes from the fixture and not from the moment of loading. It is written in UTC, in
    // the compact form without separators and with a closing "Z".
    void fileInfoCarriesTheModificationTime()
    {
        const XmlElement root = sync(logIn(), "<fileList id=\"1\" fileName=\"" + SignaturePath.toUtf8() + "\"/>");
        QCOMPARE(elements(root, QStringLiteral("fileInfo")).value(0).attribute(QStringLiteral("timeModified")),
            QStringLiteral("20240105T100000Z"));
    }

    // For a 404 the type and body columns stay empty and are not compared.
    void storedFileDownloads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("signature") << SignaturePath << 200 << QByteArray("text/html")
                                   << QByteArray("<p>Alice <b>Example</b></p>");
        // The stored text is 37 bytes long, the number that the listings report for this file. The
        // umlaut has to survive the encoding into the address.
        QTest::newRow("non-ASCII path") << "pub/Pläne.pdf" << 200 << QByteArray("application/pdf")
                                        << QByteArray("%PDF-1.4\n% a small stored file\n%%EOF\n");
        QTest::newRow("unknown file") << "private/none.txt" << 404 << QByteArray() << QByteArray();
        // A directory can be listed but not downloaded; it is answered like a missing file.
        QTest::newRow("a directory") << "private" << 404 << QByteArray() << QByteArray();
    }

    void storedFileDownloads()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        const QString id = logIn();
        const HttpResult result = download(id, QStringLiteral("DOWNLOAD/") + path);
        QCOMPARE(result.status, status);
        if (status == 200) {
            QCOMPARE(result.header("Content-Type"), contentType);
            QCOMPARE(result.body, body);
        }
    }

    // The targets are sent through rawStatus just as they stand here, because the dots must reach
    // the server unresolved.
    void pathsThatLeaveTheirFolderAreRefused_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target"); // "%1" stands for the session id
        QTest::addColumn<int>("status");
        QTest::newRow("stored file through dot-dot")
            << QByteArray("GET") << QByteArray("/Session/%1/DOWNLOAD/pub/../private/notes.txt") << 404;
        // To QString::arg the "%2E" looks like a second place marker. One call replaces the lowest
        // number alone, here "%1", so the encoded dots remain as written.
        QTest::newRow("stored file through encoded dot-dot")
            << QByteArray("GET") << QByteArray("/Session/%1/DOWNLOAD/pub/%2E%2E/private/notes.txt") << 404;
        // A single dot would not even leave the folder, but it is refused too: a path has to be in
        // its plain form.
        QTest::newRow("stored file through dot")
            << QByteArray("GET") << QByteArray("/Session/%1/DOWNLOAD/private/./notes.txt") << 404;
        QTest::newRow("skin file through dot-dot")
            << QByteArray("GET") << QByteArray("/SkinFiles/example.test/Maerlune/theme/../logo.png") << 404;
        // The method matters here: it is an upload id, not a file path, so the refusal is the 400
        // of a bad id.
        QTest::newRow("upload named dot-dot") << QByteArray("PUT") << QByteArray("/Session/%1/UPLOAD/..") << 400;
        // The counterpart to the rows above: the same file, asked for directly, is served. Their
        // 404 therefore comes from the dots and not from a missing file.
        QTest::newRow("the stored file itself")
            << QByteArray("GET") << QByteArray("/Session/%1/DOWNLOAD/private/notes.txt") << 200;
    }

    void pathsThatLeaveTheirFolderAreRefused()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        const QString id = logIn();
        // The skin row has no marker for the session id; arg then prints a warning and returns the
        // text unchanged, which is what the row needs.
        QCOMPARE(rawStatus(m_server->port(), method, QString::fromLatin1(target).arg(id).toLatin1()), status);
        // Concerns the PUT row above all: its three bytes must not have been kept under any name.
        QVERIFY(m_server->session(id)->uploads.isEmpty());
    }

    // "request" is the rest of a "fileStore" element after its id, so each row closes the element
    // itself, with "/>" or with a base64 child and an end tag. For a refused request the last
    // three columns describe the storage as it must have remained.
    void fileStoreWritesTheStorage_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("errorNum");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status"); // of the download of the path afterwards
        QTest::addColumn<QByteArray>("content");
        const QByteArray notes = "Remember the milk.\r\n";
        // The storage has no Documents folder before this. A stored file brings its folders along,
        // unlike "fileDirCreate", which wants the parent to exist.
        QTest::newRow("an upload into a new file")
            << QByteArray("uploadID=\"s-1\" fileName=\"Documents/new.bin\"/>") << "0"
            << "Documents/new.bin" << 200 << QByteArray("UPLOADED");
        // The data stands in the request itself, without an upload. The line break in the middle
        // of the base64 text must be skipped in decoding.
        QTest::newRow("data of the request")
            << QByteArray("fileName=\"a.txt\" type=\"binary\"><base64>SGVs\nbG8=</base64></fileStore>") << "0"
            << "a.txt" << 200 << QByteArray("Hello");
        QTest::newRow("replacing a file") << QByteArray("uploadID=\"s-1\" fileName=\"private/notes.txt\"/>") << "0"
                                          << "private/notes.txt" << 200 << QByteArray("UPLOADED");
        QTest::newRow("appending") << QByteArray(
            "uploadID=\"s-1\" fileName=\"private/notes.txt\" position=\"append\"/>")
                                   << "0"
                                   << "private/notes.txt" << 200 << notes + "UPLOADED";
        // A number as position overwrites from that offset and keeps what lies behind. The six
        // bytes "Forget" replace "Rememb" of "Remember the milk.", which leaves "Forgeter the
        // milk." at its old length of 20 bytes.
        QTest::newRow("at an offset") << QByteArray(
            "fileName=\"private/notes.txt\" position=\"0\" type=\"binary\"><base64>Rm9yZ2V0</base64></fileStore>")
                                      << "0"
                                      << "private/notes.txt" << 200 << QByteArray("Forgeter the milk.\r\n");
        // With "new" the file must not exist yet. Without a position, as in the row on replacing,
        // the same request overwrites it.
        QTest::newRow("new over an existing file")
            << QByteArray("uploadID=\"s-1\" fileName=\"private/notes.txt\" position=\"new\"/>") << "409"
            << "private/notes.txt" << 200 << notes;
        // The file has 20 bytes, so an offset of 99 would leave a gap; the request is refused and
        // the file stays as it was.
        QTest::newRow("offset past the end")
            << QByteArray("uploadID=\"s-1\" fileName=\"private/notes.txt\" position=\"99\"/>") << "400"
            << "private/notes.txt" << 200 << notes;
        QTest::newRow("unknown upload") << QByteArray("uploadID=\"nope\" fileName=\"b.txt\"/>") << "404"
                                        << "b.txt" << 404 << QByteArray();
        // The data is checked before anything is written, so not even an empty b.txt may be there
        // afterwards.
        QTest::newRow("malformed base64")
            << QByteArray("fileName=\"b.txt\" type=\"binary\"><base64>!!!!</base64></fileStore>") << "400"
            << "b.txt" << 404 << QByteArray();
        QTest::newRow("dot-dot") << QByteArray("uploadID=\"s-1\" fileName=\"pub/../b.txt\"/>") << "400"
                                 << "b.txt" << 404 << QByteArray();
        // A name cannot be file and directory at once. The 404 afterwards is the ordinary answer
        // for downloading a directory.
        QTest::newRow("a file over a directory") << QByteArray("uploadID=\"s-1\" fileName=\"private\"/>") << "409"
                                                 << "private" << 404 << QByteArray();
        // The reverse case: a file cannot serve as a folder for another one, and it keeps its
        // content.
        QTest::newRow("a file below a file")
            << QByteArray("uploadID=\"s-1\" fileName=\"private/notes.txt/x\"/>") << "409"
            << "private/notes.txt" << 200 << notes;
    }

    void fileStoreWritesTheStorage()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, errorNum);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, content);
        const QString id = logIn();
        // Uploaded for each row, including those that carry their own data or name an unknown
        // upload, where it stays unused.
        QCOMPARE(upload(id, QStringLiteral("s-1"), "UPLOADED").status, 200);
        const XmlElement root = sync(id, "<fileStore id=\"1\" " + request);
        QCOMPARE(responseOf(root, QStringLiteral("1")), errorNum);
        const HttpResult result = download(id, QStringLiteral("DOWNLOAD/") + path);
        QCOMPARE(result.status, status);
        // Compared for the 404 rows as well, so the body of a refused download has to be empty.
        QCOMPARE(result.body, content);
    }

    // An upload above the size the server keeps in memory is written to disk as it arrives
    // and becomes the stored file without a copy: listed with its size, downloaded whole and
    // by range byte for byte (streamed from disk), a part appended to it on disk, and the
    // file kept in the state file's form.
    void largeUploadsAreKeptOnDiskAndStreamed()
    {
        // 16777216 bytes plus 4099 makes 16781315, safely past the limit and not a round multiple
        // of a block size.
        const int size = 16 * 1024 * 1024 + 4099; // above the 16 MiB the server keeps in memory
        QByteArray data(size, Qt::Uninitialized);
        // Fills the array in 32-bit words, size / 4 of them, from a fixed seed. With random
        // content a block that is lost, repeated or out of place shows up in the comparison, which
        // a run of equal bytes would hide.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
        const QString id = logIn();
        QCOMPARE(upload(id, QStringLiteral("big-1"), data).status, 200);
        // The upload must be readable before it becomes a stored file; the full comparison of the
        // bytes follows on the stored file.
        QCOMPARE(download(id, QStringLiteral("DOWNLOAD/$UPLOAD$/big-1")).body.size(), size);
        XmlElement root = sync(id, "<fileStore id=\"1\" fileName=\"docs/big.bin\" uploadID=\"big-1\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        // Set inside withState and checked outside it, so that a failure ends the test and not
        // just the lambda. A file counts as on disk when it has a disk part and holds no bytes in
        // memory.
        bool onDisk = false;
        m_server->withState([&onDisk](XimssTest::ServerState& state) {
            const XimssTest::StoredFile file = state.findAccount(QStringLiteral("alice"))->files.value("docs/big.bin");
            onDisk = file.disk && file.data.isEmpty();
        });
        QVERIFY(onDisk);
        // The size of the listing has to come from the file on disk, as the data in memory is
        // empty.
        root = sync(id, "<fileList id=\"2\" fileName=\"docs/big.bin\"/>");
        const QVector<XmlElement> infos = elements(root, QStringLiteral("fileInfo"));
        QCOMPARE(infos.size(), 1);
        QCOMPARE(infos.first().attribute(QStringLiteral("size")), QString::number(size));
        QCOMPARE(download(id, QStringLiteral("DOWNLOAD/docs/big.bin")).body, data);
        // An open range from offset 1000 to the end is answered with 206 and must hold 1000 bytes
        // fewer than the file, starting at the right place.
        const HttpResult tail = m_client->get(sessionUrl(m_base, id, QStringLiteral("DOWNLOAD/docs/big.bin")),
            { qMakePair(QByteArray("Range"), QByteArray("bytes=1000-")) });
        QCOMPARE(tail.status, 206);
        QCOMPARE(tail.body, data.mid(1000));

        // This upload is far below the limit, so a part held in memory is added to a file kept on
        // disk.
        QCOMPARE(upload(id, QStringLiteral("part-2"), "the appended part").status, 200);
        root = sync(id, "<fileStore id=\"3\" fileName=\"docs/big.bin\" uploadID=\"part-2\" position=\"append\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
        QCOMPARE(download(id, QStringLiteral("DOWNLOAD/docs/big.bin")).body, data + "the appended part");
        QByteArray kept;
        m_server->withState([&kept](XimssTest::ServerState& state) {
            // contents() is the way to a stored file's bytes wherever they are kept; the data
            // field alone would be empty for a file on disk.
            kept = state.findAccount(QStringLiteral("alice"))->files.value("docs/big.bin").contents();
        });
        QCOMPARE(kept, data + "the appended part");
    }

    // A file kept on disk reads whole wherever the server takes a stored file's bytes: the
    // web-file address, a copy (which keeps its bytes when the original grows), the storage's
    // size and a mail part that names it.
    void aFileKeptOnDiskReadsWholeThroughEveryPath()
    {
        // Again above 16 MiB, 16777733 bytes in all, so the upload and everything made from it
        // goes through the code for files on disk.
        const int size = 16 * 1024 * 1024 + 517;
        QByteArray data(size, Qt::Uninitialized);
        QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
        const QString id = logIn();
        QCOMPARE(upload(id, QStringLiteral("big-1"), data).status, 200);
        XmlElement root = sync(id, "<fileDirInfo id=\"0\"/>");
        // Measured when the upload has arrived but is not stored yet. As the later size must be
        // larger by exactly the file, the upload itself must not count towards the storage.
        const qint64 before
            = elements(root, QStringLiteral("fileDirInfo")).value(0).attribute(QStringLiteral("size")).toLongLong();
        // The order carries the check: the size is asked for after storing and before copying, so
        // it may contain the large file once. Asked after the copy, it would contain it twice.
        root = sync(id,
            "<fileStore id=\"1\" fileName=\"docs/big.bin\" uploadID=\"big-1\"/>"
            "<fileDirInfo id=\"2\"/>"
            "<fileCopy id=\"3\" fileName=\"docs/big.bin\" newName=\"docs/copy.bin\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
        const XmlElement info = elements(root, QStringLiteral("fileDirInfo")).value(0);
        QCOMPARE(info.attribute(QStringLiteral("size")), QString::number(before + size));

        // The same stored file through the second address for downloads. The size is compared
        // first, so a cut-off body is reported with its number; the bytes follow as a plain yes or
        // no.
        const HttpResult web = download(id, QStringLiteral("WebFile/docs/big.bin"));
        QCOMPARE(web.status, 200);
        QCOMPARE(web.body.size(), size);
        QVERIFY(web.body == data);

        // Lets the original grow after the copy was made. A copy that shared its file on disk with
        // the original would now be longer, too.
        QCOMPARE(upload(id, QStringLiteral("part-2"), "more").status, 200);
        root = sync(id, "<fileStore id=\"4\" fileName=\"docs/big.bin\" uploadID=\"part-2\" position=\"append\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("4")), QStringLiteral("0"));
        const HttpResult copy = download(id, QStringLiteral("DOWNLOAD/docs/copy.bin"));
        QCOMPARE(copy.body.size(), size);
        QVERIFY(copy.body == data);

        // Attaches the copy, not the original, so the part must have the size from before the
        // appending.
        root = sync(id,
            "<messageSubmit id=\"5\" useDSN=\"no\"><EMAIL>"
            "<From>alice@example.test</From><To>bob@example.test</To><Subject>Big</Subject>"
            "<MIME type=\"multipart\" subtype=\"mixed\"><MIME type=\"text\" subtype=\"plain\">The copy.</MIME>"
            "<MIME Disposition-filename=\"copy.bin\" disposition=\"attachment\" fileName=\"docs/copy.bin\" "
            "type=\"application\" subtype=\"octet-stream\"/></MIME></EMAIL></messageSubmit>");
        QCOMPARE(responseOf(root, QStringLiteral("5")), QStringLiteral("0"));
        const QString bob = m_server->openSession(Bob);
        // Sets up the handle "bob-inbox", without which the address of the part below would lead
        // nowhere.
        sync(bob,
            "<folderOpen id=\"1\" mailbox=\"INBOX\" folder=\"bob-inbox\" sortField=\"INTERNALDATE\" "
            "sortOrder=\"asc\" hideDeleted=\"no\"/>");
        const HttpResult part = download(bob, QStringLiteral("MIME/bob-inbox/1-2-B"));
        QCOMPARE(part.body.size(), size);
        QVERIFY(part.body == data);
    }

    // Each row makes one request and then lists the directory named in "listed". For a refused
    // request the listing has to show the storage unchanged.
    void treeRequestsChangeTheStorage_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("errorNum");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QStringList>("infos");
        const QString pdf = QStringLiteral("Pläne.pdf|pub|file|37");
        QTest::newRow("new directory") << QByteArray("<fileDirCreate id=\"1\" fileName=\"pub/new\"/>") << "0"
                                       << "pub" << QStringList { pdf, "new|pub|directory|" };
        // An empty directory gives a successful reply without entries, in contrast to an unknown
        // one, which gives 404.
        QTest::newRow("a new directory lists empty")
            << QByteArray("<fileDirCreate id=\"1\" fileName=\"pub/new\"/>") << "0"
            << "pub/new" << QStringList {};
        QTest::newRow("new directory that exists") << QByteArray("<fileDirCreate id=\"1\" fileName=\"pub\"/>") << "409"
                                                   << "pub" << QStringList { pdf };
        // The parent has to exist; it is not created on the way.
        QTest::newRow("new directory in a missing one")
            << QByteArray("<fileDirCreate id=\"1\" fileName=\"none/new\"/>") << "404"
            << "pub" << QStringList { pdf };
        QTest::newRow("remove a file") << QByteArray("<fileRemove id=\"1\" fileName=\"private/notes.txt\"/>") << "0"
                                       << "private" << QStringList { "settings|private|directory|" };
        // A directory does not vanish with its last file, even though nothing in the storage has a
        // path below it any more.
        QTest::newRow("the directory of a removed last file stays")
            << QByteArray("<fileRemove id=\"1\" fileName=\"pub/Pläne.pdf\"/>") << "0"
            << "" << QStringList { "private||directory|", "pub||directory|" };
        // Files and directories have requests of their own. To "fileRemove" a directory is an
        // unknown file, which protects its contents from removal by mistake.
        QTest::newRow("fileRemove of a directory")
            << QByteArray("<fileRemove id=\"1\" fileName=\"private/settings\"/>") << "404"
            << "private" << QStringList { "notes.txt|private|file|20", "settings|private|directory|" };
        QTest::newRow("remove a directory with its contents")
            << QByteArray("<fileDirRemove id=\"1\" fileName=\"private\"/>") << "0"
            << "" << QStringList { "pub||directory|" };
        QTest::newRow("rename a file into another directory")
            << QByteArray("<fileRename id=\"1\" fileName=\"private/notes.txt\" newName=\"pub/notes.txt\"/>") << "0"
            << "pub" << QStringList { pdf, "notes.txt|pub|file|20" };
        // Renaming never replaces a file. The listed size of 37 shows that the old target is still
        // there.
        QTest::newRow("rename onto an existing file")
            << QByteArray("<fileRename id=\"1\" fileName=\"private/notes.txt\" newName=\"pub/Pläne.pdf\"/>") << "409"
            << "pub" << QStringList { pdf };
        // The paths of everything below move along: "private/settings/signatures" is found as
        // "pub/s/signatures" afterwards.
        QTest::newRow("rename a directory with its contents")
            << QByteArray("<fileDirRename id=\"1\" fileName=\"private/settings\" newName=\"pub/s\"/>") << "0"
            << "pub/s" << QStringList { "signatures|pub/s|directory|" };
        // The target would lie within what is being moved, so the request is refused and both
        // entries stay in place.
        QTest::newRow("a directory into itself")
            << QByteArray("<fileDirRename id=\"1\" fileName=\"private\" newName=\"private/x\"/>") << "400"
            << "private" << QStringList { "notes.txt|private|file|20", "settings|private|directory|" };
        QTest::newRow("copy a file") << QByteArray(
            "<fileCopy id=\"1\" fileName=\"private/notes.txt\" newName=\"pub/c.txt\"/>")
                                     << "0"
                                     << "pub" << QStringList { pdf, "c.txt|pub|file|20" };
        // Copying works on files alone, so a directory as the source is answered like a missing
        // file.
        QTest::newRow("copy of a directory")
            << QByteArray("<fileCopy id=\"1\" fileName=\"private\" newName=\"pub/p\"/>") << "404"
            << "pub" << QStringList { pdf };
        QTest::newRow("a name that leaves the storage")
            << QByteArray("<fileDirCreate id=\"1\" fileName=\"pub/../x\"/>") << "400"
            << "" << QStringList { "private||directory|", "pub||directory|" };
    }

    void treeRequestsChangeTheStorage()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, errorNum);
        QFETCH(QString, listed);
        QFETCH(QStringList, infos);
        const QString id = logIn();
        // The change and the listing go out as two separate calls, so the listing shows what was
        // really kept and not something within one request.
        QCOMPARE(responseOf(sync(id, request), QStringLiteral("1")), errorNum);
        const XmlElement root = sync(id, "<fileList id=\"2\" directory=\"" + listed.toUtf8() + "\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
        QCOMPARE(fileInfoSummary(root), infos);
    }

    // Leaves a new empty directory and an emptied one behind, both of which exist only as marks in
    // the storage, and then asks for the totals.
    void directoryMarksCountNeitherAsFilesNorAsBytes()
    {
        const QString id = logIn();
        const XmlElement root = sync(id,
            "<fileDirCreate id=\"1\" fileName=\"pub/new\"/><fileRemove id=\"2\" fileName=\"pub/Pläne.pdf\"/>"
            "<fileDirInfo id=\"3\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
        const XmlElement info = elements(root, QStringLiteral("fileDirInfo")).value(0);
        // Left are the signature with 27 bytes and notes.txt with 20, which gives 2 files and 47
        // bytes. A mark counted by mistake would raise the first number.
        QCOMPARE(info.attribute(QStringLiteral("files")), QStringLiteral("2"));
        QCOMPARE(info.attribute(QStringLiteral("size")), QStringLiteral("47"));
    }

    // "WebFile/<name>" serves the storage file of that name: the session's own, or by
    // "~<account>/" the postmaster's published files, never another account's.
    void webFileDownloads_data()
    {
        // The body column holds the beginning of the file and not all of it; the test compares it
        // as a prefix.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("own file") << "private/notes.txt" << 200 << QByteArray("Remember the milk.");
        QTest::newRow("the postmaster's published file")
            << "~postmaster/private/local_contacts.db" << 200 << QByteArray("SQLite db");
        QTest::newRow("another account's file") << "~bob/private/notes.txt" << 404 << QByteArray();
        QTest::newRow("unknown account") << "~nobody/private/notes.txt" << 404 << QByteArray();
        // An account name without a path names no file, so there is nothing to serve even for the
        // postmaster.
        QTest::newRow("account name only") << "~postmaster" << 404 << QByteArray();
        QTest::newRow("unknown file") << "~postmaster/private/none.db" << 404 << QByteArray();
    }
    void webFileDownloads()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        publishLocalBook();
        const HttpResult result = download(logIn(), QStringLiteral("WebFile/") + name);
        QCOMPARE(result.status, status);
        if (status == 200) {
            QVERIFY2(result.body.startsWith(body), result.body.constData());
            // A served file has to carry its time of change, which lets a client ask again later
            // only for a newer version.
            QVERIFY(!result.header("Last-Modified").isEmpty());
        }
        // Sent raw to keep the dots. The path starts in the postmaster's readable files and ends
        // at a file of Alice's own, and is still refused, as a path may not change its account on
        // the way.
        QCOMPARE(rawStatus(m_server->port(), "GET",
                     "/Session/" + logIn().toUtf8() + "/WebFile/~postmaster/private/../../alice/private/notes.txt"),
            404);
    }

    // The same relative path leads Bob to his own storage, which has no such file. His root is
    // empty, since this test does not call publishLocalBook.
    void anotherAccountsFilesAreNotServed()
    {
        const QString bob = m_server->openSession(Bob);
        QCOMPARE(download(bob, QStringLiteral("DOWNLOAD/") + SignaturePath).status, 404);
        const XmlElement root = sync(bob, "<fileList id=\"1\" directory=\"\"/>");
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        QVERIFY(fileInfoSummary(root).isEmpty());
    }

    // The links that "Share link" hands out open without a session while the entry (or a folder
    // above it) has an access password; the private area only with that password in the link.
    void sharedLinksOpenWhatWasShared_data()
    {
        // The targets are complete addresses below the server's root, with no session in them. A
        // body is compared by containment, as a folder page has more text around its links.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // what the body holds
        // This file has an access password, but its link does not contain it: outside the private
        // area the existence of a password is enough to make the file public.
        QTest::newRow("shared file") << QByteArray("/~alice/docs/a%20b.txt") << 200 << QByteArray("plain");
        QTest::newRow("by the user name")
            << QByteArray("/~alice@example.test/docs/a%20b.txt") << 200 << QByteArray("plain");
        // The password was set on the folder Shared alone; the file inherits being shared from
        // there.
        QTest::newRow("file of a shared folder") << QByteArray("/~alice/Shared/x.txt") << 200 << QByteArray("x");
        QTest::newRow("file never shared") << QByteArray("/~alice/docs/other.txt") << 404 << QByteArray();
        // "protected" in a link stands for the storage's private folder, and "pwd/pw3" right
        // before the file name carries the password. The file behind it is private/top.txt.
        QTest::newRow("protected file") << QByteArray("/~alice/protected/pwd/pw3/top.txt") << 200 << QByteArray("top");
        // The password belongs to the folder private/docs but stands before the file name here, as
        // for a file with a password of its own.
        QTest::newRow("protected file of a shared folder")
            << QByteArray("/~alice/protected/docs/pwd/pw2/secret.txt") << 200 << QByteArray("secret");
        // The password pw2 is valid, but for another entry. A password must be checked against the
        // file it is used for.
        QTest::newRow("wrong password") << QByteArray("/~alice/protected/pwd/pw2/top.txt") << 404 << QByteArray();
        QTest::newRow("private file without its password")
            << QByteArray("/~alice/private/top.txt") << 404 << QByteArray();
        QTest::newRow("unknown account") << QByteArray("/~nobody/docs/a%20b.txt") << 404 << QByteArray();
        QTest::newRow("shared folder") << QByteArray("/filebrowser.wtlx?subDir=~alice/Shared") << 200
                                       << QByteArray("<a href=\"/~alice/Shared/x.txt\">x.txt</a>");
        // In the address of the page the password stands before the folder "docs"; in the links of
        // the page it has to move behind it, before the file name, or the links would not open.
        QTest::newRow("protected folder")
            << QByteArray("/filebrowser.wtlx?subDir=~alice/protected/pwd/pw2/docs") << 200
            << QByteArray("<a href=\"/~alice/protected/docs/pwd/pw2/secret.txt\">secret.txt</a>");
        // A shared file within docs does not make the folder itself open to listing.
        QTest::newRow("folder never shared")
            << QByteArray("/filebrowser.wtlx?subDir=~alice/docs") << 404 << QByteArray();
        QTest::newRow("a file as a folder")
            << QByteArray("/filebrowser.wtlx?subDir=~alice/Shared/x.txt") << 404 << QByteArray();
    }
    void sharedLinksOpenWhatWasShared()
    {
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Sets four passwords: pw1 on a public file, pw4 on a public folder, pw3 on a private file
        // and pw2 on a private folder. The file docs/other.txt has none and must stay closed.
        m_server->withState([](ServerState& state) {
            Account* alice = state.findAccount(Alice);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            alice->files.insert(QStringLiteral("docs/a b.txt"), { "plain", now });
            alice->files.insert(QStringLiteral("docs/other.txt"), { "other", now });
            alice->files.insert(QStringLiteral("Shared/x.txt"), { "x", now });
            alice->files.insert(QStringLiteral("private/top.txt"), { "top", now });
            alice->files.insert(QStringLiteral("private/docs/secret.txt"), { "secret", now });
            alice->fileAccessPasswords.insert(QStringLiteral("docs/a b.txt"), QStringLiteral("pw1"));
            alice->fileAccessPasswords.insert(QStringLiteral("Shared"), QStringLiteral("pw4"));
            alice->fileAccessPasswords.insert(QStringLiteral("private/top.txt"), QStringLiteral("pw3"));
            alice->fileAccessPasswords.insert(QStringLiteral("private/docs"), QStringLiteral("pw2"));
        });
        // The target is already percent-encoded and is taken as such; the strict mode rejects a
        // faulty one instead of repairing it.
        const HttpResult result = m_client->get(m_base.resolved(QUrl::fromEncoded(target, QUrl::StrictMode)));
        QCOMPARE(result.status, status);
        if (status == 200) {
            QVERIFY2(result.body.contains(body), result.body.constData());
        }
        // Nothing leaves the shared folder, and a link is only read.
        QCOMPARE(rawStatus(m_server->port(), "GET", "/~alice/Shared/../private/top.txt"), 404);
        // The file is open to GET, so 405 speaks of the method and not of a missing file.
        QCOMPARE(rawStatus(m_server->port(), "PUT", "/~alice/Shared/x.txt"), 405);
    }

    // Errors come in two forms: a bad request or session changes the HTTP status, while an unknown
    // operation is answered with 200 and an error number in the JSON.
    void chatHelperPage_data()
    {
        QTest::addColumn<bool>("chatService");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body"); // "%1" stands for the session id
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray info = R"({"sessionId":"%1","op":"getMessengerInfo","params":{}})";
        // A server without a chat service does not have the page at all, so even a correct request
        // gets 404.
        QTest::newRow("no chat service") << false << QByteArray("POST") << info << 404 << QByteArray();
        QTest::newRow("chat service") << true << QByteArray("POST") << info << 200
                                      << QByteArray(R"({"messengerTaskName":"messenger"})");
        QTest::newRow("another operation")
            << true << QByteArray("POST") << QByteArray(R"({"sessionId":"%1","op":"getNothing","params":{}})") << 200
            << QByteArray(R"({"errorNum":501,"errorText":"unknown operation"})");
        // The session is given in the body here and not in the address; an unknown one leads to
        // the same 550 as elsewhere.
        QTest::newRow("unknown session") << true << QByteArray("POST")
                                         << QByteArray(R"({"sessionId":"1-x-y","op":"getMessengerInfo"})") << 550
                                         << QByteArray();
        QTest::newRow("not JSON") << true << QByteArray("POST") << QByteArray("op=getMessengerInfo") << 400
                                  << QByteArray();
        QTest::newRow("GET without a request") << true << QByteArray("GET") << QByteArray() << 400 << QByteArray();
        QTest::newRow("PUT") << true << QByteArray("PUT") << QByteArray() << 405 << QByteArray();
    }

    void chatHelperPage()
    {
        QFETCH(bool, chatService);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        // Loads a second fixture into the running server. It adds the service name to what is
        // there: Alice can still log in right after.
        if (chatService) {
            QString error;
            QVERIFY2(m_server->loadFixtureJson(R"({"server":{"messengerTaskName":"messenger"}})", &error),
                qPrintable(error));
        }
        const QString id = logIn();
        const QUrl url = m_base.resolved(QUrl(QStringLiteral("/sys/imserver.wtlx")));
        // Bodies without the marker, like the one that is no JSON, pass through arg unchanged
        // apart from a warning. GET and PUT are sent without a body.
        const HttpResult result = method == "GET" ? m_client->get(url)
            : method == "PUT"                     ? m_client->put(url, QByteArray(), QByteArray())
                              : m_client->post(url, QString::fromUtf8(body).arg(id).toUtf8(), "application/json");
        QCOMPARE(result.status, status);
        if (!answer.isEmpty()) {
            // Compared as parsed objects, so neither the order of the keys nor blanks matter.
            QCOMPARE(QJsonDocument::fromJson(result.body).object(), QJsonDocument::fromJson(answer).object());
        }
    }

    // The address is made of the domain, the client's name and the file's path. A wrong value in
    // any of the three gives 404.
    void skinFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("image") << "/SkinFiles/example.test/Maerlune/logo.png" << 200 << QByteArray("image/png") << Png;
        QTest::newRow("file in a folder") << "/SkinFiles/example.test/Maerlune/theme/colors.css" << 200
                                          << QByteArray("text/css") << QByteArray("body { color: #202020; }\r\n");
        QTest::newRow("another domain") << "/SkinFiles/other.test/Maerlune/logo.png" << 404 << QByteArray()
                                        << QByteArray();
        QTest::newRow("another client") << "/SkinFiles/example.test/Other/logo.png" << 404 << QByteArray()
                                        << QByteArray();
        QTest::newRow("missing file") << "/SkinFiles/example.test/Maerlune/missing.png" << 404 << QByteArray()
                                      << QByteArray();
        // The address ends at the folder; there is neither a listing nor a default file.
        QTest::newRow("no file") << "/SkinFiles/example.test/Maerlune/" << 404 << QByteArray() << QByteArray();
    }

    void skinFiles()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        // No login comes before this: skin files are served without a session.
        const HttpResult result = m_client->get(m_base.resolved(QUrl::fromEncoded(path.toUtf8(), QUrl::StrictMode)));
        QCOMPARE(result.status, status);
        if (status == 200) {
            QCOMPARE(result.header("Content-Type"), contentType);
            QCOMPARE(result.body, body);
        }
    }

    // A page that prefers a dark scheme (the client hint) gets the skin's dark variant of a file
    // where there is one, and the file itself otherwise.
    void skinFilesFollowThePreferredColorScheme_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("scheme");
        QTest::addColumn<QByteArray>("body");
        // The two texts differ in the colour alone, so the body tells which variant was served.
        const QByteArray light("body { color: #202020; }\r\n");
        const QByteArray dark("body { color: #e8e8e8; }\r\n");
        QTest::newRow("dark") << "theme/colors.css" << QByteArray("dark") << dark;
        // The value of the header is compared without regard to case and surrounding blanks.
        QTest::newRow("dark, other case and blanks") << "theme/colors.css" << QByteArray(" Dark ") << dark;
        QTest::newRow("light") << "theme/colors.css" << QByteArray("light") << light;
        QTest::newRow("no hint") << "theme/colors.css" << QByteArray() << light;
        // There is no dark variant of the image, so the hint must lead to the ordinary file and
        // not to a 404.
        QTest::newRow("dark, no variant") << "logo.png" << QByteArray("dark") << Png;
        // The variant is an ordinary file too and can be fetched by its own name without the hint.
        QTest::newRow("the variant asked for by name") << "theme/colors.dark.css" << QByteArray() << dark;
    }

    void skinFilesFollowThePreferredColorScheme()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, scheme);
        QFETCH(QByteArray, body);
        QList<QPair<QByteArray, QByteArray>> headers;
        // Null and not merely empty is tested: a row without a hint sends no header at all.
        if (!scheme.isNull())
            headers.append({ QByteArrayLiteral("Sec-CH-Prefers-Color-Scheme"), scheme });
        const HttpResult result
            = m_client->get(m_base.resolved(QUrl(QStringLiteral("/SkinFiles/example.test/Maerlune/") + file)), headers);
        QCOMPARE(result.status, 200);
        QCOMPARE(result.body, body);
        // Expected on every answer, also where no variant exists or no hint was sent. A cache
        // would otherwise give a page in one scheme the file stored for the other.
        QCOMPARE(result.header("Vary"), QByteArrayLiteral("Sec-CH-Prefers-Color-Scheme"));
    }

    void exampleFixtureServesItsFiles()
    {
        // A server of its own with its own port, next to the one of the fixture class. Addresses
        // must therefore be built from its baseUrl() and not from m_base.
        XimssTestServer server;
        QString error;
        QVERIFY2(server.loadFixture(QStringLiteral(XIMSS_EXAMPLE_FIXTURE), &error), qPrintable(error));
        QVERIFY(server.listen());
        const QString id = ::logIn(*m_client, server.baseUrl(), Alice, QStringLiteral("alice-password"));
        const HttpResult signature
            = m_client->get(sessionUrl(server.baseUrl(), id, QStringLiteral("DOWNLOAD/") + SignaturePath));
        QCOMPARE(signature.status, 200);
        // The signature's text differs from the one in the other tests, since it comes from the
        // example file named by the build.
        QVERIFY(signature.body.startsWith("<p>Alice Example"));
        const HttpResult strings = m_client->get(
            server.baseUrl().resolved(QUrl(QStringLiteral("/SkinFiles/example.test/Maerlune/strings.xdata"))));
        QCOMPARE(strings.status, 200);
        QVERIFY(strings.body.contains("SpamFalseNegativeReportEmail"));
        // The session is valid and the request complete, so the 404 shows that this fixture
        // configures no chat service.
        const HttpResult chat = m_client->post(server.baseUrl().resolved(QUrl(QStringLiteral("/sys/imserver.wtlx"))),
            R"({"sessionId":")" + id.toUtf8() + R"(","op":"getMessengerInfo","params":{}})", "application/json");
        QCOMPARE(chat.status, 404);
    }

    // The demo server has the locale file of each interface language the client offers (it fetches the one
    // of its language at every connection): its error texts in the group "ErrorCodes".
    void demoFixtureServesTheLocaleFileOfEachLanguage_data()
    {
        // The text is the translation expected for the one name that the test looks up in each
        // file.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "english.xdata"
                                 << "The file does not exist";
        QTest::newRow("German") << "german.xdata"
                                << "Die Datei existiert nicht";
        QTest::newRow("Russian") << "russian.xdata"
                                 << "Файл не существует";
    }
    void demoFixtureServesTheLocaleFileOfEachLanguage()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        XimssTestServer server;
        QString error;
        QVERIFY2(server.loadFixture(QStringLiteral(XIMSS_DEMO_FIXTURE), &error), qPrintable(error));
        QVERIFY(server.listen());
        const HttpResult locale = m_client->get(
            server.baseUrl().resolved(QUrl(QStringLiteral("/SkinFiles/example.test/Maerlune/") + file)));
        QCOMPARE(locale.status, 200);
        // The one group's texts by their names.
        QXmlStreamReader reader(locale.body);
        QString group;
        QMap<QString, QString> texts;
        // Goes through the tokens and reacts to start elements alone. The loop also ends at the
        // first XML error, because atEnd() is then true.
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            if (reader.name() == QLatin1String("strings")) {
                group = reader.attributes().value(QStringLiteral("name")).toString();
            } else if (reader.name() == QLatin1String("string")) {
                // Has to be read before readElementText(), which moves the reader to the end of
                // the element and with it away from the attributes.
                const QString name = reader.attributes().value(QStringLiteral("name")).toString();
                texts.insert(name, reader.readElementText());
            }
        }
        // Tells a file read to its end from one that broke off with an error, after which the
        // texts would be incomplete.
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // Holds the name of the last group read, so texts in a further group after this one would
        // fail the check.
        QCOMPARE(group, QStringLiteral("ErrorCodes"));
        QCOMPARE(texts.value(QStringLiteral("unknown file")), text);
    }

    // The demo accounts have their own card, as accounts in use do: the client reads it at every
    // connection (a new account without one gets a 404, logged at critical level).
    void demoAccountsHaveTheirOwnCard_data()
    {
        // The login also yields the password, which in the demo fixture is the login followed by
        // "-password".
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("name");
        QTest::newRow("alice") << "alice"
                               << "Alice Example";
        QTest::newRow("bob") << "bob"
                             << "Bob Example";
        QTest::newRow("carol") << "carol"
                               << "Carol Jensen";
    }
    void demoAccountsHaveTheirOwnCard()
    {
        QFETCH(QString, login);
        QFETCH(QString, name);
        XimssTestServer server;
        QString error;
        QVERIFY2(server.loadFixture(QStringLiteral(XIMSS_DEMO_FIXTURE), &error), qPrintable(error));
        QVERIFY(server.listen());
        const QString id = ::logIn(*m_client, server.baseUrl(), login, login + QStringLiteral("-password"));
        // Asks for the file as "vcard", so that the card arrives as XML elements and its name can
        // be read without a parser for the vCard text.
        const XmlElement root = m_client
                                    ->post(sessionUrl(server.baseUrl(), id, QStringLiteral("sync")),
                                        "<XIMSS><fileRead id=\"1\" type=\"vcard\" fileName=\"profile.vcf\"/></XIMSS>")
                                    .xml();
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        // Each step yields a pointer into the reply, or null when the element is missing, so each
        // is checked before the next one uses it.
        const XmlElement* data = root.firstChild(QStringLiteral("fileData"));
        QVERIFY(data);
        const XmlElement* card = data->firstChild(QStringLiteral("vCard"));
        QVERIFY(card);
        const XmlElement* fullName = card->firstChild(QStringLiteral("FN"));
        QVERIFY(fullName);
        QCOMPARE(fullName->text(), name);
    }

    // Each demo account has its stored HTML signature: the client lists it at every connection
    // (a missing one is a 404, logged at critical level).
    void demoAccountsHaveTheirStoredSignature_data()
    {
        QTest::addColumn<QString>("login");
        QTest::newRow("alice") << "alice";
        QTest::newRow("bob") << "bob";
        QTest::newRow("carol") << "carol";
    }
    void demoAccountsHaveTheirStoredSignature()
    {
        QFETCH(QString, login);
        XimssTestServer server;
        QString error;
        QVERIFY2(server.loadFixture(QStringLiteral(XIMSS_DEMO_FIXTURE), &error), qPrintable(error));
        QVERIFY(server.listen());
        const QString id = ::logIn(*m_client, server.baseUrl(), login, login + QStringLiteral("-password"));
        const XmlElement root
            = m_client
                  ->post(sessionUrl(server.baseUrl(), id, QStringLiteral("sync")),
                      "<XIMSS><fileList id=\"1\" fileName=\"" + SignaturePath.toUtf8() + "\"/></XIMSS>")
                  .xml();
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        const QStringList files = fileInfoSummary(root);
        QCOMPARE(files.size(), 1);
        // The comparison ends before the size, because each account has its own signature text.
        QVERIFY2(files.first().startsWith(SignaturePath + QStringLiteral("||file|")), qPrintable(files.first()));
    }

    // The demo server names an update directory whose version file holds the program's own
    // version (the client checks it at start and offers nothing).
    void demoFixtureServesTheProgramsOwnVersion()
    {
        XimssTestServer server;
        QString error;
        QVERIFY2(server.loadFixture(QStringLiteral(XIMSS_DEMO_FIXTURE), &error), qPrintable(error));
        QVERIFY(server.listen());
        const HttpResult version = m_client->get(
            server.baseUrl().resolved(QUrl(QStringLiteral("/SkinFiles/example.test/Maerlune/updates/version.txt"))));
        QCOMPARE(version.status, 200);
        // The macro is a string literal and is joined to the text in front of it by the compiler.
        // Trimming allows for a line break at the end of the file.
        QCOMPARE(version.body.trimmed(), QByteArray("PROJECT_VERSION = " MAERLUNE_PROGRAM_VERSION));
    }

    // The demo domain publishes its local address book where every connection looks for it: a
    // SQLite file made from the fixture's statements, listed and downloaded by any account.
    void demoFixturePublishesTheLocalAddressBook()
    {
        // Goes the client's way: list the postmaster's file, download it, and open the result as a
        // database to read its tables.
        XimssTestServer server;
        QString error;
        QVERIFY2(server.loadFixture(QStringLiteral(XIMSS_DEMO_FIXTURE), &error), qPrintable(error));
        QVERIFY(server.listen());
        const QString id = ::logIn(*m_client, server.baseUrl(), Alice, QStringLiteral("alice-password"));
        const XmlElement root = m_client
                                    ->post(sessionUrl(server.baseUrl(), id, QStringLiteral("sync")),
                                        "<XIMSS><fileList id=\"1\" fileName=\"~postmaster/private/local_contacts.db\"/>"
                                        "</XIMSS>")
                                    .xml();
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        const QVector<XmlElement> infos = elements(root, QStringLiteral("fileInfo"));
        QCOMPARE(infos.size(), 1);
        QCOMPARE(infos.first().attribute(QStringLiteral("type")), QStringLiteral("file"));
        QVERIFY(!infos.first().attribute(QStringLiteral("timeModified")).isEmpty());

        const HttpResult file = m_client->get(
            sessionUrl(server.baseUrl(), id, QStringLiteral("WebFile/~postmaster/private/local_contacts.db")));
        QCOMPARE(file.status, 200);
        // Every SQLite database file begins with this text, so a page with an error message would
        // be noticed here.
        QVERIFY(file.body.startsWith("SQLite format 3"));
        // The listing and the download must agree on the size; the listing gives it as text, so
        // the body's length is turned into text as well.
        QCOMPARE(QByteArray::number(file.body.size()), infos.first().attribute(QStringLiteral("size")).toLatin1());

        // SQLite opens a database by its path, so the bytes have to go into a file first. The
        // folder and the copy in it are removed when the object goes out of scope.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile copy(folder.filePath(QStringLiteral("local_contacts.db")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(file.body);
        // Closing writes out what is still buffered; the database would otherwise be opened on an
        // incomplete file.
        copy.close();
        QStringList folders;
        QStringList entries;
        {
            // The inner block makes sure that the connection and the query are destroyed before
            // removeDatabase() is called, as Qt warns about a connection still in use. The name of
            // its own keeps the connection apart from the default one.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("book"));
            db.setDatabaseName(copy.fileName());
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT Name FROM DomainFolder ORDER BY Name")));
            while (query.next()) {
                folders << query.value(0).toString();
            }
            // Sorted by the peer, so the entries can be compared as a list: erik comes before
            // mira.
            QVERIFY(query.exec(
                QStringLiteral("SELECT Folder, Peer, DisplayName, ObjectState FROM DomainBook ORDER BY Peer")));
            while (query.next()) {
                entries << QStringList { query.value(0).toString(), query.value(1).toString(),
                    query.value(2).toString(), query.value(3).toString() }
                               .join(QLatin1Char('|'));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("book"));
        // Local folders and entries as the client keeps them: under its local prefix, never synchronised (7).
        QCOMPARE(folders, QStringList { QStringLiteral("MRLN-LOCAL-MAILBOX/Partners") });
        QCOMPARE(entries,
            (QStringList { QStringLiteral("MRLN-LOCAL-MAILBOX/Partners|erik@partner.example|Erik Lund|7"),
                QStringLiteral("MRLN-LOCAL-MAILBOX/Partners|mira@partner.example|Mira Okafor|7") }));
    }

    // A fixture's SQLite file whose statement fails is refused with the statement's error.
    void aSqliteFileWithABadStatementIsRefused()
    {
        XimssTestServer server;
        QString error;
        // The second piece uses the delimiter "j" because its SQL contains a closing parenthesis
        // followed by a quote, which would end a plain raw string too early.
        QVERIFY(!server.loadFixtureJson(R"({"accounts":[{"login":"dan","password":"p","files":{"private/book.db":)"
                                        R"j({"sqlite":["CREATE TABLE t (a)","INSERT INTO missing VALUES (1)"]}}}]})j",
            &error));
        // Statements are counted from one, so the INSERT is number 2. The database's own message
        // names the missing table, which helps to find the fault in a fixture.
        QVERIFY2(error.contains(QLatin1String("statement 2")) && error.contains(QLatin1String("missing")),
            qPrintable(error));
    }

    // Takes one account through two sessions. The key belongs to the account, whereas being
    // unlocked belongs to the session; the response codes tell the cases apart.
    void smimeKeyIsPerAccountAndItsUnlockPerSession()
    {
        // Carol has no key yet: nothing to unlock, and a malformed set changes nothing.
        const QString first = m_server->openSession(Carol);
        XmlElement root = sync(first,
            "<SMIMEUnlock id=\"1\" password=\"k1\"/><SMIMESet id=\"2\" mode=\"old\" password=\"k1\"/>"
            "<SMIMESet id=\"3\" mode=\"new\" password=\"\"/><SMIMEUnlock id=\"4\" password=\"k1\"/>"
                + signedSubmit("5", Carol));
        // 404 says that there is no key to unlock, 400 that the request to set one is malformed:
        // an unknown mode, then an empty password. The second unlock must still find none.
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("404"));
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("400"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("400"));
        QCOMPARE(responseOf(root, QStringLiteral("4")), QStringLiteral("404"));
        // The signed message is refused with 409 for want of an unlocked key instead of going out
        // unsigned.
        QCOMPARE(responseOf(root, QStringLiteral("5")), QStringLiteral("409"));

        // Setting a key leaves it unlocked in this session; a lock locks it again.
        root = sync(first,
            "<SMIMESet id=\"1\" mode=\"new\" password=\"k1\"/>" + signedSubmit("2", Carol) + "<SMIMELock id=\"3\"/>"
                + signedSubmit("4", Carol) + "<SMIMEUnlock id=\"5\" password=\"K1\"/>");
        // Setting the key also unlocks it, so the first signed message goes out without a separate
        // unlock. After the lock the same request is refused.
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("4")), QStringLiteral("409"));
        // "K1" differs from the password in case alone and gets 403. The key is there now, so this
        // is no 404, and it stays locked.
        QCOMPARE(responseOf(root, QStringLiteral("5")), QStringLiteral("403"));
        // Out of the three signed messages so far, one was accepted; a refused one must not be
        // recorded as sent.
        QCOMPARE(m_server->sentMessages().size(), 1);

        // Another session of the account finds the key, locked until it unlocks it itself.
        const QString second = m_server->openSession(Carol);
        root = sync(
            second, signedSubmit("1", Carol) + "<SMIMEUnlock id=\"2\" password=\"k1\"/>" + signedSubmit("3", Carol));
        QCOMPARE(responseOf(root, QStringLiteral("1")), QStringLiteral("409"));
        QCOMPARE(responseOf(root, QStringLiteral("2")), QStringLiteral("0"));
        QCOMPARE(responseOf(root, QStringLiteral("3")), QStringLiteral("0"));
        QCOMPARE(m_server->sentMessages().size(), 2);
        // The first session was locked before and its last attempt failed. That the second one has
        // unlocked the key must not change this.
        QCOMPARE(responseOf(sync(first, signedSubmit("6", Carol)), QStringLiteral("6")), QStringLiteral("409"));
    }
};

QTEST_MAIN(XimssTestServerFilesTest)
#include "tst_ximssTestServerFiles.moc"
