/*
 * Lays out a notice block with an icon beside a title and a text, and removes itself when its
 * finished signal is emitted. Theme colours are read once, during construction.
 */
#include "MailViewForm/EmailNotify/BaseEmailNotifyBlock.h"

#include "Utils/ThemeManager.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

BaseEmailNotifyBlock::BaseEmailNotifyBlock(QWidget* parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_title(new QLabel(this))
    , m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("BaseEmailNotifyBlock"));
    const ThemeManager* theme = ThemeManager::instance();
    setStyleSheet(QStringLiteral("BaseEmailNotifyBlock { background: %1; border-radius: 6px; }"
                                 "QLabel { color: %2; }")
                      .arg(theme->colorString(ColorName::BgMedium), theme->colorString(ColorName::TxtMain)));
    // Plain text keeps markup in a title or text as literal characters; QLabel's default would
    // detect it and render it as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_text->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setWeight(QFont::DemiBold);
    m_title->setFont(bold);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_text);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 8, 24, 8);
    layout->addWidget(m_icon);
    layout->addLayout(texts, 1);
    // While hidden, the icon takes no room and the texts start at the left margin.
    m_icon->hide();
    // deleteLater() postpones destruction to the event loop, so code that emitted the signal can
    // still return through this object. Holders of a raw pointer must drop it afterwards.
    connect(this, &BaseEmailNotifyBlock::notifyFinished, this, [this]() {
        hide();
        deleteLater();
    });
}

void BaseEmailNotifyBlock::setText(const QString& title, const QString& text)
{
    m_title->setText(title);
    // An empty string hides its label, so the other one closes up without a blank line.
    m_title->setVisible(!title.isEmpty());
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
}

QString BaseEmailNotifyBlock::title() const
{
    return m_title->text();
}

QString BaseEmailNotifyBlock::text() const
{
    return m_text->text();
}
