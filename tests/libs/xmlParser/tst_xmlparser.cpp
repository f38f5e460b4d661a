/*
 * Exercises XMLNode as a parser, as a tree built by hand and as a writer. Trees are compared
 * mostly by writing them out again, with written for the text and str for single values, both of
 * which make a null visible. Parse failures are compared by error code, line and column, where
 * positions count from 1 and 0 means that there is none. Several cases place the same markup at
 * many offsets, in large texts or after other look-ups, because the answer must not depend on how
 * the text is cut into blocks or on what was asked before. Handles share a tree and keep it alive,
 * which the cases on lifetime and reuse rely on.
 */
#include "../../Support/OnThreads.h"

#include <xmlParser/xmlParser.h>

#include <QtTest/QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Builder = std::function<XMLNode()>;

// Writes a node and checks the reported size on the way, so every comparison made through it also
// tests the length. Null and a wrong size come back as marker texts, which then differ from the
// expected output.
std::string written(const XMLNode& node, int format)
{
    // Starts at a value that no written text can have, so a size that is not set shows up as a
    // mismatch.
    int size = -1;
    XMLSTR text = node.createXMLString(format, &size);
    if (text == nullptr) {
        return "<null>";
    }
    // The text belongs to the caller and has to go back through freeXMLString, so it is copied
    // first.
    std::string result(text);
    XMLNode::freeXMLString(text);
    if (size != static_cast<int>(result.size())) {
        return "<size mismatch>";
    }
    return result;
}

// QByteArray treats a null pointer as equal to an empty text. The marker keeps an absent value
// apart from an empty one.
QByteArray str(XMLCSTR text)
{
    return text ? QByteArray(text) : QByteArray("<null>");
}

} // namespace

// Lets a builder be stored in a QtTest data column, which holds its values in QVariant.
Q_DECLARE_METATYPE(Builder)

class TestXmlParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A slot whose name ends in _data is not a case by itself. QtTest calls it before the slot of
    // the same name and runs that slot once for each row.
    void output_data();
    void output();
    void parseErrors_data();
    void parseErrors();
    void textsThatEndTooEarly_data();
    void textsThatEndTooEarly();
    void referencesAtEveryOffset();
    void textsOfAGivenLengthReadUpToTheirFirstNul();
    void treeFindingsAtEveryOffset();
    void parseReadsElementsTextsAndAttributes();
    void attributesKeepInsertionOrder();
    void absentAttributeDiffersFromEmpty();
    void attributesReadInOneWalkAsOneByOne();
    void attributeLookUpsStayRightAcrossElementsAndChanges();
    void childrenByIndexAndByName();
    void childWalkStaysRightAcrossParentsAndChanges();
    void childrenByNameStayRightAcrossManyParentsAndAppends();
    void concurrentReadersOfOneTree();
    void handlesShareOneTree();
    void treeLivesWhileAnyHandleLives();
    void newTopNodesStartEmpty();
    void bareTopNodesServeTheNextOneUnderItsName();
    void attributesGoFirstOnRequest();
    void deepCopyIsIndependent();
    void addChildCopiesForeignNode();
    void emptyNodeIsInert();
    void hasContent_data();
    void hasContent();
    void utf8RoundTrip();
    void legalReferencesAndLookalikesStillParse_data();
    void legalReferencesAndLookalikesStillParse();
    void whiteSpaceAndLineBreaksSurviveARoundTrip_data();
    void whiteSpaceAndLineBreaksSurviveARoundTrip();
    void indentedFormLeavesOutBlankTextBetweenElements();
    void markupThatOnlyLooksWrongParses_data();
    void markupThatOnlyLooksWrongParses();
    void nestingUpToTheLimitParses();
    void deeplyNestedReplyIsRefusedQuickly();
    void largeRepliesGetTheSameFindings_data();
    void largeRepliesGetTheSameFindings();
    void everyCheckRefusesItsShapeAtTheSamePointInEveryText_data();
    void everyCheckRefusesItsShapeAtTheSamePointInEveryText();
    void writersHandleTreesDeeperThanTheParserAccepts();
    void lengthXMLString_data();
    void lengthXMLString();
};

void TestXmlParser::output_data()
{
    // A row holds a function and not a node, so its tree is built when the row runs. The other two
    // columns are the results of format 0 and format 1.
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QByteArray>("unformatted");
    QTest::addColumn<QByteArray>("indented");

    QTest::newRow("request without content") << Builder([] {
        XMLNode n = XMLNode::createXMLTopNode("noop");
        n.addAttribute("id", "7");
        return n;
    }) << QByteArray("<noop id=\"7\"/>") << QByteArray("<noop id=\"7\"/>\n");

    QTest::newRow("attributes in added order") << Builder([] {
        XMLNode n = XMLNode::createXMLTopNode("setSessionOption");
        n.addAttribute("id", "3");
        n.addAttribute("name", "x");
        n.addAttribute("value", "");
        return n;
    }) << QByteArray("<setSessionOption id=\"3\" name=\"x\" value=\"\"/>")
                                               << QByteArray("<setSessionOption id=\"3\" name=\"x\" value=\"\"/>\n");

    // The five characters that XML reserves are escaped alike in values and in text, and the two
    // forms differ only in the line feed at the end.
    QTest::newRow("five entities in attribute and text")
        << Builder([] {
               XMLNode n = XMLNode::createXMLTopNode("a");
               n.addAttribute("v", "&<>\"'");
               n.addText("x&y<z>\"q'");
               return n;
           })
        << QByteArray("<a v=\"&amp;&lt;&gt;&quot;&apos;\">x&amp;y&lt;z&gt;&quot;q&apos;</a>")
        << QByteArray("<a v=\"&amp;&lt;&gt;&quot;&apos;\">x&amp;y&lt;z&gt;&quot;q&apos;</a>\n");

    // Breaking this line would add white space to the text itself, so an element that holds a
    // single text is written in one piece.
    QTest::newRow("one text stays on its line") << Builder([] {
        XMLNode n = XMLNode::createXMLTopNode("x2AuthComplete");
        n.addAttribute("id", "1");
        n.addText("123456");
        return n;
    }) << QByteArray("<x2AuthComplete id=\"1\">123456</x2AuthComplete>")
                                                << QByteArray("<x2AuthComplete id=\"1\">123456</x2AuthComplete>\n");

    // An added empty text is not the same as no text: without it the element would be written as a
    // single empty tag.
    QTest::newRow("empty text keeps start and end tag") << Builder([] {
        XMLNode n = XMLNode::createXMLTopNode("status");
        n.addText("");
        return n;
    }) << QByteArray("<status></status>") << QByteArray("<status></status>\n");

    QTest::newRow("nested children")
        << Builder([] {
               XMLNode n = XMLNode::createXMLTopNode("prefsStore");
               n.addAttribute("id", "9");
               XMLNode presence = n.addChild("presence");
               // addChild gives a handle to the new element, so a text can be added to it in the
               // same expression.
               presence.addChild("subKey").addText("online");
               XMLNode empty = presence.addChild("subKey");
               empty.addAttribute("key", "status");
               n.addChild("last");
               return n;
           })
        << QByteArray("<prefsStore id=\"9\"><presence><subKey>online</subKey><subKey key=\"status\"/></presence>"
                      "<last/></prefsStore>")
        << QByteArray("<prefsStore id=\"9\">\n"
                      "\t<presence>\n"
                      "\t\t<subKey>online</subKey>\n"
                      "\t\t<subKey key=\"status\"/>\n"
                      "\t</presence>\n"
                      "\t<last/>\n"
                      "</prefsStore>\n");

    // Texts and elements keep the order in which they were added. The indented form sets each on a
    // line of its own and so adds white space, which makes it unfit for reading back into the same
    // tree.
    QTest::newRow("mixed text and elements") << Builder([] {
        XMLNode n = XMLNode::createXMLTopNode("alert");
        n.addText("first");
        n.addChild("b").addText("bold");
        n.addText("second");
        return n;
    }) << QByteArray("<alert>first<b>bold</b>second</alert>")
                                             << QByteArray("<alert>\n\tfirst\n\t<b>bold</b>\n\tsecond\n</alert>\n");

    // A section is remembered as one: its less-than sign is written as it stands instead of as an
    // entity.
    QTest::newRow("parsed CDATA written back as CDATA")
        << Builder([] { return XMLNode::parseString("<a><![CDATA[x<y]]></a>"); })
        << QByteArray("<a><![CDATA[x<y]]></a>") << QByteArray("<a><![CDATA[x<y]]></a>\n");

    // The second argument makes the node a declaration, written between question marks.
    QTest::newRow("declaration top node") << Builder([] {
        XMLNode n = XMLNode::createXMLTopNode("xml", true);
        n.addAttribute("version", "1.0");
        return n;
    }) << QByteArray("<?xml version=\"1.0\"?>")
                                          << QByteArray("<?xml version=\"1.0\"?>\n");

    // The handle of the whole document ends with the lambda, but the returned child keeps the tree
    // alive. Writing starts at the child, and its value is decoded on reading and escaped again.
    QTest::newRow("child element written alone") << Builder([] {
        XMLNode n = XMLNode::parseString("<XIMSS><response id=\"2\" errorText=\"a &amp; b\"/></XIMSS>");
        return n.getChildNode(0);
    }) << QByteArray("<response id=\"2\" errorText=\"a &amp; b\"/>")
                                                 << QByteArray("<response id=\"2\" errorText=\"a &amp; b\"/>\n");

    // White space between elements is data of the document: the unformatted
    // form keeps it, the indented form replaces it by its own.
    QTest::newRow("parse keeps white space between elements")
        << Builder([] { return XMLNode::parseString("<a>\n\t<b x=\"1\"/>\n\t<c>t</c>\n</a>\n"); })
        << QByteArray("<a>\n\t<b x=\"1\"/>\n\t<c>t</c>\n</a>") << QByteArray("<a>\n\t<b x=\"1\"/>\n\t<c>t</c>\n</a>\n");
}

void TestXmlParser::output()
{
    QFETCH(Builder, build);
    QFETCH(QByteArray, unformatted);
    QFETCH(QByteArray, indented);

    const XMLNode node = build();
    QVERIFY(!node.isEmpty());
    QCOMPARE(QByteArray::fromStdString(written(node, 0)), unformatted);
    QCOMPARE(QByteArray::fromStdString(written(node, 1)), indented);

    // What the writer produces reads back into the same tree (a declaration is
    // not kept by the parser, and an empty text reads back as no text).
    if (std::strcmp(node.getName(), "xml") != 0 && !unformatted.contains("></")) {
        // The condition on the end tag drops more rows than the one with the empty text. Nested
        // children and CDATA also contain an end tag right after a closing bracket and do not come
        // here.
        const XMLNode again = XMLNode::parseString(unformatted.constData());
        QCOMPARE(QByteArray::fromStdString(written(again, 0)), unformatted);
        const XMLNode fromIndented = XMLNode::parseString(indented.constData());
        // With both texts and elements, the indentation would be read back as further text. The
        // indented form is therefore compared only when one of the two kinds is missing.
        if (node.nText() == 0 || node.nChildNode() == 0) {
            QCOMPARE(QByteArray::fromStdString(written(fromIndented, 0)), unformatted);
        }
    }
}

void TestXmlParser::parseErrors_data()
{
    // An empty tag means that no first tag is asked for. Line and column are 0 for errors that
    // concern the text as a whole.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // This QByteArray is null, not just empty, and the case passes it on as a null pointer.
    QTest::newRow("empty text") << QByteArray() << QByteArray() << int(eXMLErrorEmpty) << 0 << 0;
    QTest::newRow("only white space") << QByteArray(" \n ") << QByteArray() << int(eXMLErrorNoElements) << 0 << 0;
    // The end tag is missed at the end of the text, so the position is that of its last character,
    // the tenth.
    QTest::newRow("missing end tag") << QByteArray("<a><b></b>") << QByteArray() << int(eXMLErrorMismatchedEndTag) << 1
                                     << 10;
    QTest::newRow("wrong end tag on second line")
        << QByteArray("<a>\n<b></c></a>") << QByteArray() << int(eXMLErrorMismatchedEndTag) << 2 << 6;
    // The position is that of the value, where a quote was expected.
    QTest::newRow("unquoted attribute") << QByteArray("<a x=1/>") << QByteArray() << int(eXMLErrorBadAttribute) << 1
                                        << 6;
    QTest::newRow("bad start tag") << QByteArray("<a><=/></a>") << QByteArray() << int(eXMLErrorUnexpectedToken) << 1
                                   << 5;
    QTest::newRow("text after the root") << QByteArray("<a/>junk") << QByteArray() << int(eXMLErrorOutsideRoot) << 1
                                         << 5;
    QTest::newRow("text before the root")
        << QByteArray("junk<a/>") << QByteArray() << int(eXMLErrorOutsideRoot) << 1 << 1;
    QTest::newRow("second root") << QByteArray("<a/>\n<b/>") << QByteArray() << int(eXMLErrorOutsideRoot) << 2 << 2;
    QTest::newRow("plain words") << QByteArray("hello world") << QByteArray() << int(eXMLErrorNoElements) << 0 << 0;
    // The text is well formed; what fails is the search for an element named c.
    QTest::newRow("unknown first tag") << QByteArray("<a><b/></a>") << QByteArray("c") << int(eXMLErrorFirstTagNotFound)
                                       << 0 << 0;

    // A reference to NUL would cut the value; surrogates and values past
    // U+10FFFF would be bytes that are no UTF-8 (XML 1.0 section 4.1).
    const int badReference = int(eXMLErrorBadCharacterReference);
    // A bad reference is reported at its ampersand: three characters of tag and three of text put
    // it at column 7.
    QTest::newRow("NUL reference in text") << QByteArray("<a>abc&#0;def</a>") << QByteArray() << badReference << 1 << 7;
    // Text before the root would be an error of its own, but the bad reference is the one
    // reported. A bare hash, as in the next row, is not a reference and gives the other error.
    QTest::newRow("NUL reference first") << QByteArray("&#0;<a/>") << QByteArray() << badReference << 1 << 1;
    QTest::newRow("hash first") << QByteArray("#<a/>") << QByteArray() << int(eXMLErrorOutsideRoot) << 1 << 1;
    QTest::newRow("NUL reference in an attribute")
        << QByteArray("<a b=\"x&#x0;y\"/>") << QByteArray() << badReference << 1 << 8;
    QTest::newRow("surrogate reference") << QByteArray("<a>&#xD800;</a>") << QByteArray() << badReference << 1 << 4;
    QTest::newRow("reference past U+10FFFF")
        << QByteArray("<a>&#x110000;</a>") << QByteArray() << badReference << 1 << 4;
    // The number is larger than 64 bits can hold, and it must not wrap round to a legal character.
    QTest::newRow("huge decimal reference")
        << QByteArray("<a>&#99999999999999999999999;</a>") << QByteArray() << badReference << 1 << 4;
    QTest::newRow("control character reference") << QByteArray("<a>&#1;</a>") << QByteArray() << badReference << 1 << 4;
    // Inside quotes the comment opener is plain text, so the reference after the tag is live. It
    // stands at column 13.
    QTest::newRow("comment opener inside an attribute value")
        << QByteArray("<a b=\"<!--\">&#0;--></a>") << QByteArray() << badReference << 1 << 13;
    QTest::newRow("reference to U+FFFE") << QByteArray("<a>&#xFFFE;</a>") << QByteArray() << badReference << 1 << 4;
    QTest::newRow("bad reference after sections that hold some")
        << QByteArray("<a><!-- &#0; --><![CDATA[&#1;]]><?pi &#2;?>\n<b c=\"&#xD800;\"/></a>") << QByteArray()
        << badReference << 2 << 7;
    QTest::newRow("reference without digits") << QByteArray("<a>&#x;</a>") << QByteArray() << badReference << 1 << 4;
    QTest::newRow("reference without semicolon")
        << QByteArray("<a>&#65 </a>") << QByteArray() << badReference << 1 << 4;
    // A repeated attribute is reported at the name of its element, not at the attribute.
    QTest::newRow("duplicate attribute") << QByteArray("<r>\n<a b=\"1\" b=\"2\"/></r>") << QByteArray()
                                         << int(eXMLErrorDuplicateAttribute) << 2 << 2;
    QTest::newRow("duplicate attribute among others") << QByteArray("<a z=\"1\" b=\"2\" c=\"3\" b=\"4\"/>")
                                                      << QByteArray() << int(eXMLErrorDuplicateAttribute) << 1 << 2;
    QTest::newRow("duplicate attribute after blanks and a value with a quote")
        << QByteArray("<r>\n <a  b = 'x\"y'\n b=\"2\"></a></r>") << QByteArray() << int(eXMLErrorDuplicateAttribute)
        << 2 << 3;
    // Names are compared within one element: c occurs in both, but it is given twice only in the
    // second, whose name is at 3 + 16 + 2 = 21.
    QTest::newRow("duplicate attribute on the second of two elements")
        << QByteArray("<r><a b=\"1\" c=\"1\"/><a c=\"1\" c=\"2\"/></r>") << QByteArray()
        << int(eXMLErrorDuplicateAttribute) << 1 << 21;
    QTest::newRow("duplicate attribute after a closed branch")
        << QByteArray("<r><a><b><c/>t</b></a>\n<d e=\"1\" f=\"2\" e=\"3\"/></r>") << QByteArray()
        << int(eXMLErrorDuplicateAttribute) << 2 << 2;
    // The reference in the comment is harmless, and the good one in the value is no finding
    // either. What is left is the attribute: 3 + 13 + 2 = 18.
    QTest::newRow("duplicate attribute beside a reference in a comment")
        << QByteArray("<r><!-- &#0; --><a b=\"&#65;\" b=\"2\"/></r>") << QByteArray()
        << int(eXMLErrorDuplicateAttribute) << 1 << 18;
    QTest::newRow("the first of two findings in document order")
        << QByteArray("<r><a><b x=\"1\" x=\"2\"/></a><c y=\"1\" y=\"2\"/></r>") << QByteArray()
        << int(eXMLErrorDuplicateAttribute) << 1 << 8;
    // The wrong end tag comes later in the text than the repeated attribute, and it is still the
    // one reported.
    QTest::newRow("the text's own error comes before a duplicate attribute")
        << QByteArray("<r><a b=\"1\" b=\"2\"/></s>") << QByteArray() << int(eXMLErrorMismatchedEndTag) << 1 << 22;
}

void TestXmlParser::parseErrors()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, tag);
    QFETCH(int, error);
    QFETCH(int, line);
    QFETCH(int, column);

    XMLResults results;
    // Preset to a code that no row expects, so a parse that leaves the record untouched fails.
    results.error = eXMLErrorInternal;
    const XMLNode node = XMLNode::parseString(
        text.isNull() ? nullptr : text.constData(), tag.isEmpty() ? nullptr : tag.constData(), &results);
    QVERIFY(node.isEmpty());
    QCOMPARE(int(results.error), error);
    QCOMPARE(results.nLine, line);
    QCOMPARE(results.nColumn, column);
    QVERIFY(QByteArray(XMLNode::getError(results.error)).size() > 0);
    // The message for a failure has to exist and to differ from the one for success.
    QVERIFY(QByteArray(XMLNode::getError(results.error)) != XMLNode::getError(eXMLErrorNone));

    // Without a result record the failure is still the empty node.
    QVERIFY(XMLNode::parseString(text.isNull() ? nullptr : text.constData(), tag.isEmpty() ? nullptr : tag.constData())
                .isEmpty());
}

// Where a text ends inside markup, the error and its position are those the parser finds
// at that end; the checks of references look at every character up to the last.
void TestXmlParser::textsThatEndTooEarly_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("column");

    // Ten characters, and the error is at the tenth: the end tag is read up to the end of the text
    // and names nothing.
    QTest::newRow("inside an end tag") << QByteArray("<r>?><a></") << int(eXMLErrorMismatchedEndTag) << 10;
    QTest::newRow("after an attribute") << QByteArray("<c x='1'") << int(eXMLErrorBadStartTag) << 8;
    QTest::newRow("after an attribute inside the root")
        << QByteArray("<r><a b=\"1\"") << int(eXMLErrorBadStartTag) << 11;
    QTest::newRow("inside an attribute value") << QByteArray("<r><a b=\"1") << int(eXMLErrorBadAttribute) << 10;
    // A comment that is not closed wins over the reference inside it, which is not live there. The
    // same holds for the section, the instruction and the document type below.
    QTest::newRow("inside a comment") << QByteArray("<r><!-- &#0;") << int(eXMLErrorBadComment) << 12;
    // The text has 16 characters, but the position is the first one of the section's content: 3 +
    // 9 + 1 = 13.
    QTest::newRow("inside a CDATA section") << QByteArray("<r><![CDATA[&#0;") << int(eXMLErrorBadCDATA) << 13;
    QTest::newRow("inside a processing instruction")
        << QByteArray("<r><?pi &#0;") << int(eXMLErrorBadProcessingInstruction) << 12;
    QTest::newRow("inside the document type")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"&#0;\">") << int(eXMLErrorBadDoctype) << 31;
    QTest::newRow("inside the name of an end tag") << QByteArray("<r>x</r") << int(eXMLErrorBadEndTag) << 7;
    QTest::newRow("an ampersand last") << QByteArray("<a>&#65;</a>&") << int(eXMLErrorOutsideRoot) << 13;
    QTest::newRow("a less-than sign last") << QByteArray("<a>text</a><") << int(eXMLErrorUnexpectedToken) << 12;
    // Without any element the error has no position, in spite of the lone ampersand and the
    // brackets.
    QTest::newRow("only markup that names nothing") << QByteArray("&&#99;]> <") << int(eXMLErrorNoElements) << 0;
    QTest::newRow("a bad reference last") << QByteArray("<r></r>&#0;") << int(eXMLErrorBadCharacterReference) << 8;
    // Here the reference stands before the open comment and is live, so it is reported instead of
    // the comment.
    QTest::newRow("a bad reference before an open comment")
        << QByteArray("<r>&#0;<!--") << int(eXMLErrorBadCharacterReference) << 4;
    // The value is closed but the tag is not. The bad reference inside the value still comes
    // first.
    QTest::newRow("a bad reference in an open attribute value")
        << QByteArray("<a b='&#0;'") << int(eXMLErrorBadCharacterReference) << 7;
    QTest::newRow("a reference without its number")
        << QByteArray("<a>&#</a>") << int(eXMLErrorBadCharacterReference) << 4;
}

void TestXmlParser::textsThatEndTooEarly()
{
    QFETCH(QByteArray, text);
    QFETCH(int, error);
    QFETCH(int, column);

    XMLResults results;
    QVERIFY(XMLNode::parseString(text.constData(), nullptr, &results).isEmpty());
    QCOMPARE(int(results.error), error);
    QCOMPARE(results.nLine, column > 0 ? 1 : 0);
    QCOMPARE(results.nColumn, column);
}

// References are looked at while the text is copied, many characters at a time: a reference
// is found (and a good one read) wherever it lies among them, the last characters included.
void TestXmlParser::referencesAtEveryOffset()
{
    // Moves the reference through 70 positions, and the three endings change how many characters
    // follow it. Between them a reference falls on the first, a middle and the last character of
    // whatever block is read at once.
    for (int padding = 0; padding < 70; ++padding) {
        const std::string before = "<a>" + std::string(static_cast<std::size_t>(padding), 'x');
        for (const char* end : { "</a>", "</a>\n", "</a>\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n" }) {
            XMLResults results;
            const XMLNode good = XMLNode::parseString((before + "&#65;&amp;" + end).c_str(), nullptr, &results);
            QCOMPARE(int(results.error), int(eXMLErrorNone));
            // Cutting the first three characters off leaves the padding. With a padding of 2 the
            // expected text is two letters x, then A, then the ampersand.
            QCOMPARE(QByteArray(good.getText()), QByteArray((before.substr(3) + "A&").c_str()));

            QVERIFY(XMLNode::parseString((before + "&amp;&#0;" + end).c_str(), nullptr, &results).isEmpty());
            QCOMPARE(int(results.error), int(eXMLErrorBadCharacterReference));
            QCOMPARE(results.nLine, 1);
            // Three characters of start tag, the padding and five of the good entity stand before
            // the bad ampersand, so a padding of 0 gives column 9.
            QCOMPARE(results.nColumn, padding + 9);

            // The same in a comment is no reference.
            QVERIFY(!XMLNode::parseString((before + "<!--&#0;-->" + end).c_str(), nullptr, &results).isEmpty());
        }
    }
}

// Tags are read many characters at a time: an attribute given twice, a nesting too deep
// and the markup that only looks like either are found (or not) wherever they lie among
// those characters, across their bounds included.
// The form that is given the length reads what the plain form reads: the text up to its first
// NUL, wherever that stands (inside a block of the reading, at its edges, in a comment that it
// leaves unclosed, beyond the given length).
void TestXmlParser::textsOfAGivenLengthReadUpToTheirFirstNul()
{
    std::string reply = "<r a='1'>";
    while (reply.size() < 200) {
        reply += "<e x=\"&#65;\" y='2'>t &amp; u</e><!-- c --><f/>";
    }
    reply += "</r>";
    // The second text is cut after 150 characters and goes on in a comment that has no end, so the
    // error found depends on where the NUL falls.
    std::string open = reply.substr(0, 150) + "<!-- no end " + std::string(100, 'c');
    // Puts the error, the position and the written tree into one text, so that a single comparison
    // covers them. An empty node is written as the null marker.
    const auto outcome = [](const XMLNode& node, const XMLResults& results) -> QByteArray {
        return QByteArray::number(int(results.error)) + " " + QByteArray::number(results.nLine) + ":"
            + QByteArray::number(results.nColumn) + " " + QByteArray(written(node, 0).c_str());
    };
    for (const std::string& text : { reply, open }) {
        // Goes one step past the last character. In that last round nothing is replaced, and the
        // whole text is read up to its own terminator.
        for (std::size_t nul = 0; nul <= text.size(); ++nul) {
            std::string cut = text;
            if (nul < text.size()) {
                cut[nul] = '\0';
            }
            XMLResults plain;
            const XMLNode byNul = XMLNode::parseString(cut.c_str(), nullptr, &plain);
            XMLResults given;
            // The length stays that of the whole string and so reaches beyond the NUL. Both forms
            // still have to stop there and agree.
            const XMLNode byLength = XMLNode::parseString(cut.c_str(), cut.size(), nullptr, &given);
            QCOMPARE(outcome(byLength, given), outcome(byNul, plain));
        }
    }
    // The third element e exists because more than 200 characters hold several copies of it.
    XMLResults results;
    QVERIFY(
        XMLNode::parseString(reply.c_str(), reply.size(), nullptr, &results).getChildNode("e", 2).getAttribute("x"));
    QCOMPARE(int(results.error), int(eXMLErrorNone));
    // A length of 0 and a null pointer with a length both count as an empty text, with the same
    // error.
    QVERIFY(XMLNode::parseString(reply.c_str(), 0, nullptr, &results).isEmpty());
    QCOMPARE(int(results.error), int(eXMLErrorEmpty));
    QVERIFY(XMLNode::parseString(nullptr, 5, nullptr, &results).isEmpty());
    QCOMPARE(int(results.error), int(eXMLErrorEmpty));
    // 11 is the exact length of this text; the last argument asks for the first element of that
    // name.
    QCOMPARE(str(XMLNode::parseString("<a><b/></a>", 11, "b").getName()), QByteArray("b"));
}

void TestXmlParser::treeFindingsAtEveryOffset()
{
    // As many levels as the limit allows in total. Placed inside a root, the last of them is one
    // too many.
    std::string deep;
    for (int i = 0; i < XMLNode::MaxDepth; ++i) {
        deep += "<d>";
    }
    std::string deepEnd;
    for (int i = 0; i < XMLNode::MaxDepth; ++i) {
        deepEnd += "</d>";
    }
    for (int padding = 0; padding < 140; ++padding) {
        const std::string before = "<r>" + std::string(static_cast<std::size_t>(padding), 'x');
        // Three characters of root, the padding and the opening bracket come before the name, so
        // the name is at 5 without padding.
        const int column = padding + 5; // the column of the element's name
        XMLResults results;
        QVERIFY(XMLNode::parseString((before + "<a b='1' c=\"x>y\" b='3'/></r>").c_str(), nullptr, &results).isEmpty());
        QCOMPARE(int(results.error), int(eXMLErrorDuplicateAttribute));
        QCOMPARE(results.nColumn, column);

        // The repeated attribute is given with blanks, a line feed and a tab around it. The
        // position is still the element's name, which stands before the line feed.
        QVERIFY(XMLNode::parseString((before + "<a\n b = '1'\tb='2'></a></r>").c_str(), nullptr, &results).isEmpty());
        QCOMPARE(int(results.error), int(eXMLErrorDuplicateAttribute));
        QCOMPARE(results.nColumn, column);

        // The root and 255 more levels are allowed; the next start tag is one too deep.
        QVERIFY(XMLNode::parseString((before + deep + deepEnd + "</r>").c_str(), nullptr, &results).isEmpty());
        QCOMPARE(int(results.error), int(eXMLErrorTooDeep));
        // The start tags have three characters each and the last of them is refused, so its name
        // is MaxDepth - 1 tags further than the first.
        QCOMPARE(results.nColumn, column + 3 * (XMLNode::MaxDepth - 1));

        // Shapes of repeated attributes and of tags in a value, a comment, a section and an
        // instruction. Only a, e and l are elements, which gives the three children counted below.
        const std::string lookalikes = before + "<a b='<c b=\"1\" b=\"2\">' c='/>'/><e/><!-- <f g='1' g='2'> -->"
            + "<![CDATA[<h i='1' i='2'>]]><?pi <j k='1' k='2'>?><l m='1'>t</l ></r>";
        const XMLNode root = XMLNode::parseString(lookalikes.c_str(), nullptr, &results);
        QCOMPARE(int(results.error), int(eXMLErrorNone));
        QCOMPARE(root.nChildNode(), 3);
    }
}

void TestXmlParser::parseReadsElementsTextsAndAttributes()
{
    XMLResults results;
    // The declaration and the comment before the root are read over: the handle returned is the
    // root element, and it has no parent.
    const XMLNode root = XMLNode::parseString(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- note -->\n"
        "<XIMSS respSeq=\"12\"><alert id=\"1\" gmtTime=\"20240131T120000Z\">Line &amp; more &#x41;</alert>"
        "<body> </body><p>a<?pi x?><!-- c -->b</p></XIMSS>",
        nullptr, &results);
    QCOMPARE(int(results.error), int(eXMLErrorNone));
    QCOMPARE(str(root.getName()), QByteArray("XIMSS"));
    QCOMPARE(str(root.getAttribute("respSeq")), QByteArray("12"));
    QVERIFY(root.getParentNode().isEmpty());
    QCOMPARE(root.nChildNode(), 3);

    const XMLNode alert = root.getChildNode(0);
    // Both kinds of reference are decoded: the entity to an ampersand and hexadecimal 41 to the
    // letter A.
    QCOMPARE(str(alert.getText()), QByteArray("Line & more A"));
    QCOMPARE(alert.getParentNode(), root);

    // A text of white space only is data and is kept.
    QCOMPARE(str(root.getChildNode("body").getText()), QByteArray(" "));

    // Comments and processing instructions are dropped; the texts around them stay separate parts.
    const XMLNode p = root.getChildNode("p");
    QCOMPARE(p.nText(), 2);
    QCOMPARE(str(p.getText(0)), QByteArray("a"));
    QCOMPARE(str(p.getText(1)), QByteArray("b"));
    // An index past the last text or below zero gives null and not an empty text.
    QCOMPARE(str(p.getText(2)), QByteArray("<null>"));
    QCOMPARE(str(p.getText(-1)), QByteArray("<null>"));

    // A named first tag is looked for in document order, at any depth.
    const XMLNode body = XMLNode::parseString("<a><x><body>deep</body></x><body>late</body></a>", "body");
    QCOMPARE(str(body.getText()), QByteArray("deep"));
}

void TestXmlParser::attributesKeepInsertionOrder()
{
    XMLNode node = XMLNode::createXMLTopNode("rosterSet");
    QVERIFY(node.addAttribute("id", "41"));
    QVERIFY(node.addAttribute("peer", "a@b"));
    // A null value is accepted and stored as an empty one, as the check of index 2 shows. A null
    // or empty name is refused and adds nothing, so four attributes remain.
    QVERIFY(node.addAttribute("name", nullptr));
    QVERIFY(node.addAttribute("subscription", "both"));
    QVERIFY(!node.addAttribute(nullptr, "x"));
    QVERIFY(!node.addAttribute("", "x"));

    QCOMPARE(node.nAttribute(), 4);
    const QList<QByteArray> expected { "id", "peer", "name", "subscription" };
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(str(node.getAttributeName(i)), expected.at(i));
    }
    QCOMPARE(str(node.getAttributeValue(2)), QByteArray(""));
    QCOMPARE(str(node.getAttributeName(4)), QByteArray("<null>"));
    QCOMPARE(str(node.getAttributeValue(-1)), QByteArray("<null>"));

    // The parser keeps the order of the text too and does not sort: z comes before a.
    const XMLNode parsed = XMLNode::parseString("<m z=\"1\" a=\"2\" id=\"3\"/>");
    QCOMPARE(str(parsed.getAttributeName(0)), QByteArray("z"));
    QCOMPARE(str(parsed.getAttributeName(2)), QByteArray("id"));
}

void TestXmlParser::absentAttributeDiffersFromEmpty()
{
    const XMLNode node = XMLNode::parseString("<x2auth user=\"\" Background=\"yes\"/>");
    // An attribute that is set to nothing is there and reads as an empty text. One that is absent
    // reads as null, and so does a null name.
    QVERIFY(node.isAttributeSet("user"));
    QCOMPARE(str(node.getAttribute("user")), QByteArray(""));
    QVERIFY(!node.isAttributeSet("background")); // names are case-sensitive
    QVERIFY(node.getAttribute("background") == nullptr);
    QVERIFY(node.getAttribute(nullptr) == nullptr);
}

void TestXmlParser::attributesReadInOneWalkAsOneByOne()
{
    XMLNode built = XMLNode::createXMLTopNode("response");
    QVERIFY(built.addAttribute("id", "7"));
    QVERIFY(built.addAttribute("errorText", "first"));
    // The parser refuses a repeated attribute, but the functions that build a tree do not. A
    // look-up then gives the first of the two.
    QVERIFY(built.addAttribute("errorText", "second")); // only a tree built by hand holds this
    const XMLNode parsed = XMLNode::parseString("<response id=\"8\" errorNum=\"\" errorText=\"No such\"/>");
    // Asks out of order and with awkward names: a null, one that differs in case, one given twice
    // and a single letter with which two real names begin.
    const XMLCSTR names[] = { "errorNum", "errorText", "id", nullptr, "ErrorText", "id", "e" };
    constexpr int count = int(std::size(names));
    for (const XMLNode& node : { built, parsed, XMLNode() }) {
        XMLCSTR values[count];
        // Filled beforehand so that a slot left unwritten is noticed. An absent name has to set
        // its slot to null, on the empty node as well.
        std::fill_n(values, count, "stale");
        node.getAttributes(names, values, count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(str(values[i]), str(node.getAttribute(names[i])));
        }
    }
    XMLCSTR values[count];
    built.getAttributes(names, values, count);
    // The indexes follow the list of names: 1 is errorText, 5 the second id and 0 errorNum, which
    // the built node lacks.
    QCOMPARE(str(values[1]), QByteArray("first"));
    QCOMPARE(str(values[5]), QByteArray("7"));
    QCOMPARE(str(values[0]), QByteArray("<null>"));
    parsed.getAttributes(names, values, count);
    QCOMPARE(str(values[0]), QByteArray(""));
    QCOMPARE(str(values[3]), QByteArray("<null>"));
    QCOMPARE(str(values[4]), QByteArray("<null>"));
    XMLCSTR untouched = "stale";
    // With a count of 0 nothing may be written, so the old value has to survive.
    parsed.getAttributes(names, &untouched, 0);
    QCOMPARE(str(untouched), QByteArray("stale"));
}

// Look-ups by name are remembered per element; what they give must follow the element's own
// attributes whatever was asked before, on this element or on others, and after additions.
void TestXmlParser::attributeLookUpsStayRightAcrossElementsAndChanges()
{
    XMLNode built = XMLNode::createXMLTopNode("request");
    QVERIFY(built.addAttribute("a", "1"));
    // Asks for the name before it exists. If the miss were remembered past the addition, the
    // look-up two lines further on would still give null.
    QVERIFY(built.getAttribute("later") == nullptr);
    QCOMPARE(str(built.getAttribute("a")), QByteArray("1"));
    QVERIFY(built.addAttribute("later", "2"));
    QCOMPARE(str(built.getAttribute("later")), QByteArray("2"));
    QVERIFY(built.addAttributeFirst("a", "0")); // the first of a name given twice counts
    QCOMPARE(str(built.getAttribute("a")), QByteArray("0"));
    QVERIFY(built.addAttribute("longerName", "3"));
    QCOMPARE(str(built.getAttribute("longerName")), QByteArray("3"));
    // One character less and one more than a name that was just found, to show that the whole name
    // is compared and its length too.
    QVERIFY(built.getAttribute("longerNam") == nullptr);
    QVERIFY(built.getAttribute("longerNameX") == nullptr);

    // Many attributes, names sharing their first four bytes, asked in every order and twice;
    // three elements read in turn.
    std::string text = "<r>";
    for (int element = 0; element < 3; ++element) {
        text += "<e";
        for (int i = 0; i < 40; ++i) {
            // The value tells both the element and the attribute: element 2 and name39 give 239,
            // so an answer taken from another element is seen at once.
            text += " name" + std::to_string(i) + "=\"" + std::to_string(element * 100 + i) + "\"";
        }
        text += " id='e" + std::to_string(element) + "'/>";
    }
    text += "</r>";
    const XMLNode root = XMLNode::parseString(text.c_str());
    QCOMPARE(root.nChildNode(), 3);
    for (int round = 0; round < 2; ++round) {
        // Goes down in steps of 3 and changes the element at each look-up, so the order of asking
        // matches neither the order in the text nor the element asked last.
        for (int i = 39; i >= 0; i -= 3) {
            for (int element = 0; element < 3; ++element) {
                const XMLNode e = root.getChildNode(element);
                const std::string name = "name" + std::to_string(i);
                QCOMPARE(str(e.getAttribute(name.c_str())), QByteArray::number(element * 100 + i));
                QCOMPARE(str(e.getAttribute("id")), QByteArray("e") + QByteArray::number(element));
                // The four letters that the names share, and three of them, are no attributes.
                // name40 is one past the last that exists.
                QVERIFY(e.getAttribute("name") == nullptr);
                QVERIFY(e.getAttribute("nam") == nullptr);
                QVERIFY(!e.isAttributeSet("name40"));
            }
        }
    }
    // The same element of a tree that is gone and of a new one in its place.
    for (const char* value : { "first", "second" }) {
        // The tree ends with each pass, so the next one may lie at the same address. An answer
        // remembered by address alone would give the first value again.
        const XMLNode parsed = XMLNode::parseString((std::string("<a v='") + value + "'/>").c_str());
        QCOMPARE(str(parsed.getAttribute("v")), QByteArray(value));
    }
}

void TestXmlParser::childrenByIndexAndByName()
{
    const XMLNode root
        = XMLNode::parseString("<r>text<UID>1</UID><index>7</index><UID>2</UID><UID>3</UID>tail<Uid>x</Uid></r>");
    // Texts are not counted as children: there are three UID, one index and one Uid. Names are
    // case-sensitive, so the last is not a UID.
    QCOMPARE(root.nChildNode(), 5);
    QCOMPARE(root.nChildNode("UID"), 3);
    QCOMPARE(root.nChildNode("uid"), 0);
    QCOMPARE(str(root.getChildNode(1).getName()), QByteArray("index"));
    // With a name, the index counts only the children of that name, so 2 is the third UID although
    // other elements stand between.
    QCOMPARE(str(root.getChildNode("UID", 2).getText()), QByteArray("3"));
    QCOMPARE(str(root.getChildNode("UID").getText()), QByteArray("1"));
    QVERIFY(root.getChildNode("UID", 3).isEmpty());
    QVERIFY(root.getChildNode(5).isEmpty());
    // A negative index, one past the end and a null name all give the empty node.
    QVERIFY(root.getChildNode(-1).isEmpty());
    QVERIFY(root.getChildNode("UID", -1).isEmpty());
    QVERIFY(root.getChildNode(nullptr, 0).isEmpty());
    QCOMPARE(str(root.getChildNode("Uid").getText()), QByteArray("x"));
}

void TestXmlParser::childWalkStaysRightAcrossParentsAndChanges()
{
    // Build two lists and walk them interleaved, forwards, backwards and by name,
    // with appends in between: every answer must match a plain walk.
    XMLNode top = XMLNode::createXMLTopNode("top");
    XMLNode left = top.addChild("left");
    XMLNode right = top.addChild("right");
    for (int i = 0; i < 50; ++i) {
        // Even and odd names alternate, and the text is the running number. The other list has
        // numbers from 100, so the two cannot be mixed up unnoticed.
        left.addChild(i % 2 ? "odd" : "even").addText(std::to_string(i).c_str());
        right.addChild("item").addText(std::to_string(100 + i).c_str());
    }
    QCOMPARE(left.nChildNode(), 50);
    QCOMPARE(left.nChildNode("odd"), 25);
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(str(left.getChildNode(i).getText()), QByteArray::number(i));
        // Changing the parent between two neighbouring steps shows whether a remembered position
        // is tied to its own list.
        QCOMPARE(str(right.getChildNode(i).getText()), QByteArray::number(100 + i));
        if (i < 25) {
            // The odd children hold 1, 3, 5 and so on: number i among them holds 2 * i + 1, and
            // number i among the even ones 2 * i.
            QCOMPARE(str(left.getChildNode("odd", i).getText()), QByteArray::number(2 * i + 1));
            QCOMPARE(str(left.getChildNode("even", i).getText()), QByteArray::number(2 * i));
        }
    }
    for (int i = 49; i >= 0; --i) {
        QCOMPARE(str(left.getChildNode(i).getText()), QByteArray::number(i));
    }
    // Appended after the walks have run, so that counts and positions remembered from them would
    // now be out of date. The new child is the 51st of all and the 26th odd one.
    left.addChild("odd").addText("tail");
    QCOMPARE(left.nChildNode(), 51);
    QCOMPARE(left.nChildNode("odd"), 26);
    QCOMPARE(str(left.getChildNode(50).getText()), QByteArray("tail"));
    QCOMPARE(str(left.getChildNode("odd", 25).getText()), QByteArray("tail"));

    // A new tree whose nodes may reuse freed addresses does not inherit answers of an old one.
    for (int round = 0; round < 20; ++round) {
        XMLNode fresh = XMLNode::parseString(round % 2 ? "<a><b>1</b><b>2</b></a>" : "<a><c>9</c></a>");
        // The trees of two rounds in turn differ in the number of children, so a count or child
        // left over from the round before gives a wrong answer.
        QCOMPARE(fresh.nChildNode(), round % 2 ? 2 : 1);
        QCOMPARE(str(fresh.getChildNode(0).getText()), round % 2 ? QByteArray("1") : QByteArray("9"));
        QCOMPARE(fresh.getChildNode(1).isEmpty(), round % 2 == 0);
    }
}

// Look-ups by name on more elements than a thread keeps lists for, names alike in their
// first bytes, repeated names, other content between the children, and children added
// after a look-up: every answer must match a plain search.
void TestXmlParser::childrenByNameStayRightAcrossManyParentsAndAppends()
{
    // Many of the names are beginnings of one another or share their first letters, so comparing a
    // few bytes is not enough to tell them apart.
    const char* const names[] = { "a", "ab", "abc", "abcd", "abcde", "Message-ID", "Message-Count", "Mess", "Messa",
        "E-To", "E-From", "E-Cc", "Bcc" };
    XMLNode top = XMLNode::createXMLTopNode("top");
    std::vector<XMLNode> parents;
    for (int p = 0; p < 7; ++p) {
        parents.push_back(top.addChild("parent"));
    }
    // A plain search of the first child named @p name, as its index among the children.
    const auto plainIndex = [](const XMLNode& parent, const char* name) {
        for (int i = 0; i < parent.nChildNode(); ++i) {
            if (std::strcmp(parent.getChildNode(i).getName(), name) == 0) {
                return i;
            }
        }
        return -1;
    };
    const auto check = [&](int round) {
        for (const char* name : names) {
            for (std::size_t p = 0; p < parents.size(); ++p) {
                // Changes the order of the parents with the round. Steps of 3 among 7 still reach
                // each parent once; round 0 takes 0, 3, 6, 2, 5, 1, 4.
                const XMLNode& parent = parents[(p * 3 + static_cast<std::size_t>(round)) % parents.size()];
                const int index = plainIndex(parent, name);
                const XMLNode found = parent.getChildNode(name);
                if (index < 0) {
                    QVERIFY2(found.isEmpty(), name);
                } else {
                    QVERIFY2(found == parent.getChildNode(index), name);
                }
            }
        }
    };
    // All parents are still without children, so every answer is a miss. The children added
    // afterwards must be found in spite of that.
    check(0);
    for (int round = 1; round <= 12; ++round) {
        for (std::size_t p = 0; p < parents.size(); ++p) {
            // Each parent gets a name (some again, some new to it) and text between children.
            const char* name = names[(static_cast<std::size_t>(round) * 5 + p * 7) % (sizeof names / sizeof *names)];
            parents[p].addChild(name).addText(std::to_string(round).c_str());
            if ((round + static_cast<int>(p)) % 3 == 0) {
                parents[p].addText(" ");
            }
        }
        check(round);
    }
    // A parsed tree with texts, CDATA and comments between the children.
    const XMLNode parsed = XMLNode::parseString(
        "<r> <Mess>1</Mess><!-- c --><Message-ID>2</Message-ID><![CDATA[x]]><Message-ID>3</Message-ID>"
        "<Messa>4</Messa>\n<ab>5</ab><a>6</a></r>");
    QCOMPARE(str(parsed.getChildNode("Message-ID").getText()), QByteArray("2"));
    QCOMPARE(str(parsed.getChildNode("Messa").getText()), QByteArray("4"));
    QCOMPARE(str(parsed.getChildNode("Mess").getText()), QByteArray("1"));
    QCOMPARE(str(parsed.getChildNode("a").getText()), QByteArray("6"));
    QCOMPARE(str(parsed.getChildNode("ab").getText()), QByteArray("5"));
    // A beginning of an existing name, a longer one and the empty name must all miss.
    QVERIFY(parsed.getChildNode("Message").isEmpty());
    QVERIFY(parsed.getChildNode("Message-IDs").isEmpty());
    QVERIFY(parsed.getChildNode("").isEmpty());
}

void TestXmlParser::concurrentReadersOfOneTree()
{
    std::string text = "<XIMSS>";
    // Number and subject are made from the same index, so the walk can check that a child belongs
    // to the report it was asked for.
    for (int i = 0; i < 2000; ++i) {
        text += "<folderReport UID=\"" + std::to_string(i) + "\"><Subject>s" + std::to_string(i)
            + "</Subject></folderReport>";
    }
    text += "</XIMSS>";
    const XMLNode root = XMLNode::parseString(text.c_str());

    // The handle is captured by value, and the copies refer to the same tree. The threads only
    // read; a wrong subject ends the walk with -1, and the comparison is left to the thread of the
    // test.
    auto walk = [root](int) {
        long sum = 0;
        for (int i = 0; i < root.nChildNode(); ++i) {
            const XMLNode report = root.getChildNode(i);
            sum += std::strtol(report.getAttribute("UID"), nullptr, 10);
            if (std::string(report.getChildNode("Subject").getText()) != "s" + std::to_string(i)) {
                return -1L;
            }
        }
        return sum;
    };
    const QList<long> sums = ThreadTest::onThreads(8, std::function<long(int)>(walk));
    for (long sum : sums) {
        // The numbers 0 to 1999 add up to 1999000. A skipped or repeated child changes the sum.
        QCOMPARE(sum, 1999L * 2000L / 2);
    }
}

void TestXmlParser::handlesShareOneTree()
{
    XMLNode top = XMLNode::createXMLTopNode("presenceSet");
    // Copying a node copies the handle and not the tree, so changes made through one handle are
    // seen through the other.
    XMLNode copy = top;
    copy.addAttribute("id", "5");
    XMLNode child = copy.addChild("presence");
    XMLNode childAgain = top.getChildNode("presence");
    childAgain.addText("online");

    QCOMPARE(copy, top);
    // Two look-ups of one element give equal handles, and the text added through one of them is
    // read through the other.
    QCOMPARE(childAgain, child);
    QCOMPARE(written(top, 0), std::string("<presenceSet id=\"5\"><presence>online</presence></presenceSet>"));
    QCOMPARE(str(child.getText()), QByteArray("online"));
}

void TestXmlParser::treeLivesWhileAnyHandleLives()
{
    XMLNode report;
    // A bare pointer into the tree, which is good as long as some handle holds that tree. Here
    // report does so after the block.
    XMLCSTR subject = nullptr;
    {
        const XMLNode package
            = XMLNode::parseString("<XIMSS><folderReport UID=\"4\"><Subject>Hi</Subject></folderReport></XIMSS>");
        report = package.getChildNode(0);
        subject = report.getChildNode("Subject").getText();
    }
    // The package handle is gone; the child handle keeps the whole tree.
    QCOMPARE(str(report.getAttribute("UID")), QByteArray("4"));
    QCOMPARE(QByteArray(subject), QByteArray("Hi"));
    QCOMPARE(str(report.getParentNode().getName()), QByteArray("XIMSS"));
}

void TestXmlParser::newTopNodesStartEmpty()
{
    // A tree that no handle refers to any more is built anew for the next top node: nothing of
    // the old one shows, cached child positions included; a tree still held is left alone.
    XMLNode held;
    for (int round = 0; round < 3; ++round) {
        {
            XMLNode first = XMLNode::createXMLTopNode("folderReport");
            first.addAttribute("UID", "7");
            // Fills the tree well beyond a single element and then asks for its last child, so
            // that there are old contents and remembered positions which could show up in the next
            // tree.
            for (int i = 0; i < 40; ++i) {
                first.addChild("item").addText("some text to fill the tree's page");
            }
            QCOMPARE(first.nChildNode("item"), 40);
            QVERIFY(!first.getChildNode(39).isEmpty());
        }
        XMLNode next = XMLNode::createXMLTopNode("noop");
        next.addAttribute("id", "1");
        QCOMPARE(written(next, 0), std::string("<noop id=\"1\"/>"));
        QCOMPARE(next.nChildNode(), 0);
        QCOMPARE(next.nChildNode("item"), 0);
        // The old tree had a child at this index, the new one has none.
        QVERIFY(next.getChildNode(39).isEmpty());
        QVERIFY(next.getParentNode().isEmpty());
        // Also completes the tree that round 0 keeps, which is why the held text has an item in
        // it.
        next.addChild("item");
        QCOMPARE(next.nChildNode("item"), 1);
        if (round == 0) {
            // From now on this tree has a second handle when the round ends. The later rounds must
            // take another one and leave it unchanged.
            held = next;
        }
        // The held tree of the first round stays as it was.
        QCOMPARE(written(held, 0), std::string("<noop id=\"1\"><item/></noop>"));
    }
    XMLNode other = XMLNode::createXMLTopNode("bye");
    QVERIFY(other != held);
    QCOMPARE(written(held, 0), std::string("<noop id=\"1\"><item/></noop>"));
    QCOMPARE(written(other, 0), std::string("<bye/>"));
}

void TestXmlParser::bareTopNodesServeTheNextOneUnderItsName()
{
    // A bare top node that nobody holds is the next top node, under the new name (shorter,
    // longer, the same), with nothing of what came before; a declaration is never taken for an
    // element nor the other way round; a node still held is left as it is.
    for (const char* name : { "noop", "x", "folderReportWithALongName", "noop", "noop" }) {
        // The handle ends with each pass, so the next pass may get the same node. The names change
        // in length both ways and end with a repeat.
        const XMLNode node = XMLNode::createXMLTopNode(name);
        QCOMPARE(written(node, 0), "<" + std::string(name) + "/>");
        QCOMPARE(node.nAttribute(), 0);
        QVERIFY(!node.hasContent());
    }
    {
        // This declaration carries an attribute when it is dropped. The bare one that follows must
        // not show it.
        XMLNode declaration = XMLNode::createXMLTopNode("xml", true);
        declaration.addAttribute("version", "1.0");
        QCOMPARE(written(declaration, 0), std::string("<?xml version=\"1.0\"?>"));
    }
    {
        const XMLNode bareDeclaration = XMLNode::createXMLTopNode("xml", true);
        QCOMPARE(written(bareDeclaration, 0), std::string("<?xml?>"));
    }
    // An element may be called xml as well. It follows a dropped declaration of the same name and
    // still has to be written as an element.
    XMLNode element = XMLNode::createXMLTopNode("xml");
    element.addChild("b");
    QCOMPARE(written(element, 0), std::string("<xml><b/></xml>"));
    const XMLNode held = XMLNode::createXMLTopNode("keep");
    // Releases a tree with a child while the bare node next to it stays held. The new top node
    // must be neither of them in content.
    element = XMLNode();
    const XMLNode other = XMLNode::createXMLTopNode("other");
    QVERIFY(other != held);
    QCOMPARE(written(held, 0), std::string("<keep/>"));
    QCOMPARE(written(other, 0), std::string("<other/>"));
}

void TestXmlParser::attributesGoFirstOnRequest()
{
    XMLNode node = XMLNode::createXMLTopNode("a");
    node.addChild("c");
    QVERIFY(node.addAttribute("x", "1"));
    // Goes before x, and the next call goes before this one, so the last attribute put first is
    // written first. A child that is already there does not matter.
    QVERIFY(node.addAttributeFirst("id", "7&"));
    QVERIFY(node.addAttributeFirst("first", nullptr));
    QCOMPARE(written(node, 0), std::string("<a first=\"\" id=\"7&amp;\" x=\"1\"><c/></a>"));
    QVERIFY(!node.addAttributeFirst(nullptr, "v"));
    QVERIFY(!node.addAttributeFirst("", "v"));
    QVERIFY(!XMLNode().addAttributeFirst("id", "1"));
}

void TestXmlParser::deepCopyIsIndependent()
{
    XMLNode package = XMLNode::parseString("<XIMSS><prefs id=\"2\"><a>1</a></prefs></XIMSS>");
    XMLNode original = package.getChildNode("prefs");
    // Unlike an assignment this makes a second tree, whose top is the copied element and has no
    // parent.
    XMLNode copy = original.deepCopy();

    QVERIFY(copy != original);
    QVERIFY(copy.getParentNode().isEmpty());
    // Both sides are changed after the copy: the attribute may show only in the copy and the new
    // child only in the original.
    copy.addAttribute("copied", "yes");
    original.addChild("b");
    QCOMPARE(written(copy, 0), std::string("<prefs id=\"2\" copied=\"yes\"><a>1</a></prefs>"));
    QCOMPARE(written(original, 0), std::string("<prefs id=\"2\"><a>1</a><b/></prefs>"));

    package = XMLNode();
    // No handle to the source is left after this. The text read next has to belong to the copy.
    original = XMLNode();
    QCOMPARE(str(copy.getChildNode("a").getText()), QByteArray("1"));
    QVERIFY(XMLNode().deepCopy().isEmpty());
}

void TestXmlParser::addChildCopiesForeignNode()
{
    XMLNode request = XMLNode::createXMLTopNode("prefsStore");
    request.addAttribute("id", "8");
    XMLNode value = XMLNode::parseString("<WorkDays><day>Mon</day></WorkDays>");
    // Adding an existing node puts a copy of it into the tree and gives back the handle of that
    // copy, not of the source.
    XMLNode added = request.addChild(value);
    QCOMPARE(str(added.getName()), QByteArray("WorkDays"));
    QCOMPARE(added.getParentNode(), request);

    value.addAttribute("late", "1"); // the source stays its own tree
    added.addAttribute("kept", "1");
    QCOMPARE(written(request, 0),
        std::string("<prefsStore id=\"8\"><WorkDays kept=\"1\"><day>Mon</day></WorkDays></prefsStore>"));
    QCOMPARE(written(value, 0), std::string("<WorkDays late=\"1\"><day>Mon</day></WorkDays>"));

    // Copying a node under itself copies it as it was.
    XMLNode self = request.addChild(request);
    QCOMPARE(str(self.getChildNode(0).getName()), QByteArray("WorkDays"));
    // WorkDays and the copy of the request itself. The copy holds only what was there before the
    // call, so it does not contain itself.
    QCOMPARE(request.nChildNode(), 2);
    QVERIFY(request.addChild(XMLNode()).isEmpty());
}

void TestXmlParser::hasContent_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("content");
    // Content means child elements, texts and sections. Attributes and comments do not count,
    // while a text of white space does.
    QTest::newRow("bare") << QByteArray("<a/>") << false;
    QTest::newRow("attributes only") << QByteArray("<a x=\"1\" y=\"\"/>") << false;
    QTest::newRow("comment only") << QByteArray("<a><!-- c --></a>") << false;
    QTest::newRow("text") << QByteArray("<a>t</a>") << true;
    QTest::newRow("white space") << QByteArray("<a> </a>") << true;
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[x]]></a>") << true;
    QTest::newRow("child") << QByteArray("<a><b/></a>") << true;
}

void TestXmlParser::hasContent()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, content);
    const XMLNode parsed = XMLNode::parseString(xml.constData());
    QVERIFY(!parsed.isEmpty());
    QCOMPARE(parsed.hasContent(), content);
    // The quick question has to agree with the two counts it stands for.
    QCOMPARE(parsed.hasContent(), parsed.nChildNode() > 0 || parsed.nText() > 0);

    // Built elements: an attribute is no content, a child or a text is.
    XMLNode built = XMLNode::createXMLTopNode("r");
    built.addAttribute("id", "1");
    QVERIFY(!built.hasContent());
    QVERIFY(built.addChild("c").addText("t"));
    QVERIFY(built.hasContent());
    XMLNode text = XMLNode::createXMLTopNode("r");
    QVERIFY(text.addText(""));
    // Whether an empty text counts is not fixed here, only that both answers agree.
    QCOMPARE(text.hasContent(), text.nText() > 0);
    QVERIFY(!XMLNode().hasContent());
}

void TestXmlParser::emptyNodeIsInert()
{
    // The empty node can be asked and changed without harm: questions give null, 0 or another
    // empty node, and additions report failure.
    XMLNode empty = XMLNode::emptyNode();
    QVERIFY(empty.isEmpty());
    QVERIFY(empty.getName() == nullptr);
    QVERIFY(empty.getText() == nullptr);
    QCOMPARE(empty.nText(), 0);
    QCOMPARE(empty.nChildNode(), 0);
    QCOMPARE(empty.nChildNode("a"), 0);
    QCOMPARE(empty.nAttribute(), 0);
    QVERIFY(empty.getChildNode(0).isEmpty());
    QVERIFY(empty.getChildNode("a").isEmpty());
    QVERIFY(empty.getParentNode().isEmpty());
    QVERIFY(!empty.addAttribute("a", "b"));
    QVERIFY(!empty.addText("t"));
    QVERIFY(empty.addChild("c").isEmpty());
    // Starts at another value to show that a failed write sets the size to 0.
    int size = 12;
    QVERIFY(empty.createXMLString(0, &size) == nullptr);
    QCOMPARE(size, 0);
    XMLNode::freeXMLString(nullptr);
    // An element needs a name, so a null or empty one gives the empty node instead of a tree.
    QVERIFY(XMLNode::createXMLTopNode("").isEmpty());
    QVERIFY(XMLNode::createXMLTopNode(nullptr).isEmpty());
    QVERIFY(!XMLNode::createXMLTopNode("xml", true).addText("no text in a declaration"));
}

void TestXmlParser::utf8RoundTrip()
{
    // The letters take two, three and four bytes in UTF-8. They are written as they are and not as
    // references.
    const QString subject = QStringLiteral("Привет, мир — ✓ 😀");
    const QByteArray utf8 = subject.toUtf8();
    XMLNode node = XMLNode::createXMLTopNode("sendIM");
    node.addAttribute("peer", utf8.constData());
    node.addText(utf8.constData());

    const std::string text = written(node, 0);
    QCOMPARE(QByteArray::fromStdString(text), "<sendIM peer=\"" + utf8 + "\">" + utf8 + "</sendIM>");

    const XMLNode parsed = XMLNode::parseString(text.c_str());
    QCOMPARE(QString::fromUtf8(parsed.getAttribute("peer")), subject);
    QCOMPARE(QString::fromUtf8(parsed.getText()), subject);

    // Character references become UTF-8.
    QCOMPARE(QString::fromUtf8(XMLNode::parseString("<a>&#1055;&#x1F600;</a>").getText()), QStringLiteral("П😀"));
}

void TestXmlParser::legalReferencesAndLookalikesStillParse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("value");

    // These three are the only characters below the blank that XML 1.0 allows.
    QTest::newRow("tab, line feed, carriage return") << QByteArray("<a>&#9;&#10;&#13;</a>") << QStringLiteral("\t\n\r");
    // The highest legal number; one more is refused among the parse errors.
    QTest::newRow("last code point") << QByteArray("<a>&#x10FFFF;</a>") << QString::fromUcs4(U"\U0010FFFF");
    QTest::newRow("leading zeros") << QByteArray("<a>&#0065;</a>") << QStringLiteral("A");
    QTest::newRow("NUL reference inside CDATA is text")
        << QByteArray("<a><![CDATA[&#0;]]></a>") << QStringLiteral("&#0;");
    QTest::newRow("NUL reference inside a comment") << QByteArray("<a><!-- &#0; -->x</a>") << QStringLiteral("x");
    QTest::newRow("quote of the other kind inside a value")
        << QByteArray("<a b='\"&#65;'>&#66;</a>") << QStringLiteral("B");
    // Decoding happens once: the entity becomes an ampersand, and what then looks like a reference
    // stays text.
    QTest::newRow("escaped ampersand before a hash") << QByteArray("<a>&amp;#0;</a>") << QStringLiteral("&#0;");
    QTest::newRow("hashes without an ampersand")
        << QByteArray("<a b='#1' c=\"&#35;#\">#&#35;#</a>") << QStringLiteral("###");
    // An ampersand that starts no entity is kept as it stands, and the reference right after it is
    // still decoded.
    QTest::newRow("ampersand before a reference") << QByteArray("<a>&&#65;</a>") << QStringLiteral("&A");
}

void TestXmlParser::legalReferencesAndLookalikesStillParse()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, value);

    XMLResults results;
    const XMLNode node = XMLNode::parseString(text.constData(), nullptr, &results);
    QCOMPARE(int(results.error), int(eXMLErrorNone));
    QCOMPARE(QString::fromUtf8(node.getText()), value);
}

void TestXmlParser::whiteSpaceAndLineBreaksSurviveARoundTrip_data()
{
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("written");

    // XML readers turn a raw tab or line feed in an attribute into a blank, so these are written
    // as references and come back unchanged.
    QTest::newRow("password with a tab") << QByteArray("pa\tss") << QByteArray("x")
                                         << QByteArray("<a b=\"pa&#9;ss\">x</a>");
    QTest::newRow("line feed in an attribute")
        << QByteArray("x\ny") << QByteArray("x") << QByteArray("<a b=\"x&#10;y\">x</a>");
    // In text a line feed is kept as it is, while a carriage return is written as a reference,
    // because readers turn raw line ends into a single line feed.
    QTest::newRow("carriage returns") << QByteArray("\r\n") << QByteArray("1\r\n2\r")
                                      << QByteArray("<a b=\"&#13;&#10;\">1&#13;\n2&#13;</a>");
    // Blanks need no reference, and neither does a tab in text.
    QTest::newRow("blank text") << QByteArray("  ") << QByteArray(" \t ") << QByteArray("<a b=\"  \"> \t </a>");
    QTest::newRow("ordinary value unchanged") << QByteArray("a&b<'\"") << QByteArray("text > more")
                                              << QByteArray("<a b=\"a&amp;b&lt;&apos;&quot;\">text &gt; more</a>");
}

void TestXmlParser::whiteSpaceAndLineBreaksSurviveARoundTrip()
{
    QFETCH(QByteArray, attribute);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, written);

    XMLNode node = XMLNode::createXMLTopNode("a");
    node.addAttribute("b", attribute.constData());
    node.addText(text.constData());
    // The fetched column is a local variable of the same name, so the function has to be called
    // with its scope.
    const std::string out = ::written(node, 0);
    QCOMPARE(QByteArray::fromStdString(out), written);

    const XMLNode parsed = XMLNode::parseString(out.c_str());
    QCOMPARE(QByteArray(parsed.getAttribute("b")), attribute);
    QCOMPARE(QByteArray(parsed.getText()), text);
    // Writing the parsed tree again gives the same bytes, so repeated round trips do not change
    // the text further.
    QCOMPARE(::written(parsed, 0), out);
}

void TestXmlParser::indentedFormLeavesOutBlankTextBetweenElements()
{
    const XMLNode parsed = XMLNode::parseString("<r> <a/>\n <b>x</b> </r>");
    // One blank text stands before a, one between the elements and one after b; the middle one has
    // index 1.
    QCOMPARE(parsed.nText(), 3);
    QCOMPARE(QByteArray(parsed.getText(1)), QByteArray("\n "));
    // The unformatted writer keeps the document's blanks ...
    QCOMPARE(written(parsed, 0), std::string("<r> <a/>\n <b>x</b> </r>"));
    // ... the indented one puts its own in their place.
    QCOMPARE(written(parsed, 1), std::string("<r>\n\t<a/>\n\t<b>x</b>\n</r>\n"));
}

namespace {
// The two outer elements count as levels too, so the innermost element is at level depth + 2.
std::string nested(int depth)
{
    std::string text = "<XIMSS><features id=\"1\">";
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text + "</features></XIMSS>";
}
} // namespace

void TestXmlParser::markupThatOnlyLooksWrongParses_data()
{
    QTest::addColumn<QByteArray>("text");

    // What looks like a repeated attribute or a deep nesting, but is text, a comment, a
    // section, a value or a different name, is no error.
    std::string deepInSections = "<a>";
    std::string deepInComment = "<a><!--";
    for (int i = 0; i < XMLNode::MaxDepth + 10; ++i) {
        // More tags than the limit allows, but inside sections or a comment, where they open
        // nothing.
        deepInSections += "<![CDATA[<b>]]>";
        deepInComment += "<b>";
    }
    deepInSections += "</a>";
    deepInComment += "--></a>";
    std::string deepSiblings = "<a>";
    for (int i = 0; i < XMLNode::MaxDepth + 10; ++i) {
        // Many start tags that are closed again. The nesting has to be counted down at each end
        // tag, or the siblings would reach the limit.
        deepSiblings += "<b x=\"1\"><c/></b>";
    }
    deepSiblings += "</a>";

    QTest::newRow("names that are prefixes of each other") << QByteArray("<a b=\"1\" bb=\"2\" b2=\"3\"/>");
    QTest::newRow("the same name on two elements") << QByteArray("<a b=\"1\"><c b=\"2\"/><c b=\"3\"/></a>");
    // The values hold complete attributes, quotes of the other kind and the end of a tag. None of
    // it may end the value or count as a second b.
    QTest::newRow("a repeated name inside a value") << QByteArray("<a b=\"b=&quot;2&quot; b='3' />\" c='b=\"4\" >'/>");
    QTest::newRow("a repeated name in a comment") << QByteArray("<a><!-- <b x=\"1\" x=\"2\"> --></a>");
    QTest::newRow("a repeated name in a section") << QByteArray("<a><![CDATA[<b x=\"1\" x=\"2\">]]></a>");
    QTest::newRow("a repeated name in a processing instruction") << QByteArray("<a><?pi x=\"1\" x=\"2\"?></a>");
    // Blanks, a tab and line ends are allowed on both sides of the equals sign and before the end
    // of the tag.
    QTest::newRow("blanks and line breaks around the equals sign") << QByteArray("<a\n b = \"1\"\tc\r\n=\n'2' />");
    QTest::newRow("document type with an internal subset")
        << QByteArray("<!DOCTYPE a [<!ELEMENT a ANY><!ATTLIST a b CDATA #IMPLIED>]><a b=\"1\"/>");
    QTest::newRow("angle brackets and slashes in values") << QByteArray("<a b=\"x>/y\" c='</a>'>t</a>");
    QTest::newRow("end tag with a blank") << QByteArray("<a><b></b ></a >");
    // The document type is one more place where a bad reference is not live. The one in the text
    // is good.
    QTest::newRow("bad references inside sections are none")
        << QByteArray("<!DOCTYPE a [<!ENTITY e \"&#0;\">]><a><!-- &#0; --><![CDATA[&#xD800;]]><?pi &#1;?>&#65;</a>");
    QTest::newRow("tags inside sections never nest") << QByteArray(deepInSections.c_str());
    QTest::newRow("tags inside a comment never nest") << QByteArray(deepInComment.c_str());
    QTest::newRow("many siblings at one level") << QByteArray(deepSiblings.c_str());
}

void TestXmlParser::markupThatOnlyLooksWrongParses()
{
    QFETCH(QByteArray, text);
    XMLResults results;
    const XMLNode root = XMLNode::parseString(text.constData(), nullptr, &results);
    QCOMPARE(int(results.error), int(eXMLErrorNone));
    QVERIFY(!root.isEmpty());
}

void TestXmlParser::nestingUpToTheLimitParses()
{
    XMLResults results;
    // With the two outer elements this is exactly the limit; the next call has one level more.
    const XMLNode root = XMLNode::parseString(nested(XMLNode::MaxDepth - 2).c_str(), nullptr, &results);
    QCOMPARE(int(results.error), int(eXMLErrorNone));
    QVERIFY(!root.isEmpty());

    const XMLNode tooDeep = XMLNode::parseString(nested(XMLNode::MaxDepth - 1).c_str(), nullptr, &results);
    QVERIFY(tooDeep.isEmpty());
    QCOMPARE(int(results.error), int(eXMLErrorTooDeep));
    QCOMPARE(results.nLine, 1);
    // The position is that of the name of the first element too deep.
    QCOMPARE(results.nColumn, int(std::strlen("<XIMSS><features id=\"1\">")) + 3 * (XMLNode::MaxDepth - 2) + 2);
}

// A large reply is checked beside its parse: the findings, their order and their positions
// are those of a small one.
void TestXmlParser::largeRepliesGetTheSameFindings_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("error");
    // Counts from 0 within the tail. -1 means that the position is not checked.
    QTest::addColumn<int>("offset");
    std::string deep;
    for (int i = 0; i < XMLNode::MaxDepth; ++i) {
        deep += "<d>";
    }
    for (int i = 0; i < XMLNode::MaxDepth; ++i) {
        deep += "</d>";
    }
    QTest::newRow("well formed") << QByteArray("<b x=\"1\" y='2'>t</b>") << int(eXMLErrorNone) << 0;
    QTest::newRow("bad reference") << QByteArray("<b>&#0;</b>") << int(eXMLErrorBadCharacterReference) << 3;
    // The wrong end tag comes first in the text, but the bad reference after it is reported, at 3
    // + 4 + 3 = 10.
    QTest::newRow("bad reference after the parser's own error")
        << QByteArray("<b></c><b>&#xD800;</b>") << int(eXMLErrorBadCharacterReference) << 10;
    QTest::newRow("the parser's own error") << QByteArray("<b></c>") << int(eXMLErrorMismatchedEndTag) << -1;
    QTest::newRow("duplicate attribute") << QByteArray("<b x=\"1\" x=\"2\"/>") << int(eXMLErrorDuplicateAttribute) << 1;
    QTest::newRow("too deep") << QByteArray(deep.c_str()) << int(eXMLErrorTooDeep)
                              << int(3 * (XMLNode::MaxDepth - 1)) + 1;
}

void TestXmlParser::largeRepliesGetTheSameFindings()
{
    QFETCH(QByteArray, tail);
    QFETCH(int, error);
    QFETCH(int, offset);
    QByteArray text = "<r>";
    while (text.size() < 600 * 1024) {
        // The filler holds bad references and an open tag in a comment and a section, so a check
        // that does not skip these would report far too early.
        text += "<a n=\"1\" m='x &amp; y'>text &lt;</a><!-- &#0; --><![CDATA[&#1; <a>]]>";
    }
    const int prefix = text.size();
    text += tail + "</r>";
    XMLResults results;
    const XMLNode root = XMLNode::parseString(text.constData(), nullptr, &results);
    QCOMPARE(int(results.error), error);
    QCOMPARE(root.isEmpty(), error != eXMLErrorNone);
    if (offset >= 0 && error != eXMLErrorNone) {
        QCOMPARE(results.nLine, 1);
        // The text is a single line; one is added because columns count from 1.
        QCOMPARE(results.nColumn, prefix + offset + 1);
    }
}

// Each check that the parse adds to XML's own refuses its hostile shape at one point, whatever
// stands before it: nothing, a reference that a comment makes harmless, or a large reply with
// or without such comments. Where two findings meet, the same one wins everywhere.
void TestXmlParser::everyCheckRefusesItsShapeAtTheSamePointInEveryText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("column");

    const auto repeated = [](const char* piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    };
    const std::string opens = repeated("<d>", XMLNode::MaxDepth);
    const std::string closes = repeated("</d>", XMLNode::MaxDepth);
    // One level less than above. Together with the root this just reaches the limit.
    const std::string limitOpens = repeated("<d>", XMLNode::MaxDepth - 1);
    const std::string limitCloses = repeated("</d>", XMLNode::MaxDepth - 1);
    // The root is the first level: the last of these start tags is one too deep.
    const int tooDeepAt = 3 * (XMLNode::MaxDepth - 1) + 1;
    struct Shape
    {
        const char* name;
        std::string body; // inside the root, after what stands before it
        XMLError error;
        int offset; // of the finding in the body
    };
    // The shapes also fix which of two findings wins. A bad reference goes before the parser's own
    // errors and before a repeated attribute, even when it stands later. The parser's own error
    // goes before a repeated attribute. Between a repeated attribute and too deep a nesting, the
    // earlier one in the text is reported.
    const Shape shapes[] = {
        { "nesting one level too deep", opens + closes, eXMLErrorTooDeep, tooDeepAt },
        { "an empty element one level too deep", limitOpens + "<e x='1'/>" + limitCloses, eXMLErrorTooDeep, tooDeepAt },
        { "nesting at the limit, closed", limitOpens + limitCloses, eXMLErrorNone, 0 },
        { "attribute given twice", "<b x=\"1\" x=\"2\"/>", eXMLErrorDuplicateAttribute, 1 },
        { "attribute given twice after blanks and a quote in a value", "<b  x = 'a\"b'\t x=\"2\"></b>",
            eXMLErrorDuplicateAttribute, 1 },
        { "bad reference in text", "<b>&#0;</b>", eXMLErrorBadCharacterReference, 3 },
        { "bad reference in a value", "<b x=\"&#xD800;\"/>", eXMLErrorBadCharacterReference, 6 },
        { "bad reference after the parser's own error", "<b></c><b>&#1;</b>", eXMLErrorBadCharacterReference, 10 },
        { "bad reference after an attribute given twice", "<b x='1' x='2'/><c>&#0;</c>", eXMLErrorBadCharacterReference,
            19 },
        { "the parser's own error before an attribute given twice", "<b x='1' x='2'></c>", eXMLErrorMismatchedEndTag,
            17 },
        { "an element outside the root before an attribute given twice", "</r><e/><r b='1' b='2'>",
            eXMLErrorOutsideRoot, 5 },
        { "nesting too deep before an attribute given twice", opens + "<b x='1' x='2'/>" + closes, eXMLErrorTooDeep,
            tooDeepAt },
        { "an attribute given twice before nesting too deep", "<b x='1' x='2'/>" + opens + closes,
            eXMLErrorDuplicateAttribute, 1 },
        { "lookalikes in comments, sections, instructions and values",
            "<!-- <b x='1' x='2'> &#0; --><![CDATA[&#1;<c>]]><?pi &#2;?><b x='x=\"1\"' y='x=2 <c x=\"\" x=\"\">'/>",
            eXMLErrorNone, 0 },
    };

    std::string large;
    // Made large enough to be handled like a big reply, once without and once with bad references
    // in comments. The finding may differ in column only.
    while (large.size() < 300 * 1024) {
        large += "<a n=\"1\" m='x &amp; y'>text &lt;</a>";
    }
    std::string largeWithComments;
    while (largeWithComments.size() < 300 * 1024) {
        largeWithComments += "<a n=\"1\" m='x &amp; y'>text &lt;</a><!-- &#0; -->";
    }
    const std::pair<const char*, std::string> befores[] = {
        { "alone", "" },
        { "after a bad reference in a comment", "<!-- &#0; -->" },
        { "in a large reply", large },
        { "in a large reply with bad references in comments", largeWithComments },
    };
    for (const Shape& shape : shapes) {
        for (const auto& [where, before] : befores) {
            const std::string text = "<r>" + before + shape.body + "</r>";
            // The root tag has three characters. For a repeated attribute, at offset 1, this gives
            // 3 + 0 + 1 + 1 = 5 when it stands alone and 18 after the comment of 13 characters.
            // Without an error the column is 0.
            const int column = shape.error == eXMLErrorNone ? 0 : int(3 + before.size()) + shape.offset + 1;
            QTest::addRow("%s, %s", shape.name, where) << QByteArray(text.c_str()) << int(shape.error) << column;
        }
    }
}

void TestXmlParser::everyCheckRefusesItsShapeAtTheSamePointInEveryText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, error);
    QFETCH(int, column);

    XMLResults results;
    const XMLNode root = XMLNode::parseString(text.constData(), nullptr, &results);
    QCOMPARE(int(results.error), error);
    QCOMPARE(root.isEmpty(), error != eXMLErrorNone);
    // A successful parse sets the position back to 0.
    QCOMPARE(results.nLine, error == eXMLErrorNone ? 0 : 1);
    QCOMPARE(results.nColumn, column);
}

void TestXmlParser::deeplyNestedReplyIsRefusedQuickly()
{
    // 100,000 levels once exhausted memory in the indented writer and ended the process.
    XMLResults results;
    const XMLNode root = XMLNode::parseString(nested(100000).c_str(), nullptr, &results);
    QVERIFY(root.isEmpty());
    QCOMPARE(int(results.error), int(eXMLErrorTooDeep));
}

void TestXmlParser::writersHandleTreesDeeperThanTheParserAccepts()
{
    const int depth = 200000;
    // The limit on nesting belongs to the parser. A tree built by hand may go far deeper, and
    // writing it must not need a level of the stack for each element.
    XMLNode top = XMLNode::createXMLTopNode("a");
    XMLNode node = top;
    for (int i = 0; i < depth; ++i) {
        // The handle moves down to the new child. The upper part of the tree is held by top as
        // well.
        node = node.addChild("a");
    }
    const std::string flat = written(top, 0);
    // Each of the outer elements takes a start and an end tag, 7 characters, and the innermost one
    // is written as an empty tag of 4: 1400004 in all.
    QCOMPARE(flat.size(), std::size_t(depth) * 7 + 4);
    // The empty tag comes right after the start tags of three characters each, at 600000.
    QCOMPARE(flat.find("<a/>"), std::size_t(depth) * 3);
    // The indented form of a deep tree is large but is written without recursion.
    const XMLNode shallowEnough = XMLNode::parseString(nested(10).c_str());
    // The parsed tree has the root above this element, so the child is taken to begin with it.
    QCOMPARE(written(shallowEnough.getChildNode(0), 1).substr(0, 9), std::string("<features"));
}

void TestXmlParser::lengthXMLString_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<long>("length");

    QTest::newRow("plain") << QByteArray("abc") << 3L;
    QTest::newRow("empty") << QByteArray("") << 0L;
    // The lengths of the five entities in the order of the characters, 25 together.
    QTest::newRow("every entity") << QByteArray("&<>\"'") << 5L + 4 + 4 + 6 + 6;
    // The length is in bytes: three letters of two bytes each.
    QTest::newRow("two-byte letters") << QStringLiteral("Жук").toUtf8() << 6L;
    QTest::newRow("ampersand among letters") << QStringLiteral("a&Б").toUtf8() << 1L + 5 + 2;
}

void TestXmlParser::lengthXMLString()
{
    QFETCH(QByteArray, text);
    QFETCH(long, length);
    QCOMPARE(ToXMLStringTool::lengthXMLString(text.constData()), length);
    XMLNode node = XMLNode::createXMLTopNode("a");
    node.addText(text.constData());
    // The tags around the text add 3 + 4 characters. This also holds for the empty row, because an
    // added empty text keeps both tags.
    QCOMPARE(static_cast<long>(written(node, 0).size()), length + 7);
    QCOMPARE(ToXMLStringTool::lengthXMLString(nullptr), 0L);
}

// Nothing here needs a window, so this main gets by without a display.
QTEST_GUILESS_MAIN(TestXmlParser)
#include "tst_xmlparser.moc"
