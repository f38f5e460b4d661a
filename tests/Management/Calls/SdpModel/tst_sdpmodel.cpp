// The pieces of a session description: address helpers, attributes, host records, the
// session header, codecs with the codec tables, and media descriptions.

#include "Types/Calls/CallHelpers.h"
#include "Types/Calls/ClientCodecs.h"
#include "Types/Calls/HostInfo.h"
#include "Types/Calls/SDPAttributesBase.h"
#include "Types/Calls/SDPCodec.h"
#include "Types/Calls/SDPHeader.h"
#include "Types/Calls/SDPMedia.h"

#include <QRegularExpression>
#include <QtTest>

#include "../../../Support/LogCapture.h"

namespace {

/// Runs @p write inside a wrapper element on a one-line writer and returns what it wrote
/// between the wrapper's tags.
template <typename Write>
QString written(Write write)
{
    QString out;
    QXmlStreamWriter writer(&out);
    writer.writeStartElement(QStringLiteral("w"));
    writer.writeCharacters(QString()); // closes the wrapper's start tag
    write(writer);
    writer.writeEndElement();
    // Cuts off the wrapper's opening tag of 3 characters and its closing tag of 4, hence 7 in all.
    // When write() produces nothing, the text is exactly 7 long and the result is empty. This
    // holds just because the start tag was closed above; an empty wrapper would otherwise shrink
    // to one short tag.
    return out.mid(3, out.size() - 7);
}

/// A reader standing on the first start element of @p xml.
struct ReaderOn
{
    explicit ReaderOn(const QString& xml)
        : reader(xml)
    {
        // A new reader stands before the document, while the fromXml() methods are handed a reader
        // that is already on their element.
        reader.readNextStartElement();
    }
    // Open to the tests because they also check where the reader stands after a read.
    QXmlStreamReader reader;
};

// Announces one warning and must be called before the code that logs it. It is a check as well:
// QtTest fails the test if the message does not come. The pattern may match a part of the message,
// unlike the plain text overload of ignoreMessage(), which compares the whole text.
void ignoreWarning(const char* pattern)
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString::fromLatin1(pattern)));
}

/// Hands every start element of @p xml to one media description, as the session
/// description's reader does inside a "media" element.
SDPMedia readMedia(const QString& xml)
{
    QXmlStreamReader reader(xml);
    SDPMedia media;
    // atEnd() also turns true after a parse error, so malformed XML ends the loop too.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // fromXml() may move the reader on; the loop simply continues from where it stopped.
            media.fromXml(reader);
        }
    }
    return media;
}

// Name and number of each codec in list order, so that comparing the text checks the order as well
// as the numbers.
QString codecList(const QList<SDPCodec>& codecs)
{
    QStringList parts;
    for (const SDPCodec& codec : codecs) {
        parts.append(QStringLiteral("%1 %2").arg(codec.fullName()).arg(codec.id()));
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The tests go from small pieces to whole media: addresses, attributes and hosts, then header,
// codec and media. They work on objects of their own; what they share is the codec registration
// done once at the start.
class tst_SdpModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before the first test, so the codecs are registered by the time a test asks
    // for supported media or a preferred codec.
    void initTestCase() { ClientCodecs::registerOnce(); }

    void portValidityCoversTheWholeRangeOnly_data();
    void portValidityCoversTheWholeRangeOnly();
    void addressesAreWrittenInBrackets();
    void addressWithPortIsParsed_data();
    void addressWithPortIsParsed();
    void addressAloneIsParsed_data();
    void addressAloneIsParsed();
    void attributeReaderTellsPresentEmptyFromAbsent();
    void optionalAttributesAreReadWithoutAWord();
    void enumerationsHaveTheirTextForms();

    void attributeListRefusesDuplicatesButKeepsSameNameWithOtherValues();
    void attributeLookupTakesTheFirstAndIsCaseSensitive();
    void attributeXmlRoundTrips_data();
    void attributeXmlRoundTrips();
    void hostInfoSettersRefuseNullButConstructorStores();

    void headerWritesItsAttributesInOrderAndLeavesSdpOpen();
    void headerReadsTheMediaAddressOnlyInBrackets_data();
    void headerReadsTheMediaAddressOnlyInBrackets();
    void headerOptionalValuesCompareDashAndEmptyAlike_data();
    void headerOptionalValuesCompareDashAndEmptyAlike();
    void headerWithoutSourceAddressIsNotWritten();
    void headerReadsBackEqual();

    void codecFullNameIsSplit_data();
    void codecFullNameIsSplit();
    void codecClearKeepsTheDerivedFields();
    void codecIdentityIgnoresCaseNumberAndMissingChannels();
    void preferredAudioCodecIsPickedByExactName_data();
    void preferredAudioCodecIsPickedByExactName();
    void preferredVideoCodecFallsBackToTheFirstSupported();
    void peerPayloadNumbersAreAdoptedByFullName();
    void codecXmlAndTextForms();

    void protocolAndDirectionTextsConvert();
    void mediaWritesOptionalAttributesOnlyWhenSet();
    void mediaWithoutCodecsIsNotValidAndNotWritten();
    void mediaAddressWithPortIsAllOrNothing_data();
    void mediaAddressWithPortIsAllOrNothing();
    void mediaCodecListKeepsPayloadNumbersUnique();
    void mediaEqualityIgnoresCodecOrderButNotAttributeOrder();
    void supportedMediaComeFromTheCodecTables();
    void mediaSendsVideoOnlyWhenDirectionSends_data();
    void mediaSendsVideoOnlyWhenDirectionSends();
    void peerMediaOutsideTheBoundsAreRefused_data();
    void peerMediaOutsideTheBoundsAreRefused();
    void peerAttributeFloodIsBounded();
};

void tst_SdpModel::portValidityCoversTheWholeRangeOnly_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("remoteValid");
    // Port 0 is valid on the local side but not as the port of a peer, which is the one difference
    // between the two checks.
    QTest::newRow("zero") << 0 << true << false;
    QTest::newRow("one") << 1 << true << true;
    QTest::newRow("top") << 65535 << true << true;
    QTest::newRow("negative") << -1 << false << false;
    // One past the largest 16-bit number. The port is an int throughout, so such a value reaches
    // the check instead of wrapping to 0.
    QTest::newRow("above the top") << 65536 << false << false;
}

void tst_SdpModel::portValidityCoversTheWholeRangeOnly()
{
    QFETCH(int, port);
    QFETCH(bool, valid);
    QFETCH(bool, remoteValid);
    QCOMPARE(SDP::isPortValid(port), valid);
    QCOMPARE(SDP::isRemotePortValid(port), remoteValid);
}

void tst_SdpModel::addressesAreWrittenInBrackets()
{
    // IPv4 gets brackets as well, which getIP() and getIPAndPort() need to read the text back.
    QCOMPARE(SDP::getFormattedIP(QHostAddress(QStringLiteral("192.0.2.7")), 5004), QStringLiteral("[192.0.2.7]:5004"));
    QCOMPARE(
        SDP::getFormattedIP(QHostAddress(QStringLiteral("2001:db8::7")), 60000), QStringLiteral("[2001:db8::7]:60000"));
    // Without a port argument there is no colon part either.
    QCOMPARE(SDP::getFormattedIP(QHostAddress(QHostAddress::LocalHostIPv6)), QStringLiteral("[::1]"));

    // Each refused input gives a null string and a warning of its own. The overload without a port
    // words its warning differently, hence the separate pattern below.
    ignoreWarning("Input argument ' ip ' is null or empty!");
    QVERIFY(SDP::getFormattedIP(QHostAddress(), 5004).isNull());
    ignoreWarning("Input argument ' port ' is not valid!");
    QVERIFY(SDP::getFormattedIP(QHostAddress(QStringLiteral("192.0.2.7")), 65536).isNull());
    ignoreWarning("Input argument ' ip ' is null!");
    QVERIFY(SDP::getFormattedIP(QHostAddress()).isNull());
}

void tst_SdpModel::addressWithPortIsParsed_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("ip"); // "untouched" when the out-argument keeps its start value
    QTest::addColumn<int>("port"); // 4242 is the start value
    QTest::newRow("IPv6 with port") << "[2001:db8::1]:49170"
                                    << "2001:db8::1" << 49170;
    QTest::newRow("IPv4 with port") << "[192.0.2.7]:5004"
                                    << "192.0.2.7" << 5004;
    // A port that cannot be read, or is out of range, becomes -1, but the address is still handed
    // out. A caller must therefore check both values.
    QTest::newRow("empty port") << "[192.0.2.7]:"
                                << "192.0.2.7" << -1;
    QTest::newRow("port above the range") << "[192.0.2.7]:70000"
                                          << "192.0.2.7" << -1;
    QTest::newRow("port not a number") << "[192.0.2.7]:5x"
                                       << "192.0.2.7" << -1;
    // Without brackets nothing is recognised, and both arguments keep what they held before.
    QTest::newRow("no brackets") << "192.0.2.7:5004"
                                 << "untouched" << 4242;
    // With empty brackets the address is set to null, while the port is not read at all and keeps
    // its old value.
    QTest::newRow("empty address") << "[]:5004"
                                   << "" << 4242;
    // Text that is not an address also gives a null address, but here the port is read: 5004
    // replaces 4242.
    QTest::newRow("no address inside") << "[host]:5004"
                                       << "" << 5004;
}

void tst_SdpModel::addressWithPortIsParsed()
{
    QFETCH(QString, source);
    QFETCH(QString, ip);
    QFETCH(int, port);
    // The start values differ from each expected result, so an argument that was left alone can be
    // told from one that was written.
    const QHostAddress start(QStringLiteral("198.51.100.1"));
    QHostAddress parsedIp = start;
    int parsedPort = 4242;
    SDP::getIPAndPort(source, parsedIp, parsedPort);
    if (ip == QLatin1String("untouched")) {
        QCOMPARE(parsedIp, start);
    } else {
        // An empty column stands for a null address, which is not the same as "untouched".
        QCOMPARE(parsedIp, ip.isEmpty() ? QHostAddress() : QHostAddress(ip));
    }
    QCOMPARE(parsedPort, port);
}

void tst_SdpModel::addressAloneIsParsed_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("ip");
    QTest::newRow("port is ignored") << "[192.0.2.7]:5004"
                                     << "192.0.2.7";
    QTest::newRow("IPv6") << "[2001:db8::9]"
                          << "2001:db8::9";
    // A bare address is refused even though it is well formed; the brackets are required.
    QTest::newRow("no brackets") << "192.0.2.7"
                                 << "";
    QTest::newRow("empty brackets") << "[]"
                                    << "";
}

void tst_SdpModel::addressAloneIsParsed()
{
    QFETCH(QString, source);
    QFETCH(QString, ip);
    // There is no warning or error flag to look at here: a null address is the sign of failure.
    QCOMPARE(SDP::getIP(source), ip.isEmpty() ? QHostAddress() : QHostAddress(ip));
}

void tst_SdpModel::attributeReaderTellsPresentEmptyFromAbsent()
{
    // The empty id is there on purpose: an attribute that is present but empty counts as found and
    // overwrites the value with an empty text.
    ReaderOn on(QStringLiteral("<codec id=\"\" name=\"PCMU/8000\"/>"));
    QString value = QStringLiteral("before");
    QVERIFY(SDP::tryReadAttribute(on.reader, QStringLiteral("id"), value));
    QCOMPARE(value, QString());

    // Set again so that the failed read below can show that it leaves the value alone.
    value = QStringLiteral("before");
    ignoreWarning("No attribute with name ' \"format\" ' was found!");
    QVERIFY(!SDP::tryReadAttribute(on.reader, QStringLiteral("format"), value));
    QCOMPARE(value, QStringLiteral("before"));

    // An empty name is refused with a warning of its own, not reported as an attribute that was
    // not found.
    ignoreWarning("Input argument ' attributeName ' is empty!");
    QVERIFY(!SDP::tryReadAttribute(on.reader, QString(), value));
    // Reading attributes, found or not, does not move the reader off its element.
    QCOMPARE(on.reader.name(), QLatin1String("codec"));
}

void tst_SdpModel::optionalAttributesAreReadWithoutAWord()
{
    // A codec without format parameters and a medium without an RTCP address are the common
    // case: every call read them, and every call logged a warning for each.
    TestLog::LogCapture log;
    // This codec has no format attribute, and the medium further down has no rtcp attribute. Both
    // are optional, so neither read may log anything.
    ReaderOn codecOn(QStringLiteral("<codec id=\"0\" name=\"PCMU/8000/1\"/>"));
    SDPCodec codec;
    codec.fromXml(codecOn.reader);
    QCOMPARE(codec.id(), 0);
    QVERIFY(codec.format().isEmpty());
    ReaderOn mediaOn(QStringLiteral("<media media=\"audio\" ip=\"[192.0.2.9]:4000\" protocol=\"RTP/AVP\" "
                                    "direction=\"sendrecv\"><codec id=\"0\" name=\"PCMU/8000/1\"/></media>"));
    SDPMedia media;
    media.fromXml(mediaOn.reader);
    QCOMPARE(media.mediaPort(), 4000);
    // Checked once for both reads: a single warning from the codec or from the medium breaks the
    // comparison.
    QCOMPARE(log.warnings(), QStringList());

    // Present, they are read as before; a required one still tells that it is missing
    QString value;
    ReaderOn withFormat(QStringLiteral("<codec id=\"101\" name=\"telephone-event/8000\" format=\"0-15\"/>"));
    QVERIFY(SDP::tryReadOptionalAttribute(withFormat.reader, QStringLiteral("format"), value));
    QCOMPARE(value, QStringLiteral("0-15"));
    QVERIFY(!SDP::tryReadAttribute(withFormat.reader, QStringLiteral("missing"), value));
    // The optional read added nothing to the log, so the one warning comes from the required
    // attribute.
    QCOMPARE(log.warnings().size(), 1);
}

void tst_SdpModel::enumerationsHaveTheirTextForms()
{
    // Pins the size of the enumeration; adding or removing a code means changing this number too.
    QCOMPARE(QMetaEnum::fromType<SDP::SIPCode>().keyCount(), 51);
    QCOMPARE(QMetaEnum::fromType<SDP::SIPCode>().valueToKey(486), "BusyHere");
    // The type must be known under its full scoped name, since a lookup by name finds nothing
    // under another spelling.
    QCOMPARE(QMetaType::type("SDP::SIPCode"), qMetaTypeId<SDP::SIPCode>());
    QCOMPARE(SDPMedia::toQString(SDP::SDPMediaType::video), QStringLiteral("video"));
    // No type at all gives an empty text rather than a placeholder.
    QCOMPARE(SDPMedia::toQString(SDP::SDPMediaTypes()), QString());
    // Media types are flags, so several can be set at once. The text does not follow the order in
    // which they are written in the code.
    QCOMPARE(SDPMedia::toQString(SDP::SDPMediaType::video | SDP::SDPMediaType::audio), QStringLiteral("audio|video"));
    // A number outside the enumeration must give an empty text too.
    QCOMPARE(SDPMedia::toQString(static_cast<SDPMedia::Direction>(9)), QString());
}

void tst_SdpModel::attributeListRefusesDuplicatesButKeepsSameNameWithOtherValues()
{
    SDPAttributesBase list;
    // A name may occur more than once, as rtcp-fb does for different payload numbers. A duplicate
    // is an entry whose name and value are both already there.
    list.addAttribute(SDPAttribute(QStringLiteral("rtcp-fb"), QStringLiteral("96 nack")));
    list.addAttribute(SDPAttribute(QStringLiteral("rtcp-fb"), QStringLiteral("97 nack")));
    ignoreWarning("SDP attribute already added!");
    list.addAttribute(SDPAttribute(QStringLiteral("rtcp-fb"), QStringLiteral("96 nack")));
    ignoreWarning("Input argument ' value ' is null or not valid!");
    // A value without a name is refused just like a wholly empty attribute.
    list.addAttribute(SDPAttribute(QString(), QStringLiteral("orphan value")));
    ignoreWarning("Input argument ' value ' is null or not valid!");
    list.addAttribute(SDPAttribute());
    // Five attributes were handed over and two remain: the repeated one, the nameless one and the
    // null one were dropped.
    QCOMPARE(list.attributesCount(), 2);
    QCOMPARE(list.toQString(),
        QStringLiteral("SDPAttributesBase\nSDPAttribute\nName: rtcp-fb\nValue: 96 nack\n"
                       "SDPAttribute\nName: rtcp-fb\nValue: 97 nack"));
}

void tst_SdpModel::attributeLookupTakesTheFirstAndIsCaseSensitive()
{
    SDPAttributesBase list;
    list.addAttribute(SDPAttribute(QStringLiteral("x-moh"), QStringLiteral("yes")));
    list.addAttribute(SDPAttribute(QStringLiteral("x-moh"), QStringLiteral("no")));
    // Both entries are kept because their values differ, and the lookup returns the one added
    // first. The second value stays out of reach by name.
    QCOMPARE(list.getAttributeBy(QStringLiteral("x-moh")).value(), QStringLiteral("yes"));
    QVERIFY(list.hasAttribute(QStringLiteral("x-moh")));
    QVERIFY(!list.hasAttribute(QStringLiteral("X-MOH")));
    ignoreWarning("Input argument ' name ' is empty!");
    // An empty name is a caller's mistake and is warned about; the result is the same null
    // attribute that tells of a failed lookup.
    QVERIFY(list.getAttributeBy(QString()).isNull());
}

void tst_SdpModel::attributeXmlRoundTrips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("xml");
    QTest::newRow("with value") << "rtcp-fb"
                                << "96 nack"
                                << "<attr name=\"rtcp-fb\">96 nack</attr>";
    // Without a value no text node is written, so the element takes its short form.
    QTest::newRow("empty value is the short form") << "x-flag"
                                                   << ""
                                                   << "<attr name=\"x-flag\"/>";
    // The value has to survive as plain text: the markup characters are escaped on writing and
    // come back unchanged on reading.
    QTest::newRow("markup in the value is escaped") << "x-note"
                                                    << "<b>&"
                                                    << "<attr name=\"x-note\">&lt;b&gt;&amp;</attr>";
}

void tst_SdpModel::attributeXmlRoundTrips()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, xml);
    const SDPAttribute attribute(name, value);
    QCOMPARE(written([&](QXmlStreamWriter& w) { attribute.toXml(w); }), xml);

    ReaderOn on(xml);
    // Starts with old contents to show that reading replaces both fields, also when the new value
    // is empty.
    SDPAttribute read(QStringLiteral("old"), QStringLiteral("old"));
    read.fromXml(on.reader);
    QCOMPARE(read, attribute);
    // The read must stop on the end of its own element, so that a loop around it goes on with the
    // next sibling. This holds for the short form too, for which the reader also reports an end
    // element.
    QVERIFY(on.reader.isEndElement());
    QCOMPARE(on.reader.name(), QLatin1String("attr"));
}

void tst_SdpModel::hostInfoSettersRefuseNullButConstructorStores()
{
    // The constructor takes a null address and port 0 without a warning, unlike the setters below.
    HostInfo host(QHostAddress(), 0);
    QVERIFY(host.isNull());
    ignoreWarning("Input argument ' value ' is null!");
    host.setIP(QHostAddress());
    ignoreWarning("Input argument ' value ' is not valid!");
    host.setPort(0);
    // Neither refused value has been stored, so the record is as null as before.
    QVERIFY(host.isNull());
    host.setIP(QHostAddress(QStringLiteral("192.0.2.7")));
    host.setPort(60000);
    QCOMPARE(host, HostInfo(QHostAddress(QStringLiteral("192.0.2.7")), 60000));
    // Hosts with one address and different ports are different hosts.
    QVERIFY(host != HostInfo(QHostAddress(QStringLiteral("192.0.2.7")), 60001));
}

void tst_SdpModel::headerWritesItsAttributesInOrderAndLeavesSdpOpen()
{
    // Media address, user name and session name are not set, and each is written as a dash instead
    // of being left out.
    SDPHeader header;
    header.setSessionID(QStringLiteral("1"));
    header.setSessionVersion(QStringLiteral("1"));
    header.setSourceIP(QHostAddress(QStringLiteral("192.0.2.7")));
    QString out;
    QXmlStreamWriter writer(&out);
    // The sdp element stays open after this call so that its contents can follow. Whoever calls
    // toXml() has to close it.
    header.toXml(writer);
    // The writer holds back the end of a start tag until something follows. The empty text forces
    // it out, without which the last character of the expected string would be missing.
    writer.writeCharacters(QString());
    QCOMPARE(out,
        QStringLiteral("<sdp ip=\"-\" origUser=\"-\" sessionID=\"1\" sessionVersion=\"1\" origIP=\"[192.0.2.7]\" "
                       "subject=\"-\">"));
}

void tst_SdpModel::headerReadsTheMediaAddressOnlyInBrackets_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("expected");
    // The dash is how an address that is not set is written, so it must be read back as a null
    // address.
    QTest::newRow("dash") << "-"
                          << "";
    QTest::newRow("brackets") << "[192.0.2.9]"
                              << "192.0.2.9";
    QTest::newRow("no brackets") << "192.0.2.9"
                                 << "";
}

void tst_SdpModel::headerReadsTheMediaAddressOnlyInBrackets()
{
    QFETCH(QString, ip);
    QFETCH(QString, expected);
    ReaderOn on(QStringLiteral("<sdp ip=\"%1\" origUser=\"alice\" sessionID=\"7\" sessionVersion=\"3\" "
                               "origIP=\"[192.0.2.7]\" subject=\"call\"/>")
                    .arg(ip));
    SDPHeader header;
    header.fromXml(on.reader);
    QCOMPARE(header.mediaIP(), expected.isEmpty() ? QHostAddress() : QHostAddress(expected));
    QCOMPARE(header.sessionUserName(), QStringLiteral("alice"));
    QCOMPARE(header.sessionID(), QStringLiteral("7"));
    QCOMPARE(header.sessionVersion(), QStringLiteral("3"));
    QCOMPARE(header.sourceIP(), QHostAddress(QStringLiteral("192.0.2.7")));
    QCOMPARE(header.sessionName(), QStringLiteral("call"));

    // The same header is used again, now on an element that is not sdp. It must end up null and
    // not keep the values of the read before.
    ReaderOn other(QStringLiteral("<media ip=\"[192.0.2.9]\"/>"));
    header.fromXml(other.reader);
    QVERIFY(header.isNull());
}

void tst_SdpModel::headerOptionalValuesCompareDashAndEmptyAlike_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("equal");
    // Empty and dash both mean that a value is not set, whichever side they stand on. All other
    // values are compared exactly, with case.
    QTest::newRow("empty and dash") << ""
                                    << "-" << true;
    QTest::newRow("dash and empty") << "-"
                                    << "" << true;
    QTest::newRow("dash and a name") << "-"
                                     << "x" << false;
    QTest::newRow("two names") << "alice"
                               << "bob" << false;
    QTest::newRow("names differ in case") << "alice"
                                          << "Alice" << false;
}

void tst_SdpModel::headerOptionalValuesCompareDashAndEmptyAlike()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, equal);
    SDPHeader header;
    QCOMPARE(header.equalOptionalValues(first, second), equal);

    SDPHeader dashed;
    // An empty user name is stored as a dash, so the getter returns a dash and not an empty text.
    dashed.setSessionUserName(QString());
    QCOMPARE(dashed.sessionUserName(), QStringLiteral("-"));
    // With the dash stored the header no longer counts as null, yet it still equals a header that
    // was never touched. Equality and isNull() answer different questions here.
    QVERIFY(!dashed.isNull());
    QVERIFY(dashed == header);
}

void tst_SdpModel::headerWithoutSourceAddressIsNotWritten()
{
    SDPHeader header;
    header.setSessionID(QStringLiteral("1"));
    header.setSessionVersion(QStringLiteral("1"));
    // Session id and version are not enough; a header needs its source address to be valid.
    QVERIFY(!header.isValid());
    ignoreWarning("Current ' \"SDPHeader\" ' is not valid!");
    // An invalid header writes nothing at all, not even an opening tag, so a caller must not close
    // an element on its behalf.
    QCOMPARE(written([&](QXmlStreamWriter& w) { header.toXml(w); }), QString());
}

void tst_SdpModel::headerReadsBackEqual()
{
    SDPHeader header;
    header.setMediaIP(QHostAddress(QStringLiteral("2001:db8::5")));
    header.setSessionUserName(QStringLiteral("alice"));
    header.setSessionID(QStringLiteral("1735520000000"));
    header.setSessionVersion(QStringLiteral("2"));
    header.setSourceIP(QHostAddress(QStringLiteral("2001:db8::5")));
    QString out;
    QXmlStreamWriter writer(&out);
    header.toXml(writer);
    // Closes the sdp element that toXml() leaves open, so that the reader gets a complete
    // document.
    writer.writeEndElement();
    ReaderOn on(out);
    SDPHeader read;
    read.fromXml(on.reader);
    QCOMPARE(read, header);
    // The session name was never set and shows as a dash here, as it does in the XML.
    QCOMPARE(read.toQString(),
        QStringLiteral("SDPHeader\nMedia ip: 2001:db8::5\nSession user name: alice\nSession id: 1735520000000\n"
                       "Session version: 2\nSource ip: 2001:db8::5\nSession name: -"));
}

void tst_SdpModel::codecFullNameIsSplit_data()
{
    // The full name has the form name/rate/channels. The columns after it hold the parts expected,
    // with 0 for one that is missing or not readable, and the warning, if there is one.
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("warning");
    QTest::newRow("three parts") << "PCMU/8000/1"
                                 << "PCMU" << 8000 << 1 << "";
    QTest::newRow("no channel count") << "VP8/90000"
                                      << "VP8" << 90000 << 0 << "";
    // With four parts the channel count is not taken, though the third part is a good number: the
    // result is 0, not 2. Name and rate are still read.
    QTest::newRow("fourth part leaves the channels") << "opus/48000/2/x"
                                                     << "opus" << 48000 << 0 << "";
    // An empty rate gives 0 without a warning, in contrast to a rate that is not a number, and the
    // channel count behind it is still read.
    QTest::newRow("empty rate part") << "G722//1"
                                     << "G722" << 0 << 1 << "";
    QTest::newRow("rate not a number") << "PCMU/abc"
                                       << "PCMU" << 0 << 0 << "Codec frequency convert failed! value = \"abc\"";
    QTest::newRow("channels not a number")
        << "L16/44100/two"
        << "L16" << 44100 << 0 << "Codec channel count convert failed! value = \"two\"";
}

void tst_SdpModel::codecFullNameIsSplit()
{
    QFETCH(QString, fullName);
    QFETCH(QString, name);
    QFETCH(int, frequency);
    QFETCH(int, channel);
    QFETCH(QString, warning);
    if (!warning.isEmpty()) {
        // This overload compares the whole message, so the column has to hold the exact text, with
        // the quotes around the value.
        QTest::ignoreMessage(QtWarningMsg, warning.toLatin1().constData());
    }
    const SDPCodec codec(5, fullName);
    QCOMPARE(codec.fullName(), fullName);
    QCOMPARE(codec.name(), name);
    QCOMPARE(codec.frequency(), frequency);
    QCOMPARE(codec.channel(), channel);
    // A codec stays valid even when rate or channels could not be read, so isValid() does not
    // vouch for the numbers.
    QVERIFY(codec.isValid());
}

void tst_SdpModel::codecClearKeepsTheDerivedFields()
{
    SDPCodec codec(110, QStringLiteral("opus/48000/2"), QStringLiteral("minptime=10;useinbandfec=1"));
    // Clearing makes the codec null but leaves the parts split from the old full name. Check
    // isNull() before using name() or frequency().
    codec.clear();
    QVERIFY(codec.isNull());
    QCOMPARE(codec.name(), QStringLiteral("opus"));
    QCOMPARE(codec.frequency(), 48000);

    QTest::ignoreMessage(QtWarningMsg, "Convert failed!");
    // Text that is not a number sets the id to -1, replacing whatever was there; it does not keep
    // the previous id.
    codec.setID(QStringLiteral("x1"));
    QCOMPARE(codec.id(), -1);
    codec.setID(QStringLiteral("97"));
    QCOMPARE(codec.id(), 97);
}

void tst_SdpModel::codecIdentityIgnoresCaseNumberAndMissingChannels()
{
    // Three differences at once that do not count: the payload number, the case of the name, and a
    // channel count given on one side alone.
    QVERIFY(SDPCodec(110, QStringLiteral("opus/48000/2")) == SDPCodec(111, QStringLiteral("OPUS/48000")));
    // Equal codecs may have different numbers, so equality must not be used to check whether a
    // payload number was taken over.
    QVERIFY(SDPCodec(0, QStringLiteral("PCMU/8000/1")) == SDPCodec(8, QStringLiteral("PCMU/8000/1")));
    // When both sides give a channel count, the counts must match.
    QVERIFY(SDPCodec(0, QStringLiteral("L16/8000/1")) != SDPCodec(0, QStringLiteral("L16/8000/2")));
    QVERIFY(SDPCodec(0, QStringLiteral("PCMU/8000/1")) != SDPCodec(0, QStringLiteral("PCMU/16000/1")));
}

void tst_SdpModel::preferredAudioCodecIsPickedByExactName_data()
{
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("picked");
    QTest::newRow("preferred present") << QStringList { "PCMU/8000/1", "opus/48000/2" } << "opus/48000/2";
    // Without the preferred codec the first one offered is taken, so the order of the list
    // matters.
    QTest::newRow("preferred absent: first") << QStringList { "PCMU/8000/1", "PCMA/8000/1" } << "PCMU/8000/1";
    // The preferred name is compared with case, although codec equality ignores it. OPUS is
    // therefore passed over and the first entry is taken.
    QTest::newRow("name compared with case") << QStringList { "PCMA/8000/1", "OPUS/48000/2" } << "PCMA/8000/1";
    // An empty list gives a codec without a name rather than an error.
    QTest::newRow("empty list") << QStringList {} << "";
}

void tst_SdpModel::preferredAudioCodecIsPickedByExactName()
{
    QFETCH(QStringList, offered);
    QFETCH(QString, picked);
    QList<SDPCodec> codecs;
    for (const QString& name : offered) {
        // The number is just the position in the list, since size() is read before the codec is
        // added; the choice rests on the names.
        codecs.append(SDPCodec(codecs.size(), name));
    }
    // The preferred codec is given by its short name alone, without rate and channels.
    QCOMPARE(SDPCodec::PreferredAudioCodec, QStringLiteral("opus"));
    QCOMPARE(SDPCodec::PickPreferredAudioCodec(codecs).fullName(), picked);
}

void tst_SdpModel::preferredVideoCodecFallsBackToTheFirstSupported()
{
    // Nothing offered is supported, so the result is the own VP8 with number 96, a codec that was
    // not in the list. The audio choice, by contrast, falls back to an offered codec.
    const SDPCodec picked = SDPCodec::PickPreferredVideoCodec({ SDPCodec(98, QStringLiteral("VP9/90000")) });
    QCOMPARE(picked.fullName(), QStringLiteral("VP8/90000"));
    QCOMPARE(picked.id(), 96);
    // When VP8 is on offer, the offered entry itself is returned with its number 100, although VP9
    // comes first.
    const SDPCodec offered = SDPCodec::PickPreferredVideoCodec(
        { SDPCodec(98, QStringLiteral("VP9/90000")), SDPCodec(100, QStringLiteral("VP8/90000")) });
    QCOMPARE(offered.id(), 100);
}

void tst_SdpModel::peerPayloadNumbersAreAdoptedByFullName()
{
    QList<SDPCodec> own { SDPCodec(110, QStringLiteral("opus/48000/2")), SDPCodec(0, QStringLiteral("PCMU/8000/1")),
        SDPCodec(8, QStringLiteral("PCMA/8000/1")) };
    // Changes the own list in place and keeps its order and names. Opus goes from 110 to 111, and
    // PCMU from 0 to 101 and then 102. PCMA keeps 8, although PCMA/8000 equals it by the codec
    // comparison, because the full name must be the same here.
    SDPCodec::UpdateMismatchedCodecIds(own,
        { SDPCodec(111, QStringLiteral("opus/48000/2")), SDPCodec(9, QStringLiteral("PCMA/8000")),
            SDPCodec(101, QStringLiteral("PCMU/8000/1")), SDPCodec(102, QStringLiteral("PCMU/8000/1")) });
    // PCMA/8000 is not the same full name; of two peer entries with one name the later wins.
    QCOMPARE(codecList(own), QStringLiteral("opus/48000/2 111, PCMU/8000/1 102, PCMA/8000/1 8"));
}

void tst_SdpModel::codecXmlAndTextForms()
{
    QCOMPARE(written([](QXmlStreamWriter& w) { SDPCodec(0, QStringLiteral("PCMU/8000/1")).toXml(w); }),
        QStringLiteral("<codec id=\"0\" name=\"PCMU/8000/1\"/>"));
    // An id of -1 does not stop the codec from being written: with a name it still counts as
    // valid.
    QCOMPARE(written([](QXmlStreamWriter& w) { SDPCodec(-1, QStringLiteral("PCMU/8000/1")).toXml(w); }),
        QStringLiteral("<codec id=\"-1\" name=\"PCMU/8000/1\"/>"));
    const SDPCodec opus(110, QStringLiteral("opus/48000/2"), QStringLiteral("minptime=10;useinbandfec=1"));
    const QString xml = written([&](QXmlStreamWriter& w) { opus.toXml(w); });
    // The format attribute appears just when there is a format; the two codecs above are written
    // without it.
    QCOMPARE(xml, QStringLiteral("<codec id=\"110\" name=\"opus/48000/2\" format=\"minptime=10;useinbandfec=1\"/>"));
    ReaderOn on(xml);
    SDPCodec read;
    read.fromXml(on.reader);
    // The fields are compared one by one because codec equality ignores the payload number and
    // would miss a wrong one.
    QCOMPARE(read.id(), 110);
    QCOMPARE(read.fullName(), opus.fullName());
    QCOMPARE(read.format(), opus.format());
    QCOMPARE(
        opus.toQString(), QStringLiteral("SDPCodec\nId: 110\nName: opus/48000/2\nFormat: minptime=10;useinbandfec=1"));
    ignoreWarning("Current ' \"SDPCodec\" ' is not valid!");
    // A null codec writes nothing, not an element with empty attributes.
    QCOMPARE(written([](QXmlStreamWriter& w) { SDPCodec().toXml(w); }), QString());
}

void tst_SdpModel::protocolAndDirectionTextsConvert()
{
    SDPMedia::Protocol protocol = SDPMedia::Protocol::None;
    // The protocol is understood in both spellings, with the slash as in the XML and without it as
    // in the enumeration. Writing uses the form with the slash.
    SDPMedia::fromQString(QStringLiteral("RTP/SAVP"), protocol);
    QCOMPARE(protocol, SDPMedia::Protocol::RTPSAVP);
    protocol = SDPMedia::Protocol::None;
    SDPMedia::fromQString(QStringLiteral("RTPSAVP"), protocol);
    QCOMPARE(protocol, SDPMedia::Protocol::RTPSAVP);
    QCOMPARE(SDPMedia::toQString(SDPMedia::Protocol::RTPSAVP), QStringLiteral("RTP/SAVP"));
    QCOMPARE(SDPMedia::toQString(SDPMedia::Protocol::udp), QStringLiteral("udp"));

    SDPMedia media;
    media.setProtocol(SDPMedia::Protocol::RTPAVP);
    // Lower case is refused, and so is "None", even though the enumeration has a value of that
    // name. The protocol set before stays in place.
    for (const char* refused : { "rtp/avp", "None" }) {
        // One announcement covers one message, so it is repeated inside the loop.
        QTest::ignoreMessage(QtWarningMsg, "Get ' Protocol ' from ' QString ' failed!");
        media.setProtocol(QString::fromLatin1(refused));
        QCOMPARE(media.protocol(), SDPMedia::Protocol::RTPAVP);
    }
    media.setDirection(QStringLiteral("sendonly"));
    QTest::ignoreMessage(QtWarningMsg, "Get ' Direction ' from ' QString ' failed!");
    // As text "none" is refused and sendonly stays, while the overload that takes the enumeration
    // accepts Direction::none. That is the way to take a direction back.
    media.setDirection(QStringLiteral("none"));
    QCOMPARE(media.direction(), SDPMedia::Direction::sendonly);
    media.setDirection(SDPMedia::Direction::none);
    QCOMPARE(media.direction(), SDPMedia::Direction::none);
    // An empty type logs two warnings, one for the empty input and one for the failed conversion,
    // and the test expects both.
    ignoreWarning("Input argument ' source ' is empty!");
    QTest::ignoreMessage(QtWarningMsg, "Get ' SDPMediaType ' from ' QString ' failed!");
    media.setType(QString());
}

void tst_SdpModel::mediaWritesOptionalAttributesOnlyWhenSet()
{
    SDPMedia media;
    media.setType(SDP::SDPMediaType::audio);
    // This setter takes a bare address; the brackets and the port are added on writing.
    media.setMediaIP(QStringLiteral("192.0.2.7"));
    media.setMediaPort(60000);
    media.setProtocol(SDPMedia::Protocol::RTPAVP);
    media.addCodec(SDPCodec(8, QStringLiteral("PCMA/8000/1")));
    // Neither direction nor RTCP address is set, and both attributes are absent instead of being
    // written empty.
    QCOMPARE(written([&](QXmlStreamWriter& w) { media.toXml(w); }),
        QStringLiteral("<media media=\"audio\" ip=\"[192.0.2.7]:60000\" protocol=\"RTP/AVP\"><codec id=\"8\" "
                       "name=\"PCMA/8000/1\"/></media>"));

    media.setDirection(SDPMedia::Direction::recvonly);
    // The RTCP address is given with brackets and port in one text, unlike the media address
    // above.
    media.setRtcpIPAndPort(QStringLiteral("[192.0.2.7]:60001"));
    media.addAttribute(SDPAttribute(QStringLiteral("ptime"), QStringLiteral("20")));
    media.setTitle(QStringLiteral("voice"));
    media.setKey(QStringLiteral("prompt"));
    // The order of the child elements is fixed: codecs, attributes, title and key.
    QCOMPARE(written([&](QXmlStreamWriter& w) { media.toXml(w); }),
        QStringLiteral("<media media=\"audio\" ip=\"[192.0.2.7]:60000\" protocol=\"RTP/AVP\" direction=\"recvonly\" "
                       "rtcp=\"[192.0.2.7]:60001\"><codec id=\"8\" name=\"PCMA/8000/1\"/><attr "
                       "name=\"ptime\">20</attr><title>voice</title><key>prompt</key></media>"));
    // The text form shows addresses without brackets, so it is not meant to be read back.
    QCOMPARE(media.toQString(),
        QStringLiteral("SDPMedia\nType: audio\nMedia ip: 192.0.2.7:60000\nProtocol: RTP/AVP\nDirection: recvonly\n"
                       "RTCP ip: 192.0.2.7:60001\nTitle: voice\nKey: prompt\nSDPCodec\nId: 8\nName: PCMA/8000/1\n"
                       "SDPAttributesBase\nSDPAttribute\nName: ptime\nValue: 20"));
}

void tst_SdpModel::mediaWithoutCodecsIsNotValidAndNotWritten()
{
    SDPMedia media = SDPMedia::supportedSDPMediaAudio();
    // Leaves type, address and port in place, so the medium is not null, but without a codec it is
    // not valid. The two checks must not be swapped.
    media.clearCodecs();
    QVERIFY(!media.isNull());
    QVERIFY(!media.isValid());
    ignoreWarning("Current ' \"SDPMedia\" ' is not valid!");
    // Nothing is written for such a medium, not even an empty element.
    QCOMPARE(written([&](QXmlStreamWriter& w) { media.toXml(w); }), QString());
    QVERIFY(SDPMedia().isNull());
}

void tst_SdpModel::mediaAddressWithPortIsAllOrNothing_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("stored");
    QTest::newRow("bracketed") << "[192.0.2.7]:60000" << true;
    QTest::newRow("no brackets") << "192.0.2.7:60000" << false;
    // SDP::getIPAndPort() would hand out the address here and set the port to -1. The medium
    // stores neither of them unless both are good.
    QTest::newRow("port above the range") << "[192.0.2.7]:70000" << false;
    QTest::newRow("no address") << "[]:60000" << false;
}

void tst_SdpModel::mediaAddressWithPortIsAllOrNothing()
{
    QFETCH(QString, source);
    QFETCH(bool, stored);
    SDPMedia media;
    if (!stored) {
        QTest::ignoreMessage(QtWarningMsg, "Get ip or port failed!");
    }
    media.setMediaIPAndPort(source);
    // After a refusal the medium still holds its initial values, a null address and port -1.
    QCOMPARE(media.mediaIP(), stored ? QHostAddress(QStringLiteral("192.0.2.7")) : QHostAddress());
    QCOMPARE(media.mediaPort(), stored ? 60000 : -1);
}

void tst_SdpModel::mediaCodecListKeepsPayloadNumbersUnique()
{
    SDPMedia media;
    media.addCodec(SDPCodec(0, QStringLiteral("PCMU/8000/1")));
    QTest::ignoreMessage(QtWarningMsg, "Codec already added");
    media.addCodec(SDPCodec(0, QStringLiteral("PCMU/8000/1")));
    QTest::ignoreMessage(QtWarningMsg, "Codec already added");
    // The payload number alone decides: PCMA is another codec, but 0 is taken by PCMU. Under
    // number 8 it is accepted on the next line.
    media.addCodec(SDPCodec(0, QStringLiteral("PCMA/8000/1")));
    media.addCodec(SDPCodec(8, QStringLiteral("PCMA/8000/1")));
    media.addCodec(SDPCodec(110, QStringLiteral("opus/48000/2")));
    ignoreWarning("Input argument ' value ' is null or not valid!");
    media.addCodec(SDPCodec());
    QCOMPARE(codecList(media.codecs()), QStringLiteral("PCMU/8000/1 0, PCMA/8000/1 8, opus/48000/2 110"));
    // Removes by payload number, whereas getCodecBy() below goes by position in the list.
    media.removeCodecBy(8);
    QCOMPARE(codecList(media.codecs()), QStringLiteral("PCMU/8000/1 0, opus/48000/2 110"));
    // Positions outside the list, also negative ones, give a null codec.
    QVERIFY(media.getCodecBy(5).isNull());
    QVERIFY(media.getCodecBy(-1).isNull());
    // Position 1 is opus, since PCMA has been removed from between the two.
    QCOMPARE(media.getCodecBy(1).id(), 110);
}

void tst_SdpModel::mediaEqualityIgnoresCodecOrderButNotAttributeOrder()
{
    SDPMedia first = SDPMedia::supportedSDPMediaAudio();
    SDPMedia second = first;
    second.clearCodecs();
    const QList<SDPCodec> codecs = first.codecs();
    // Adds the same codecs from last to first, so that the two media differ in nothing but their
    // order.
    for (auto it = codecs.crbegin(); it != codecs.crend(); ++it) {
        second.addCodec(*it);
    }
    QCOMPARE(first, second);

    const SDPAttribute a(QStringLiteral("ptime"), QStringLiteral("20"));
    const SDPAttribute b(QStringLiteral("maxptime"), QStringLiteral("40"));
    first.addAttribute(a);
    first.addAttribute(b);
    second.addAttribute(b);
    second.addAttribute(a);
    // Both hold the same two attributes, but in opposite order, and that is enough to make them
    // unequal.
    QVERIFY(first != second);
    // Two null media are equal.
    QVERIFY(SDPMedia() == SDPMedia());
}

void tst_SdpModel::supportedMediaComeFromTheCodecTables()
{
    const SDPMedia video = SDPMedia::supportedSDPMediaVideo();
    QCOMPARE(video.type(), SDP::SDPMediaType::video);
    // Address and port are just starting values at this point: any address, and the highest port
    // there is.
    QCOMPARE(video.mediaIP(), QHostAddress(QHostAddress::Any));
    QCOMPARE(video.mediaPort(), 65535);
    QCOMPARE(video.protocol(), SDPMedia::Protocol::RTPAVP);
    // Without an argument the direction is sendrecv; the audio below is given one of its own.
    QCOMPARE(video.direction(), SDPMedia::Direction::sendrecv);
    QCOMPARE(codecList(video.codecs()), QStringLiteral("VP8/90000 96"));
    QCOMPARE(video.attributesCount(), 1);
    QCOMPARE(video.getAttributeBy(QStringLiteral("rtcp-fb")).value(), QStringLiteral("96 nack"));

    const SDPMedia audio = SDPMedia::supportedSDPMediaAudio(SDPMedia::Direction::recvonly);
    QCOMPARE(codecList(audio.codecs()), QStringLiteral("PCMU/8000/1 0, PCMA/8000/1 8, opus/48000/2 110"));
    QCOMPARE(audio.direction(), SDPMedia::Direction::recvonly);
    // isEmpty() is true although the medium holds three codecs, while the video above carries an
    // attribute. It says nothing about whether the medium can be used.
    QVERIFY(audio.isEmpty());
}

void tst_SdpModel::mediaSendsVideoOnlyWhenDirectionSends_data()
{
    QTest::addColumn<SDPMedia::Direction>("direction");
    QTest::addColumn<bool>("sends");
    QTest::newRow("sendrecv") << SDPMedia::Direction::sendrecv << true;
    QTest::newRow("sendonly") << SDPMedia::Direction::sendonly << true;
    // hasVideo() asks whether video is sent, not whether there is a video medium: recvonly gives
    // false.
    QTest::newRow("recvonly") << SDPMedia::Direction::recvonly << false;
    QTest::newRow("inactive") << SDPMedia::Direction::inactive << false;
}

void tst_SdpModel::mediaSendsVideoOnlyWhenDirectionSends()
{
    QFETCH(SDPMedia::Direction, direction);
    QFETCH(bool, sends);
    QCOMPARE(SDPMedia::supportedSDPMediaVideo(direction).hasVideo(), sends);
    // Audio must give false in each row, including those in which its direction sends.
    QVERIFY(!SDPMedia::supportedSDPMediaAudio(direction).hasVideo());
}

void tst_SdpModel::peerMediaOutsideTheBoundsAreRefused_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("codecs");
    const QString codec = QStringLiteral("<codec id=\"0\" name=\"PCMU/8000/1\"/>");
    // Port 0 is refused when it comes from a peer, in line with isRemotePortValid(). Just the
    // address is dropped: the port stays -1, but the codec is still read.
    QTest::newRow("port 0") << "<media media=\"audio\" ip=\"[192.0.2.7]:0\" protocol=\"RTP/AVP\">" + codec + "</media>"
                            << "Get ip or port failed!" << -1 << "PCMU/8000/1 0";
    QTest::newRow("port above the range")
        << "<media media=\"audio\" ip=\"[192.0.2.7]:65536\" protocol=\"RTP/AVP\">" + codec + "</media>"
        << "Get ip or port failed!" << -1 << "PCMU/8000/1 0";
    // RTP has 7 bits for the payload type, so 127 is the highest and 128 the first one refused.
    // The codec after it is still accepted: one bad entry does not spoil the rest of the medium.
    QTest::newRow("payload type 128")
        << "<media media=\"audio\" ip=\"[192.0.2.7]:4000\" protocol=\"RTP/AVP\"><codec id=\"128\" "
           "name=\"opus/48000/2\"/>"
            + codec + "</media>"
        << "Payload type 128 of codec \"opus/48000/2\" is refused!" << 4000 << "PCMU/8000/1 0";
    QTest::newRow("negative payload type")
        << "<media media=\"audio\" ip=\"[192.0.2.7]:4000\" protocol=\"RTP/AVP\"><codec id=\"-3\" "
           "name=\"opus/48000/2\"/>"
            + codec + "</media>"
        << "Payload type -3 of codec \"opus/48000/2\" is refused!" << 4000 << "PCMU/8000/1 0";
}

void tst_SdpModel::peerMediaOutsideTheBoundsAreRefused()
{
    QFETCH(QString, xml);
    QFETCH(QString, warning);
    QFETCH(int, port);
    QFETCH(QString, codecs);
    // The column holds the whole message, since this overload compares the full text.
    QTest::ignoreMessage(QtWarningMsg, warning.toLatin1().constData());
    const SDPMedia media = readMedia(xml);
    QCOMPARE(media.mediaPort(), port);
    QCOMPARE(codecList(media.codecs()), codecs);
}

void tst_SdpModel::peerAttributeFloodIsBounded()
{
    QString xml = QStringLiteral("<media>");
    // Ten more than the limit. The names differ because a repeated attribute would be refused as a
    // duplicate and would not test the limit.
    for (int i = 0; i < SDPMedia::MaxAttributes + 10; ++i) {
        xml += QStringLiteral("<attr name=\"a%1\"/>").arg(i);
    }
    xml += QStringLiteral("</media>");
    // Each attribute over the limit logs a warning of its own, so ten are announced for the ten
    // that are too many.
    for (int i = 0; i < 10; ++i) {
        ignoreWarning("Too many media attributes");
    }
    const SDPMedia media = readMedia(xml);
    // The attributes up to the limit are kept; going over it does not empty the list.
    QCOMPARE(media.attributesCount(), SDPMedia::MaxAttributes);
}

QTEST_GUILESS_MAIN(tst_SdpModel)
#include "tst_sdpmodel.moc"
