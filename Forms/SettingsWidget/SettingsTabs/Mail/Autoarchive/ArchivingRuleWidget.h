#pragma once

#include "Mail/Archiving/MailboxArchivationSettings.h"

#include <QtWidgets/QWidget>

class MailboxItemModel;
class MailboxItemProxyModel;
class QFontIconButton;
class QLabel;
class QSpinBox;
class TreeComboBox;
namespace LibUi {
class Checkbox;
}

/// One row of the auto-archive tab: the source server folder, the age in days, the target
/// local folder and whether subfolders are included, with a delete button. The row keeps a
/// folder tree of the current account of its own, which follows the account's folders and the
/// local archive while the row exists. GUI thread only.
class ArchivingRuleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ArchivingRuleWidget(QWidget* parent = nullptr);
    ArchivingRuleWidget(const MailboxArchivationSettings& rule, QWidget* parent = nullptr);

    /// The rule the row shows; the empty rule when either picker holds no folder.
    MailboxArchivationSettings rule() const;

    TreeComboBox* sourcePicker() const { return m_from; }
    TreeComboBox* targetPicker() const { return m_to; }
    QSpinBox* ageBox() const { return m_interval; }
    LibUi::Checkbox* subfoldersBox() const { return m_subfolders; }
    QFontIconButton* deleteButton() const { return m_delete; }

public Q_SLOTS:
    /// Selects the rule's folders (a missing source leaves the source picker as it is; a
    /// missing target shows the first local folder), its age and its subfolder flag.
    void setRule(const MailboxArchivationSettings& rule);

Q_SIGNALS:
    /// A picker's choice or the age changed.
    void edited();
    void deleted();

protected:
    void changeEvent(QEvent* event) override;

private:
    MailboxItemModel* m_folders = nullptr;
    MailboxItemProxyModel* m_sources = nullptr;
    MailboxItemProxyModel* m_targets = nullptr;
    TreeComboBox* m_from = nullptr;
    QSpinBox* m_interval = nullptr;
    QLabel* m_days = nullptr;
    TreeComboBox* m_to = nullptr;
    LibUi::Checkbox* m_subfolders = nullptr;
    QFontIconButton* m_delete = nullptr;
};
