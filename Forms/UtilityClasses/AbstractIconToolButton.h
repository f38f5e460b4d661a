#pragma once

#include <QtCore/QMap>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QPalette>
#include <QtWidgets/QToolButton>

/// The icon settings of one button state: colour (or the palette's colours while
/// the default-colour flag is set) and the icon built from them, cached until the
/// button drops it. Subclasses add what the icon is drawn from (a glyph, an SVG).
class BaseIconSettings
{
public:
    BaseIconSettings() = default;
    virtual ~BaseIconSettings() = default;

    /// A new settings object of the concrete class with every field of @p other.
    /// The object it is called on plays no part.
    virtual BaseIconSettings* copy(BaseIconSettings* other) = 0;

    QColor iconColor() const { return m_iconColor; }
    /// Also makes the state stop following the palette.
    void setIconColor(const QColor& color);
    bool isDefaultColor() const { return m_defaultColor; }
    QIcon cachedIcon() const { return m_cachedIcon; }
    void setCachedIcon(const QIcon& icon) { m_cachedIcon = icon; }

protected:
    BaseIconSettings(const BaseIconSettings&) = default;
    BaseIconSettings& operator=(const BaseIconSettings&) = default;

private:
    QColor m_iconColor { QStringLiteral("#000000") };
    bool m_defaultColor = true;
    QIcon m_cachedIcon;
};

/// A tool button whose icon the program draws itself, one icon per state
/// (normal, hover, pressed, checked), built on first use and swapped as the mouse
/// enters, presses, releases and leaves and as the button is checked.
///
/// The cached icons are dropped on show, on a style change and by every setter;
/// nothing else (a palette or icon-size change shows only after one of those).
/// Colours and styles of other states may only be set once the Normal state has
/// settings: the other states start as copies of it.
class AbstractIconToolButton : public QToolButton
{
    Q_OBJECT

public:
    enum IconState { Normal = 0, Hover = 1, Pressed = 2, Checked = 3 };

    /// One pixmap of an icon: its mode and the palette colour it is drawn in.
    struct IconStateColor
    {
        QIcon::Mode mode;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    /// Normal, Disabled, Active and Selected, in the order createIcon adds them.
    static const QVector<IconStateColor> _iconStates;

    explicit AbstractIconToolButton(QWidget* parent = nullptr);
    ~AbstractIconToolButton() override;

    /// The state's icon, built and cached on first use; null when the state has no settings.
    QIcon getIcon(IconState state);
    /// Puts the resting icon on the button (checked, then hover, then normal).
    void setDefaultState();
    /// Drops every cached icon and rebuilds the one needed now.
    void updateButtonIcons();
    /// The state's settings; a state without them gets a copy of the Normal state's.
    /// Null (after an assertion report) when the Normal state has none either.
    BaseIconSettings* iconSettingsByDefault(IconState state);

    /// Whether the button draws an icon of its own (its Normal state has settings): only such
    /// a button can be given icon colours.
    bool hasIconSettings() const { return settingsOf(Normal) != nullptr; }

    void setIconColor(IconState state, const QColor& color);
    void setIconColor(const QColor& color);
    void setHoverIconColor(const QColor& color);
    void setPressedIconColor(const QColor& color);
    void setCheckedIconColor(const QColor& color);

    /// Deletes every state's settings; the current icon stays on the button.
    void clearCache();

protected:
    /// Builds the complete icon (one pixmap per row of _iconStates) for one state.
    virtual QIcon createIcon(BaseIconSettings* settings, QIcon::State state) = 0;

    /// The colour of one pixmap: the row's palette colour while @p settings keep the default colour.
    QColor colorFor(const BaseIconSettings& settings, const IconStateColor& row) const;
    BaseIconSettings* settingsOf(IconState state) const { return m_settings.value(state, nullptr); }
    /// Takes ownership of @p settings for @p state, deleting what was there.
    void setSettings(IconState state, BaseIconSettings* settings);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setIconIfAny(const QIcon& icon);
    bool showsHover() const;

    QMap<IconState, BaseIconSettings*> m_settings;
};
