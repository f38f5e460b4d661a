#pragma once

// Stand-in of the settings window until the settings window module provides it: the page's
// name, and the calls the main window makes on it.

#include <QtWidgets/QWidget>

class SettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsWidget(QWidget* parent = nullptr);

    /// Selects a tab of the settings tree; the stand-in only remembers it.
    void activateSettingsTab(int tab) { m_tab = tab; }
    int activeTab() const { return m_tab; }
    /// Follows the current account from now on.
    void initialize() { m_initialized = true; }
    bool isInitialized() const { return m_initialized; }
    /// Shows the current values again on every tab.
    void updateSettings() { ++m_updates; }
    int settingsUpdates() const { return m_updates; }

private:
    int m_tab = -1;
    bool m_initialized = false;
    int m_updates = 0;
};
