/*
 * Shows mail addresses as clickable labels, one per recipient in EmailParticipant and one for the
 * whole sender line in EmailSender. Both take their wording from displayText(), which adds the
 * real address to a name that isMisleadingName() finds could pass for another. Each keeps the
 * Address it was given, so that click handlers work with the address and not with the shown text.
 */
#include "MailViewForm/EmailParticipant.h"

#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QRegularExpression>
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

bool EmailParticipant::isMisleadingName(const QString& name, const QString& peer)
{
    const QString bare = name.trimmed();
    // No name, or a name equal to the address, cannot mislead.
    if (bare.isEmpty() || bare.compare(peer.trimmed(), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // A name with an address in it reads as that address.
    if (bare.contains(QLatin1Char('@')) || bare.contains(QChar(0xFF20)) || bare.contains(QChar(0xFE6B))) {
        // U+FF20 and U+FE6B are the full-width and small forms of the at sign, which look much
        // like it.
        return true;
    }
    // A name that names a domain ("PayPal.com Support") other than the address's own.
    static const QRegularExpression domain(
        QStringLiteral("(?:[\\w-]+\\.)+[a-z]{2,}\\b"), QRegularExpression::CaseInsensitiveOption);
    // Without an "@" lastIndexOf() gives -1, so the text from 0 on, the whole peer, is taken as
    // the domain.
    const QString peerDomain = peer.mid(peer.lastIndexOf(QLatin1Char('@')) + 1).trimmed().toLower();
    for (auto it = domain.globalMatch(bare); it.hasNext();) {
        const QString named = it.next().captured().toLower();
        if (peerDomain != named && !peerDomain.endsWith(QLatin1Char('.') + named)) {
            return true;
        }
    }
    return false;
}

QString EmailParticipant::displayText(const Kestrune::Mail::Address& address)
{
    QString text = address.isRealNameSet() ? address.getRealName() : address.getPeer();
    // The size check keeps a lone apostrophe from counting as both ends. "'Bob'" has 5 characters,
    // and mid(1, 3) leaves "Bob".
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\''))) {
        text = text.mid(1, text.size() - 2);
    }
    if (text == QLatin1String("none")) {
        text = address.getPeer();
    }
    if (text != address.getPeer() && isMisleadingName(text, address.getPeer())) {
        text = QStringLiteral("%1 <%2>").arg(text, address.getPeer());
    }
    return text;
}

void EmailParticipant::setAddress(const Kestrune::Mail::Address& address, bool addComma)
{
    m_address = address;
    QString text = displayText(address);
    // The comma is only part of the shown text; the tooltip and address() stay without it.
    if (addComma) {
        text += QLatin1Char(',');
    }
    setText(text);
    setToolTip(address.getPeer());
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
    // Qt does not re-evaluate a style sheet when a dynamic property changes, so the style is taken
    // off and put on again to make the [hover='true'] rule apply.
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
    // m_address is read at the time of the click, so the signal carries the address set last.
    connect(this, &QLabelClickable::clicked, this, [this]() { Q_EMIT addressClicked(m_address); });
}

void EmailSender::setAddress(const Kestrune::Mail::Address& address, const Kestrune::Mail::Address& sender,
    const Kestrune::Mail::AddressCollection& others)
{
    m_address = address;
    QStringList names { EmailParticipant::displayText(address) };
    for (const auto& other : others) {
        names << EmailParticipant::displayText(other);
    }
    QString text = names.join(QStringLiteral(", "));
    // Sent by somebody else on behalf of the From address: the reader sees who.
    const QString onBehalf = sender.getPeer().trimmed();
    // The default sender is empty and adds nothing. A sender that differs from From only in case
    // or outer spaces counts as the same.
    if (!onBehalf.isEmpty() && onBehalf.compare(address.getPeer().trimmed(), Qt::CaseInsensitive) != 0) {
        text = tr("%1 on behalf of %2").arg(onBehalf, text);
    }
    setText(text);
    setToolTip(address.getPeer());
}

void EmailSender::updateStylesheet()
{
    setStyleSheet(QStringLiteral("EmailSender { color: %1; font-weight: 500; }")
                      .arg(ThemeManager::instance()->colorString(ColorName::TxtMain)));
}
