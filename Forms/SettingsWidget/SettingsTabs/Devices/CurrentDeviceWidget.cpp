/*
 * Puts one session card under a translated heading and passes records and the enabled state on to
 * it. The card starts from the client's own description, and setInfo replaces that only with a
 * record of this session.
 */
#include "Forms/SettingsWidget/SettingsTabs/Devices/CurrentDeviceWidget.h"

#include "Forms/SettingsWidget/SettingsTabs/Devices/ActiveSessionInfoWidget.h"

#include <LibUi/TranslatedTexts.h>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

CurrentDeviceWidget::CurrentDeviceWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CurrentDeviceWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(30);
    layout->setContentsMargins(24, 30, 24, 24);
    auto* title = new QLabel(this);
    (new LibUi::TranslatedTexts(this, "CurrentDeviceWidget"))->set(title, "text", QT_TR_NOOP("This Device"));
    title->setObjectName(QStringLiteral("labelThisDevice"));
    layout->addWidget(title);
    m_card = new ActiveSessionInfoWidget(XIMSSActiveSessionInfo::current(), this);
    m_card->setObjectName(QStringLiteral("currentActiveSessionInfo"));
    layout->addWidget(m_card);
}

XIMSSActiveSessionInfo CurrentDeviceWidget::info() const
{
    return m_card->info();
}

void CurrentDeviceWidget::setInfo(const XIMSSActiveSessionInfo& info)
{
    // Another session's record would not only show the wrong device here but also bring up the
    // card's log-out link.
    if (info.isNull() || !info.isMySession())
        return;
    m_card->setInfo(info);
}

// Hides the QWidget function, which is not virtual: called through a QWidget pointer, the base
// version would disable the whole section instead of drawing bars in the card.
void CurrentDeviceWidget::setEnabled(bool enabled)
{
    m_card->setEnabled(enabled);
}

void CurrentDeviceWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
