/*
 * Lets a user collect recipients and confirm them. The address picker holds the only copy of the
 * choice: each change in it re-evaluates the accept button, a click on that button is passed on as
 * accepted(), and peers() then reads the picker. The agent has to be handed over by the owner, as
 * the constructor sets none.
 */
#include "Forms/CalendarWidget/EventComposer/EventForwardWidget.h"

#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibFontAwesome/Glyph.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

EventForwardWidget::EventForwardWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EventForwardWidget"));
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout"));
    header->setContentsMargins(26, 24, 24, 22);
    header->setSpacing(4);
    m_title = new QLabel(tr("Forward event"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_accept = new QFontIconButton(this);
    m_accept->setObjectName(QStringLiteral("btnAccept"));
    // Nothing is chosen at the start; from here on updateAccept() decides.
    m_accept->setEnabled(false);
    m_accept->setFixedSize(48, 48);
    m_accept->setIconSize(QSize(24, 24));
    m_accept->setIcon(static_cast<LibFontAwesome::Glyph>(0xF00C),
        ThemeManager::instance()->color(ColorName::FgSelected), LibFontAwesome::Style::Light);
    header->addWidget(m_title, 1);
    header->addWidget(m_accept);
    layout->addLayout(header);
    m_picker = new PeerListSelectorWidget(this);
    m_picker->setObjectName(QStringLiteral("contactPicker"));
    m_picker->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_picker->form().lineEdit->setPlaceholderText(tr("Choose to whom you want to forward the event from the domain "
                                                     "book or enter email in the search field."));
    layout->addWidget(m_picker, 1);

    connect(m_accept, &QAbstractButton::clicked, this, &EventForwardWidget::accepted);
    // Both signals lead to the same slot, which asks the picker for its present state and needs no
    // count of its own.
    connect(m_picker, &PeerListSelectorWidget::addressAdded, this, &EventForwardWidget::updateAccept);
    connect(m_picker, &PeerListSelectorWidget::addressRemoved, this, &EventForwardWidget::updateAccept);
}

void EventForwardWidget::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_picker->setAgent(agent);
}

// Built anew from the picker on each call, so later changes in the field do not alter a collection
// already returned.
Kestrune::Mail::AddressCollection EventForwardWidget::peers() const
{
    const QVector<Kestrune::Mail::Address> addresses = m_picker->getAddresses();
    return Kestrune::Mail::AddressCollection(addresses);
}

void EventForwardWidget::updateAccept()
{
    m_accept->setEnabled(m_picker->hasAddresses());
}

// A plain QWidget subclass does not draw a style sheet's background or border by itself; painting
// PE_Widget through the style makes such rules take effect.
void EventForwardWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
