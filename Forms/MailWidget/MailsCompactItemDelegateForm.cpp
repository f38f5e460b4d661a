/*
 * Fills one reusable form with a message so that it can be drawn as a two-line row. setupUi builds
 * the labels once and the constructor prepares the icons; after that, setEmail rewrites the form
 * for each row. Because the labels keep their content between calls, setEmail has to set or hide
 * each optional part for every message, or the previous row would show through. A null message
 * takes a separate path that draws placeholder bars and returns early.
 */
#include "Forms/MailWidget/MailsCompactItemDelegateForm.h"

#include "Forms/MailWidget/MailRowLook.h"
#include "Forms/MailWidget/MailRowParts.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Mail/EMail.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStyleOption>

using Kestrune::Mail::EMail;
using MailRowParts::IconBox;
using MailRowParts::indicatorLabel;

// Holds plain pointers into the widget tree and owns none of the widgets: Qt's parent links do.
// The pointers have no initial values, so setupUi must run before any of them is read.
class Ui_MailsCompactItemDelegateForm
{
public:
    QGridLayout* gridLayout;
    QFrame* frameInfo;
    QVBoxLayout* layoutCircles;
    QFontIconLabel* lblUnread;
    QLabel* lblFlagImportant;
    QFrame* frameUser;
    QVBoxLayout* layoutUser;
    QFrame* frameTitle;
    QHBoxLayout* horizontalLayout;
    ElidedLabel* lblSender;
    QLabel* lblFlagReply;
    QLabel* lblFlagForward;
    QLabel* lblDateTime;
    QFrame* frameSubtitle;
    QHBoxLayout* horizontalLayout_4;
    ElidedLabel* lblSubject;
    QLabel* labelSubjectFlags;
    QLabel* lblFlagAttachment;
    QLabel* lblFlagCalendar;
    QLabel* lblFlagFavorite;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("MailsCompactItemDelegateForm"));
        form->resize(320, 56);
        // As narrow as the list at its least width beside its scroll bar, as the list row: a
        // wider row is cut at the right, where the date and the icons stand.
        form->setMinimumSize(240, 56);
        // Equal to the minimum, so the height is fixed while the width can grow. Of the 56 pixels,
        // 4 and 4 go to the grid margins and 8 to the lower margin of frameUser, which leaves 40
        // for the title and subject lines.
        form->setMaximumHeight(56);
        gridLayout = new QGridLayout(form);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(8);
        gridLayout->setVerticalSpacing(0);
        gridLayout->setContentsMargins(8, 4, 8, 4);

        const MailRowParts::IndicatorColumn column = MailRowParts::indicatorColumn(form, "frameInfo", "layoutCircles");
        frameInfo = column.frame;
        layoutCircles = column.layout;
        lblUnread = column.unread;
        lblFlagImportant = indicatorLabel(frameInfo, "lblFlagImportant", IconBox::Fixed);
        layoutCircles->addWidget(lblFlagImportant);
        // The stretch takes the spare height, which keeps the dot and the importance icon at the
        // top of the column.
        layoutCircles->addStretch();
        gridLayout->addWidget(frameInfo, 0, 0);

        frameUser = new QFrame(form);
        frameUser->setObjectName(QStringLiteral("frameUser"));
        layoutUser = new QVBoxLayout(frameUser);
        layoutUser->setObjectName(QStringLiteral("layoutUser"));
        layoutUser->setSpacing(0);
        layoutUser->setContentsMargins(0, 0, 0, 8);

        const MailRowParts::TextLine title
            = MailRowParts::textLine(frameUser, "frameTitle", "horizontalLayout", "lblSender", 2);
        frameTitle = title.frame;
        horizontalLayout = title.layout;
        lblSender = title.text;
        lblFlagReply = indicatorLabel(frameTitle, "lblFlagReply", IconBox::AtMost);
        horizontalLayout->addWidget(lblFlagReply);
        lblFlagForward = indicatorLabel(frameTitle, "lblFlagForward", IconBox::AtMost);
        horizontalLayout->addWidget(lblFlagForward);
        lblDateTime = new QLabel(frameTitle);
        lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
        // Plain text keeps QLabel from guessing the format and reading markup out of the string.
        lblDateTime->setTextFormat(Qt::PlainText);
        horizontalLayout->addWidget(lblDateTime);
        layoutUser->addWidget(frameTitle);

        const MailRowParts::TextLine subtitle
            = MailRowParts::textLine(frameUser, "frameSubtitle", "horizontalLayout_4", "lblSubject", 2);
        frameSubtitle = subtitle.frame;
        horizontalLayout_4 = subtitle.layout;
        lblSubject = subtitle.text;
        labelSubjectFlags = new QLabel(frameSubtitle);
        labelSubjectFlags->setObjectName(QStringLiteral("labelSubjectFlags"));
        labelSubjectFlags->setFixedHeight(18);
        // Maximum lets the label shrink but not grow past its size hint, so the dots take no spare
        // width from the subject.
        labelSubjectFlags->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        horizontalLayout_4->addWidget(labelSubjectFlags);
        lblFlagAttachment = indicatorLabel(frameSubtitle, "lblFlagAttachment", IconBox::AtMost);
        horizontalLayout_4->addWidget(lblFlagAttachment);
        lblFlagCalendar = indicatorLabel(frameSubtitle, "lblFlagCalendar", IconBox::AtMost);
        horizontalLayout_4->addWidget(lblFlagCalendar);
        lblFlagFavorite = indicatorLabel(frameSubtitle, "lblFlagFavorite", IconBox::AtMost);
        horizontalLayout_4->addWidget(lblFlagFavorite);
        layoutUser->addWidget(frameSubtitle);

        gridLayout->addWidget(frameUser, 0, 1);
    }
};

// Used for importance in the left column and for the reply and forward icons on the title line.
// The icons on the subject line use the smaller size below.
const QSize MailsCompactItemDelegateForm::FlagDefaultSize(14, 14);
const QSize MailsCompactItemDelegateForm::FlagSmallerSize(12, 12);

MailsCompactItemDelegateForm::MailsCompactItemDelegateForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MailsCompactItemDelegateForm)
    , _theme(ThemeManager::instance())
{
    ui->setupUi(this);
    using MailRowParts::RowIcon;
    // Read from the theme once, at construction. The colours for a selected row are handed over as
    // theme names instead.
    const QColor quiet = _theme->color(ColorName::TxtAltTretiary);
    _favorite = RowIcon(0xF005, QColor(QStringLiteral("#FFBB00")), ColorName::FgSelected, FlagSmallerSize);
    _reply = RowIcon(0xF3E5, quiet, ColorName::FgSelected50, FlagDefaultSize);
    _forward = RowIcon(MailRowLook::ForwardedGlyph, quiet, ColorName::FgSelected50, FlagDefaultSize);
    _calendar = RowIcon(0xF274, QColor(QStringLiteral("#27AE60")), ColorName::FgSelected, FlagSmallerSize);
    _important = RowIcon(0xF06A, QColor(QStringLiteral("#FF0000")), ColorName::FgSelected, FlagDefaultSize);
    _attachment = RowIcon(0xF0C6, quiet, ColorName::FgSelected, FlagSmallerSize);

    // No icon is drawn until setEmail has passed its label to showIndicator with the state of a
    // message.
    for (QLabel* label : { ui->lblFlagImportant, ui->lblFlagReply, ui->lblFlagForward, ui->lblFlagAttachment,
             ui->lblFlagCalendar, ui->lblFlagFavorite }) {
        label->clear();
    }
}

MailsCompactItemDelegateForm::~MailsCompactItemDelegateForm()
{
    // Frees only the struct of pointers. The labels and frames are children of the form and go
    // with it, and _theme is the shared instance, which the form does not own.
    delete ui;
}

void MailsCompactItemDelegateForm::paintEvent(QPaintEvent* /*event*/)
{
    // A QWidget subclass does not paint its style sheet background by itself. Drawing PE_Widget
    // here is what makes the sheet set in setEmail, with its selected or normal look, visible
    // behind the labels.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

QPixmap MailsCompactItemDelegateForm::loadingPixmap(int width, bool selected) const
{
    // At least one pixel wide, because a pixmap of zero width is null and cannot be painted on.
    // The bars still use the width as given.
    QPixmap pixmap(qMax(width, 1), 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_theme->color(selected ? ColorName::FgSelected : ColorName::TxtAlt10));
    // Two bars of 40 and 80 percent of the width stand in for the lines of text: a width of 200
    // gives bars of 80 and 160 pixels, at heights 4 and 16 of the 28.
    painter.drawRoundedRect(QRect(0, 4, int(width * 0.4), 6), 4, 4);
    painter.drawRoundedRect(QRect(0, 16, int(width * 0.8), 6), 4, 4);
    // Ended by hand because the return value may be moved out before the painter's destructor
    // runs, and the pixmap must not leave with a painter still active on it.
    painter.end();
    return pixmap;
}

void MailsCompactItemDelegateForm::setEmail(
    const QStyleOptionViewItem& option, QSharedPointer<EMail> mail, bool showSender)
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // Set again for every row, since the same form draws selected and unselected rows in turn.
    setStyleSheet(MailRowParts::formStyleSheet("MailsCompactItemDelegateForm", selected));
    // Brings the frames to their current sizes before the width of frameUser is read for the
    // placeholder.
    layout()->activate();

    if (mail.isNull()) {
        const QPixmap loading = loadingPixmap(ui->frameUser->width(), selected);
        ui->lblSubject->setPixmap(loading);
        ui->lblSender->setPixmap(loading);
        ui->lblDateTime->setPixmap(loading);
        // The casts give the braced list a single element type; pointers to different label
        // classes would not form one. An indicator added to the form has to join this list too, or
        // a loading row keeps the icon of the row drawn before.
        for (QWidget* widget : { static_cast<QWidget*>(ui->lblUnread), static_cast<QWidget*>(ui->lblFlagFavorite),
                 static_cast<QWidget*>(ui->lblFlagForward), static_cast<QWidget*>(ui->lblFlagReply),
                 static_cast<QWidget*>(ui->lblFlagCalendar), static_cast<QWidget*>(ui->lblFlagImportant),
                 static_cast<QWidget*>(ui->lblFlagAttachment) }) {
            widget->hide();
        }
        // The form is shared by all rows: a loading row must not show the tags of the row before.
        ui->labelSubjectFlags->hide();
        return;
    }

    // Reached only with a message, so the calls below can dereference mail freely.
    MailRowParts::showTexts(
        { ui->lblSender, ui->lblSubject, ui->lblUnread, ui->lblDateTime }, mail, selected, showSender);
    using MailRowParts::showIndicator;
    // Each indicator is passed on whether its state is true or false, because a label left out
    // would keep what the last row gave it.
    showIndicator(ui->lblFlagFavorite, mail->isFlagged(), _favorite, selected);
    showIndicator(ui->lblFlagReply, mail->isAnswered(), _reply, selected);
    showIndicator(ui->lblFlagForward, mail->isRedirected(), _forward, selected);
    showIndicator(ui->lblFlagImportant, mail->getPriority() != 0, _important, selected);
    showIndicator(ui->lblFlagCalendar, mail->isCalendarMessage(), _calendar, selected);
    showIndicator(ui->lblFlagAttachment, MailRowParts::showsAttachment(*mail), _attachment, selected);

    const QPixmap dots = MailRowParts::tagPixmap(mail, selected, MailRowParts::TagLook::Dots);
    // A null pixmap means there are no dots to draw. The label is shown explicitly here because an
    // earlier row may have hidden it.
    if (!dots.isNull()) {
        ui->labelSubjectFlags->setPixmap(dots);
        ui->labelSubjectFlags->show();
    } else {
        // Keywords that name no configured tag: the shared form must not keep the
        // dots of the row painted before.
        ui->labelSubjectFlags->clear();
        ui->labelSubjectFlags->hide();
    }
}
