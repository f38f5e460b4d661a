/*
 * Builds a fixed-size confirmation panel in code and turns its two buttons and check box into one
 * number. The constructor lays out the widgets, then wires each button twice: first to store its
 * choice in m_choice, then to emit finished(). A listener on finished() calls result(), which
 * combines the stored choice with the state of the check box at that moment.
 */
#include "MessageDeleteConfirmationWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Utils/Gui/ImageUtils.h"

#include <LibUi/Checkbox.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

MessageDeleteConfirmationWidget::MessageDeleteConfirmationWidget(Type type, QWidget* parent)
    : LibUi::Widget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("MessageDeleteConfirmationWidget"));
    }
    resize(428, 136);
    setFixedSize(428, 136);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(16);
    layout->setContentsMargins(24, 16, 16, 24);
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    m_text = new QLabel(tr("Delete selected messages?"), this);
    m_text->setObjectName(QStringLiteral("label_2"));
    grid->addWidget(m_text, 0, 1);
    m_checkBox = new LibUi::Checkbox(this);
    m_checkBox->setObjectName(QStringLiteral("checkBox"));
    m_checkBox->setText(tr("remove for everyone"));
    grid->addWidget(m_checkBox, 1, 1);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("label"));
    m_icon->setFixedSize(48, 48);
    grid->addWidget(m_icon, 0, 0, 2, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(16);
    buttons->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cancel = new MainButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setMinimumSize(104, 28);
    m_cancel->setText(tr("Cancel"));
    buttons->addWidget(m_cancel);
    m_confirm = new PrimaryButton(this);
    m_confirm->setObjectName(QStringLiteral("btnConfirm"));
    m_confirm->setMinimumSize(104, 28);
    m_confirm->setText(tr("Delete"));
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    // For ForMe this sets the hidden flag that result() tests later, so the type itself need not
    // be stored.
    m_checkBox->setVisible(type == ForEveryone);
    const QPixmap question = AppUtils::Image::imageFromIcon(
        LibFontAwesome::Glyph(0x3F), LibFontAwesome::Style::Solid, QColor(QStringLiteral("#009FE9")));
    m_icon->setPixmap(question.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // The choice is set before finished() goes out.
    connect(m_cancel, &QAbstractButton::clicked, this, [this]() { m_choice = 0; });
    // Qt runs the slots of one signal in the order they were connected. Connected ahead of the
    // lambda, this would let a listener read the previous choice from result().
    connect(m_cancel, &QAbstractButton::clicked, this, &MessageDeleteConfirmationWidget::finished);
    connect(m_confirm, &QAbstractButton::clicked, this, [this]() { m_choice = 1; });
    connect(m_confirm, &QAbstractButton::clicked, this, &MessageDeleteConfirmationWidget::finished);
}

// Pressing Delete gives 1, or 2 with the offered box ticked; Cancel gives 0 even if the box is
// ticked. The test uses isHidden() because isVisible() would also be false once the whole panel is
// closed, turning a 2 into a 1.
int MessageDeleteConfirmationWidget::result() const
{
    // A hidden check box is never checked by the user; read it only where it is offered.
    if (m_choice == 1 && !m_checkBox->isHidden() && m_checkBox->isChecked()) {
        return 2;
    }
    return m_choice;
}
