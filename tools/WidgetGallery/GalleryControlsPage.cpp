/*
 * Lays out samples of the shared controls in a grid of titled cards, two to a row. The constructor
 * calls one builder for each card; a builder creates its widgets, puts them into the states worth
 * seeing, such as checked, disabled, pending or hovered, and returns one widget without a parent.
 * The builders share no state and do not depend on each other's order. Apart from one programmatic
 * click in the search header, the states are set directly, so the page looks complete without any
 * user action.
 */
#include "GalleryControlsPage.h"

#include "GalleryPage.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/AppContextWidgets/EventReplyWidget.h"
#include "Forms/UtilityClasses/CheckButton.h"
#include "Forms/UtilityClasses/DotProgress.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/ErrorMessageWidget.h"
#include "Forms/UtilityClasses/FrameBorderStyle.h"
#include "Forms/UtilityClasses/InfoPopup.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Forms/UtilityClasses/SimpleSearchWidget.h"
#include "Forms/UtilityClasses/SmimeUnlockWidget.h"
#include "Forms/UtilityClasses/SvgIconButton.h"
#include "Forms/UtilityClasses/TextBubbleWidget.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Forms/UtilityClasses/WarningMessageWidget.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ColorPalette.h>
#include <LibUi/Font.h>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

namespace {

// Looks the colour up at the moment of the call and returns a plain value. Colours written into a
// style sheet or palette here do not follow a later theme change by themselves.
QColor theme(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

// Makes the small 11-pixel text that stands under an icon sample.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(LibUi::Font().setPixelSize(11));
    return label;
}

// The drawing uses black for its fills and strokes, so any other colour seen on the page comes
// from the widget that recolours it.
const QByteArray archiveSvg = QByteArrayLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" viewBox=\"0 0 20 20\">"
    "<rect x=\"2\" y=\"3\" width=\"16\" height=\"4\" rx=\"1\" fill=\"#000000\"/>"
    "<path d=\"M3 8h14v8a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1z\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>"
    "<rect x=\"8\" y=\"10\" width=\"4\" height=\"1.5\" fill=\"#000000\"/></svg>");

} // namespace

GalleryControlsPage::GalleryControlsPage(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Shared controls"));
    setObjectName(QStringLiteral("GalleryControlsPage"));
    // Needed for a QWidget subclass to paint the background from its style sheet. The rule names
    // this object only, so the cards and controls keep their own backgrounds.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#GalleryControlsPage { background-color: %1; }").arg(LibUi::GetPalette().bgLight.name()));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 20);
    grid->setSpacing(12);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Icon tool buttons"), makeIconButtons()), 0, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Application buttons"), makeAppButtons()), 0, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Indicators and check rows"), makeIndicators()), 1, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Tabs, switches, profile rows"), makeTabsAndSwitches()), 1, 1);
    grid->addWidget(
        MakeGalleryCard(this, QStringLiteral("Search header and elided labels"), makeSearchAndLabels()), 2, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Inline messages"), makeMessages()), 2, 1);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("S/MIME prompt"), makeSmimePrompt()), 3, 0);
    grid->addWidget(MakeGalleryCard(this, QStringLiteral("Reply pane"), makeReplyPane()), 3, 1);
    // The cards fill rows 0 to 3. The empty row 4 takes the spare height, so the cards are not
    // pulled apart in a tall window.
    grid->setRowStretch(4, 1);
}

// Builds one row of icon samples, each above its caption. The buttons go through the local helper;
// the two label widgets get their columns by hand, because the helper expects a QToolButton.
QWidget* GalleryControlsPage::makeIconButtons()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The captures are references to locals, which is fine because the helper is used only while
    // this method runs.
    auto add = [&](QToolButton* button, const QString& text) {
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        // An auto-raised tool button draws its frame only when the pointer is over it, so the icon
        // stands alone at rest.
        button->setAutoRaise(true);
        column->addWidget(button, 0, Qt::AlignHCenter);
        column->addWidget(caption(text, box), 0, Qt::AlignHCenter);
        row->addLayout(column);
    };
    auto* plain = new QFontIconButton(box);
    plain->setIconSize(QSize(20, 20));
    // Only the glyph is given here, so the colour is left to the button. The next sample passes
    // its own colour and style for comparison.
    plain->setIcon(Glyph(0xF0E0));
    add(plain, QStringLiteral("palette"));
    auto* coloured = new QFontIconButton(box);
    coloured->setIconSize(QSize(20, 20));
    coloured->setIcon(Glyph(0xF005), theme(ColorName::Warning), Style::Solid);
    add(coloured, QStringLiteral("coloured"));
    auto* toolbar = new ToolBarButton(box);
    toolbar->setIconSize(QSize(20, 20));
    toolbar->setIcon(Glyph(0xF1F8));
    add(toolbar, QStringLiteral("toolbar"));
    auto* checked = new ToolBarButton(box);
    checked->setIconSize(QSize(20, 20));
    // Must come before setChecked, since Qt ignores a check on a button that is not checkable.
    checked->setCheckable(true);
    checked->setIcon(Glyph(0xF024));
    checked->setChecked(true);
    add(checked, QStringLiteral("checked"));
    auto* disabled = new QFontIconButton(box);
    disabled->setIconSize(QSize(20, 20));
    disabled->setIcon(Glyph(0xF02F));
    disabled->setEnabled(false);
    add(disabled, QStringLiteral("disabled"));
    auto* svg = new ToolBarSvgIconButton(box);
    // The same drawing is used again for the SVG label below, so button and label can be compared.
    svg->setIcon(archiveSvg);
    add(svg, QStringLiteral("SVG"));
    auto* label = new QFontIconLabel(box);
    label->setSize(20, 20);
    label->setIcon(Glyph(0xF023), theme(ColorName::Accent), Style::Solid);
    auto* labelColumn = new QVBoxLayout;
    labelColumn->addWidget(label, 0, Qt::AlignHCenter);
    labelColumn->addWidget(caption(QStringLiteral("label"), box), 0, Qt::AlignHCenter);
    row->addLayout(labelColumn);
    auto* svgLabel = new SvgLabel(box);
    svgLabel->setSvg(archiveSvg);
    auto* svgColumn = new QVBoxLayout;
    svgColumn->addWidget(svgLabel, 0, Qt::AlignHCenter);
    svgColumn->addWidget(caption(QStringLiteral("SVG label"), box), 0, Qt::AlignHCenter);
    row->addLayout(svgColumn);
    // The stretch takes the leftover width and keeps the samples packed at the left.
    row->addStretch();
    return box;
}

// Places eight buttons in two rows of four: the upper row shows the styles in their normal state,
// the lower row a pending, an icon-only and a disabled button, and the one for dark backgrounds.
QWidget* GalleryControlsPage::makeAppButtons()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    auto* primary = new PrimaryButton(box);
    primary->setText(QStringLiteral("Send"));
    primary->setIcon(Glyph(0xF1D8));
    auto* main = new MainButton(box);
    main->setText(QStringLiteral("Cancel"));
    auto* destroy = new DestroyButton(box);
    destroy->setText(QStringLiteral("Delete"));
    auto* destroyRed = new DestroyRedButton(box);
    destroyRed->setText(QStringLiteral("Remove"));
    destroyRed->setIcon(Glyph(0xF2ED));
    auto* pending = new PrimaryButton(box);
    pending->setIcon(Glyph(0xF1D8));
    pending->setText(QStringLiteral("Sending"));
    // Shows the busy state on a button that has both an icon and a text, so the effect on each can
    // be seen.
    pending->setPending(true);
    auto* iconOnly = new PrimaryButton(box);
    // No text is set, so this sample shows how the button sizes itself around an icon alone.
    iconOnly->setIcon(Glyph(0xF13E));
    auto* disabled = new PrimaryButton(box);
    disabled->setText(QStringLiteral("Save"));
    disabled->setEnabled(false);
    // The last button is meant for dark surfaces, so it gets a small dark panel of its own; the
    // 6-pixel margins leave a dark edge around it.
    auto* dark = new QFrame(box);
    dark->setStyleSheet(
        QStringLiteral("background-color: %1; border-radius: 4px;").arg(theme(ColorName::BgDark).name()));
    auto* darkRow = new QHBoxLayout(dark);
    darkRow->setContentsMargins(6, 6, 6, 6);
    auto* onDark = new MainOnDarkButton(dark);
    onDark->setText(QStringLiteral("Join"));
    darkRow->addWidget(onDark);
    grid->addWidget(primary, 0, 0);
    grid->addWidget(main, 0, 1);
    grid->addWidget(destroy, 0, 2);
    grid->addWidget(destroyRed, 0, 3);
    grid->addWidget(pending, 1, 0);
    // Left alignment keeps the button at its natural width; without it the layout would be free to
    // stretch it across the column.
    grid->addWidget(iconOnly, 1, 1, Qt::AlignLeft);
    grid->addWidget(disabled, 1, 2);
    grid->addWidget(dark, 1, 3);
    // Column 4 is empty and takes the spare width, so the four button columns stay compact.
    grid->setColumnStretch(4, 1);
    return box;
}

// Puts the dot indicators and the ring in one row and two check rows below it.
QWidget* GalleryControlsPage::makeIndicators()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    // The circular, linear and line indicators share this pair of colours, so they differ in shape
    // and not in tint.
    const QColor active = theme(ColorName::Accent);
    const QColor inactive = theme(ColorName::TxtAlt30);
    auto* circular = new DotProgressCircular(box);
    circular->setActiveColor(active);
    circular->setInactiveColor(inactive);
    circular->setMaximumValue(8);
    circular->setDiameter(3);
    auto* linear = new DotProgressLinear(box);
    linear->setActiveColor(active);
    linear->setInactiveColor(inactive);
    auto* line = new DotProgressLine(box);
    line->setActiveColor(active);
    line->setInactiveColor(inactive);
    auto* blinking = new DotBlinking(box);
    blinking->setColor(theme(ColorName::Error));
    blinking->setDiameter(12);
    blinking->setFixedSize(12, 12);
    auto* ring = new CircularProgressBar(box);
    // A value of 250 out of 1000 leaves the ring a quarter full, so both the filled and the empty
    // part are visible.
    ring->setMaximum(1000);
    ring->setValue(250);
    // A braced list in a range loop needs a single element type. The five classes differ, so the
    // pointers are cast to QWidget* first.
    for (QWidget* widget : { static_cast<QWidget*>(circular), static_cast<QWidget*>(linear),
             static_cast<QWidget*>(line), static_cast<QWidget*>(blinking), static_cast<QWidget*>(ring) })
        row->addWidget(widget, 0, Qt::AlignVCenter);
    row->addStretch();
    column->addLayout(row);
    // Each pair holds a text and its check state, giving one ticked and one unticked row of the
    // same size.
    for (const auto& [text, checked] :
        { std::pair { QStringLiteral("Today"), true }, std::pair { QStringLiteral("Last 7 days"), false } }) {
        auto* check = new CheckButton(box);
        check->setCheckable(true);
        check->setChecked(checked);
        check->setText(text);
        check->setMargin(8);
        check->setFixedSize(200, 26);
        column->addWidget(check);
    }
    return box;
}

// Stacks three groups: two underlined tabs, four switches and two profile rows.
QWidget* GalleryControlsPage::makeTabsAndSwitches()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(16);
    // One palette serves both tabs, so their different look comes from the checked state. The loop
    // gives both first indexes the same colour in slot 2 and repeats the slot 0 colour in slot 3:
    // the accent for index 0, the secondary text colour for index 1.
    Palette colours;
    colours.addColor(0, 0, theme(ColorName::Accent));
    colours.addColor(1, 0, theme(ColorName::TxtAltSecondary));
    for (int first : { 0, 1 }) {
        colours.addColor(first, 2, theme(ColorName::FgSelected));
        colours.addColor(first, 3, first == 0 ? theme(ColorName::Accent) : theme(ColorName::TxtAltSecondary));
    }
    auto* all = new UnderlinedButton(box);
    all->setText(QStringLiteral("All"));
    all->setCheckable(true);
    all->setChecked(true);
    all->setPalette(colours);
    // Left unchecked, in contrast to the tab before it, and given a count so that the counter is
    // visible.
    auto* unread = new UnderlinedCounterButton(box);
    unread->setText(QStringLiteral("Unread"));
    unread->setCheckable(true);
    unread->setPalette(colours);
    unread->setCount(12);
    tabs->addWidget(all);
    tabs->addWidget(unread);
    tabs->addStretch();
    column->addLayout(tabs);
    auto* switches = new QHBoxLayout;
    // The four switches cover each mix of on or off with enabled or disabled.
    auto* off = new Switcher(box);
    auto* on = new Switcher(box);
    on->setChecked(true);
    auto* offDisabled = new Switcher(box);
    offDisabled->setEnabled(false);
    auto* onDisabled = new Switcher(box);
    onDisabled->setChecked(true);
    onDisabled->setEnabled(false);
    for (Switcher* s : { off, on, offDisabled, onDisabled }) {
        // The common fixed size lets the states be compared without differences in shape.
        s->setFixedSize(36, 18);
        switches->addWidget(s);
    }
    switches->addStretch();
    column->addLayout(switches);
    // One flag picks the text, the left icon and the state: false gives the short "Settings" row
    // at rest, true gives the long account name in the hovered look. The long name shows how text
    // behaves in a row fixed at 240 pixels.
    for (bool hovered : { false, true }) {
        auto* profile = new ProfileWidgetButton(
            hovered ? QStringLiteral("alice@example.test — a long account name") : QStringLiteral("Settings"), box);
        profile->setFixedSize(240, 32);
        profile->setIcon(ProfileWidgetButton::Left, Glyph(hovered ? 0xF007 : 0xF013), Style::Light);
        profile->setIcon(ProfileWidgetButton::Right, Glyph(0xF054), Style::Light);
        profile->setIconSize(ProfileWidgetButton::Left, 20, 16);
        profile->setIconSize(ProfileWidgetButton::Right, 20, 12);
        profile->setTextMargin(8, 8);
        profile->setContentsMargins(8, 0, 8, 0);
        // The hover look is set by hand, so it shows without the pointer being over the row.
        profile->setHovered(hovered);
        column->addWidget(profile);
    }
    return box;
}

// Shows the search header closed and open, then the same long sentence in three labels that
// shorten it in different ways.
QWidget* GalleryControlsPage::makeSearchAndLabels()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new SimpleSearchWidget(box);
    title->setText(QStringLiteral("Participants"));
    column->addWidget(title);
    auto* searching = new SimpleSearchWidget(box);
    searching->setText(QStringLiteral("Participants"));
    // The click opens the search field as a user would. The button is found by its object name, so
    // the name here must stay the same as in SimpleSearchWidget; findChild returns null for a name
    // it cannot find.
    searching->findChild<QToolButton*>(QStringLiteral("btnSearch"))->click();
    column->addWidget(searching);
    // Long enough to overflow a 300-pixel line, so the labels have something to cut off.
    const QString text = QStringLiteral("Quarterly report: the numbers for the northern region came in above the "
                                        "forecast, while the southern stores lagged behind by a few points.");
    // Fixed at 300 by 20 pixels, this label has room for a single line.
    auto* one = new ElidedLabel(text, box);
    one->setFixedWidth(300);
    one->setFixedHeight(20);
    column->addWidget(one);
    auto* two = new ElidedLabel(box);
    // Here the text may wrap to two lines and the label adapts its height, so only the width is
    // fixed.
    two->setLineLimiter(2);
    two->setAdaptiveHeight(true);
    two->setWrapMode(QTextOption::WordWrap);
    two->setText(text);
    two->setFixedWidth(300);
    two->setSelectable(true);
    column->addWidget(two);
    // Comes after the text is set and selection is allowed, so that there is something to select;
    // it shows the highlight on shortened text.
    two->actionSelectAll();
    auto* html = new HtmlElidedLabel(box);
    html->setWrapMode(QTextOption::WordWrap);
    // Only the name in front is markup. The sentence is escaped, so a < or & put into it later
    // would still be shown as written.
    html->setText(QStringLiteral("<b>Alice:</b> ") + text.toHtmlEscaped());
    // The height is two lines of the label's own font: a font 17 pixels high gives 34 pixels.
    html->setFixedSize(300, 2 * html->fontMetrics().height());
    column->addWidget(html);
    return box;
}

// Stacks the message widgets from error to passing notice, with a dashed frame at the end. The
// smaller ones are aligned left, so they keep their natural width.
QWidget* GalleryControlsPage::makeMessages()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* error = new ErrorMessageWidget(box);
    error->setObjectName(QStringLiteral("errorWidget"));
    error->setErrorText(
        QStringLiteral("Transaction 'folderOpen' error occurred with code '5' and text 'mailbox is locked'."));
    column->addWidget(error);
    auto* warning = new WarningMessageWidget(box);
    warning->setErrorText(QStringLiteral("The conference link could not be created"));
    column->addWidget(warning, 0, Qt::AlignLeft);
    auto* info = new InfoPopup(box);
    info->setIcon(Glyph(0xF0C5));
    info->setText(QStringLiteral("Link Copied"));
    column->addWidget(info, 0, Qt::AlignLeft);
    auto* bubble = new TextBubbleWidget(box);
    // Turns the bubble into an ordinary child, so it takes its place in the column and does not
    // float as a window.
    bubble->setWindowFlags(Qt::Widget);
    bubble->setText(QStringLiteral("The file was saved to Downloads"));
    // The size hint is read after the text is set, so the fixed size fits this text.
    bubble->setFixedSize(bubble->sizeHint());
    column->addWidget(bubble, 0, Qt::AlignLeft);
    auto* framed = new QFrame(box);
    framed->setFixedHeight(24);
    // Draws dashed lines at the top and bottom edges only; the fixed height of 24 pixels keeps the
    // two apart.
    auto* border = new FrameBorderStyle(FrameBorderStyle::Config { FrameBorderStyle::Top | FrameBorderStyle::Bottom,
                                            FrameBorderStyle::Dashed, theme(ColorName::FgLine) },
        *framed);
    // As a child of the frame, the border object lives as long as the frame and is deleted with
    // it. No other pointer to it is kept.
    border->setParent(framed);
    column->addWidget(framed);
    return box;
}

// The prompt is shown as it is created, with no account or message passed in. The minimum height
// keeps its card from shrinking below 300 pixels.
QWidget* GalleryControlsPage::makeSmimePrompt()
{
    auto* prompt = new SmimeUnlockWidget;
    prompt->setMinimumHeight(300);
    return prompt;
}

// The pane gets a fixed moment, 3 February 2026 at 11:00, so the time it starts from does not
// change between runs.
QWidget* GalleryControlsPage::makeReplyPane()
{
    auto* pane = new TimeAndCommentWidget(QDateTime(QDate(2026, 2, 3), QTime(11, 0)));
    return pane;
}
