#pragma once

#include <QDialog>
#include <QPersistentModelIndex>
#include <QPointer>

class BaseMailboxItem;
class IFolderManager;
class MainButton;
class PrimaryButton;
class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QSpacerItem;
class QStyledItemDelegate;
class QVBoxLayout;
class TreeComboBox;

/// What the folder dialog does.
enum class DialogMode { Create = 0, Rename = 1 };

/// The modal dialog that names a new folder below a chosen parent, or gives a folder a new
/// name at its place. Server names go to the module's folder manager, names inside the
/// local archive to the archive. Used by the mail, calendar, contacts and tasks pages.
class MailboxCreateRenameDialog : public QDialog
{
    Q_OBJECT

public:
    MailboxCreateRenameDialog(IFolderManager* manager, QAbstractItemModel* model, QStyledItemDelegate* delegate,
        const QModelIndex& index, DialogMode mode, QWidget* parent = nullptr);
    MailboxCreateRenameDialog(IFolderManager* manager, QAbstractItemModel* model, QStyledItemDelegate* delegate,
        DialogMode mode, QWidget* parent = nullptr);
    ~MailboxCreateRenameDialog() override;

    void addAdditionalWidget(QWidget* widget);
    void hideParentPicker();
    /// The full name the dialog saved; empty until then.
    QString resultName() const { return m_resultName; }

    /// The typed name as one folder level: "/" and "\" taken out, blanks around it trimmed.
    static QString escapeName(const QString& text);
    /// The full name the input gives in the present mode; empty for a blank input.
    QString newName() const;
    bool validateMailboxName() const;

    QLineEdit* nameField() const { return m_name; }
    TreeComboBox* parentPicker() const { return m_picker; }
    QLabel* parentLabel() const { return m_parentLabel; }
    PrimaryButton* okButton() const { return m_ok; }

public Q_SLOTS:
    void save();
    void checkButtoOkEnabled();
    void checkIfModelHasItems();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildForm();
    QString getCreateNewName() const;
    QString getRenameNewName() const;

    DialogMode m_mode;
    BaseMailboxItem* m_item = nullptr;
    IFolderManager* m_manager = nullptr;
    QPointer<QAbstractItemModel> m_model;
    QString m_resultName;

    QVBoxLayout* m_additional = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_parentLabel = nullptr;
    TreeComboBox* m_picker = nullptr;
    QSpacerItem* m_spacer = nullptr;
    PrimaryButton* m_ok = nullptr;
    MainButton* m_cancel = nullptr;
};
