#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include "Mail/Archiving/MailboxArchivationSettings.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <utility>
#include <vector>

class ArchivingRuleWidget;
class PrimaryButton;
class QFontIconButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

/// The "Autoarchive" page under Mail: the current account's automatic archiving rules, one
/// row each (source server folder, age, target local folder, subfolders). The rules live in
/// the core settings, not on the server; saving writes the whole list and has the archiving
/// system read it again, which archives what is due in the loaded folders. GUI thread only.
class AutoarchiveTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit AutoarchiveTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF187); }
    SettingsTabType tabType() const override { return SettingsTabType::Autoarchive; }
    QString tabName() const override { return tr("Autoarchive"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Mail; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    ArchivingRuleWidget* addRuleWidget(const MailboxArchivationSettings& rule);
    /// An empty list shows the placeholder page (the rows stay); otherwise one row per rule.
    void setRules(const QList<MailboxArchivationSettings>& rules);
    /// Deletes every row.
    void clear();
    /// The rows in display order.
    QList<ArchivingRuleWidget*> rows() const;

    QStackedWidget* pages() const { return m_pages; }
    PrimaryButton* createFirstButton() const { return m_createFirst; }
    QFontIconButton* createButton() const { return m_create; }

public Q_SLOTS:
    void onRuleCreateClicked();
    void onRuleDelete();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// A label whose text is @p source translated, set again on a change of language.
    QLabel* translatedLabel(const char* source, const QString& name, QWidget* parent);
    /// The texts of the page in the current language.
    void retranslateUi();

    std::vector<std::pair<QLabel*, const char*>> m_translatedLabels;
    QStackedWidget* m_pages = nullptr;
    PrimaryButton* m_createFirst = nullptr;
    QFontIconButton* m_create = nullptr;
    QVBoxLayout* m_rules = nullptr;
};
