#pragma once

#include <LibFontAwesome/Glyph.h>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QToolButton>

/// Draws a tool button's label as its text with a check-mark glyph at the right
/// end while the button is checked or pressed (a lone centred glyph without text).
class CheckButtonProxy : public QProxyStyle
{
    Q_OBJECT

public:
    CheckButtonProxy(LibFontAwesome::Glyph glyph, int glyphSize, int margin);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
        const QString& text, QPalette::ColorRole role = QPalette::NoRole) const override;

private:
    quint8 m_glyphSize;
    LibFontAwesome::Glyph m_glyph;
    int m_margin;
    mutable bool m_checked = false;
};

/// A menu row that shows a check mark after its text while checked.
class CheckButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CheckButton(QWidget* parent = nullptr);
    ~CheckButton() override;

    /// Replaces the drawing style; the old one is deleted once the button has left it.
    void initStyle(LibFontAwesome::Glyph glyph, int glyphSize, int margin);
    void setMargin(int margin);

private:
    CheckButtonProxy* m_proxy = nullptr;
};

/// The round transfer indicator of a chat file: an accent disc with a ring that
/// fills clockwise from the top with progress and a cross in the middle.
class CircularProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit CircularProgressBar(QWidget* parent = nullptr);

    void setValue(qint64 value);
    qint64 value() const { return m_value; }
    /// Stored only; shows at the next repaint.
    void setMaximum(qint64 maximum) { m_maximum = maximum; }
    qint64 maximum() const { return m_maximum; }
    void setAcceptClicks(bool accept) { m_acceptClicks = accept; }
    bool acceptClicks() const { return m_acceptClicks; }
    /// The ring's sweep in degrees (negative: clockwise); 0 without a maximum.
    int sweepDegrees() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_discColor;
    QColor m_trackColor;
    QColor m_progressColor;
    bool m_acceptClicks = true;
    qint64 m_value = 0;
    qint64 m_maximum = 0;
};
