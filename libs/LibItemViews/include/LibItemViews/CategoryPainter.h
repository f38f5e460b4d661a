#pragma once

class QModelIndex;
class QPainter;
class QRect;

namespace LibItemViews {

/// Draws the header of one category and gives the header's metrics. The view
/// owns its painter; subclasses change the look and the offsets.
class CategoryPainter
{
public:
    virtual ~CategoryPainter();

    /// Paints the header for the category block @p rect (its header band plus
    /// its body); @p index is the category's first row. Uses the painter's pen and font.
    virtual void paint(QPainter& painter, const QRect& rect, const QModelIndex& index);

    /// Height of the header band above a category's body.
    virtual int height() const;
    /// Space above the first row of a category's body.
    virtual int topOffset() const;
    /// Space after the last row of a category's body.
    virtual int bottomOffset() const;

    /// Debugging aid: shows the block, the body without offsets and the header band in colours.
    void paintBackgroundDebug(QPainter& painter, const QRect& rect) const;
};

} // namespace LibItemViews
