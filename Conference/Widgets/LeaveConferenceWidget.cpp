/*
 * Builds a fixed-size panel with a question, an optional checkbox and its buttons, and turns
 * clicks into two signals. The leave button goes through a slot that adds the checkbox state; the
 * cancel button and the cross both emit cancelClicked directly. Nothing here closes the panel, so
 * the receiver of the signals has to.
 */
#include "Conference/Widgets/LeaveConferenceWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/ToolBarButton.h"

#include <LibUi/Checkbox.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

LeaveConferenceWidget::LeaveConferenceWidget(bool canDestroy, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LeaveConferenceWidget"));
    setWindowTitle(QStringLiteral("Form"));
    // The size is the same with and without the checkbox; the expanding spacer below the checkbox
    // takes up the height it leaves when hidden.
    setFixedSize(364, 141);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(24, 16, 16, 16);

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_2"));
    top->setContentsMargins(0, 0, 0, 0);
    m_question = new QLabel(tr("Leave the conference?"), this);
    m_question->setObjectName(QStringLiteral("lbQuestion"));
    m_question->setAlignment(Qt::AlignCenter);
    // Keeps the label from reading a translated text as rich text.
    m_question->setTextFormat(Qt::PlainText);
    top->addWidget(m_question);
    top->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_close = new ToolBarButton(this);
    m_close->setObjectName(QStringLiteral("tbClose"));
    m_close->setFixedSize(24, 24);
    m_close->setIconSize(QSize(24, 24));
    m_close->setIcon(static_cast<LibFontAwesome::Glyph>(0xF00D));
    top->addWidget(m_close);
    layout->addLayout(top);

    m_destroy = new LibUi::Checkbox(this);
    m_destroy->setObjectName(QStringLiteral("cbDestroyConference"));
    m_destroy->setFixedHeight(32);
    m_destroy->setText(tr("Finish the conference"));
    m_destroy->setChecked(false);
    layout->addWidget(m_destroy);
    layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(12);
    buttons->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cancel = new MainButton(this);
    m_cancel->setObjectName(QStringLiteral("tbCancel"));
    m_cancel->setFixedHeight(28);
    m_cancel->setText(tr("Cancel"));
    buttons->addWidget(m_cancel);
    m_leave = new PrimaryButton(this);
    m_leave->setObjectName(QStringLiteral("tbLeave"));
    m_leave->setFixedHeight(28);
    m_leave->setText(tr("Leave"));
    buttons->addWidget(m_leave);
    layout->addLayout(buttons);

    // A hidden checkbox keeps its unchecked state, so without canDestroy the leave button reports
    // false.
    m_destroy->setVisible(canDestroy);

    connect(m_leave, &QAbstractButton::clicked, this, &LeaveConferenceWidget::onLeaveClicked);
    // Signal to signal: both ways of cancelling look the same to the receiver.
    connect(m_cancel, &QAbstractButton::clicked, this, &LeaveConferenceWidget::cancelClicked);
    connect(m_close, &QAbstractButton::clicked, this, &LeaveConferenceWidget::cancelClicked);
}

void LeaveConferenceWidget::onLeaveClicked()
{
    // The state is read at the moment of the click, so earlier toggling needs no handling.
    Q_EMIT leaveClicked(m_destroy->isChecked());
}

void LeaveConferenceWidget::paintEvent(QPaintEvent* event)
{
    // A QWidget subclass does not paint a style sheet's background or border by itself. Drawing
    // PE_Widget with an option filled from this widget lets the style do it.
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
