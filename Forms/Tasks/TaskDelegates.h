#pragma once

// The painters of the task page: the rows of the categorised task list with their
// completion check box, the category headers, the cells of the task table, and the rows of
// the task list tree.
//
// Threads: the GUI thread.

#include "Forms/Tasks/TaskPainting.h"
#include "Forms/UtilityClasses/FolderRows/FolderDelegate.h"

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>
#include <LibItemViews/CategoryPainter.h>

#include <QStyledItemDelegate>

class QMouseEvent;
class QTableView;

namespace TasksUi {

class TaskListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TaskListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    /// The check box's hit area in a row at @p row.
    static QRect CheckboxHitArea(const QRect& row);

Q_SIGNALS:
    void toggleCompletion(const QString& mailbox, int uid);

private:
    struct Options
    {
        QRect rect;
        QModelIndex index;
        bool hovered = false;
        bool selected = false;
        State state() const { return { hovered, selected }; }
    };

    void paintSubjectAndPriorityLine(QPainter& painter, Options& options, int right) const;
    void paintDescriptionLine(QPainter& painter, Options& options, int right) const;
    void paintDeadlineAndProjectLine(QPainter& painter, Options& options, int right) const;
    void paintStatus(QPainter& painter, const Options& options, const QRect& rect) const;
    void paintProject(QPainter& painter, const Options& options, QRect rect) const;
    QColor overridePenColor(const QColor& color, const Options& options) const;

    Palette m_palette;
};

class TaskCategoryPainter : public LibItemViews::CategoryPainter
{
public:
    void paint(QPainter& painter, const QRect& rect, const QModelIndex& index) override;
    int height() const override { return 40; }
    int topOffset() const override { return 8; }
    int bottomOffset() const override { return 8; }
};

class TaskTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TaskTableDelegate(QTableView* view, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    /// A release of the left button.
    static bool IsClickAccepted(QMouseEvent* event);
    /// The check box of a Subject cell at @p cell, given the left inset of its column.
    static QRect CheckboxArea(const QRect& cell, int leftInset);
    /// The left inset of a cell of @p column: 16 in the first visual column.
    int leftInset(int column) const;

Q_SIGNALS:
    void toggleCompletion(const QString& mailbox, int uid);

private:
    struct Options
    {
        QRect rect;
        QModelIndex index;
        bool hovered = false;
        bool selected = false;
        State state() const { return { hovered, selected }; }
    };

    void paintSubject(QPainter& painter, const Options& options) const;
    void paintDeadline(QPainter& painter, const Options& options) const;
    void paintStatus(QPainter& painter, const Options& options) const;
    void paintPriority(QPainter& painter, const Options& options) const;
    void paintProject(QPainter& painter, const Options& options) const;
    void paintPerson(QPainter& painter, const Options& options, int conditionRole, int avatarRole) const;
    void paintGlyphAndText(QPainter& painter, const Options& options, LibFontAwesome::Style style,
        LibFontAwesome::Glyph glyph, const QColor& color, const QString& text) const;
    void paintSecondaryText(QPainter& painter, const Options& options, const QString& text) const;
    void overridePenBasedOnState(QPainter& painter, const Options& options) const;

    QTableView* m_view;
    Palette m_palette;
};

class ProjectDelegate : public AbstractFolderDelegate
{
    Q_OBJECT

public:
    using AbstractFolderDelegate::AbstractFolderDelegate;

    int paintMainIcon(QPainter& painter, const QRect& rect, const QModelIndex& index) const override;
    bool isRootItem(const QModelIndex& index) const override;
};

} // namespace TasksUi
