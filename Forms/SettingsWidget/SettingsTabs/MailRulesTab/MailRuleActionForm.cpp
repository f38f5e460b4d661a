/*
 * Shows one mail rule action as an editable row and turns the row back into an action. The
 * constructor fills the kinds and the folder tree from the current agent's mail manager, and
 * onActionChanged then shows the argument widget that suits the selected kind. action() relies on
 * that visibility to decide whether the argument comes from the text field or the tree. A stored
 * action that the row cannot represent is held in m_unlisted and returned unchanged until the kind
 * changes or a folder is picked.
 */
#include "Forms/SettingsWidget/SettingsTabs/MailRulesTab/MailRuleActionForm.h"

#include "Agent/AgentManager.h"
#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Forms/UtilityClasses/FolderRows/MailboxItemDelegate.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Mail/MailManager.h"
#include "Mail/MailboxItemModel.h"
#include "Mail/MailboxItemProxyModel.h"

#include <LibUi/ContextMenuWrappers.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTreeView>

// The form's child widgets, owned by the form through Qt parentage and not by this struct. proxy
// stays null when the agent has no mail manager, so it must be tested before use.
struct MailRuleActionForm::Ui
{
    QHBoxLayout* horizontalLayout = nullptr;
    QComboBox* cbAction = nullptr;
    TreeComboBox* cbFolderTree = nullptr;
    QLineEdit* leValue = nullptr;
    QFontIconButton* btnActionDelete = nullptr;
    MailboxItemProxyModel* proxy = nullptr;

    void setupUi(QWidget* form)
    {
        form->setObjectName(QStringLiteral("MailRuleActionForm"));
        form->resize(428, 55);
        form->setWindowTitle(QCoreApplication::translate("MailRuleActionForm", "Form"));
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        cbAction = new QComboBox(form);
        cbAction->setObjectName(QStringLiteral("cbAction"));
        horizontalLayout->addWidget(cbAction);
        cbFolderTree = new TreeComboBox(form);
        cbFolderTree->setObjectName(QStringLiteral("cbFolderTree"));
        cbFolderTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cbFolderTree->setMinimumWidth(150);
        horizontalLayout->addWidget(cbFolderTree);
        leValue = new QLineEdit(form);
        leValue->setObjectName(QStringLiteral("leValue"));
        leValue->setMinimumWidth(150);
        horizontalLayout->addWidget(leValue);
        btnActionDelete = new QFontIconButton(form);
        btnActionDelete->setObjectName(QStringLiteral("btnActionDelete"));
        btnActionDelete->setIconSize(QSize(20, 20));
        horizontalLayout->addWidget(btnActionDelete);
    }
};

namespace {

// Gives null for an invalid index and for a row whose data holds no mailbox item, so callers have
// to test the result.
BaseMailboxItem* itemAt(const QModelIndex& index)
{
    return index.isValid() ? index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>() : nullptr;
}

/// The proxy index of the folder of that full name, searched through the whole tree.
QModelIndex folderIndex(const QAbstractItemModel* model, const QString& fullName, const QModelIndex& parent = {})
{
    // Depth first: a folder is compared before its children, and the first match ends the search.
    // The recursion stops at rows without children.
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        const BaseMailboxItem* item = itemAt(index);
        if (item && item->fullName() == fullName) {
            return index;
        }
        // A row without an item cannot match, but its children are still searched.
        const QModelIndex inside = folderIndex(model, fullName, index);
        if (inside.isValid()) {
            return inside;
        }
    }
    return {};
}

} // namespace

// Leaves a usable row even without a mail manager: the kind box is then empty and the folder tree
// has no model from here.
MailRuleActionForm::MailRuleActionForm(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
    , m_delegate(std::make_unique<MailboxItemDelegate>())
{
    ui->setupUi(this);
    ui->btnActionDelete->setIcon(LibFontAwesome::Glyph(0xF056));
    // Replaces the name given in setupUi, so a lookup of this child by "leValue" no longer finds
    // it.
    ui->leValue->setObjectName(QStringLiteral("boxedInput"));
    auto* agent = AgentManager::instance()->getCurrentAgent();
    const MailManager* mail = MailManager::of(agent);
    if (mail) {
        // The translated name is only displayed; the rule name goes into the item data, which
        // findData and action() use.
        for (const MailRuleActionInfo& info : MailRuleActionInfo::allMailRuleActionInfosBy(mail->rulesAllowed())) {
            ui->cbAction->addItem(info.displayName(), info.name());
        }
        auto* model = MailboxItemModel::createMailboxItemModel(agent, false, this);
        ui->proxy = new MailboxItemProxyModel(this);
        ui->proxy->setSourceModel(model);
        ui->proxy->setInclusionFilter(
            BaseMailboxItemProxyModel::InclusionFilter(BaseMailboxItemProxyModel::ServerFolders
                | BaseMailboxItemProxyModel::SharedFolders | BaseMailboxItemProxyModel::SharedInsert));
        ui->proxy->sort(0, Qt::DescendingOrder);
        ui->cbFolderTree->setModel(ui->proxy);
        // A view does not take ownership of its delegate, so m_delegate has to outlive this use;
        // the destructor detaches it.
        ui->cbFolderTree->treeView()->setItemDelegate(m_delegate.get());
        ui->cbFolderTree->expandAll();
    }
    // Connected after the box is filled, so adding the first kind does not trigger it; the call at
    // the end of the constructor sets the initial state. A change of kind drops the kept action
    // first, or action() would go on returning the old one.
    connect(ui->cbAction, qOverload<int>(&QComboBox::currentIndexChanged), this, [this]() {
        m_unlisted.reset();
        onActionChanged();
    });
    // activated is emitted for a user's choice only, so selecting a folder from code does not drop
    // the kept action.
    connect(ui->cbFolderTree, qOverload<int>(&QComboBox::activated), this, [this]() { m_unlisted.reset(); });
    connect(ui->btnActionDelete, &QAbstractButton::clicked, this, &MailRuleActionForm::actionDeleted);
    LibUi::WrapAsPopupMenu(*ui->leValue);
    onActionChanged();
}

// Delegates first, so the kinds and the folder tree are ready before the stored action is looked
// up in them.
MailRuleActionForm::MailRuleActionForm(const MailRuleAction& action, QWidget* parent)
    : MailRuleActionForm(parent)
{
    bool folderFound = true;
    switch (action.info().valueType()) {
    case MailRuleActionInfo::ValueType::Text:
        ui->leValue->setText(action.text());
        break;
    case MailRuleActionInfo::ValueType::Mailbox:
        // A text variable names no folder in the tree, so it is shown in the text field.
        if (MailRuleAction::isTextVariable(action.text())) {
            ui->leValue->setText(action.text());
        } else if (ui->proxy) {
            // The search runs on the proxy because the combo box shows the proxy, and selectIndex
            // needs an index of that model. A folder that is filtered out counts as not found.
            const QModelIndex index = folderIndex(ui->proxy, action.text());
            folderFound = index.isValid();
            if (folderFound) {
                ui->cbFolderTree->selectIndex(index);
            }
        }
        break;
    case MailRuleActionInfo::ValueType::Empty:
        break;
    }
    const int kind = ui->cbAction->findData(action.name());
    {
        // Keeps the kind handler quiet, since it would call onActionChanged with an empty action;
        // the explicit call below passes the real one.
        const QSignalBlocker blocker(ui->cbAction);
        if (kind >= 0) {
            ui->cbAction->setCurrentIndex(kind);
        } else if (!action.name().isEmpty()) {
            // A kind this account is not offered, or one this client does not know: the row
            // shows it by its name (and its argument, read-only) instead of the first kind.
            const QString known = action.info().displayName();
            ui->cbAction->addItem(known.isEmpty() ? action.name() : known, action.name());
            ui->cbAction->setCurrentIndex(ui->cbAction->count() - 1);
        }
    }
    // Has to follow the selection of the kind, which it reads from the box, and precede the
    // read-only setting below, which it would clear.
    onActionChanged(action);
    // Without a mail manager folderFound stays true, but the kind box is empty, so kind is -1 and
    // the action is still kept.
    if (kind < 0 || !folderFound) {
        m_unlisted = std::make_unique<MailRuleAction>(action);
    }
    // Applies only to a kind without a known info; one that is known but not offered keeps the
    // widgets onActionChanged chose.
    if (kind < 0 && action.info().name().isEmpty()) {
        ui->leValue->setText(action.text());
        ui->leValue->setVisible(!action.text().isEmpty());
        ui->leValue->setReadOnly(true);
    }
}

// Members are destroyed before the QWidget base deletes the child widgets, so without this the
// view would briefly hold a pointer to a deleted delegate.
MailRuleActionForm::~MailRuleActionForm()
{
    // The folder list's view paints with the delegate: it goes first.
    ui->cbFolderTree->treeView()->setItemDelegate(nullptr);
}

// Takes the kind from the box and uses the argument only to tell a text variable from a folder. It
// changes no text, so a value set earlier survives.
void MailRuleActionForm::onActionChanged(const MailRuleAction& action)
{
    const MailRuleActionInfo info = MailRuleActionInfo::mailRuleActionInfoBy(ui->cbAction->currentData().toString());
    const MailRuleActionInfo::ValueType type = info.valueType();
    ui->leValue->setReadOnly(false);
    QSizePolicy policy = ui->leValue->sizePolicy();
    // With no argument widget shown, the hidden field keeps its space and the delete button stays
    // in place. For a folder kind the tree fills the row, so the space is given up.
    policy.setRetainSizeWhenHidden(type == MailRuleActionInfo::ValueType::Empty);
    ui->leValue->setSizePolicy(policy);
    switch (type) {
    case MailRuleActionInfo::ValueType::Text:
        ui->leValue->show();
        ui->cbFolderTree->hide();
        break;
    case MailRuleActionInfo::ValueType::Mailbox: {
        const bool variable = MailRuleAction::isTextVariable(action.text());
        ui->leValue->setVisible(variable);
        ui->cbFolderTree->setVisible(!variable);
        break;
    }
    case MailRuleActionInfo::ValueType::Empty:
        ui->leValue->hide();
        ui->cbFolderTree->hide();
        break;
    }
}

MailRuleAction MailRuleActionForm::action() const
{
    if (m_unlisted) {
        return *m_unlisted;
    }
    const QString name = ui->cbAction->currentData().toString();
    const MailRuleActionInfo info = MailRuleActionInfo::mailRuleActionInfoBy(name);
    switch (info.valueType()) {
    case MailRuleActionInfo::ValueType::Text:
        return MailRuleAction(name, ui->leValue->text());
    case MailRuleActionInfo::ValueType::Mailbox: {
        // isHidden tells whether the widget itself was hidden; isVisible would also be false while
        // the form is not yet on screen, and a variable would be lost.
        if (!ui->leValue->isHidden()) {
            return MailRuleAction(name, ui->leValue->text());
        }
        // With no folder selected the action gets an empty argument.
        const BaseMailboxItem* folder
            = ui->cbFolderTree->isHidden() ? nullptr : itemAt(ui->cbFolderTree->selectedIndex());
        return MailRuleAction(name, folder ? folder->fullName() : QString());
    }
    case MailRuleActionInfo::ValueType::Empty:
        break;
    }
    return MailRuleAction(name);
}

QComboBox* MailRuleActionForm::actionBox() const
{
    return ui->cbAction;
}

TreeComboBox* MailRuleActionForm::folderBox() const
{
    return ui->cbFolderTree;
}

QLineEdit* MailRuleActionForm::valueEdit() const
{
    return ui->leValue;
}

// A click is already passed on as actionDeleted; the form does not remove itself, which is left to
// the receiver.
QFontIconButton* MailRuleActionForm::deleteButton() const
{
    return ui->btnActionDelete;
}
