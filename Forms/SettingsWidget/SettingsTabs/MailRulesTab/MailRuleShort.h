#pragma once

#include "Mail/Rules/MailRule.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QFontIconButton;

/// One row of the rules tab: the rule's name and comment, its priority ("Inactive", 1 to
/// 9, "Highest"; the item index is the priority) and the edit and delete buttons.
class MailRuleShort : public QWidget
{
    Q_OBJECT

public:
    explicit MailRuleShort(const MailRule& rule, QWidget* parent = nullptr);
    ~MailRuleShort() override;

    void setRule(const MailRule& rule);
    void setRuleName(const QString& name);
    void setRuleDescription(const QString& description);
    MailRule::Priority priority() const;
    /// A new rule of the two labels' texts and the priority.
    MailRule rule() const;

    QComboBox* priorityBox() const;
    QFontIconButton* editButton() const;
    QFontIconButton* deleteButton() const;

Q_SIGNALS:
    void ruleEdit(const QString& name);
    void ruleDelete();
    void priorityChanged(const QString& name, MailRule::Priority priority);

public Q_SLOTS:
    void onPriorityChanged(int index);

private:
    struct Ui;
    std::unique_ptr<Ui> ui;
};
