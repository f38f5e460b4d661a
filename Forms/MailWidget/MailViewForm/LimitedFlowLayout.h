#pragma once

#include <QtCore/QList>
#include <QtWidgets/QLayout>

/// A flow layout that shows at most lineLimit() lines. A spoiler widget (such as
/// an "and 3 more..." link), when set, always stays the last item; the layout
/// reports through hiddenCountChanged() how many content items did not fit.
class LimitedFlowLayout : public QLayout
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

    int calcHeight(const QRect& rect, const QList<QLayoutItem*>& items) const;
    void doLayout(const QRect& rect, const QList<QLayoutItem*>& visible) const;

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

Q_SIGNALS:
    void hiddenCountChanged(int hidden);

private:
    int heightCap() const;

    QList<QLayoutItem*> m_items;
    bool m_hasSpoiler = false;
    int m_lineLimit = 1;
    int m_rowHeight = 0;
    int m_hiddenCount = 0;
    int m_verticalSpacing = 0;
    int m_horizontalSpacing = 0;
};
