#pragma once

#include "Mail/Rules/MailRuleAction.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QFontIconButton;
class TreeComboBox;
class MailboxItemDelegate;

/// One action row of the rule editor: the kinds the account's rule level allows, a text
/// field or the account's folder tree for the argument, and a delete button. action()
/// builds a new action from the row.
///
/// A stored action whose kind the account is not offered, or whose folder the tree lacks,
/// is kept as it is while the user does not touch the row.
class MailRuleActionForm : public QWidget
{
    Q_OBJECT

public:
    explicit MailRuleActionForm(QWidget* parent = nullptr);
    MailRuleActionForm(const MailRuleAction& action, QWidget* parent = nullptr);
    ~MailRuleActionForm() override;

    MailRuleAction action() const;

    QComboBox* actionBox() const;
    TreeComboBox* folderBox() const;
    QLineEdit* valueEdit() const;
    QFontIconButton* deleteButton() const;

Q_SIGNALS:
    void actionDeleted();

public Q_SLOTS:
    void onActionChanged(const MailRuleAction& action = MailRuleAction());

private:
    struct Ui;
    std::unique_ptr<Ui> ui;
    std::unique_ptr<MailboxItemDelegate> m_delegate;
    std::unique_ptr<MailRuleAction> m_unlisted;
};
