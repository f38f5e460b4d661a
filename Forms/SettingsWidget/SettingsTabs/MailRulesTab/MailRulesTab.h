#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Mail/Rules/MailRules.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

class MailRuleEditorDialog;
class MailRuleManager;
class MailRuleShort;
class NotificationManager;
class QStackedWidget;
class QVBoxLayout;

/// The "Mail Rules" page of the settings window: one row per server mail rule of the current
/// account, with create, edit, rename, delete and priority. Every change goes at once to the
/// account's MailRuleManager (which keeps it for the server while offline); the page has no
/// Save step.
class MailRulesTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit MailRulesTab(QWidget* parent = nullptr);
    ~MailRulesTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF1DE); }
    SettingsTabType tabType() const override { return SettingsTabType::MailRules; }
    QString tabName() const override { return tr("Mail Rules"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Mail; }
    bool isSaveButtonsEnable() const override { return false; }
    void loadSettings() override;
    void saveSettings() override { }

    void setRules(const MailRules& rules);
    /// Runs the editor for a new rule, prefilled from @p rule (blank for null).
    void createNewMailRule(QSharedPointer<MailRule> rule);
    MailRuleShort* addRuleWidget(const MailRule& rule);
    void clear();
    /// Where duplicate names are told (the main window's notifications).
    void setNotificationManager(NotificationManager* manager);

    /// The rows in list order.
    QList<MailRuleShort*> rows() const;
    /// True while the empty page ("no Mail Rules") is shown.
    bool showsPlaceholder() const;
    QWidget* createFirstButton() const;
    QWidget* createButton() const;

public Q_SLOTS:
    void onRuleCreateClicked();
    void onRuleEdit(const QString& name);
    void onRuleDelete();
    void onPriorityChanged(const QString& name, MailRule::Priority priority);
    void updateRules();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Ui;
    /// The current account's rule manager; null (with the assertion report) when it has none.
    MailRuleManager* ruleManager() const;
    void connectPriority(MailRuleShort* row, const QString& name);
    void notice(const QString& name);
    /// Runs the editor modally, its notices going where the tab's go.
    int runEditor(MailRuleEditorDialog& dialog);

    std::unique_ptr<Ui> ui;
    QHash<QString, QMetaObject::Connection> m_priorityConnections;
    QSet<MailRuleManager*> m_watched;
    QPointer<NotificationManager> m_notifications;
};
