#pragma once

#include <QtCore/QMap>
#include <QtCore/QModelIndex>
#include <QtWidgets/QStyledItemDelegate>

/// The base of item delegates that draw a row with a real widget: the subclass
/// creates the row widget and fills it from the model; the base caches the
/// widgets (one shared widget, or one per index), sizes them to the row, renders
/// them off screen at the application's device pixel ratio and draws the pixmap.
/// The widgets are never shown in the view; nothing of the standard item
/// painting is drawn. The delegate owns the cached widgets.
class WidgetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit WidgetItemDelegate(QObject* parent = nullptr);
    ~WidgetItemDelegate() override;

    bool allwaysOneWidget() const { return m_oneWidget; }
    /// All rows share one widget (the usual case for rows that look alike).
    void setAllwaysOneWidget(bool one) { m_oneWidget = one; }
    /// Size hints give the widget's current size instead of (0, maximum height).
    void setHorizontalSizeHint(bool horizontal) { m_horizontalSizeHint = horizontal; }

    /// The cached widget of the index's key, created on first use.
    QWidget* delegateWidget(const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// A new, parentless row widget for the index.
    virtual QWidget* createWidget(const QModelIndex& index) const = 0;
    /// Fills the index's row widget (delegateWidget()) from the model; called before every paint.
    virtual void setDataIntoWidget(const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
    /// Whether the model's tooltip of the index is shown; no by default.
    virtual bool checkTooltipShow(const QModelIndex& index) const;

    /// Renders @p widget (already sized and filled) off screen at the application's device
    /// pixel ratio and draws it at the option's rectangle; what paint() does after filling.
    static void drawWidget(QPainter* painter, const QStyleOptionViewItem& option, QWidget* widget);

public Q_SLOTS:
    /// Deletes every cached widget at once; for model changes after which indexes name other rows.
    void clearIndexWidgets();

private:
    bool m_oneWidget = false;
    bool m_horizontalSizeHint = false;
    mutable QMap<QModelIndex, QWidget*> m_widgets;
};
