/*
 * Hosts one module's widget at a time in a frame beside a separator line. Choosing by module looks
 * up the registry and hands the provider's widget to the overload that swaps it in. If the pane is
 * shown while empty, it picks a widget from the registry itself.
 */
#include "EmbeddedModuleMainWidget.h"

#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

EmbeddedModuleMainWidget::EmbeddedModuleMainWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // The pixel on the left is the separator line that paintEvent draws.
    layout->setContentsMargins(1, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setFrameShape(QFrame::NoFrame);
    m_moduleLayout = new QHBoxLayout(m_frame);
    m_moduleLayout->setSpacing(0);
    m_moduleLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

void EmbeddedModuleMainWidget::setCurrentModule(EmbeddedModule module)
{
    const auto providers = EmbeddedModuleRegistry::Instance()->providers();
    for (const auto& provider : providers) {
        if (provider && provider->module() == module) {
            m_currentModule = module;
            setCurrentModule(provider->widget());
            return;
        }
    }
}

void EmbeddedModuleMainWidget::setCurrentModule(QWidget* widget)
{
    if (!widget)
        return;
    if (m_moduleLayout->count() > 0) {
        // takeAt() neither hides the widget nor frees the item, so both are done here. Deleting
        // the item leaves its widget alive, and a widget passed in again is not hidden in between.
        QLayoutItem* item = m_moduleLayout->takeAt(0);
        LIB_ASSERT(item->widget(), "A module pane holds an item without widget.");
        if (item->widget() && item->widget() != widget)
            item->widget()->hide();
        delete item;
    }
    m_moduleLayout->addWidget(widget);
    widget->show();
}

bool EmbeddedModuleMainWidget::hasCurrentModule() const
{
    // A layout also counts as empty when its widgets are explicitly hidden. Hiding the pane itself
    // does not hide them in that sense, so the module survives closing and reopening.
    return !m_moduleLayout->isEmpty();
}

void EmbeddedModuleMainWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // The theme's line colour, read once per process.
    static const QColor line = ThemeManager::instance()->color(ColorName::FgLine);
    painter.fillRect(QRect(0, 0, 1, height()), line);
}

void EmbeddedModuleMainWidget::showEvent(QShowEvent* event)
{
    if (!hasCurrentModule()) {
        const auto providers = EmbeddedModuleRegistry::Instance()->providers();
        for (const auto& provider : providers) {
            if (!provider || (m_excludedModule && provider->module() == *m_excludedModule))
                continue;
            // If this provider returns null the pane stays empty, and the next show tries again.
            setCurrentModule(provider->widget());
            break;
        }
    }
    QWidget::showEvent(event);
}
