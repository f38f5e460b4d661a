/*
 * Edits one archiving rule through two folder pickers that share a single folder tree. m_folders
 * is the source model, and the proxies m_sources and m_targets each show their own part of it.
 * setRule turns folder names into indexes of m_folders, maps them through the proxy and selects
 * them in the picker; rule goes the other way and reads the folder item behind each choice. The
 * widget stores no rule of its own, so the controls are the only state. Removal is merely
 * announced through deleted, and the owner of the row carries it out.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/Autoarchive/ArchivingRuleWidget.h"

#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Agent/AgentManager.h"
#include "Folders/BaseMailboxItem.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/Checkbox.h>
#include <LibUi/ContextMenuWrappers.h>

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeView>

namespace {

/// The folder item of the picker's choice, when it stands for a folder.
const BaseMailboxItem* chosenFolder(const TreeComboBox* picker)
{
    // An empty choice yields a null pointer here. An item without a mailbox, such as a grouping
    // node, is turned into null as well, so callers need a single check.
    const auto* item = picker->selectedData(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>();
    return item && item->mailbox() ? item : nullptr;
}

} // namespace

ArchivingRuleWidget::ArchivingRuleWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ArchivingRuleWidget"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(25);
    row->setContentsMargins(0, 0, 0, 0);

    m_from = new TreeComboBox(this);
    m_from->setObjectName(QStringLiteral("cbFrom"));
    m_from->setFixedWidth(180);
    row->addWidget(m_from);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* age = new QHBoxLayout(frame);
    // The spin box, this gap and the label add up to 65 + 4 + 40 = 109 pixels. The tab's headings
    // use the widths 180, 109 and 180 with the same spacing of 25, so a change here has to be made
    // there too.
    age->setSpacing(4);
    age->setContentsMargins(0, 0, 0, 0);
    m_interval = new QSpinBox(frame);
    m_interval->setObjectName(QStringLiteral("sbInterval"));
    m_interval->setFixedWidth(65);
    // The lower bound keeps the age positive, which makes the conversion to unsigned in rule()
    // lossless.
    m_interval->setRange(1, 999);
    m_interval->setValue(180);
    m_days = new QLabel(tr("days"), frame);
    m_days->setObjectName(QStringLiteral("label"));
    m_days->setFixedWidth(40);
    age->addWidget(m_interval);
    age->addWidget(m_days);
    row->addWidget(frame);

    m_to = new TreeComboBox(this);
    m_to->setObjectName(QStringLiteral("cbTo"));
    m_to->setFixedWidth(180);
    row->addWidget(m_to);

    m_subfolders = new LibUi::Checkbox(tr("Subfolders"), this);
    m_subfolders->setObjectName(QStringLiteral("checkBoxSubfolders"));
    m_subfolders->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(m_subfolders);
    row->addStretch(1);

    m_delete = new QFontIconButton(this);
    m_delete->setObjectName(QStringLiteral("btnDelete"));
    m_delete->setIconSize(QSize(20, 20));
    m_delete->setIcon(LibFontAwesome::Glyph(0xF056), ThemeManager::instance()->color(ColorName::TxtAlt),
        LibFontAwesome::Style::Light);
    row->addWidget(m_delete);

    // The server folders the user may delete in as sources, the local folders as targets;
    // roots and folder-less nodes are never chosen.
    m_folders = MailboxItemModel::createMailboxItemModel(AgentManager::instance()->getCurrentAgent(), false, this);
    m_sources = new MailboxItemProxyModel(this);
    m_sources->setInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter(BaseMailboxItemProxyModel::ServerFolders
        | BaseMailboxItemProxyModel::SharedFolders | BaseMailboxItemProxyModel::SharedDelete));
    m_sources->disableSelectEmptyFolders(true);
    m_sources->disableSelectSharedRoot(true);
    m_sources->disableSelectLocalRoot(true);
    m_sources->disableSelectServerRoot(true);
    m_sources->setSourceModel(m_folders);
    m_sources->sort(0, Qt::DescendingOrder);
    m_targets = new MailboxItemProxyModel(this);
    m_targets->setInclusionFilter(BaseMailboxItemProxyModel::LocalFolders);
    m_targets->disableSelectEmptyFolders(true);
    m_targets->disableSelectLocalRoot(true);
    m_targets->disableSelectServerRoot(true);
    m_targets->setSourceModel(m_folders);
    // One delegate serves both trees. Views do not take ownership of a delegate, so it is parented
    // to the row.
    auto* delegate = new MailboxItemDelegate(this);
    for (const auto& picker : { qMakePair(m_from, m_sources), qMakePair(m_to, m_targets) }) {
        picker.first->setModel(picker.second);
        picker.first->treeView()->setItemDelegate(delegate);
        picker.first->expandAll();
        // Nothing is chosen until a rule names a folder or the user picks one.
        picker.first->setCurrentIndex(-1);
    }

    // Connected after the pickers were reset to -1, so building the row does not emit edited.
    connect(m_from, qOverload<int>(&QComboBox::currentIndexChanged), this, &ArchivingRuleWidget::edited);
    connect(m_to, qOverload<int>(&QComboBox::currentIndexChanged), this, &ArchivingRuleWidget::edited);
    connect(m_interval, qOverload<int>(&QSpinBox::valueChanged), this, &ArchivingRuleWidget::edited);
    connect(m_delete, &QAbstractButton::clicked, this, &ArchivingRuleWidget::deleted);
    LibUi::WrapAsPopupMenu2(*m_interval);
}

ArchivingRuleWidget::ArchivingRuleWidget(const MailboxArchivationSettings& rule, QWidget* parent)
    : ArchivingRuleWidget(parent)
{
    // The delegated constructor has already built the models and pickers that setRule needs.
    setRule(rule);
}

void ArchivingRuleWidget::setRule(const MailboxArchivationSettings& rule)
{
    // The index is invalid if the tree lacks the folder or if the proxy filters it out, for
    // instance a source folder that the user may not delete in.
    const QModelIndex source = m_sources->mapFromSource(m_folders->mailboxItemIndex(rule.from()));
    if (source.isValid()) {
        m_from->selectIndex(source);
    }
    const QModelIndex target = m_targets->mapFromSource(m_folders->mailboxItemIndex(rule.to()));
    if (target.isValid()) {
        m_to->selectIndex(target);
    } else {
        // Only the first child of the local root is tried. If there is none, or the proxy hides
        // it, the target picker keeps its current choice.
        const QModelIndex root = m_folders->mailboxItemIndex(BaseMailboxItem::localMailboxName());
        if (root.isValid() && m_folders->rowCount(root) > 0) {
            const QModelIndex first = m_targets->mapFromSource(m_folders->index(0, 0, root));
            if (first.isValid()) {
                m_to->selectIndex(first);
            }
        }
    }
    // The limit is applied while the value is still unsigned, as a huge one could turn negative as
    // an int. An interval of 1200 shows as 999, and 0 is raised to 1 by the spin box's range.
    m_interval->setValue(int(qMin(rule.interval(), 999u)));
    m_subfolders->setChecked(rule.subfolders());
}

MailboxArchivationSettings ArchivingRuleWidget::rule() const
{
    const BaseMailboxItem* from = chosenFolder(m_from);
    const BaseMailboxItem* to = chosenFolder(m_to);
    // Half a rule is not passed on: with a source but no target, the age and the flag are dropped
    // too.
    if (!from || !to) {
        return {};
    }
    return { from->fullName(), to->fullName(), unsigned(m_interval->value()), m_subfolders->isChecked() };
}

void ArchivingRuleWidget::changeEvent(QEvent* event)
{
    // Qt passes a language change on to child widgets, so each row renews its own texts without
    // help from the tab.
    if (event->type() == QEvent::LanguageChange) {
        m_days->setText(tr("days"));
        m_subfolders->setText(tr("Subfolders"));
    }
    QWidget::changeEvent(event);
}
