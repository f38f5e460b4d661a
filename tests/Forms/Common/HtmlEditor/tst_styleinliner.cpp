/*
 * Tests two free functions: mergeStyles, whose results are compared as exact strings from a table
 * of rows, and moveStyleTagInsideClasses, which gets whole HTML documents. The inlined documents
 * are parsed again by a WebKit page, so the checks read the style attribute of an element by its
 * id instead of searching the markup. Where overridden duplicates may remain in that attribute, it
 * is first reduced to a map holding the last value of each property.
 */
#include "HtmlEditor/StyleInliner.h"

#include <QtTest/QTest>
#include <QtWebKit/QWebElement>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>

namespace {
/// The style attribute of the element with @p id in @p html.
QString styleOf(const QString& html, const QString& id)
{
    QWebPage page;
    // Must come before setHtml, or a script in the document could change the attribute before it
    // is read.
    page.settings()->setAttribute(QWebSettings::JavascriptEnabled, false);
    page.mainFrame()->setHtml(html);
    // The id goes into a CSS selector unescaped, so it has to be a plain identifier. An id that
    // matches nothing gives an empty string, not an error.
    return page.mainFrame()->findFirstElement("#" + id).attribute("style");
}

/// The declarations that take effect (the last one of each property).
QMap<QString, QString> effective(const QString& style)
{
    // Inserting an existing key replaces its value, so "color:black;color:red" ends as red. The
    // map also sorts by property, which makes comparisons independent of declaration order.
    QMap<QString, QString> result;
    for (const QString& part : style.split(';', Qt::SkipEmptyParts)) {
        if (part.contains(':')) {
            // Only the first colon separates name from value, so "background:url(a:b)" keeps
            // "url(a:b)" whole. A semicolon inside a value would still split it.
            result.insert(part.section(':', 0, 0).trimmed(), part.section(':', 1).trimmed());
        }
    }
    return result;
}

using Styles = QMap<QString, QString>;

QString sheet(const QString& rules, const QString& body)
{
    return "<html><head><meta name=ProgId content=Excel.Sheet><style>" + rules + "</style></head><body>" + body
        + "</body></html>";
}
} // namespace

class TestStyleInliner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mergeStyles_data()
    {
        // The column names and types must match the QFETCH calls in mergeStyles, which look them
        // up at run time.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("overriding");
        QTest::addColumn<QString>("merged");
        QTest::newRow("empty base") << ""
                                    << "color:blue"
                                    << "color:blue";
        // The base is closed with a semicolon even when nothing follows it.
        QTest::newRow("empty overriding") << "color:red"
                                          << ""
                                          << "color:red;";
        QTest::newRow("replaces the same property") << "color:red;font-size:10pt"
                                                    << "color:blue"
                                                    << "font-size:10pt;color:blue";
        QTest::newRow("longer name is kept") << "background-color:white"
                                             << "color:blue"
                                             << "background-color:white;color:blue";
        // The second overriding name is " font-size" with its leading space, so it does not match
        // the one in the base. Both stay, and the later 12pt is the one that takes effect.
        QTest::newRow("space before the name must match") << "color:red;font-size:9pt"
                                                          << "color:blue; font-size:12pt"
                                                          << "font-size:9pt;color:blue; font-size:12pt";
        // Read as a pattern, "a+b" would match "aab" but not the literal name, and a+b:1 would
        // stay in the result.
        QTest::newRow("name with regex characters") << "a+b:1;c:2"
                                                    << "a+b:3"
                                                    << "c:2;a+b:3";
        QTest::newRow("every declaration of the name goes") << "color:red;margin:0;color:green"
                                                            << "color:blue"
                                                            << "margin:0;color:blue";
        QTest::newRow("last declaration without its semicolon") << "margin:0;color:red"
                                                                << "color:blue"
                                                                << "margin:0;color:blue";
        // A plain word boundary is not enough to find a name, because a dash is a boundary too and
        // x-color would lose its tail.
        QTest::newRow("name inside a longer name after a dash") << "x-color:1;color:2"
                                                                << "color:3"
                                                                << "x-color:1;color:3";
        QTest::newRow("name inside a word") << "textcolor:1"
                                            << "color:3"
                                            << "textcolor:1;color:3";
        QTest::newRow("an empty value swallows the next declaration as the pattern did") << "color:;margin:0;padding:1"
                                                                                         << "color:blue"
                                                                                         << "padding:1;color:blue";
    }

    void mergeStyles()
    {
        QFETCH(QString, base);
        QFETCH(QString, overriding);
        QFETCH(QString, merged);
        // The leading :: is required, since inside the class the name means this test slot.
        QCOMPARE(::mergeStyles(base, overriding), merged);
    }

    // Class rules beat the element's own style, which beats element rules; a
    // later rule for one selector replaces the earlier one.
    void rulesAreInlined()
    {
        // Cell a combines three sources: td gives black and 10pt, its own style raises the size to
        // 12pt, and .x1 turns the colour red. No cell has an align attribute, so pink must not
        // appear in any of the compared styles.
        const QString html = sheet("td {color:black; font-size:10pt;}\n"
                                   ".x1 {color:red;}\n"
                                   "td.x2 {font-weight:700;}\n"
                                   ".x3, .x4 {color:green;}\n"
                                   ".x5 {color:gray;}\n.x5 {color:navy;}\n"
                                   "[align] {color:pink;}",
            "<table><tr><td id=a class=x1 style='font-size:12pt'>1</td><td id=b class=x2>2</td>"
            "<td id=c class=x3>3</td><td id=d class=x4>4</td><td id=e class=x5>5</td></tr></table>");
        const QString result = moveStyleTagInsideClasses(html);
        QCOMPARE(effective(styleOf(result, "a")), (Styles { { "color", "red" }, { "font-size", "12pt" } }));
        // "td.x2" is stored as ".x2".
        QCOMPARE(effective(styleOf(result, "b")),
            (Styles { { "color", "black" }, { "font-size", "10pt" }, { "font-weight", "700" } }));
        // A selector list keeps its last name only.
        QCOMPARE(effective(styleOf(result, "c")), (Styles { { "color", "black" }, { "font-size", "10pt" } }));
        QCOMPARE(effective(styleOf(result, "d")), (Styles { { "color", "green" }, { "font-size", "10pt" } }));
        QCOMPARE(effective(styleOf(result, "e")), (Styles { { "color", "navy" }, { "font-size", "10pt" } }));
        // The style element stays in the output after its rules are copied to the elements.
        QVERIFY(result.contains("<style>"));
    }

    void withoutStyleElementNothingChanges()
    {
        const QString result = moveStyleTagInsideClasses("<p id=p style='color:red'>x</p>");
        // Compared raw: a merge with an empty style would have added a trailing semicolon, so its
        // absence shows the attribute was left alone.
        QCOMPARE(styleOf(result, "p"), QStringLiteral("color:red"));
    }

    // The pasted HTML is only parsed: its scripts do not run and nothing is loaded.
    void parsingRunsNothing()
    {
        const QString html = sheet(".c {color:red;}",
            "<p id=p class=c>x</p><script>document.getElementById('p').setAttribute('data-ran','1');</script>"
            "<img id=i src='http://127.0.0.1:9/pixel.png' onerror=\"this.setAttribute('data-ran','1')\">");
        const QString result = moveStyleTagInsideClasses(html);
        // The script sources contain data-ran followed by a comma, so this text can appear only if
        // one of them ran and set the attribute.
        QVERIFY(!result.contains("data-ran=\"1\""));
        // Shows that the document really was processed, so the check above does not pass merely
        // because nothing was parsed.
        QCOMPARE(styleOf(result, "p"), QStringLiteral("color:red;"));
    }
};

QTEST_MAIN(TestStyleInliner)
#include "tst_styleinliner.moc"
