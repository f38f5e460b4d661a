#pragma once

#include <QtCore/QVector>
#include <QtWidgets/QDialog>

class MainButton;
class PrimaryButton;
class QAbstractItemView;
class QHBoxLayout;
class QItemSelectionModel;
class QLabel;
class QStackedWidget;
class QTableView;
class QTreeView;
class QVBoxLayout;
class SimpleStorageFileFinder;
class StorageFileDirItem;
class StorageFileDirsModel;
class StorageFileDirsProxyModel;
class StorageManager;
class StorageSearchWidget;

namespace Kestrune::Environment {
class XIMSSAgent;
}

namespace LibUi {
class Checkbox;
}

/// The form of the storage picker.
class Ui_AttachStorageWidget
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* headingLayout = nullptr;
    QLabel* labelAttachFiles = nullptr;
    StorageSearchWidget* searchWidget = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QTreeView* treeView = nullptr;
    QTableView* tableView = nullptr;
    QHBoxLayout* bottomLayout = nullptr;
    QLabel* labelSelected = nullptr;
    LibUi::Checkbox* checkBox = nullptr;
    PrimaryButton* btnAttach = nullptr;
    MainButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

/// The modal dialog in which the user picks files of the account's server storage to
/// attach: the storage as a folder tree, or while searching as a flat list of matches,
/// with the number and total size of the selected files. The caller runs it with exec()
/// and, when it is accepted, reads the selected items (and whether to attach them as
/// links) before destroying it.
class AttachStorageWidget : public QDialog
{
    Q_OBJECT

public:
    AttachStorageWidget(Kestrune::Environment::XIMSSAgent* agent, QWidget* parent = nullptr);
    ~AttachStorageWidget() override;

    /// Whether "Attach as link" is ticked.
    bool attachmentAsLink() const;
    /// Shows or hides "Attach as link".
    void setLinksAttachEnabled(bool enabled);
    /// Lists only the account's own entries, not those other accounts share with it.
    void setSharedFilesHidden();
    /// The items of the selected rows of the page shown, in selection order; valid until the
    /// dialog is destroyed or a new search replaces the results.
    QVector<StorageFileDirItem*> getSelectedItems() const;

private Q_SLOTS:
    void onAttachClicked();
    void onLineEditSearchTextChanged(const QString& text);
    void updateSelectedSize();

protected:
    void changeEvent(QEvent* event) override;

private:
    void setUpView(QAbstractItemView* view);
    void startSearch(const QString& text);
    void endSearch();

    Ui_AttachStorageWidget* _ui;
    StorageManager* _storageManager = nullptr;
    StorageFileDirsModel* _model = nullptr;
    StorageFileDirsProxyModel* _treeProxy = nullptr;
    StorageFileDirsProxyModel* _tableProxy = nullptr;
    QItemSelectionModel* _treeSelection = nullptr;
    SimpleStorageFileFinder* _finder = nullptr;
    StorageFileDirsModel* _resultModel = nullptr;
};
