#pragma once

#include <LibFontAwesome/Glyph.h>
#include <LibFontAwesome/Style.h>
#include <QtCore/QMap>
#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <optional>

/// A two-key colour table: first key 0 checked, 1 unchecked; second key 0 text
/// (and the underline), 2 the counter's number, 3 the counter's badge.
class Palette
{
public:
    void addColor(int first, int second, QColor color);
    /// @p fallback when either key is missing.
    QColor color(int first, int second, const QColor& fallback = QColor()) const;
    bool sharesDataWith(const Palette& other) const { return m_colors.isSharedWith(other.m_colors); }

private:
    QMap<int, QMap<int, QColor>> m_colors;
};

/// A tab-like text button; the checked one has a short bar under its text.
class UnderlinedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit UnderlinedButton(QWidget* parent = nullptr);

    /// Kept for the next paint; it does not repaint by itself.
    void setPalette(const Palette& palette);
    const Palette& colors() const { return m_palette; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Palette m_palette;
};

/// An underlined button with a rounded counter badge after its text (none at 0).
class UnderlinedCounterButton : public UnderlinedButton
{
    Q_OBJECT

public:
    explicit UnderlinedCounterButton(QWidget* parent = nullptr);

    /// Also raises the minimum size so that a layout cannot squeeze the badge away.
    void setCount(int count);
    int count() const { return m_count; }
    QSize counterSizeHint() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_count = 0;
};

/// An on/off switch drawn by the style sheet: a two-position slider that a left
/// click flips.
class Switcher : public QSlider
{
    Q_OBJECT

public:
    explicit Switcher(QWidget* parent = nullptr);

    void setChecked(bool checked);
    bool isChecked() const { return value() != 0; }

Q_SIGNALS:
    void toggled(bool newvalue);

public Q_SLOTS:
    void onChangeValue(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

/// A row of the profile panel's account menu: a text between optional left and
/// right glyphs, with a hover background.
class ProfileWidgetButton : public QAbstractButton
{
public:
    enum IconType { Left = 0, Right = 1 };

    ProfileWidgetButton(const QString& text, QWidget* parent = nullptr);

    void setAlign(Qt::Alignment alignment);
    void setTextMargin(int left, int right);
    void setHovered(bool hovered);
    void setIconColor(IconType type, const QColor& color);
    void setIcon(IconType type, LibFontAwesome::Glyph glyph, LibFontAwesome::Style style);
    void setIconSize(IconType type, int box, int pixelSize);
    /// Where the text starts and how wide it may be.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Icon
    {
        std::optional<LibFontAwesome::Glyph> glyph;
        QColor color;
        QRect box { 0, 0, 20, 20 };
        int pixelSize = 20;
        LibFontAwesome::Style style = LibFontAwesome::Style::Light;
    };
    void drawIcon(QPainter& painter, const Icon& icon, int left);

    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    bool m_hovered = false;
    Icon m_icons[2];
};
