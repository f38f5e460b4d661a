#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtWidgets/QWidget>

class PrefSettingsManager;
class QFontIconButton;
class QLabel;
class QLineEdit;

/// What the home window loads at its top: the account's preference "MaerluneStartPage",
/// either the server's default or the user's own address. The button checked means the
/// user's own address.
class HomeSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit HomeSettingsTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF015); }
    SettingsTabType tabType() const override { return SettingsTabType::Home; }
    QString tabName() const override { return tr("Home window"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Home; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Modules; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    /// The address shown when the preference is empty; the home window uses the same.
    static QString builtInStartPage();

    QFontIconButton* ownValueButton() const { return m_reset; }
    QLineEdit* addressEdit() const { return m_path; }
    QFontIconButton* selectImageButton() const { return m_select; }

public Q_SLOTS:
    void onImageReset(bool toggled);
    void onSelectImage();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    PrefSettingsManager* m_settings = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_showLabel = nullptr;
    QFontIconButton* m_reset = nullptr;
    QLineEdit* m_path = nullptr;
    QFontIconButton* m_select = nullptr;
};
