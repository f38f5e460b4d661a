// The whole session description: the client's capabilities as the golden document, round
// trips, reading from a larger document, and what a hostile or broken text does to it.

#include "Types/Calls/ClientCodecs.h"
#include "Types/Calls/SDPObject.h"

#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QHostAddress Local(QStringLiteral("192.0.2.7"));

// The macro has to expand to a string literal, because it is joined with the slash at compile
// time. The whole file is taken as UTF-8.
QString readData(const QString& name)
{
    QFile file(QStringLiteral(MAERLUNE_TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // Ends the whole test program, so no test goes on to compare against an empty document.
        qFatal("cannot read %s", qPrintable(file.fileName()));
    }
    return QString::fromUtf8(file.readAll());
}

/// Compares two documents line by line and names the first line that differs.
void compareLines(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    // Only the lines both texts have are compared here; the size check after the loop catches a
    // text that is merely the beginning of the other.
    for (int i = 0; i < qMin(a.size(), e.size()); ++i) {
        if (a.at(i) != e.at(i)) {
            // The failure returns from this helper only, not from the test that called it. Both
            // lines go into one arg call, so a percent sign followed by a digit inside a line is
            // not taken for a placeholder.
            QFAIL(qPrintable(
                QStringLiteral("line %1 differs:\n  actual:   %2\n  expected: %3").arg(i + 1).arg(a.at(i), e.at(i))));
        }
    }
    QCOMPARE(a.size(), e.size());
}

/// The capabilities with a fixed session id, so that the document is the same each run.
SDPObject capabilities(bool withVideo)
{
    SDPObject sdp = withVideo ? SDPObject::supportedSDP(Local, 60000, 60002) : SDPObject::supportedSDP(Local, 60000);
    // Replaces the id that supportedSDP chose. Without this, two calls would not be sure to
    // compare equal and the golden document could not match.
    sdp.header().setSessionID(QStringLiteral("1735520000000"));
    return sdp;
}

// Condenses the media list to type and port in list order, for example "audio:60000 video:60002",
// so that one comparison checks count, order, types and ports together.
QString mediaTypes(const SDPObject& sdp)
{
    QStringList parts;
    for (const SDPMedia& media : sdp.media()) {
        parts.append(QStringLiteral("%1:%2").arg(SDPMedia::toQString(media.type())).arg(media.mediaPort()));
    }
    return parts.join(QLatin1Char(' '));
}

// A complete audio element with a single codec. The codec is needed: mediaWithoutCodecsIsRefused
// shows that an element without one is dropped while reading.
QString audioMedia(int port)
{
    return QStringLiteral("<media media=\"audio\" ip=\"[192.0.2.9]:%1\" protocol=\"RTP/AVP\" direction=\"sendrecv\">"
                          "<codec id=\"0\" name=\"PCMU/8000/1\"/></media>")
        .arg(port);
}

QString videoMedia(int port)
{
    return QStringLiteral("<media media=\"video\" ip=\"[192.0.2.9]:%1\" protocol=\"RTP/AVP\" direction=\"sendrecv\">"
                          "<codec id=\"96\" name=\"VP8/90000\"/></media>")
        .arg(port);
}

// Wraps the children in a header that is valid by itself. They are inserted as raw XML without
// escaping, which lets the tests pass malformed content too. Session id 42 is checked again by
// truncatedTextKeepsWhatWasReadBefore.
QString sdpWith(const QString& children)
{
    return QStringLiteral("<sdp ip=\"-\" origUser=\"bob\" sessionID=\"42\" sessionVersion=\"1\" "
                          "origIP=\"[192.0.2.9]\" subject=\"-\">")
        + children + QStringLiteral("</sdp>");
}

} // namespace

// Qt Test runs the private slots one after another, and a slot ending in _data supplies the rows
// for the slot with the same name before it. The class has no fields, so each test builds its own
// descriptions and none depends on the order of the others.
class tst_SdpObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so the codecs are registered by the time a description is
    // built or read.
    void initTestCase() { ClientCodecs::registerOnce(); }

    void mediaGoOnlyToAUnicastHost_data();
    void mediaGoOnlyToAUnicastHost();
    void directedBroadcastOfALocalSubnetIsRefused_data();
    void directedBroadcastOfALocalSubnetIsRefused();
    void broadcastOfThisHostsOwnSubnetsIsRefused();

    void capabilitiesAreTheGoldenDocument();
    void capabilitiesOnOneLineHaveTheSameContent();
    void capabilitiesDescribeTheCall();
    void capabilitiesRefuseBadArguments_data();
    void capabilitiesRefuseBadArguments();
    void everyFieldRoundTrips();
    void descriptionInsideAnEventIsRead();
    void mediaWithoutCodecsIsRefused();
    void audioMediaGoFirstInReverseOrder();
    void emptySourceLeavesTheDescription();
    void emptyTextElements();
    void equalityIgnoresSessionAttributesButNotLists();
    void mediaEditsAndLookups();
    void textFormListsHeaderThenUris();
    void brokenOrHostileTextNeverCrashes_data();
    void brokenOrHostileTextNeverCrashes();
    void truncatedTextKeepsWhatWasReadBefore();
    void peerCountsAreBounded();
    void queuedSignalsCarryTheDescription();
};

void tst_SdpObject::capabilitiesAreTheGoldenDocument()
{
    compareLines(capabilities(true).toXml(true), readData(QStringLiteral("capabilities-audio-video.xml")));
}

void tst_SdpObject::capabilitiesOnOneLineHaveTheSameContent()
{
    const QString oneLine = capabilities(true).toXml(false);
    QVERIFY(!oneLine.contains(QLatin1Char('\n')));
    QVERIFY(oneLine.startsWith(QLatin1String("<sdp ")));
    QString golden = readData(QStringLiteral("capabilities-audio-video.xml"));
    // Removes each line break together with the indentation after it, so "<a>\n    <b>" becomes
    // "<a><b>". This gives the one-line form only as long as no text or attribute value in the
    // golden document spans lines.
    golden.remove(QRegularExpression(QStringLiteral("\n *")));
    QCOMPARE(oneLine, golden);
}

void tst_SdpObject::capabilitiesDescribeTheCall()
{
    const SDPObject video = SDPObject::supportedSDP(Local, 60000, 60002);
    QVERIFY(video.isValid());
    QVERIFY(video.isVideoCall());
    // One video medium makes the whole description a video call, even though it carries audio as
    // well; the two predicates exclude each other here.
    QVERIFY(!video.isAudioCall());
    QCOMPARE(mediaTypes(video), QStringLiteral("audio:60000 video:60002"));
    bool decimal = false;
    // The left side of the && runs first, so the flag is already set when it is read. The id must
    // be a positive decimal number that fits in 64 bits.
    QVERIFY(video.header().sessionID().toLongLong(&decimal) > 0 && decimal);
    QCOMPARE(video.audioHostInfo(), HostInfo(Local, 60000));
    QCOMPARE(video.videoHostInfo(), HostInfo(Local, 60002));

    const SDPObject audio = SDPObject::supportedSDP(Local, 60000);
    QVERIFY(audio.isAudioCall());
    QVERIFY(!audio.isVideoCall());
    // Asking for a medium the description lacks gives a null host, not an error.
    QVERIFY(audio.videoHostInfo().isNull());
}

void tst_SdpObject::capabilitiesRefuseBadArguments_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("audioPort");
    QTest::addColumn<int>("videoPort"); // -1: the two-argument form
    QTest::addColumn<QString>("warning");
    // Each row has exactly one bad argument, so the expected warning can only come from the check
    // of that argument.
    QTest::newRow("null address") << "" << 60000 << -1 << "Input argument ' address ' is null!";
    QTest::newRow("audio port 0") << "192.0.2.7" << 0 << -1 << "Input argument ' audioPort ' is not valid!";
    QTest::newRow("video port 0") << "192.0.2.7" << 60000 << 0 << "Input argument ' videoPort ' is not valid!";
}

void tst_SdpObject::capabilitiesRefuseBadArguments()
{
    QFETCH(QString, address);
    QFETCH(int, audioPort);
    QFETCH(int, videoPort);
    QFETCH(QString, warning);
    // The message must be announced before the call that logs it. Qt Test also fails the test if
    // the warning never arrives, so this checks the warning as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, warning.toLatin1().constData());
    const QHostAddress ip = address.isEmpty() ? QHostAddress() : QHostAddress(address);
    const SDPObject sdp = videoPort < 0 ? SDPObject::supportedSDP(ip, audioPort)
                                        : SDPObject::supportedSDP(ip, audioPort, static_cast<uint16_t>(videoPort));
    QVERIFY(sdp.isNull());
    // Writing a null description gives a null string and its own warning, separate from the one
    // about the argument.
    QTest::ignoreMessage(QtWarningMsg, "Current ' \"SDPObject\" ' is not valid!");
    QVERIFY(sdp.toXml(false).isNull());
}

void tst_SdpObject::everyFieldRoundTrips()
{
    SDPObject sdp = capabilities(true);
    sdp.header().setSessionUserName(QStringLiteral("alice"));
    // Contains characters that XML reserves, so the round trip fails if the writer does not escape
    // them or the reader does not restore them.
    sdp.header().setSessionName(QStringLiteral("a <call> & more"));
    sdp.header().setMediaIP(QHostAddress(QStringLiteral("2001:db8::7")));
    sdp.addAttribute(SDPAttribute(QStringLiteral("x-moh"), QStringLiteral("yes")));
    sdp.setEmail(QStringLiteral("alice@example.test"));
    sdp.setBandwidth(QStringLiteral("AS:64"));
    sdp.setTime(QStringLiteral("0 0"));
    sdp.setZone(QStringLiteral("2882844526 -1h"));
    sdp.setKey(QStringLiteral("prompt"));
    sdp.addInfo(QStringLiteral("first"));
    sdp.addInfo(QStringLiteral("second"));
    sdp.addUri(QStringLiteral("sip:alice@example.test"));
    sdp.addPhone(QStringLiteral("+1 555 0100"));
    // Index 0 is the audio medium, since the capabilities list audio before video.
    sdp.media()[0].setTitle(QStringLiteral("voice"));
    sdp.media()[0].setRtcpIPAndPort(QStringLiteral("[192.0.2.7]:60001"));

    for (bool formatted : { false, true }) {
        SDPObject read;
        read.fromXml(sdp.toXml(formatted));
        QCOMPARE(read, sdp);
        // The attributes need a comparison of their own because equality leaves them out, as
        // equalityIgnoresSessionAttributesButNotLists shows. Comparing the written text afterwards
        // covers whatever else equality might pass over.
        QCOMPARE(read.attributes(), sdp.attributes());
        QCOMPARE(read.toXml(formatted), sdp.toXml(formatted));
    }
}

void tst_SdpObject::descriptionInsideAnEventIsRead()
{
    const SDPObject sdp = capabilities(false);
    SDPObject read;
    // The reader has to find the sdp element below another root and past an unrelated sibling, and
    // the elements around it must leave no trace in the result.
    read.fromXml(QStringLiteral("<callIncoming callLeg=\"17\" peer=\"alice@example.test\"><other/>") + sdp.toXml(false)
        + QStringLiteral("</callIncoming>"));
    QCOMPARE(read, sdp);
}

void tst_SdpObject::mediaWithoutCodecsIsRefused()
{
    // Only the medium is dropped: the header is kept, but a description with no media left does
    // not count as valid.
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' value ' is null or not valid!");
    SDPObject read;
    read.fromXml(sdpWith(QStringLiteral(
        "<media media=\"audio\" ip=\"[192.0.2.9]:4000\" protocol=\"RTP/AVP\" direction=\"sendrecv\"></media>")));
    QVERIFY(!read.hasMedia());
    QVERIFY(read.header().isValid());
    QVERIFY(!read.isValid());
}

void tst_SdpObject::audioMediaGoFirstInReverseOrder()
{
    SDPObject read;
    read.fromXml(sdpWith(audioMedia(4000) + videoMedia(4002) + audioMedia(4004)));
    // Each audio medium is put at the front and video goes behind. Reading 4000, 4002, 4004 gives
    // first 4000, then 4000 4002, then 4004 4000 4002. The audio host is taken from the first
    // audio entry, so the last one in the text wins.
    QCOMPARE(mediaTypes(read), QStringLiteral("audio:4004 audio:4000 video:4002"));
    QCOMPARE(read.audioHostInfo(), HostInfo(QHostAddress(QStringLiteral("192.0.2.9")), 4004));
    // Removes both audio media, not just the first match.
    read.removeMedia(SDP::SDPMediaType::audio);
    QCOMPARE(mediaTypes(read), QStringLiteral("video:4002"));
    QVERIFY(read.audioHostInfo().isNull());
}

void tst_SdpObject::emptySourceLeavesTheDescription()
{
    SDPObject sdp = capabilities(false);
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' source ' is empty!");
    sdp.fromXml(QString());
    // An empty source is ignored with a warning and the old content stays, whereas the text below,
    // which is not empty but has no sdp element, resets the description to null.
    QCOMPARE(sdp, capabilities(false));
    sdp.fromXml(QStringLiteral("<nothing/>"));
    QVERIFY(sdp.isNull());
}

void tst_SdpObject::emptyTextElements()
{
    SDPObject read;
    QTest::ignoreMessage(QtWarningMsg, "Input argument ' value ' is empty!");
    read.fromXml(sdpWith(QStringLiteral("<email/><info></info>") + audioMedia(4000)));
    // An empty info element adds no entry to the list, and neither empty element makes the
    // description invalid.
    QVERIFY(read.info().isEmpty());
    QVERIFY(read.email().isEmpty());
    QVERIFY(read.isValid());
}

void tst_SdpObject::equalityIgnoresSessionAttributesButNotLists()
{
    SDPObject first = capabilities(false);
    SDPObject second = first;
    second.addAttribute(SDPAttribute(QStringLiteral("x-moh"), QStringLiteral("yes")));
    QCOMPARE(first, second);

    first.addUri(QStringLiteral("sip:a"));
    second.addUri(QStringLiteral("sip:a"));
    // The second list now starts with the whole of the first and has one entry more, so a
    // comparison that stopped at the shorter list would wrongly find them equal.
    second.addUri(QStringLiteral("sip:b"));
    QVERIFY(first != second);
}

void tst_SdpObject::mediaEditsAndLookups()
{
    SDPObject sdp = capabilities(false);
    CallSessionPorts ports = CallSessionPorts::generatePorts();
    // The description has no video yet, so this call adds a medium on the generated video port.
    // The same call with sendrecv further down finds that medium and only changes its direction.
    sdp.insertOrUpdateDirection(Local, ports, SDP::SDPMediaType::video, SDPMedia::Direction::recvonly);
    QCOMPARE(mediaTypes(sdp), QStringLiteral("audio:60000 video:%1").arg(ports.videoPort()));
    QCOMPARE(sdp.getFirstMediaBy(SDP::SDPMediaType::video).direction(), SDPMedia::Direction::recvonly);
    sdp.insertOrUpdateDirection(Local, ports, SDP::SDPMediaType::video, SDPMedia::Direction::sendrecv);
    // Two means the original audio plus one video; a second video inserted by mistake would make
    // it three.
    QCOMPARE(sdp.getMediaBy(SDPMedia::Direction::sendrecv).size(), 2);
    QCOMPARE(sdp.getMediaBy(SDPMedia::Direction::sendrecv, SDP::SDPMediaType::video).size(), 1);

    sdp.updateDirection(SDP::SDPMediaType::audio, SDPMedia::Direction::sendonly);
    QCOMPARE(sdp.getFirstMediaBy(SDPMedia::Direction::sendonly).type(), SDP::SDPMediaType::audio);
    QVERIFY(sdp.getFirstMediaBy(SDPMedia::Direction::inactive).isNull());
    sdp.setMediaPort(SDP::SDPMediaType::audio, 61000);
    QCOMPARE(sdp.audioHostInfo().port(), 61000);

    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Current direction is not valid!")));
    // Without a media type the direction applies to every medium. The value none is reported as
    // critical but still stored, which is why both media are found under it afterwards.
    sdp.updateDirection(SDPMedia::Direction::none);
    QVERIFY(sdp.getMediaBy(SDPMedia::Direction::none).size() == 2);
}

void tst_SdpObject::textFormListsHeaderThenUris()
{
    QVERIFY(SDPObject().toQString().isNull());
    SDPObject sdp;
    sdp.header().setSessionID(QStringLiteral("1"));
    sdp.addUri(QStringLiteral("sip:alice@example.test"));
    // Each section is a title line followed by its entries, and sections with nothing set do not
    // appear.
    QCOMPARE(sdp.toQString(), QStringLiteral("SDPHeader\nSession id: 1\nUri\nsip:alice@example.test"));
}

void tst_SdpObject::brokenOrHostileTextNeverCrashes_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("not XML") << "sdp sessionID=1 media audio";
    QTest::newRow("unclosed sdp") << "<sdp sessionID=\"1\"";
    QTest::newRow("mismatched tags") << "<sdp><media></sdp></media>";
    QTest::newRow("media nested in media")
        << "<sdp><media media=\"audio\"><media><codec id=\"0\" name=\"x/1\"/></media></media></sdp>";
    QTest::newRow("codec with children") << sdpWith(
        "<media media=\"audio\" ip=\"[1.2.3.4]:5\"><codec id=\"0\"><attr name=\"a\">v</attr></codec></media>");
    QTest::newRow("attr with nested element") << sdpWith("<attr name=\"a\"><b/></attr>");
    QTest::newRow("text element with nested element") << sdpWith("<email><b/>x</email>");
    // Each entity repeats the one before ten times: a is 10 characters, b 100, c 1,000, d 10,000
    // and e 100,000, so the info element would expand to 400,000 characters from a short source.
    QTest::newRow("entity flood")
        << "<!DOCTYPE sdp [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
           "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><sdp><info>&e;&e;&e;&e;</info></sdp>";
    // Each of the 5000 letters becomes an opening tag that is never closed, so the sdp element
    // sits 5000 levels deep. A reader that recursed once per level would use stack in proportion.
    QTest::newRow("deep nesting") << QString(5000, QLatin1Char('x')).replace(QLatin1String("x"), QLatin1String("<a>"))
            + "<sdp/>";
    QTest::newRow("codec without name") << sdpWith(
        "<media media=\"audio\" ip=\"[1.2.3.4]:5\" protocol=\"udp\"><codec id=\"1\"/></media>");
    QTest::newRow("binary garbage") << QString::fromLatin1("<sdp>\x01\x02\xff</sdp>");
}

void tst_SdpObject::brokenOrHostileTextNeverCrashes()
{
    QFETCH(QString, source);
    SDPObject sdp;
    // No warnings are announced, because the rows differ in what they log. The test is about
    // getting through reading, writing and comparing, not about which fields survive.
    sdp.fromXml(source);
    // Whatever was read is a description that can be written, compared and logged.
    (void)sdp.toXml(false);
    (void)sdp.toQString();
    QVERIFY(sdp == sdp);
    // A row may give an invalid description, but one that claims to be valid must also keep to the
    // media limit.
    QVERIFY(!sdp.isValid() || sdp.media().size() <= SDPObject::MaxMedia);
}

void tst_SdpObject::truncatedTextKeepsWhatWasReadBefore()
{
    const QString full
        = sdpWith(QStringLiteral("<email>bob@example.test</email>") + audioMedia(4000) + videoMedia(4002));
    // The cut falls inside the name attribute of the video codec, so the video element never
    // completes. Everything finished before it, namely header, email and audio, has to survive the
    // parse error.
    const QString truncated = full.left(full.indexOf(QLatin1String("VP8")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Read xml failed! Error string: ")));
    SDPObject read;
    read.fromXml(truncated);
    QCOMPARE(read.header().sessionID(), QStringLiteral("42"));
    QCOMPARE(read.email(), QStringLiteral("bob@example.test"));
    QCOMPARE(mediaTypes(read), QStringLiteral("audio:4000"));
}

void tst_SdpObject::peerCountsAreBounded()
{
    QString media;
    for (int i = 0; i < SDPObject::MaxMedia + 3; ++i) {
        media += audioMedia(4000 + 2 * i);
    }
    QString uris;
    for (int i = 0; i < SDPObject::MaxListEntries + 5; ++i) {
        uris += QStringLiteral("<uri>sip:%1@example.test</uri>").arg(i);
    }
    // Each registration absorbs one message. The loop builds three media more than the limit and
    // each refused one warns, so the expectation appears three times; changing the surplus means
    // changing this count.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Too many media descriptions")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Too many media descriptions")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Too many media descriptions")));
    SDPObject read;
    // The URIs come first, so the test also shows that an overfull list does not stop the media
    // after it from being read.
    read.fromXml(sdpWith(uris + media));
    QCOMPARE(read.media().size(), SDPObject::MaxMedia);
    QCOMPARE(read.uri().size(), SDPObject::MaxListEntries);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("characters refused")));
    // The spaces alone reach the limit and the header and media push the text past it. Unlike an
    // empty source, an overlong one also clears what the object held, here the media from the
    // previous read.
    read.fromXml(sdpWith(QString(SDPObject::MaxSourceLength, QLatin1Char(' ')) + audioMedia(4000)));
    QVERIFY(read.isNull());
}

void tst_SdpObject::queuedSignalsCarryTheDescription()
{
    // Registering under this name makes the lookup by string below work. A queued connection needs
    // the registered type because it copies the arguments and delivers them later.
    qRegisterMetaType<SDPObject>("SDPObject");
    const int type = QMetaType::type("SDPObject");
    QVERIFY(type != QMetaType::UnknownType);
    const SDPObject sdp = capabilities(false);
    // Copy-constructs a description on the heap through the meta-type, as a queued signal does.
    // The caller owns the result and must release it with destroy and the same type id.
    void* copy = QMetaType::create(type, &sdp);
    QCOMPARE(*static_cast<SDPObject*>(copy), sdp);
    QMetaType::destroy(type, copy);
}

void tst_SdpObject::mediaGoOnlyToAUnicastHost_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("admitted");
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("private") << "10.0.0.1" << true;
    QTest::newRow("public") << "8.8.8.8" << true;
    QTest::newRow("documentation") << "192.0.2.9" << true;
    QTest::newRow("IPv6 loopback") << "::1" << true;
    QTest::newRow("IPv6 global") << "2001:db8::7" << true;
    // An IPv4-mapped address is judged by the IPv4 address inside it: this loopback passes, while
    // the mapped link-local and broadcast addresses at the end of the table are refused.
    QTest::newRow("IPv4-mapped loopback") << "::ffff:127.0.0.1" << true;
    QTest::newRow("unspecified") << "0.0.0.0" << false;
    QTest::newRow("this network") << "0.1.2.3" << false;
    QTest::newRow("limited broadcast") << "255.255.255.255" << false;
    QTest::newRow("multicast") << "224.0.0.1" << false;
    QTest::newRow("multicast, last") << "239.255.255.250" << false;
    QTest::newRow("reserved") << "240.0.0.1" << false;
    QTest::newRow("link-local") << "169.254.169.254" << false;
    QTest::newRow("IPv6 unspecified") << "::" << false;
    QTest::newRow("IPv6 multicast") << "ff02::1" << false;
    QTest::newRow("IPv6 link-local") << "fe80::1" << false;
    // The IPv6 link-local block is fe80::/10, which runs up to febf, so a check for the fe80
    // prefix alone would let this address through.
    QTest::newRow("IPv6 link-local, upper") << "febf::1" << false;
    QTest::newRow("IPv4-mapped link-local") << "::ffff:169.254.1.1" << false;
    QTest::newRow("IPv4-mapped broadcast") << "::ffff:255.255.255.255" << false;
}

void tst_SdpObject::mediaGoOnlyToAUnicastHost()
{
    QFETCH(QString, address);
    QFETCH(bool, admitted);
    const QHostAddress host(address);
    // Guards the table itself: a mistyped address would parse to null and make the row test
    // something else.
    QVERIFY(!host.isNull());
    QCOMPARE(HostInfo::isMediaDestination(host), admitted);

    // A description naming it gives the address on, or the null address with the port
    SDPObject read;
    if (!admitted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The media address .* is refused")));
    // The brackets keep the colons of an IPv6 address apart from the one before the port.
    read.fromXml(sdpWith(QStringLiteral("<media media=\"audio\" ip=\"[%1]:4000\" protocol=\"RTP/AVP\" "
                                        "direction=\"sendrecv\"><codec id=\"0\" name=\"PCMU/8000/1\"/></media>")
                             .arg(address)));
    // A refused address does not remove the medium. It stays with its port and only the address
    // becomes null, so callers have to check the address before sending.
    QVERIFY(read.hasMedia(SDP::SDPMediaType::audio));
    const HostInfo host4000 = read.audioHostInfo();
    QCOMPARE(host4000.port(), uint16_t(4000));
    QCOMPARE(host4000.ip(), admitted ? host : QHostAddress());
}

void tst_SdpObject::directedBroadcastOfALocalSubnetIsRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subnet"); // this host's address and prefix length
    QTest::addColumn<bool>("admitted");
    QTest::newRow("broadcast of a /24") << "10.9.9.255"
                                        << "10.9.9.4/24" << false;
    QTest::newRow("IPv4-mapped broadcast of a /24") << "::ffff:10.9.9.255"
                                                    << "10.9.9.4/24" << false;
    QTest::newRow("broadcast of a /16") << "172.16.255.255"
                                        << "172.16.3.1/16" << false;
    QTest::newRow("broadcast of a /30") << "192.168.1.7"
                                        << "192.168.1.5/30" << false;
    QTest::newRow("a host of the /24") << "10.9.9.254"
                                       << "10.9.9.4/24" << true;
    // This would be a broadcast address in a neighbouring /24, but only the subnets passed in are
    // considered, so it counts as an ordinary host.
    QTest::newRow("another /24's last address") << "10.9.8.255"
                                                << "10.9.9.4/24" << true;
    // A /31 consists of two usable addresses, here 6 and 7, so its last address is a host and must
    // not be refused.
    QTest::newRow("a /31 has no broadcast") << "192.168.1.7"
                                            << "192.168.1.6/31" << true;
    QTest::newRow("a /32 has no broadcast") << "192.168.1.7"
                                            << "192.168.1.7/32" << true;
    QTest::newRow("an IPv6 subnet") << "10.9.9.255"
                                    << "2001:db8::1/64" << true;
}

void tst_SdpObject::directedBroadcastOfALocalSubnetIsRefused()
{
    QFETCH(QString, address);
    QFETCH(QString, subnet);
    QFETCH(bool, admitted);
    const QPair<QHostAddress, int> parsed = QHostAddress::parseSubnet(subnet);
    QNetworkAddressEntry entry;
    // The address goes in before the prefix length, because Qt takes the protocol for the netmask
    // from it. No broadcast address is set on the entry, so the check has to derive it from
    // address and prefix.
    entry.setIp(QHostAddress(subnet.section(QLatin1Char('/'), 0, 0)));
    entry.setPrefixLength(parsed.second);
    // Passing the entries explicitly makes the result independent of the network interfaces of the
    // machine running the test.
    QCOMPARE(HostInfo::isMediaDestination(QHostAddress(address), { entry }), admitted);
}

void tst_SdpObject::broadcastOfThisHostsOwnSubnetsIsRefused()
{
    // The check as the media make it, against this host's interfaces: no packet is sent.
    int checked = 0;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            bool isV4 = false;
            const quint32 own = entry.ip().toIPv4Address(&isV4);
            // Skips IPv6 entries, and /31 and /32, which have no broadcast address. The lower
            // bound also keeps out an unknown prefix length, which Qt reports as a negative number
            // and which must not be used as a shift count.
            if (!isV4 || entry.prefixLength() < 1 || entry.prefixLength() > 30) {
                continue;
            }
            const QHostAddress broadcast(own | (0xFFFFFFFFu >> entry.prefixLength()));
            QVERIFY2(!HostInfo::isMediaDestination(broadcast), qPrintable(broadcast.toString()));
            ++checked;
        }
    }
    // With no suitable subnet the loop has verified nothing, so the test reports a skip instead of
    // a pass.
    if (checked == 0) {
        QSKIP("this host has no IPv4 subnet with a broadcast address");
    }
}

// Runs the tests with a core application only, so no display is needed. The moc output is included
// after it because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_SdpObject)
#include "tst_sdpobject.moc"
