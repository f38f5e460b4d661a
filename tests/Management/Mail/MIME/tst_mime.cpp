/*
 * Checks how a mail part is built, compared, searched and turned into XML and back. Parts come
 * from the static factories, are collected into small trees, and the results are compared as
 * joined part ids or as exact XML text. Writing goes through two applyToXML overloads, one filling
 * an XMLNode tree and one feeding a QXmlStreamWriter, and reading through two fromXML overloads,
 * one for XMLNode and one for QDomElement. The overloads do not agree with each other on
 * attributes, order or fallback values, so each has its own expectations here.
 */
#include "Mail/MIME.h"
#include "Mail/MailXml_p.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamWriter>

using Kestrune::Mail::MIME;
using Kestrune::Mail::MimeCollection;

namespace {

// The id doubles as the text content, so parts with different ids also differ in value and a
// result can be told from its id alone.
MIME named(const QString& partId)
{
    MIME part = MIME::asData(MimeType::Text, MimeSubtype::Plain, partId.toUtf8(), QString());
    part.setPartID(partId);
    return part;
}

// Lists the ids in the collection's own order and does not descend: for the sample tree it gives
// "A,B", without A1 and A2.
QString ids(const MimeCollection& parts)
{
    QStringList list;
    for (const MIME& part : parts) {
        list << part.partID();
    }
    return list.join(QLatin1Char(','));
}

/// A tree: A (A1, A2), B.
MimeCollection sampleTree()
{
    MIME a = named(QStringLiteral("A"));
    a.setType(MimeType::Multipart);
    a.setSubtype(MimeSubtype::Mixed);
    a.appendChild(named(QStringLiteral("A1")));
    a.appendChild(named(QStringLiteral("A2")));
    return MimeCollection { a, named(QStringLiteral("B")) };
}

// The part is written below a throwaway node and just that node's first child becomes text, so the
// expected strings carry no wrapper element.
QString write(const MIME& part)
{
    XMLNode top = XMLNode::createXMLTopNode("top");
    part.applyToXML(top);
    return Kestrune::Mail::Xml::toText(top.getChildNode(0), 0);
}

// The caller supplies the document because a QDomElement refers into the document's tree; with a
// local document the returned element would lose its nodes. Text that does not parse yields a null
// element, since the result of setContent is not checked here.
QDomElement element(const QString& xml, QDomDocument& document)
{
    document.setContent(xml);
    return document.documentElement();
}

} // namespace

// Each slot builds its own parts and trees, so the slots can run singly or in any order. A slot
// ending in _data fills the table for the slot of the same name.
class tst_MIME : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Writing and reading are not inverse: readBack is the subtype found for the written text, and
    // for several subtypes that is None. The enums travel as int, which QTest can store and print
    // without further declarations.
    void subtypeTexts_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("readBack");
        QTest::newRow("signed container") << int(MimeSubtype::Signed) << "signedSubtype" << int(MimeSubtype::None);
        QTest::newRow("octet stream") << int(MimeSubtype::OctetStream) << "" << int(MimeSubtype::None);
        QTest::newRow("voice message") << int(MimeSubtype::VoiceMessage) << "voicemail" << int(MimeSubtype::None);
        QTest::newRow("pkcs7 signature") << int(MimeSubtype::Pkcs7Signature) << "pkcs7Signature"
                                         << int(MimeSubtype::None);
        QTest::newRow("plain") << int(MimeSubtype::Plain) << "plain" << int(MimeSubtype::Plain);
        QTest::newRow("png") << int(MimeSubtype::Png) << "png" << int(MimeSubtype::Png);
    }
    void subtypeTexts()
    {
        QFETCH(int, subtype);
        QFETCH(QString, written);
        QFETCH(int, readBack);
        QCOMPARE(MIME::subtypeToString(MimeSubtype(subtype)), written);
        // The text compared just above is fed back in, so a changed spelling shows up in the first
        // check and a newly accepted one in this check.
        QCOMPARE(int(MIME::subtypeFromString(written)), readBack);
    }

    // The reader knows spellings that subtypeToString does not produce: VoiceMessage is written as
    // "voicemail" but read from "voice-message". Matching is case-sensitive, so "PLAIN" gives
    // None.
    void acceptedSubtypeAliases()
    {
        QCOMPARE(MIME::subtypeFromString(QStringLiteral("x-pkcs7-mime")), MimeSubtype::Pkcs7Mime);
        QCOMPARE(MIME::subtypeFromString(QStringLiteral("voice-message")), MimeSubtype::VoiceMessage);
        QCOMPARE(MIME::subtypeFromString(QStringLiteral("octet-stream")), MimeSubtype::OctetStream);
        QCOMPARE(MIME::subtypeFromString(QStringLiteral("PLAIN")), MimeSubtype::None);
        QCOMPARE(MIME::typeFromString(QStringLiteral("video")), MimeType::Video);
    }

    void predicates()
    {
        // An image counts as a file even without a name or disposition, while a text part needs
        // the disposition to become one.
        MIME image = MIME::asData(MimeType::Image, MimeSubtype::Data, {}, {});
        QVERIFY(image.isFile());
        MIME plain = MIME::asData(MimeType::Text, MimeSubtype::Plain, {}, {});
        QVERIFY(!plain.isFile());
        // The odd capitals show that the disposition is compared without regard to case. Type and
        // subtype stay text/plain, yet isPlainText turns false because the part is now an
        // attachment.
        plain.setDisposition(QStringLiteral("AtTaChMeNt"));
        QVERIFY(plain.isFile());
        QVERIFY(!plain.isPlainText());
        // A part made by createCopyMime reports isNull although it is usable, so code that skips
        // null parts has to ask isCopyMime first. The same kind of part read from XML, below, is
        // not null.
        QVERIFY(MIME::createCopyMime(QStringLiteral("2"), QStringLiteral("F"), 7).isNull());
        QVERIFY(MIME::createCopyMime(QStringLiteral("2"), QStringLiteral("F"), 7).isCopyMime());
        QDomDocument document;
        QVERIFY(!MIME::fromCopyMime(element(QStringLiteral("<copyMIME folder=\"F\" UID=\"3\"/>"), document)).isNull());
    }

    // A difference in content id or children leaves two parts equal, while a different estimated
    // size does not. Equality therefore cannot be used to detect a changed subtree.
    void equalityIgnoresContentIdAndChildren()
    {
        MIME a = named(QStringLiteral("1"));
        MIME b = a;
        b.setContentId(QStringLiteral("x@y"));
        b.appendChild(named(QStringLiteral("2")));
        QVERIFY(a == b);
        b.setEstimatedSize(1);
        QVERIFY(a != b);
    }

    // Two calls with the same arguments must give different content ids, or two inline pictures of
    // the same name could not be told apart. The id is the file name, an @ and thirteen digits.
    void inlineFileGetsRandomContentId()
    {
        const MIME a = MIME::asInlineFile(QStringLiteral("u1"), QStringLiteral("pic.png"), 10);
        const MIME b = MIME::asInlineFile(QStringLiteral("u1"), QStringLiteral("pic.png"), 10);
        QVERIFY(QRegularExpression(QStringLiteral("^pic\\.png@\\d{13}$")).match(a.contentID()).hasMatch());
        QVERIFY(a.contentID() != b.contentID());
        QCOMPARE(a.disposition(), QStringLiteral("inline"));
    }

    void linkFileName()
    {
        // The part's value is the link itself. Surrounding white space is dropped, the last path
        // segment is taken and percent-decoded, so "my%20report.pdf" becomes "my report.pdf".
        const MIME link = MIME::asData(
            MimeType::Text, MimeSubtype::AttachmentLink, QByteArray("  https://host/files/my%20report.pdf \n"), {});
        QCOMPARE(link.fileName(), QStringLiteral("my report.pdf"));
    }

    // Both walks visit the last sibling first and a parent before its children, as a stack would.
    // For A(A1,A2),B that gives B, then A, then A2, then A1; code that takes the first match gets
    // the last top-level part.
    void walkOrder()
    {
        MimeCollection tree = sampleTree();
        QCOMPARE(ids(tree.get([](const MIME&) { return true; })), QStringLiteral("B,A,A2,A1"));
        QStringList flat;
        for (MIME* part : tree.flatten()) {
            flat << part->partID();
        }
        QCOMPARE(flat.join(QLatin1Char(',')), QStringLiteral("B,A,A2,A1"));
    }

    // Parts inside a forwarded message do not belong to the outer message's text, so "inner" must
    // not turn up in a search for text/plain.
    void queriesSkipForwardedMessages()
    {
        MIME forwarded = MIME::asData(MimeType::Message, MimeSubtype::Rfc822, {}, {});
        forwarded.appendChild(named(QStringLiteral("inner")));
        MimeCollection tree { forwarded, named(QStringLiteral("outer")) };
        // The overload taking just a subtype does not report the forwarded message itself, whereas
        // the two overloads that name the type Message do.
        QVERIFY(tree.get(MimeSubtype::Rfc822).isEmpty());
        QCOMPARE(tree.get(MimeType::Message, MimeSubtype::Rfc822).size(), 1);
        QCOMPARE(ids(tree.get(MimeType::Text, MimeSubtype::Plain)), QStringLiteral("outer"));
        QCOMPARE(tree.get(MimeType::Message).size(), 1);
    }

    void partIdLookup()
    {
        MimeCollection tree = sampleTree();
        QCOMPARE(tree.get(QStringLiteral("A2")).partID(), QStringLiteral("A2"));
        // One A2 now sits below A and one at the top level. The lookup treats this as an error and
        // returns a null part instead of choosing one of them.
        tree.append(named(QStringLiteral("A2")));
        // The expected message has to be announced before the call that logs it, and the test
        // fails if it does not arrive.
        QTest::ignoreMessage(QtCriticalMsg, "PartID A2 is not unique");
        QVERIFY(tree.get(QStringLiteral("A2")).isNull());
        QTest::ignoreMessage(QtWarningMsg, "Can`t find Mime with partID Z");
        QVERIFY(tree.get(QStringLiteral("Z")).isNull());
    }

    // The argument is a newly built part, so removal goes by equality, not by identity. With A1
    // both below A and at the top level, the first call takes the top-level one and leaves A with
    // two children; the second call descends and leaves A with one.
    void removeOnePrefersTopLevel()
    {
        MimeCollection tree = sampleTree();
        tree.append(named(QStringLiteral("A1")));
        QVERIFY(tree.removeOne(named(QStringLiteral("A1"))));
        QCOMPARE(ids(tree), QStringLiteral("A,B"));
        QCOMPARE(tree.first().children().size(), 2);
        QVERIFY(tree.removeOne(named(QStringLiteral("A1"))));
        QCOMPARE(tree.first().children().size(), 1);
    }

    // The XML forms ------------------------------------------------------------------

    void writer_data()
    {
        QTest::addColumn<MIME>("part");
        QTest::addColumn<QString>("xml");

        MIME signedContainer = MIME::asData(MimeType::Multipart, MimeSubtype::Signed, {}, {});
        signedContainer.appendChild(
            MIME::asData(MimeType::Text, MimeSubtype::Plain, "hi & bye", QStringLiteral("utf-8")));
        // The empty part id leaves no trace in the tree writer's text, whereas the stream writer
        // puts out partID="" for the same kind of part.
        signedContainer.appendChild(MIME::createCopyMime(QString(), QStringLiteral("INBOX-1-VIEW"), 4));
        QTest::newRow("signed container with a copy part")
            << signedContainer
            << "<MIME type=\"multipart\" subtype=\"signedSubtype\"><MIME type=\"text\" subtype=\"plain\" "
               "charset=\"utf-8\">hi &amp; bye</MIME><copyMIME folder=\"INBOX-1-VIEW\" UID=\"4\"/></MIME>";
        // The subtype is written as "pkcs7-signature" here, not as the "pkcs7Signature" that
        // subtypeToString returns. An upload also states its size when it is 0.
        QTest::newRow("upload of a signature")
            << MIME::asFile(QStringLiteral("u1"), QStringLiteral("smime.p7s"), MimeSubtype::Pkcs7Signature)
            << "<MIME uploadID=\"u1\" Disposition-filename=\"smime.p7s\" estimatedSize=\"0\" "
               "disposition=\"attachment\" "
               "type=\"application\" subtype=\"pkcs7-signature\"/>";
        // The storage path goes into fileName and the display name into Disposition-filename;
        // there is no uploadID.
        QTest::newRow("storage file")
            << MIME::asStorageFile(QStringLiteral("docs/a.pdf"), QStringLiteral("a.pdf"), 5)
            << "<MIME Disposition-filename=\"a.pdf\" estimatedSize=\"5\" disposition=\"attachment\" "
               "fileName=\"docs/a.pdf\" type=\"application\" subtype=\"pdf\"/>";
        // Unlike an upload, a data part without a size gets no estimatedSize attribute at all.
        QTest::newRow("data part of size 0") << MIME::asData(MimeType::Application, MimeSubtype::OctetStream, "x", {})
                                             << "<MIME type=\"application\" subtype=\"\">x</MIME>";
        // Calendar content is inserted as markup or escaped as text depending on how it ends: the
        // trailing line feed here leads to escaping, while the next row ends in ">" and becomes
        // child elements.
        QTest::newRow("calendar xml ending in a line feed is text")
            << MIME::asData(MimeType::Text, MimeSubtype::Calendar, "<vCal/>\n", {})
            << "<MIME type=\"text\" subtype=\"calendar\">&lt;vCal/&gt;\n</MIME>";
        QTest::newRow("calendar xml is inserted") << MIME::asData(MimeType::Text, MimeSubtype::Calendar,
            "<vCal><e/></vCal>", {}) << "<MIME type=\"text\" subtype=\"calendar\"><vCal><e/></vCal></MIME>";
        // The length 5 is passed because a plain literal would already stop at the NUL. The part
        // holds all five bytes, and the written body ends after "ab".
        QTest::newRow("body cut at NUL") << MIME::asData(MimeType::Text, MimeSubtype::Plain, QByteArray("ab\0cd", 5),
            {}) << "<MIME type=\"text\" subtype=\"plain\">ab</MIME>";
    }
    void writer()
    {
        QFETCH(MIME, part);
        QFETCH(QString, xml);
        QCOMPARE(write(part), xml);
    }

    // This overload handles copy parts and uploads. A plain data part is answered with a critical
    // message and adds nothing to the output, which is why "x" is missing from the expected text.
    void streamWriter()
    {
        QString text;
        QXmlStreamWriter writer(&text);
        writer.writeStartElement(QStringLiteral("t"));
        MIME::createCopyMime(QString(), QStringLiteral("F"), 2).applyToXML(writer);
        MIME::asFile(QStringLiteral("u9"), QStringLiteral("n.txt")).applyToXML(writer);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Assert not reached!")));
        MIME::asData(MimeType::Text, MimeSubtype::Plain, "x", {}).applyToXML(writer);
        writer.writeEndElement();
        QCOMPARE(text,
            QStringLiteral("<t><copyMIME folder=\"F\" UID=\"2\" partID=\"\"/><MIME type=\"text\" subtype=\"plain\" "
                           "uploadID=\"u9\" Disposition-filename=\"n.txt\"/></t>"));
    }

    // The same text goes through both readers. For a type or subtype it does not take over, the
    // tree reader falls back to Text and Data, while the DOM reader falls back to None; "related"
    // is known to the DOM reader alone.
    void readers_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("treeType");
        QTest::addColumn<int>("treeSubtype");
        QTest::addColumn<int>("domType");
        QTest::addColumn<int>("domSubtype");
        QTest::newRow("video with unknown subtype")
            << "<MIME type=\"video\" subtype=\"mpeg\"/>" << int(MimeType::Text) << int(MimeSubtype::Data)
            << int(MimeType::Video) << int(MimeSubtype::None);
        QTest::newRow("multipart related")
            << "<MIME type=\"multipart\" subtype=\"related\"/>" << int(MimeType::Multipart) << int(MimeSubtype::Data)
            << int(MimeType::Multipart) << int(MimeSubtype::Related);
        QTest::newRow("no attributes") << "<MIME/>" << int(MimeType::Text) << int(MimeSubtype::Data)
                                       << int(MimeType::None) << int(MimeSubtype::None);
    }
    void readers()
    {
        QFETCH(QString, xml);
        QFETCH(int, treeType);
        QFETCH(int, treeSubtype);
        QFETCH(int, domType);
        QFETCH(int, domSubtype);
        const MIME tree = MIME::fromXML(XMLNode::parseString(xml.toUtf8().constData()), QString(), 0);
        QCOMPARE(int(tree.type()), treeType);
        QCOMPARE(int(tree.subtype()), treeSubtype);
        QDomDocument document;
        const MIME dom = MIME::fromXML(element(xml, document));
        QCOMPARE(int(dom.type()), domType);
        QCOMPARE(int(dom.subtype()), domSubtype);
    }

    // The SMIMESignature element becomes a third child with the signature subtype, and Type-name
    // supplies the disposition name when there is no Disposition-filename.
    void treeReaderReadsChildrenAndSignature()
    {
        const QByteArray xml
            = "<MIME type=\"multipart\" subtype=\"signed\"><MIME type=\"text\" subtype=\"plain\">a</MIME>"
              "<MIME type=\"text\" subtype=\"html\" Type-name=\"t.html\">b</MIME><SMIMESignature/></MIME>";
        const MIME part = MIME::fromXML(XMLNode::parseString(xml.constData()), QString(), 0);
        QCOMPARE(part.children().size(), 3);
        QCOMPARE(part.children().at(2).subtype(), MimeSubtype::Pkcs7Signature);
        QCOMPARE(part.children().at(1).dispositionName(), QStringLiteral("t.html"));
        // The XML has no upload id; the "0" comes from the number passed as the last argument of
        // fromXML.
        QCOMPARE(part.uploadID(), QStringLiteral("0"));
        // Written back unchanged, the "0" upload id makes it an uploaded file.
        QVERIFY(write(part).startsWith(QStringLiteral("<MIME uploadID=\"0\"")));
    }

    // For a message part the value is the markup of the nested element, not its text. Fragments
    // are compared, so white space added between elements by a serialiser does not matter.
    void messageBodyIsItsFirstElement()
    {
        const QString xml
            = QStringLiteral("<MIME type=\"message\" subtype=\"rfc822\"><EMail><Subject>s</Subject></EMail></MIME>");
        const MIME tree = MIME::fromXML(XMLNode::parseString(xml.toUtf8().constData()), QString(), 0);
        QVERIFY(tree.value().contains("<Subject>s</Subject>"));
        QDomDocument document;
        const MIME dom = MIME::fromXML(element(xml, document));
        QVERIFY(dom.value().startsWith("<EMail>"));
        QVERIFY(dom.value().contains("<Subject>s</Subject>"));
        QVERIFY(dom.value().endsWith("</EMail>"));
    }

    // A copyMIME element has its own reader, fromCopyMime. The general reader logs the foreign tag
    // and returns a null part, so code going through mixed children has to choose by tag name.
    void domReaderRefusesOtherTags()
    {
        QDomDocument document;
        QTest::ignoreMessage(
            QtCriticalMsg, "Received XML tag doesn't start with MIME, but instead starts with 'copyMIME'");
        QVERIFY(MIME::fromXML(element(QStringLiteral("<copyMIME/>"), document)).isNull());
    }

    // Of the two names the longer one wins as disposition name, here "abc.bin" with seven
    // characters over "a" with one, while uploadName keeps the Disposition-filename. A size that
    // is not a number is read as 0 and does not reject the part.
    void domReaderTakesLongerTypeName()
    {
        QDomDocument document;
        const MIME part = MIME::fromXML(element(QStringLiteral("<MIME type=\"application\" subtype=\"data\" "
                                                               "Disposition-filename=\"a\" Type-name=\"abc.bin\" "
                                                               "estimatedSize=\"x\" uploadID=\"u\">body</MIME>"),
            document));
        QCOMPARE(part.dispositionName(), QStringLiteral("abc.bin"));
        QCOMPARE(part.uploadName(), QStringLiteral("a"));
        QCOMPARE(part.estimatedSize(), qint64(0));
        QCOMPARE(part.value(), QByteArray("body"));
    }
};

// These tests need no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_MIME)
#include "tst_mime.moc"
