/*
 * Checks the addresses that XIMSS::Urls builds from a connection record, the helpers that read a
 * file path or session id back out of an address, and the certificate settings that LoopbackTrust
 * gives out. Qt Test runs the private slots; a slot ending in _data fills a table, and the slot of
 * the same name runs once per row and fetches the columns by name. Tests take a fresh record and
 * change it locally, so they do not affect one another through it. The LoopbackTrust settings do
 * outlive a single call, so the test that registers an authority clears it again.
 */
#include "Agent/Connection/LoopbackTrust.h"
#include "Agent/Connection/XIMSSUrls.h"
#include "Mail/EMail.h"
#include "Mail/MailModelHelpers.h"

#include <XimssTestServer/TestCertificates.h>

#include <QUrlQuery>
#include <QtTest>

using namespace std::chrono_literals;

class XimssUrlsTest : public QObject
{
    Q_OBJECT

private:
    // Every call makes a new record, so a test may change its own freely. The server is in
    // example.com and the user in example.org, which lets the skin file rows show which of the two
    // domains ends up in the path.
    static QSharedPointer<XIMSSConnectionInfo> record(bool ssl = true, int port = 9100)
    {
        auto info = QSharedPointer<XIMSSConnectionInfo>::create();
        info->setServer(QStringLiteral("mail.example.com"));
        info->setRemotePort(port);
        info->setSSL(ssl);
        info->setSessionId(QStringLiteral("12-abc-XYZ"));
        info->setUserName(QStringLiteral("john@example.org"));
        return info;
    }

    // QUrlQuery keeps the items in the order of the address, so comparing this list checks the
    // order and any repeated name, not just which names are present.
    static QStringList queryKeys(const QUrl& url)
    {
        QStringList keys;
        for (const auto& item : QUrlQuery(url).queryItems()) {
            keys << item.first;
        }
        return keys;
    }

private Q_SLOTS:
    // Runs once before the other tests. The version set here is the one expected at the end of
    // clientID, as in "QtMaerlune-4.7.14".
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("4.7.14")); }

    void loginAddressCarriesItsQueryItemsInOrder()
    {
        const QUrl plain = XIMSS::Urls::connectionUrl(record(false, 8100), false);
        QCOMPARE(plain.toString(QUrl::RemoveQuery), QStringLiteral("http://mail.example.com:8100/XIMSSLogin/"));
        QCOMPARE(queryKeys(plain), (QStringList { "errorAsXML", "version", "clientID", "x2auth" }));
        QCOMPARE(QUrlQuery(plain).queryItemValue(QStringLiteral("clientID")), QStringLiteral("QtMaerlune-4.7.14"));
        QCOMPARE(QUrlQuery(plain).queryItemValue(QStringLiteral("version")), QStringLiteral("6.1"));

        // With true as the second argument one more item, DisableIPWatch, appears, and it goes
        // before x2auth rather than at the end.
        const QUrl watched = XIMSS::Urls::connectionUrl(record(), true);
        QCOMPARE(watched.scheme(), QStringLiteral("https"));
        QCOMPARE(queryKeys(watched), (QStringList { "errorAsXML", "version", "clientID", "DisableIPWatch", "x2auth" }));
    }

    void sessionEndpointsNameTheSessionAndAlwaysThePort()
    {
        // 443 is the default port of https, so this is the case where a port could be dropped from
        // the address; the expected texts still spell it out.
        auto info = record(true, 443);
        QCOMPARE(XIMSS::Urls::sessionUrl(info).toString(),
            QStringLiteral("https://mail.example.com:443/Session/12-abc-XYZ/sync"));
        QCOMPARE(
            XIMSS::Urls::preSessionUrl(info).toString(), QStringLiteral("https://mail.example.com:443/ximsslogin/"));

        // The wait is written in seconds and the last response number as it stands: 60s and 0 give
        // "maxWait=60&ackSeq=0". Neither zero nor the negative number below makes the item
        // disappear.
        info->setLastRespSeq(0);
        const QUrl poll = XIMSS::Urls::sessionUrlWithWaitAsync(info, 60s);
        QCOMPARE(poll.path(), QStringLiteral("/Session/12-abc-XYZ/get"));
        QCOMPARE(poll.query(), QStringLiteral("maxWait=60&ackSeq=0"));
        info->setLastRespSeq(-3);
        QCOMPARE(XIMSS::Urls::sessionUrlWithWaitAsync(info, 60s).query(), QStringLiteral("maxWait=60&ackSeq=-3"));

        // An empty session id is not treated like a null record: the address is still built, with
        // an empty segment between the two slashes.
        info->setSessionId(QString());
        QCOMPARE(XIMSS::Urls::sessionUrl(info).path(), QStringLiteral("/Session//sync"));
    }

    // The addresses are built while the table is filled, so base has to agree with the defaults of
    // record(): https, port 9100 and its session id.
    void sessionResources_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");
        const auto info = record();
        const QString base = QStringLiteral("https://mail.example.com:9100/Session/12-abc-XYZ/");
        // An empty part leaves just the message number, 42-B; part "2" is put between the number
        // and the letter, 42-2-B.
        QTest::newRow("attachment without part")
            << XIMSS::Urls::attachmentDownloadUrl(info, "INBOX", 42, QString()) << base + "MIME/INBOX/42-B";
        QTest::newRow("attachment with part")
            << XIMSS::Urls::attachmentDownloadUrl(info, "INBOX", 42, "2") << base + "MIME/INBOX/42-2-B";
        QTest::newRow("raw message") << XIMSS::Urls::internetMessageUrl(info, "INBOX", 7)
                                     << base + "MIME/INBOX/7-P.txt";
        QTest::newRow("attached message as eml")
            << XIMSS::Urls::internetMessageEmlUrl(info, "INBOX", 42, "3") << base + "MIME/INBOX/42-3-B.eml";
        QTest::newRow("content id") << XIMSS::Urls::contentId(info, "INBOX", 42, "2", "pic1@example")
                                    << base + "MIME/INBOX/42-2-R/pic1@example";
        // Only the text after the last dot becomes the ending, so "a.b.png" gives ".png". A name
        // without a dot is used whole, which gives ".photo" in the next row.
        QTest::newRow("inline image: the text after the last dot")
            << XIMSS::Urls::inlineImage(info, "INBOX", 42, "2", "a.b.png") << base + "MIME/INBOX/42-2-B.png";
        QTest::newRow("inline image of a name without a dot")
            << XIMSS::Urls::inlineImage(info, "INBOX", 42, "2", "photo") << base + "MIME/INBOX/42-2-B.photo";
        // The forms that take the mail objects.
        QTest::newRow("part without an id names its upload") << XIMSS::Urls::attachmentDownloadUrl(info, "INBOX", 42,
            Kestrune::Mail::MIME("u7", "f.txt")) << base + "MIME/INBOX/42-u7-B";
        // This part carries the id "4", so the rows below expect 42-4, whereas the part built from
        // "u7" in the row above has its upload name in that place.
        Kestrune::Mail::MIME attached = Kestrune::Mail::MIME::asData(MimeType::Message, MimeSubtype::Rfc822,
            QByteArray(), QString(), 0, "attachment", "fwd.eml", "4", "<cid4@x>", QString(), QString());
        // The overloads that take a mail get no separate message number; the 42 in their expected
        // addresses comes from the UID set here.
        auto mail = QSharedPointer<Kestrune::Mail::EMail>::create();
        mail->setUID(42);
        QTest::newRow("part with an id") << XIMSS::Urls::attachmentDownloadUrl(info, "INBOX", 42, attached)
                                         << base + "MIME/INBOX/42-4-B";
        QTest::newRow("attached message part as eml")
            << XIMSS::Urls::internetMessageEmlUrl(info, "INBOX", attached, 42) << base + "MIME/INBOX/42-4-B.eml";
        // The angle brackets belong to the content id and stay in the address, escaped as %3C and
        // %3E, while the @ is left as it is.
        QTest::newRow("content id of a message part")
            << XIMSS::Urls::contentId(info, "INBOX", mail, attached) << base + "MIME/INBOX/42-4-R/%3Ccid4@x%3E";
        QTest::newRow("inline image of a message part")
            << XIMSS::Urls::inlineImage(info, "INBOX", mail, attached) << base + "MIME/INBOX/42-4-B.eml";
        QTest::newRow("space in folder") << XIMSS::Urls::internetMessageUrl(info, "Sent Items", 7)
                                         << base + "MIME/Sent%20Items/7-P.txt";
        // Unescaped, the ? would start a query and the # a fragment, and the folder name would be
        // cut to "What".
        QTest::newRow("question mark in folder stays in the path")
            << XIMSS::Urls::internetMessageUrl(info, "What?#", 7) << base + "MIME/What%3F%23/7-P.txt";
        QTest::newRow("download") << XIMSS::Urls::downloadFileUrl(info, "docs/a.txt") << base + "DOWNLOAD/docs/a.txt";
        QTest::newRow("upload") << XIMSS::Urls::uploadFileUrl(info, "u1") << base + "UPLOAD/u1";
        QTest::newRow("certificate") << XIMSS::Urls::downloadCertirifacteUrl(info, "p w")
                                     << base + "CertAndKey.pfx?PFXPassword=p%20w";
        QTest::newRow("session description")
            << XIMSS::Urls::urlForSendingActiveSessionInfo(info) << base + "sessionadmin.wtlx";
        // This address lies under /sys/ and names no session, unlike the row before it. The next
        // two rows also use /sys/ but pass the session id as a query item.
        QTest::newRow("session administration") << XIMSS::Urls::urlActiveSessionInfo(
            info) << QStringLiteral("https://mail.example.com:9100/sys/sessionadmin.wtlx");
        QTest::newRow("mobile binding") << XIMSS::Urls::bindMobileDeviceUrl(info,
            "r1") << QStringLiteral("https://mail.example.com:9100/sys/sessionadmin.wtlx?session=12-abc-XYZ&random=r1");
        QTest::newRow("group chat")
            << XIMSS::Urls::createGroupChatUrl(info)
            << QStringLiteral("https://mail.example.com:9100/sys/chatadmin.wtlx?session=12-abc-XYZ&op=create&type=xml");
        QTest::newRow("skin file: domain of the user name") << XIMSS::Urls::remoteSkinFile(
            info, "a.txt") << QStringLiteral("https://mail.example.com:9100/SkinFiles/example.org/Maerlune/a.txt");
        QTest::newRow("locale file") << XIMSS::Urls::remoteLocaleFile(
            info, "de") << QStringLiteral("https://mail.example.com:9100/SkinFiles/example.org/Maerlune/de.xdata");
    }

    void sessionResources()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        // FullyEncoded keeps the escapes in the text, so a blank is compared as %20; the default
        // format would show it as a plain blank.
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    }

    void skinFolderOfAUserNameWithoutDomainIsTheWholeName()
    {
        auto info = record();
        info->setUserName(QStringLiteral("local"));
        QCOMPARE(XIMSS::Urls::remoteSkinFile(info, "x").path(), QStringLiteral("/SkinFiles/local/Maerlune/x"));
    }

    void textAddresses()
    {
        // Port 80 is the default of http and is written out here too. These functions return text
        // rather than a QUrl, so the escapes, such as %20 for the blank in "my file.txt", are
        // compared directly.
        const auto info = record(false, 80);
        QCOMPARE(XIMSS::Urls::inlineViewFileUrl(info, "u9"),
            QStringLiteral("http://mail.example.com:80/Session/12-abc-XYZ/DOWNLOAD/$UPLOAD$/u9"));
        QCOMPARE(XIMSS::Urls::resultUploadFileUrl(info, "secret", "my file.txt"),
            QStringLiteral(
                "http://mail.example.com:80/~john@example.org/protected/settings/imFiles/pwd/secret/my%20file.txt"));

        // The expected warning has to be announced before the call that prints it. The test also
        // fails if the warning never comes, so this checks the report as well as the empty result.
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"password\" ' is empty!");
        QVERIFY(XIMSS::Urls::resultUploadFileUrl(info, QString(), "f").isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"fileName\" ' is empty!");
        QVERIFY(XIMSS::Urls::resultUploadFileUrl(info, "p", QString()).isEmpty());
    }

    void nullRecordIsReportedAndGivesAnEmptyAddress()
    {
        // Each announcement covers one message, so it is repeated before every call. In the last
        // call password and file name are filled in, which leaves the null record as the reason
        // for the empty result.
        const QSharedPointer<XIMSSConnectionInfo> none;
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"info\" ' is null!");
        QVERIFY(XIMSS::Urls::sessionUrl(none).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"info\" ' is null!");
        QVERIFY(XIMSS::Urls::connectionUrl(none, false).isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"info\" ' is null!");
        QVERIFY(XIMSS::Urls::resultUploadFileUrl(none, "p", "f").isEmpty());
    }

    void serverFilePathIsWhatFollowsDownload()
    {
        // The path comes back decoded: the blank is escaped in the download address and is a blank
        // again in the result.
        const auto info = record();
        QCOMPARE(XIMSS::Urls::serverFilePath(XIMSS::Urls::downloadFileUrl(info, "folder/a b.txt")),
            QStringLiteral("folder/a b.txt"));
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"downloadFileUrl\" ' is empty or not valid!");
        QVERIFY(XIMSS::Urls::serverFilePath(QUrl()).isEmpty());
    }

    void downloadAddressGivesBackItsFilePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("blanks") << QStringLiteral("docs/annual report 2024.pdf");
        QTest::newRow("question mark") << QStringLiteral("docs/What?.txt");
        QTest::newRow("hash") << QStringLiteral("docs/#1 ideas.txt");
        // Here % is not followed by two hex digits, so it cannot be read as an escape. In the next
        // row it can: without escaping the % itself, "50%41%2F%3F.txt" would come back as
        // "50A/?.txt".
        QTest::newRow("percent alone") << QStringLiteral("docs/100% done.txt");
        QTest::newRow("percent before hex digits") << QStringLiteral("docs/50%41%2F%3F.txt");
        QTest::newRow("query-like name") << QStringLiteral("a?b=1&c=2#top");
        QTest::newRow("sub-delimiters and brackets") << QStringLiteral("x/+&=;,[1]'(2)'!$*@:.txt");
        QTest::newRow("non-ASCII") << QStringLiteral("Отчёт/日本語 ファイル.txt");
        // The % must become %25 in the address, giving a%2520b%2525c.txt. Left alone, the name
        // would come back as "a b%c.txt".
        QTest::newRow("already escaped looking") << QStringLiteral("a%20b%25c.txt");
    }

    void downloadAddressGivesBackItsFilePath()
    {
        QFETCH(QString, path);
        const QUrl url = XIMSS::Urls::downloadFileUrl(record(), path);
        QVERIFY(url.isValid());
        // The whole name stays in the URL's path: nothing of it becomes a query or a fragment.
        QVERIFY(!url.hasQuery());
        QVERIFY(!url.hasFragment());
        QCOMPARE(XIMSS::Urls::serverFilePath(url), path);
        // Writing the address out as text and parsing it again must not change the result, so the
        // escapes have to survive both steps.
        QCOMPARE(XIMSS::Urls::serverFilePath(QUrl(url.toString(QUrl::FullyEncoded))), path);
    }

    // In an address not made by downloadFileUrl, a bare ? or # really starts a query or a
    // fragment. Both are appended to the decoded path: "a b.txt", then "?x=1", then "#y".
    void serverFilePathKeepsTheQueryOfAForeignAddress()
    {
        QCOMPARE(XIMSS::Urls::serverFilePath(QUrl("https://h:1/Session/1-a-b/DOWNLOAD/a%20b.txt?x=1#y")),
            QStringLiteral("a b.txt?x=1#y"));
    }

    void sessionIdFromAddress_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sync") << QUrl("https://h:1/Session/12-abc-XYZ/sync") << "12-abc-XYZ";
        QTest::newRow("poll with query") << QUrl("https://h:1/Session/3-a-b/get?maxWait=60&ackSeq=1") << "3-a-b";
        // A path without a dash in it yields no id, so the login address gives an empty text
        // instead of "ximsslogin".
        QTest::newRow("no dash") << QUrl("https://h:1/ximsslogin/") << QString();
        QTest::newRow("empty") << QUrl() << QString();
    }

    void sessionIdFromAddress()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        QCOMPARE(XIMSS::Urls::sessionIdFrom(url), expected);
    }

    void contentIdPatternMatchesLiterallyAndFindsSessionAndPart()
    {
        auto info = record();
        info->setServer(QStringLiteral("mail.example.com"));
        // The parentheses, the plus and the dot are operators in a regular expression and must be
        // escaped to match this content id as written.
        const QRegularExpression pattern = XIMSS::Urls::regexpContentId(info, QStringLiteral("img(1)+.png"));
        QVERIFY(pattern.isValid());

        // The session here differs from the one in the record, so the pattern has to accept other
        // session ids. The first capture is that id, the second is what lies between MIME/ and the
        // content id, including the final slash.
        const QString html = QStringLiteral(
            "<img src=\"https://mail.example.com:9100/Session/77-old-SESS/MIME/INBOX/5-2-R/img(1)+.png\">");
        const auto match = pattern.match(html);
        QVERIFY(match.hasMatch());
        QCOMPARE(match.captured(1), QStringLiteral("77-old-SESS"));
        QCOMPARE(match.captured(2), QStringLiteral("INBOX/5-2-R/"));

        // The dots of the server name and the content id are not wildcards.
        QVERIFY(!pattern.match(QStringLiteral("https://mailXexample.com:9100/Session/7-a-b/MIME/x/img(1)+.png"))
                     .hasMatch());
        QVERIFY(
            !pattern.match(QStringLiteral("https://mail.example.com:9100/Session/7-a-b/MIME/x/img1+Xpng")).hasMatch());

        // A content id that is not a valid pattern still gives a working matcher.
        const QRegularExpression odd = XIMSS::Urls::regexpContentId(info, QStringLiteral("a[b(c"));
        // Taken as a pattern, "a[b(c" has an unclosed bracket and would be invalid, and an invalid
        // expression matches nothing.
        QVERIFY(odd.isValid());
        QVERIFY(odd.match(QStringLiteral("https://mail.example.com:9100/Session/7-a-b/MIME/x/1-R/a[b(c")).hasMatch());
    }

    // The demo server's throwaway authority is trusted for its own address and port only.
    void loopbackTrustReachesOnlyTheTrustedServer_data()
    {
        // The port 40123 in these rows is the one the test registers. Each refused row departs
        // from the accepted ones in host, port or scheme.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("the server") << "https://127.0.0.1:40123/Session/1/sync" << true;
        QTest::newRow("localhost") << "https://localhost:40123/" << true;
        QTest::newRow("IPv6 loopback") << "https://[::1]:40123/" << true;
        QTest::newRow("another port") << "https://127.0.0.1:40124/" << false;
        QTest::newRow("the default port") << "https://127.0.0.1/" << false;
        QTest::newRow("a remote host on that port") << "https://mail.example.com:40123/" << false;
        // A comparison of the first characters alone would accept this host, although it is an
        // ordinary DNS name that can resolve anywhere.
        QTest::newRow("a name that starts like loopback") << "https://127.0.0.1.example.com:40123/" << false;
        QTest::newRow("plain HTTP") << "http://127.0.0.1:40123/" << false;
    }
    void loopbackTrustReachesOnlyTheTrustedServer()
    {
        QFETCH(QString, url);
        QFETCH(bool, trusted);
        // Static, so the certificates are generated for the first row and reused by the later
        // ones; generate() is skipped once isValid() holds.
        static XimssTest::TestCertificates certificates;
        QString error;
        QVERIFY2(certificates.isValid() || certificates.generate(&error), qPrintable(error));
        // value(0) gives a null certificate if the file yields none, and the next check turns that
        // into a failure instead of an out-of-range access.
        const QSslCertificate authority = QSslCertificate::fromPath(certificates.caCertificatePath()).value(0);
        QVERIFY(!authority.isNull());
        QVERIFY(XIMSS::LoopbackTrust::trust(40123, { authority }));
        const QSslConfiguration tls = XIMSS::LoopbackTrust::configurationFor(QUrl(url));
        QCOMPARE(tls.caCertificates().contains(authority), trusted);
        // Holds for accepted and refused addresses alike: the extra authority is added to the
        // list, and peer verification is not switched off for it.
        QCOMPARE(tls.peerVerifyMode(), QSslSocket::AutoVerifyPeer);
        // Every XIMSS request of that address carries the same settings.
        if (url.startsWith(QLatin1String("https"))) {
            QCOMPARE(XIMSS::sessionRequest(QUrl(url)).sslConfiguration().caCertificates().contains(authority), trusted);
        }
        // After clearing, even the rows that had the authority must no longer see it, and the next
        // row starts without it.
        XIMSS::LoopbackTrust::clear();
        QVERIFY(!XIMSS::LoopbackTrust::configurationFor(QUrl(url)).caCertificates().contains(authority));
    }

    void loopbackTrustRefusesWhatCannotBeAServer()
    {
        QVERIFY(!XIMSS::LoopbackTrust::trust(0, { QSslCertificate() }));
        // Without a certificate there is nothing to register: an empty list is refused, and so is
        // a list holding just a null certificate.
        QVERIFY(!XIMSS::LoopbackTrust::trust(40123, {}));
        QVERIFY(!XIMSS::LoopbackTrust::trust(40123, { QSslCertificate() }));
        QVERIFY(XIMSS::LoopbackTrust::isLoopbackHost(QStringLiteral("127.8.9.10")));
        QVERIFY(!XIMSS::LoopbackTrust::isLoopbackHost(QStringLiteral("10.0.0.1")));
        QVERIFY(!XIMSS::LoopbackTrust::isLoopbackHost(QString()));
    }
};

// A core application without a GUI is enough here. The moc file has to be included below because
// the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(XimssUrlsTest)
#include "tst_ximssurls.moc"
