#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtWidgets/QWidget>

#include <functional>

class PrimaryButton;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
namespace LibUi {
class Checkbox;
}

/// The "File Storage" page: the folder where the client's downloads start (the storage
/// page's, the mail attachments' and the mail view's saved images, "StorageDefaultDownloadPath"),
/// and the system sync folder with its switch, kept but not shown and read by nothing yet.
/// Local settings shared by all accounts. GUI thread only.
class StorageSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    /// Asks for an existing folder: parent, caption and start folder; empty when cancelled.
    using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    explicit StorageSettingsTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF0A0); }
    SettingsTabType tabType() const override { return SettingsTabType::Storage; }
    QString tabName() const override { return tr("File Storage"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Files; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Modules; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    /// Replaces the folder dialog (tests); an empty one restores it.
    void setFolderChooser(FolderChooser chooser);

    QLineEdit* downloadPathEdit() const { return m_downloadPath; }
    PrimaryButton* downloadPathButton() const { return m_selectDownload; }
    QFrame* syncGroup() const { return m_syncGroup; }
    LibUi::Checkbox* syncBox() const { return m_syncEnabled; }
    QLineEdit* syncPathEdit() const { return m_syncPath; }
    QToolButton* syncPathButton() const { return m_selectSync; }

private Q_SLOTS:
    void onSelectDownloadDir();
    void onSelectSystemSyncDirectoryClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void initButtonIcons();
    void chooseInto(QLineEdit* edit, const QString& caption);

    QLabel* m_title = nullptr;
    QLabel* m_downloadCaption = nullptr;
    QLineEdit* m_downloadPath = nullptr;
    PrimaryButton* m_selectDownload = nullptr;
    QFrame* m_syncGroup = nullptr;
    LibUi::Checkbox* m_syncEnabled = nullptr;
    QLineEdit* m_syncPath = nullptr;
    QToolButton* m_selectSync = nullptr;
    FolderChooser m_chooser;
};
