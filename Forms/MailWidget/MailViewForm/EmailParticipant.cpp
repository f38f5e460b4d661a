#include "MailViewForm/EmailParticipant.h"

#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QVariant>
#include <QtWidgets/QStyle>

namespace {
void initClickable(QLabelClickable* label)
{
    label->setAcceptClicks(true);
    label->setUnderlineOnHover(false);
    label->setCursor(Qt::PointingHandCursor);
}
} // namespace

EmailParticipant::EmailParticipant(QWidget* parent)
    : QLabelClickable(parent)
{
    initClickable(this);
    // Address texts come from mail: never read them as rich text.
    setTextFormat(Qt::PlainText);
    updateStylesheet();
}

QString EmailParticipant::displayText(const Kestrune::Mail::Address& address)
{
    QString text = address.isRealNameSet() ? address.getRealName() : address.getPeer();
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\''))) {
        text = text.mid(1, text.size() - 2);
    }
    if (text == QLatin1String("none")) {
        text = address.getPeer();
    }
    return text;
}

void EmailParticipant::setAddress(const Kestrune::Mail::Address& address, bool addComma)
{
    m_address = address;
    QString text = displayText(address);
    if (addComma) {
        text += QLatin1Char(',');
    }
    setText(text);
}

void EmailParticipant::updateStylesheet()
{
    const ThemeManager* theme = ThemeManager::instance();
    setStyleSheet(QStringLiteral("EmailParticipant               { color: %1; }"
                                 "EmailParticipant[hover='true'] { color: %2; }")
                      .arg(theme->colorString(ColorName::TxtMain), theme->colorString(ColorName::TxtAlt)));
}

void EmailParticipant::setHover(bool hover)
{
    setProperty("hover", hover);
    style()->unpolish(this);
    style()->polish(this);
}

void EmailParticipant::enterEvent(QEvent* event)
{
    setHover(true);
    QWidget::enterEvent(event);
}

void EmailParticipant::leaveEvent(QEvent* event)
{
    setHover(false);
    QWidget::leaveEvent(event);
}

EmailSender::EmailSender(QWidget* parent)
    : QLabelClickable(parent)
{
    initClickable(this);
    setTextFormat(Qt::PlainText);
    updateStylesheet();
    connect(this, &QLabelClickable::clicked, this, [this]() { Q_EMIT addressClicked(m_address); });
}

void EmailSender::setAddress(const Kestrune::Mail::Address& address)
{
    m_address = address;
    setText(EmailParticipant::displayText(address));
}

void EmailSender::updateStylesheet()
{
    setStyleSheet(QStringLiteral("EmailSender { color: %1; font-weight: 500; }")
                      .arg(ThemeManager::instance()->colorString(ColorName::TxtMain)));
}
