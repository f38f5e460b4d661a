#pragma once

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QWidget>

namespace LibUi {

/// The kit's drop shadow around a content widget that is not a popup. The box
/// keeps 20 pixels around the content, follows the content's size hint and owns it
/// (a content deleted by someone else leaves the box empty).
class BoxShadow : public QWidget
{
    Q_OBJECT

public:
    BoxShadow(QWidget* content, QWidget* parent = nullptr);
    ~BoxShadow() override;

    QWidget* getWidget() const { return m_widget; }
    QSize sizeHintWithoutShadow() const;
    QRect rectWithoutShadow() const;
    int shadowOffset() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// Shows the box with the content's top-left corner at @p position (no screen check).
    void showAt(QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_widget;
};

} // namespace LibUi
