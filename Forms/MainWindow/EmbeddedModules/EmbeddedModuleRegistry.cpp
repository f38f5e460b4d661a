/*
 * Keeps the registered module providers and shows the widget of one of them in a pane. The pane
 * reads the registry when a module is chosen, or on being shown without one. A choice it made
 * itself then stays until another module is set.
 */
#include "EmbeddedModules/EmbeddedModuleRegistry.h"

#include <QtWidgets/QVBoxLayout>

EmbeddedModuleRegistry* EmbeddedModuleRegistry::Instance()
{
    static EmbeddedModuleRegistry registry;
    return &registry;
}

void EmbeddedModuleRegistry::add(const QSharedPointer<EmbeddedModuleProvider>& provider)
{
    m_providers.append(provider);
    // Emitted after the append, so a receiver that reads providers() already finds the new entry.
    Q_EMIT added(provider);
}

EmbeddedModuleMainWidget::EmbeddedModuleMainWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void EmbeddedModuleMainWidget::setCurrentModule(EmbeddedModule module)
{
    for (const auto& provider : EmbeddedModuleRegistry::Instance()->providers()) {
        if (provider->module() != module)
            continue;
        QWidget* widget = provider->widget();
        // A provider without a widget still becomes current: the previous widget is hidden and the
        // pane stays blank.
        if (m_widget && m_widget != widget) {
            layout()->removeWidget(m_widget);
            m_widget->hide();
        }
        m_current = module;
        m_widget = widget;
        if (widget) {
            layout()->addWidget(widget);
            widget->show();
        }
        return;
    }
}

void EmbeddedModuleMainWidget::showEvent(QShowEvent* event)
{
    if (!m_current) {
        for (const auto& provider : EmbeddedModuleRegistry::Instance()->providers()) {
            if (m_excluded && provider->module() == *m_excluded)
                continue;
            setCurrentModule(provider->module());
            break;
        }
    }
    QWidget::showEvent(event);
}
