/*
 * Checks the records that describe a sign-in: the server's features, the session element with its
 * second-factor offer, and the connection record. It also checks how session ids and passwords are
 * cut out of text meant for the log. Most tests parse a literal XML text and compare the getters,
 * and often the toQString() text too. Log output is part of the contract here, so it is announced
 * with ignoreMessage(), caught by a message handler or read from a LoggerCapture, each set up
 * before the call that logs.
 */
#include "../../../Support/LoggerCapture.h"
#include "Agent/Connection/LogMasking.h"
#include "Logging/LoggerRegistry.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Types/Agent/XIMSSFeatures.h"
#include "Types/Agent/XIMSSSessionInfo.h"
#include "Types/Agent/XIMSSX2Auth.h"
#include "Types/Agent/XimssUtils.h"

#include <QtTest>

#include <spdlog/spdlog.h>

namespace {

// An offer with both forms of an address entry: sms lists three subValue elements, email has plain
// text. The key "other" is not a known one, and the line breaks and indents between elements must
// not disturb the parser. Several tests share this text, so a change here shifts their expected
// values.
const char* const TwoMethods = "<x2auth>\n"
                               "  <subKey key=\"sms\"><subKey key=\"address\"><subValue>+1 555</subValue><subValue>+1 "
                               "556</subValue><subValue>+1 557</subValue></subKey>\n"
                               "    <subKey key=\"humanName\">Text message</subKey></subKey>\n"
                               "  <subKey key=\"email\"><subKey key=\"address\">a@b.c</subKey><subKey "
                               "key=\"icon\">mail</subKey><subKey key=\"other\">x</subKey></subKey>\n"
                               "</x2auth>";

} // namespace

class SessionInfoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The starttls element sits inside a box element and is still found, so a feature need not be
    // a direct child of the root.
    void featuresAreReadFromTheFeaturesElement()
    {
        XIMSSFeatures features;
        features.fromXml(QStringLiteral(
            "<features domain=\"example.com\"><sasl>PLAIN</sasl><sasl>CRAM-MD5</sasl><box><starttls/></box>"
            "<nonce>n1</nonce><connect protocol=\"ximss\" port=\"11024\">tcp</connect></features>"));
        QCOMPARE(features.domain(), QStringLiteral("example.com"));
        QCOMPARE(features.sasl(), (QStringList { "PLAIN", "CRAM-MD5" }));
        QVERIFY(features.hasStartTLS());
        QVERIFY(!features.hasSignUp());
        QCOMPARE(features.nonce(), QStringLiteral("n1"));
        QCOMPARE(features.connect(), QStringLiteral("tcp"));
        QCOMPARE(features.protocol(), QStringLiteral("ximss"));
        QCOMPARE(features.port(), 11024);
        // The source has no language element, so "English" is the default. The absent signup is
        // printed as false and not left out.
        QCOMPARE(features.toQString(),
            QStringLiteral("Domain: example.com\nSASL: PLAIN, CRAM-MD5\nHas 'starttls': true\nNonce: n1\n"
                           "Language: English\nHas 'signup': false\nConnect: tcp\nProtocol: ximss\nPort: 11024"));
    }

    // Ports from 1 to 65535 are taken. Whatever lies outside or is no number becomes -1, the value
    // that also stands for no port at all.
    void featurePort_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << "0" << -1;
        QTest::newRow("too big") << "65536" << -1;
        QTest::newRow("negative") << "-5" << -1;
        QTest::newRow("not a number") << "http" << -1;
        QTest::newRow("lowest") << "1" << 1;
        QTest::newRow("highest") << "65535" << 65535;
    }

    void featurePort()
    {
        QFETCH(QString, port);
        QFETCH(int, expected);
        XIMSSFeatures features;
        features.fromXml(QStringLiteral("<features><connect port=\"%1\">c</connect></features>").arg(port));
        QCOMPARE(features.port(), expected);
        // A refused port does not spoil its element: the text of connect is read in the rows with
        // a bad port too.
        QCOMPARE(features.connect(), QStringLiteral("c"));
    }

    void featuresFailures()
    {
        XIMSSFeatures features;
        QTest::ignoreMessage(QtWarningMsg, "Input argument ' \"source\" ' is empty!");
        features.fromXml(QString());
        QCOMPARE(features.port(), -1);

        // Values read before a malformed spot stay set.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Read xml failed! Error string: ")));
        // The nonce is closed by the features end tag, which is malformed. The domain and the
        // signup before it were already stored, so a caller may find a partly filled object after
        // a failure.
        features.fromXml(QStringLiteral("<features domain=\"d\"><signup/><nonce>x</features>"));
        QCOMPARE(features.domain(), QStringLiteral("d"));
        QVERIFY(features.hasSignUp());
    }

    void sessionIsReadFromTheLoginReplysSessionElement()
    {
        XIMSS::XIMSSSessionInfo info;
        // An ordinary session, without a second-factor offer, is read without a word in the log
        // (it reported a null input argument at every sign-in).
        static QStringList messages;
        // A Qt message handler is a plain function pointer, so the lambda below can capture
        // nothing and writes to this static list. Being static it outlives one run, hence the
        // clearing.
        messages.clear();
        const QtMessageHandler previous
            = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                  // Debug and info lines may come; a warning or anything graver is collected and
                  // fails the test.
                  if (type != QtDebugMsg && type != QtInfoMsg) {
                      messages << text;
                  }
              });
        info.fromXml(QStringLiteral("<session urlID=\"1-secret-2\" userName=\"john@example.com\" realName=\"John\""
                                    " version=\"6.1\" random=\"r\"/>"));
        // The former handler goes back before the first comparison. A failing QCOMPARE returns
        // from the function at once and would otherwise leave this handler installed for the tests
        // that follow.
        qInstallMessageHandler(previous);
        QCOMPARE(messages, QStringList());
        QCOMPARE(info.sessionId(), QStringLiteral("1-secret-2"));
        QCOMPARE(info.userName(), QStringLiteral("john@example.com"));
        QCOMPARE(info.realName(), QStringLiteral("John"));
        QCOMPARE(info.version(), QStringLiteral("6.1"));
        QCOMPARE(info.random(), QStringLiteral("r"));
        QVERIFY(info.x2Auth().isNull());
        const QString log = info.toQString();
        // Five lines is the text without an offer; an offer would add its own block, as the next
        // test shows.
        QCOMPARE(log.split(QLatin1Char('\n')).size(), 5);
        // The id is printed in its short form: "1-secret-2" loses the part between the dashes and
        // becomes "1--2".
        QVERIFY(log.startsWith(QStringLiteral("Session id: 1--2 \n")));
        QVERIFY(!log.contains(QStringLiteral("secret")));
    }

    void sessionWithSecondFactorOffer()
    {
        XIMSS::XIMSSSessionInfo info;
        info.fromXml(QStringLiteral("<session urlID=\"1-a-2\">%1</session>").arg(QLatin1String(TwoMethods)));
        // The types come sorted by name, not in document order: sms stands first in the source but
        // second here.
        QCOMPARE(info.x2Auth().types(), (QStringList { "email", "sms" }));
        QVERIFY(info.toQString().contains(QStringLiteral("x2auth info:\nType: email ")));
    }

    // The session element has to be the root. Wrapped in a reply it is refused, and so is XML that
    // breaks off; in both cases the object stays null and a critical message is logged.
    void sessionFailuresLeaveItNull()
    {
        XIMSS::XIMSSSessionInfo info;
        QTest::ignoreMessage(QtCriticalMsg, "Read session info failed!");
        info.fromXml(QStringLiteral("<reply><session urlID=\"1-a-2\"/></reply>"));
        QVERIFY(info.isNull());

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Parse failed! Error message ")));
        info.fromXml(QStringLiteral("<session"));
        QVERIFY(info.isNull());

        // The random value plays no part in the null test.
        info.fromXml(QStringLiteral("<session random=\"r\"/>"));
        // A session with nothing but a random value counts as null, so isNull() does not mean that
        // each getter is empty.
        QVERIFY(info.isNull());
    }

    // With one dash the part after it is dropped, with two the part between them, and the dashes
    // themselves stay. Any other shape gives an empty text, so an id of unknown form is not
    // printed at all.
    void shortSessionId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("warning");
        QTest::newRow("one dash") << "123-abcdef"
                                  << "123-" << QString();
        QTest::newRow("two dashes") << "123-abcdef-XYZ"
                                    << "123--XYZ" << QString();
        // Three dashes give an empty result without a warning, unlike an id with no dash or an
        // empty one.
        QTest::newRow("three dashes") << "1-2-3-4" << QString() << QString();
        QTest::newRow("no dash") << "secret" << QString() << "SessionId not include '-' symbol!";
        QTest::newRow("empty") << QString() << QString() << "SessionId is empty!";
    }

    void shortSessionId()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QFETCH(QString, warning);

        // The capture has to exist before the call, or the warning would be missed.
        TestLog::LoggerCapture log;
        QCOMPARE(XimssUtils::shortSessionId(id), expected);
        if (warning.isEmpty()) {
            // A row without a warning demands silence: the log must be empty, not merely free of
            // the known texts.
            QVERIFY(log.text().isEmpty());
        } else {
            QVERIFY(log.contains(warning));
        }
    }

    void offerReadsMethodsAndAddresses()
    {
        XIMSS::X2Auth offer;
        // The foreign element added to the end of the offer costs one critical message, but the
        // two methods before it are read in full.
        QTest::ignoreMessage(QtCriticalMsg, "Parse x2auth item failed!");
        offer.fromXml(
            QString::fromLatin1(TwoMethods).replace(QStringLiteral("</x2auth>"), QStringLiteral("<other/></x2auth>")));
        const XIMSS::X2AuthItem sms = offer.all().value(QStringLiteral("sms"));
        QCOMPARE(sms.addresses(), (QStringList { "+1 555", "+1 556", "+1 557" }));
        QCOMPARE(sms.humanName(), QStringLiteral("Text message"));
        // The index counts from 0 in document order, so the second of three addresses is 1; an
        // address that is not offered gives -1.
        QCOMPARE(sms.indexBy(QStringLiteral("+1 556")), 1);
        QCOMPARE(sms.indexBy(QStringLiteral("+9")), -1);
        const XIMSS::X2AuthItem email = offer.all().value(QStringLiteral("email"));
        QCOMPARE(email.addresses(), QStringList { "a@b.c" });
        QCOMPARE(email.icon(), QStringLiteral("mail"));
        // Missing fields are printed as 'null', each line ends with a blank before its break, and
        // the unknown key "other" leaves no trace.
        QCOMPARE(email.toQString(),
            QStringLiteral("Type: email \nAddresses: a@b.c \nIcon: mail \nHuman tag: 'null' \nHuman name: 'null' "));
    }

    // Methods are stored by type, so the second sms replaces the first. A method without a key is
    // filed under the empty type as long as it has content, and a key without content is enough as
    // well.
    void offerKeepsTheLaterMethodOfOneTypeAndOddMethods()
    {
        XIMSS::X2Auth offer;
        offer.fromXml(QStringLiteral("<x2auth><subKey key=\"sms\"><subKey key=\"icon\">1</subKey></subKey>"
                                     "<subKey key=\"sms\"><subKey key=\"icon\">2</subKey></subKey>"
                                     "<subKey><subKey key=\"humanName\">nameless</subKey></subKey>"
                                     "<subKey key=\"push\"/></x2auth>"));
        QCOMPARE(offer.types(), (QStringList { "", "push", "sms" }));
        QCOMPARE(offer.all().value("sms").icon(), QStringLiteral("2"));

        // With neither key nor content an item is refused. It was the only one, so the offer is
        // null.
        QTest::ignoreMessage(QtCriticalMsg, "Parse x2auth item failed!");
        XIMSS::X2Auth empty;
        empty.fromXml(QStringLiteral("<x2auth><subKey/></x2auth>"));
        QVERIFY(empty.isNull());
    }

    void offerRoundTripsThroughItsXml()
    {
        XIMSS::X2Auth offer;
        offer.fromXml(QString::fromLatin1(TwoMethods));
        const QString xml = offer.toXml();
        // The text has no XML declaration, so it can be placed inside another document.
        QVERIFY(!xml.startsWith(QStringLiteral("<?xml")));
        QVERIFY(xml.contains(QStringLiteral("\n <subKey key=\"email\">")));
        QVERIFY(xml.contains(QStringLiteral("<subKey key=\"address\">a@b.c</subKey>")));

        XIMSS::X2Auth back;
        back.fromXml(xml);
        QCOMPARE(back.toQString(), offer.toQString());
        // The address lists are compared directly as well: sms has several entries, which toXml()
        // has to write in a form that fromXml() reads back in the same order.
        QCOMPARE(back.all().value("sms").addresses(), offer.all().value("sms").addresses());
    }

    // Secrets in attributes and elements are replaced by three dots, whatever quotes or inner
    // elements they have. Session ids inside addresses are shortened instead, 77-abc-XYZ to
    // 77--XYZ, so a log line can still be matched to its session.
    void logMaskingHidesWholeSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("session element") << "<session urlID=\"77-abc-XYZ\" userName=\"u\"/>"
                                         << "<session urlID=\"...\" userName=\"u\"/>";
        // A value in single quotes comes out in double quotes, so masked text is not a
        // character-by-character copy of its source.
        QTest::newRow("password change") << "<passwordModify id=\"3\" oldPassword=\"old pw\" newPassword='new'/>"
                                         << "<passwordModify id=\"3\" oldPassword=\"...\" newPassword=\"...\"/>";
        QTest::newRow("second-factor code") << "<x2AuthComplete id=\"4\">123456</x2AuthComplete>"
                                            << "<x2AuthComplete id=\"4\">...</x2AuthComplete>";
        QTest::newRow("access password") << "<accessPwd><key>k3y</key></accessPwd>"
                                         << "<accessPwd>...</accessPwd>";
        // Logged text may be cut in the middle of a secret. The start of the value is masked too,
        // and the quote is closed although the source has none.
        QTest::newRow("value cut inside the quotes") << "<a newPassword=\"sec"
                                                     << "<a newPassword=\"...\"";
        // The same for an element: the digits before the cut are hidden and the missing end tag is
        // added.
        QTest::newRow("code cut inside the element") << "<x2AuthComplete id=\"4\">1234"
                                                     << "<x2AuthComplete id=\"4\">...</x2AuthComplete>";
        QTest::newRow("session address in an error text")
            << "Error transferring https://h:1/Session/77-abc-XYZ/get?maxWait=60 - server replied: Gone"
            << "Error transferring https://h:1/Session/77--XYZ/get?maxWait=60 - server replied: Gone";
        QTest::newRow("session query item") << "https://h/sys/sessionadmin.wtlx?session=77-abc-XYZ&random=1"
                                            << "https://h/sys/sessionadmin.wtlx?session=77--XYZ&random=1";
    }

    void logMaskingHidesWholeSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LogMasking::maskSecrets(text), expected);
    }

    // The user name decides the logger's name if it is known. Otherwise login and server are
    // joined with "@", which needs both; without a server, or without a record, it is the plain
    // "network".
    void networkLoggerOfAConnectionRecord_data()
    {
        QTest::addColumn<bool>("null");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null record") << true << ""
                                     << ""
                                     << ""
                                     << "network";
        QTest::newRow("user name known") << false << "anna@example.org"
                                         << "anna"
                                         << "mail.example.org"
                                         << "network-anna@example.org";
        QTest::newRow("login and server") << false << ""
                                          << "bob"
                                          << "mail.example.org"
                                          << "network-bob@mail.example.org";
        QTest::newRow("login without server") << false << ""
                                              << "bob"
                                              << ""
                                              << "network";
    }

    void networkLoggerOfAConnectionRecord()
    {
        QFETCH(bool, null);
        QFETCH(QString, userName);
        QFETCH(QString, login);
        QFETCH(QString, server);
        QFETCH(QString, expected);
        QSharedPointer<XIMSSConnectionInfo> info;
        if (!null) {
            info = QSharedPointer<XIMSSConnectionInfo>::create();
            info->setServer(server);
            info->setLogin(login);
            info->setUserName(userName);
        }
        const Kestrune::LoggerRegistry* registry = Kestrune::LoggerRegistry::instance();
        QCOMPARE(QString::fromStdString(registry->registerNetworkLogger(info).name()), expected);
        // The overload that takes a reference needs an existing record, so the null row stops at
        // the pointer overload. For the others both overloads have to give the same name.
        if (info) {
            const XIMSSConnectionInfo& record = *info;
            QCOMPARE(QString::fromStdString(registry->registerNetworkLogger(record).name()), expected);
        }
    }

    // A new record starts with TLS on and no port set, and each has a client id of its own, 36
    // characters long.
    void connectionRecordDefaultsAndSignIn()
    {
        XIMSSConnectionInfo first;
        XIMSSConnectionInfo second;
        QCOMPARE(first.getId(), 0);
        QVERIFY(first.getSSL());
        QCOMPARE(first.currentProtocol(), QStringLiteral("https"));
        QVERIFY(!first.isRemotePortSet());
        QCOMPARE(first.clientId().size(), 36);
        QVERIFY(first.clientId() != second.clientId());

        // The next three values differ from the defaults on purpose, so that the checks after
        // setAuthData() show it resetting them. Code that wants TLS off has to call setSSL(false)
        // after setAuthData(), since the earlier setting is lost.
        first.setSSL(false);
        first.setLastRespSeq(9);
        first.setSessionId(QStringLiteral("1-a-2"));
        first.setAuthData(QStringLiteral("s"), QStringLiteral("l"), QStringLiteral("p"), 8100);
        QVERIFY(first.getSSL());
        QCOMPARE(first.getLastRespSeq(), 0);
        QVERIFY(first.getSessionId().isEmpty());
        QVERIFY(first.isRemotePortSet());

        first.setAgentName(QStringLiteral("x"));
        // Whatever name is set, the stored one begins with this prefix.
        QVERIFY(first.getAgentName().startsWith(QStringLiteral("QtMaerlune-")));

        const XIMSSConnectionInfo copy(first);
        QCOMPARE(copy.getServer(), QStringLiteral("s"));
        // A copy carries the client id along, unlike a newly made record, so both stand for the
        // same client.
        QCOMPARE(copy.clientId(), first.clientId());
    }

    // raiseLastRespSeq() returns true only if the value is higher than the stored one. After 5,
    // both 3 and a second 5 are refused and 5 stays.
    void responseSequenceOnlyMovesForward()
    {
        XIMSSConnectionInfo info;
        QVERIFY(info.raiseLastRespSeq(5));
        QVERIFY(!info.raiseLastRespSeq(3));
        QVERIFY(!info.raiseLastRespSeq(5));
        QCOMPARE(info.getLastRespSeq(), 5);
        // setLastRespSeq() is not bound by that rule and may go back. Without this step the low
        // numbers of a new session would all be refused.
        info.setLastRespSeq(0); // a new login
        QVERIFY(info.raiseLastRespSeq(1));

        // Two threads racing with interleaved values leave the highest.
        XIMSSConnectionInfo shared;
        // Both threads step by two, one through the even and the other through the odd numbers, so
        // they keep overtaking each other. A check and a store that were not one atomic step could
        // let a lower value overwrite a higher one.
        auto raise = [&shared](int from) {
            for (int i = from; i < 20000; i += 2) {
                shared.raiseLastRespSeq(i);
            }
        };
        std::thread a(raise, 0);
        std::thread b(raise, 1);
        // Both threads hold a reference to the local record, so they must have ended before it is
        // read and before it goes out of scope.
        a.join();
        b.join();
        // The odd thread ends at 19999 and the even one at 19998; the higher has to remain
        // whichever thread finishes last.
        QCOMPARE(shared.getLastRespSeq(), 19999);
    }
};

QTEST_GUILESS_MAIN(SessionInfoTest)
#include "tst_sessioninfo.moc"
