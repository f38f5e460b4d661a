/*
 * Shows a title and a description as two plain-text labels, centred in the widget over a
 * background drawn by the style. The constructor's texts stay until setText() replaces them.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/DragDropTipWidget.h"

#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

DragDropTipWidget::DragDropTipWidget(QWidget* parent)
    : QWidget(parent)
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("DragDropTipWidget"));
    }
    resize(573, 387);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    // Together with its twin below the labels, this expanding spacer takes half of the spare
    // height, which keeps the texts vertically centred.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_title = new QLabel(QStringLiteral("A tip!"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);
    m_description = new QLabel(QStringLiteral("More info!"), this);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setTextFormat(Qt::PlainText);
    layout->addWidget(m_description);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void DragDropTipWidget::setText(const QString& title, const QString& description)
{
    m_title->setText(title);
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

void DragDropTipWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    // A QWidget subclass does not draw a style sheet's background or border by itself; PE_Widget,
    // with an option filled from this widget, does it.
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
