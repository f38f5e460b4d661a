#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class CurrentDeviceWidget;
class OtherDevicesControlWidget;

/// Where the current account is signed in: "This Device" above the panel of the other
/// sessions. Follows the current account's connection: while it is down the panel offers
/// no log-out. Nothing to save; loading asks for a fresh list of sessions.
class DevicesSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit DevicesSettingsTab(QWidget* parent = nullptr);
    ~DevicesSettingsTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF87A); }
    SettingsTabType tabType() const override { return SettingsTabType::Devices; }
    QString tabName() const override { return tr("Devices"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::General; }
    bool isSaveButtonsEnable() const override { return false; }
    void loadSettings() override;
    void saveSettings() override { }

    CurrentDeviceWidget* currentDevice() const { return m_currentDevice; }
    OtherDevicesControlWidget* otherDevices() const { return m_otherDevices; }

public Q_SLOTS:
    void onCurrentAgentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initConnections();
    void clearConnections();
    void onConnectionChanged();

    CurrentDeviceWidget* m_currentDevice = nullptr;
    OtherDevicesControlWidget* m_otherDevices = nullptr;
    QVector<QMetaObject::Connection> m_connections;
};
