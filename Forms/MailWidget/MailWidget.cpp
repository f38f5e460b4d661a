#include "MailWidget.h"

MailWidget::MailWidget(QWidget* parent)
    : ModulePageStandIn(tr("Mail"), MainSidebar::WidgetType::Mails, parent)
{
    setObjectName(QStringLiteral("MailWidget"));
}
