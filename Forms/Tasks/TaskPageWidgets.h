#pragma once

// Small widgets of the task page: the smart filter buttons of the list column, the
// controller that clears a view's selection on a click into empty space or Escape, the
// selection shared by the list and the table, and the clickable badges of the details view.
//
// Threads: the GUI thread.

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWidget>

class QAbstractItemView;
class QAbstractProxyModel;
class QLabel;

namespace TasksUi {

class SmartFilterButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SmartFilterButton(QWidget* parent = nullptr);
    void setIconCode(LibFontAwesome::Glyph glyph);
    QSize sizeHint() const override { return { 200, 32 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    LibFontAwesome::Glyph m_iconCode {};
    bool m_hasIcon = false;
    bool m_hovered = false;
    QColor m_color;
    QColor m_hoverColor;
    QColor m_checkedColor;
};

class ItemViewSelectionController : public QObject
{
    Q_OBJECT

public:
    explicit ItemViewSelectionController(QAbstractItemView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* m_view;
};

/// A selection over a model that follows, and is followed by, the selection of a view that
/// shows that model through @p proxy.
class LinkedItemSelectionModel : public QItemSelectionModel
{
    Q_OBJECT

public:
    LinkedItemSelectionModel(QAbstractItemModel* model, QItemSelectionModel* linked, QAbstractProxyModel* proxy);

private:
    QPointer<QItemSelectionModel> m_linked;
    QPointer<QAbstractProxyModel> m_proxy;
    bool m_syncing = false;
};

class TaskBadge : public QWidget
{
    Q_OBJECT

public:
    TaskBadge(const QString& title, QWidget* parent = nullptr);
    void setIcon(LibFontAwesome::Style style, LibFontAwesome::Glyph glyph, const QColor& color);
    void setTitle(const QString& title);
    QString title() const;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_title;
};

} // namespace TasksUi
