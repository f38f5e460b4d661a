#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtCore/QMetaObject>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class PrimaryButton;
class QLabel;

/// The last entry of the settings tree: logo, name and version, the Qt version, the notice
/// line, links to the maker and its support, and a manual check for a newer version. It
/// stores nothing.
class AboutTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit AboutTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF05A); }
    SettingsTabType tabType() const override { return SettingsTabType::About; }
    QString tabName() const override { return tr("About"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::None; }
    bool isSaveButtonsEnable() const override { return false; }
    void loadSettings() override { }
    void saveSettings() override { }

    PrimaryButton* updateButton() const { return m_update; }
    /// The notice line: its last year is the year of the build.
    static QString copyrightNotice();

public Q_SLOTS:
    void onUpdateClicked();
    void onCheckAvailableVersion(const QString& availableVersion);
    void onErrorCheckAvailableVersion(const QString& error);

protected:
    void changeEvent(QEvent* event) override;

private:
    void stopWaiting();

    QLabel* m_logo = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_ucs = nullptr;
    QLabel* m_qt = nullptr;
    QLabel* m_copyright = nullptr;
    QLabel* m_company = nullptr;
    QLabel* m_support = nullptr;
    PrimaryButton* m_update = nullptr;
    QVector<QMetaObject::Connection> m_connections;
};
