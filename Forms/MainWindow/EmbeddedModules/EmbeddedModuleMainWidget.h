#pragma once

#include "EmbeddedModuleRegistry.h"

#include <QtWidgets/QWidget>

#include <optional>

class QFrame;
class QHBoxLayout;

/// A narrow side pane beside a module page that shows the widget of another module,
/// taken from the embedded-module registry. It never offers the module of the page that
/// hosts it (the excluded module).
class EmbeddedModuleMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit EmbeddedModuleMainWidget(QWidget* parent = nullptr);

    /// Shows the widget of the first registered provider of @p module; without one,
    /// nothing changes.
    void setCurrentModule(EmbeddedModule module);
    /// Shows @p widget in place of the one shown before, which is hidden but stays a
    /// child of the pane. A null widget changes nothing.
    void setCurrentModule(QWidget* widget);
    std::optional<EmbeddedModule> currentModule() const { return m_currentModule; }
    /// Whether a module widget is shown.
    bool hasCurrentModule() const;

    void setExcludedModule(EmbeddedModule module) { m_excludedModule = module; }
    std::optional<EmbeddedModule> excludedModule() const { return m_excludedModule; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QFrame* m_frame = nullptr;
    QHBoxLayout* m_moduleLayout = nullptr;
    std::optional<EmbeddedModule> m_currentModule;
    std::optional<EmbeddedModule> m_excludedModule;
};
