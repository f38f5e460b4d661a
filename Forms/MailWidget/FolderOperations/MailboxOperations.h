#pragma once

#include "FolderTree/FolderTreeActions.h"
#include "Mail/EMail.h"
#include "Transactions/MessageStore.h"
#include "Types/Mail/Mailbox.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVector>

#include <functional>
#include <optional>

class BaseMailboxItem;
class ExpandedFoldersSettings;
class MailManager;
class MailboxItem;
class MailboxItemDelegate;
class QAbstractItemModel;
class QAction;
class QFontIconLabel;
class QItemSelectionModel;
class QLabel;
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

/// The folder side of the mail page: the folder tree's context menus and the rules that
/// show and enable their entries, the folder actions (create, rename, delete, mark read,
/// purge, empty, unsubscribe), the quota line, and moving whole folders between the server
/// and the local archive. The page owns one, hands it its folder tree, its row delegate,
/// its message selection, its quota labels and the message mover of its e-mail menu, and
/// the operations act on the current account.
class MailboxOperations : public FolderTreeActions
{
    Q_OBJECT

public:
    enum Entry {
        NewMailbox,
        RenameMailbox,
        ShareMailbox,
        Unsubscribe,
        MoveFolder, ///< the "Move folder" sub-menu entry
        MoveInsideServer,
        ArchiveToLocal,
        ReadAll,
        Purge,
        Empty,
        DeleteMailbox,
    };
    /// Moves (true) or copies messages into the server folder named; creates it first when needed.
    using EmailMover = std::function<void(
        const QVector<QSharedPointer<Kestrune::Mail::EMail>>& emails, const QString& target, bool move)>;

    /// @p page parents the menus and dialogs; the folder menu's shortcuts are bound on it.
    explicit MailboxOperations(QWidget* page);
    ~MailboxOperations() override;

    /// The account acted on; the current account when none is set.
    void setAgent(Kestrune::Environment::XIMSSAgent* agent);
    Kestrune::Environment::XIMSSAgent* agent() const;
    MailManager* mailManager() const;

    void setDelegate(MailboxItemDelegate* delegate);
    void setMessageSelection(QItemSelectionModel* selection);
    void setQuotaLabels(QFontIconLabel* icon, QLabel* text);
    void setEmailMover(EmailMover mover) { m_mover = std::move(mover); }
    /// Follows folder renames and removals of every account in @p settings.
    void initExpandConnects(ExpandedFoldersSettings* settings);
    /// How long a transfer waits for a server folder it asked for (default 30 s).
    void setFolderWaitTimeout(int milliseconds) { m_folderWaitTimeout = milliseconds; }

    LibUi::PopupMenu* folderMenu() const { return m_menu; }
    QAction* action(Entry entry) const;

    BaseMailboxItem* selectedItem() const;
    MailboxItem* selectedMailboxItem() const;

    LibUi::PopupMenu* createSharedRootContextMenu();
    LibUi::PopupMenu* createLocalRootContextMenu();
    LibUi::PopupMenu* createEmptyMailboxTreeContextMenu();

    /// The transfer list of @p item: it and every folder below it, parents first.
    static QList<BaseMailboxItem*> transferList(BaseMailboxItem* item);

    /// Calls @p then once the server folder @p name exists: at once when it does, else after
    /// asking for it and seeing it added, on this object's thread. Gives up (and calls
    /// nothing) after the time-out or when this object goes.
    void whenServerFolderExists(const QString& name, std::function<void()> then);

public Q_SLOTS:
    void onCheckMailboxContextMenu(const QModelIndex& current, const QModelIndex& previous);
    void onMailboxContextMenu(const QPoint& point);
    void onMailboxCreate();
    void onMailboxRename();
    void onMailboxRemove();
    void onMailboxRemoveLocal();
    void onMailboxUnsubscribe();
    void onMailboxUnsubAll();
    void onMailboxUpdateSub();
    void onMailboxSubscribe();
    void onMailboxImportPst();
    void onMailboxReadAll();
    void onMailboxExpunge();
    void onMailboxClear();
    void onMailboxShare();
    void onRequestedFreeSpace(const MessageStore& store);
    /// Writes the quota line anew in the current language (after a language switch).
    void retranslateQuota();

    void onMailboxMoveServerToServer();
    void onMailboxMoveServerToLocal();
    void onMailboxMoveLocalToServer();
    void onMailboxMoveLocalToLocal();
    void onMailboxCopyLocalToServer();

Q_SIGNALS:
    /// A folder transfer into the local archive ended; @p ok false when anything was kept
    /// back on the server.
    void archiveFinished(bool ok, const QString& message);

protected:
    void treeContextMenuRequested(const QPoint& pos) override { onMailboxContextMenu(pos); }
    void treeCurrentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        onCheckMailboxContextMenu(current, previous);
    }
    /// Runs the folder picker for the folder @p fullName; false when it is cancelled.
    virtual bool pickTarget(const QString& fullName, bool localPage, QString* target, bool* remote);
    /// The index of the clicked button of a confirmation (0 the first).
    virtual int confirm(
        const QString& title, const QString& text, const QStringList& buttons, int defaultButton, int escapeButton);

private:
    void init_MailboxContextMenu();
    void disableSharedFolderAction(const MailboxItem* item);
    void setAllEntries(bool on);
    void runFolderDialog(bool rename);
    void moveServerMailboxWithSelectionFolder(bool localPage);
    void moveLocalMailboxWithSelectionFolder(bool localPage, bool move);

    QWidget* m_page = nullptr;
    QPointer<MailboxItemDelegate> m_delegate;
    QPointer<QItemSelectionModel> m_messageSelection;
    QPointer<QFontIconLabel> m_quotaIcon;
    QPointer<QLabel> m_quotaText;
    /// The figures the quota line shows; none before the first.
    std::optional<MessageStore> m_quota;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    EmailMover m_mover;
    int m_folderWaitTimeout = 30000;
    LibUi::PopupMenu* m_menu = nullptr;
    QVector<QAction*> m_actions;
};
