/*
 * Chooses which icon a tool button shows as it is hovered, pressed, released, checked or restyled.
 * Each state may have a settings object, owned by the button through m_settings, which holds a
 * colour and the icon last built. The event handlers ask getIcon for the state they want and fall
 * back to setDefaultState when it has none. Colour setters change a state's settings and then drop
 * all cached icons, so the next request builds them through the subclass's createIcon.
 */
#include "Forms/UtilityClasses/AbstractIconToolButton.h"

#include <LibAssertion/Assert.h>
#include <QtGui/QMouseEvent>

// The cached icon keeps its old colour; the button's own setIconColor drops it afterwards through
// updateButtonIcons.
void BaseIconSettings::setIconColor(const QColor& color)
{
    m_iconColor = color;
    m_defaultColor = false;
}

const QVector<AbstractIconToolButton::IconStateColor> AbstractIconToolButton::_iconStates {
    { QIcon::Normal, QPalette::Active, QPalette::Text },
    { QIcon::Disabled, QPalette::Disabled, QPalette::Text },
    { QIcon::Active, QPalette::Active, QPalette::HighlightedText },
    { QIcon::Selected, QPalette::Active, QPalette::HighlightedText },
};

AbstractIconToolButton::AbstractIconToolButton(QWidget* parent)
    : QToolButton(parent)
{
    // The signal also covers checking from code, where no mouse event would swap the icon.
    connect(this, &QToolButton::toggled, this, &AbstractIconToolButton::setDefaultState);
}

AbstractIconToolButton::~AbstractIconToolButton()
{
    qDeleteAll(m_settings);
}

QIcon AbstractIconToolButton::getIcon(IconState state)
{
    BaseIconSettings* settings = settingsOf(state);
    if (!settings)
        return {};
    // A null result from createIcon is not remembered, so it is built again at the next request.
    // Only the Checked state asks for the On variant.
    if (settings->cachedIcon().isNull())
        settings->setCachedIcon(createIcon(settings, state == Checked ? QIcon::On : QIcon::Off));
    return settings->cachedIcon();
}

void AbstractIconToolButton::setIconIfAny(const QIcon& icon)
{
    // A null icon leaves the present one in place, so a button without settings keeps an icon
    // given to it directly.
    if (!icon.isNull())
        QToolButton::setIcon(icon);
}

void AbstractIconToolButton::setDefaultState()
{
    // A state without an icon falls through to the next: a checked button with no Checked settings
    // shows its hover icon under the mouse and otherwise the normal one.
    if (isChecked()) {
        const QIcon checked = getIcon(Checked);
        if (!checked.isNull()) {
            QToolButton::setIcon(checked);
            return;
        }
    }
    if (testAttribute(Qt::WA_UnderMouse)) {
        const QIcon hover = getIcon(Hover);
        if (!hover.isNull()) {
            QToolButton::setIcon(hover);
            return;
        }
    }
    setIconIfAny(getIcon(Normal));
}

void AbstractIconToolButton::updateButtonIcons()
{
    // Only clears the caches; the other states' icons are built when they are next asked for. An
    // entry may be null, since setSettings accepts a null pointer.
    for (BaseIconSettings* settings : qAsConst(m_settings))
        if (settings)
            settings->setCachedIcon(QIcon());
    setDefaultState();
}

BaseIconSettings* AbstractIconToolButton::iconSettingsByDefault(IconState state)
{
    if (BaseIconSettings* settings = settingsOf(state))
        return settings;
    BaseIconSettings* normal = settingsOf(Normal);
    LibAssertion::Assert(normal != nullptr, "bIconSettings", LIBASSERTION_LOCATION);
    if (!normal)
        return nullptr;
    // The copy also carries the Normal state's cached icon, so whoever alters it must drop the
    // caches, as setIconColor does. It is made only once: later changes to Normal do not reach
    // this state.
    BaseIconSettings* clone = normal->copy(normal);
    m_settings.insert(state, clone);
    return clone;
}

void AbstractIconToolButton::setIconColor(IconState state, const QColor& color)
{
    BaseIconSettings* settings = iconSettingsByDefault(state);
    LibAssertion::Assert(settings != nullptr, "bIconSettings", LIBASSERTION_LOCATION);
    if (!settings)
        return;
    settings->setIconColor(color);
    updateButtonIcons();
}

void AbstractIconToolButton::setIconColor(const QColor& color)
{
    setIconColor(Normal, color);
}

void AbstractIconToolButton::setHoverIconColor(const QColor& color)
{
    setIconColor(Hover, color);
}

void AbstractIconToolButton::setPressedIconColor(const QColor& color)
{
    setIconColor(Pressed, color);
}

void AbstractIconToolButton::setCheckedIconColor(const QColor& color)
{
    setIconColor(Checked, color);
}

void AbstractIconToolButton::clearCache()
{
    qDeleteAll(m_settings);
    // The map must not keep the deleted pointers, because getIcon and the destructor both go
    // through it.
    m_settings.clear();
}

QColor AbstractIconToolButton::colorFor(const BaseIconSettings& settings, const IconStateColor& row) const
{
    if (settings.isDefaultColor())
        return palette().brush(row.group, row.role).color();
    return settings.iconColor();
}

void AbstractIconToolButton::setSettings(IconState state, BaseIconSettings* settings)
{
    BaseIconSettings* old = m_settings.value(state, nullptr);
    // Setting the same object again must not delete it, as the map would then hold a dead pointer.
    if (old == settings)
        return;
    delete old;
    m_settings.insert(state, settings);
}

// A checked button keeps its checked icon under the mouse, and a disabled one does not react to
// it.
bool AbstractIconToolButton::showsHover() const
{
    return !testAttribute(Qt::WA_Disabled) && !isChecked();
}

void AbstractIconToolButton::showEvent(QShowEvent* event)
{
    if (event->type() == QEvent::Show)
        updateButtonIcons();
    QToolButton::showEvent(event);
}

void AbstractIconToolButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::Style || event->type() == QEvent::StyleChange)
        updateButtonIcons();
    QToolButton::changeEvent(event);
}

void AbstractIconToolButton::enterEvent(QEvent* event)
{
    const QIcon hover = getIcon(Hover);
    if (!hover.isNull() && showsHover())
        QToolButton::setIcon(hover);
    QToolButton::enterEvent(event);
}

void AbstractIconToolButton::leaveEvent(QEvent* event)
{
    setDefaultState();
    QToolButton::leaveEvent(event);
}

void AbstractIconToolButton::mousePressEvent(QMouseEvent* event)
{
    if (rect().contains(event->localPos().toPoint())) {
        const QIcon pressed = getIcon(Pressed);
        if (!pressed.isNull())
            QToolButton::setIcon(pressed);
        else
            setDefaultState();
    } else {
        setDefaultState();
    }
    QToolButton::mousePressEvent(event);
}

void AbstractIconToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    bool hovered = false;
    // The button may be released outside after a press inside, and then the resting icon is due.
    if (rect().contains(event->localPos().toPoint())) {
        const QIcon hover = getIcon(Hover);
        if (!hover.isNull() && showsHover()) {
            QToolButton::setIcon(hover);
            hovered = true;
        }
    }
    if (!hovered)
        setDefaultState();
    // The base class comes last: it may toggle the button on release, and the toggled signal then
    // replaces the hover icon set above with the one for the new state.
    QToolButton::mouseReleaseEvent(event);
}
