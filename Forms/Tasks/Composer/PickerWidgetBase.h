#pragma once

// The searchable pick list behind the assignee and task-list pickers: a search line, a list
// whose rows are a few fixed rows (while nothing is typed) followed by the rows of the real
// model a concrete picker supplies, and a placeholder while the list is empty. The concrete
// picker says where rows come from (startSearch) and what activating one means
// (handleActivatedIndex). Up and Down move the current row (separators skipped), Return
// activates it, Escape closes the picker. Shown inside a popup window (Popup) or as a menu's
// page (Embedded). GUI thread.

#include "Forms/Tasks/Composer/FakeItemModel.h"

#include <QColor>
#include <QModelIndex>
#include <QSet>
#include <QWidget>

#include <memory>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QConcatenateTablesProxyModel;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QVBoxLayout;

namespace LibCore {
class FunctionalSortFilterProxyModel;
}

namespace TasksUi {

class PickerWidgetBase : public QWidget
{
    Q_OBJECT

public:
    enum DisplayType { Embedded = 0, Popup = 1 };
    enum MoveDirection { Up = 0, Down = 1 };
    struct Style
    {
        QColor background;
        QColor border;
        int radius = 8;
    };

    PickerWidgetBase(DisplayType type, QWidget* parent = nullptr);
    ~PickerWidgetBase() override;

    static Style GetStyle();

    void setModel(QAbstractItemModel* model);
    void setDelegate(QAbstractItemDelegate* delegate);
    void setLineEditPlaceholderText(const QString& text);
    void setWidgetPlaceholderText(const QString& text);
    void addFakeItem(const QString& name, const QString& id);
    void addSeparator();
    void setAllowMultipeSelectionEnabled(bool enabled);

    QLineEdit* searchLineEdit() const { return m_searchLineEdit; }
    QListView* listView() const { return m_listView; }
    QLabel* placeholderLabel() const { return m_placeholderLabel; }
    QStackedWidget* stackedWidget() const { return m_stackedWidget; }
    /// The list's model: the fixed rows, then the real ones.
    QAbstractItemModel* combinedModel() const;
    QModelIndex currentIndex() const { return m_currentIndex; }

    void moveListViewSelection(MoveDirection direction, int step);
    void activateIndex(const QModelIndex& index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void onTextChanged(const QString& text);

protected:
    virtual void startSearch(const QString& text) = 0;
    virtual void handleActivatedIndex(const QModelIndex& index) = 0;
    virtual int uniqueIdRole() const = 0;

    void notifySearchStarted() { }
    /// The rows changed: the list (or the placeholder) is sized to show up to six rows and
    /// half of a seventh.
    void notifySearchFinished();
    void restoreSelection();
    void selectIndex(const QString& id);
    void toggleSelectedIndexValue(const QModelIndex& index, bool selected);

    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    DisplayType m_displayType;
    Style m_style;
    bool m_supportsTransparency;
    bool m_allowMultipleSelection = false;
    QString m_searchText;
    QModelIndex m_currentIndex;
    QVBoxLayout* m_layout;
    QLineEdit* m_searchLineEdit;
    QStackedWidget* m_stackedWidget;
    QListView* m_listView;
    QLabel* m_placeholderLabel;
    FakeItemModel* m_fakeItemModel;
    LibCore::FunctionalSortFilterProxyModel* m_fakeItemFilter;
    QConcatenateTablesProxyModel* m_combinedModel;
    QSet<QString> m_selectedIds;
};

} // namespace TasksUi
