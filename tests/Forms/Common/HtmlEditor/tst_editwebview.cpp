/*
 * Runs EditWebView on a real page and checks what reaches that page by paste, by command and by
 * script, together with the HTML and CSS filters for pasted content. Editor loads a one-paragraph
 * document, puts the caret at its end and offers js() to look into the page. Page scripts can
 * write editWebView.propertyValue and the tests read it through propertyValue(), so an empty value
 * after an insertion shows that the inserted script did not run. The table tests call
 * sanitizePastedHtml() and CssDeclarationFilter::filtered() directly, without an editor.
 */
#include "Application/Settings/GuiApplicationSettings.h"
#include "HtmlEditor/CssDeclarationFilter.h"
#include "HtmlEditor/EditWebView.h"
#include "HtmlEditor/HtmlSanitizer.h"

#include "../../../fuzz/HtmlSafety.h"

#include <LibUi/PopupMenu.h>

#include <QtCore/QMimeData>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>

#include <future>
#include <vector>

namespace {
/// An editor with an empty editable body and the caret in it.
struct Editor
{
    EditWebView view;

    Editor()
    {
        view.resize(600, 400);
        view.show();
        // The spy exists before setHtml(), because the load may finish within that call; waiting
        // is needed only when no signal has arrived yet.
        QSignalSpy loaded(view.page()->mainFrame(), &QWebFrame::loadFinished);
        view.setHtml(QStringLiteral("<html><body><p id=p>start</p></body></html>"));
        if (loaded.isEmpty()) {
            loaded.wait(5000);
        }
        // collapse(false) moves the range to its end, so text inserted by a test follows "start".
        // Without a selection in the page, a paste or an insert command has no place to go.
        js("var r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
           "r.collapse(false); var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);");
    }

    QVariant js(const QString& script) { return view.page()->mainFrame()->evaluateJavaScript(script); }
    QString text() { return js("document.body.innerText").toString(); }
    QString bodyHtml() { return js("document.body.innerHTML").toString(); }
    void pressPaste() { QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier); }
};

void setClipboard(QMimeData* data)
{
    // The clipboard takes ownership of data, so callers create it with new and do not delete it.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
} // namespace

class TestEditWebView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        GuiApplicationSettings::instance()->installApplicationSettings(QSharedPointer<QSettings>::create(
            QDir::home().filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
    }

    void setAndGetContent()
    {
        Editor editor;
        QVERIFY(editor.view.getHtml().contains("<p id=\"p\">start</p>"));
        QVERIFY(editor.view.page()->isContentEditable());
    }

    // Values reach the page exactly as given, whatever they hold, and never run.
    void valuesAreEncodedForScripts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes") << "say \"hi\" and 'bye'";
        // In an unescaped literal the leading quote would end the string, and the rest would run
        // as code that sets propertyValue to ran.
        QTest::newRow("breaking out") << "\"); editWebView.propertyValue = \"ran\"; (\"";
        QTest::newRow("backslashes and breaks") << "C:\\new\\table\nsecond line\r\nthird";
        QTest::newRow("template text") << "`${editWebView.propertyValue = 'ran'}`";
        // JavaScript engines may treat U+2028 and U+2029 as line ends, which break a string
        // literal unless they are written as escapes.
        QTest::newRow("line separators") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c";
        QTest::newRow("script end tag") << "</script><script>editWebView.propertyValue='ran'</script>";
    }

    void valuesAreEncodedForScripts()
    {
        QFETCH(QString, value);
        // The result carries its own quotes, so callers put it into a script as a complete literal
        // and add none.
        QCOMPARE(EditWebView::toJavaScriptString(value).front(), QChar('"'));
        {
            Editor editor;
            const QVariant read = editor.js("(function(){ return " + EditWebView::toJavaScriptString(value) + "; })()");
            QCOMPARE(read.toString(), value);

            editor.view.execCommand("insertText", value);
            // Just the first line is looked for, since line breaks may turn into elements and then
            // be missing from textContent. For the backslash row that is C:\new\table.
            QVERIFY(editor.js("document.body.textContent").toString().contains(value.section('\n', 0, 0)));
            QCOMPARE(editor.view.propertyValue(), QString());
        }

        // Ctrl+Shift+V pastes the clipboard's text alone.
        Editor pasted;
        QApplication::setActiveWindow(&pasted.view);
        QGuiApplication::clipboard()->setText("  " + value + "\n ");
        QTest::keyClick(&pasted.view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(pasted.js("document.body.textContent").toString().contains(value.section('\n', 0, 0)));
        QCOMPARE(pasted.view.propertyValue(), QString());
    }

    void plainPasteInsertsTheTrimmedText()
    {
        Editor editor;
        editor.view.setFormattingEnabled(false);
        editor.js("document.getElementById('p').textContent = ''");
        editor.js("var r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
                  "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);");
        // Holds a backslash, quotes and inner blanks: those have to survive, while the blanks,
        // line break and tab added around them are cut.
        const QString typed = QStringLiteral("one \\ \"two\" three");
        QGuiApplication::clipboard()->setText("\n  " + typed + "  \t");
        editor.pressPaste();
        QCOMPARE(editor.js("document.body.textContent").toString(), typed);
    }

    // Pasted HTML keeps its text and formatting but loses scripts, handlers and
    // remote loads.
    void pastedHtmlIsSanitised()
    {
        Editor editor;
        auto* data = new QMimeData;
        data->setHtml("<b id=kept>bold</b><script>editWebView.propertyValue='script'</script>"
                      "<img src='http://127.0.0.1:9/track.png' onerror=\"editWebView.propertyValue='onerror'\">"
                      "<img id=inline src='data:image/png;base64,iVBORw0KGgo='>"
                      "<a id=link href='javascript:editWebView.propertyValue=1'>link</a>"
                      "<a id=web href='https://example.com/'>web</a>"
                      "<p id=styled style=\"color:red;background:url(http://127.0.0.1:9/bg.png)\" "
                      "onmouseover=\"x()\">styled</p><iframe src='http://127.0.0.1:9/'></iframe>");
        setClipboard(data);
        editor.pressPaste();
        const QString html = editor.bodyHtml();
        QVERIFY2(html.contains("<b id=\"kept\">bold</b>"), qPrintable(html));
        QVERIFY(!html.contains("script", Qt::CaseInsensitive));
        QVERIFY(!html.contains("onerror") && !html.contains("onmouseover"));
        QVERIFY(!html.contains("127.0.0.1"));
        QVERIFY(!html.contains("javascript:"));
        QVERIFY(!html.contains("iframe"));
        QVERIFY(html.contains("https://example.com/"));
        QVERIFY(html.contains("data:image/png"));
        // The colour stays although the background in the same style attribute was dropped: the
        // filter works by declaration, not by attribute.
        QCOMPARE(editor.js("document.getElementById('styled').style.color").toString(), QStringLiteral("red"));
        QCOMPARE(editor.view.propertyValue(), QString());
    }

    void sanitizerTable_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("forbidden");
        // The character reference is a tab. Browsers ignore a tab inside an address, so jav, tab,
        // ascript is read as a javascript: address.
        QTest::newRow("entity-hidden script address") << "<a href='jav&#x09;ascript:alert(1)'>x</a>"
                                                      << "alert";
        QTest::newRow("upper-case handler") << "<div ONCLICK='alert(1)'>x</div>"
                                            << "alert";
        QTest::newRow("svg script") << "<svg><script>alert(1)</script></svg>"
                                    << "alert";
        QTest::newRow("object") << "<object data='http://h/x.swf'></object>"
                                << "x.swf";
        QTest::newRow("style element import") << "<style>@import 'http://h/a.css';</style><p>t</p>"
                                              << "a.css";
        QTest::newRow("background attribute") << "<table background='http://h/b.png'><tr><td>t</td></tr></table>"
                                              << "b.png";
        QTest::newRow("srcset") << "<img srcset='http://h/c.png 2x'>"
                                << "c.png";
        // Style declarations are read as a browser reads them.
        QTest::newRow("data address beside a remote one")
            << "<p style='background:url(data:image/png;base64,AAAA), url(http://h/two.png)'>t</p>"
            << "two.png";
        // These are CSS hex escapes: 75 is u, 72 is r and 6c is l, so a browser reads the url
        // function.
        QTest::newRow("escaped url function") << "<p style='background:\\75\\72\\6c(http://h/e.png)'>t</p>"
                                              << "e.png";
        // r is no hex digit, so the backslash merely stands before the plain letter and the name
        // is still url.
        QTest::newRow("escaped letter in url") << "<p style='background-image:u\\rl(http://h/r.png)'>t</p>"
                                               << "r.png";
        QTest::newRow("comment inside url") << "<p style='background:u/**/rl(http://h/c2.png)'>t</p>"
                                            << "c2.png";
        // image-set takes a quoted address without a url function, so a search for url( alone
        // would let it pass.
        QTest::newRow("image set") << "<p style='background-image:image-set(\"http://h/s.png\" 1x)'>t</p>"
                                   << "s.png";
        QTest::newRow("webkit image set")
            << "<p style='background-image:-webkit-image-set(url(http://h/w.png) 1x)'>t</p>"
            << "w.png";
        QTest::newRow("semicolon inside a quoted address")
            << "<p style='color:red;background:url(\"http://h/q;x.png\")'>t</p>"
            << "q;x.png";
    }

    void sanitizerTable()
    {
        QFETCH(QString, html);
        QFETCH(QString, forbidden);
        const QString clean = sanitizePastedHtml(html);
        QVERIFY2(!clean.contains(forbidden), qPrintable(clean));
    }

    // Markup that a browser reads otherwise than the sanitiser's own parser: what the web
    // engine reads in the result holds nothing that runs or loads, and the text stays.
    void sanitisedMarkupIsReadAsWritten_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        // A browser reads the content of xmp as raw text, whereas a parser without that rule sees
        // an img element. The expected text is what follows the picture, without the picture's
        // markup.
        QTest::newRow("raw text element holding markup") << "<xmp><img src=x onerror=alert(1)>shown</xmp>"
                                                         << "shown";
        QTest::newRow("noembed holding a script") << "<noembed><script>alert(1)</script>shown</noembed>"
                                                  << "shown";
        // A browser also ends a comment at two dashes, an exclamation mark and a bracket, so the
        // picture after it is live and the later end mark is plain text. A parser that waits for
        // the usual end would take the picture for part of the comment.
        QTest::newRow("comment ended the way a browser ends it") << "<!--x--!><img src=x onerror=alert(1)>-->after"
                                                                 << "-->after";
        // The title's text is not shown, so the two paragraphs remain, with the blank line that
        // plain text puts between them.
        QTest::newRow("title in the body") << "<p>a</p><title>t<img src=x onerror=alert(1)></title><p>b</p>"
                                           << "a\n\nb";
        // The quote and bracket belong to the attribute value. Written out unescaped, they would
        // end the value early and turn the img into an element.
        QTest::newRow("markup quoted in an attribute") << "<p title='\"><img src=x onerror=alert(1)>'>t</p>"
                                                       << "t";
        QTest::newRow("markup in a textarea") << "<textarea></textarea><img src=x onerror=alert(1)></textarea>t"
                                              << "t";
        QTest::newRow("text after the end of the document") << "<html><body><p>a</p></body></html><p>footer</p>"
                                                            << "a\n\nfooter";
        QTest::newRow("office elements") << "<p>a<o:p></o:p>b</p>"
                                         << "ab";
        // Entities are decoded once: the escaped ampersand followed by amp; has to show as that
        // text, not as a bare ampersand. The unknown entity stays as written.
        QTest::newRow("entities") << "<p>&lt;b&gt; &amp;amp; &nbsp;&eacute; &unknown;</p>"
                                  << QString::fromUtf8("<b> &amp; \u00a0\u00e9 &unknown;");
        // The length 28 is given because the string holds a NUL, at which a plain C string would
        // end. U+FFFD is expected in its place, and the script's text has to be gone.
        QTest::newRow("NUL character") << QString::fromUtf8("a\0<script>alert(1)</script>b", 28)
                                       << QString::fromUtf8("a\ufffdb");
        QTest::newRow("nesting deeper than the parser goes by default")
            << QStringLiteral("<div>").repeated(2000) + QStringLiteral("deep") << "deep";
    }

    void sanitisedMarkupIsReadAsWritten()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        const QString clean = sanitizePastedHtml(html);
        const QStringList found = HtmlSafety::findings(clean);
        QVERIFY2(
            found.isEmpty(), qPrintable(found.join(QLatin1Char('\n')) + QStringLiteral("\n in ") + clean.left(500)));
        ParsingWebPage page;
        page.load(clean);
        // Loading the result into a page gives the text as the engine reads it; trimming removes
        // blanks and line breaks at both ends.
        QCOMPARE(page.mainFrame()->toPlainText().trimmed(), text);
    }

    // Text before the first tag stays in the body as it is, not in a paragraph of its own.
    void leadingTextKeepsItsPlace()
    {
        QCOMPARE(sanitizePastedHtml(QStringLiteral("Hello<br>world")), QStringLiteral("Hello<br>world"));
        QCOMPARE(sanitizePastedHtml(QStringLiteral("<p>Hello</p>")), QStringLiteral("<p>Hello</p>"));
    }

    // The sanitiser needs no GUI thread: bodies are prepared on workers, several at once.
    void sanitiserRunsOnWorkers()
    {
        QString html = QStringLiteral("<style>.x{color:red}</style>");
        for (int i = 0; i < 200; ++i) {
            // arg(i) fills in each %1, so paragraph 5 has alert(5), item 5 and the picture 5.png.
            // As the paragraphs differ, a lost or swapped one shows in the comparison.
            html += QStringLiteral("<p class=x onclick='alert(%1)'>item %1 <img src='http://h/%1.png'>"
                                   "<a href='javascript:alert(1)'>a</a></p>")
                        .arg(i);
        }
        const QString expected = sanitizePastedHtml(html);
        QVERIFY(!expected.contains(QLatin1String("alert")));
        std::vector<std::future<QString>> results;
        for (int i = 0; i < 8; ++i) {
            // launch::async forces a separate thread, where the default policy might run the call
            // lazily in get(). The lambda holds its own copy of html.
            results.push_back(std::async(std::launch::async, [html]() { return sanitizePastedHtml(html); }));
        }
        for (auto& result : results) {
            QCOMPARE(result.get(), expected);
        }
    }

    // Which declarations of an inline style stay: nothing that loads, everything else.
    void styleDeclarations_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << "color: red; font-weight: bold"
                               << "color: red; font-weight: bold";
        // The semicolon before base64 lies inside the quoted address, so it does not end the
        // declaration.
        QTest::newRow("embedded picture kept")
            << "background: url('data:image/png;base64,AAAA') no-repeat; color: #333"
            << "background: url('data:image/png;base64,AAAA') no-repeat; color: #333";
        QTest::newRow("message part kept") << "background-image: url(cid:logo@example)"
                                           << "background-image: url(cid:logo@example)";
        QTest::newRow("remote dropped, the rest kept") << "color: red; background: url(http://h/x.png); margin: 0"
                                                       << "color: red; margin: 0";
        // One remote address is enough to drop the whole declaration, and the embedded picture
        // beside it goes too. The address without a scheme counts as remote.
        QTest::newRow("one of two addresses remote") << "background: url(data:image/png;base64,AA), url(//h/x.png)"
                                                     << "";
        // A data address stays when it holds a picture, as above, but not when it holds HTML.
        QTest::newRow("html data address") << "background: url(data:text/html,<b>x</b>)"
                                           << "";
        QTest::newRow("upper-case function") << "background: URL(http://h/x.png)"
                                             << "";
        // The blank after a hex escape ends the escape and is not part of the name, so this reads
        // as url directly followed by the bracket.
        QTest::newRow("hex escapes with a space") << "background: \\75 \\72 \\6C (http://h/x.png)"
                                                  << "";
        QTest::newRow("line continuation inside the name") << "background: u\\\nrl(http://h/x.png)"
                                                           << "";
        QTest::newRow("cross fade") << "background-image: cross-fade(url(data:image/png;base64,AA), url(http://h/x))"
                                    << "";
        QTest::newRow("expression") << "width: expression(alert(1))"
                                    << "";
        QTest::newRow("binding") << "-moz-binding: url(http://h/x.xml#b)"
                                 << "";
        QTest::newRow("behavior") << "behavior: url(x.htc)"
                                  << "";
        // The string opened before the a has no end, so the background is part of it and the
        // declaration is dropped as a whole.
        QTest::newRow("unterminated string swallows the rest") << "font-family: 'a; background: url(http://h/x)"
                                                               << "";
        // The colour was complete before the comment opened and stays; what follows the comment's
        // start is discarded.
        QTest::newRow("unterminated comment swallows the rest") << "color: red; /* ; background: url(http://h/x)"
                                                                << "color: red";
        QTest::newRow("semicolon in a string is no separator") << "content: 'a;b'; color: blue"
                                                               << "content: 'a;b'; color: blue";
    }

    void styleDeclarations()
    {
        QFETCH(QString, style);
        QFETCH(QString, kept);
        QCOMPARE(CssDeclarationFilter::filtered(style).trimmed(), kept);
    }

    // The pictures of the account's own session (uploads, parts of its messages) stay in
    // an edited body; nothing else that loads by itself does.
    void sanitizerKeepsOnlyTheSessionsOwnSources_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("kept");
        const QString own = QStringLiteral("http://mail.example.test:8100/Session/s-1/DOWNLOAD/$UPLOAD$/u1");
        QTest::newRow("own upload") << QStringLiteral("<img src='%1'>").arg(own) << true;
        // The comparison of addresses ignores case in the path too, since toUpper() changes the
        // whole address.
        QTest::newRow("own, other letter case") << QStringLiteral("<img src='%1'>").arg(own.toUpper()) << true;
        QTest::newRow("other session") << "<img src='http://mail.example.test:8100/Session/s-2/DOWNLOAD/x'>" << false;
        QTest::newRow("other host") << "<img src='http://tracker.example.net/Session/s-1/x.gif'>" << false;
        // The own address appears as a query value of another host, so it has to be matched at the
        // start of the address, not anywhere in it.
        QTest::newRow("own address inside another")
            << QStringLiteral("<img src='http://evil.example/?u=%1'>").arg(own) << false;
        // The first candidate is the session's own, yet the second is remote, and the attribute is
        // dropped with both.
        QTest::newRow("own address in srcset")
            << QStringLiteral("<img srcset='%1 1x, http://evil.example/x 2x'>").arg(own) << false;
    }
    void sanitizerKeepsOnlyTheSessionsOwnSources()
    {
        QFETCH(QString, html);
        QFETCH(bool, kept);
        // The closing slash keeps s-1 from matching a session such as s-10.
        const QStringList own { QStringLiteral("http://mail.example.test:8100/Session/s-1/") };
        const QString clean = sanitizePastedHtml(html, own);
        // kept is read off the presence of http in the output; case is ignored because of the
        // upper-case row.
        QCOMPARE(clean.contains(QLatin1String("http"), Qt::CaseInsensitive), kept);
        // Without the session's address nothing loading stays.
        QVERIFY(!sanitizePastedHtml(html).contains(QLatin1String("http"), Qt::CaseInsensitive));
    }

    // A spreadsheet's style sheet ends up inline; its text may hold anything.
    void spreadsheetPasteIsInlined()
    {
        Editor editor;
        auto* data = new QMimeData;
        data->setText("a");
        // Text, a picture and HTML are offered together. The spreadsheet's HTML must win over the
        // picture, hence no pastedImage signal is expected.
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        data->setHtml("<html><head><meta name=ProgId content=Excel.Sheet><style>.x1 {color:blue;}</style></head>"
                      "<body><table><tr><td id=cell class=x1>`${1}` \\ $ {</td></tr></table></body></html>");
        setClipboard(data);
        QSignalSpy images(&editor.view, &EditWebView::pastedImage);
        editor.pressPaste();
        QCOMPARE(images.count(), 0);
        // The colour came from the rule for class x1 in the head; here it is read from the
        // element's own style, which shows that the rule was moved inline.
        QCOMPARE(editor.js("document.getElementById('cell').style.color").toString(), QStringLiteral("blue"));
        QCOMPARE(editor.js("document.getElementById('cell').textContent").toString(), QStringLiteral("`${1}` \\ $ {"));
    }

    void imagesAndFilesBecomeSignals()
    {
        Editor editor;
        QSignalSpy images(&editor.view, &EditWebView::pastedImage);
        QSignalSpy files(&editor.view, &EditWebView::pastedFile);

        auto* picture = new QMimeData;
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        picture->setImageData(image);
        // A file address is offered beside the picture: the picture is taken and the file is not
        // reported.
        picture->setUrls({ QUrl::fromLocalFile("/tmp/a.txt") });
        setClipboard(picture);
        editor.pressPaste();
        QCOMPARE(images.count(), 1);
        QCOMPARE(files.count(), 0);
        QImage png;
        // The signal carries the encoded bytes of a PNG, not a QImage, so the size is checked
        // after decoding.
        QVERIFY(png.loadFromData(images.first().first().toByteArray(), "PNG"));
        QCOMPARE(png.size(), QSize(3, 2));

        auto* list = new QMimeData;
        // The web address between the two files is no local file and is skipped; the two signals
        // follow the order of the list.
        list->setUrls({ QUrl::fromLocalFile("/tmp/first.txt"), QUrl("https://example.com/x"),
            QUrl::fromLocalFile("/tmp/second.pdf") });
        setClipboard(list);
        editor.pressPaste();
        QCOMPARE(files.count(), 2);
        QCOMPARE(files.at(0).first().toString(), QStringLiteral("/tmp/first.txt"));
        QCOMPARE(files.at(1).first().toString(), QStringLiteral("/tmp/second.pdf"));
    }

    // The page reaches the three strings through its helper object and nothing else.
    void pageSeesOnlyTheHelper()
    {
        Editor editor;
        editor.js("editWebView.propertyValue = 'from page'");
        QCOMPARE(editor.view.propertyValue(), QStringLiteral("from page"));
        // Methods and signals of the view itself must not be visible to page scripts; undefined
        // shows that the helper does not offer them.
        QCOMPARE(editor.js("typeof editWebView.setHtml").toString(), QStringLiteral("undefined"));
        QCOMPARE(editor.js("typeof editWebView.pastedFile").toString(), QStringLiteral("undefined"));
        QCOMPARE(editor.js("typeof editWebView.execCommand").toString(), QStringLiteral("undefined"));

        // Deleting the helper from the page breaks nothing: the next page gets a new one.
        editor.js("editWebView.deleteLater()");
        // Runs the requested deletion at once, so the helper is gone before the next page loads.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        editor.view.setHtml("<p>again</p>");
        // The new page may finish loading later, so the check is repeated until the helper appears
        // or the time runs out.
        QTRY_COMPARE(editor.js("typeof editWebView").toString(), QStringLiteral("object"));
        editor.js("editWebView.propertyValue = 'second'");
        QCOMPARE(editor.view.propertyValue(), QStringLiteral("second"));
    }

    void lastWordFollowsTheCaret()
    {
        Editor editor;
        // The caret stands after "start", so the text becomes "start hello @ann". Once a blank is
        // added, the word before the caret is empty.
        editor.view.execCommand("insertText", " hello @ann");
        QCOMPARE(editor.view.lastWord(), QStringLiteral("@ann"));
        editor.view.execCommand("insertText", " ");
        QCOMPARE(editor.view.lastWord(), QString());
    }

    void mousePressTakesTheWordUnderThePointer()
    {
        Editor editor;
        // With no margins and no scrolling, page coordinates can serve as widget coordinates, and
        // at 40px a rounded point still falls on the intended letter.
        editor.view.setHtml("<html><body style='margin:0;padding:0'><p style='margin:0;font-size:40px'>"
                            "alpha beta</p></body></html>");
        // Waits for text of the new page, as the old one may still be shown; the test of body
        // covers a document that has none yet.
        QTRY_VERIFY(editor.js("document.body && document.body.innerText").toString().contains("beta"));
        // Takes the middle of the character at index 7 of "alpha beta". Counting from 0, b is 6
        // and e is 7, so the point lies on the e of beta.
        const QVariantList box = editor
                                     .js("(function(){var r=document.createRange();"
                                         "var t=document.body.firstChild.firstChild;"
                                         "r.setStart(t,7);r.setEnd(t,8);var b=r.getBoundingClientRect();"
                                         "return [b.left+b.width/2,b.top+b.height/2];})()")
                                     .toList();
        QCOMPARE(box.size(), 2);
        QTest::mousePress(&editor.view, Qt::LeftButton, {}, QPoint(box.at(0).toInt(), box.at(1).toInt()));
        QCOMPARE(editor.view.selectedWord(), QStringLiteral("beta"));
    }

    void wordReplacement_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("result");
        QTest::newRow("every whole word") << "<p>teh cat and teh dog</p>"
                                          << "<p>the cat and the dog</p>";
        QTest::newRow("longer words stay") << "<p>tehran teh steh</p>"
                                           << "<p>tehran the steh</p>";
        QTest::newRow("tags and attributes stay") << "<p title=\"teh\"><teh>teh</teh></p>"
                                                  << "<p title=\"teh\"><teh>the</teh></p>";
        QTest::newRow("across elements") << "<b>teh</b> <i>x teh</i>"
                                         << "<b>the</b> <i>x the</i>";
    }

    void wordReplacement()
    {
        QFETCH(QString, html);
        QFETCH(QString, result);
        EditWebView view;
        view.htmlReplaceWords(html, { "teh" }, "the");
        QCOMPARE(html, result);
    }

    void replacementIsText()
    {
        EditWebView view;
        QString html = "<p>word</p>";
        // The replacement is inserted as text, so its angle brackets come out as entities. The
        // first argument is changed in place.
        view.htmlReplaceWords(html, { "word" }, "<img src=x onerror=y>");
        QCOMPARE(html, QStringLiteral("<p>&lt;img src=x onerror=y&gt;</p>"));
    }

    void menuFollowsTheFormattingFlag()
    {
        Editor editor;
        const auto texts = [](LibUi::PopupMenu* menu) {
            QStringList list;
            for (QAction* action : menu->actions()) {
                // Skips hidden actions, since an entry can be in the menu without being shown.
                if (action->isVisible()) {
                    list << action->text();
                }
            }
            return list;
        };
        QList<QAction*> suggestions;
        std::unique_ptr<LibUi::PopupMenu> rich(editor.view.createStandartEditWebViewMenu(suggestions));
        const QStringList richTexts = texts(rich.get());
        QVERIFY2(richTexts.contains("Paste text only"), qPrintable(richTexts.join('|')));
        QVERIFY(richTexts.contains("Insert link"));
        QVERIFY(richTexts.contains("Remove style"));
        QVERIFY(richTexts.contains("Fonts"));

        editor.view.setFormattingEnabled(false);
        std::unique_ptr<LibUi::PopupMenu> plain(editor.view.createStandartEditWebViewMenu(suggestions));
        const QStringList plainTexts = texts(plain.get());
        QVERIFY(plainTexts.contains("Paste text only"));
        QVERIFY(!plainTexts.contains("Insert link"));
        QVERIFY(!plainTexts.contains("Remove style"));
        QVERIFY(!plainTexts.contains("Fonts"));
        QVERIFY(!plainTexts.contains("Direction"));
        QVERIFY(!editor.view.pageAction(QWebPage::Paste)->isVisible());
    }

    void styleSheetFollowsTheTheme_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("sheet");
        // 1 selects the dark sheet; 0 and the unlisted 2 both give the light one.
        QTest::newRow("light") << 0 << "qrc:/Resources/Styles/WebViewStyle.qss";
        QTest::newRow("dark") << 1 << "qrc:/Resources/Styles/WebViewDarkStyle.qss";
        QTest::newRow("other") << 2 << "qrc:/Resources/Styles/WebViewStyle.qss";
    }

    void styleSheetFollowsTheTheme()
    {
        QFETCH(int, style);
        QFETCH(QString, sheet);
        // Stored before the view is built, because the sheet is read from the new view right after
        // its construction.
        GuiApplicationSettings::instance()->setValue("SettingsWidget/Style", style);
        EditWebView view;
        QCOMPARE(view.page()->settings()->userStyleSheetUrl(), QUrl(sheet));
        // mid(3) cuts off qrc and leaves a path starting with :/Resources, the form in which QFile
        // finds resources. Comparing the URL alone would not notice a missing sheet.
        QVERIFY(QFile::exists(sheet.mid(3)));
    }
};

QTEST_MAIN(TestEditWebView)
#include "tst_editwebview.moc"
