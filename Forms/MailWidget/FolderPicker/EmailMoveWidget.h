#pragma once

#include "Folders/BaseMailboxItemProxyModel.h"

#include <QDialog>
#include <QPointer>

class BaseMailboxItem;
class MailboxItemDelegate;
class MailboxItemDelegateEditor;
class MailboxItemModel;
class MailboxItemProxyModel;
class QFrame;
class QLineEdit;
class QStackedWidget;
class QTreeViewExt;
class UnderlinedButton;
class PrimaryButton;
class MainButton;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The modal picker of a target folder for moving or copying messages or folders: the
/// account's server folders ("Remote") or the local archive's ("Local"), a search field,
/// and a row where a new folder's name can be typed instead.
class EmailMoveWidget : public QDialog
{
    Q_OBJECT

public:
    class CreateFolderWidget;

    explicit EmailMoveWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr);
    ~EmailMoveWidget() override;

    /// The folder being moved: it, its subfolders, its parent and every folder that
    /// already holds one of its name cannot be chosen.
    void setDisabledMailbox(const QString& fullName);
    void disableSelectServerRoot(bool disable);
    /// Rows without a folder behind them (a folder that only holds folders, such as one the
    /// server lists only as the parent of others) cannot be chosen: a target for messages.
    void disableSelectEmptyFolders(bool disable);
    void disableSelectLocalRoot(bool disable);
    /// The kinds of folders on the Remote page; shows that page.
    void setServerInclusionFilter(BaseMailboxItemProxyModel::InclusionFilter filter);
    void setLocalMailboxPage();

    bool isLocalMailbox() const;
    bool isRemoteMailbox() const;
    /// The folder of the tree's current row; null when there is none.
    BaseMailboxItem* selectedMailboxItem() const;
    /// The chosen folder's full name, or the full name the new folder is to have.
    QString selectedMailboxName() const;

    /// The name typed for a new folder (separators taken out); empty when none.
    QString enteredName() const { return m_enteredName; }
    QTreeViewExt* treeView() const { return m_tree; }
    MailboxItemProxyModel* proxyModel() const { return m_proxyModel; }
    QLineEdit* searchField() const { return m_search; }
    MailboxItemDelegateEditor* editor() const { return m_editor; }
    CreateFolderWidget* createFolderRow() const { return m_createRow; }
    QStackedWidget* stackedWidget() const { return m_stack; }
    bool isOkEnabled() const;

public Q_SLOTS:
    void onRemoteMailboxesClicked();
    void onLocalMailboxesClicked();
    void onItemClicked(const QModelIndex& index);
    void onOkClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void reset();
    void clearTreeSelection();
    void setRowSelected(bool selected);
    void commitEditor();
    void updateOk();

    MailboxItemModel* m_model = nullptr;
    MailboxItemProxyModel* m_proxyModel = nullptr;
    MailboxItemDelegate* m_delegate = nullptr;
    CreateFolderWidget* m_createRow = nullptr;
    MailboxItemDelegateEditor* m_editor = nullptr;
    QFrame* m_frameSearch = nullptr;
    QLineEdit* m_search = nullptr;
    UnderlinedButton* m_remote = nullptr;
    UnderlinedButton* m_local = nullptr;
    QTreeViewExt* m_tree = nullptr;
    QStackedWidget* m_stack = nullptr;
    PrimaryButton* m_ok = nullptr;
    MainButton* m_cancel = nullptr;
    BaseMailboxItemProxyModel::InclusionFilter m_serverFilter = BaseMailboxItemProxyModel::ServerFolders;
    bool m_nameEntered = false;
    QString m_enteredName;
};

/// The row that offers a new folder and then shows its name, painted like a folder row.
class EmailMoveWidget::CreateFolderWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CreateFolderWidget(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_selected = false;
};
