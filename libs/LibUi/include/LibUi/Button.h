#pragma once

#include "LibUi/AbstractButton.h"

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <array>

namespace LibUi {

/// The kit's push button: a rounded, filled rectangle with an optional icon (or,
/// while pending, an animation slot), a centred caption and, with a drop-down menu
/// in MenuButtonPopup mode, a separate menu part with a caret. Its whole look is
/// one Style value.
class Button : public AbstractButton
{
    Q_OBJECT
    Q_PROPERTY(bool pending READ isPending WRITE setPending)

public:
    struct Style
    {
        QColor backgroundNormal;
        QColor backgroundHovered;
        QColor backgroundPressed;
        QColor backgroundChecked;
        QColor backgroundDisabled;
        QColor foregroundNormal;
        QColor foregroundHovered;
        QColor foregroundPressed;
        QColor foregroundChecked;
        QColor foregroundDisabled;
        int borderRadius = 4;
        /// Inset of the fill from every edge, and pen width of the focus frame.
        int focusFrameWidth = 2;
        QColor focusFrameColor;
        QMargins contentMargins = QMargins(4, 0, 4, 0);
        int iconSpacing = 0;
        QFont font;
    };

    /// No colours; radius 4, focus frame 2, margins 4 left and right, caption in
    /// the application font at 12 pixels, medium weight.
    static Style DefaultStyle();
    /// DefaultStyle() with the fills and texts of the five states (normal, hovered,
    /// pressed, checked, disabled) and the focus frame colour; the presets are made so.
    static Style StyleWithColors(
        const std::array<QColor, 5>& backgrounds, const std::array<QColor, 5>& foregrounds, const QColor& focusFrame);
    /// The look of the invitation answer presets (accept, decline, tentative): a faint
    /// fill at rest and when disabled, the given fills when hovered, pressed and checked,
    /// and the same texts and focus frame for all three.
    static Style AnswerStyle(const QColor& hovered, const QColor& pressed, const QColor& checked);

    explicit Button(QWidget* parent = nullptr);
    Button(const Style& style, QWidget* parent);
    ~Button() override;

    Style style() const { return m_style; }
    /// Replaces the whole look; an icon engine installed earlier keeps its colours.
    void setStyle(const Style& style);

    /// A pending button shows its animation slot and emits no signals.
    void setPending(bool pending);
    bool isPending() const { return m_pending; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QRect menuRect() const;
    bool hitTestMenuRect(QPoint point) const;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    QHash<IconMode, QColor> iconEngineColors() const override;
    std::unique_ptr<FontAwesomeIconEngine> createFontAwesomeIconEngine() const override;

private:
    bool hasMenuPart() const;
    bool hasDecoration() const;
    void startAnimation();
    void stopAnimation();
    const QList<QPixmap>& currentFrames() const;
    void paintBackground(QPainter& painter, const QColor& background);
    void paintCaption(QPainter& painter, const QRectF& rect, const QColor& foreground) const;
    void paintIconOrFrame(QPainter& painter, const QRectF& rect) const;

    Style m_style;
    mutable float m_captionWidth = 0;
    mutable int m_menuPartWidth = 0;
    bool m_pending = false;
    QList<QPixmap> m_enabledFrames;
    QList<QPixmap> m_disabledFrames;
    int m_frameIndex = 0;
    bool m_animationRunning = false;
    int m_timerId = 0;
};

} // namespace LibUi
