#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

/// The widget of a tag entry in a menu: a dot in the tag's colour, the title
/// (plain text, elided) and a check mark while the tag is set. A release inside
/// the widget after a press emits clicked().
class MailLabelWidget : public QWidget
{
    Q_OBJECT

public:
    MailLabelWidget(const QColor& tagColour, const QString& text, QWidget* parent = nullptr);

    bool isChecked() const { return _checked; }
    void setChecked(bool checked);
    QString text() const { return _text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor _normalBackground;
    QColor _hoverBackground;
    QColor _pressedBackground;
    QColor _normalText;
    QColor _pressedText;
    QColor _normalCheck;
    QColor _pressedCheck;
    QColor _tagColour;
    QString _text;
    bool _checked = false;
    bool _pressed = false;
    bool _hovered = false;
};
