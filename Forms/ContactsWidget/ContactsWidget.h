#pragma once

// The contacts page of the main window: the tree of contact folders, the list or table of the
// chosen folder's contacts with a status line, and a viewport with the chosen contact's card
// or an editor. It always works on the current account and rebuilds its models when that
// changes.

#include "Forms/ContactsWidget/CardEditForm.h"
#include "ModuleWidget.h"

#include "Types/Agent/AgentModules.h"
#include "Types/Contacts/Peer.h"
#include "Types/Contacts/UniquePeer.h"
#include "Types/Mail/Mailbox.h"

#include <QtCore/QSharedPointer>

namespace LibUi {
class TranslatedTexts;
}

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace LibUi {
class ToolbarButton;
}
class CardViewForm;
class ConcatenateContactsPeerModel;
class ContactFolderActions;
class ContactFolderItem;
class ContactsFolderModel;
class ContactsFolderProxyModel;
class ContactsManager;
class ContactsPeerProxyModel;
class ContactsSearchWidget;
class DirectoryPeerEditForm;
class DomainBook;
class ExpandedFoldersSettings;
class GroupEditForm;
class GroupViewForm;
class QItemSelection;
class QItemSelectionModel;
class LoadingWidget;
class QLabel;
class QListView;
class QMenu;
class QAction;
class QSplitter;
class ToolbarOverflow;
class QStackedWidget;
class QTableView;
class QToolButton;
class QTreeView;
class VCardHandlerImpl;

class ContactsWidget : public ModuleWidget
{
    Q_OBJECT

public:
    explicit ContactsWidget(QWidget* parent = nullptr);
    ~ContactsWidget() override;

    ContactFolderItem* selectedFolderItem() const;
    QSharedPointer<Peer> selectedPeerItem() const;
    QList<QSharedPointer<Peer>> selectedPeerItems() const;

    /// The file name proposed for exporting @p peer: its display name made one safe file
    /// name, with ".vcf".
    static QString exportFileName(const Peer& peer);
    /// Writes the selected contact to @p path; false without one or when it cannot be written.
    bool exportVcfTo(const QString& path);
    /// Opens the card of @p path in the editor for the selected address book.
    bool importVcfFrom(const QString& path);

    QTreeView* folderTree() const { return m_folders; }
    QListView* contactList() const { return m_list; }
    QTableView* contactTable() const { return m_table; }
    QStackedWidget* viewport() const { return m_viewport; }
    CardViewForm* cardView() const { return m_cardView; }
    CardEditForm* cardEdit() const { return m_cardEdit; }
    GroupViewForm* groupView() const { return m_groupView; }
    GroupEditForm* groupEdit() const { return m_groupEdit; }

Q_SIGNALS:
    /// A phone number of a card was clicked: the main window hands it to the calls module,
    /// which asks before it calls.
    void callNumber(const QString& number);

public:
    QLabel* statusLabel() const { return m_status; }
    QSplitter* splitter() const { return m_splitter; }
    ContactsSearchWidget* searchWidget() const { return m_search; }
    ConcatenateContactsPeerModel* contactModel() const { return m_contactModel; }
    /// A button of the toolbar, by its object name.
    LibUi::ToolbarButton* button(const QString& objectName) const;
    /// A button of the folder pane's bar ("btnFolderCreate", "btnFolderSubscribe").
    QToolButton* folderButton(const QString& objectName) const;
    ContactFolderActions* folderActions() const { return m_folderActions; }
    /// The contact menu prepared for the current selection (what onPeersContextMenu() pops
    /// up); null without a selected row.
    QMenu* preparePeerMenu();
    QMenu* peerMenu() const { return m_peerMenu; }

    /// Binds the page to @p agent's account (null: none); the current account's change
    /// binds it to the new current account.
    void bindAgent(Kestrune::Environment::XIMSSAgent* agent);

    /// The modal card editor on @p contact (an empty card for null or a record that is no
    /// card); true when the user accepted it. Storing the card is the caller's. What other
    /// modules' contact actions open (ContactActions::editContact).
    static bool editContactModal(const QSharedPointer<Peer>& contact, QWidget* parent);

public Q_SLOTS:
    void onAgentChanged();
    void onViewModeChanged(int id);
    void onCollapseView(bool checked);
    void onSearchTextChanged(const QString& text);
    void onFolderChanged(const QModelIndex& current, const QModelIndex& previous);
    void onFolderStateChanged(const QString& name);
    void onRefreshClicked();
    /// A new mail to the selected contacts (a group's members with an address) in the mail
    /// module's composer.
    void onEmailClicked();
    /// A chat with the one selected record (ContactActions::startChat).
    void onChatClicked();
    /// An audio or a video call to the one selected record (ContactActions::startCall).
    void onCallClicked(bool video);
    void updateFolderStatusBar();
    void onContactSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void checkContactsPlaceholder();
    void onContactEdit();
    void onContactEditSave();
    void onContactEditCancel();
    void createContactClicked();
    void createContactGroup();
    void onGroupDelete();
    void onContactDoubleClickEdit();
    void onContactRemove();
    /// "Add as Contact" on a domain or directory card: a new card of the default address book
    /// made from that record, in the card editor.
    void onContactAdd();
    void onFriendAdd();
    void onFriendRemove();
    void onAddUpdateBuddyClicked();
    void onFriendUpdateGroup(QAction* action);
    void onPeersContextMenu();
    void importVcf();
    void exportVcf();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The page's own texts, kept in the interface language.
    LibUi::TranslatedTexts* m_texts = nullptr;
    /// Chat and calls are offered by the account's modules.
    void applyModules(const AgentModules& modules);
    /// Chat, audio and video call enabled for one record of @p address (empty: none).
    void enablePeerActions(const QString& address);
    void applyTheme();
    void buildToolbar(QWidget* toolbar);
    void buildFolderToolbar(QWidget* folderFrame);
    void initExpandConnects();
    void showEditor(QWidget* editor);
    void showDefaultButtons();
    ContactsManager* contacts() const;
    DomainBook* domainBook() const;
    /// Information box titled "Maerlune" with OK.
    void inform(const QString& text);
    template <class Command>
    void run(const QSharedPointer<Peer>& peer);
    /// Writes a new or changed contact or group into @p folder with its queued save, and runs it.
    void storeAndSave(const QSharedPointer<UniquePeer>& record, const QSharedPointer<Kestrune::Mail::Mailbox>& folder);

    QSharedPointer<VCardHandlerImpl> m_vcardHandler;
    Kestrune::Environment::XIMSSAgent* m_agent = nullptr;
    QStackedWidget* m_toolbarPages = nullptr;
    ToolbarOverflow* m_toolbarOverflow = nullptr;
    ContactsSearchWidget* m_search = nullptr;
    QSplitter* m_splitter = nullptr;
    QSplitter* m_viewPortSplitter = nullptr;
    QTreeView* m_folders = nullptr;
    QStackedWidget* m_searchPages = nullptr;
    QWidget* m_contactsFrame = nullptr;
    LoadingWidget* m_loading = nullptr;
    QLabel* m_status = nullptr;
    QListView* m_list = nullptr;
    QTableView* m_table = nullptr;
    QStackedWidget* m_viewport = nullptr;
    QLabel* m_placeholder = nullptr;
    CardViewForm* m_cardView = nullptr;
    CardEditForm* m_cardEdit = nullptr;
    DirectoryPeerEditForm* m_directoryEdit = nullptr;
    GroupViewForm* m_groupView = nullptr;
    GroupEditForm* m_groupEdit = nullptr;
    LibUi::ToolbarButton* m_editSave = nullptr;
    ContactFolderActions* m_folderActions = nullptr;
    ExpandedFoldersSettings* m_expandedFolders = nullptr;
    QList<QObject*> m_persisted;
    QMenu* m_peerMenu = nullptr;
    QMenu* m_groupMenu = nullptr;
    QAction* m_newGroupAction = nullptr;

    // Owned by the page and replaced on every change of account.
    ConcatenateContactsPeerModel* m_contactModel = nullptr;
    ContactsPeerProxyModel* m_contactProxy = nullptr;
    ContactsFolderModel* m_folderModel = nullptr;
    ContactsFolderProxyModel* m_folderProxy = nullptr;
    QItemSelectionModel* m_contactSelection = nullptr;
    QList<QMetaObject::Connection> m_agentConnections;
};
