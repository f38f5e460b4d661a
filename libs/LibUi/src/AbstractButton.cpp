#include "LibUi/AbstractButton.h"

#include "LibUi/PopupMenu.h"
#include "LibUi/PopupPlacement.h"
#include "LibUi/SvgIconEngine.h"

#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QShortcut>

namespace LibUi {

AbstractButton::AbstractButton(QWidget* parent)
    : AbstractControl(parent)
{
    setObjectName(QStringLiteral("LibUi::AbstractButton"));
    setAttribute(Qt::WA_MouseTracking);
}

AbstractButton::~AbstractButton()
{
    // A menu open in popupMenu() is still used there once its loop has ended (an
    // entry of it may be what destroys the button): it must not go with the
    // button's children. popupMenu() releases it.
    if (m_openMenu) {
        if (m_openMenu->isVisible())
            m_openMenu->hideThisAndSubMenu();
        m_openMenu->setParent(nullptr, m_openMenu->windowFlags());
    }
}

void AbstractButton::iconChanged()
{
    updateGeometry();
    update();
}

void AbstractButton::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

void AbstractButton::setIcon(const QIcon& icon)
{
    if (icon.isNull())
        m_icon.reset();
    else
        m_icon.setIcon(icon);
    iconChanged();
}

void AbstractButton::setFontAwesomeIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Glyph checkedGlyph)
{
    std::unique_ptr<FontAwesomeIconEngine> engine = createFontAwesomeIconEngine();
    engine->setGlyph(LibFontAwesome::Style::Light, glyph, checkedGlyph);
    m_icon.setIconEngine(std::move(engine));
    iconChanged();
}

void AbstractButton::setFontAwesomeIcon(LibFontAwesome::Glyph glyph)
{
    setFontAwesomeIcon(glyph, glyph);
}

void AbstractButton::setSvgIcon(QStringView path)
{
    m_icon.setIconEngine(std::make_unique<SvgIconEngine>(path.toString(), iconEngineColors()));
    iconChanged();
}

void AbstractButton::setSvgIcon(const QByteArray& svg)
{
    m_icon.setIconEngine(std::make_unique<SvgIconEngine>(svg, iconEngineColors()));
    iconChanged();
}

void AbstractButton::setCheckable(bool checkable)
{
    m_checkable = checkable;
}

void AbstractButton::setChecked(bool checked)
{
    if (!m_checkable || checked == m_checked)
        return;
    m_checked = checked;
    const QPointer<AbstractButton> guard(this);
    Q_EMIT toggled(checked);
    if (guard) // a receiver may destroy the button
        update();
}

void AbstractButton::toggle()
{
    if (m_checkable)
        setChecked(!m_checked);
}

void AbstractButton::click()
{
    const QPointer<AbstractButton> guard(this);
    if (m_checkable)
        setChecked(!m_checked);
    if (guard)
        Q_EMIT clicked(m_checked);
}

void AbstractButton::setMenu(PopupMenu* menu)
{
    m_menu = QSharedPointer<PopupMenu>(menu, &QObject::deleteLater);
    if (menu)
        menu->setParent(this, menu->windowFlags());
    updateGeometry();
    update();
}

PopupMenu* AbstractButton::menu() const
{
    if (!m_menu) {
        auto* self = const_cast<AbstractButton*>(this);
        m_menu = QSharedPointer<PopupMenu>(new PopupMenu(self));
        // From now on the button has a menu part: its size hint changed, as with setMenu().
        self->updateGeometry();
        self->update();
    }
    return m_menu.data();
}

void AbstractButton::clearMenu()
{
    m_menu.reset();
    updateGeometry();
    update();
}

void AbstractButton::setPopupMode(PopupMode mode)
{
    m_popupMode = mode;
    updateGeometry();
    update();
}

void AbstractButton::setMenuHorizontalPosition(MenuHorizontalPosition position)
{
    m_menuHorizontalPosition = position;
}

void AbstractButton::setMenuVerticalPosition(MenuVerticalPosition position)
{
    m_menuVerticalPosition = position;
}

void AbstractButton::popupMenu()
{
    if (!m_menu)
        return;
    // Keeps the menu alive even if the button drops it, or goes, while it is open.
    const QSharedPointer<PopupMenu> menu = m_menu;
    const QPointer<AbstractButton> guard(this);
    m_openMenu = menu.data();
    switch (m_menuHorizontalPosition) {
    case MenuHorizontalPosition::Left:
        ExecOnTheLeft(*menu, *this);
        break;
    case MenuHorizontalPosition::Center:
        ExecInTheCenter(*menu, *this);
        break;
    case MenuHorizontalPosition::Right:
        ExecOnTheRight(*menu, *this);
        break;
    }
    if (!guard)
        return;
    m_openMenu = nullptr;
    // The pointer may have left or entered while the menu held the mouse.
    setHovered(rect().contains(mapFromGlobal(QCursor::pos())));
    update();
}

void AbstractButton::setShortcut(const QKeySequence& sequence)
{
    auto* shortcut = new QShortcut(sequence, this, nullptr, nullptr, Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &AbstractButton::click);
    connect(shortcut, &QShortcut::activatedAmbiguously, this, &AbstractButton::click);
    m_shortcut = sequence;
}

void AbstractButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    update();
    Q_EMIT pressed();
}

void AbstractButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    update();
    Q_EMIT released();
}

void AbstractButton::mouseMoveEvent(QMouseEvent*)
{
    update();
}

} // namespace LibUi
