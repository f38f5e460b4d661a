#pragma once

#include "Mail/Rules/MailRule.h"

#include <QDialog>
#include <QSharedPointer>

#include <memory>

class MailRuleActionForm;
class MailRuleConditionForm;
class NotificationManager;
class QLineEdit;
class PrimaryButton;
class MainButton;
class QFontIconButton;
class QVBoxLayout;

/// The modal editor of one mail rule: its name, description (the comment), conditions and
/// actions. It keeps the rule handed to it (oldRule()) and writes the input into a rule of
/// its own (modifiedRule()) when the user confirms; the rules tab decides what to send.
class MailRuleEditorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MailRuleEditorDialog(QWidget* parent = nullptr);
    /// @p rule must not be null.
    MailRuleEditorDialog(QSharedPointer<MailRule> rule, QWidget* parent = nullptr);
    ~MailRuleEditorDialog() override;

    /// Shows @p rule (a null or empty rule changes nothing); the modified rule stays.
    void setRule(QSharedPointer<MailRule> rule);
    /// Where "Ok" without a name is told; without one the notice is only logged.
    void setNotificationManager(NotificationManager* manager) { m_notifications = manager; }

    MailRuleConditionForm* addConditionWidget(const MailRuleCondition& condition);
    MailRuleActionForm* addActionWidget(const MailRuleAction& action);

    QSharedPointer<MailRule> oldRule() const { return m_oldRule; }
    QSharedPointer<MailRule> modifiedRule() const { return m_modifiedRule; }
    bool nameChanged() const;
    /// Anything but the name differs (the entries compared by identity).
    bool hasChanges() const;

    QList<MailRuleConditionForm*> conditionForms() const;
    QList<MailRuleActionForm*> actionForms() const;
    QLineEdit* nameEdit() const;
    QLineEdit* descriptionEdit() const;
    PrimaryButton* okButton() const;
    QFontIconButton* addConditionButton() const;
    QFontIconButton* addActionButton() const;

public Q_SLOTS:
    void onConditionDeleted();
    void onActionDeleted();
    void addEmptyConditionWidget();
    void addEmptyActionWidget();
    void onMailRuleEditFinished();
    void onRuleNameChanged(const QString& name);

private:
    struct Ui;
    void setUp();

    std::unique_ptr<Ui> ui;
    QSharedPointer<MailRule> m_oldRule;
    QSharedPointer<MailRule> m_modifiedRule;
    NotificationManager* m_notifications = nullptr;
};
