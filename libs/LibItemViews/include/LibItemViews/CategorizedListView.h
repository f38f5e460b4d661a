#pragma once

#include <QListView>
#include <memory>

namespace LibItemViews {

class CategorizedListViewPrivate;
class CategoryPainter;

/// A list view that shows its rows in titled groups. Every category (the rows'
/// CategoryRole) gets a header line with its name, its rows follow in one column
/// as wide as the viewport. The model must be a CategorizedProxyModel, which keeps
/// the rows of one category together. Row rectangles are cached per category and
/// recomputed only from the first stale row on. With the categorized mode off the
/// view behaves like a plain QListView.
class CategorizedListView : public QListView
{
    Q_OBJECT

public:
    explicit CategorizedListView(QWidget* parent = nullptr);
    ~CategorizedListView() override;

    void setCategorizedViewEnabled(bool enabled);
    bool isCategorizedViewEnabled() const;

    /// Takes ownership of @p painter (never null) and deletes the previous one.
    void setCategoryPainter(CategoryPainter* painter);
    CategoryPainter* categoryPainter() const;

    /// Installs @p model only if it is a CategorizedProxyModel (in categorized mode);
    /// any other model, or none, leaves the view without a proxy and without categories.
    void setModel(QAbstractItemModel* model) override;

    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;

    /// Writes every category with its first and dirty row and its rows as debug messages.
    Q_INVOKABLE void dumpCategories() const;

public Q_SLOTS:
    /// Rebuilds the categories from the proxy's rows.
    void buildCategories();

protected:
    void paintEvent(QPaintEvent* event) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;

protected Q_SLOTS:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
        const QVector<int>& roles = QVector<int>()) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    friend class CategorizedListViewPrivate;
    bool m_categorized = true;
    std::unique_ptr<CategorizedListViewPrivate> m_d;
};

} // namespace LibItemViews
