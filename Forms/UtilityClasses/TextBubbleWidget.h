#pragma once

#include <QtWidgets/QWidget>

/// A frameless, translucent, shadowed top-level bubble with centred,
/// word-wrapped plain text.
class TextBubbleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TextBubbleWidget(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawBackground(QPainter& painter, const QRect& rect);
    void drawText(QPainter& painter, const QRect& rect);

private:
    QString m_text;
};

/// Shows @p text in a bubble over the centre of @p widget for four seconds
/// (fade in, stay, fade out), keeps it there when the widget or its window
/// moves, and deletes it at the end.
void SpawnMessageBubble(QWidget* widget, const QString& text);
