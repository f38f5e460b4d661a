// Elided labels: single and multi-line elision, adaptive height, selection and
// copying, clicks, and the rich-text label's line/word/character cutting.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/ElidedLabel.h"

#include <QtGui/QClipboard>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>

using namespace ControlsTest;

namespace {

// Paints label widgets into pixmaps and checks what they then report, copy and draw. Tests set
// text, size, font or wrap mode, call grab(), and read the visible length, the clipboard or the
// pixels. Where exact pixels matter, a label that went through changes is compared with one newly
// made in the same state, so no reference images are stored. Qt Test runs the slots one after
// another on one object that has no fields; what they share is the application and the clipboard,
// which init() resets.
const QString longText
    = QStringLiteral("The quick brown fox jumps over the lazy dog while the five boxing wizards jump quickly and "
                     "a wizard's job is to vex chumps quickly in fog, again and again until the text runs out.");

/// A label of a given size, painted once.
struct Painted
{
    // Limit and size are in place before the text arrives, and grab() comes last. It renders the
    // label at once without a window being shown, so a test can ask for elision and visible length
    // as soon as the object exists.
    Painted(const QString& text, int lines, QSize size = QSize(120, 60))
    {
        label.setLineLimiter(lines);
        label.resize(size);
        label.setText(text);
        label.grab();
    }
    ElidedLabel label;
    int lineHeight() const { return label.fontMetrics().height(); }
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. A slot whose name ends in _data fills the table for the slot of the same name, which
// then runs once for each row.
class ElidedLabelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    // Runs before each test function and each data row. The clipboard outlives a single test, so
    // without a known text here a copy made earlier could pass for one made now, and "nothing was
    // copied" could not be checked.
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("untouched")); }

    void elisionOverLinesAndLimits_data()
    {
        // Column names and types must match the QFETCH calls in the test, since values are looked
        // up by name at run time.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        QTest::newRow("fits on one line") << QStringLiteral("Hi") << 1 << false;
        QTest::newRow("too long for one line") << longText << 1 << true;
        QTest::newRow("too long for three lines") << longText << 3 << true;
        // A limit of -1 means any number of lines, so even the long text counts as whole in a
        // label of 120 by 60 pixels.
        QTest::newRow("no limit") << longText << -1 << false;
        // An empty text must not count as elided; the test then checks no length for this row.
        QTest::newRow("empty") << QString() << 1 << false;
    }

    void elisionOverLinesAndLimits()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        Painted p(text, lines);
        QCOMPARE(p.label.isElided(), elided);
        // An elided label must show strictly fewer characters than it was given, and a label that
        // is not elided must show exactly all of them. The two checks keep isElided() and
        // visibleLength() from contradicting each other.
        if (elided)
            QVERIFY(p.label.visibleLength() < text.length());
        else if (!text.isEmpty())
            QCOMPARE(p.label.visibleLength(), text.length());
    }

    void adaptiveHeightFollowsTheLaidOutLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("expectedLines");
        QTest::newRow("three of many") << 3 << 3;
        // A limit of 0 is a real limit, unlike -1: no line is laid out and the label shrinks to a
        // height of 0.
        QTest::newRow("none") << 0 << 0;
    }

    void adaptiveHeightFollowsTheLaidOutLines()
    {
        QFETCH(int, lines);
        QFETCH(int, expectedLines);
        ElidedLabel label;
        label.setAdaptiveHeight(true);
        // Switching adaptive height on must set both policies by itself, before there is any text.
        // Ignored lets a layout give the label any width, while Fixed makes a layout keep to the
        // height the label asks for.
        QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(label.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        label.setLineLimiter(lines);
        // The height of 200 is just a starting value that the label has to replace. With a font
        // height of 15, a limit of 3 must bring it to 3 * 15 = 45.
        label.resize(120, 200);
        label.setText(longText);
        label.grab();
        QCOMPARE(label.height(), expectedLines * label.fontMetrics().height());
    }

    void lineFeedsBreakLinesAndCopyAsLineSeparators()
    {
        // No line limit and 100 pixels of height leave the line feeds as the sole reason to break,
        // so the label must not count as elided.
        Painted p(QStringLiteral("one\ntwo\nthree"), -1, QSize(300, 100));
        // The replacement already shows in text(), not just in the copy. It is one character for
        // one character, so the length stays 13 and positions in the text keep their meaning.
        QCOMPARE(p.label.text(), QStringLiteral("one\u2028two\u2028three"));
        QVERIFY(!p.label.isElided());
        p.label.actionCopyAll();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\u2028two\u2028three"));
    }

    void selectAllCopiesOnlyTheVisibleCharacters()
    {
        Painted p(longText, 2);
        p.label.setSelectable(true);
        p.label.actionSelectAll();
        // "Select all" ends at the last visible character, not at the end of the text, so a user
        // can't select what the label doesn't show.
        QCOMPARE(p.label.selectionRange(), qMakePair(0, p.label.visibleLength()));
        p.label.actionCopySelection();
        // The copy is the plain start of the full text, without the dots that mark the cut.
        QCOMPARE(QGuiApplication::clipboard()->text(), longText.left(p.label.visibleLength()));
        // Copying a selection also clears it, back to the pair (0, 0).
        QCOMPARE(p.label.selectionRange(), qMakePair(0, 0));
        // Copying everything needs no selection and takes the whole text, including the part that
        // is cut off.
        p.label.actionCopyAll();
        QCOMPARE(QGuiApplication::clipboard()->text(), longText);
    }

    void draggingSelectsAndControlCCopies()
    {
        QWidget window;
        // The window owns the label through the parent link and deletes it when it goes out of
        // scope at the end of the test.
        auto* label = new ElidedLabel(&window);
        label->setSelectable(true);
        label->setGeometry(0, 0, 300, 30);
        label->setText(QStringLiteral("Subject of the mail"));
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        // Paints the label before the drag, so that the mouse positions below meet a text that has
        // been laid out.
        label->grab();
        // Measured with the label's own font, so the drag ends right after the seventh character
        // whatever font the machine has. That is where the expected pair (0, 7) comes from.
        const int end = label->fontMetrics().horizontalAdvance(QStringLiteral("Subject"));
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(0, 15));
        // Built by hand so that the event carries the left button as held, which sets a drag apart
        // from mere hovering. sendEvent() delivers it before returning, so press, move and release
        // arrive in that order.
        QMouseEvent move(QEvent::MouseMove, QPointF(end, 15), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(label, &move);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(end, 15));
        QCOMPARE(label->selectionRange(), qMakePair(0, 7));
        // Key events belong to the focused widget, so the label takes the focus before the
        // shortcut is sent.
        label->setFocus();
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Subject"));
    }

    void controlCOnALabelThatIsNotSelectableDoesNothing()
    {
        Painted p(QStringLiteral("Secret"), 1);
        // Asks for a selection first, so that the key press would have something to copy if the
        // label took part in copying at all. The clipboard must still hold the text that init()
        // put there.
        p.label.actionSelectAll();
        QTest::keyClick(&p.label, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
    }

    void losingFocusRemovesTheHighlight()
    {
        Painted p(QStringLiteral("Subject"), 1);
        p.label.setSelectable(true);
        p.label.actionSelectAll();
        // Makes sure there is a selection to lose; otherwise the last comparison would also pass
        // for a label that never selected anything.
        QVERIFY(p.label.selectionRange().second > 0);
        // The label is never shown and so never really holds the focus. Sending the event directly
        // runs its handler without depending on the window system.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&p.label, &out);
        QCOMPARE(p.label.selectionRange(), qMakePair(0, 0));
    }

    void clicksAreReportedOnlyWhenAcceptedAndNotSelectable()
    {
        QWidget window;
        auto* label = new ElidedLabel(QStringLiteral("alice@example.org"), &window);
        label->setGeometry(0, 0, 200, 30);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        // The spy keeps adding up over the whole test, so the expected counts are running totals:
        // 0 after the first click, 1 after the second, and still 1 after the third.
        QSignalSpy clicked(label, &ElidedLabel::clicked);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 0);
        label->setAcceptClicks(true);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 1);
        // The signal carries the label's text as its first argument, so a receiver need not ask
        // the label for it.
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("alice@example.org"));
        // Being selectable wins over accepting clicks, which is still switched on here: the mouse
        // now serves the selection and no click is reported.
        label->setSelectable(true);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicked.size(), 1);
    }

    void textIsNeverReadAsMarkup()
    {
        Painted p(QStringLiteral("<img src=x>"), 1);
        // The format must be fixed to plain text. Qt's automatic detection would take a string
        // like this one for HTML and try to load an image instead of showing the 11 characters.
        QCOMPARE(p.label.textFormat(), Qt::PlainText);
        QCOMPARE(p.label.visibleLength(), QStringLiteral("<img src=x>").length());
    }

    // A single line is laid out and cut again only when what it shows changes: after each change
    // the label draws, cuts and counts what a label given that state at once does (a longer and a
    // shorter text, a narrower and a wider size, another font, a style sheet's font, another
    // alignment, one line again after two).
    void aKeptLineFollowsEveryChange()
    {
        // Describes everything that may influence the drawing of one line. A new property needs a
        // field here and a branch in apply, or the kept and the fresh label would no longer be
        // given the same state.
        struct State
        {
            const char* name;
            QString text;
            QSize size;
            int pixelSize;
            QString styleSheet;
            Qt::Alignment alignment;
            int lines;
        };
        const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
        const QString shortText = QStringLiteral("Alice Example");
        // The order matters, since each entry is applied as a change from the one before it.
        // "painted again" changes nothing, "taller" changes the height alone, and "one line again"
        // undoes just the line limit, so a label that misses one kind of change fails at a named
        // step.
        const QList<State> states {
            { "a short text", shortText, QSize(200, 30), 13, QString(), left, 1 },
            { "painted again", shortText, QSize(200, 30), 13, QString(), left, 1 },
            { "a long text", longText, QSize(200, 30), 13, QString(), left, 1 },
            { "the short text again", shortText, QSize(200, 30), 13, QString(), left, 1 },
            { "narrower", shortText, QSize(50, 30), 13, QString(), left, 1 },
            { "wider", shortText, QSize(300, 30), 13, QString(), left, 1 },
            { "taller", shortText, QSize(300, 50), 13, QString(), left, 1 },
            { "a bigger font", shortText, QSize(100, 50), 20, QString(), left, 1 },
            { "a style sheet's font", shortText, QSize(100, 50), 20, QStringLiteral("font-size: 9px;"), left, 1 },
            { "right", shortText, QSize(300, 50), 13, QString(), Qt::AlignRight | Qt::AlignVCenter, 1 },
            { "two lines", longText, QSize(300, 50), 13, QString(), left, 2 },
            { "one line again", longText, QSize(300, 50), 13, QString(), left, 1 },
        };
        // Only what differs from the state before reaches the kept label.
        const auto apply = [](ElidedLabel& label, const State& state, const State* before) {
            // Without a previous state every property is set, which is how the fresh label gets
            // the whole state in one go.
            if (!before || before->pixelSize != state.pixelSize) {
                // Starts from the label's own font, so that just the size changes and the family
                // stays.
                QFont font = label.font();
                font.setPixelSize(state.pixelSize);
                label.setFont(font);
            }
            if (!before || before->styleSheet != state.styleSheet)
                label.setStyleSheet(state.styleSheet);
            if (!before || before->lines != state.lines)
                label.setLineLimiter(state.lines);
            if (!before || before->size != state.size)
                label.resize(state.size);
            if (!before || before->alignment != state.alignment)
                label.setAlignment(state.alignment);
            if (!before || before->text != state.text)
                label.setText(state.text);
        };
        ElidedLabel kept;
        const State* before = nullptr;
        for (const State& state : states) {
            apply(kept, state, before);
            // The pointer refers to an element of a constant list that outlives the loop, so it
            // stays valid in the next round.
            before = &state;
            // Painted before the queries below, so that they describe the state just applied.
            const QImage drawn = kept.grab().toImage();
            ElidedLabel fresh;
            apply(fresh, state, nullptr);
            QVERIFY2(drawn == fresh.grab().toImage(), state.name);
            QCOMPARE(kept.isElided(), fresh.isElided());
            QCOMPARE(kept.visibleLength(), fresh.visibleLength());
        }
    }

    void richTextThatFitsIsLeftAlone()
    {
        HtmlElidedLabel label;
        label.resize(400, 100);
        const QString html = QStringLiteral("<b>Hello</b>");
        // Text that fits must come back as the very same string. Passing it through a document and
        // writing it out again would add markup of Qt's own.
        QCOMPARE(label.elideRichText(html), html);
        // The function returns its result and leaves the label's own text alone.
        QCOMPARE(label.text(), QString());
    }

    void richTextIsCutToTheLinesThatFitAndEndsInDots()
    {
        HtmlElidedLabel label;
        const int line = label.fontMetrics().height();
        // Room for two lines and two pixels more. With a line height of 15 that is 32 pixels,
        // while a third line would need 45.
        label.resize(150, 2 * line + 2);
        const QString cut = label.elideRichText(longText.toHtmlEscaped());
        // The result is HTML, so it is read back through a document to compare the visible
        // characters without the tags.
        QTextDocument document;
        document.setHtml(cut);
        const QString plain = document.toPlainText();
        QVERIFY(plain.endsWith(QStringLiteral("...")));
        QVERIFY(plain.length() < longText.length());
        // Without the three dots, the rest must be an unbroken start of the original. It is
        // trimmed because the cut may leave a space in front of the dots.
        QVERIFY(longText.startsWith(plain.left(plain.length() - 3).trimmed()));
        document.setDefaultFont(label.font());
        // A document has a margin by default, which would take away width and add height. With
        // none, it measures the cut text in the same space as the label.
        document.setDocumentMargin(0);
        document.setTextWidth(150);
        QVERIFY(document.size().height() <= label.height());
    }

    void aSingleLongWordIsCutByCharacters()
    {
        HtmlElidedLabel label;
        // With no space among the 80 letters there is no word to drop, so the cut has to go back
        // character by character within the single line that fits.
        label.setWrapMode(QTextOption::WrapAnywhere);
        label.resize(60, label.fontMetrics().height());
        const QString cut = label.elideRichText(QString(80, QLatin1Char('w')));
        QTextDocument document;
        document.setHtml(cut);
        const QString plain = document.toPlainText();
        QVERIFY2(plain.endsWith(QStringLiteral("...")), qPrintable(plain));
        QVERIFY(plain.length() < 80);
    }

    // A long right-to-left text is cut to the lines that fit and ends in dots, as a left-to-right
    // one is (Hebrew and Arabic, both wrap modes, one and two lines): its cut moved the cursor
    // "to the left", which in that direction is towards the end, and never finished.
    void aRightToLeftTextIsCutLikeAnyOther()
    {
        // Ten characters repeated eight times make 80, enough to need cutting at the sizes below.
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ").repeated(8);
        const QString arabic
            = QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ").repeated(8);
        for (const QString& text : { hebrew, arabic }) {
            for (const QTextOption::WrapMode wrap :
                { QTextOption::WrapAtWordBoundaryOrAnywhere, QTextOption::WrapAnywhere }) {
                for (const int width : { 150, 300 }) {
                    // Exists to supply the line height from which the label heights below are
                    // made.
                    HtmlElidedLabel probe;
                    // With a line height of 15 the three heights are 17, 29 and 32, which hold
                    // one, one and two whole lines. The middle one shows that a line fitting just
                    // in part doesn't count.
                    const int line = probe.fontMetrics().height();
                    // One line and a bit, not quite two lines, two lines and a bit.
                    for (const int height : { line + 2, 2 * line - 1, 2 * line + 2 }) {
                        HtmlElidedLabel label;
                        label.setWrapMode(wrap);
                        label.resize(width, height);
                        QTextDocument document;
                        document.setHtml(label.elideRichText(text.toHtmlEscaped()));
                        const QString plain = document.toPlainText();
                        QVERIFY2(plain.endsWith(QStringLiteral("...")), qPrintable(plain));
                        // Something must remain besides the dots. The next check alone would
                        // accept a cut down to nothing, because every text starts with an empty
                        // one.
                        QVERIFY(plain.length() > 3);
                        // Strings are stored in reading order whatever their direction, so a right
                        // cut keeps the start of the string here too.
                        QVERIFY(text.startsWith(plain.left(plain.length() - 3)));
                    }
                }
            }
        }
    }

    // Plain coloured runs (a chat row's preview) are laid out, cut and drawn by the label itself
    // with the pixels the document gives the same text as HTML: the row's "You: " and preview, a
    // draft, a service sentence, a deleted message in italics, characters HTML escapes, emoji, a
    // long word, apostrophes, dots and numbers; cut to one line, not quite two and two and a bit,
    // at several widths, both wrap modes, two fonts. Runs spaced otherwise than by single spaces
    // and right-to-left runs go through a document of the same text, HTML through the document.
    void plainRunsLookAsTheDocumentDrawsThem()
    {
        // Both values go in with a single arg() call, so a "%1" inside the text would not be
        // replaced in turn. The text is inserted as it is: callers must escape it first if it
        // holds HTML characters.
        const auto span = [](const QString& colour, const QString& text) {
            return QStringLiteral("<span style='color: %2'>%1</span>").arg(text, colour);
        };
        const QString main = QStringLiteral("#1e1e1e");
        const QString alt = QStringLiteral("#8a8a8a");
        // An empty colour name gives an invalid QColor, standing for a run without a colour of its
        // own, like the text outside any span in the HTML.
        const auto run = [](const QString& colour, const QString& text, bool italic = false) {
            return TextRun { text, colour.isEmpty() ? QColor() : QColor(colour), italic };
        };
        const QString row = QStringLiteral("The last message of chat 42, long enough to be elided in the row");
        const QString pinned = QStringLiteral("a message about the long meeting notes of Tuesday");
        // Each of these emoji takes two UTF-16 units, so a cut that counts units could split one
        // in the middle.
        const QString emoji = QStringLiteral("Party \U0001F389\U0001F389 time \U0001F600 with friends and ") + row;
        // The text brings its own "..." and dots inside numbers and abbreviations, places where
        // finding word ends is less obvious than at a space.
        const QString dots = QStringLiteral("Don't stop... it's 3.5 km, e.g. U.S.A. or 1,000.25 $; a.b.c ").repeated(3)
            + QStringLiteral("end");
        // Ends in a letter because HTML drops a space at the end of a paragraph, and the two forms
        // of the text should stay the same.
        const QString hebrew = QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ").repeated(8)
            + QStringLiteral("\u05E9");
        // Pairs the two forms of one text. The HTML and the runs must give the same visible
        // characters and colours, or the pixel comparison would fail for a reason that has nothing
        // to do with the label.
        struct Text
        {
            const char* name;
            /// As a document draws it.
            QString html;
            /// As the label is given it (none: the HTML).
            TextRuns runs;
            // The path the label is expected to choose by itself, compared with what it reports
            // after painting.
            bool ownLayout;
        };
        // Escapes in the HTML column stand as plain characters in the runs: "&lt;b&gt;" beside
        // "<b>". HTML folds two spaces into one and turns a line feed into a space, so such runs
        // are expected to go through a document. "Two " followed by " spaces" holds just single
        // spaces in each run, yet two meet at the border, so the label must look across runs.
        const QList<Text> texts {
            { "a row's preview", span(alt, row), { run(alt, row) }, true },
            { "You: and a preview", span(main, QStringLiteral("You: ")) + span(alt, longText.toHtmlEscaped()),
                { run(main, QStringLiteral("You: ")), run(alt, longText) }, true },
            { "You: and a short word", span(main, QStringLiteral("You: ")) + span(alt, QStringLiteral("Hi")),
                { run(main, QStringLiteral("You: ")), run(alt, QStringLiteral("Hi")) }, true },
            { "a draft",
                span(QStringLiteral("#e84949"), QStringLiteral("Draft:")) + QStringLiteral(" ")
                    + span(alt, row + QStringLiteral(" &lt;b&gt; &amp; &quot;q&quot;")),
                { run(QStringLiteral("#e84949"), QStringLiteral("Draft:")), run(QString(), QStringLiteral(" ")),
                    run(alt, row + QStringLiteral(" <b> & \"q\"")) },
                true },
            { "a service sentence",
                span(alt,
                    QStringLiteral("<span style='color: %1; text-decoration: none;'>Ann Lee</span> pinned "
                                   "<span style='color: %1; text-decoration: none;'>%2</span>")
                        .arg(main, pinned)),
                { run(main, QStringLiteral("Ann Lee")), run(alt, QStringLiteral(" pinned ")), run(main, pinned) },
                true },
            { "a deleted message", span(alt, QStringLiteral("<i>This message was deleted by its author long ago</i>")),
                { run(alt, QStringLiteral("This message was deleted by its author long ago"), true) }, true },
            { "emoji", span(alt, emoji), { run(alt, emoji) }, true },
            { "one long word", span(alt, QString(90, QLatin1Char('w'))), { run(alt, QString(90, QLatin1Char('w'))) },
                true },
            { "apostrophes, dots and numbers", span(alt, dots), { run(alt, dots) }, true },
            { "no span", longText.toHtmlEscaped(), { run(QString(), longText) }, true },
            { "bold", QStringLiteral("<b>Bold words</b> then ") + span(alt, row), {}, false },
            { "a link", QStringLiteral("See <a href='https://example.test/'>the page</a> for ") + row, {}, false },
            { "a line break", span(alt, QStringLiteral("First line<br>second line and ") + row), {}, false },
            { "a line feed", span(alt, QStringLiteral("First line\nsecond line and ") + row),
                { run(alt, QStringLiteral("First line\nsecond line and ") + row) }, false },
            { "two spaces", span(alt, QStringLiteral("Two  spaces and ") + row),
                { run(alt, QStringLiteral("Two  spaces and ") + row) }, false },
            { "a space between runs of one colour",
                span(alt, QStringLiteral("Two ")) + span(alt, QStringLiteral(" spaces and ") + row),
                { run(alt, QStringLiteral("Two ")), run(alt, QStringLiteral(" spaces and ") + row) }, false },
            { "right to left", span(alt, hebrew), { run(alt, hebrew) }, false },
            { "a list", QStringLiteral("<ul><li>") + longText.toHtmlEscaped() + QStringLiteral("</li></ul>"), {},
                false },
        };
        QFont big = QApplication::font();
        big.setPixelSize(17);
        for (const QFont& font : { QApplication::font(), big }) {
            const int line = QFontMetrics(font).height();
            for (const Text& text : texts) {
                for (const QTextOption::WrapMode wrap :
                    { QTextOption::WrapAtWordBoundaryOrAnywhere, QTextOption::WrapAnywhere }) {
                    // With a line height of 20 the heights are 22, 39, 42, 39, 60 and 40, room for
                    // 1, 1, 2, 1, 3 and 2 whole lines.
                    for (const QSize size : { QSize(60, line + 2), QSize(150, 2 * line - 1), QSize(150, 2 * line + 2),
                             QSize(300, 2 * line - 1), QSize(300, 3 * line), QSize(900, 2 * line) }) {
                        // Names the failing combination in the message. The font part reads -1 for
                        // a font whose size was set in points, since pixelSize() knows pixel sizes
                        // only.
                        const QString where = QStringLiteral("%1, %2x%3, wrap %4, font %5")
                                                  .arg(QLatin1String(text.name))
                                                  .arg(size.width())
                                                  .arg(size.height())
                                                  .arg(int(wrap))
                                                  .arg(font.pixelSize());
                        HtmlElidedLabel document;
                        HtmlElidedLabel own;
                        // Forces one label through the document to serve as the reference, while
                        // the other is free to pick its path.
                        document.setDocumentOnly(true);
                        // Both labels get the same font, wrap mode and size from one loop, so the
                        // way of drawing is all that can make their pictures differ.
                        for (HtmlElidedLabel* label : { &document, &own }) {
                            label->setFont(font);
                            label->setWrapMode(wrap);
                            label->resize(size);
                        }
                        document.setText(text.html);
                        if (text.runs.isEmpty())
                            own.setText(text.html);
                        else
                            own.setRuns(text.runs);
                        // Painted first, because the question on the next line is about the last
                        // drawing.
                        const QImage drawn = own.grab().toImage();
                        QVERIFY2(own.lastDrawnOnItsOwnLayout() == text.ownLayout, qPrintable(where));
                        QVERIFY2(!document.lastDrawnOnItsOwnLayout(), qPrintable(where));
                        QVERIFY2(drawn == document.grab().toImage(), qPrintable(where));
                    }
                }
            }
        }
    }

    // The label keeps the document it drew while text, size and font stay the same: a new text
    // and a new size are drawn anew, and the text drawn is the cut one.
    // A label set to whole or nothing (a count beside other controls) draws, at every width
    // the layout may give it, either what a plain label draws with room for the whole text or
    // not a pixel; a cut start ("D...") never. Turned off, it elides again.
    void aWholeOrNothingLabelDrawsAllOfItsTextOrNone()
    {
        const QString text = QStringLiteral("Displaying 12 E-mails");
        ElidedLabel label(text);
        label.setWholeOrNothing(true);
        const int needed = label.fontMetrics().horizontalAdvance(text);
        // Counts an image as blank when all its pixels equal the top left one, so the background
        // may have any colour.
        const auto blank = [](const QImage& image) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != image.pixel(0, 0))
                        return false;
            return true;
        };
        // Goes pixel by pixel to 11 past the width of the bare text, so the change from nothing to
        // everything happens inside the loop even if the label needs some room around the text.
        for (int width = 1; width < needed + 12; ++width) {
            label.resize(width, 24);
            const QImage drawn = label.grab().toImage();
            ElidedLabel plain(text);
            plain.resize(width, 24);
            const QImage plainDrawn = plain.grab().toImage();
            const QByteArray at = QByteArray::number(width) + " of " + QByteArray::number(needed) + " pixels";
            // A plain label of the same size decides which outcome is due, so the test needs no
            // formula of its own for the width at which the text starts to fit.
            if (plain.isElided()) {
                QVERIFY2(blank(drawn) && label.isLeftOut() && label.visibleLength() == 0, at.constData());
            } else {
                QVERIFY2(drawn == plainDrawn && !label.isLeftOut(), at.constData());
                QCOMPARE(label.visibleLength(), text.size());
            }
        }
        label.resize(needed / 2, 24);
        QVERIFY(blank(label.grab().toImage()));
        // Text and size stay the same here, so the switch alone must make the label lay out and
        // draw its cut text again.
        label.setWholeOrNothing(false);
        QVERIFY(!blank(label.grab().toImage()));
        QVERIFY(label.isElided() && !label.isLeftOut());
    }

    void theDrawnTextFollowsTheTextAndTheSize()
    {
        HtmlElidedLabel label;
        const int line = label.fontMetrics().height();
        label.resize(150, 2 * line + 2);
        label.setText(longText.toHtmlEscaped());
        const QImage cut = label.grab().toImage();
        // Painting twice without a change must give the same picture, whether the second one is
        // drawn from something kept or made anew.
        QCOMPARE(label.grab().toImage(), cut);
        label.setText(QStringLiteral("<b>Short</b>"));
        const QImage shortText = label.grab().toImage();
        QVERIFY(shortText != cut);
        label.setText(longText.toHtmlEscaped());
        QCOMPARE(label.grab().toImage(), cut);
        label.resize(150, line + 1);
        const QImage oneLine = label.grab().toImage();
        // Compares with the top strip of the two-line picture, cropped to the same size, as images
        // of different sizes would differ anyway. The pictures must differ because the single line
        // now has to end in dots itself, where before the text ran on to a second line.
        QVERIFY(oneLine != cut.copy(0, 0, 150, line + 1));
        // The same as a label that never drew before at that size.
        HtmlElidedLabel fresh;
        fresh.resize(150, line + 1);
        fresh.setText(longText.toHtmlEscaped());
        QCOMPARE(fresh.grab().toImage(), oneLine);
    }

    // A label keeping several cuts (a list's row form painting row after row) draws each text,
    // size, font and wrap mode as a label drawing it for the first time does, however the
    // texts alternate and whether the cut is kept or was let go.
    void keptCutsDrawWhatAFreshLabelDraws()
    {
        const auto freshImage = [](const QString& html, QSize size, const QFont& font, QTextOption::WrapMode wrap) {
            HtmlElidedLabel fresh;
            fresh.setFont(font);
            fresh.setWrapMode(wrap);
            fresh.resize(size);
            fresh.setText(html);
            return fresh.grab().toImage();
        };
        // The sample is shortened before it is escaped, so that an escape sequence can't be cut in
        // half.
        const QStringList texts { longText.toHtmlEscaped(), QStringLiteral("<b>Short</b> text"),
            QStringLiteral("<span style='color: #ff0000'>Red</span> ") + longText.left(80).toHtmlEscaped() };
        // With 1 a change of text leaves no room for the earlier cut, with 2 the three texts
        // compete for room, and 16 is more than the 11 steps below, so nothing has to be let go.
        for (const int kept : { 1, 2, 16 }) {
            HtmlElidedLabel label;
            label.setKeptCuts(kept);
            const int line = label.fontMetrics().height();
            const QFont normal = label.font();
            QFont bold = normal;
            bold.setBold(true);
            struct Step
            {
                int text;
                QSize size;
                bool bold;
                QTextOption::WrapMode wrap;
            };
            const QTextOption::WrapMode word = QTextOption::WrapAtWordBoundaryOrAnywhere;
            const QTextOption::WrapMode anywhere = QTextOption::WrapAnywhere;
            // Text 0 at the first size keeps returning after one thing has changed. Step 4 narrows
            // it, step 6 makes it bold and step 8 changes the wrap mode, while steps 7 and 10 go
            // back. A kept cut found by its text alone would show up there as a wrong picture.
            const QList<Step> steps { { 0, QSize(150, 2 * line + 2), false, word },
                { 1, QSize(150, 2 * line + 2), false, word }, { 2, QSize(150, 2 * line + 2), false, word },
                { 0, QSize(150, 2 * line + 2), false, word }, { 0, QSize(90, 2 * line + 2), false, word },
                { 2, QSize(150, 2 * line + 2), false, word }, { 0, QSize(150, 2 * line + 2), true, word },
                { 0, QSize(150, 2 * line + 2), false, word }, { 0, QSize(150, 2 * line + 2), false, anywhere },
                { 1, QSize(150, 2 * line + 2), false, anywhere }, { 0, QSize(150, 2 * line + 2), false, word } };
            for (int i = 0; i < steps.size(); ++i) {
                const Step& step = steps.at(i);
                label.setFont(step.bold ? bold : normal);
                label.setWrapMode(step.wrap);
                label.resize(step.size);
                label.setText(texts.at(step.text));
                // The fresh label gets the font the kept one reports, so both draw with the same
                // one.
                QVERIFY2(label.grab().toImage() == freshImage(texts.at(step.text), step.size, label.font(), step.wrap),
                    qPrintable(QStringLiteral("kept %1, step %2").arg(kept).arg(i)));
            }
        }
    }

    // Runs are kept cut by what they are: runs of one text that differ in a colour, in italics
    // or in where a run ends (a row selected and not, a deleted note, a name set off) are each
    // drawn as a fresh label draws them, whichever was drawn before and kept.
    void keptCutsOfRunsFollowTheirColoursAndStyles()
    {
        const QString name = QStringLiteral("Ann Lee");
        const QString rest = QStringLiteral(" pinned the long meeting notes of Tuesday and Wednesday");
        const QColor main(QStringLiteral("#1e1e1e"));
        const QColor alt(QStringLiteral("#8a8a8a"));
        const QColor selected(QStringLiteral("#ffffff"));
        // All six entries spell the same sentence. Entries 2 and 3 differ in italics alone, 2 and
        // 4 in the colour alone, and 0 and 5 swap their two colours, so the text by itself can't
        // tell one cut from another.
        const QList<TextRuns> texts {
            { { name, main, false }, { rest, alt, false } },
            { { name, selected, false }, { rest, selected, false } },
            { { name + rest, alt, false } },
            { { name + rest, alt, true } },
            { { name + rest, {}, false } },
            { { name, alt, false }, { rest, main, false } },
        };
        HtmlElidedLabel probe;
        const int line = probe.fontMetrics().height();
        const QSize size(150, 2 * line + 2);
        const auto freshImage = [size](const TextRuns& runs) {
            HtmlElidedLabel fresh;
            fresh.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            fresh.resize(size);
            fresh.setRuns(runs);
            return fresh.grab().toImage();
        };
        QList<QImage> expected;
        for (const TextRuns& runs : texts)
            expected << freshImage(runs);
        // Checks that neighbouring entries really look different. If they did not, a label that
        // mixed up their cuts would still pass the comparisons below.
        for (int i = 1; i < expected.size(); ++i)
            QVERIFY2(expected.at(i) != expected.at(i - 1), qPrintable(QString::number(i)));
        HtmlElidedLabel label;
        // Room for more than the six entries, so a repeated one can be served from what was kept.
        label.setKeptCuts(16);
        label.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        label.resize(size);
        // Entries 0, 1, 2 and 5 come back after others were drawn. Entry 2, for example, appears
        // right before and right after 3, its italic twin.
        for (const int i : { 0, 1, 0, 2, 3, 2, 4, 5, 0, 5, 1 }) {
            label.setRuns(texts.at(i));
            QVERIFY2(label.grab().toImage() == expected.at(i), qPrintable(QString::number(i)));
        }
    }
};

// Supplies main(), which creates the application object and runs the test class. The included moc
// file is needed because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ElidedLabelTest)
#include "tst_elidedlabel.moc"
