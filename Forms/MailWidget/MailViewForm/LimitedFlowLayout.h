#pragma once

#include "Forms/UtilityClasses/FlowLayout.h"

#include <QtCore/QList>

/// A flow layout that shows at most lineLimit() lines, each as tall as its tallest widget.
/// A spoiler widget (such as an "and 3 more..." link), when set, always stays the last
/// item; the layout reports through hiddenCountChanged() how many content items did not
/// fit. Unlike FlowLayout, destroying it leaves the widgets to their parent.
class LimitedFlowLayout : public FlowLayout
{
    Q_OBJECT

public:
    explicit LimitedFlowLayout(QWidget* parent = nullptr);
    LimitedFlowLayout(int lineLimit, int horizontalSpacing, int verticalSpacing, QWidget* parent = nullptr);
    ~LimitedFlowLayout() override;

    void setLineLimit(int lineLimit);
    int lineLimit() const { return m_lineLimit; }
    bool hasSpoiler() const { return m_hasSpoiler; }
    /// Replaces the spoiler (deleting the old one); null removes it.
    void setSpoilerWidget(QWidget* widget);
    /// Removes and deletes every item and its widget, the spoiler included.
    void clear();
    QLayoutItem* spoilerItem() const;
    QList<QLayoutItem*> contentItems() const;
    int hiddenCount() const { return m_hiddenCount; }

    /// The height that @p laidOut need in @p rect, without the line limit.
    int calcHeight(const QRect& rect, const QList<QLayoutItem*>& laidOut) const;

    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void hiddenCountChanged(int hidden);

private:
    int heightCap() const;
    /// Places the @p visible items line by line and hides the others.
    void placeItems(const QRect& rect, const QList<QLayoutItem*>& visible) const;

    bool m_hasSpoiler = false;
    int m_lineLimit = 1;
    int m_hiddenCount = 0;
};
