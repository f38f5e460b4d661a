// The rich-text editor's body model: the page it builds around a body, what it reads
// back, the signature and cited blocks, switching to plain text and back, and the
// safety of every body it is given.

#include "../../../Support/WindowWaits.h"
#include "EditorTestSupport.h"

#include "../../UtilityClasses/ControlsTestSupport.h"

#include "Forms/UtilityClasses/FontComboBox.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "HtmlEditor/EditWebView.h"
#include "RichTextEdit/ComposerHelper.h"
#include "RichTextEdit/Ui_RichTextEdit.h"
#include "Utils/FileSystemUtils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QImage>
#include <QtWebKit/QWebElement>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace EditorTest;

// Runs the rich-text editor in a shown window with a real WebKit page and compares what it reads
// back with what it was given. A test sets a body with setNew, setHtmlBodyWithReply or
// insertSignature, wrapped in loaded() because these load the page anew, and then looks at the
// result through body(), getHtmlBody(), toPlainText() or a script in the page. Signature and reply
// blocks are found by ids from the editor's ComposerHelper, so the tests ask it for them instead
// of spelling them out. init and cleanup give each test and each data row an editor of its own.
class tst_RichTextEdit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RichTextEdit> m_editor;

    // Valid between init and cleanup, since m_editor is empty outside them.
    RichTextEdit& editor() { return *m_editor; }

    // Looks the element up anew on each call. A load replaces the document, so an element fetched
    // before it does not show the new body.
    QWebElement body() { return editor().mainWebFrame()->documentElement().findFirst(QStringLiteral("body")); }

private Q_SLOTS:
    void initTestCase() { ControlsTest::setUpApplication(); }

    void init()
    {
        m_editor = std::make_unique<RichTextEdit>();
        // The height matters to aClickBelowTheSignatureWritesAboveIt, whose click 40 pixels under
        // the signature has to fall inside the view.
        m_editor->resize(1000, 400);
        m_editor->show();
        // Geometry, focus and mouse clicks in the tests need a window that is really on the
        // screen, not one that was merely told to show.
        QVERIFY(MaerluneTest::waitForWindowExposed(m_editor.get()));
    }

    void cleanup() { m_editor.reset(); }

    void theToolbarStartsWithFormattingOnAndTheSizesOfTheModel()
    {
        const Ui_RichTextEdit& ui = editor().form();
        QVERIFY(editor().isFormattingEnabled());
        QVERIFY(!ui.mctbDisableFormatting->isChecked());
        QVERIFY(ui.insertLinkButton->isCheckable() && !ui.insertLinkButton->isChecked());
        QVERIFY(ui.tableMenu->isCheckable() && !ui.tableMenu->isChecked());
        // The sizes are joined into one string, so that a missing, extra or reordered entry shows
        // up in a single comparison.
        QStringList sizes;
        for (int row = 0; row < ui.comboBoxFontSize->count(); ++row) {
            sizes << ui.comboBoxFontSize->itemText(row);
        }
        QCOMPARE(sizes.join(QLatin1Char(',')), QStringLiteral("10 px,13 px,16 px,18 px,24 px,32 px,48 px"));
        QCOMPARE(ui.mctbBold->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        QCOMPARE(ui.toolButtonMarker->toolTip(), QStringLiteral("Highlight with a marker"));
        QVERIFY(!ui.toolButtonMarker->icon().isNull());
    }

    // The controls of the toolbar never lie over each other: in a narrow editor (the signature
    // tab on a 1024-pixel screen, about 620 wide) they wrap onto further rows, in a wide one they
    // stand in one row.
    void theToolbarWrapsWhereTheEditorIsNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("signature tab at 1024") << 620 << false;
        QTest::newRow("very narrow") << 360 << false;
        QTest::newRow("composer at 1920") << 1700 << true;
    }
    void theToolbarWrapsWhereTheEditorIsNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        m_editor->resize(width, 400);
        QFrame* toolbar = editor().form().composerToolbar;
        // The layout may follow the resize later, so the test waits for the new width before it
        // reads any geometry.
        QTRY_COMPARE(toolbar->width(), width);
        QList<QWidget*> controls;
        // Direct children only: the inner parts of a combo box lie over their parent by nature and
        // would be reported as overlapping.
        for (QWidget* child : toolbar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Controls hidden on purpose take no place in the layout, and their geometry would
            // mean nothing here.
            if (child->isVisibleTo(toolbar)) {
                controls << child;
            }
        }
        // Guards the loops below, which would pass without checking anything if no controls were
        // found.
        QVERIFY(controls.size() > 10);
        // Controls of one row are centred on its tallest one.
        bool sameRow = true;
        for (int i = 0; i < controls.size(); ++i) {
            const QRect at = controls.at(i)->geometry();
            // A wrapped row must also lie inside the toolbar; otherwise controls could avoid each
            // other by being cut off.
            QVERIFY2(toolbar->rect().contains(at), qPrintable(controls.at(i)->objectName()));
            // Controls of even and odd height cannot share an exact centre, so two pixels of
            // difference still count as the same row.
            sameRow = sameRow && std::abs(at.center().y() - controls.first()->geometry().center().y()) <= 2;
            // Starting at i + 1 compares each pair once and no control with itself.
            for (int j = i + 1; j < controls.size(); ++j) {
                QVERIFY2(!at.intersects(controls.at(j)->geometry()),
                    qPrintable(controls.at(i)->objectName() + QStringLiteral(" over ") + controls.at(j)->objectName()));
            }
        }
        QCOMPARE(sameRow, oneRow);
    }

    void setNewPutsTheStyledEmptyLineOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("withEmptyLine");
        QTest::newRow("with empty line") << true;
        QTest::newRow("without") << false;
    }

    void setNewPutsTheStyledEmptyLineOnlyWhenAsked()
    {
        QFETCH(bool, withEmptyLine);
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<p id=\"x\">x</p>"), withEmptyLine); }));
        const QWebElement first = body().firstChild();
        // With the empty line the body begins with a div that holds a single line break; without
        // it the given paragraph comes first.
        QCOMPARE(first.tagName().toLower(), withEmptyLine ? QStringLiteral("div") : QStringLiteral("p"));
        if (withEmptyLine) {
            QVERIFY(first.attribute(QStringLiteral("style")).contains(QStringLiteral("font-size: 13px")));
            QCOMPARE(first.toInnerXml(), QStringLiteral("<br>"));
        }
        // Compares the end only, because in one of the two rows the empty line stands in front of
        // the paragraph.
        QVERIFY(editor().getHtmlBody().endsWith(QStringLiteral("<p id=\"x\">x</p>")));
        // The body carries the current font, size and colour.
        QVERIFY(body().attribute(QStringLiteral("style")).contains(QStringLiteral("font-size: 13px")));
    }

    void theReplyBlockIsAddedOnlyForAReplyAndIsFoundAsCitedContent()
    {
        // With an empty quotation no reply block is made, and citedContentFrom returns an empty
        // string.
        QVERIFY(loaded(editor(), [&] { editor().setHtmlBodyWithReply(QStringLiteral("hi"), QString(), false); }));
        QVERIFY(editor().citedContentFrom(editor().mainWebFrame()).isEmpty());

        QVERIFY(loaded(editor(), [&] {
            // The last argument is not what brings the block about: other tests here pass false
            // with a quotation that is not empty and find the block all the same.
            editor().setHtmlBodyWithReply(QStringLiteral("hi"), QStringLiteral("<blockquote>old</blockquote>"), true);
        }));
        // uniqueId has to give the same id for the same name whenever it is asked, or the block
        // written earlier could not be found by it.
        const QString id = editor().composerHelper().uniqueId(QStringLiteral("mrln-reply"));
        const QWebElement reply = body().findFirst(QStringLiteral("div#") + id);
        QVERIFY(!reply.isNull());
        QCOMPARE(reply.attribute(QStringLiteral("style")), QStringLiteral("padding-top: 8px;"));
        QCOMPARE(reply.toInnerXml(), QStringLiteral("<blockquote>old</blockquote>"));
        // The cited content includes the surrounding div with its id and style, not just the
        // quotation inside it.
        QCOMPARE(editor().citedContentFrom(editor().mainWebFrame()), reply.toOuterXml());
    }

    void aSharedComposerHelperMakesTheIdsTheComposerFinds()
    {
        ComposerHelper composer;
        // The helper is handed over before any body is built, because the ids are written into the
        // page at that time. The selectors of this same helper must then find the blocks, although
        // the editor wrote them.
        editor().setComposerHelper(composer);
        QVERIFY(
            loaded(editor(), [&] { editor().setHtmlBodyWithReply(QStringLiteral("hi"), QStringLiteral("q"), false); }));
        QVERIFY(loaded(editor(), [&] { editor().insertSignature(QStringLiteral("Alice")); }));
        const QWebElement document = editor().mainWebFrame()->documentElement();
        QCOMPARE(document.findFirst(composer.signatureSelectors().first()).toPlainText(), QStringLiteral("Alice"));
        QCOMPARE(document.findFirst(composer.citeSelectors().first()).toPlainText(), QStringLiteral("q"));
    }

    void activeContentIsTakenOutOfEveryBodyWhilePageScriptsWork_data()
    {
        // Each row carries code that would set window.__ran, by a different way into the page: an
        // element, an event attribute, an address or a frame.
        QTest::addColumn<QString>("hostile");
        QTest::newRow("script element") << QStringLiteral("<script>window.__ran = 1;</script>");
        QTest::newRow("event handler") << QStringLiteral(
            "<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\" onerror=\"window.__ran = 1\">");
        QTest::newRow("load handler on svg") << QStringLiteral("<svg onload=\"window.__ran = 1\"></svg>");
        QTest::newRow("script address") << QStringLiteral("<a id=\"l\" href=\"javascript:window.__ran = 1\">x</a>");
        QTest::newRow("frame") << QStringLiteral("<iframe src=\"javascript:parent.__ran = 1\"></iframe>");
        // HTML attribute names ignore case, so a handler written in capitals has to be recognised
        // too.
        QTest::newRow("upper-case handler") << QStringLiteral("<div ONMOUSEOVER=\"window.__ran = 1\">x</div>");
    }

    void activeContentIsTakenOutOfEveryBodyWhilePageScriptsWork()
    {
        QFETCH(QString, hostile);
        const auto check = [&](const char* where) {
            // Checks two things, as a handler that has not fired yet would pass the first: the
            // code has not run, and no trace of it is left in the body read back.
            QVERIFY2(!js(editor(), QStringLiteral("window.__ran")).toBool(), where);
            const QString html = editor().getHtmlBody().toLower();
            QVERIFY2(!html.contains(QStringLiteral("__ran")), qPrintable(QStringLiteral("%1: %2").arg(where, html)));
            // The page's own scripts must outlive the cleaning. The two typeof results are joined,
            // so both functions have to exist to give "functionfunction".
            QCOMPARE(js(editor(), QStringLiteral("typeof insertTable + typeof getSelectionText")).toString(),
                QStringLiteral("functionfunction"));
        };
        // The same content is sent through the three ways into the body in turn; the name given to
        // check tells which of them failed.
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<p>a</p>") + hostile, true); }));
        check("new body");
        QVERIFY(loaded(editor(), [&] { editor().setHtmlBodyWithReply(QStringLiteral("b"), hostile, false); }));
        check("reply");
        QVERIFY(loaded(editor(), [&] { editor().insertSignature(hostile + QStringLiteral("sig")); }));
        check("signature");
    }

    void toHtmlLeavesOutStylesScriptsAndEditability()
    {
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<p>text</p>"), false); }));
        QVERIFY(loaded(editor(), [&] { editor().insertSignature(QStringLiteral("<i>Alice</i>")); }));
        // The page itself does hold the attribute, which shows that its absence below comes from
        // toHtml and not from a body that never had it.
        QVERIFY(editor().mainWebFrame()->toHtml().contains(QStringLiteral("contenteditable=\"true\"")));
        const QString html = editor().toHtml();
        // The block keeps its id in the output; only its editability is taken away.
        QVERIFY(html.contains(editor().composerHelper().uniqueId(QStringLiteral("mrln-signature"))));
        QVERIFY(!html.contains(QStringLiteral("contenteditable")));
        QVERIFY(!html.contains(QStringLiteral("<style")));
        QVERIFY(!html.contains(QStringLiteral("<script")));
        QVERIFY(html.contains(QStringLiteral("<i>Alice</i>")));
    }

    void clearStyleAndScriptRemovesOnlyWhatItShould_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        // The style element spans several lines, so the match has to run across line breaks.
        QTest::newRow("style over lines")
            << QStringLiteral("a<style type=\"x\">\np{}\n</style>b") << QStringLiteral("ab");
        // Two elements with text between them: a match from the first opening tag to the last
        // closing one would swallow the x as well.
        QTest::newRow("two scripts") << QStringLiteral("<script>1</script>x<script src=y>\n2</script>")
                                     << QStringLiteral("x");
        // Only the attribute goes, even with blanks around its equals sign. The blank before it
        // and the one after it both stay, hence the two blanks in the expected text.
        QTest::newRow("editable div") << QStringLiteral(
            "<div id=\"s\" contenteditable = \"true\" align=\"left\">x</div>")
                                      << QStringLiteral("<div id=\"s\"  align=\"left\">x</div>");
        // The attribute is removed from div elements only; on a paragraph it is left as it stands.
        QTest::newRow("editable other element stays") << QStringLiteral("<p contenteditable=\"true\">x</p>")
                                                      << QStringLiteral("<p contenteditable=\"true\">x</p>");
        QTest::newRow("plain") << QStringLiteral("<b>x</b>") << QStringLiteral("<b>x</b>");
    }

    void clearStyleAndScriptRemovesOnlyWhatItShould()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(RichTextEdit::clearStyleAndScript(html), expected);
    }

    void bodyReadBackAndEmptiness()
    {
        // Line breaks, a non-breaking space and blanks alone count as empty, though the HTML
        // behind them is not an empty string.
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<br> &nbsp; <br>  "), false); }));
        QVERIFY(editor().isEmpty());
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<p>x &amp; y</p>"), false); }));
        QVERIFY(!editor().isEmpty());
        // Plain text comes back with the entity decoded, while getHtmlBody keeps it as "&amp;".
        QCOMPARE(editor().toPlainText().trimmed(), QStringLiteral("x & y"));
        QCOMPARE(editor().getHtmlBody(), QStringLiteral("<p>x &amp; y</p>"));

        // Clearing loads a page as well, so it is waited for like the other changes.
        QVERIFY(loaded(editor(), [&] { editor().clearContent(); }));
        QVERIFY(editor().getHtmlBody().isEmpty());
        QVERIFY(editor().isEmpty());
    }

    void insertSignatureReplacesTheBlockInFrontOfTheReply()
    {
        QVERIFY(loaded(editor(), [&] {
            editor().setHtmlBodyWithReply(QStringLiteral("<p>mine</p>"), QStringLiteral("<p>quoted</p>"), false);
        }));
        QVERIFY(loaded(editor(), [&] { editor().insertSignature(QStringLiteral("first")); }));
        // The second call has to take out the block of the first; otherwise two blocks with the
        // same id would stand in the body.
        QVERIFY(loaded(editor(), [&] { editor().insertSignature(QStringLiteral("second")); }));

        const QString signature = editor().composerHelper().uniqueId(QStringLiteral("mrln-signature"));
        const QString reply = editor().composerHelper().uniqueId(QStringLiteral("mrln-reply"));
        const QWebElementCollection blocks = body().findAll(QStringLiteral("div#") + signature);
        QCOMPARE(blocks.count(), 1);
        QCOMPARE(blocks.at(0).toPlainText(), QStringLiteral("second"));
        // The signature stands directly in front of the reply block, with nothing between them.
        QCOMPARE(blocks.at(0).nextSibling().attribute(QStringLiteral("id")), reply);
        QCOMPARE(blocks.at(0).attribute(QStringLiteral("align")), QStringLiteral("left"));

        // An empty signature removes the existing block and puts no new one in its place. The
        // reply block must not go with it.
        QVERIFY(loaded(editor(), [&] { editor().insertSignature(QString()); }));
        QVERIFY(body().findFirst(QStringLiteral("div#") + signature).isNull());
        QVERIFY(!body().findFirst(QStringLiteral("div#") + reply).isNull());
        // The page scripts survive the reload of the frame's own serialisation.
        QCOMPARE(js(editor(), QStringLiteral("typeof highlight")).toString(), QStringLiteral("function"));
    }

    void insertSignatureWithoutCitedContentGoesToTheEnd()
    {
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<p id=\"p\">mine</p>"), false); }));
        QVERIFY(loaded(editor(), [&] { editor().insertSignature(QStringLiteral("sig")); }));
        // With no reply block to stand in front of, the signature becomes the last child of the
        // body.
        QCOMPARE(body().lastChild().attribute(QStringLiteral("id")),
            editor().composerHelper().uniqueId(QStringLiteral("mrln-signature")));
    }

    // A click on the empty page under a signature that ends the body puts the caret on the
    // message's own line above it, made when the signature follows a quote; typing there
    // leaves the signature as it was. A click on the signature itself is the page's.
    void aClickBelowTheSignatureWritesAboveIt_data()
    {
        QTest::addColumn<bool>("afterQuote");
        QTest::newRow("new message") << false;
        QTest::newRow("signature after the quote") << true;
    }
    void aClickBelowTheSignatureWritesAboveIt()
    {
        QFETCH(bool, afterQuote);
        QVERIFY(loaded(editor(), [&] {
            if (afterQuote) {
                editor().setHtmlBodyWithReply(QString(), QStringLiteral("<p>quoted</p>"), false);
            } else {
                // The new message starts with the empty line of setNew, so there is already a line
                // above the signature for the caret.
                editor().setNew(QString(), true);
            }
        }));
        // The signature goes last here (also after the quote), as the account may choose.
        QVERIFY(loaded(editor(), [&] {
            const QString block = QStringLiteral("<div id=\"%1\">Regards, Alice</div>")
                                      .arg(editor().composerHelper().uniqueId(QStringLiteral("mrln-signature")));
            // insertSignature would put the block in front of the quote, so the test splices it in
            // before the closing body tag of the page's own HTML and loads the result.
            editor().mainWebFrame()->setHtml(editor().mainWebFrame()->toHtml().replace(
                QStringLiteral("</body>"), block + QStringLiteral("</body>")));
        }));
        const QString id = editor().composerHelper().uniqueId(QStringLiteral("mrln-signature"));
        const QWebElement signature = body().findFirst(QStringLiteral("div#") + id);
        QVERIFY(!signature.isNull());
        EditWebView* view = editor().form().webView;
        // For a point on the signature the call returns false, which leaves the click to the page.
        QVERIFY(!editor().placeCaretAboveSignature(signature.geometry().center()));
        const QPoint below(signature.geometry().center().x(), signature.geometry().bottom() + 40);
        // A point outside the view would not reach the page, and the test would fail for the wrong
        // reason.
        QVERIFY(below.y() < view->height());
        // The click goes through the view as a user's would, and the keys that follow land
        // wherever it has put the caret.
        QTest::mouseClick(view, Qt::LeftButton, {}, below);
        QTest::keyClicks(view, QStringLiteral("Hello"));
        // Looks the signature up again after the typing and takes the element just before it. That
        // is the line from setNew in a new message, and the line made by the click when a quote
        // comes before.
        const QWebElement written = body().findFirst(QStringLiteral("div#") + id).previousSibling();
        QCOMPARE(written.toPlainText(), QStringLiteral("Hello"));
        QCOMPARE(body().findFirst(QStringLiteral("div#") + id).toPlainText(), QStringLiteral("Regards, Alice"));
        // The quote must still be there in the row that has one, and must not appear in the other.
        QVERIFY(editor().getHtmlBody().contains(QStringLiteral("quoted")) == afterQuote);
    }

    void cancellingTheSwitchToPlainTextChangesNothing()
    {
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<p><b>bold</b></p>"), false); }));
        QSignalSpy changed(&editor(), &RichTextEdit::formattingChanded);
        // Has to exist before the click: the message box runs its own event loop inside click(),
        // and only a timer already started can answer it from there.
        BoxAnswer answer(QMessageBox::Cancel);
        editor().form().mctbDisableFormatting->click();
        QVERIFY(answer.shown);
        QCOMPARE(answer.title, QStringLiteral("Confirm to remove formatting."));
        QCOMPARE(answer.text, QStringLiteral("Removing formatting is an irreversible operation."));
        // The click had checked the button, so a refusal has to uncheck it again. No signal may
        // report a change that did not happen.
        QVERIFY(!editor().form().mctbDisableFormatting->isChecked());
        QVERIFY(editor().isFormattingEnabled());
        QCOMPARE(changed.count(), 0);
        QVERIFY(editor().form().mctbBold->isEnabled());
        QCOMPARE(editor().getHtmlBody(), QStringLiteral("<p><b>bold</b></p>"));
    }

    void plainTextAndBackTurnQuotationLevelsIntoMarksAndBack()
    {
        QVERIFY(loaded(editor(), [&] {
            // The escaped "<tag>" is text, not markup, and has to survive the way through plain
            // text as such.
            editor().setHtmlBodyWithReply(QStringLiteral("<p>a &lt;tag&gt;</p>"),
                QStringLiteral(
                    "<blockquote type=\"cite\"><div>one</div><blockquote type=\"cite\"><div>two</div></blockquote>"
                    "</blockquote>"),
                false);
        }));
        QSignalSpy changed(&editor(), &RichTextEdit::formattingChanded);
        {
            // The braces end the life of the answer, and with it its timer, before the switch
            // back, which is not expected to ask anything.
            BoxAnswer answer(QMessageBox::Ok);
            // Accepting the switch converts the body and loads it anew, unlike the cancelled
            // switch, so it is waited for.
            QVERIFY(loaded(editor(), [&] { editor().form().mctbDisableFormatting->click(); }));
            QVERIFY(answer.shown);
        }
        QCOMPARE(changed.count(), 1);
        // The signal carries the new state, here false for formatting switched off.
        QCOMPARE(changed.at(0).at(0).toBool(), false);
        QVERIFY(!editor().isFormattingEnabled());
        QVERIFY(!editor().form().mctbBold->isEnabled());
        QVERIFY(body().findFirst(QStringLiteral("blockquote")).isNull());
        const QString text = editor().toPlainText();
        QVERIFY2(text.contains(QStringLiteral("a <tag>")), qPrintable(text));
        // The depth of the quotation decides the number of marks: "one" stands at the first level
        // and gets one, "two" at the second and gets two. The blanks between and after the marks
        // are left open.
        QVERIFY2(text.contains(QStringLiteral("> one")) || text.contains(QStringLiteral(">one")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(">> two")) || text.contains(QStringLiteral("> > two"))
                || text.contains(QStringLiteral(">>two")),
            qPrintable(text));

        QVERIFY(loaded(editor(), [&] { editor().form().mctbDisableFormatting->click(); }));
        QCOMPARE(changed.count(), 2);
        QVERIFY(editor().isFormattingEnabled());
        // The two marks in front of "two" have to become a blockquote within a blockquote again,
        // not two side by side.
        QVERIFY2(
            !body().findFirst(QStringLiteral("blockquote blockquote")).isNull(), qPrintable(editor().getHtmlBody()));
    }

    void withoutAutoConversionTheSwitchOnlyTogglesTheControls()
    {
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<p><b>kept</b></p>"), false); }));
        // With conversion off the click opens no message box and loads no page, so there is
        // neither a BoxAnswer nor a wait here.
        editor().setIsAutoConvertToPlainText(false);
        QSignalSpy changed(&editor(), &RichTextEdit::formattingChanded);
        editor().form().mctbDisableFormatting->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(editor().getHtmlBody(), QStringLiteral("<p><b>kept</b></p>"));

        const Ui_RichTextEdit& ui = editor().form();
        // The controls that only make sense with formatting. They go off together and have to come
        // back together at the end.
        const QList<QWidget*> disabled { ui.mctbFontCombobox, ui.mctbBold, ui.mctbItalic, ui.mctbStrike,
            ui.mctbUnderline, ui.mctbOrderedList, ui.mctbUnorderedList, ui.mctbAlignLeft, ui.mctbAlignCenter,
            ui.mctbAlignRight, ui.mctbAlignJustify, ui.comboBoxFontSize, ui.toolButtonTextColor, ui.toolButtonMarker,
            ui.mctbClearTextStyle, ui.insertIMGbtn };
        for (QWidget* control : disabled) {
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        }
        // These stay usable in plain text, among them the switch itself, without which there would
        // be no way back. The casts give the list one element type, as the buttons are of
        // different classes.
        for (QWidget* control : { static_cast<QWidget*>(ui.btnOutdent), static_cast<QWidget*>(ui.btnIndent),
                 static_cast<QWidget*>(ui.tableMenu), static_cast<QWidget*>(ui.insertLinkButton),
                 static_cast<QWidget*>(ui.mctbDisableFormatting) }) {
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        }
        // The web view keeps a flag of its own, which has to follow the editor's.
        QVERIFY(!ui.webView->isFormattingEnabled());

        // Setting the mode by code emits the signal too, not just a click on the button.
        editor().setFormattingEnable(true);
        QCOMPARE(changed.count(), 2);
        for (QWidget* control : disabled) {
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        }
    }

    void newFontSettingsInPlainTextModeKeepTheLineBreaks()
    {
        // Conversion is turned off before the mode is changed, so that leaving formatting stays a
        // mere switch of state.
        editor().setIsAutoConvertToPlainText(false);
        editor().setFormattingEnable(false);
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("one<br/>two<br/>three"), false); }));
        // A local value: changing the size here does not touch the editor until it is handed back
        // below.
        QFontSettings settings = editor().currentFontSettings();
        settings.setFontSize(24);
        // New font settings rebuild the page around the present body, which is where line breaks
        // could be lost in plain-text mode.
        QVERIFY(loaded(editor(), [&] { editor().setCurrentFontSettings(settings); }));
        QCOMPARE(editor().toPlainText().trimmed(), QStringLiteral("one\ntwo\nthree"));
        QVERIFY(body().attribute(QStringLiteral("style")).contains(QStringLiteral("font-size: 24px")));
    }

    void theImageFilterListsEachPatternOnce()
    {
        const QString filter = RichTextEdit::imageFileFilter();
        QVERIFY(filter.startsWith(QStringLiteral("Images (")) && filter.endsWith(QLatin1Char(')')));
        // Cuts out the list between the brackets: "Images (" has 8 characters and the closing
        // bracket is the ninth to leave out. For "Images (*.png *.jpg)", 20 characters long,
        // mid(8, 11) gives "*.png *.jpg".
        const QStringList patterns = filter.mid(8, filter.size() - 9).split(QLatin1Char(' '));
        QVERIFY(patterns.contains(QStringLiteral("*.png")));
        QSet<QString> lower;
        for (const QString& pattern : patterns) {
            // Compared in lower case, so "*.PNG" beside "*.png" counts as a repetition.
            QVERIFY2(!lower.contains(pattern.toLower()), qPrintable(pattern));
            lower.insert(pattern.toLower());
        }
    }

    void linksInThePageAreHandedOutNotFollowed()
    {
        QVERIFY(loaded(editor(),
            [&] { editor().setNew(QStringLiteral("<a id=\"l\" href=\"https://example.com/x\">x</a>"), false); }));
        QSignalSpy clicked(&editor(), &RichTextEdit::linkClicked);
        // The page's signal is emitted directly, which tests the forwarding without having to hit
        // the link with the mouse.
        Q_EMIT editor().webPage()->linkClicked(QUrl(QStringLiteral("https://example.com/x")));
        QCOMPARE(clicked.count(), 1);
        // Under this policy WebKit reports a clicked link by signal and does not load it, so the
        // message being written is not replaced by the link's page.
        QCOMPARE(editor().webPage()->linkDelegationPolicy(), QWebPage::DelegateAllLinks);
    }

    void aPastedImageReachesAPrivateTemporaryFile()
    {
        QVERIFY(loaded(editor(), [&] { editor().setNew(QStringLiteral("<p>x</p>"), false); }));
        QSignalSpy pasted(&editor(), &RichTextEdit::pastedImage);
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        auto* data = new QMimeData;
        data->setImageData(image);
        // The clipboard takes ownership of the data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        // The key press has to find the view focused for the paste to take place.
        editor().form().webView->setFocus();
        QTest::keyClick(editor().form().webView, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pasted.count(), 1);
        const QByteArray bytes = pasted.at(0).at(0).toByteArray();
        // The signal carries the image as encoded PNG bytes. Decoding them and comparing the size
        // shows that they form a complete picture.
        QCOMPARE(QImage::fromData(bytes, "PNG").size(), QSize(4, 4));

        // What the composer does with it: a file named from "pastedImage" in the
        // program's per-user folder, which nobody else can read.
        const QString path = AppUtils::FileSystem::getTemporaryFilePath(
            AppUtils::FileSystem::getTemporaryFilePathTemplate(QStringLiteral("pastedImage"), QStringLiteral(".png")),
            bytes);
        QVERIFY(!path.isEmpty());
        const QFileInfo file(path);
        QVERIFY(file.fileName().startsWith(QStringLiteral("pastedImage-")));
        QCOMPARE(file.absolutePath(), AppUtils::FileSystem::getTemporaryDirectory());
        // The word struct is needed because the function stat has the same name.
        struct stat folder = {};
        QCOMPARE(::stat(QFile::encodeName(file.absolutePath()).constData(), &folder), 0);
        // The mask keeps the nine permission bits and drops the file type. 0700 leaves reading,
        // writing and entering the folder to its owner alone.
        QCOMPARE(int(folder.st_mode & 0777), 0700);
        // The mode protects the file only if the folder belongs to the user the program runs as.
        QCOMPARE(folder.st_uid, ::geteuid());
        // The file is the test's own to remove; the folder is left in place.
        QFile::remove(path);
    }
};

QTEST_MAIN(tst_RichTextEdit)
#include "tst_richtextedit.moc"
