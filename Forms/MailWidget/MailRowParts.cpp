#include "MailWidget/MailRowParts.h"

#include "MailWidget/MailRowLook.h"

#include "Mail/EMail.h"
#include "Mail/MessageTag.h"
#include "UtilityClasses/ElidedLabel.h"
#include "UtilityClasses/QFontIconLabel.h"
#include "Utils/MessageTagPixmap.h"
#include "Utils/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MessageTag;
using LibFontAwesome::Glyph;

namespace MailRowParts {

namespace {
constexpr int IconRoom = 14;

QString tr(const char* text)
{
    return QCoreApplication::translate("MailRowParts", text);
}
} // namespace

int textHeight(int pixelSize, int lines)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(pixelSize);
    return QFontMetrics(font).height() * lines;
}

int textLineHeight()
{
    return qMax(16, textHeight(14, 1));
}

int indicatorColumnHeight(int icons)
{
    // The column's top margin and spacer, then each icon after the column's spacing.
    return 2 + 2 + icons * (4 + IconRoom);
}

int compactRowHeight()
{
    constexpr int margin = 4;
    constexpr int tagDots = 18;
    const int lines = textLineHeight() + qMax(tagDots, textLineHeight());
    return margin + qMax(lines, indicatorColumnHeight(2)) + margin;
}

RowIcon::RowIcon(unsigned glyph, const QColor& normal, ColorName selected, const QSize& size)
    : m_normal(LibFontAwesome::RasterizeSolid(Glyph(glyph), normal, size))
    , m_selected(LibFontAwesome::RasterizeSolid(Glyph(glyph), ThemeManager::instance()->color(selected), size))
{
}

FlagIcons flagIcons(const QSize& markSize, const QSize& flagSize)
{
    const QColor quiet = ThemeManager::instance()->color(ColorName::TxtAltTretiary);
    FlagIcons icons;
    icons.favorite = RowIcon(0xF005, QColor(QStringLiteral("#FFBB00")), ColorName::FgSelected, markSize);
    icons.replied = RowIcon(0xF3E5, quiet, ColorName::FgSelected50, flagSize);
    icons.forwarded = RowIcon(MailRowLook::ForwardedGlyph, quiet, ColorName::FgSelected50, flagSize);
    icons.calendar = RowIcon(0xF274, QColor(QStringLiteral("#27AE60")), ColorName::FgSelected, markSize);
    icons.important = RowIcon(0xF06A, QColor(QStringLiteral("#FF0000")), ColorName::FgSelected, flagSize);
    return icons;
}

void showFlags(const FlagLabels& labels, const FlagIcons& icons, const EMail& mail, bool selected)
{
    showIndicator(labels.favorite, mail.isFlagged(), icons.favorite, selected);
    showIndicator(labels.replied, mail.isAnswered(), icons.replied, selected);
    showIndicator(labels.forwarded, mail.isRedirected(), icons.forwarded, selected);
    showIndicator(labels.important, mail.getPriority() != 0, icons.important, selected);
    showIndicator(labels.calendar, mail.isCalendarMessage(), icons.calendar, selected);
}

QLabel* dateLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblDateTime"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

bool beginRow(QWidget* form, const char* formClass, const QStyleOptionViewItem& option)
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    form->setStyleSheet(formStyleSheet(formClass, selected));
    form->layout()->activate();
    return selected;
}

void paintForm(QWidget* form)
{
    QStyleOption option;
    option.initFrom(form);
    QPainter painter(form);
    form->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, form);
}

QLabel* indicatorLabel(QWidget* parent, const char* name, IconBox box)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (box == IconBox::Fixed) {
        label->setFixedWidth(IconRoom);
        label->setMaximumHeight(IconRoom);
    } else {
        label->setMaximumSize(IconRoom, IconRoom);
    }
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void showIndicator(QLabel* label, bool on, const RowIcon& icon, bool selected)
{
    label->setVisible(on);
    if (on) {
        label->setPixmap(icon.forRow(selected));
    }
}

QGridLayout* rowGrid(QWidget* form, const char* gridName, int minimumWidth, int height)
{
    form->resize(qMax(minimumWidth, 320), height);
    form->setMinimumSize(minimumWidth, height);
    form->setMaximumHeight(height);
    auto* grid = new QGridLayout(form);
    grid->setObjectName(QLatin1String(gridName));
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(8, 4, 8, 4);
    return grid;
}

UserFrame userFrame(QWidget* form, const char* layoutName, int spacing)
{
    UserFrame user;
    user.frame = new QFrame(form);
    user.frame->setObjectName(QStringLiteral("frameUser"));
    user.layout = new QVBoxLayout(user.frame);
    user.layout->setObjectName(QLatin1String(layoutName));
    user.layout->setSpacing(spacing);
    user.layout->setContentsMargins(0, 0, 0, 0);
    return user;
}

IndicatorColumn indicatorColumn(QWidget* form, const char* frameName, const char* layoutName)
{
    IndicatorColumn column;
    column.frame = new QFrame(form);
    column.frame->setObjectName(QLatin1String(frameName));
    column.frame->setMinimumWidth(IconRoom);
    column.layout = new QVBoxLayout(column.frame);
    column.layout->setObjectName(QLatin1String(layoutName));
    column.layout->setSpacing(4);
    column.layout->setContentsMargins(0, 2, 0, 0);
    column.layout->addSpacerItem(new QSpacerItem(IconRoom, 2, QSizePolicy::Fixed, QSizePolicy::Fixed));
    column.unread = new QFontIconLabel(column.frame);
    column.unread->setObjectName(QStringLiteral("lblUnread"));
    column.unread->setFixedSize(IconRoom, IconRoom);
    column.unread->setAlignment(Qt::AlignCenter);
    column.layout->addWidget(column.unread);
    return column;
}

TextLine textLine(QWidget* parent, const char* frameName, const char* layoutName, const char* textName, int spacing)
{
    TextLine line;
    line.frame = new QFrame(parent);
    line.frame->setObjectName(QLatin1String(frameName));
    line.layout = new QHBoxLayout(line.frame);
    line.layout->setObjectName(QLatin1String(layoutName));
    line.layout->setSpacing(spacing);
    line.layout->setContentsMargins(0, 0, 0, 0);
    line.text = new ElidedLabel(line.frame);
    line.text->setObjectName(QLatin1String(textName));
    line.text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    line.text->setLineLimiter(1);
    line.layout->addWidget(line.text);
    return line;
}

QString formStyleSheet(const char* formClass, bool selected)
{
    ThemeManager* theme = ThemeManager::instance();
    return QStringLiteral("%1 { background-color: %2; border-bottom: 1px solid %3 }")
        .arg(QLatin1String(formClass),
            selected ? theme->colorString(ColorName::Accent, false) : QStringLiteral("transparent"),
            theme->colorString(ColorName::FgLine, false));
}

void showTexts(const RowTexts& texts, const QSharedPointer<EMail>& mail, bool selected, bool showSender)
{
    ThemeManager* theme = ThemeManager::instance();
    const QString name = showSender ? mail->getFrom().realNameOrPeer() : mail->getTo().toRealNameOrPeer();
    const QString placeholder = showSender ? tr("No Sender specified") : tr("No Recipient specifed");
    texts.sender->setText(name.isEmpty() ? placeholder : name);
    texts.sender->setStyleSheet(MailRowLook::textStyleSheet(mail, selected, name.isEmpty()));

    const QString subject = mail->getSubject();
    texts.subject->setText(subject.isEmpty() ? tr("No Subject specified") : subject);
    texts.subject->setStyleSheet(MailRowLook::textStyleSheet(mail, selected, subject.isEmpty()));

    texts.unread->setVisible(!mail->isSeen());
    if (!mail->isSeen()) {
        texts.unread->setIcon(Glyph(0xF111), theme->color(selected ? ColorName::FgSelected : ColorName::Accent),
            LibFontAwesome::Style::Solid);
    }

    texts.date->setText(MailRowLook::dateText(mail->dateTime()));
    texts.date->setStyleSheet(
        QString::fromLatin1(MailRowLook::TextTemplate)
            .arg(theme->colorString(selected ? ColorName::FgSelected75 : ColorName::TxtAltSecondary, false),
                QLatin1String(MailRowLook::FontRegular), QLatin1String(MailRowLook::FontStyleNormal),
                QStringLiteral("normal")));
}

QPixmap tagPixmap(const QSharedPointer<EMail>& mail, bool selected, TagLook look)
{
    const QVector<MessageTag> tags = MessageTag::messageTagsFrom(mail);
    if (tags.isEmpty()) {
        return QPixmap();
    }
    AppUtils::Image::MessageTagPixmap painter;
    painter.setBackground(ThemeManager::instance()->color(selected ? ColorName::Accent : ColorName::BgLight));
    return look == TagLook::Strip ? painter.pixmap(tags) : painter.smallPixmap(tags);
}

} // namespace MailRowParts
