#pragma once

// The framed overlay with a title and an optional description that the chat pane shows
// while files are dragged over it.

#include <QWidget>

class QLabel;

class DragDropTipWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DragDropTipWidget(QWidget* parent = nullptr);
    /// The description label is shown only for a non-empty description.
    void setText(const QString& title, const QString& description);

    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
};
