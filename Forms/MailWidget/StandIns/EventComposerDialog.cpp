#include "MailWidget/StandIns/EventComposerDialog.h"

EventComposerDialog::EventComposerDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EventComposerDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
}

EventComposerDialog* EventComposerDialog::createEvent(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
{
    Q_UNUSED(agent)
    return new EventComposerDialog(parent);
}
