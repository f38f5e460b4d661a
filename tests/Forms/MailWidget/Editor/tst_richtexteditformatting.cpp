// The rich-text editor's formatting: tool-bar commands and the state read back from
// the page, sizes, colours, links (with their refusals and escaping), mentions,
// tables, and the page scripts behind them.

#include "../../../Support/WindowWaits.h"
#include "EditorTestSupport.h"

#include "../../UtilityClasses/ControlsTestSupport.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/FontComboBox.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontSizeModel.h"
#include "Forms/UtilityClasses/TableSizeSelectWidget.h"
#include "HtmlEditor/EditWebView.h"
#include "RichTextEdit/InsertLinkWidget.h"
#include "RichTextEdit/Ui_RichTextEdit.h"
#include "Types/Contacts/Peer.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/PopupMenu.h>

#include <QtWebKit/QWebElement>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

using namespace EditorTest;

// Tests drive the widget through mouse clicks and key presses, direct calls of its methods, and
// scripts run in the page with js(). Results are read back from the page's elements or from the
// tool-bar controls. A slot whose name ends in _data supplies the rows for the slot of the same
// name without that ending, and init() and cleanup() run around each row.
class tst_RichTextEditFormatting : public QObject
{
    Q_OBJECT

private:
    // Owned by the test object. init() fills it before each test and cleanup() empties it, so
    // pointers to child widgets must not be kept from one test to the next. The theme test also
    // replaces it halfway through.
    std::unique_ptr<RichTextEdit> m_editor;

    // Dereferences without a check, so it may be used only between init() and cleanup().
    RichTextEdit& editor() { return *m_editor; }
    const Ui_RichTextEdit& ui() { return editor().form(); }

    // Looked up on each call instead of being kept, so the result belongs to the document that the
    // frame holds at that moment.
    QWebElement body() { return editor().mainWebFrame()->documentElement().findFirst(QStringLiteral("body")); }

    void loadBody(const QString& html)
    {
        // The load is started from within loaded(), through the lambda. A failed check records the
        // failure but returns from this helper alone; the calling test runs on.
        QVERIFY(loaded(editor(), [&] { editor().setNew(html, false); }));
    }

    // Gives null when no child of that type has the object name, which is why the caller checks
    // the result before clicking.
    QFontIconButton* button(const QString& name) { return editor().findChild<QFontIconButton*>(name); }

    // Finds the row by the pixel value stored in the model, not by the text shown. The result is
    // -1 when no row has the size, and passing that on to setCurrentIndex() would clear the box.
    int sizeRow(int px)
    {
        QComboBox* box = ui().comboBoxFontSize;
        for (int row = 0; row < box->count(); ++row) {
            if (box->itemData(row, QFontSizeModel::SizeValue).toInt() == px) {
                return row;
            }
        }
        return -1;
    }

    /// Runs the table menu until a cell of its grid is hovered and then clicked.
    void clickTableCell(QPoint cell, QString* hoveredTitle, QString* leftTitle)
    {
        // Queued before the click below, because the steps have to run while the menu is open. The
        // two title pointers are captured by reference, so the lambda must have run by the time
        // this function returns; the cell is copied.
        QTimer::singleShot(0, &editor(), [&, cell] {
            auto* grid = editor().findChild<TableSizeSelectWidget*>();
            // The pointer is looked up once, when the timer fires, so the grid must exist by then.
            // The retry waits just for it to become visible.
            QTRY_VERIFY(grid && grid->isVisible());
            auto* title = grid->parentWidget()->findChild<QLabel*>();
            const int size = grid->cellSize();
            // Cells count from 1, and the point is the centre of the cell. With a cell size of 20,
            // cell (3, 2) gives the offset (2 * 20 + 10, 1 * 20 + 10) = (50, 30) from the grid's
            // top left corner.
            const QPoint inCell = grid->gridRect().topLeft()
                + QPoint((cell.x() - 1) * size + size / 2, (cell.y() - 1) * size + size / 2);
            QTest::mouseMove(grid, inCell);
            // Confirms that the computed point falls in the wanted cell before the title is read
            // or the click is sent, so a wrong offset shows up here and not as a table of the
            // wrong size.
            QTRY_COMPARE(grid->cellAt(inCell), cell);
            if (hoveredTitle) {
                *hoveredTitle = title->text();
            }
            if (leftTitle) {
                // The leave event is made by hand because the pointer itself stays over the grid.
                // sendEvent() delivers it before returning, so the title can be read on the next
                // line.
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(grid, &leave);
                *leftTitle = title->text();
            }
            // The click carries its own position, so it picks the cell even after the leave event
            // above.
            QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, inCell);
        });
        ui().tableMenu->click();
    }

private Q_SLOTS:
    // Qt Test calls this once, before the first init(), so the application-wide set-up is in place
    // when the first editor is built.
    void initTestCase() { ControlsTest::setUpApplication(); }

    void init()
    {
        m_editor = std::make_unique<RichTextEdit>();
        m_editor->resize(1100, 420);
        m_editor->show();
        // Clicks, key presses and page geometry in the tests rely on a window that is really on
        // screen, so no test starts before it is exposed.
        QVERIFY(MaerluneTest::waitForWindowExposed(m_editor.get()));
    }

    // Destroys the editor after each row, also after a failed one, so that no page content or
    // button state reaches the next.
    void cleanup() { m_editor.reset(); }

    // The element column is a CSS selector that must match something in the body after the click.
    // The command column is the name passed to queryCommandState().
    void toolbarButtonsFormatTheSelectionAndShowTheStateAtTheCaret_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("command");
        QTest::newRow("bold") << "mctbBold"
                              << "b"
                              << "bold";
        QTest::newRow("italic") << "mctbItalic"
                                << "i"
                                << "italic";
        QTest::newRow("underline") << "mctbUnderline"
                                   << "u"
                                   << "underline";
        QTest::newRow("strike") << "mctbStrike"
                                << "strike"
                                << "strikeThrough";
        QTest::newRow("ordered list") << "mctbOrderedList"
                                      << "ol"
                                      << "insertOrderedList";
        QTest::newRow("unordered list") << "mctbUnorderedList"
                                        << "ul"
                                        << "insertUnorderedList";
        // Alignment can be written as an align attribute or as an inline style, so the selector
        // accepts either. The form [style*=center] matches a style that contains the word
        // anywhere.
        QTest::newRow("align center") << "mctbAlignCenter"
                                      << "[align=center], [style*=center]"
                                      << "justifyCenter";
        QTest::newRow("align right") << "mctbAlignRight"
                                     << "[align=right], [style*=right]"
                                     << "justifyRight";
        QTest::newRow("align justify") << "mctbAlignJustify"
                                       << "[align=justify], [style*=justify]"
                                       << "justifyFull";
    }

    // Only the first block is formatted; the second stays plain as the counterpart. The button has
    // to be checked with the caret in the first and unchecked with the caret in the second.
    void toolbarButtonsFormatTheSelectionAndShowTheStateAtTheCaret()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, element);
        QFETCH(QString, command);
        loadBody(QStringLiteral("<div id=\"a\">first words</div><div id=\"b\">second words</div>"));
        QFontIconButton* target = button(buttonName);
        QVERIFY(target);

        selectContents(editor(), QStringLiteral("#a"));
        QTest::mouseClick(target, Qt::LeftButton);
        QVERIFY2(!body().findFirst(element).isNull(), qPrintable(editor().getHtmlBody()));
        QVERIFY(editor().queryCommandState(command));

        // The click itself may have left the button checked, so the state is read again from a
        // bare caret inside the formatted text. Calling the update directly avoids waiting for a
        // selection signal.
        placeCaret(editor(), QStringLiteral("#a"), 2);
        editor().updateFormattingState();
        QVERIFY(target->isChecked());

        // Without this half, a button that simply stays checked after its click would pass.
        placeCaret(editor(), QStringLiteral("#b"), 2);
        editor().updateFormattingState();
        QVERIFY(!target->isChecked());
    }

    // Bold is a toggle: if checking the button during the read-back also ran the command, the page
    // would change. Comparing the HTML before and after catches that.
    void readingTheStateBackRunsNoCommand()
    {
        loadBody(QStringLiteral("<div id=\"a\"><b>bold</b></div>"));
        placeCaret(editor(), QStringLiteral("#a b"), 1);
        const QString before = editor().getHtmlBody();
        editor().updateFormattingState();
        QVERIFY(ui().mctbBold->isChecked());
        QCOMPARE(editor().getHtmlBody(), before);
    }

    // There is a caret but no selection, so both commands act on the block around it. Indenting
    // shows as a blockquote in the page, and outdenting has to take that blockquote away again.
    void indentAndOutdentMoveTheBlock()
    {
        loadBody(QStringLiteral("<div id=\"a\">text</div>"));
        placeCaret(editor(), QStringLiteral("#a"), 1);
        QTest::mouseClick(ui().btnIndent, Qt::LeftButton);
        QVERIFY(!body().findFirst(QStringLiteral("blockquote")).isNull());
        QTest::mouseClick(ui().btnOutdent, Qt::LeftButton);
        QVERIFY(body().findFirst(QStringLiteral("blockquote")).isNull());
    }

    // The fontSize command works with HTML's levels 1 to 7 and not with pixels. The rows cover
    // both ends of that scale and one level between them.
    void choosingASizeRunsFontSizeWithItsLevel_data()
    {
        QTest::addColumn<int>("px");
        QTest::addColumn<QString>("level");
        QTest::newRow("48 px") << 48 << "7";
        QTest::newRow("10 px") << 10 << "1";
        QTest::newRow("18 px") << 18 << "4";
    }

    void choosingASizeRunsFontSizeWithItsLevel()
    {
        QFETCH(int, px);
        QFETCH(QString, level);
        loadBody(QStringLiteral("<div id=\"a\">sized text</div><div id=\"b\">other</div>"));
        selectContents(editor(), QStringLiteral("#a"));
        const int row = sizeRow(px);
        // Stops here if the model lacks the size, since row -1 would clear the box instead of
        // choosing anything.
        QVERIFY(row >= 0);
        ui().comboBoxFontSize->setCurrentIndex(row);
        QCOMPARE(editor().queryCommandValue(QStringLiteral("fontSize")), level);

        // The read-back selects the row of the size at the caret.
        {
            // The text is still selected, so without the blocker this change of row would be
            // applied to it and overwrite the size under test.
            const QSignalBlocker blocker(ui().comboBoxFontSize);
            // Moves the box to a row other than the tested one, so the last comparison cannot pass
            // on a leftover value. That is the 13 px row, or row 0 should 13 px itself be under
            // test.
            ui().comboBoxFontSize->setCurrentIndex(sizeRow(13) == row ? 0 : sizeRow(13));
        }
        // The size may sit on a font or on a span element, so the caret goes into whichever is
        // found.
        placeCaret(editor(), QStringLiteral("#a font, #a span"), 1);
        editor().updateFormattingState();
        QCOMPARE(ui().comboBoxFontSize->currentIndex(), row);
    }

    void choosingAFontRunsFontNameAndKeepsTheSize()
    {
        loadBody(QStringLiteral("<div id=\"a\">text</div>"));
        selectContents(editor(), QStringLiteral("#a"));
        // The size is set before the family, so that there is a chosen value which the change of
        // family could disturb.
        ui().comboBoxFontSize->setCurrentIndex(sizeRow(24));
        const QString before = editor().getHtmlBody();
        QFont font(QStringLiteral("DejaVu Serif"));
        // Calls the slot directly, without the family box. The font passed in was given a family
        // but no size, and whatever size it has by default must not end up in the size box.
        editor().onCurrentFontChanged(font);
        QVERIFY(editor().getHtmlBody() != before);
        QVERIFY2(editor().getHtmlBody().contains(font.family()), qPrintable(editor().getHtmlBody()));
        QCOMPARE(ui().comboBoxFontSize->currentData(QFontSizeModel::SizeValue).toInt(), 24);
    }

    // The body's family comes with a generic fallback ("X, sans-serif"): the family box
    // shows the chosen family, not whatever face the whole list's text resembles.
    void theFamilyBoxShowsTheFirstFamilyOfAList()
    {
        // The lambda is called on the spot: it starts from the default settings and replaces just
        // the font. This comes before loadBody(), so the new page is created with that family.
        editor().setCurrentFontSettings([] {
            QFontSettings settings = QFontSettings::defaultFontSettings();
            settings.setFont(QFont(QStringLiteral("DejaVu Serif")));
            return settings;
        }());
        QVERIFY(editor().settingsStyle().contains(QStringLiteral("font-family: 'DejaVu Serif', sans-serif;")));
        loadBody(QStringLiteral("<div id=\"a\">text</div>"));
        // Puts a different family in the box first, so that the read-back has to change it for the
        // test to pass.
        ui().mctbFontCombobox->setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono")));
        placeCaret(editor(), QStringLiteral("#a"), 1);
        editor().updateFormattingState();
        QCOMPARE(ui().mctbFontCombobox->currentFont().family(), QStringLiteral("DejaVu Serif"));
    }

    // The family box shows the body's family in either theme, with or without recent fonts
    // in front of its family list (a second composer has them: the first one saved its
    // choice), also when the family is not installed and the page shows another face.
    void theFamilyBoxShowsTheBodysFamilyInBothThemes_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QString>("family");

        const QString sans = QStringLiteral("DejaVu Sans");
        const QString missing = QStringLiteral("Maerlune Missing Face");
        // Four cases for each of the two themes give eight rows.
        for (const QString& theme : { QStringLiteral("Light"), QStringLiteral("Space") }) {
            // Kept in a variable because constData() points into it, and that pointer has to stay
            // valid through the four addRow() calls.
            const QByteArray name = theme.toLatin1();
            QTest::addRow("%s, no recent font", name.constData()) << theme << QStringList() << sans;
            QTest::addRow("%s, one recent font", name.constData())
                << theme << QStringList { QStringLiteral("DejaVu Serif") } << sans;
            // "DejaVu Sans Mono" begins with "DejaVu Sans". A lookup that accepted a matching
            // start would stop at the recent entry and show the wrong family.
            QTest::addRow("%s, a longer recent family with the same start", name.constData())
                << theme << QStringList { QStringLiteral("DejaVu Sans Mono") } << sans;
            QTest::addRow("%s, a family that is not installed", name.constData())
                << theme << QStringList { QStringLiteral("DejaVu Serif") } << missing;
        }
    }

    void theFamilyBoxShowsTheBodysFamilyInBothThemes()
    {
        QFETCH(QString, theme);
        QFETCH(QStringList, recent);
        QFETCH(QString, family);

        ThemeManager* themes = ThemeManager::instance();
        // A failed check returns from the test at once, so the theme is put back by a destructor,
        // which runs on each way out. The index is read here, before the loop below changes it.
        struct ThemeBack
        {
            ThemeManager* themes;
            int index;
            ~ThemeBack() { themes->setCurrentTheme(index); }
        } back { themes, themes->currentIndex() };
        for (int i = 0; i < themes->themes().size(); ++i) {
            if (themes->themes().at(i).name() == theme)
                themes->setCurrentTheme(i);
        }
        // The loop does nothing when no theme has the name, so this check stops the test from
        // running under another theme.
        QCOMPARE(themes->currentTheme(), theme);
        // The list has to be stored before the next editor is built, because the one made by
        // init() was created without it. The new editor is constructed first, and the old one is
        // destroyed on assignment.
        GuiApplicationSettings::instance()->setValue(QStringLiteral("FontComboBox/Fonts"), recent);
        m_editor = std::make_unique<RichTextEdit>();
        m_editor->resize(1100, 420);
        m_editor->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(m_editor.get()));
        // Shows that the new box took in the stored fonts. With an empty list the check holds for
        // any count.
        QVERIFY(ui().mctbFontCombobox->fontModel()->savedFontsCount() >= recent.size());

        // The shown family is the body's, or the face it resolves to when it is missing.
        const QString shown = QFontInfo(QFont(family)).family();
        // An installed family resolves to itself. If DejaVu Sans were not installed, QFontInfo
        // would report a substitute and the test would stop here; the deliberately missing family
        // is let through by its prefix.
        QVERIFY(family == shown || family.startsWith(QLatin1String("Maerlune")));
        // The family is in single quotes because the style attribute already uses double ones.
        loadBody(QStringLiteral("<div id=\"a\" style=\"font-family: '%1', sans-serif\">text</div>").arg(family));
        placeCaret(editor(), QStringLiteral("#a"), 1);
        editor().updateFormattingState();
        QCOMPARE(ui().mctbFontCombobox->currentText(), shown);
    }

    void coloursApplyAndReadBack()
    {
        loadBody(QStringLiteral("<div id=\"a\">coloured</div><div id=\"b\">plain</div>"));
        selectContents(editor(), QStringLiteral("#a"));
        editor().formatTextColor(QColor(255, 0, 0));
        QCOMPARE(editor().currentTextColor(), QColor(255, 0, 0));
        QVERIFY(ui().toolButtonTextColor->styleSheet().contains(QStringLiteral("#ff0000")));
        // Selected again, so the marker is applied to the same words whatever the text colour
        // command did to the selection.
        selectContents(editor(), QStringLiteral("#a"));
        editor().formatMarkerColor(QColor(0, 0, 255));
        QCOMPARE(editor().currentMarkerColor(), QColor(0, 0, 255));

        // Another colour shown, then the read-back at the coloured text restores both.
        editor().setCurrentTextColor(Qt::green);
        // These setters change the colours that the editor shows. Green and yellow differ from
        // what the page holds, so red and blue can come back only through the read-back.
        editor().setCurrentMarkerColor(Qt::yellow);
        placeCaret(editor(), QStringLiteral("#a font, #a span"), 2);
        editor().updateFormattingState();
        QCOMPARE(editor().currentTextColor(), QColor(255, 0, 0));
        QCOMPARE(editor().currentMarkerColor(), QColor(0, 0, 255));

        // An invalid colour changes nothing.
        const QString html = editor().getHtmlBody();
        // A default-constructed QColor is invalid. Both calls have to leave the page and the shown
        // text colour as they were.
        editor().formatTextColor(QColor());
        editor().formatMarkerColor(QColor());
        QCOMPARE(editor().getHtmlBody(), html);
        QCOMPARE(editor().currentTextColor(), QColor(255, 0, 0));
    }

    void theColourMenusOpenOnTheCurrentColourAndApplyWhatIsPicked()
    {
        loadBody(QStringLiteral("<div id=\"a\">text</div>"));
        selectContents(editor(), QStringLiteral("#a"));
        editor().formatTextColor(QColor(10, 20, 30));
        QMenu* menu = ui().toolButtonTextColor->menu();
        QVERIFY(menu);
        auto* dialog = menu->findChild<QColorDialog*>();
        QVERIFY(dialog);

        const QString html = editor().getHtmlBody();
        // Emitted by hand to run the connected handlers without opening the menu. Loading the
        // current colour into the dialog must not count as a pick, hence the unchanged HTML two
        // lines below.
        Q_EMIT menu->aboutToShow();
        QCOMPARE(dialog->currentColor(), QColor(10, 20, 30));
        QCOMPARE(editor().getHtmlBody(), html);

        selectContents(editor(), QStringLiteral("#a"));
        // Stands for the user's pick: a change of the dialog's current colour is applied to the
        // page without a further confirmation. 200 is c8 in hexadecimal, which gives the #c80000
        // looked for below.
        dialog->setCurrentColor(QColor(200, 0, 0));
        QCOMPARE(editor().currentTextColor(), QColor(200, 0, 0));
        QVERIFY(editor().getHtmlBody().contains(QStringLiteral("#c80000")));
    }

    void theMarkerColoursEvenWithoutASelection()
    {
        loadBody(QStringLiteral("<div id=\"a\">x</div>"));
        placeCaret(editor(), QStringLiteral("#a"), 1);
        // Icons cannot be compared directly, so both states are rendered to images of the same
        // size and their pixels are compared.
        const QImage before = ui().toolButtonMarker->icon().pixmap(20, 20).toImage();
        editor().formatMarkerColor(QColor(0, 200, 0));
        QCOMPARE(editor().currentMarkerColor(), QColor(0, 200, 0));
        QVERIFY(ui().toolButtonMarker->icon().pixmap(20, 20).toImage() != before);
    }

    void commandValuesParseAsColours_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("rgb") << "rgb(255, 0, 0)" << QColor(255, 0, 0);
        QTest::newRow("rgb without blanks") << "rgb(1,2,3)" << QColor(1, 2, 3);
        // Fully transparent is still a valid colour with alpha 0. It has to be told apart from the
        // last two rows, where parsing yields an invalid colour.
        QTest::newRow("transparent") << "rgba(0, 0, 0, 0)" << QColor(0, 0, 0, 0);
        QColor half(255, 0, 0);
        half.setAlphaF(0.5);
        QTest::newRow("half red") << "rgba(255, 0, 0, 0.5)" << half;
        // Colour names are not parsed: the expected value is invalid although QColor itself knows
        // "red".
        QTest::newRow("keyword") << "red" << QColor();
        QTest::newRow("empty") << "" << QColor();
    }

    void commandValuesParseAsColours()
    {
        QFETCH(QString, value);
        QFETCH(QColor, expected);
        const QColor colour = RichTextEdit::parseColor(value);
        QCOMPARE(colour.isValid(), expected.isValid());
        if (expected.isValid()) {
            // rgb() leaves the alpha out, so alpha gets a comparison of its own.
            QCOMPARE(colour.rgb(), expected.rgb());
            // QColor stores alpha as an integer, so 0.5 does not come back exactly. Scaled and
            // rounded, both sides give 50.
            QCOMPARE(qRound(colour.alphaF() * 100), qRound(expected.alphaF() * 100));
        }
    }

    void clearingTheStyleRemovesFormatting()
    {
        loadBody(QStringLiteral("<div id=\"a\"><b>bold</b></div>"));
        selectContents(editor(), QStringLiteral("#a"));
        QTest::mouseClick(ui().mctbClearTextStyle, Qt::LeftButton);
        QVERIFY2(body().findFirst(QStringLiteral("b")).isNull(), qPrintable(editor().getHtmlBody()));
    }

    // An empty href column means that no link may be inserted; the shown column is then not used.
    void linksAreEscapedAndScriptAddressesRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("href");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "https://example.com/a?b=1&c=2"
                               << "report"
                               << "https://example.com/a?b=1&c=2"
                               << "report";
        QTest::newRow("no scheme, no text") << "example.com"
                                            << ""
                                            << "http://example.com"
                                            << "http://example.com";
        // The markup has to appear as literal text in the link, without creating an image element.
        QTest::newRow("markup in the text") << "https://example.com"
                                            << "<img src=x onerror=alert(1)>"
                                            << "https://example.com"
                                            << "<img src=x onerror=alert(1)>";
        // The quote and the angle brackets are percent-encoded (%22, %3E, %3C), so the address
        // cannot end the href attribute early. Brackets and slashes stay as they are.
        QTest::newRow("quote in the address") << "https://example.com/\"><script>x()</script>"
                                              << "t"
                                              << "https://example.com/%22%3E%3Cscript%3Ex()%3C/script%3E"
                                              << "t";
        QTest::newRow("mail address") << "mailto:bob@example.test"
                                      << "Bob"
                                      << "mailto:bob@example.test"
                                      << "Bob";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "x"
                                    << ""
                                    << "";
        // Upper case, a leading blank and a blank inside the word must not keep the scheme from
        // being recognised.
        QTest::newRow("javascript, mixed case and blanks") << " JaVa Script:alert(1)"
                                                           << "x"
                                                           << ""
                                                           << "";
        QTest::newRow("data") << "data:text/html,<script>x()</script>"
                              << "x"
                              << ""
                              << "";
        QTest::newRow("empty") << ""
                               << "x"
                               << ""
                               << "";
    }

    void linksAreEscapedAndScriptAddressesRefused()
    {
        QFETCH(QString, url);
        QFETCH(QString, text);
        QFETCH(QString, href);
        QFETCH(QString, shown);
        loadBody(QStringLiteral("<div id=\"a\">here: </div>"));
        // "here: " has six characters, so the caret stands at the end of the text.
        placeCaret(editor(), QStringLiteral("#a"), 6);
        // The expected warning has to be announced before the call, and Qt Test fails the row if
        // it does not appear. An empty address is turned down without one, so nothing is announced
        // for it.
        if (href.isEmpty() && !url.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg, "Refused to insert a link with a script or local address");
        }
        editor().insertHtmlTagLink(url, text);
        const QWebElementCollection anchors = body().findAll(QStringLiteral("a"));
        if (href.isEmpty()) {
            QCOMPARE(anchors.count(), 0);
            QVERIFY(body().findFirst(QStringLiteral("script, img")).isNull());
            return;
        }
        QCOMPARE(anchors.count(), 1);
        QCOMPARE(anchors.at(0).attribute(QStringLiteral("href")), href);
        // Compares the text as displayed, so markup in the link text passes only if it was
        // escaped.
        QCOMPARE(anchors.at(0).toPlainText(), shown);
        QVERIFY(body().findFirst(QStringLiteral("script, img")).isNull());
        QVERIFY(!js(editor(), QStringLiteral("window.__ran")).toBool());
    }

    void aLinkTakesTheTypingStyleAndTypingGoesOn()
    {
        loadBody(QStringLiteral("<div id=\"a\">x</div>"));
        placeCaret(editor(), QStringLiteral("#a"), 1);
        // Nothing is selected here. Bold and 18 px are the style for whatever is typed next, and
        // the inserted link has to take on both.
        ui().mctbBold->setChecked(true);
        ui().comboBoxFontSize->setCurrentIndex(sizeRow(18));
        editor().insertHtmlTagLink(QStringLiteral("https://example.com"), QStringLiteral("site"));
        // The page may move the inline style from the wrapper onto the anchor itself.
        const QWebElement anchor = body().findFirst(QStringLiteral("a"));
        QVERIFY2(!anchor.isNull(), qPrintable(editor().getHtmlBody()));
        QCOMPARE(anchor.toPlainText(), QStringLiteral("site"));
        // The computed style also covers values inherited from a wrapper, so the check does not
        // depend on which element carries the style.
        const QString weight = anchor.styleProperty(QStringLiteral("font-weight"), QWebElement::ComputedStyle);
        // The weight may be reported as the word or as a number, where bold starts at 700. For the
        // word "bold", toInt() gives 0, so both forms are checked.
        QVERIFY2(weight == QStringLiteral("bold") || weight.toInt() >= 700, qPrintable(weight));
        QCOMPARE(anchor.styleProperty(QStringLiteral("font-size"), QWebElement::ComputedStyle), QStringLiteral("18px"));
    }

    void theLinkPopupFillsTheSelectionAndUnchecksItsButton()
    {
        loadBody(QStringLiteral("<div id=\"a\">chosen words</div>"));
        selectContents(editor(), QStringLiteral("#a"));
        QCOMPARE(editor().selectionText(), QStringLiteral("chosen words"));
        ui().insertLinkButton->click();
        QVERIFY(ui().insertLinkButton->isChecked());
        auto* form = editor().findChild<InsertLinkWidget*>();
        QVERIFY(form);
        QCOMPARE(form->displayText(), QStringLiteral("chosen words"));
        // The form sits in a popup window of its own, reached through window(). It may appear a
        // moment after the click, so the test polls for it.
        QTRY_VERIFY(form->window()->isVisible());
        form->window()->close();
        // Closing the popup by any route has to release the button, which may happen after close()
        // returns; hence the retry.
        QTRY_VERIFY(!ui().insertLinkButton->isChecked());
    }

    void aMentionLinksTheContact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // Angle brackets in a name must show as text. Without a name, the address takes its place
        // after the @ sign.
        QTest::newRow("with name") << "Bob <Stone>"
                                   << "@Bob <Stone>";
        QTest::newRow("without name") << ""
                                      << "@bob@example.test";
    }

    void aMentionLinksTheContact()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        loadBody(QStringLiteral("<div id=\"a\">hi </div>"));
        placeCaret(editor(), QStringLiteral("#a"), 3);
        // The address becomes the mailto: link in both rows; the name affects just the displayed
        // text.
        auto peer = QSharedPointer<Peer>::create(QStringLiteral("bob@example.test"), name);
        editor().onInsertMailTo(peer);
        const QWebElement anchor = body().findFirst(QStringLiteral("a"));
        QCOMPARE(anchor.attribute(QStringLiteral("href")), QStringLiteral("mailto:bob@example.test"));
        QCOMPARE(anchor.toPlainText(), shown);
    }

    void theTableMenuInsertsTheHoveredSizeWithAnIdOfItsOwn()
    {
        loadBody(QStringLiteral("<div id=\"a\">x</div>"));
        placeCaret(editor(), QStringLiteral("#a"), 1);
        QString hovered;
        QString left;
        // The cell is given as column, then row: (3, 2) shows the title "3x2" and yields two rows
        // of three cells.
        clickTableCell(QPoint(3, 2), &hovered, &left);
        QCOMPARE(hovered, QStringLiteral("3x2"));
        QCOMPARE(left, QStringLiteral("Insert Table"));
        QVERIFY(!ui().tableMenu->isChecked());

        QWebElementCollection tables = body().findAll(QStringLiteral("table"));
        QCOMPARE(tables.count(), 1);
        QCOMPARE(tables.at(0).findAll(QStringLiteral("tr")).count(), 2);
        QCOMPARE(tables.at(0).findAll(QStringLiteral("tr:first-child td")).count(), 3);
        QVERIFY(tables.at(0).attribute(QStringLiteral("id")).startsWith(QStringLiteral("mrln-table-")));

        // The second table goes to the same place as the first, and the smallest size will do,
        // since this part is about the ids.
        placeCaret(editor(), QStringLiteral("#a"), 1);
        clickTableCell(QPoint(1, 1), nullptr, nullptr);
        // Queried again, because the earlier collection was taken before the second table existed.
        tables = body().findAll(QStringLiteral("table"));
        QCOMPARE(tables.count(), 2);
        QVERIFY(tables.at(0).attribute(QStringLiteral("id")) != tables.at(1).attribute(QStringLiteral("id")));
    }

    void insertTableBuildsTheGrid()
    {
        loadBody(QStringLiteral("<div id=\"a\">x</div>"));
        placeCaret(editor(), QStringLiteral("#a"), 1);
        // The arguments are rows, columns and id. The minimum sizes follow from them: 3 columns of
        // 145 px make 435 px, and 2 rows make 56 px, or 28 px each.
        js(editor(), QStringLiteral("insertTable(2, 3, 'mrln-table-t')"));
        const QWebElement table = body().findFirst(QStringLiteral("table#mrln-table-t"));
        QVERIFY(!table.isNull());
        QCOMPARE(table.styleProperty(QStringLiteral("min-width"), QWebElement::InlineStyle), QStringLiteral("435px"));
        QCOMPARE(table.styleProperty(QStringLiteral("min-height"), QWebElement::InlineStyle), QStringLiteral("56px"));
        QCOMPARE(table.findAll(QStringLiteral("tr")).count(), 2);
        QCOMPARE(table.findAll(QStringLiteral("td")).count(), 6);
        const QWebElement cell = table.findFirst(QStringLiteral("td"));
        QCOMPARE(cell.styleProperty(QStringLiteral("width"), QWebElement::InlineStyle), QStringLiteral("145px"));
        // The line break gives an otherwise empty cell a line in which the caret can stand.
        QCOMPARE(cell.toInnerXml(), QStringLiteral("<br>"));
    }

    void rowAndColumnFunctionsWorkOnTheTableAtTheCaret()
    {
        // The second row has one cell on purpose, so that the column functions meet a row which is
        // shorter than the one with the caret.
        loadBody(QStringLiteral("<table id=\"mrln-table-t\"><tr><td id=\"c00\">a</td><td id=\"c01\">b</td></tr>"
                                "<tr><td id=\"c10\">c</td></tr></table><div id=\"out\">outside</div>"));
        recordConsole(editor());

        // Outside a table the lookup has to return null and log one message.
        placeCaret(editor(), QStringLiteral("#out"), 1);
        QVERIFY(js(editor(), QStringLiteral("getTableID()")).isNull());
        QCOMPARE(console(editor()), QStringList { QStringLiteral("No table found at the cursor") });

        placeCaret(editor(), QStringLiteral("#c00"), 0);
        QCOMPARE(js(editor(), QStringLiteral("getTableID()")).toString(), QStringLiteral("mrln-table-t"));
        // Argument 0 inserts above the caret's row. The new row gets as many cells as that row,
        // two, and the row with c00 moves from index 0 to index 1.
        js(editor(), QStringLiteral("insertRow(0)"));
        QWebElementCollection rows = body().findAll(QStringLiteral("tr"));
        QCOMPARE(rows.count(), 3);
        QCOMPARE(rows.at(0).findAll(QStringLiteral("td")).count(), 2);
        QVERIFY(rows.at(1).findFirst(QStringLiteral("#c00")).tagName().toLower() == QStringLiteral("td"));

        // A column right of the first: every row gets it, also the shorter last one.
        placeCaret(editor(), QStringLiteral("#c00"), 0);
        // The rows hold 2, 2 and 1 cells before this call, and 3, 3 and 2 after it. The cell c01
        // moves from index 1 to index 2.
        js(editor(), QStringLiteral("insertColumn(1)"));
        rows = body().findAll(QStringLiteral("tr"));
        QCOMPARE(rows.at(0).findAll(QStringLiteral("td")).count(), 3);
        QCOMPARE(rows.at(1).findAll(QStringLiteral("td")).count(), 3);
        QCOMPARE(rows.at(2).findAll(QStringLiteral("td")).count(), 2);

        // The third column exists only in the first two rows.
        recordConsole(editor());
        placeCaret(editor(), QStringLiteral("#c01"), 0);
        // Removes the caret's column, index 2. The first two rows drop from 3 to 2 cells; the last
        // has no such index, so it keeps its 2 and accounts for the one console message.
        js(editor(), QStringLiteral("deleteColumn()"));
        rows = body().findAll(QStringLiteral("tr"));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(rows.at(row).findAll(QStringLiteral("td")).count(), 2);
        }
        QVERIFY(body().findFirst(QStringLiteral("#c01")).isNull());
        QCOMPARE(console(editor()), QStringList { QStringLiteral("Invalid column index") });

        // The caret is in the last row, so its cell c10 has to disappear along with the row.
        placeCaret(editor(), QStringLiteral("#c10"), 0);
        js(editor(), QStringLiteral("deleteRow()"));
        QVERIFY(body().findFirst(QStringLiteral("#c10")).isNull());
    }

    void enterInsideANestedQuotationLeavesAnUnquotedLine()
    {
        loadBody(QStringLiteral("<blockquote id=\"q1\">outer<blockquote id=\"q2\">first half second half</blockquote>"
                                "</blockquote>"));
        // Sets the HTML that is put between the two halves when a quotation is split. Its id lets
        // the test find that line afterwards.
        js(editor(), QStringLiteral("setSettingsStyleDiv('<div id=\"gap\"><br></div>')"));
        // "first half" has ten characters, so the caret stands between the two halves of the inner
        // quotation.
        placeCaret(editor(), QStringLiteral("#q2"), 10);
        editor().form().webView->setFocus();
        QTest::keyClick(editor().form().webView, Qt::Key_Return);
        const QWebElement gap = body().findFirst(QStringLiteral("#gap"));
        QVERIFY2(!gap.isNull(), qPrintable(editor().getHtmlBody()));
        // Climbs from the inserted line through its parents and fails on any blockquote. With two
        // nested quotations, leaving just the inner one is not enough.
        QVERIFY2(js(editor(),
                     QStringLiteral("(function () { for (var n = document.getElementById('gap'); n; "
                                    "n = n.parentNode) if (n.nodeName === 'BLOCKQUOTE') return false; "
                                    "return true; })()"))
                     .toBool(),
            qPrintable(editor().getHtmlBody()));
        // Both sides of the split have to survive it, wherever their text now stands in the page.
        QVERIFY(editor().toPlainText().contains(QStringLiteral("first")));
        QVERIFY(editor().toPlainText().contains(QStringLiteral("second half")));
    }

    void enterOutsideAQuotationIsLeftAlone()
    {
        loadBody(QStringLiteral("<div id=\"a\">one two</div>"));
        // The same marker line as in the quotation test is set, so its absence afterwards shows
        // that the splitting did not run for ordinary text.
        js(editor(), QStringLiteral("setSettingsStyleDiv('<div id=\"gap\"><br></div>')"));
        placeCaret(editor(), QStringLiteral("#a"), 3);
        editor().form().webView->setFocus();
        QTest::keyClick(editor().form().webView, Qt::Key_Return);
        QVERIFY(body().findFirst(QStringLiteral("#gap")).isNull());
        QVERIFY(body().findFirst(QStringLiteral("blockquote")).isNull());
    }

    void theWordUnderThePointerIsFound()
    {
        loadBody(QStringLiteral("<p id=\"p\">alpha omega</p>"));
        // The paragraph's box is needed at the end, to choose a point well away from the text.
        const QRect box = body().findFirst(QStringLiteral("#p")).geometry();
        // The last letter of the last word: probe leftwards from the paragraph's text end.
        const QVariant right = js(editor(),
            QStringLiteral(
                "(function () { var t = document.getElementById('p').firstChild; var r = document.createRange();"
                "r.setStart(t, 10); r.setEnd(t, 11); var b = r.getBoundingClientRect();"
                "return [b.left + b.width / 2, b.top + b.height / 2]; })()"));
        const QVariantList point = right.toList();
        // Checked before the coordinates are used, since a script that failed would give an empty
        // list. The range from 10 to 11 covers the final "a" of the eleven characters, and the two
        // values are the centre of that letter.
        QCOMPARE(point.size(), 2);
        QCOMPARE(js(editor(),
                     QStringLiteral("getWordAtPoint(document.documentElement, %1, %2)")
                         .arg(point.at(0).toDouble())
                         .arg(point.at(1).toDouble()))
                     .toString(),
            QStringLiteral("omega"));
        // A point 200 px beyond the paragraph's right and bottom edges touches no word. The result
        // has to be null, not the nearest word.
        QVERIFY(js(editor(),
            QStringLiteral("getWordAtPoint(document.documentElement, %1, %2)")
                .arg(box.right() + 200)
                .arg(box.bottom() + 200))
                    .isNull());
    }
};

// Supplies main() with an application object and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_RichTextEditFormatting)
#include "tst_richtexteditformatting.moc"
