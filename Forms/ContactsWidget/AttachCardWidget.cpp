/*
 * Lets the user pick contacts from a folder tree and a searchable list, then accept or cancel. A
 * folder change or a search sets a filter on the peer model and runs select() again, which can
 * replace the rows. The picks therefore live in m_picked, keyed by address, and the highlighting
 * in the list is only a copy of it. toggleIndex() changes both, while restoreSelection() rebuilds
 * the highlighting from m_picked whenever the model reports new or changed rows.
 */
#include "Forms/ContactsWidget/AttachCardWidget.h"

#include "Forms/ContactsWidget/ContactFolderItemDelegate.h"
#include "Forms/ContactsWidget/ContactPeerItemDelegate.h"
#include "Forms/ContactsWidget/ContactsStyle.h"

#include "Contacts/Models/ContactsFolderModel.h"
#include "Contacts/Models/ContactsPeerModel.h"
#include "Forms/UtilityClasses/VisibleRowsWatcher.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace {
// These numbers must agree with the roles the contact models answer to: data() for a role a model
// does not know commonly gives an invalid value, which reads here as an empty address or a null
// pointer.
constexpr int FolderItemRole = Qt::UserRole + 1;
constexpr int PeerRole = Qt::UserRole + 2;
constexpr int AddressRole = Qt::UserRole + 4;
} // namespace

AttachCardWidget::AttachCardWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AttachVCardWidget"));
    setWindowTitle(QStringLiteral("Maerlune"));
    setStyleSheet(ContactsStyle::styleSheet());
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* header = new QHBoxLayout;
    header->setSpacing(40);
    auto* title = new QLabel(tr("Select Contacts"), this);
    title->setObjectName(QStringLiteral("labelAttachFiles"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchWidget"));
    m_search->setPlaceholderText(tr("Search"));
    header->addWidget(title);
    header->addWidget(m_search, 1);
    layout->addLayout(header);

    auto* panes = new QHBoxLayout;
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("treeView"));
    m_tree->setMaximumWidth(240);
    m_tree->setHeaderHidden(true);
    m_tree->setItemDelegate(new ContactFolderItemDelegate(m_tree));
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setItemDelegate(new ContactPeerItemDelegate(m_list));
    panes->addWidget(m_tree);
    panes->addWidget(m_list, 1);
    layout->addLayout(panes, 1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(16);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("labelSelected"));
    m_attach = new QPushButton(tr("Attach"), this);
    m_attach->setObjectName(QStringLiteral("btnAttach"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    footer->addWidget(m_count);
    footer->addStretch();
    footer->addWidget(m_attach);
    footer->addWidget(cancel);
    layout->addLayout(footer);
    connect(m_attach, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_search, &QLineEdit::textChanged, this, &AttachCardWidget::onSearchTextChanged);

    m_model = ContactsPeerModel::createContactsPeerModel(agent, this);
    m_list->setModel(m_model);
    VisibleRowsWatcher::watch(m_list);
    connect(m_model, &ContactsPeerModel::selectFinished, this, &AttachCardWidget::restoreSelection);
    // Rows come in pages after the count: each page marks its picked rows as it arrives.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &AttachCardWidget::restoreSelection);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &AttachCardWidget::restoreSelection);
    // A click toggles its row; the view's own selection rules are not used.
    connect(m_list, &QListView::clicked, this, &AttachCardWidget::toggleIndex);
    m_list->installEventFilter(this);

    m_folders = new ContactsFolderProxyModel(this);
    m_folders->setSourceModel(ContactsFolderModel::createContactsFolderModel(agent, false, this));
    m_folders->sort(0, Qt::DescendingOrder);
    m_tree->setModel(m_folders);
    m_tree->expandAll();
    // Connected after setModel(), because setModel() gives the view a new selection model and a
    // connection to the earlier one would not see folder changes.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &AttachCardWidget::onFolderSelectionChanged);
    // The invalid index picks nothing; the call only sets the first count text and disables the
    // Attach button.
    selectIndex(QModelIndex(), false);
}

// An entry that is not a ContactFolderItem leaves the filter and the list as they are.
void AttachCardWidget::onFolderSelectionChanged(const QModelIndex& index)
{
    auto* item = index.isValid()
        ? dynamic_cast<ContactFolderItem*>(index.data(FolderItemRole).value<BaseMailboxItem*>())
        : nullptr;
    if (!item)
        return;
    // The filter has to be set before select(), which fetches by it.
    m_model->setFilterFolder(item->mailbox());
    m_model->select();
}

void AttachCardWidget::onSearchTextChanged(const QString& text)
{
    m_model->setFindString(text, false);
    m_model->select();
}

void AttachCardWidget::toggleIndex(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != m_model)
        return;
    // Asks m_picked and not the view, because in MultiSelection mode the view has already flipped
    // the row on the mouse press, before clicked() arrives.
    const bool picked = m_picked.contains(index.data(AddressRole).toString());
    m_list->selectionModel()->select(index, picked ? QItemSelectionModel::Deselect : QItemSelectionModel::Select);
    selectIndex(index, !picked);
}

// Updates m_picked for one row, then the count and the button, which are refreshed for an invalid
// index too. The highlighting is left to the caller.
void AttachCardWidget::selectIndex(const QModelIndex& index, bool select)
{
    if (index.isValid()) {
        const QString address = index.data(AddressRole).toString();
        if (select) {
            // A row without a peer is not added, so a pick made here holds a non-null peer.
            if (const auto peer = index.data(PeerRole).value<QSharedPointer<Peer>>())
                m_picked.insert(address, peer);
        } else {
            m_picked.remove(address);
        }
    }
    m_count->setText(tr("Selected: %1").arg(m_picked.size()));
    m_attach->setEnabled(!m_picked.isEmpty());
}

// Picks that the present filter hides stay in m_picked and keep counting; they are highlighted
// again once their rows return.
void AttachCardWidget::restoreSelection()
{
    QItemSelectionModel* selection = m_list->selectionModel();
    // Clears only the highlighting. Nothing here writes to m_picked, so repeated runs while pages
    // arrive lose no pick.
    selection->clearSelection();
    // Exactly the picked addresses: "ann@example.test" does not select "ann@example.test.org".
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        if (m_picked.contains(index.data(AddressRole).toString()))
            selection->select(index, QItemSelectionModel::Select);
    }
}
