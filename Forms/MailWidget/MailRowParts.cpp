/*
 * Builds the widgets that message rows share and fills them from a message. The builder functions
 * return small structs of raw pointers whose objects are owned by their Qt parents, so the structs
 * can be copied and dropped freely. The filling functions are run again whenever the message or
 * the selection changes, since colours are baked into style sheets and pixmaps rather than
 * followed live. Text styling is delegated to MailRowLook, except for the date, which has its own
 * look.
 */
#include "Forms/MailWidget/MailRowParts.h"

#include "Forms/MailWidget/MailRowLook.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Mail/EMail.h"
#include "Mail/MessageTag.h"
#include "Utils/Gui/MessageTagPixmap.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MessageTag;
using LibFontAwesome::Glyph;

namespace MailRowParts {

bool hasUnnamedAttachment(const Kestrune::Mail::EMail& mail)
{
    // The file list is tested first: one named file settles the matter, and the attachment flag
    // counts only when the list is empty and the object is not in the osIgnoreSync state.
    return mail.getFiles().isEmpty() && mail.hasAttachments()
        && mail.getObjectState() != Kestrune::Environment::osIgnoreSync;
}

bool showsAttachment(const Kestrune::Mail::EMail& mail)
{
    return !mail.getFiles().isEmpty() || hasUnnamedAttachment(mail);
}

namespace {
constexpr int IconRoom = 14;

// Free functions have no QObject::tr(), so this supplies the context. The literal "MailRowParts"
// has to match the context in the translation files, or the lookup falls back to the source text.
QString tr(const char* text)
{
    return QCoreApplication::translate("MailRowParts", text);
}
} // namespace

// Both pixmaps are rasterized here once, so drawing a row only picks one of them. The selected
// colour is read from the theme at this moment; after a theme change the icon has to be
// constructed again.
RowIcon::RowIcon(unsigned glyph, const QColor& normal, ColorName selected, const QSize& size)
    : m_normal(LibFontAwesome::RasterizeSolid(Glyph(glyph), normal, size))
    , m_selected(LibFontAwesome::RasterizeSolid(Glyph(glyph), ThemeManager::instance()->color(selected), size))
{
}

QLabel* indicatorLabel(QWidget* parent, const char* name, IconBox box)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Fixed pins only the width, so icons in neighbouring rows stay aligned while the height can
    // still shrink. AtMost limits both directions and lets an empty label give up its room.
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
    // A hidden label keeps its previous pixmap; it is replaced the next time the indicator is
    // switched on.
    if (on) {
        label->setPixmap(icon.forRow(selected));
    }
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
    // Adds 2 pixels to the layout's top margin of 2, lowering the dot towards the first line of
    // text.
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
    // Expanding makes the text absorb the free width, so widgets the caller appends stay at the
    // right end of the line.
    line.text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    line.text->setLineLimiter(1);
    line.layout->addWidget(line.text);
    return line;
}

QString formStyleSheet(const char* formClass, bool selected)
{
    ThemeManager* theme = ThemeManager::instance();
    // The rule is scoped to the form's class name; without that selector the child frames and
    // labels would get the background and bottom border too.
    return QStringLiteral("%1 { background-color: %2; border-bottom: 1px solid %3 }")
        .arg(QLatin1String(formClass),
            selected ? theme->colorString(ColorName::Accent, false) : QStringLiteral("transparent"),
            theme->colorString(ColorName::FgLine, false));
}

// Needs a non-null mail, as it is dereferenced at once, unlike in the MailRowLook helpers.
void showTexts(const RowTexts& texts, const QSharedPointer<EMail>& mail, bool selected, bool showSender)
{
    ThemeManager* theme = ThemeManager::instance();
    const QString name = showSender ? mail->getFrom().realNameOrPeer() : mail->getTo().toRealNameOrPeer();
    const QString placeholder = showSender ? tr("No Sender specified") : tr("No Recipient specified");
    texts.sender->setText(name.isEmpty() ? placeholder : name);
    // The emptiness of the name doubles as the italic flag, so a placeholder is told apart from a
    // real name. The test uses the name and not the label's text, which is never empty here. The
    // subject below works the same way.
    texts.sender->setStyleSheet(MailRowLook::textStyleSheet(mail, selected, name.isEmpty()));

    const QString subject = mail->getSubject();
    texts.subject->setText(subject.isEmpty() ? tr("No Subject specified") : subject);
    texts.subject->setStyleSheet(MailRowLook::textStyleSheet(mail, selected, subject.isEmpty()));

    texts.unread->setVisible(!mail->isSeen());
    // The dot's colour depends on the selection, so it is set on every call for an unread message;
    // for a read one the label is hidden and the icon is left alone.
    if (!mail->isSeen()) {
        texts.unread->setIcon(Glyph(0xF111), theme->color(selected ? ColorName::FgSelected : ColorName::Accent),
            LibFontAwesome::Style::Solid);
    }

    texts.date->setText(MailRowLook::dateText(mail->dateTime()));
    // Fills the template directly instead of calling textStyleSheet(), so the date stays at weight
    // 400 and is not struck through even when the message is unread or deleted.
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
    // The tags are painted on an opaque theme colour. For a selected row it is the same Accent
    // that formStyleSheet() puts behind the row, so the pixmap blends in.
    painter.setBackground(ThemeManager::instance()->color(selected ? ColorName::Accent : ColorName::BgLight));
    return look == TagLook::Strip ? painter.pixmap(tags) : painter.smallPixmap(tags);
}

} // namespace MailRowParts
