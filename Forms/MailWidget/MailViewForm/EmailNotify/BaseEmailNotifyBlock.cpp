#include "MailWidget/MailViewForm/EmailNotify/BaseEmailNotifyBlock.h"

#include "EnvironmentInfo/GenericInfo.h"
#include "ErrorInfo.h"
#include "UtilityClasses/ElidedLabel.h"
#include "UtilityClasses/QFontIconLabel.h"
#include "Utils/ThemeManager.h"

#include <LibUi/AbstractButton.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

BaseEmailNotifyBlock::BaseEmailNotifyBlock(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("BaseEmailNotifyBlock"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(12);

    m_icon = new QFontIconLabel(this);
    m_icon->setSize(24, 24);
    m_icon->hide();
    layout->addWidget(m_icon, 0, Qt::AlignTop);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_title = new ElidedLabel(this);
    m_title->setObjectName(QStringLiteral("labelNotifyTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->hide();
    m_text = new ElidedLabel(this);
    m_text->setObjectName(QStringLiteral("labelNotifyText"));
    m_text->hide();
    lines->addWidget(m_title);
    lines->addWidget(m_text);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    m_buttons->setContentsMargins(0, 4, 0, 0);
    m_buttons->addStretch(1);
    lines->addLayout(m_buttons);
    layout->addLayout(lines, 1);

    connect(this, &BaseEmailNotifyBlock::notifyFinished, this, [this] {
        hide();
        deleteLater();
    });
}

void BaseEmailNotifyBlock::setIcon(std::optional<LibFontAwesome::Glyph> glyph)
{
    if (!glyph) {
        return;
    }
    m_glyph = glyph;
    m_icon->setIcon(*glyph, ThemeManager::instance()->color(ColorName::Accent), LibFontAwesome::Style::Solid);
    m_icon->show();
}

void BaseEmailNotifyBlock::setText(const QString& title, const QString& text)
{
    m_title->setText(title);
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

void BaseEmailNotifyBlock::addButton(LibUi::AbstractButton* button)
{
    button->setParent(this);
    m_buttons->insertWidget(m_buttons->count() - 1, button);
}
