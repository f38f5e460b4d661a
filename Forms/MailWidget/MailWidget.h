#pragma once

#include "EmbeddedModuleTargetMixin.h"
#include "Forms/ModulePages/ModuleWidget.h"
#include "Mail/Rules/MailRule.h"

#include <QtCore/QItemSelectionModel>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVector>
#include <QtGui/QKeySequence>

#include <functional>

class Ui_MailWidget;
class EmailMenu;
class MailTableModel;
class MailboxItemModel;
class MailboxItemProxyModel;
class MailsListItemDelegate;
class MailsCompactItemDelegate;
class BaseMailboxItem;
class HintFolderReader;
class HintDetailsSearch;
class ExpandedFoldersSettings;
class MailListFilter;
class MailboxItemDelegate;
class MailboxOperations;
class MailsTableItemSubjectDelegate;
class QActionGroup;
class QShortcut;
class QAction;
class MailViewForm;
class ReadingRoom;

namespace LibUi {
class PopupMenu;
}
namespace Kestrune::Mail {
class EMail;
}
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The mail module's page: the current account's folder tree, the message list of the
/// selected folder in one of four layouts, the reader pane and the tool bar. It follows
/// the current account by itself and reports the inbox's unseen count for the sidebar.
///
/// On every account change the page drops its connections to the old account, releases
/// its folder and message models and builds new ones. GUI thread only.
class MailWidget : public ModuleWidget, public EmbeddedModuleTargetMixin
{
    Q_OBJECT

public:
    /// The rule editor is to open for @p rule, made from a message ("Convert to rule").
    Q_SIGNAL void mailRuleRequested(QSharedPointer<MailRule> rule);

    enum MailLayoutMode : int { Columns = 0, Table = 1, List = 2, Compact = 3 };
    Q_ENUM(MailLayoutMode)

    explicit MailWidget(QWidget* parent = nullptr);
    ~MailWidget() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    int unreadCount() const override;
    /// The unseen messages of the current account's inbox, the page's badge (0 without mail):
    /// what unreadCount() gives, for the window before the page is made.
    static int inboxUnreadCount();

    MailLayoutMode mailLayoutMode() const { return _layoutMode; }
    void setMailLayoutMode(MailWidget::MailLayoutMode mode);
    void setSortingOptionVisible(int column, bool visible);

    /// The action menu's actions shown on the empty reader pane and in the hot-key help.
    QVector<QObject*> explicitHotkeys() const;
    /// The composer's keys, for information.
    QMap<QString, QKeySequence> implicitHotkeys() const;

    /// True while the search spans all folders.
    bool isEnableFindEverywhere() const;

    // The page's parts, for the main window and the tests.
    EmailMenu* emailMenu() const { return _emailMenu; }
    MailTableModel* emailModel() const { return _emailModel; }
    MailboxItemModel* mailboxModel() const { return _mailboxModel; }
    LibUi::PopupMenu* moreMenu() const { return _moreMenu; }
    MailboxOperations* mailboxOperations() const { return _mailboxOperations; }
    QItemSelectionModel* emailSelectionModel() { return &_emailSelectionModel; }
    QItemSelectionModel* mailboxSelectionModel() { return &_mailboxSelectionModel; }

    /// The reading pane, made the first time a message is shown in the page (or asked for here).
    MailViewForm* reader();

    BaseMailboxItem* selectedItem() const;
    BaseMailboxItem* selectedMailboxItem() const;
    QSharedPointer<Kestrune::Mail::EMail> selectedEmail() const;

    /// Asks whether the local files at @p paths that a link names may be attached.
    using AttachmentConfirmation = std::function<bool(const QStringList& paths, QWidget* parent)>;
    /// A question box that lists the paths, "No" by default, unless replaced (an empty
    /// function restores it).
    static void setAttachmentConfirmation(AttachmentConfirmation confirm);

public Q_SLOTS:
    void onAgentChanged();
    void onColumnView();
    void onTableView();
    void onListView();
    void onCompactView();
    void onCollapseView(bool checked);
    void onViewSplitterMoved(int pos, int index);
    void updateTableViewSortIndicator();
    void applyEmailsFilterFromGui();
    void onSubjectToSearch(const QString& subject);

    void onMailboxChanged(const QModelIndex& current, const QModelIndex& previous);
    void invokeMailboxStateChanged(const BaseMailboxItem* m);
    void updateMailboxState();
    /// updateMailboxState() in the next turn of the event loop, once for all rows of this one.
    void scheduleMailboxStateUpdate();
    void onMailboxEmailCountChanged(QSharedPointer<Kestrune::Mail::EMail> email);
    void onMailboxEmailCountChanged(QVector<QSharedPointer<Kestrune::Mail::EMail>> emailList);
    void onEmailSelectionChanged();
    void onEmailCurrentRowChanged(QModelIndex curr, QModelIndex previous);
    void onEmailDoubleClicked(const QModelIndex& index);
    void onCurrentEmailOpen();
    void onEmailContextMenu();
    void onEmailCreate();
    void onEmailPrint();

    /// Opens a new composer filled from a "mailto:" link; a link that does not parse opens
    /// nothing. Files the link names are attached only when the attachment confirmation
    /// agrees. The page's own state is left alone.
    void systemOpenURL(const QUrl& url);
    /// Opens a new composer with the files at @p paths attached; an empty list opens nothing.
    void createMailWithAttachment(const QStringList& paths);
    /// Opens the .eml file at @p path in a read-only reader window; an empty path does nothing.
    void openEmlFile(const QString& path);
    /// Asks for an .eml file and opens it.
    void onEmailOpenEml();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Makes room for the open side pane on a narrow page (see the definition).
    void fitSidePane(bool open);
    /// The same after the page was narrowed or widened with the side pane open, once the
    /// splitter has taken the new width.
    /// The side pane's width in the page's splitter: 0 when it is closed or not there.
    int openSidePaneWidth() const;
    void fitFoldersToWidth();
    void connectAgent();
    void disconnectAgent();
    void loadSettings();
    void init_MailboxView();
    void init_EmailContextMenu();
    void init_EmailView();
    void init_ButtonIcons();
    void initSearchWidget();
    void initViewMenu();
    void setupTableColumns();
    void setFromLastSelectedCache(const QString& fullName);
    void disableEmailButtons();
    void showSendersOrRecipients(bool senders);
    void clearCurrentEmail();
    void applyThemeStyle();
    /// Puts the hints into the reader pane's corner and keeps a strip of the pane free for them.
    void placeHints(const QRect& pageRect = QRect());
    void toggleMoreAction(QAction* action, QWidget* button, QAction* before, bool fold);

    /// The message the reading pane shows; null while the pane is not made yet.
    QSharedPointer<Kestrune::Mail::EMail> shownEmail() const;

    Ui_MailWidget* ui = nullptr;
    /// The account the page's lists belong to, given to the reading pane when it is made.
    QPointer<Kestrune::Environment::XIMSSAgent> _boundAgent;
    QList<QObject*> _widgetsForState;
    std::vector<QMetaObject::Connection> _connections;
    EmailMenu* _emailMenu = nullptr;
    QShortcut* _openShortcut = nullptr;
    LibUi::PopupMenu* _moreMenu = nullptr;
    QAction* _openEmlAction = nullptr;
    LibUi::PopupMenu* _sortMenu = nullptr;
    QActionGroup* _sortGroup = nullptr;
    MailTableModel* _emailModel = nullptr;
    QItemSelectionModel _emailSelectionModel;
    MailsListItemDelegate* _listDelegate = nullptr;
    MailsCompactItemDelegate* _compactDelegate = nullptr;
    MailsTableItemSubjectDelegate* _subjectDelegate = nullptr;
    MailboxItemModel* _mailboxModel = nullptr;
    MailboxItemProxyModel* _mailboxProxyModel = nullptr;
    QItemSelectionModel _mailboxSelectionModel;
    MailboxItemDelegate* _mailboxDelegate = nullptr;
    MailboxOperations* _mailboxOperations = nullptr;
    MailListFilter* _listFilter = nullptr;
    /// Keeps the list and the reader inside the width the mail side is given.
    ReadingRoom* _readingRoom = nullptr;
    QMap<QString, QSharedPointer<Kestrune::Mail::EMail>> _lastSelectedCache;
    HintFolderReader* _hintFolderReader = nullptr;
    HintDetailsSearch* _hintDetailsSearch = nullptr;
    ExpandedFoldersSettings* _expandedFoldersSettings = nullptr;
    bool _dragArmed = false;
    /// The folder pane was collapsed to make room for the side pane, and opens again with it closing.
    bool _foldersYieldedToPane = false;
    /// The page's width before the resizes whose fit is queued; -1 when none is.
    int _fitFromWidth = -1;
    bool _mailboxStateUpdateScheduled = false;
    int _removedFirst = 0;
    int _removedLast = 0;
    MailLayoutMode _layoutMode = Columns;
    QActionGroup* _layoutGroup = nullptr;
};
