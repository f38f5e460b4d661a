#pragma once

#include "EmbeddedModuleMainWidget.h"

#include <QtCore/QPointer>

namespace LibUi {
class ToolbarButton;
}

/// Mixed into a module page that can show another module in a narrow pane beside
/// its content: ties together the pane, the toolbar button that opens and closes it
/// and, when more than one module is offered, the button's menu for choosing one.
class EmbeddedModuleTargetMixin
{
public:
    virtual ~EmbeddedModuleTargetMixin() = default;

    /// Called once by the page after its form is set up; @p ownModule is never embedded.
    void initEmbeddedModule(EmbeddedModuleMainWidget& pane, LibUi::ToolbarButton& button, EmbeddedModule ownModule);
    /// (Re)builds the button's menu from the registry.
    void initEmbeddedModuleButtonMenu();
    /// Opens or closes the pane.
    void onEmbeddedWidgetToggled(bool on);

    int rememberedPaneWidth() const { return m_paneWidth; }

private:
    QPointer<EmbeddedModuleMainWidget> m_pane;
    QPointer<LibUi::ToolbarButton> m_button;
    int m_paneWidth = 0;
};
