#include "MailWidget/MailsCompactItemDelegateForm.h"

#include "MailWidget/MailRowLook.h"

#include "Mail/EMail.h"
#include "Mail/MessageTag.h"
#include "UtilityClasses/ElidedLabel.h"
#include "UtilityClasses/QFontIconLabel.h"
#include "Utils/MessageTagPixmap.h"
#include "Utils/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStyleOption>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MessageTag;
using LibFontAwesome::Glyph;

namespace {

QLabel* iconLabel(QWidget* parent, const char* name, bool fixed)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (fixed)
        label->setFixedSize(14, 14);
    else
        label->setMaximumSize(14, 14);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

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
        form->setMinimumSize(320, 56);
        form->setMaximumHeight(56);
        gridLayout = new QGridLayout(form);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setHorizontalSpacing(8);
        gridLayout->setVerticalSpacing(0);
        gridLayout->setContentsMargins(8, 4, 8, 4);

        frameInfo = new QFrame(form);
        frameInfo->setObjectName(QStringLiteral("frameInfo"));
        frameInfo->setMinimumWidth(14);
        layoutCircles = new QVBoxLayout(frameInfo);
        layoutCircles->setObjectName(QStringLiteral("layoutCircles"));
        layoutCircles->setSpacing(4);
        layoutCircles->setContentsMargins(0, 2, 0, 0);
        layoutCircles->addSpacerItem(new QSpacerItem(14, 2, QSizePolicy::Fixed, QSizePolicy::Fixed));
        lblUnread = new QFontIconLabel(frameInfo);
        lblUnread->setObjectName(QStringLiteral("lblUnread"));
        lblUnread->setFixedSize(14, 14);
        layoutCircles->addWidget(lblUnread);
        lblFlagImportant = iconLabel(frameInfo, "lblFlagImportant", true);
        layoutCircles->addWidget(lblFlagImportant);
        layoutCircles->addStretch();
        gridLayout->addWidget(frameInfo, 0, 0);

        frameUser = new QFrame(form);
        frameUser->setObjectName(QStringLiteral("frameUser"));
        layoutUser = new QVBoxLayout(frameUser);
        layoutUser->setObjectName(QStringLiteral("layoutUser"));
        layoutUser->setSpacing(0);
        layoutUser->setContentsMargins(0, 0, 0, 8);

        frameTitle = new QFrame(frameUser);
        frameTitle->setObjectName(QStringLiteral("frameTitle"));
        horizontalLayout = new QHBoxLayout(frameTitle);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(2);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        lblSender = new ElidedLabel(frameTitle);
        lblSender->setObjectName(QStringLiteral("lblSender"));
        lblSender->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        horizontalLayout->addWidget(lblSender);
        lblFlagReply = iconLabel(frameTitle, "lblFlagReply", false);
        horizontalLayout->addWidget(lblFlagReply);
        lblFlagForward = iconLabel(frameTitle, "lblFlagForward", false);
        horizontalLayout->addWidget(lblFlagForward);
        lblDateTime = new QLabel(frameTitle);
        lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
        lblDateTime->setTextFormat(Qt::PlainText);
        horizontalLayout->addWidget(lblDateTime);
        layoutUser->addWidget(frameTitle);

        frameSubtitle = new QFrame(frameUser);
        frameSubtitle->setObjectName(QStringLiteral("frameSubtitle"));
        horizontalLayout_4 = new QHBoxLayout(frameSubtitle);
        horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
        horizontalLayout_4->setSpacing(2);
        horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
        lblSubject = new ElidedLabel(frameSubtitle);
        lblSubject->setObjectName(QStringLiteral("lblSubject"));
        lblSubject->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        horizontalLayout_4->addWidget(lblSubject);
        labelSubjectFlags = new QLabel(frameSubtitle);
        labelSubjectFlags->setObjectName(QStringLiteral("labelSubjectFlags"));
        labelSubjectFlags->setFixedHeight(18);
        labelSubjectFlags->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        horizontalLayout_4->addWidget(labelSubjectFlags);
        lblFlagAttachment = iconLabel(frameSubtitle, "lblFlagAttachment", false);
        horizontalLayout_4->addWidget(lblFlagAttachment);
        lblFlagCalendar = iconLabel(frameSubtitle, "lblFlagCalendar", false);
        horizontalLayout_4->addWidget(lblFlagCalendar);
        lblFlagFavorite = iconLabel(frameSubtitle, "lblFlagFavorite", false);
        horizontalLayout_4->addWidget(lblFlagFavorite);
        layoutUser->addWidget(frameSubtitle);

        gridLayout->addWidget(frameUser, 0, 1);
    }
};

const QSize MailsCompactItemDelegateForm::FlagDefaultSize(14, 14);
const QSize MailsCompactItemDelegateForm::FlagSmallerSize(12, 12);

MailsCompactItemDelegateForm::MailsCompactItemDelegateForm(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_MailsCompactItemDelegateForm)
    , _theme(ThemeManager::instance())
{
    ui->setupUi(this);
    const auto prepare
        = [this](QPixmap* pixmaps, uint code, const QColor& normal, ColorName selected, const QSize& size) {
              pixmaps[0] = LibFontAwesome::RasterizeSolid(Glyph(code), normal, size);
              pixmaps[1] = LibFontAwesome::RasterizeSolid(Glyph(code), _theme->color(selected), size);
          };
    const QColor quiet = _theme->color(ColorName::TxtAltTretiary);
    prepare(_favorite, 0xF005, QColor(QStringLiteral("#FFBB00")), ColorName::FgSelected, FlagSmallerSize);
    prepare(_reply, 0xF3E5, quiet, ColorName::FgSelected50, FlagDefaultSize);
    prepare(_forward, MailRowLook::ForwardedGlyph, quiet, ColorName::FgSelected50, FlagDefaultSize);
    prepare(_calendar, 0xF274, QColor(QStringLiteral("#27AE60")), ColorName::FgSelected, FlagSmallerSize);
    prepare(_important, 0xF06A, QColor(QStringLiteral("#FF0000")), ColorName::FgSelected, FlagDefaultSize);
    prepare(_attachment, 0xF0C6, quiet, ColorName::FgSelected, FlagSmallerSize);

    ui->lblSender->setLineLimiter(1);
    ui->lblSubject->setLineLimiter(1);
    for (QLabel* label : { ui->lblFlagImportant, ui->lblFlagReply, ui->lblFlagForward, ui->lblFlagAttachment,
             ui->lblFlagCalendar, ui->lblFlagFavorite }) {
        label->clear();
    }
}

MailsCompactItemDelegateForm::~MailsCompactItemDelegateForm()
{
    delete ui;
}

void MailsCompactItemDelegateForm::paintEvent(QPaintEvent* /*event*/)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

QPixmap MailsCompactItemDelegateForm::loadingPixmap(int width, bool selected) const
{
    QPixmap pixmap(qMax(width, 1), 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_theme->color(selected ? ColorName::FgSelected : ColorName::TxtAlt10));
    painter.drawRoundedRect(QRect(0, 4, int(width * 0.4), 6), 4, 4);
    painter.drawRoundedRect(QRect(0, 16, int(width * 0.8), 6), 4, 4);
    painter.end();
    return pixmap;
}

void MailsCompactItemDelegateForm::setEmail(
    const QStyleOptionViewItem& option, QSharedPointer<EMail> mail, bool showSender)
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const int sel = selected ? 1 : 0;
    setStyleSheet(QStringLiteral("%1 { background-color: %2; border-bottom: 1px solid %3 }")
                      .arg(QStringLiteral("MailsCompactItemDelegateForm"),
                          selected ? _theme->colorString(ColorName::Accent, false) : QStringLiteral("transparent"),
                          _theme->colorString(ColorName::FgLine, false)));
    layout()->activate();

    if (mail.isNull()) {
        const QPixmap loading = loadingPixmap(ui->frameUser->width(), selected);
        ui->lblSubject->setPixmap(loading);
        ui->lblSender->setPixmap(loading);
        ui->lblDateTime->setPixmap(loading);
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

    const QString realName = showSender ? mail->getFrom().realNameOrPeer() : mail->getTo().toRealNameOrPeer();
    const QString placeholder = showSender ? tr("No Sender specified") : tr("No Recipient specifed");
    ui->lblSender->setText(realName.isEmpty() ? placeholder : realName);
    ui->lblSender->setStyleSheet(MailRowLook::textStyleSheet(mail, selected, realName.isEmpty()));

    const QString subject = mail->getSubject();
    ui->lblSubject->setText(subject.isEmpty() ? tr("No Subject specified") : subject);
    ui->lblSubject->setStyleSheet(MailRowLook::textStyleSheet(mail, selected, subject.isEmpty()));

    ui->lblUnread->setVisible(!mail->isSeen());
    if (!mail->isSeen()) {
        ui->lblUnread->setIcon(Glyph(0xF111), _theme->color(selected ? ColorName::FgSelected : ColorName::Accent),
            LibFontAwesome::Style::Solid);
    }

    ui->lblDateTime->setText(MailRowLook::dateText(mail->dateTime()));
    ui->lblDateTime->setStyleSheet(
        QString::fromLatin1(MailRowLook::TextTemplate)
            .arg(_theme->colorString(selected ? ColorName::FgSelected75 : ColorName::TxtAltSecondary, false),
                QLatin1String(MailRowLook::FontRegular), QLatin1String(MailRowLook::FontStyleNormal),
                QStringLiteral("normal")));

    const auto indicator = [sel](QLabel* label, bool on, const QPixmap* pixmaps) {
        label->setVisible(on);
        if (on)
            label->setPixmap(pixmaps[sel]);
    };
    indicator(ui->lblFlagFavorite, mail->isFlagged(), _favorite);
    indicator(ui->lblFlagReply, mail->isAnswered(), _reply);
    indicator(ui->lblFlagForward, mail->isRedirected(), _forward);
    indicator(ui->lblFlagImportant, mail->getPriority() != 0, _important);
    indicator(ui->lblFlagCalendar, mail->isCalendarMessage(), _calendar);
    indicator(ui->lblFlagAttachment, mail->hasAttachments(), _attachment);

    ui->labelSubjectFlags->setVisible(!mail->customFlags().isEmpty() || mail->isDraft());
    AppUtils::Image::MessageTagPixmap tagPainter;
    tagPainter.setBackground(_theme->color(selected ? ColorName::Accent : ColorName::BgLight));
    const QPixmap dots = tagPainter.smallPixmap(MessageTag::messageTagsFrom(mail));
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
