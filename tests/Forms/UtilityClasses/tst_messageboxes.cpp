// The styled message box and its static functions, its colours in the light and the dark
// theme, the frame border style, and the inline messages: error strip, warning box, info
// strip and bubbles.

#include "../../Support/WindowWaits.h"
#include "ControlsTestSupport.h"

#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/FrameBorderStyle.h"
#include "Forms/UtilityClasses/InfoPopup.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/Startup/StartupSteps.h"
#include "Transactions/TransactionErrorInfo.h"

#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>
#include <functional>

using namespace ControlsTest;

namespace {

// What runBox() reads off a message box while it is open. The box is gone once its static function
// returns, so the tests check this copy. The three lists and sizes follow the order of
// box->buttons().
struct SeenBox
{
    QStringList names;
    QStringList texts;
    QString defaultText;
    // True when the box names an escape button, the one that the Escape key presses.
    bool hasEscape = false;
    Qt::TextFormat format = Qt::AutoText;
    // Starts far above a real button size so that boundedTo() can only shrink it. Width and height
    // shrink separately: buttons of 96 x 40 and 120 x 28 give 96 x 28.
    QSize smallest { 10000, 10000 };
};

/// Runs @p show while a timer waits for the modal box, records it and clicks the
/// button at @p clickIndex of its button list.
int runBox(const std::function<int()>& show, int clickIndex, SeenBox& seen)
{
    // show() blocks in the box's own event loop, so the box can only be reached from a timer that
    // fires inside that loop. The lambda's references stay valid because show() returns before
    // runBox() does.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The first ticks may come before the box is up. The timer keeps running and tries again
        // 10 ms later.
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, which closes the box: a further tick would record the buttons
        // a second time.
        timer.stop();
        const QList<QAbstractButton*> buttons = box->buttons();
        for (QAbstractButton* button : buttons) {
            seen.names << button->objectName();
            seen.texts << button->text();
            // The larger of actual and minimum size counts for each button, so a minimum that the
            // layout has not yet applied is respected too.
            seen.smallest = seen.smallest.boundedTo(
                QSize(qMax(button->width(), button->minimumWidth()), qMax(button->height(), button->minimumHeight())));
        }
        seen.defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.hasEscape = box->escapeButton() != nullptr;
        seen.format = box->textFormat();
        // Ends the modal loop, so this comes after everything has been read from the box.
        // clickIndex must lie within the button list, because at() does no range handling of its
        // own.
        QTest::mouseClick(buttons.at(clickIndex), Qt::LeftButton);
    });
    timer.start();
    return show();
}

// Lets the style paint a frame into an empty image and reports which sides it drew, in the order
// left, top, right, bottom. Each side is judged by the one pixel in its middle, since a corner
// pixel belongs to two sides. The rect must start at 0,0, as its coordinates are used directly as
// image coordinates.
QVector<QLine> recordedLines(FrameBorderStyle& style, QRect rect)
{
    // Two pixels larger than the rect each way, so a 40 x 20 rect is painted into a 42 x 22 image
    // and its last column and row, 39 and 19, lie well inside.
    QImage image(rect.size() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOption option;
    option.rect = rect;
    style.drawPrimitive(QStyle::PE_Frame, &option, &painter);
    painter.end();
    QVector<QLine> sides;
    // The image starts fully transparent, so a pixel with alpha above 0 was painted by the style,
    // whatever its colour.
    auto inked = [&image](int x, int y) { return qAlpha(image.pixel(x, y)) > 0; };
    // For the rect 0,0 40 x 20 the middle is 19,9, so the four pixels looked at are 0,9 then 19,0
    // then 39,9 then 19,19.
    const int middleX = rect.center().x();
    const int middleY = rect.center().y();
    if (inked(rect.left(), middleY))
        sides << QLine(rect.topLeft(), rect.bottomLeft());
    if (inked(middleX, rect.top()))
        sides << QLine(rect.topLeft(), rect.topRight());
    if (inked(rect.right(), middleY))
        sides << QLine(rect.topRight(), rect.bottomRight());
    if (inked(middleX, rect.bottom()))
        sides << QLine(rect.bottomLeft(), rect.bottomRight());
    return sides;
}

/// The colour of @p image that differs most from @p background: the ink on it.
QColor inkOn(const QImage& source, const QColor& background)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QColor best = background;
    // A colour has the contrast 1.0 with itself. An image that holds nothing but the background
    // therefore returns the background, and a later contrast check against it fails.
    double bestContrast = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour(image.pixel(x, y));
            const double contrast = ThemeManager::contrastRatio(colour, background);
            // Text edges are blended with the background, so the strongest pixel is the one that
            // shows the real text colour.
            if (contrast > bestContrast) {
                bestContrast = contrast;
                best = colour;
            }
        }
    return best;
}

/// The colour most pixels of @p image have.
QColor mostCommonColour(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    // Below every possible count, so the first colour met is taken. An empty image leaves the
    // value 0, which is black. If two colours are equally frequent the hash order decides, so
    // callers need an area that one colour clearly dominates.
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > bestCount) {
            bestCount = it.value();
            best = it.key();
        }
    return QColor(best);
}

/// The theme of the setting "Style" as start-up applies it (style sheet and palettes); the
/// light theme again when the test ends.
struct StartedInTheme
{
    // The setting must be written first, as applyTheme() is what carries it over to the
    // application. Tests declare this object before their widgets: locals are destroyed in reverse
    // order, so the widgets are gone before the theme goes back.
    explicit StartedInTheme(int style)
    {
        GuiApplicationSettings::instance()->setValue(QStringLiteral("SettingsWidget/Style"), style);
        StartupSteps::applyTheme();
    }
    // Also runs when a failed check returns early from the test, so a dark theme does not reach
    // the tests that follow.
    ~StartedInTheme()
    {
        GuiApplicationSettings::instance()->setValue(QStringLiteral("SettingsWidget/Style"), 0);
        StartupSteps::applyTheme();
        // Comes after applyTheme(), so that a style sheet set there does not stay on the
        // application.
        qApp->setStyleSheet(QString());
    }
};

} // namespace

// Static box functions are tested through runBox(), which answers the modal box. Boxes and widgets
// that are built directly are shown without blocking and judged by their grabbed picture or their
// size hints.
class MessageBoxesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplication(); }

    // Asks a yes/no question with No as the default and clicks whichever button comes first. The
    // primary name belongs to Yes by its role, even though No is the default.
    void standardButtonsAreNamedByRoleAndReturnTheClickedButton()
    {
        SeenBox seen;
        const int result = runBox(
            [] {
                return StyledMessageBox::question(nullptr, QStringLiteral("Delete"), QStringLiteral("Delete the mail?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            },
            0, seen);
        QCOMPARE(seen.names.size(), 2);
        // Qt lists the buttons in its own order; find Yes and No by text.
        const int yes = seen.texts.indexOf(QRegularExpression(QStringLiteral("&?Yes")));
        // The pattern must match the whole text, and the optional & allows for a keyboard
        // mnemonic. A button that is not found gives -1, which at() below does not accept.
        const int no = seen.texts.indexOf(QRegularExpression(QStringLiteral("&?No")));
        QCOMPARE(seen.names.at(yes), QStringLiteral("buttonPrimary"));
        QCOMPARE(seen.names.at(no), QStringLiteral("buttonSecondary"));
        QCOMPARE(seen.defaultText, seen.texts.at(no));
        // The click went to index 0, so the expected result depends on which of the two buttons is
        // listed first there.
        QCOMPARE(result, yes == 0 ? int(QMessageBox::Yes) : int(QMessageBox::No));
        QVERIFY(seen.smallest.width() >= 96);
        QVERIFY(seen.smallest.height() >= 28);
        // Plain text shows markup in a message literally instead of interpreting it.
        QCOMPARE(seen.format, Qt::PlainText);
    }

    // Under a desktop whose style puts stock icons on dialog buttons, the box's buttons stay
    // text only.
    void buttonsCarryNoStockIconsWhateverTheStyleSays()
    {
        // Answers 1 to the single hint about icons on dialog buttons and passes every other hint
        // on to the base style.
        struct IconButtonsStyle : QProxyStyle
        {
            int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override
            {
                return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 1
                                                                   : QProxyStyle::styleHint(hint, option, widget, data);
            }
        };
        IconButtonsStyle style;
        StyledMessageBox box;
        auto* row = box.findChild<QDialogButtonBox*>();
        QVERIFY(row);
        // Set before the buttons are added, because the button row asks its style about icons when
        // it creates a standard button.
        row->setStyle(&style);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.buttons().size(), 2);
        for (QAbstractButton* button : box.buttons())
            QVERIFY2(button->icon().isNull(), qPrintable(button->text()));
        // A widget does not own the style set on it, so the row is put back on the application's
        // style before the local one goes out of scope.
        row->setStyle(nullptr);
    }

    // The click column is both the button that runBox() presses and the number the call must
    // return. Texts are always passed as three strings, and an empty one adds no button.
    void textButtonsAreNumberedAndNamedInOrder_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("defaultNumber");
        QTest::addColumn<int>("escapeNumber");
        QTest::addColumn<int>("click");
        QTest::addColumn<QStringList>("expectedTexts");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<QString>("expectedDefault");
        QTest::addColumn<bool>("escape");
        const QString primary = QStringLiteral("buttonPrimary");
        const QString secondary = QStringLiteral("buttonSecondary");
        QTest::newRow("no texts gives one OK") << QStringList { {}, {}, {} } << 0 << 0 << 0 << QStringList { "OK" }
                                               << QStringList { primary } << QStringLiteral("OK") << true;
        // Default 0 and escape 2 pick Save and Cancel by their position. Clicking the third button
        // must return 2.
        QTest::newRow("three texts") << QStringList { "Save", "Discard", "Cancel" } << 0 << 2 << 2
                                     << QStringList { "Save", "Discard", "Cancel" }
                                     << QStringList { primary, secondary, secondary } << QStringLiteral("Save") << true;
        // With two buttons the valid numbers are 0 and 1. Default 5 and escape -1 match neither,
        // so the box has no default and no escape button, yet clicking Cancel still returns 1.
        QTest::newRow("numbers outside the list")
            << QStringList { "Save", "Cancel", {} } << 5 << -1 << 1 << QStringList { "Save", "Cancel" }
            << QStringList { primary, secondary } << QString() << false;
    }

    void textButtonsAreNumberedAndNamedInOrder()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, defaultNumber);
        QFETCH(int, escapeNumber);
        QFETCH(int, click);
        QFETCH(QStringList, expectedTexts);
        QFETCH(QStringList, expectedNames);
        QFETCH(QString, expectedDefault);
        QFETCH(bool, escape);
        SeenBox seen;
        const int result = runBox(
            [&] {
                return StyledMessageBox::warning(nullptr, QStringLiteral("Title"), QStringLiteral("Text"), texts.at(0),
                    texts.at(1), texts.at(2), defaultNumber, escapeNumber);
            },
            click, seen);
        // Compared as whole lists, so the order counts: these buttons must be listed in the order
        // of the texts, and only the first is primary.
        QCOMPARE(seen.texts, expectedTexts);
        QCOMPARE(seen.names, expectedNames);
        QCOMPARE(seen.defaultText, expectedDefault);
        QCOMPARE(seen.hasEscape, escape);
        // The number returned is the button's position, not a QMessageBox::StandardButton value as
        // in the yes/no test.
        QCOMPARE(result, click);
    }

    // Every box the client shows follows the theme chosen in the settings: its face is the
    // theme's background, its text and each button's text read on what lies behind them, and a
    // dark theme's buttons are not light pills.
    void aBoxIsDrawnInTheThemesColours_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }

    // Shows a box with a question icon and three buttons of its own, then measures the colours in
    // its picture. The rows differ only in the value of the style setting.
    void aBoxIsDrawnInTheThemesColours()
    {
        QFETCH(int, style);
        // Must come before the box is built and must outlive it, hence its place at the top.
        StartedInTheme theme(style);
        ThemeManager* themes = ThemeManager::instance();
        const QColor face = themes->color(ColorName::BgLight);

        StyledMessageBox box;
        box.setIconPixmap(StyledMessageBox::kindIcon(StyledMessageBox::Kind::Question));
        box.setWindowTitle(QStringLiteral("Removing draft"));
        box.setText(QStringLiteral("Do you want to delete the draft after submitting?"));
        box.setStandardButtons(QMessageBox::NoButton);
        box.addButton(QStringLiteral("Keep draft"), QMessageBox::ActionRole);
        box.addButton(QStringLiteral("Delete draft"), QMessageBox::ActionRole);
        box.addButton(QStringLiteral("Cancel"), QMessageBox::ActionRole);
        // Called after the last addButton(). The check further down finds each button's expected
        // colour by its object name, and an unknown name would give an invalid colour.
        box.stylingButtons();
        box.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&box));

        const QImage picture = box.grab().toImage();
        // With the environment variable set to a directory, the picture is also saved there, for
        // example as messagebox-dark.png. The checks do not depend on it.
        if (!qEnvironmentVariableIsEmpty("MAERLUNE_TEST_PICTURES"))
            picture.save(QDir(qEnvironmentVariable("MAERLUNE_TEST_PICTURES"))
                             .filePath(QStringLiteral("messagebox-%1.png").arg(QTest::currentDataTag())));
        QVERIFY2(near(mostCommonColour(picture), face, 4),
            qPrintable(mostCommonColour(picture).name() + QStringLiteral(" is not ") + face.name()));

        // The object name that QMessageBox gives to its text label.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        const QImage text = label->grab().toImage();
        QVERIFY(near(mostCommonColour(text), face, 4));
        // 7:1 is the enhanced contrast level of the WCAG for normal text. The buttons below are
        // held to a lower limit.
        QVERIFY2(ThemeManager::contrastRatio(inkOn(text, face), face) >= 7.0, qPrintable(inkOn(text, face).name()));

        // A translucent colour of the theme as it shows over the box's face.
        auto over = [&face](const QColor& colour) {
            const qreal a = colour.alphaF();
            return QColor::fromRgbF(colour.redF() * a + face.redF() * (1 - a),
                colour.greenF() * a + face.greenF() * (1 - a), colour.blueF() * a + face.blueF() * (1 - a));
        };
        const QMap<QString, QColor> pillOf { { QStringLiteral("buttonPrimary"), themes->color(ColorName::Accent) },
            { QStringLiteral("buttonSecondary"), over(themes->color(ColorName::TxtAlt10)) } };
        // Taken from the face colour rather than from the row, so the check follows what the theme
        // really is.
        const bool dark = face.lightnessF() < 0.5;
        for (QAbstractButton* button : box.buttons()) {
            // Cut from the box's picture: a button is drawn over the box's face.
            const QImage pill = picture.copy(QRect(button->mapTo(&box, QPoint()), button->size()));
            // The pill covers more of the cut-out than text and corners do, so its colour is the
            // most frequent one. The ink is then looked for against the pill, not against the
            // box's face.
            const QColor back = mostCommonColour(pill);
            const QColor ink = inkOn(pill, back);
            const QString what
                = button->text() + QStringLiteral(": ") + ink.name() + QStringLiteral(" on ") + back.name();
            // The theme's accent under white is 4:1 in the light theme: 3:1, as for large text.
            QVERIFY2(ThemeManager::contrastRatio(ink, back) >= 3.0, qPrintable(what));
            QVERIFY2(near(back, pillOf.value(button->objectName()), 4),
                qPrintable(what + QStringLiteral(", not ") + pillOf.value(button->objectName()).name()));
            if (dark)
                QVERIFY2(back.lightnessF() < 0.5, qPrintable(what));
        }
    }

    // Qt's own controls follow the theme through its palette: a plain dialog's button (the
    // calendar file's progress, say) instead of the platform's light bevel, and a plain number
    // box (the event composer's "Every [1] day(s)") instead of a white field under light text.
    void aPlainControlFollowsTheTheme_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("spinBox");
        QTest::newRow("button, light") << 0 << false;
        QTest::newRow("button, dark") << 1 << false;
        QTest::newRow("number box, light") << 0 << true;
        QTest::newRow("number box, dark") << 1 << true;
    }

    // Puts one unstyled Qt control in a plain dialog and measures its text and its ground. The
    // exact colours are left open: the text must be readable and the ground must be on the same
    // side, light or dark, as the theme's background.
    void aPlainControlFollowsTheTheme()
    {
        QFETCH(int, style);
        QFETCH(bool, spinBox);
        StartedInTheme theme(style);
        const QColor face = ThemeManager::instance()->color(ColorName::BgLight);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        QWidget* control = nullptr;
        if (spinBox) {
            auto* box = new QSpinBox(&dialog);
            box->setRange(1, 99);
            // Two digits within the range, so the field has text whose colour can be measured.
            box->setValue(88);
            box->setMinimumWidth(120);
            control = box;
        } else {
            control = new QPushButton(QStringLiteral("Cancel"), &dialog);
        }
        layout->addWidget(control);
        dialog.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        const QImage picture = dialog.grab().toImage();
        if (!qEnvironmentVariableIsEmpty("MAERLUNE_TEST_PICTURES"))
            picture.save(QDir(qEnvironmentVariable("MAERLUNE_TEST_PICTURES"))
                             .filePath(QStringLiteral("plain-%1.png").arg(QTest::currentDataTag())));
        // Inside the frame; a number box without its arrows.
        const QRect inside
            = QRect(control->mapTo(&dialog, QPoint()), control->size()).adjusted(3, 3, spinBox ? -30 : -3, -3);
        const QImage area = picture.copy(inside);
        const QColor back = mostCommonColour(area);
        const QColor ink = inkOn(area, back);
        const QString what = ink.name() + QStringLiteral(" on ") + back.name();
        // 4.5:1 is the WCAG minimum for text of normal size.
        QVERIFY2(ThemeManager::contrastRatio(ink, back) >= 4.5, qPrintable(what));
        // True when both are dark or both are light. A light button in the dark theme fails here
        // even if its own text is readable.
        QVERIFY2((back.lightnessF() < 0.5) == (face.lightnessF() < 0.5), qPrintable(what));
    }

    // The kind is passed as an int and cast back in the test, so the enum needs no metatype
    // registration. Question and information share one blue.
    void kindsHaveTheirGlyphColours_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("question") << int(StyledMessageBox::Kind::Question) << QColor(QStringLiteral("#009FE9"));
        QTest::newRow("information") << int(StyledMessageBox::Kind::Information) << QColor(QStringLiteral("#009FE9"));
        QTest::newRow("warning") << int(StyledMessageBox::Kind::Warning) << QColor(QStringLiteral("#F5B000"));
        QTest::newRow("critical") << int(StyledMessageBox::Kind::Critical) << QColor(QStringLiteral("#ED2630"));
    }

    void kindsHaveTheirGlyphColours()
    {
        QFETCH(int, kind);
        QFETCH(QColor, colour);
        const QPixmap icon = StyledMessageBox::kindIcon(StyledMessageBox::Kind(kind));
        QVERIFY(near(inkOf(icon.toImage()), colour, 6));
    }

    // Checks that the constructor sets the frame's shape and installs the style on it, that the
    // bottom is the side drawn at first, and that later changes take effect on the next paint
    // without a new style.
    void frameBorderDrawsOnlyTheChosenSides()
    {
        QFrame frame;
        FrameBorderStyle style(QColor(Qt::red), frame);
        QCOMPARE(frame.frameShape(), QFrame::StyledPanel);
        QCOMPARE(frame.style(), static_cast<QStyle*>(&style));
        const QRect rect(0, 0, 40, 20);
        QCOMPARE(recordedLines(style, rect), (QVector<QLine> { QLine(rect.bottomLeft(), rect.bottomRight()) }));
        // Replaces the chosen sides instead of adding to them: the bottom line is gone afterwards.
        // The expected list has left before right because recordedLines() looks in that order.
        style.setSide(FrameBorderStyle::Left | FrameBorderStyle::Right);
        QCOMPARE(recordedLines(style, rect),
            (QVector<QLine> { QLine(rect.topLeft(), rect.bottomLeft()), QLine(rect.topRight(), rect.bottomRight()) }));
        style.setEnabled(false);
        QVERIFY(recordedLines(style, rect).isEmpty());
        // The style is declared after the frame and so is destroyed first. The frame must let go
        // of it before that.
        frame.setStyle(nullptr);
    }

    // Counts the painted pixels along the top row, since the single middle pixel that
    // recordedLines() looks at could fall into a gap.
    void aDashedBorderLeavesGaps()
    {
        QFrame frame;
        FrameBorderStyle style(
            FrameBorderStyle::Config { FrameBorderStyle::Top, FrameBorderStyle::Dashed, Qt::red }, frame);
        QImage image(42, 22, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOption option;
        option.rect = QRect(0, 0, 40, 20);
        style.drawPrimitive(QStyle::PE_Frame, &option, &painter);
        painter.end();
        int inked = 0;
        for (int x = 0; x < 40; ++x)
            inked += qAlpha(image.pixel(x, 0)) > 0 ? 1 : 0;
        // A solid line would give 40 and a missing one 0. From 11 to 29 there are both dashes and
        // gaps, without fixing the exact dash pattern.
        QVERIFY(inked > 10 && inked < 30);
        frame.setStyle(nullptr);
    }

    // Feeds three errors, one of them with markup in its text, and expects one line for each. It
    // also follows the icon, which has no pixmap in a new widget and has one once the widget is
    // shown.
    void errorsAreListedOneLinePerErrorAsPlainText()
    {
        ErrorMessageWidget widget;
        QCOMPARE(widget.objectName(), QStringLiteral("ErrorMessageWidget"));
        QVERIFY(widget.form().labelErrorIcon->pixmap(Qt::ReturnByValue).isNull());
        const QVector<TransactionErrorInfo> errors { TransactionErrorInfo(5, QStringLiteral("mailbox is locked"),
                                                         QStringLiteral("folderOpen")),
            TransactionErrorInfo(7, QStringLiteral("<b>quota</b>"), QStringLiteral("messageAppend")),
            TransactionErrorInfo(9, QStringLiteral("no such user"), QStringLiteral("sendMessage")) };
        // Without a current account the texts stay as the server sent them.
        widget.setErrorText(errors);
        const QStringList lines = widget.errorText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        // Shows where the constructor's values go: 5 is the code, the second value the text and
        // the third the transaction's name.
        QCOMPARE(lines.at(0),
            QStringLiteral("Transaction 'folderOpen' error occurred with code '5' and text 'mailbox is locked'."));
        QVERIFY(lines.at(2).contains(QStringLiteral("no such user")));
        QCOMPARE(widget.form().labelErrorMessage->textFormat(), Qt::PlainText);
        // An empty list clears the earlier text rather than leaving the last errors standing.
        widget.setErrorText(QVector<TransactionErrorInfo>());
        QCOMPARE(widget.errorText(), QString());

        widget.resize(300, 36);
        widget.show();
        QVERIFY(!widget.form().labelErrorIcon->pixmap(Qt::ReturnByValue).isNull());
    }

    // A box without a layout takes on its size hint as soon as the text changes. Inside a layout
    // it leaves its size alone, since the layout decides it.
    void warningBoxSizesToItsTextAndAsksTheLayout()
    {
        WarningMessageWidget lone;
        // Without text the width is 52: the 20 wide icon plus 32 for margins and spacing. The
        // height is the taller of icon and font line with 8 above and below, so a 17 pixel font
        // gives 8 + 20 + 8 = 36.
        QCOMPARE(lone.sizeHint(), QSize(52, 8 + qMax(20, QFontMetrics(lone.style().font).height()) + 8));
        lone.setErrorText(QStringLiteral("Link expired"));
        const int advance = QFontMetrics(lone.style().font).horizontalAdvance(QStringLiteral("Link expired"));
        QCOMPARE(lone.sizeHint().width(), 52 + advance);
        QCOMPARE(lone.size(), lone.sizeHint());

        QWidget parent;
        auto* layout = new QVBoxLayout(&parent);
        auto* inLayout = new WarningMessageWidget(&parent);
        layout->addWidget(inLayout);
        const QSize before = inLayout->size();
        inLayout->setErrorText(QStringLiteral("A much longer warning text than before"));
        // The parent is not shown and no events have run, so a changed size could only come from
        // the widget resizing itself.
        QCOMPARE(inLayout->size(), before);

        WarningMessageWidget::Style style = lone.style();
        style.margins = QMargins(4, 4, 4, 4);
        style.spacing = 2;
        lone.setStyle(style);
        // Left margin, icon, spacing, text and right margin: 30 plus the text's width, where the
        // default style gave 52 plus the same text.
        QCOMPARE(lone.sizeHint().width(), 4 + 20 + 2 + advance + 4);
    }

    // The width is that of the icon and the text as they ask for it, plus 32 for the space around
    // them. The maximum height equals the hint, so a layout cannot stretch the popup.
    void infoPopupIsThirtySixHigh()
    {
        InfoPopup popup;
        popup.setText(QStringLiteral("Link Copied"));
        popup.setIcon(LibFontAwesome::Glyph(0xF0C5));
        QCOMPARE(popup.sizeHint().height(), 36);
        QCOMPARE(popup.sizeHint().width(),
            popup.form().lblIcon->sizeHint().width() + popup.form().lblText->sizeHint().width() + 32);
        QCOMPARE(popup.maximumHeight(), 36);
    }

    // A short text gets the minimum width of 312. For 200 characters the text may be at most 480
    // wide, with 96 around it, so the width ends at 576 and the height must hold at least two
    // lines plus 72.
    void bubblesWrapLongTextsAndKeepTheirMinimumWidth()
    {
        TextBubbleWidget bubble;
        bubble.setText(QStringLiteral("Saved"));
        QCOMPARE(bubble.sizeHint().width(), 312);
        bubble.setText(QStringLiteral("word ").repeated(40));
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(14);
        const int line = QFontMetrics(font).height();
        QVERIFY(bubble.sizeHint().height() >= 2 * line + 72);
        QVERIFY(bubble.sizeHint().width() <= 480 + 96);
        QVERIFY(bubble.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(bubble.testAttribute(Qt::WA_TranslucentBackground));
    }

    void aSpawnedBubbleFollowsItsWidgetAndGoesAway()
    {
        // The offscreen platform cannot fade windows and says so on every step.
        static QtMessageHandler previous = nullptr;
        previous
            = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                  if (!message.startsWith(QLatin1String("This plugin does not support")))
                      previous(type, context, message);
              });
        // Puts the earlier handler back on every way out, including a failed check that returns
        // early.
        auto restore = qScopeGuard([] { qInstallMessageHandler(previous); });
        QWidget window;
        window.resize(400, 300);
        window.move(100, 100);
        window.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&window));
        SpawnMessageBubble(&window, QStringLiteral("Copied"));
        TextBubbleWidget* bubble = nullptr;
        // SpawnMessageBubble() is called without using a returned pointer, so the bubble is looked
        // up among the top-level widgets. The last match wins, which is enough as long as a single
        // bubble is open.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* candidate = qobject_cast<TextBubbleWidget*>(widget))
                bubble = candidate;
        QVERIFY(bubble);
        // Becomes null when the bubble is deleted. The raw pointer dangles from then on, so the
        // final wait looks at the guard alone.
        QPointer<TextBubbleWidget> guard(bubble);
        const QPoint centre = window.mapToGlobal(window.rect().center());
        // The bubble sits centred above the window's middle with its lower edge there. A hint of
        // 312 x 100 puts its corner 156 left of the middle and 100 above it.
        QCOMPARE(bubble->pos(),
            QPoint(centre.x() - bubble->sizeHint().width() / 2, centre.y() - bubble->sizeHint().height()));

        window.move(150, 130);
        // Retried while events run, because the bubble may follow the move only after they are
        // handled.
        QTRY_COMPARE(
            bubble->pos().x(), window.mapToGlobal(window.rect().center()).x() - bubble->sizeHint().width() / 2);
        // Waits up to 6 seconds for the bubble to be deleted, not merely hidden.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 6000);
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(MessageBoxesTest)
#include "tst_messageboxes.moc"
