/*
 * Fills one reusable form with a message so that it can be drawn as a tall row with sender,
 * subject, preview, attachment chips and tags. setupUi derives the fixed height from font metrics,
 * the constructor prepares the icons, and setEmail rewrites the form for each row. The labels are
 * reused, while the chips and the tag strip are deleted and made anew each time. placeChip depends
 * on the order kept in setEmail: first the strip, then the spacer, then the chips. As no event
 * loop runs before drawing, setEmail ends by laying out the whole tree by hand.
 */
#include "Forms/MailWidget/MailsListItemDelegateForm.h"

#include "Forms/MailWidget/MailRowLook.h"
#include "Forms/MailWidget/MailRowParts.h"

#include "Forms/MailWidget/FileAttachmentLabel.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/ObjectStateGlyph.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Mail/EMail.h"
#include "Mail/MIME.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <EmailTextFactories.h>
#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QStylePainter>

using Kestrune::Mail::EMail;
using LibFontAwesome::Glyph;
using MailRowParts::IconBox;
using MailRowParts::indicatorLabel;

namespace {

// QString::arg called with three strings fills the lowest markers in order, so %1 gets the colour,
// %3 the font style and %4 the decoration. The font family and the 13 pixels must agree with the
// call of linesHeight that sizes the preview, or its two lines no longer fit their label.
const char* const AnnotationTemplate
    = "QLabel { color: %1; font-family: Open Sans; font-size: 13px; font-style: %3; text-decoration: %4 }";

/// The least height of one line of the row's texts, and of its line of chips and tags.
constexpr int LineHeight = 16;
// Also the fixed height of frameAttachmentTags, so the row height and the frame change together.
constexpr int ChipLineHeight = 20;

/// The height of @p lines lines of the row's text at @p pixelSize pixels.
int linesHeight(int pixelSize, int lines)
{
    // Measured with the real font, because line spacing differs between systems and a missing
    // family is replaced by another.
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).lineSpacing() * lines;
}

/// Lays out @p widget and then its descendants, as the pending layout requests would.
void activateLayouts(QWidget* widget)
{
    if (QLayout* layout = widget->layout())
        layout->activate();
    // Goes from parent to child, since activating a layout gives the children the sizes that their
    // own layouts then divide. Only direct children are listed; the recursion reaches the deeper
    // ones.
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        activateLayouts(child);
}

} // namespace

// Pointers to the parts of the row, unset until setupUi has run. The widgets belong to the form
// through their Qt parents.
class Ui_MailsListItemDelegateForm
{
public:
    QGridLayout* gridLayout_2;
    QFrame* frame;
    QVBoxLayout* verticalLayout;
    QFontIconLabel* lblUnread;
    QLabel* lblFlagFavorite;
    QLabel* lblFlagImportant;
    QLabel* lblFlagCalendar;
    QFrame* frameUser;
    QVBoxLayout* verticalLayout_2;
    QFrame* frameTitle;
    QHBoxLayout* horizontalLayout_6;
    ElidedLabel* lblSender;
    QLabel* labelState;
    QLabel* lblFlagForwarded;
    QLabel* lblFlagReplied;
    QLabel* lblFlagSheduled;
    QLabel* lblDateTime;
    QFrame* frameSubtitle;
    QHBoxLayout* horizontalLayout_7;
    ElidedLabel* lblSubject;
    ElidedLabel* lblAnno;
    QFrame* frameAttachmentTags;
    QHBoxLayout* horizontalLayout;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("MailsListItemDelegateForm"));
        // The row is as tall as its fullest content: sender line, subject line, two lines
        // of preview and the line of chips and tags, so that a selected row has no empty
        // band below its text.
        const int textLine = qMax(LineHeight, linesHeight(14, 1));
        // Two lines of the 13 pixel preview font, but not less than 32. The same value becomes the
        // fixed height of lblAnno.
        const int preview = qMax(2 * LineHeight, linesHeight(13, 2));
        // The outer 4s are the grid margins and the 2s the spacing of verticalLayout_2, so a
        // change to either must be made here as well. With the least heights this gives 4 + 16 + 2
        // + 16 + 2 + 32 + 2 + 20 + 4 = 98; with lines of 19 and a preview of 36 it gives 108.
        const int height = 4 + textLine + 2 + textLine + 2 + preview + 2 + ChipLineHeight + 4;
        form->resize(321, height);
        // As narrow as the list at its least width (its scroll bar beside it): a wider row
        // would be cut at the right, where the time stands.
        form->setMinimumSize(240, height);
        // Minimum and maximum are equal, so only the width of the row can change.
        form->setMaximumHeight(height);
        gridLayout_2 = new QGridLayout(form);
        gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
        gridLayout_2->setHorizontalSpacing(8);
        gridLayout_2->setVerticalSpacing(0);
        gridLayout_2->setContentsMargins(8, 4, 8, 4);

        const MailRowParts::IndicatorColumn column = MailRowParts::indicatorColumn(form, "frame", "verticalLayout");
        frame = column.frame;
        verticalLayout = column.layout;
        lblUnread = column.unread;
        lblFlagFavorite = indicatorLabel(frame, "lblFlagFavorite", IconBox::Fixed);
        verticalLayout->addWidget(lblFlagFavorite);
        lblFlagImportant = indicatorLabel(frame, "lblFlagImportant", IconBox::Fixed);
        verticalLayout->addWidget(lblFlagImportant);
        lblFlagCalendar = indicatorLabel(frame, "lblFlagCalendar", IconBox::Fixed);
        verticalLayout->addWidget(lblFlagCalendar);
        // Takes the spare height, so the indicators gather at the top of the column.
        verticalLayout->addStretch();
        gridLayout_2->addWidget(frame, 0, 0, 2, 1);

        frameUser = new QFrame(form);
        frameUser->setObjectName(QStringLiteral("frameUser"));
        verticalLayout_2 = new QVBoxLayout(frameUser);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(2);
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);

        const MailRowParts::TextLine title
            = MailRowParts::textLine(frameUser, "frameTitle", "horizontalLayout_6", "lblSender", 2);
        frameTitle = title.frame;
        horizontalLayout_6 = title.layout;
        lblSender = title.text;
        labelState = new QLabel(frameTitle);
        labelState->setObjectName(QStringLiteral("labelState"));
        labelState->setMaximumSize(14, 14);
        labelState->setMinimumHeight(14);
        horizontalLayout_6->addWidget(labelState);
        lblFlagForwarded = indicatorLabel(frameTitle, "lblFlagForwarded", IconBox::AtMost);
        horizontalLayout_6->addWidget(lblFlagForwarded);
        lblFlagReplied = indicatorLabel(frameTitle, "lblFlagReplied", IconBox::AtMost);
        horizontalLayout_6->addWidget(lblFlagReplied);
        lblFlagSheduled = indicatorLabel(frameTitle, "lblFlagSheduled", IconBox::AtMost);
        horizontalLayout_6->addWidget(lblFlagSheduled);
        lblDateTime = new QLabel(frameTitle);
        lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
        lblDateTime->setTextFormat(Qt::PlainText);
        // Fixed keeps the date at its hinted width, so a narrow row takes the missing room from
        // other items on the line.
        lblDateTime->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        horizontalLayout_6->addWidget(lblDateTime);
        verticalLayout_2->addWidget(frameTitle);

        const MailRowParts::TextLine subtitle
            = MailRowParts::textLine(frameUser, "frameSubtitle", "horizontalLayout_7", "lblSubject", 4);
        frameSubtitle = subtitle.frame;
        horizontalLayout_7 = subtitle.layout;
        lblSubject = subtitle.text;
        lblSubject->setMinimumHeight(16);
        verticalLayout_2->addWidget(frameSubtitle);

        lblAnno = new ElidedLabel(frameUser);
        lblAnno->setObjectName(QStringLiteral("lblAnno"));
        lblAnno->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        lblAnno->setFixedHeight(preview);
        lblAnno->setWordWrap(true);
        lblAnno->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        verticalLayout_2->addWidget(lblAnno);

        frameAttachmentTags = new QFrame(frameUser);
        frameAttachmentTags->setObjectName(QStringLiteral("frameAttachmentTags"));
        frameAttachmentTags->setFixedHeight(ChipLineHeight);
        horizontalLayout = new QHBoxLayout(frameAttachmentTags);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(4);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        verticalLayout_2->addWidget(frameAttachmentTags);

        gridLayout_2->addWidget(frameUser, 0, 1);
    }
};

const QSize MailsListItemDelegateForm::FlagDefaultSize(11, 11);

MailsListItemDelegateForm::MailsListItemDelegateForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MailsListItemDelegateForm)
    , _theme(ThemeManager::instance())
{
    ui->setupUi(this);
    using MailRowParts::RowIcon;
    const QColor quiet = _theme->color(ColorName::TxtAltTretiary);
    _favorite = RowIcon(0xF005, QColor(QStringLiteral("#FFBB00")), ColorName::FgSelected, FlagDefaultSize);
    _replied = RowIcon(0xF3E5, quiet, ColorName::FgSelected50, FlagDefaultSize);
    _forwarded = RowIcon(MailRowLook::ForwardedGlyph, quiet, ColorName::FgSelected50, FlagDefaultSize);
    _calendar = RowIcon(0xF274, QColor(QStringLiteral("#27AE60")), ColorName::FgSelected, FlagDefaultSize);
    _important = RowIcon(0xF06A, QColor(QStringLiteral("#FF0000")), ColorName::FgSelected, FlagDefaultSize);
    _sheduled = RowIcon(0xF017, _theme->color(ColorName::Accent), ColorName::FgSelected, FlagDefaultSize);

    ui->lblAnno->setAdaptiveHeight(false);
    // Two lines, to match the preview height computed in setupUi.
    ui->lblAnno->setLineLimiter(2);
    // Breaks between words where it can and inside a word where it must, so one long unbroken word
    // does not run past the edge.
    ui->lblAnno->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QLabel* label : { ui->lblFlagFavorite, ui->lblFlagImportant, ui->lblFlagCalendar, ui->lblFlagForwarded,
             ui->lblFlagReplied, ui->lblFlagSheduled }) {
        label->clear();
    }
    ui->labelState->setPixmap(
        LibFontAwesome::RasterizeRegular(Glyph(0xF2F1), _theme->color(ColorName::TxtAltTretiary), FlagDefaultSize));
    ui->labelState->hide();
}

MailsListItemDelegateForm::~MailsListItemDelegateForm()
{
    // The widgets are children of the form and are destroyed with it; only the struct that points
    // to them is freed here.
    delete ui;
}

QRect MailsListItemDelegateForm::favoriteRect() const
{
    return ui->lblFlagFavorite->geometry();
}

void MailsListItemDelegateForm::paintEvent(QPaintEvent* /*event*/)
{
    // Needed for the style sheet background, which a QWidget subclass does not paint by itself.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Inserts the chip behind the chips already placed and returns true if it was hidden for lack of
// room. The layout takes the chip into its frame, shown or hidden, and the next setEmail deletes
// it with the rest of the line.
bool MailsListItemDelegateForm::placeChip(
    QWidget* chip, const QStyleOptionViewItem& option, bool hasTags, bool widthTest)
{
    QBoxLayout* line = ui->horizontalLayout;
    int total = 0;
    // Adds up the tag strip and the earlier chips; the spacer has no widget and is skipped. Hidden
    // chips stay in the line and still count, by their size hints.
    for (int i = 0; i < line->count(); ++i) {
        if (QWidget* widget = line->itemAt(i)->widget())
            total += widget->sizeHint().width() + line->spacing();
    }
    // For a strip of 40, an earlier chip of 100 and a new chip of 100, with spacing 4, the total
    // is 44 + 104 + 104 + 32 = 284, which fits a view of 320. Another chip of 100 makes it 388,
    // and that one is hidden.
    total += chip->width() + line->spacing() + 32;
    // Chips go before the tag strip and the spacer, in the order they arrive. With tags the line
    // starts with two items, so the first chip gets index 0 and the second, at count 3, index 1.
    // Without tags only the spacer is there, and 1 - 2 + 1 is 0 again.
    int index = line->count() - 2 + (hasTags ? 0 : 1);
    // An empty line without tags would give -1, which insertWidget takes to mean the end of the
    // line. The spacer added in setEmail keeps the index at 0 or above.
    if (index < 0)
        index = 0;
    line->insertWidget(index, chip);
    // Measured against the view that is being painted; the form's own width serves only when the
    // option names no widget.
    const int viewWidth = option.widget ? option.widget->width() : width();
    // The form is never shown: new children are shown (or hidden) explicitly.
    if (widthTest && total > viewWidth - 1) {
        chip->hide();
        return true;
    }
    chip->show();
    return false;
}

void MailsListItemDelegateForm::setEmail(
    const QStyleOptionViewItem& option, QSharedPointer<EMail> mail, bool showSender)
{
    QBoxLayout* line = ui->horizontalLayout;
    // Removes the chips, strip and spacer of the previous row. takeAt hands over the item but not
    // its widget, so both are deleted; for the spacer the widget is null, and deleting null does
    // nothing.
    while (line->count() > 0) {
        QLayoutItem* item = line->takeAt(0);
        delete item->widget();
        delete item;
    }
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    setStyleSheet(MailRowParts::formStyleSheet("MailsListItemDelegateForm", selected));
    // The width of frameUser, used below for the loading pictures, is only current once the layout
    // has run.
    layout()->activate();

    if (mail.isNull()) {
        const QPixmap loading = AppUtils::Image::drawWaitLoadingPixmap(ui->frameUser->width(), selected);
        for (QLabel* label : { static_cast<QLabel*>(ui->lblAnno), static_cast<QLabel*>(ui->lblSubject),
                 static_cast<QLabel*>(ui->lblSender), ui->lblDateTime }) {
            label->setPixmap(loading);
        }
        // A row without a message shows none of these, so each one is hidden here, whatever the
        // row before it showed. The chip line was emptied above and stays empty.
        for (QWidget* widget : { static_cast<QWidget*>(ui->lblUnread), static_cast<QWidget*>(ui->labelState),
                 static_cast<QWidget*>(ui->lblFlagImportant), static_cast<QWidget*>(ui->lblFlagCalendar),
                 static_cast<QWidget*>(ui->lblFlagForwarded), static_cast<QWidget*>(ui->lblFlagReplied),
                 static_cast<QWidget*>(ui->lblFlagFavorite), static_cast<QWidget*>(ui->lblFlagSheduled) }) {
            widget->hide();
        }
        return;
    }

    // The strip has to be in the line before any chip, because hasTags tells placeChip to count it
    // when it works out the index.
    const QPixmap tags = MailRowParts::tagPixmap(mail, selected, MailRowParts::TagLook::Strip);
    if (!tags.isNull()) {
        auto* strip = new QLabel(this);
        strip->setFixedHeight(18);
        strip->setPixmap(tags);
        line->addWidget(strip);
        strip->show();
    }
    // The expanding spacer takes the spare width at the end, which keeps chips and tags together
    // at the left.
    line->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    MailRowParts::showTexts(
        { ui->lblSender, ui->lblSubject, ui->lblUnread, ui->lblDateTime }, mail, selected, showSender);

    const QString annotation = mail->getAnnotation();
    // An empty annotation is drawn as still loading, even though the rest of the message is shown.
    // This test comes first, so an invitation without an annotation gets the placeholder too.
    if (annotation.isEmpty()) {
        ui->lblAnno->setPixmap(AppUtils::Image::drawWaitLoadingPixmap(ui->frameUser->width(), selected));
    } else if (mail->isCalendarMessage()) {
        const auto parts = mail->getMIME().get(MimeType::Text, MimeSubtype::Calendar);
        // The preview is built from the invitation only when there is exactly one calendar part.
        // With none or several, the plain annotation is shown.
        ui->lblAnno->setText(parts.size() == 1 ? EmailPreviewFactory::Create(parts.first().value()) : annotation);
    } else {
        ui->lblAnno->setText(annotation);
    }
    // Set on the label itself, where it takes precedence over the sheet of the form. It is renewed
    // for each row because colour, font style and decoration depend on the selection and the
    // message.
    ui->lblAnno->setStyleSheet(
        QString::fromLatin1(AnnotationTemplate)
            .arg(_theme->colorString(selected ? ColorName::FgSelected75 : ColorName::TxtAltSecondary, false),
                QLatin1String(annotation.isEmpty() ? MailRowLook::FontStyleItalic : MailRowLook::FontStyleNormal),
                MailRowLook::decoration(mail)));

    // Taken from the palette of the view's option, so this icon follows the active or inactive
    // state of the view, unlike the icons coloured from the theme.
    const QColor stateColor = option.palette.color(
        option.palette.currentColorGroup(), selected ? QPalette::HighlightedText : QPalette::Text);
    // Not every state has a glyph; without one the label is hidden, so that it does not keep the
    // icon of an earlier row.
    if (const auto state = ObjectStateGlyph(int(mail->getObjectState()))) {
        ui->labelState->setPixmap(LibFontAwesome::RasterizeRegular(*state, stateColor, FlagDefaultSize));
        ui->labelState->show();
    } else {
        ui->labelState->hide();
    }

    using MailRowParts::showIndicator;
    showIndicator(ui->lblFlagFavorite, mail->isFlagged(), _favorite, selected);
    showIndicator(ui->lblFlagReplied, mail->isAnswered(), _replied, selected);
    showIndicator(ui->lblFlagForwarded, mail->isRedirected(), _forwarded, selected);
    showIndicator(ui->lblFlagImportant, mail->getPriority() != 0, _important, selected);
    showIndicator(ui->lblFlagSheduled, mail->hasDelay(), _sheduled, selected);
    showIndicator(ui->lblFlagCalendar, mail->isCalendarMessage(), _calendar, selected);

    const bool hasTags = !tags.isNull();
    int hidden = 0;
    const EMail::Files files = mail->getFiles();
    for (const auto& file : files) {
        // Chips that do not fit are counted, and the count becomes the text source of the last
        // chip below.
        if (placeChip(new FileAttachmentLabel(file.first, selected, this), option, hasTags, true))
            ++hidden;
    }
    // Adds one further chip, under the same width test, for an attachment without a name.
    if (MailRowParts::hasUnnamedAttachment(*mail)) {
        if (placeChip(new FileAttachmentLabel(selected, this), option, hasTags, true))
            ++hidden;
    }
    if (hidden > 0) {
        auto* more = new FileAttachmentLabel(hidden, selected, this);
        more->setFixedHeight(20);
        // Placed without the width test, so the count of hidden files appears even in a full line.
        // It lands after the file chips and before the tag strip.
        placeChip(more, option, hasTags, false);
    }
    // The row is rendered at once, without an event loop: lay the new chips out now.
    activateLayouts(this);
}
