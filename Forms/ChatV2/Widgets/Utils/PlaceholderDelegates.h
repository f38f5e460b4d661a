#pragma once

// The animated skeleton rows of the chat list (80 px) and of member lists (52 px).

#include <QColor>
#include <QLinearGradient>
#include <QStyledItemDelegate>
#include <QVariantAnimation>

class QListView;

class PlaceholderDelegateBase : public QStyledItemDelegate
{
    Q_OBJECT

public:
    PlaceholderDelegateBase(QListView* view, QObject* parent);

    /// The gradient's stops (position, colour) as they are now.
    QGradientStops stops() const { return m_gradient.stops(); }
    QVariantAnimation& animation() { return m_animation; }

protected:
    /// Moves the highlight to @p value (0 to 1) and repaints the view.
    void moveHighlight(float value);

    QListView* m_view;
    QLinearGradient m_gradient;
    QVariantAnimation m_animation;
    QColor m_baseColor;
    QColor m_highlightColor;
    QColor m_lineColor;
};

class ChatPlaceholderDelegate : public PlaceholderDelegateBase
{
    Q_OBJECT

public:
    ChatPlaceholderDelegate(QListView* view, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class MemberPlaceholderDelegate : public PlaceholderDelegateBase
{
    Q_OBJECT

public:
    MemberPlaceholderDelegate(QListView* view, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
