#include "Forms/CalendarWidget/MaerluneSdk/EmbeddedModuleCalendarProvider.h"

#include "Forms/CalendarWidget/MaerluneSdk/EmbeddedModuleCalendarWidget.h"

#include "Agent/XIMSSAgent.h"

#include <QCoreApplication>

EmbeddedModuleCalendarProvider::~EmbeddedModuleCalendarProvider()
{
    // The registry that holds the provider goes at the program's exit, after the application:
    // a widget left then (its pane was never destroyed) cannot be destroyed any more.
    if (QCoreApplication::instance()) {
        delete m_widget.data();
    }
}

void EmbeddedModuleCalendarProvider::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    m_agent = agent;
    if (m_widget) {
        m_widget->setAgent(agent);
    }
}

QWidget* EmbeddedModuleCalendarProvider::widget()
{
    if (!m_widget) {
        m_widget = new EmbeddedModuleCalendarWidget(nullptr);
        m_widget->setAgent(m_agent);
    }
    return m_widget;
}
