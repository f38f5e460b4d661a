#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class PrefSettingsManager;
class QLabel;
class QLineEdit;

/// The "Dialer" page: the account's voice-mail alternative contact ("AlternativeContact"), a
/// free text the server keeps. Save sends it as typed (an unchanged own value sends nothing).
/// The tab binds the current account's preference store when built and at every load, so it
/// may be built before any account is current. GUI thread only.
class DialerSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit DialerSettingsTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF87B); }
    SettingsTabType tabType() const override { return SettingsTabType::Dialer; }
    QString tabName() const override { return tr("Dialer"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Modules; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    QLineEdit* alternativeContactEdit() const { return m_edit; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QPointer<PrefSettingsManager> m_prefs;
    QLabel* m_title = nullptr;
    QLabel* m_caption = nullptr;
    QLineEdit* m_edit = nullptr;
};
