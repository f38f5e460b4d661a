#pragma once

#include "Mail/Rules/MailRuleCondition.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QFontIconButton;

/// One condition row of the rule editor: the kind, the operators the kind supports, the
/// compared text, and a delete button. condition() builds a new condition from the row.
///
/// A stored condition whose kind or operator the catalogue lacks is kept as it is while the
/// user does not touch the row, so confirming the editor never turns it into another.
class MailRuleConditionForm : public QWidget
{
    Q_OBJECT

public:
    explicit MailRuleConditionForm(QWidget* parent = nullptr);
    MailRuleConditionForm(const MailRuleCondition& condition, QWidget* parent = nullptr);
    ~MailRuleConditionForm() override;

    MailRuleCondition condition() const;

    QComboBox* typeBox() const;
    QComboBox* operatorBox() const;
    QLineEdit* valueEdit() const;
    QFontIconButton* deleteButton() const;

Q_SIGNALS:
    void conditionDeleted();

public Q_SLOTS:
    void onConditionTypeChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Ui;
    std::unique_ptr<Ui> ui;
    /// The stored condition while its kind or operator is not in the catalogue.
    std::unique_ptr<MailRuleCondition> m_unlisted;
};
