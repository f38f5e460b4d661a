#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QMovie;

/// A busy indicator: the loading animation centred horizontally, running while the
/// widget is shown (it stops when the widget or a parent is hidden). Show or hide the
/// widget to show or hide the indicator.
class LoadingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LoadingWidget(QWidget* parent = nullptr);

    /// Fixes the animation at @p size × @p size pixels.
    void setSize(int size);

    QMovie* movie() const { return m_movie; }
    QLabel* label() const { return m_label; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QMovie* m_movie;
    QLabel* m_label;
};
