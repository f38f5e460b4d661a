/*
 * Puts a toolbar around content widgets, using the form built by Ui_WidgetPage. The constructor
 * builds the form first, then applies theme colours and icons and forwards the clicks of the two
 * buttons as back() and next(). The setters act directly on the form's widgets, which hold the
 * page's whole state.
 */
#include "Forms/UtilityClasses/WidgetPage.h"

#include "Forms/UtilityClasses/WidgetPage_p.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>

WidgetPage::WidgetPage(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_WidgetPage)
{
    ui->setupUi(this);
    ThemeManager* theme = ThemeManager::instance();
    ui->btnBack->setIcon(LibFontAwesome::Glyph(0xF060));
    ui->btnBack->setHoverIconColor(theme->color(ColorName::Accent));
    ui->btnBack->setPressedIconColor(theme->color(ColorName::Accent));
    ui->btnBack->setPressedIconFont(LibFontAwesome::Style::Solid);

    QSizePolicy policy = ui->btnAction->sizePolicy();
    // A hidden action button keeps its space, so the title does not shift when the button comes or
    // goes.
    policy.setRetainSizeWhenHidden(true);
    ui->btnAction->setSizePolicy(policy);

    ui->widget->setRadius(8);
    ui->widget->setDiameter(3);
    ui->widget->setMaximumValue(8);
    ui->widget->setActiveColor(theme->color(ColorName::TxtAlt));
    ui->widget->setInactiveColor(theme->color(ColorName::TxtAltTretiary));
    ui->widget->setVisible(false);

    connect(ui->btnBack, &QToolButton::clicked, this, &WidgetPage::back);
    connect(ui->btnAction, &QToolButton::clicked, this, &WidgetPage::next);
}

WidgetPage::~WidgetPage()
{
    // Frees the form object only; the widgets it points to are children of the page and go with
    // it.
    delete ui;
}

void WidgetPage::setTitle(const QString& title)
{
    ui->lblTitle->setText(title);
}

void WidgetPage::setNextButtonText(const QString& text)
{
    ui->btnAction->setText(text);
}

void WidgetPage::setNextButtonEnabled(bool enabled)
{
    ui->btnAction->setEnabled(enabled);
}

void WidgetPage::setNextButtonVisible(bool visible)
{
    ui->btnAction->setVisible(visible);
}

void WidgetPage::setProgressIndicatorVisible(bool visible)
{
    ui->widget->setVisible(visible);
}

void WidgetPage::setWidget(QWidget* widget)
{
    ui->verticalLayout->addWidget(widget);
}

void WidgetPage::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass does not draw its style sheet background by itself; this primitive
    // does it.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
