#pragma once

#include <QtCore/QMargins>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

/// A content widget of an overlay that decides itself whether the overlay may
/// close; its answer replaces the overlay's close flags.
class OverlayCloseWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual bool canClose() const = 0;
};

/// A dimming layer over a whole top-level window that hosts one content widget
/// in its middle. The overlay is a child of the parent's window and follows its
/// size; it owns the content. Closing the overlay deletes it and the content;
/// the content's destruction closes the overlay. Not shown by its constructor.
/// Escape (not taken by a child) and a press beside the content close it,
/// depending on the flags or on the content's canClose().
class OverlayWidget : public QWidget
{
public:
    /// The smallest width the content gets while the width is stretched.
    static constexpr int MinimumWidthAbsoltue = 600;

    OverlayWidget(QWidget* content, QWidget* parent);
    OverlayWidget(OverlayCloseWidget* content, QWidget* parent);
    ~OverlayWidget() override;

    void setStretchWidth(bool stretch) { m_stretchWidth = stretch; }
    void setCloseOnOutsideClick(bool close) { m_closeOnOutsideClick = close; }
    void setCloseOnEscapePressed(bool close) { m_closeOnEscape = close; }
    /// The content's width as a share of the overlay's (while stretched), 0.4 at first.
    void setMaxWidthRelative(float relative) { m_maxWidthRelative = relative; }
    void setMarginsEnabled(bool enabled);
    void setFillColor(const QColor& color);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool mayClose(bool flag) const;

    QWidget* m_content;
    QMargins m_margins { 8, 64, 8, 64 };
    QColor m_fillColor { 0, 0, 0, 128 };
    bool m_stretchWidth = true;
    bool m_closeOnOutsideClick = true;
    bool m_closeOnEscape = true;
    float m_maxWidthRelative = 0.4f;
};
