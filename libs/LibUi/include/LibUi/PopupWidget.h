#pragma once

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QWidget>

namespace LibUi {

/// A frameless popup window around one content widget, with a soft drop shadow
/// where the desktop supports translucent windows. It closes when a click is
/// released outside the content, keeps itself fitted to the content's size hint
/// and is placed so that it never leaves the screen.
class PopupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PopupWidget(QWidget* parent = nullptr);
    PopupWidget(QWidget* content, QWidget* parent);
    ~PopupWidget() override;

    /// Takes the content (once per popup). A content that closes itself closes the popup.
    void setWidget(QWidget* content);
    QWidget* getWidget() const { return m_widget; }

    /// 20 when the shadow is drawn, else 0: the space around the content.
    int shadowMargin() const;
    QSize sizeHintWithoutShadow() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// Where the content is, in the popup's coordinates.
    QRect rectWithoutShadow() const;

    /// Shows the popup with the content's top-left corner at the global point
    /// (unless the screen edge pushes it); without argument at the cursor.
    void popup(QPoint globalPosition);
    void popup();
    /// As popup(), for a point whose x already is the left edge of the whole popup.
    void popupIgnoringHorizontalOffset(QPoint globalPosition);
    void popupIgnoringHorizontalOffset();
    /// Debugging aids: shows the popup as an ordinary child of its parent, without mouse grab.
    void popupForDebug(QPoint globalPosition);
    void popupForDebug();
    void popupForDebugIgnoringHorizontalOffset(QPoint globalPosition);
    void popupForDebugIgnoringHorizontalOffset();

Q_SIGNALS:
    void aboutToHide();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    /// Fixes the popup's size to its size hint when they differ.
    void fitToContent();

private:
    void makeChildForDebug();

    /// Guarded: a content deleted by someone else leaves the popup empty.
    QPointer<QWidget> m_widget;
    bool m_shadowEnabled;
};

} // namespace LibUi
