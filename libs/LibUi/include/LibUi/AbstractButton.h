#pragma once

#include "LibUi/AbstractControl.h"
#include "LibUi/ButtonIcon.h"
#include "LibUi/FontAwesomeIconEngine.h"
#include "LibUi/IconMode.h"

#include <LibFontAwesome/Glyph.h>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QKeySequence>
#include <memory>

namespace LibUi {

class PopupMenu;

/// Base of the kit's buttons. It paints nothing; it keeps the state every button
/// shares (hover, press, check, text, icon, shortcut, a drop-down PopupMenu) and
/// turns mouse input into pressed, released, clicked and toggled.
class AbstractButton : public AbstractControl
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QIcon icon READ qIcon WRITE setIcon)
    Q_PROPERTY(PopupMode popupMode READ popupMode WRITE setPopupMode)
    Q_PROPERTY(
        MenuHorizontalPosition menuHorizontalPosition READ menuHorizontalPosition WRITE setMenuHorizontalPosition)
    Q_PROPERTY(MenuVerticalPosition menuVerticalPosition READ menuVerticalPosition WRITE setMenuVerticalPosition)
    Q_PROPERTY(bool checkable READ isCheckable WRITE setCheckable)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)

public:
    enum class PopupMode {
        MenuButtonPopup = 0, ///< the button has a separate menu part
        InstantPopup = 1, ///< a click anywhere opens the menu
    };
    Q_ENUM(PopupMode)
    enum class MenuHorizontalPosition { Left = 0, Center = 1, Right = 2 };
    Q_ENUM(MenuHorizontalPosition)
    enum class MenuVerticalPosition { Top = 0, Bottom = 1 };
    Q_ENUM(MenuVerticalPosition)

    explicit AbstractButton(QWidget* parent = nullptr);
    ~AbstractButton() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    bool hasText() const { return !m_text.isEmpty(); }

    /// A null icon removes the icon.
    void setIcon(const QIcon& icon);
    bool hasIcon() const { return !m_icon.isNull(); }
    /// A glyph drawn in the state colours, @p checkedGlyph while checked.
    void setFontAwesomeIcon(LibFontAwesome::Glyph glyph, LibFontAwesome::Glyph checkedGlyph);
    void setFontAwesomeIcon(LibFontAwesome::Glyph glyph);
    /// An SVG file (a resource path as a rule) recoloured with the state colours.
    void setSvgIcon(QStringView path);
    /// An SVG document recoloured with the state colours.
    void setSvgIcon(const QByteArray& svg);

    void setCheckable(bool checkable);
    bool isCheckable() const { return m_checkable; }
    /// Only a checkable button changes; a change emits toggled.
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    bool isPressed() const { return m_pressed; }
    void toggle();
    /// Toggles a checkable button, then emits clicked with the check state. A
    /// receiver may destroy the button: callers that go on guard themselves.
    void click();

    /// Shares ownership of @p menu (released with deleteLater) and makes the button its parent.
    void setMenu(PopupMenu* menu);
    /// The menu; a new empty one is made when there is none.
    PopupMenu* menu() const;
    bool hasMenu() const { return !m_menu.isNull(); }
    void clearMenu();
    void setPopupMode(PopupMode mode);
    PopupMode popupMode() const { return m_popupMode; }
    void setMenuHorizontalPosition(MenuHorizontalPosition position);
    MenuHorizontalPosition menuHorizontalPosition() const { return m_menuHorizontalPosition; }
    /// Stored only: the menu always opens below the button.
    void setMenuVerticalPosition(MenuVerticalPosition position);
    MenuVerticalPosition menuVerticalPosition() const { return m_menuVerticalPosition; }
    /// Shows the menu modally beside the button; returns when it has closed. The
    /// button may have been destroyed by then (by an entry of the menu, say):
    /// callers that go on guard themselves with a QPointer.
    void popupMenu();

    /// Adds a window shortcut that clicks the button; earlier ones stay in force.
    void setShortcut(const QKeySequence& sequence);
    QKeySequence shortcut() const { return m_shortcut; }

Q_SIGNALS:
    void pressed();
    void released();
    void clicked(bool checked = false);
    void toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    /// The icon colour of every state, read when an icon engine is made.
    virtual QHash<IconMode, QColor> iconEngineColors() const = 0;
    virtual std::unique_ptr<FontAwesomeIconEngine> createFontAwesomeIconEngine() const = 0;

    const ButtonIcon& buttonIcon() const { return m_icon; }
    void setPressedState(bool pressed) { m_pressed = pressed; }

private:
    QIcon qIcon() const { return m_icon.icon(); }
    void iconChanged();

    ButtonIcon m_icon;
    QString m_text;
    mutable QSharedPointer<PopupMenu> m_menu;
    /// The menu while popupMenu() runs it.
    QPointer<PopupMenu> m_openMenu;
    PopupMode m_popupMode = PopupMode::MenuButtonPopup;
    MenuHorizontalPosition m_menuHorizontalPosition = MenuHorizontalPosition::Center;
    MenuVerticalPosition m_menuVerticalPosition = MenuVerticalPosition::Bottom;
    bool m_checkable = false;
    bool m_checked = false;
    bool m_pressed = false;
    QKeySequence m_shortcut;
};

} // namespace LibUi
