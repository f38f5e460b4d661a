/*
 * Asks for the name of a mailbox to create or rename and issues the request itself. The typed text
 * is only the last part of the name; newName() joins it to the path of the chosen parent or of the
 * item being renamed. Both the state of the OK button and save() go through newName(), so what is
 * checked is also what is sent. The name's prefix then decides between local storage and the
 * folder manager, and the final name is stored before the dialog is accepted.
 */
#include "FolderDialog/MailboxCreateRenameDialog.h"

#include "Folders/BaseMailboxItem.h"
#include "Folders/BaseMailboxItemModel.h"
#include "Folders/IFolderManager.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerTreeSelectorWidget.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Gives null for an invalid index and for one that carries no mailbox item, so callers have one
// case to test.
BaseMailboxItem* itemAt(const QModelIndex& index)
{
    return index.isValid() ? index.data(BaseMailboxItemModel::MailboxItemRole).value<BaseMailboxItem*>() : nullptr;
}

} // namespace

// Starts without a preselected folder: creation then falls back to the model's first row, while
// renaming finds no item to work on.
MailboxCreateRenameDialog::MailboxCreateRenameDialog(
    IFolderManager* manager, QAbstractItemModel* model, QStyledItemDelegate* delegate, DialogMode mode, QWidget* parent)
    : MailboxCreateRenameDialog(manager, model, delegate, QModelIndex(), mode, parent)
{
}

MailboxCreateRenameDialog::MailboxCreateRenameDialog(IFolderManager* manager, QAbstractItemModel* model,
    QStyledItemDelegate* delegate, const QModelIndex& index, DialogMode mode, QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_manager(manager)
    , m_model(model)
{
    // Comes first because it creates the widgets that everything below connects and fills.
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(m_name, &QLineEdit::textChanged, this, &MailboxCreateRenameDialog::checkButtoOkEnabled);
    connect(m_picker, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &MailboxCreateRenameDialog::checkButtoOkEnabled);
    // activated also fires when the user picks the entry that is already current, where
    // currentIndexChanged stays silent.
    connect(m_picker, qOverload<int>(&QComboBox::activated), this, &MailboxCreateRenameDialog::checkButtoOkEnabled);
    connect(m_ok, &QAbstractButton::clicked, this, &MailboxCreateRenameDialog::save);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    m_ok->setEnabled(false);

    m_item = itemAt(index);
    if (m_mode == DialogMode::Create) {
        if (model) {
            m_picker->setModel(model);
            if (delegate) {
                m_picker->treeView()->setItemDelegate(delegate);
            }
            m_picker->expandAll();
            m_picker->selectIndex(index.isValid() ? index : model->index(0, 0));
        }
        setWindowTitle(tr("Creating new Mailbox"));
    } else if (m_item) {
        hideParentPicker();
        m_name->setText(m_item->displayName());
        // Has to follow hideParentPicker(), which collapses the spacer to zero; this restores a
        // small gap above the buttons.
        m_spacer->changeSize(20, 10);
        setWindowTitle(tr("Renaming %1 mailbox").arg(m_item->displayName()));
    } else {
        // With no item newName() stays empty, so the OK button remains disabled and the dialog can
        // only be cancelled.
        qCritical().noquote() << QStringLiteral("Get mailbox failed!");
    }
    if (model) {
        // The folder list may fill or empty while the dialog is open; these keep the parent
        // picker's enabled state in step.
        connect(model, &QAbstractItemModel::rowsInserted, this, &MailboxCreateRenameDialog::checkIfModelHasItems);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &MailboxCreateRenameDialog::checkIfModelHasItems);
        connect(model, &QAbstractItemModel::modelReset, this, &MailboxCreateRenameDialog::checkIfModelHasItems);
    }
    checkIfModelHasItems();
    checkButtoOkEnabled();
    adjustSize();
    // The size is frozen only now, after the picker may have been hidden, so the rename form comes
    // out shorter.
    setFixedSize(size());
}

MailboxCreateRenameDialog::~MailboxCreateRenameDialog() = default;

void MailboxCreateRenameDialog::buildForm()
{
    setObjectName(QStringLiteral("MailboxCreateRenameDialog"));
    setWindowTitle(tr("Renaming Mailbox"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    resize(400, 176);
    setMinimumWidth(400);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(4);
    layout->setContentsMargins(16, 16, 16, 16);

    m_nameLabel = new QLabel(tr("Name"), this);
    m_nameLabel->setObjectName(QStringLiteral("inputName"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("boxedInput"));
    m_name->setMinimumHeight(32);
    LibUi::WrapAsPopupMenu(*m_name);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_name);

    // Stays empty until addAdditionalWidget() puts something between the name and the parent
    // picker.
    m_additional = new QVBoxLayout;
    m_additional->setObjectName(QStringLiteral("AdditionalWidgetsLayout"));
    layout->addLayout(m_additional);

    m_parentLabel = new QLabel(tr("Parent Mailbox"), this);
    m_parentLabel->setObjectName(QStringLiteral("inputName"));
    m_picker = new TreeComboBox(this);
    m_picker->setObjectName(QStringLiteral("inputValue"));
    m_picker->setMinimumHeight(32);
    layout->addSpacing(8);
    layout->addWidget(m_parentLabel);
    layout->addWidget(m_picker);

    // The layout owns the spacer; the pointer is kept so that its height can be changed later.
    m_spacer = new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout->addItem(m_spacer);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layoutButtons"));
    buttons->addStretch(1);
    m_ok = new PrimaryButton(this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setText(tr("Ok"));
    m_ok->setMinimumSize(64, 28);
    m_cancel = new MainButton(this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setText(tr("Cancel"));
    m_cancel->setMinimumSize(64, 28);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
}

// Dropping both separators keeps the typed text to a single level: "a/b" becomes "ab". Trimming
// comes last so that blanks next to a removed separator go too: "/ Work" becomes "Work".
QString MailboxCreateRenameDialog::escapeName(const QString& text)
{
    QString name = text;
    name.remove(QLatin1Char('/'));
    name.remove(QLatin1Char('\\'));
    return name.trimmed();
}

// Parent "Work" and text "Old" give "Work/Old"; with no parent, or with the server's root entry
// selected, the result is just "Old".
QString MailboxCreateRenameDialog::getCreateNewName() const
{
    const QString escaped = escapeName(m_name->text());
    if (escaped.isEmpty()) {
        return QString();
    }
    const BaseMailboxItem* parent = itemAt(m_picker->selectedIndex());
    if (!parent || parent->fullName() == BaseMailboxItem::rootServerName()) {
        return escaped;
    }
    QString prefix = parent->fullName();
    // A parent name that already ends in a separator must not get a second one.
    if (!prefix.endsWith(QLatin1Char('/'))) {
        prefix += QLatin1Char('/');
    }
    return prefix + escaped;
}

// Swaps only the last part and keeps the path: "Work/Drafts" with the text "Old" becomes
// "Work/Old", since the last slash is at 4 and left(4) is "Work". A name without a slash is
// replaced whole.
QString MailboxCreateRenameDialog::getRenameNewName() const
{
    const QString escaped = escapeName(m_name->text());
    if (escaped.isEmpty() || !m_item) {
        return QString();
    }
    const QString name = m_item->fullName();
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? escaped : name.left(slash) + QLatin1Char('/') + escaped;
}

QString MailboxCreateRenameDialog::newName() const
{
    switch (m_mode) {
    case DialogMode::Create:
        return getCreateNewName();
    case DialogMode::Rename:
        return getRenameNewName();
    }
    return QString();
}

bool MailboxCreateRenameDialog::validateMailboxName() const
{
    const QString name = newName();
    // A blank name, or one made only of separators, names no folder.
    if (name.isEmpty()) {
        return false;
    }
    // The duplicate check needs the folder model itself, which may be passed in directly or behind
    // one sorting or filtering proxy.
    const BaseMailboxItemModel* tree = qobject_cast<const BaseMailboxItemModel*>(m_model.data());
    if (!tree) {
        if (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(m_model.data())) {
            tree = qobject_cast<const BaseMailboxItemModel*>(proxy->sourceModel());
        }
    }
    // Without a folder model any name that isn't empty passes. In rename mode a name left as it
    // was is refused while the model still lists it.
    return !tree || !tree->hasMailboxItem(name);
}

void MailboxCreateRenameDialog::checkButtoOkEnabled()
{
    m_ok->setEnabled(validateMailboxName());
}

// An empty or absent model disables the picker but not the name field, so a top-level mailbox can
// still be entered.
void MailboxCreateRenameDialog::checkIfModelHasItems()
{
    const bool hasItems = m_model && m_model->rowCount() > 0;
    m_parentLabel->setEnabled(hasItems);
    m_picker->setEnabled(hasItems);
}

void MailboxCreateRenameDialog::save()
{
    const QString name = newName();
    if (name.isEmpty()) {
        return;
    }
    // Tested on the full name, so for a new mailbox the chosen parent decides where it goes.
    const bool local = name.startsWith(BaseMailboxItem::localMailboxName());
    if (m_mode == DialogMode::Create) {
        if (local) {
            EmailLocalStorageSystem::instance()->createLocalMailbox(name);
        } else if (m_manager) {
            m_manager->createMailbox(name);
        } else {
            // Returning without accept() leaves the dialog open, because no request was made.
            return;
        }
    } else if (m_mode == DialogMode::Rename) {
        if (!m_item || !m_item->mailbox()) {
            return;
        }
        if (local) {
            EmailLocalStorageSystem::instance()->renameLocalMailbox(m_item->mailbox(), name);
        } else if (m_manager) {
            m_manager->renameMailbox(m_item->mailbox(), name);
        } else {
            return;
        }
    }
    // Stored before accept(), which ends the dialog and lets the caller read the result. Nothing
    // here waits for the outcome of the request.
    m_resultName = name;
    accept();
}

void MailboxCreateRenameDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The disabled OK button does not stop this key, so the name is checked again. The event
        // is accepted even for a refused name, which keeps Enter from reaching the base class.
        if (validateMailboxName()) {
            save();
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void MailboxCreateRenameDialog::addAdditionalWidget(QWidget* widget)
{
    LIB_ASSERT(widget, "widget");
    // Repeats the assertion's condition so that a null widget is also turned away where the
    // assertion does not stop the program.
    if (!widget) {
        return;
    }
    m_additional->addWidget(widget);
    // The fixed size set by the constructor would clamp the resize, so both limits are lifted
    // first and the dialog is then fixed again at its new size hint.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(0, 0);
    resize(sizeHint());
    setFixedSize(sizeHint());
}

void MailboxCreateRenameDialog::hideParentPicker()
{
    m_picker->hide();
    m_parentLabel->hide();
    m_spacer->changeSize(0, 0);
    // A layout does not notice a spacer's new size by itself; it has to be invalidated to compute
    // the geometry again.
    layout()->invalidate();
}
