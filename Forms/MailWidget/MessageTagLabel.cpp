/*
 * Keeps one selected flag and rebuilds the chip's style sheet from it on every change. A left
 * press flips the flag and emits clicked() in both directions, while setClicked takes the value
 * from the caller. The tag is kept so that its title can be fetched again after a language change.
 */
#include "Forms/MailWidget/MessageTagLabel.h"

#include <QtCore/QEvent>

#include "Utils/Gui/MessageTagPixmap.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QMouseEvent>

namespace {
const char* const ChipTemplate
    = "MessageTagLabel { background-color: %1; border-radius: 12px; font-size: 12px; font-weight: 500; color: %2; "
      "padding-left: 8px; padding-right: 8px; padding-top: 5px; padding-bottom: 5px; }";
const char* const HoverTemplate = "MessageTagLabel:hover { background-color: %1; }";
} // namespace

MessageTagLabel::MessageTagLabel(const Kestrune::Mail::MessageTag& tag, QWidget* parent)
    : QLabel(parent)
    , _tag(tag)
    , _theme(ThemeManager::instance())
{
    setTextFormat(Qt::PlainText);
    // Twice the 12px corner radius of ChipTemplate, so the ends of the chip are half circles.
    setFixedHeight(24);
    setMinimumWidth(24);
    setAlignment(Qt::AlignCenter);
    setText(AppUtils::Image::MessageTagPixmap::elidedTitle(tag));
    applyLook();
}

void MessageTagLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setText(AppUtils::Image::MessageTagPixmap::elidedTitle(_tag));
    QLabel::changeEvent(event);
}

void MessageTagLabel::setClicked(bool clicked)
{
    _clicked = clicked;
    applyLook();
    if (clicked)
        Q_EMIT this->clicked();
}

void MessageTagLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // The flag changes before the signal goes out, so a slot that reads isClicked() gets the new
    // state.
    _clicked = !_clicked;
    applyLook();
    Q_EMIT clicked();
}

void MessageTagLabel::applyLook()
{
    if (_clicked) {
        setStyleSheet(QString::fromLatin1(ChipTemplate)
                          .arg(_tag.color().name(QColor::HexArgb), _theme->colorString(ColorName::FgSelected, false)));
        return;
    }
    // Only an unselected chip has a hover rule: a faint tint of the tag's colour. HexArgb is
    // needed because the plain colour name drops the alpha.
    QColor hover = _tag.color();
    hover.setAlphaF(0.3);
    setStyleSheet(
        QString::fromLatin1(ChipTemplate)
            .arg(_theme->colorString(ColorName::FgLine, false), _theme->colorString(ColorName::TxtMain, false))
        + QString::fromLatin1(HoverTemplate).arg(hover.name(QColor::HexArgb)));
}
