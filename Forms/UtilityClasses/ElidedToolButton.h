#pragma once

#include <QtWidgets/QToolButton>

/// A text tool button that asks for the room of its whole text and, when a layout gives it
/// less, shows the text shortened with "…" at its end rather than cut at both sides. text()
/// stays the whole text; shownText() is what the button draws at its present width.
class ElidedToolButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)

public:
    explicit ElidedToolButton(QWidget* parent = nullptr);

    /// The text as drawn: the whole text when it fits, otherwise its start and "…" (only "…"
    /// when not even one letter fits).
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The width the text may take inside the button's present width.
    int textRoom() const;
};
