/*
 * Switches between two pages of a stacked widget, a title and a search field, and passes each
 * change of the typed text on as textChanged(). The search button shows the field; the clear
 * button and Escape both run onSearchDisabled(), which brings the title back and empties the
 * field. No search state is stored: the current page and the field's text are the state.
 */
#include "Forms/UtilityClasses/SimpleSearchWidget.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

void Ui_SimpleSearchWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("SimpleSearchWidget"));
    widget->resize(628, 35);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    widget->setMinimumSize(0, 35);
    // With the minimum above this fixes the height at 35; 16777215 is Qt's largest widget size, so
    // the width stays unlimited.
    widget->setMaximumSize(16777215, 35);

    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(widget);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));

    // Both page frames are made without a parent; stackedWidget->addWidget() takes them over.
    framePlaceholder = new QFrame();
    framePlaceholder->setObjectName(QStringLiteral("framePlaceholder"));
    horizontalLayout_1 = new QHBoxLayout(framePlaceholder);
    horizontalLayout_1->setObjectName(QStringLiteral("horizontalLayout_1"));
    horizontalLayout_1->setSpacing(4);
    horizontalLayout_1->setContentsMargins(8, 4, 8, 4);
    lblPlaceholder = new QLabel(framePlaceholder);
    lblPlaceholder->setObjectName(QStringLiteral("lblPlaceholder"));
    // The title comes from the owner through setText(); as plain text, any tags in it appear as
    // typed.
    lblPlaceholder->setTextFormat(Qt::PlainText);
    horizontalLayout_1->addWidget(lblPlaceholder);
    btnSearch = new QFontIconButton(framePlaceholder);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setIconSize(QSize(20, 20));
    horizontalLayout_1->addWidget(btnSearch);
    stackedWidget->addWidget(framePlaceholder);

    frameSearch = new QFrame();
    frameSearch->setObjectName(QStringLiteral("frameSearch"));
    horizontalLayout_2 = new QHBoxLayout(frameSearch);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(4);
    horizontalLayout_2->setContentsMargins(8, 4, 8, 4);
    lblIcon = new QFontIconLabel(frameSearch);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setFixedSize(20, 20);
    horizontalLayout_2->addWidget(lblIcon);
    leSearch = new QLineEdit(frameSearch);
    leSearch->setObjectName(QStringLiteral("leSearch"));
    horizontalLayout_2->addWidget(leSearch);
    btnClear = new QFontIconButton(frameSearch);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setIconSize(QSize(20, 20));
    horizontalLayout_2->addWidget(btnClear);
    stackedWidget->addWidget(frameSearch);

    horizontalLayout->addWidget(stackedWidget);
    // Has to follow the creation of leSearch, whose placeholder it sets.
    retranslateUi(widget);
    stackedWidget->setCurrentIndex(0);
}

void Ui_SimpleSearchWidget::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("SimpleSearchWidget", "Form"));
    leSearch->setPlaceholderText(QCoreApplication::translate("SimpleSearchWidget", "Name or Email"));
}

SimpleSearchWidget::SimpleSearchWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_SimpleSearchWidget>())
{
    ui->setupUi(this);
    const QColor rest(QStringLiteral("#82939B"));
    const QColor hover(QStringLiteral("#31AAEA"));
    const QColor pressed(QStringLiteral("#0B95D6"));
    // Both buttons share three colours and differ just in the glyph, which stays the same at rest,
    // hovered and pressed.
    for (auto [button, glyph] :
        { std::pair { ui->btnSearch, Glyph(0xF002) }, std::pair { ui->btnClear, Glyph(0xF057) } }) {
        button->setIcon(glyph, rest, Style::Light);
        button->setHoverIcon(glyph, hover, Style::Light);
        button->setPressedIcon(glyph, pressed, Style::Light);
    }
    ui->lblIcon->setIcon(Glyph(0xF002), QColor(QStringLiteral("#007AFF")), Style::Light);

    connect(ui->btnSearch, &QAbstractButton::clicked, this, &SimpleSearchWidget::onSearchEnabled);
    connect(ui->btnClear, &QAbstractButton::clicked, this, &SimpleSearchWidget::onSearchDisabled);
    // Signal to signal, so clearing the field from code is reported like typing. Typing "an" and
    // pressing Escape sends "a", "an" and then an empty string.
    connect(ui->leSearch, &QLineEdit::textChanged, this, &SimpleSearchWidget::textChanged);
    LibUi::WrapAsPopupMenu(*ui->leSearch);
}

// The form object goes here; its widgets are deleted by their Qt parents.
SimpleSearchWidget::~SimpleSearchWidget() = default;

// Sets the title and not the search text, so no textChanged() follows.
void SimpleSearchWidget::setText(const QString& text)
{
    ui->lblPlaceholder->setText(text);
}

// Chosen by page and not by index, so the order in which setupUi() adds the pages does not matter
// here.
void SimpleSearchWidget::onSearchEnabled()
{
    ui->stackedWidget->setCurrentWidget(ui->frameSearch);
}

void SimpleSearchWidget::onSearchDisabled()
{
    ui->stackedWidget->setCurrentWidget(ui->framePlaceholder);
    // Clearing comes after the page change, so the title is already back when the owner hears of
    // the empty text and drops its filter. A field that was empty already sends nothing.
    ui->leSearch->clear();
}

void SimpleSearchWidget::keyPressEvent(QKeyEvent* event)
{
    // The line edit does not use Escape, so the key climbs from the field to this widget.
    // Accepting it stops it here; otherwise it would go on to the parents, and a dialog around the
    // header would close.
    if (event->key() == Qt::Key_Escape) {
        onSearchDisabled();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
