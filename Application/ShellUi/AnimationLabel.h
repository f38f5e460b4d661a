#pragma once

#include <QtWidgets/QLabel>

class QMovie;

/// A label that plays the loading animation while it is visible, scaled to its size.
class AnimationLabel : public QLabel
{
    Q_OBJECT

public:
    explicit AnimationLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    AnimationLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~AnimationLabel() override;

    void setVisible(bool visible) override;
    QMovie* animation() const { return m_movie; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMovie* m_movie;
};
