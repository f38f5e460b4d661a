#pragma once

// What a person does with the folders of the contacts page's tree.

#include "FolderTree/FolderTreeActions.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtWidgets/QStyledItemDelegate>

#include <memory>

enum class DialogMode;
class AddressBook;
class BaseMailboxItem;
class ContactFolderItem;
class ContactsManager;
class QAction;
class QModelIndex;
class QPoint;
class QTreeView;
class QWidget;
class SubscribeWidget;

namespace LibUi {
class PopupMenu;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The folder tree's context menus with the rules that show and enable their entries, and the
/// folder commands of the address books: create, rename, delete, share (the access-rights
/// dialog), unsubscribe from one folder or from all of a user's, modify a subscription, and
/// subscribe to another user's folders.
///
/// Only personal address books carry the folder menu; a shared one offers what its rights
/// allow (the owner's account rights decide about deleting a top-level folder of his). The
/// server still judges each request: its refusals reach the account's error notice through
/// the address books. Folder names are shown as text, never as markup. The page owns one,
/// hands it its tree and delegate and binds it to the page's account. GUI thread only.
class ContactFolderActions : public FolderTreeActions
{
    Q_OBJECT

public:
    enum Entry { Create, Rename, Share, Unsubscribe, Delete };

    /// @p page parents the menus, boxes and dialogs; the menu's key sequences work inside it.
    explicit ContactFolderActions(QWidget& page);
    ~ContactFolderActions() override;

    void setDelegate(QStyledItemDelegate* delegate) { m_delegate = delegate; }
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);

    LibUi::PopupMenu* contextMenu() const { return m_menu; }
    QAction* action(Entry entry) const { return m_actions.value(int(entry)); }
    /// The menu of the tree's empty area ("Create Folder"); the caller owns it while it runs.
    std::unique_ptr<LibUi::PopupMenu> createEmptyMailboxTreeContextMenu();
    /// The menu of the root of another user's folders; the caller owns it.
    std::unique_ptr<LibUi::PopupMenu> createSharedRootTreeContextMenu();

    /// The item of the tree's current index; null without one.
    BaseMailboxItem* selectedBaseMailboxItem() const;

public Q_SLOTS:
    void onFolderContextMenu(const QPoint& pos);
    void onCheckFolderContextMenu(const QModelIndex& current, const QModelIndex& previous);
    void createFolderClicked();
    void renameFolderClicked();
    void actionRemoveFolder();
    void onShareClicked();
    void onFolderUnsub();
    void onFolderUnsubAll();
    void onFolderUpdateSub();
    /// The subscription panel beside the clicked button (a QToolButton only).
    void subscribeFolderClicked();

protected:
    void treeContextMenuRequested(const QPoint& pos) override { onFolderContextMenu(pos); }
    void treeCurrentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        onCheckFolderContextMenu(current, previous);
    }

private:
    void initFolderContextMenu();
    void disableSharedFolderActions(const ContactFolderItem* item);
    void createRenameFolderHelper(DialogMode mode);
    /// The tree's current item as a contact folder (null and a warning without a current index).
    ContactFolderItem* selectedFolderItem() const;
    ContactsManager* manager() const;
    AddressBook* books() const;
    void inform(const QString& text);

    QWidget& m_page;
    QPointer<QStyledItemDelegate> m_delegate;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    LibUi::PopupMenu* m_menu = nullptr;
    QVector<QAction*> m_actions;
    QVector<QAction*> m_separators;
};
