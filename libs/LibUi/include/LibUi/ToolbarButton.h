#pragma once

#include "LibUi/AbstractButton.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QFont>

namespace LibUi {

/// The flat button of the modules' toolbars: a 32x28 icon area with a small
/// caption under it and, with a menu in MenuButtonPopup mode, a 20-pixel menu part
/// with a down-angle glyph to the right of the icon area. The menu part is either
/// interactive (own hover, own keyboard focus, a separator line) or decorative (a
/// glyph only; the whole button opens the menu). Keyboard focus comes only from
/// Tab and Backtab.
class ToolbarButton : public AbstractButton
{
    Q_OBJECT

public:
    struct Style
    {
        QColor focusFrameColor;
        QColor backgroundHovered;
        QColor backgroundPressed;
        QColor foregroundNormal;
        QColor foregroundHovered;
        QColor foregroundPressed;
        QColor foregroundChecked;
        QColor foregroundDisabled;
        QFont font;
        bool useSolidStyleOnChecked = true;
    };
    enum class StylePreset { Default = 0, OnDark = 1 };

    /// The colours of a preset, read from the kit palette now.
    static Style MakeStyleForPreset(StylePreset preset);

    explicit ToolbarButton(QWidget* parent = nullptr);
    ~ToolbarButton() override;

    Style style() const { return m_style; }
    void setStyle(const Style& style);
    void setStylePreset(StylePreset preset);

    void setMenuButtonDecorative(bool decorative);
    bool isMenuButtonDecorative() const { return m_menuButtonDecorative; }
    /// A menu in MenuButtonPopup mode.
    bool hasMenuButton() const;
    /// A menu button that is not decorative.
    bool hasInteractiveMenu() const;

    bool hitTestIconRect(QPoint point) const;
    bool hitTestMenuRect(QPoint point) const;
    QRect iconRect() const;
    QRect menuRect() const;
    QRect totalDecorationRect() const;
    bool isMenuFocused() const { return m_menuFocused; }
    void clearAllFocus();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QHash<IconMode, QColor> iconEngineColors() const override;
    std::unique_ptr<FontAwesomeIconEngine> createFontAwesomeIconEngine() const override;

private:
    QColor stateForeground() const;
    void paintDecoration(QPainter& painter);

    Style m_style;
    bool m_menuButtonDecorative = false;
    bool m_menuFocused = false;
    QPoint m_pressPosition;
    mutable QRect m_iconRect;
    mutable QRect m_menuRect;
};

} // namespace LibUi
