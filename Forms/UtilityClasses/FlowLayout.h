#pragma once

#include <QtWidgets/QLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

class QScrollArea;

/// Places its items left to right and wraps them into further rows like words in a
/// paragraph; its height follows its width. Destroying it destroys the widgets it holds.
class FlowLayout : public QLayout
{
public:
    /// A negative @p margin leaves the margins to the style; negative spacings let the style decide.
    explicit FlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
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
    /// Takes effect at the next layout pass; no relayout is requested.
    void setHorizontalSpacing(int spacing);
    /// Centres each item on the tallest widget ever added (on by default).
    void setItemVerticalAlignment(bool enabled);
    /// Moves the widget's item to @p index (-1: the end). The caller requests the relayout.
    void moveWidget(int index, QWidget* widget);
    /// Removes every item and deletes it together with its widget.
    void clear();

protected:
    const QList<QLayoutItem*>& items() const { return m_items; }
    /// Puts @p item at @p index (clamped to the list) and notes its widget's height.
    void insertItem(int index, QLayoutItem* item);
    /// The height of the tallest widget ever added.
    int tallestItemHeight() const { return m_tallestItemHeight; }

private:
    int doLayout(const QRect& rect, bool testOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;

    QList<QLayoutItem*> m_items;
    int m_hSpacing;
    int m_vSpacing;
    int m_tallestItemHeight = 0;
    bool m_verticalAlignment = true;
};

/// A flow layout in a frameless scroll area that grows with its content up to the
/// widget's maximum height and keeps the newest row in view.
class FlowLayoutScrollable : public QWidget
{
    Q_OBJECT

public:
    explicit FlowLayoutScrollable(QWidget* parent = nullptr);

    void addWidget(QWidget* widget);
    /// Hides the widget and takes it out of the layout without deleting it.
    void removeWidget(QWidget* widget);
    FlowLayout* flowLayout() const { return m_layout; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void resizeAreaAndScrollToBottom();

private:
    QScrollArea* m_scrollArea;
    QWidget* m_content;
    FlowLayout* m_layout;
};
