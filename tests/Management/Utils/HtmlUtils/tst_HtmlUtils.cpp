/*
 * Compares the exact output of the text and HTML conversions: escaping, link detection, comment
 * removal and the change of quotes to and from blockquote elements. Each data slot feeds the slot
 * of the same name, one run per row. The conversions form a chain in which plain text is escaped
 * first and its links are found afterwards, so the link tests work on text that is already markup.
 * Both link functions are held to the same result when no theme is given.
 */
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/ThemedHtml.h"
#include "Utils/HtmlUtils.h"

#include <QtTest>

using namespace AppUtils::HTML;

class tst_HtmlUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replaceSpecialSymbolsToHtml_data();
    void replaceSpecialSymbolsToHtml();
    void replaceLinksToHtml_data();
    void replaceLinksToHtml();
    void linksInEscapedTextEndAtEscapedDelimiters_data();
    void linksInEscapedTextEndAtEscapedDelimiters();
    void convertPlainTextLinksWithTheme();
    void removeHtmlComments_data();
    void removeHtmlComments();
    void replaceQuotingToHtml_data();
    void replaceQuotingToHtml();
    void replaceQuotingToPlain_data();
    void replaceQuotingToPlain();
};

void tst_HtmlUtils::replaceSpecialSymbolsToHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    // A line feed becomes a break element, so the result holds no line feed of its own.
    QTest::newRow("less-than, ampersand, quotes, line feed") << "a < b & \"word\"\nnext"
                                                             << "a &lt; b &amp; &quot;word&quot;<br/>next";
    // Escaping is not idempotent: an ampersand is escaped even when it already starts an entity.
    // Running the function twice on the same text therefore changes it again.
    QTest::newRow("existing entity escaped again") << "&amp; &gt;"
                                                   << "&amp;amp; &amp;gt;";
    QTest::newRow("tag and backquote") << "<script>`x`</script>"
                                       << "&lt;script&gt;&#x60;x&#x60;&lt;/script&gt;";
    // The carriage return of a CRLF pair stays in front of the break element, and an apostrophe is
    // left as it is.
    QTest::newRow("apostrophe and carriage return kept") << "it's\r\n"
                                                         << "it's\r<br/>";
    QTest::newRow("empty") << QString() << QString();
}

void tst_HtmlUtils::replaceSpecialSymbolsToHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    // The namespace has to be spelled out because this slot has the same name as the function. An
    // unqualified call would find the member and not compile with an argument.
    QCOMPARE(AppUtils::HTML::replaceSpecialSymbolsToHtml(text), html);
}

void tst_HtmlUtils::replaceLinksToHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");

    QTest::newRow("bare link") << "see https://example.com/a?b=1 now"
                               << "see <a href=\"https://example.com/a?b=1\">https://example.com/a?b=1</a> now";
    // The address beginning with www goes into href unchanged, without a scheme put in front.
    QTest::newRow("www and mailto") << "www.example.com or mailto:a@example.com"
                                    << "<a href=\"www.example.com\">www.example.com</a> or "
                                       "<a href=\"mailto:a@example.com\">mailto:a@example.com</a>";
    // An address that is already the target or the text of an anchor must stay, or anchors would
    // end up nested.
    QTest::newRow("link inside an anchor stays") << "<a href=\"http://example.com\">http://example.com</a>"
                                                 << "<a href=\"http://example.com\">http://example.com</a>";
    QTest::newRow("link in an attribute stays") << "<img src=\"http://example.com/p.png\">"
                                                << "<img src=\"http://example.com/p.png\">";
    // The break element directly after the address ends the link, just as a blank does in the
    // first row.
    QTest::newRow("escaped text after escaping") << "x<br/>http://example.com<br/>"
                                                 << "x<br/><a href=\"http://example.com\">http://example.com</a><br/>";
    QTest::newRow("no link") << "plain text"
                             << "plain text";
}

void tst_HtmlUtils::replaceLinksToHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(AppUtils::HTML::replaceLinksToHtml(text), html);
    // With a null theme no style attribute is added, so both functions must agree.
    QCOMPARE(convertPlainTextLinksToHtml(text, nullptr), html);
    // Already converted text is not converted again.
    QCOMPARE(AppUtils::HTML::replaceLinksToHtml(html), html);
}

void tst_HtmlUtils::linksInEscapedTextEndAtEscapedDelimiters_data()
{
    QTest::addColumn<QString>("text"); // plain text, escaped before its links are found
    QTest::addColumn<QString>("html");

    // After escaping, the closing bracket is an entity made of characters that could also belong
    // to an address. The link has to stop before it, not run through it.
    QTest::newRow("angle brackets") << "<http://example.org>"
                                    << "&lt;<a href=\"http://example.org\">http://example.org</a>&gt;";
    QTest::newRow("double quotes") << "\"http://example.org/a\""
                                   << "&quot;<a href=\"http://example.org/a\">http://example.org/a</a>&quot;";
    QTest::newRow("address in angle brackets") << "Anna <mailto:anna@example.org>"
                                               << "Anna &lt;<a href=\"mailto:anna@example.org\">"
                                                  "mailto:anna@example.org</a>&gt;";
    // The link ends at the first escaped bracket, and the rest of the text follows it unlinked.
    QTest::newRow("bracket inside the path ends the link")
        << "http://example.org/a<b>"
        << "<a href=\"http://example.org/a\">http://example.org/a</a>"
           "&lt;b&gt;";
    // An escaped ampersand is not a delimiter: it belongs to the query and stays in both the
    // target and the shown text.
    QTest::newRow("ampersand in the query stays") << "http://example.org/?a=1&b=2"
                                                  << "<a href=\"http://example.org/?a=1&amp;b=2\">"
                                                     "http://example.org/?a=1&amp;b=2</a>";
    // The plain text contains things that look like entities. Escaping turns their ampersands into
    // entities first, so the remaining gt and quot; are ordinary link text. A search that looked
    // for the bare names without their own ampersand would cut the link short.
    QTest::newRow("parameter named like an entity stays") << "http://example.org/?x=1&gt=2&quot;"
                                                          << "<a href=\"http://example.org/?x=1&amp;gt=2&amp;quot;\">"
                                                             "http://example.org/?x=1&amp;gt=2&amp;quot;</a>";
}

void tst_HtmlUtils::linksInEscapedTextEndAtEscapedDelimiters()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    // Escaping must come before the link search. In the other order the brackets and quotes of the
    // new anchors would be escaped as well.
    const QString escaped = AppUtils::HTML::replaceSpecialSymbolsToHtml(text);
    QCOMPARE(AppUtils::HTML::replaceLinksToHtml(escaped), html);
    QCOMPARE(convertPlainTextLinksToHtml(escaped, nullptr), html);
}

void tst_HtmlUtils::convertPlainTextLinksWithTheme()
{
    ThemeManager* theme = ThemeManager::instance();
    // The colour is read from the theme at run time, so the expected string follows whatever theme
    // is active.
    const QString color = theme->colorString(ColorName::Link, false);
    QVERIFY(color.startsWith(QLatin1Char('#')));

    QCOMPARE(convertPlainTextLinksToHtml(QStringLiteral("go to http://example.com"), theme),
        QStringLiteral("go to <a href=\"http://example.com\" style=\"color: %1;\">http://example.com</a>").arg(color));
    const QString anchored = QStringLiteral("<a href=\"http://example.com\">http://example.com</a>");
    // An existing anchor is returned as it was, so it does not gain the theme's style either.
    QCOMPARE(convertPlainTextLinksToHtml(anchored, theme), anchored);
}

void tst_HtmlUtils::removeHtmlComments_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("cleaned");

    QTest::newRow("one comment") << "a<!-- note -->b"
                                 << "ab";
    // The match has to cross line feeds, and markup inside the comment goes with it.
    QTest::newRow("comment across lines") << "a<!--[if mso]>\n<style>x</style>\n<![endif]-->b"
                                          << "ab";
    // Each match must end at the nearest terminator. A greedy match would run from the first
    // opening to the last end and lose the x, leaving just y.
    QTest::newRow("two comments, shortest each") << "<!--1-->x<!--2-->y"
                                                 << "xy";
    // Without a terminator nothing is removed, so text after a stray opening is not lost.
    QTest::newRow("unterminated stays") << "a<!-- open"
                                        << "a<!-- open";
    QTest::newRow("no comment") << "<p>x</p>"
                                << "<p>x</p>";
}

void tst_HtmlUtils::removeHtmlComments()
{
    QFETCH(QString, html);
    QFETCH(QString, cleaned);

    // The function edits its argument in place, so it works on a copy here.
    QString text = html;
    QString& result = AppUtils::HTML::removeHtmlComments(text);
    // Comparing addresses shows that the returned reference is the argument itself and not another
    // string.
    QCOMPARE(&result, &text);
    QCOMPARE(text, cleaned);
}

void tst_HtmlUtils::replaceQuotingToHtml_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("empty") << QString() << QString();
    // Every line is closed with a break element, including the last one that had none. Blanks at
    // the ends of a line survive while no quote has been met.
    QTest::newRow("no quotes keeps blanks") << "  a <br/>b"
                                            << "  a <br/>b<br/>";
    // The depth goes 0, 1, 2, 0: one element is opened before b, another before c, and both are
    // closed before d.
    QTest::newRow("nested and closed") << "a<br/>&gt;b<br/>&gt;&gt;c<br/>d"
                                       << "a<br/><blockquote>b<br/><blockquote>c<br/></blockquote></blockquote>d<br/>";
    // The break at the end of the input does not produce an extra empty line, and the blank after
    // the mark is dropped.
    QTest::newRow("open at the end is closed") << "&gt; b<br/>"
                                               << "<blockquote>b<br/></blockquote>";
    // Starting at depth 3 opens a single element, and going on to depth 4 opens none, so a single
    // closing tag before z balances it.
    QTest::newRow("first quote at depth 3, then 4") << "&gt;&gt;&gt;x<br/>&gt;&gt;&gt;&gt;y<br/>z"
                                                    << "<blockquote>x<br/>y<br/></blockquote>z<br/>";
    // Counting stops at the first blank, so this line has depth 1 and its second mark remains as
    // text.
    QTest::newRow("marks separated by blanks count to the first blank") << "&gt; &gt; x"
                                                                        << "<blockquote>&gt; x<br/></blockquote>";
    // Once a quote has been seen, lines lose their outer blanks even after the quote is closed,
    // unlike the row without quotes.
    QTest::newRow("line after quotes is trimmed") << "&gt;q<br/>  after  "
                                                  << "<blockquote>q<br/></blockquote>after<br/>";
}

void tst_HtmlUtils::replaceQuotingToHtml()
{
    QFETCH(QString, html);
    QFETCH(QString, quoted);
    QCOMPARE(AppUtils::HTML::replaceQuotingToHtml(html), quoted);
}

void tst_HtmlUtils::replaceQuotingToPlain_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("blockquotes");
    QTest::addColumn<QString>("plain");

    // The same string goes into the document and into the list, so the listed quote occurs in the
    // document word for word.
    const QString quote = QStringLiteral("<blockquote type=\"cite\"><div>first</div><div>second</div></blockquote>");
    // The mark after the blockquote's own opening tag joins the preceding block.
    QTest::newRow("quoted divisions") << "<html><body><div>Hi</div>" + quote + "<div>Bye</div></body></html>"
                                      << QStringList { quote } << "Hi>\n>first\n>second\nBye";

    const QString inner = QStringLiteral("<blockquote><p>inner</p></blockquote>");
    const QString outer = QStringLiteral("<blockquote><p>outer</p>") + inner + QStringLiteral("</blockquote>");
    // The inner quote comes before the outer one in the list. Its text lies within both and so
    // carries two marks, while the outer text carries one.
    QTest::newRow("nested, inner first") << "<p>top</p>" + outer << QStringList { inner, outer }
                                         << "top\n>\n>outer\n>>\n>>inner";
    const QString mixed = QStringLiteral("<blockquote><div>a</div>b<br>c<br>d</blockquote>");
    // A closing block followed by text and a line break marks that text; the
    // last line, which runs into the end of the quote, loses its mark.
    QTest::newRow("text after a block and line breaks") << mixed << QStringList { mixed } << ">\n>a>b\n>c\nd";
    // With an empty list no line is marked; tags are still stripped and, in the next row, entities
    // decoded.
    QTest::newRow("stray attribute artefact removed") << "<p a\"=\"\">x</p>" << QStringList() << "x";
    QTest::newRow("entities decoded, no quotes") << "<p>a &amp; b</p>" << QStringList() << "a & b";
}

void tst_HtmlUtils::replaceQuotingToPlain()
{
    QFETCH(QString, html);
    QFETCH(QStringList, blockquotes);
    QFETCH(QString, plain);
    QCOMPARE(AppUtils::HTML::replaceQuotingToPlain(html, blockquotes), plain);
}

// The moc include below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_HtmlUtils)
#include "tst_HtmlUtils.moc"
