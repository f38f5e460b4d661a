/*
 * Gathers the mail page's layouts and widgets as public pointers, so that the page can reach each
 * one by name through a single object. Every pointer starts as null and holds nothing usable until
 * it has been assigned. The widget classes are only forward declared, which keeps this header
 * light: code that calls into a member must include that widget's own header.
 */
#pragma once

// The mail page's form: object names are part of the interface (style sheets and the
// settings store address them).

#include <QtCore/QCoreApplication>

class QFrame;
class QGridLayout;
class QLabel;
class QListView;
class QSplitter;
class QStackedWidget;
class QTableView;
class QToolButton;
class QTreeView;
class QWidget;
class ElidedLabel;
class ElidedToolButton;
class EmbeddedModuleMainWidget;
class HotkeysInfoWidget;
class LoadingWidget;
class MailSearchWidget;
class MailViewForm;
class MessageTagsFilterWidget;
class QFontIconButton;
class QFontIconLabel;

namespace LibUi {
// Declared inside its namespace, since a global ToolbarButton would be a different, unrelated
// type.
class ToolbarButton;
}

class Ui_MailWidget
{
    // Gives the class tr() with the context "MailWidget" instead of its own class name.
    // Translations are stored under that context, so changing it here would lose them.
    Q_DECLARE_TR_FUNCTIONS(MailWidget)

public:
    // These are raw pointers and the class has no destructor, so destroying this object deletes
    // none of the widgets.
    QGridLayout* gridLayout_5 = nullptr;
    QFrame* toolbar = nullptr;
    QGridLayout* gridLayout = nullptr;
    LibUi::ToolbarButton* btnCollapseView = nullptr;
    MailSearchWidget* searchWidget = nullptr;
    LibUi::ToolbarButton* btnCreate = nullptr;
    LibUi::ToolbarButton* btnReply = nullptr;
    LibUi::ToolbarButton* btnReplyAll = nullptr;
    LibUi::ToolbarButton* btnForward = nullptr;
    LibUi::ToolbarButton* btnTags = nullptr;
    LibUi::ToolbarButton* btnMore = nullptr;
    QFrame* line_4 = nullptr;
    LibUi::ToolbarButton* btnDelete = nullptr;
    QFrame* line_5 = nullptr;
    LibUi::ToolbarButton* btnView = nullptr;
    QFrame* line_6 = nullptr;
    LibUi::ToolbarButton* btnWidgetUndock = nullptr;
    QFrame* line_7 = nullptr;
    LibUi::ToolbarButton* btnContext = nullptr;
    QSplitter* splitter = nullptr;
    QFrame* frameMailboxes = nullptr;
    MessageTagsFilterWidget* messageTagsWidget = nullptr;
    QTreeView* treeViewFolders = nullptr;
    QFrame* frameFolderToolbar = nullptr;
    QToolButton* toolButtonHolidayGift = nullptr;
    QFontIconLabel* lblStorageIcon = nullptr;
    QLabel* lblFreeSpace = nullptr;
    QFontIconButton* btnExtra = nullptr;
    QSplitter* splitter_2 = nullptr;
    QFrame* frameEmailsTable = nullptr;
    QFrame* mailFilters = nullptr;
    QFontIconButton* toolButtonFilterAttachment = nullptr;
    QFontIconButton* toolButtonFilterUnseen = nullptr;
    QFontIconButton* toolButtonFilterFavorite = nullptr;
    QFontIconButton* toolButtonFilterPriority = nullptr;
    QFontIconButton* btnFilterCalendar = nullptr;
    LoadingWidget* widgetEMailsLoadingAnimation = nullptr;
    ElidedLabel* labelLoadedMails = nullptr;
    QFrame* frameSortControls = nullptr;
    ElidedToolButton* btnSortField = nullptr;
    QFontIconButton* btnSortDirection = nullptr;
    QListView* listViewEmails = nullptr;
    QTableView* tableViewEmails = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    /// Made by the page when first needed (MailWidget::reader()).
    MailViewForm* widgetEmailContent = nullptr;
    HotkeysInfoWidget* hotkeysInfo = nullptr;
    EmbeddedModuleMainWidget* embeddedModule = nullptr;

    // The reader is made later, on demand, so widgetEmailContent still needs a null check after
    // this call.
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};
