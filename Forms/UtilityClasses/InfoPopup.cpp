/*
 * Lays out an icon and a text in a strip of fixed height that draws its own styled background.
 * setupUi() fixes the margins and spacing, and sizeHint() repeats their sum, so the two must be
 * changed together.
 */
#include "Forms/UtilityClasses/InfoPopup.h"

#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>

void Ui_InfoPopup::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("InfoPopup"));
    widget->resize(80, 36);
    widget->setMinimumSize(0, 36);
    // Equal minimum and maximum heights fix the strip at 36, while the width keeps Qt's largest
    // value and is in effect unlimited.
    widget->setMaximumSize(16777215, 36);
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    // The vertical margins leave 36 - 8 - 8 = 20 pixels, exactly the icon's height.
    horizontalLayout->setContentsMargins(12, 8, 12, 8);
    lblIcon = new QFontIconLabel(widget);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setMinimumSize(20, 20);
    lblIcon->setMaximumSize(20, 20);
    lblIcon->setText(QStringLiteral("[icon]"));
    horizontalLayout->addWidget(lblIcon);
    lblText = new QLabel(widget);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setTextFormat(Qt::PlainText);
    lblText->setText(QStringLiteral("[text]"));
    horizontalLayout->addWidget(lblText);
}

InfoPopup::InfoPopup(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_InfoPopup>())
{
    ui->setupUi(this);
}

InfoPopup::~InfoPopup() = default;

void InfoPopup::setText(const QString& text)
{
    ui->lblText->setText(text);
}

void InfoPopup::setIcon(LibFontAwesome::Glyph glyph)
{
    // The colour is looked up at the time of the call, so a later theme change needs another
    // setIcon().
    ui->lblIcon->setIcon(glyph, ThemeManager::instance()->color(ColorName::FgSelected), LibFontAwesome::Style::Light);
}

QSize InfoPopup::sizeHint() const
{
    // The 32 is both side margins plus the spacing, 12 + 12 + 8. An icon hint of 20 and a text
    // hint of 70 give a width of 122.
    return { ui->lblIcon->sizeHint().width() + ui->lblText->sizeHint().width() + 32, 36 };
}

void InfoPopup::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
