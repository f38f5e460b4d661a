#pragma once

#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>

/// Places its items left to right and wraps them into further rows when the next
/// item no longer fits; its height follows its width. Items are centred
/// vertically on the tallest widget ever added (unless turned off). The layout
/// owns its items, and clear() or destruction deletes their widgets as well.
class FlowLayout : public QLayout
{
public:
    /// A negative spacing lets the style decide; a margin of -1 leaves the margins to the style.
    FlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;
    /// Stores the spacing; the caller requests the relayout.
    void setHorizontalSpacing(int spacing);
    void setItemVerticalAlignment(bool enabled);
    /// Moves the widget's item to @p index (-1: last); a widget not in the layout is ignored.
    void moveWidget(int index, QWidget* widget);
    /// Removes every item and deletes its widget.
    void clear();

private:
    int doLayout(const QRect& rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
    int m_tallest = 0;
    bool m_verticalAlignment = true;
};
