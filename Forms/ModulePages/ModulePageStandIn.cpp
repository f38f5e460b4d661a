/*
 * Builds a plain module page (name, stretch, undock button) and keeps an unread count that is
 * reported when it changes.
 */
#include "ModulePageStandIn.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QVariant>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

ModulePageStandIn::ModulePageStandIn(const QString& name, MainSidebar::WidgetType type, QWidget* parent)
    : ModuleWidget(parent)
{
    // Must precede setUndockButton(), which restores the saved state under this type's key; a page
    // of type None gets no property and so no remembered state.
    if (type != MainSidebar::WidgetType::None)
        setProperty(MainSidebar::WidgetTypePropertyName, QVariant::fromValue(type));
    auto* layout = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    auto* title = new QLabel(name, this);
    title->setObjectName(QStringLiteral("moduleName"));
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setPixelSize(18);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    toolbar->addWidget(title);
    toolbar->addStretch(1);
    auto* undock = new LibUi::ToolbarButton(this);
    undock->setObjectName(QStringLiteral("undockButton"));
    toolbar->addWidget(undock);
    layout->addLayout(toolbar);
    layout->addStretch(1);
    setUndockButton(undock);
}

void ModulePageStandIn::setUnreadCount(int count)
{
    // An unchanged count emits nothing, so listeners hear of real changes alone.
    if (m_unread == count)
        return;
    m_unread = count;
    Q_EMIT unreadCountChanged(count);
}
