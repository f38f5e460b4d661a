#pragma once

#include <QtWidgets/QWidget>

namespace LibUi {
class Button;
class PopupMenu;
class PopupWidget;
} // namespace LibUi

/// The kit's widgets on one page: push buttons and their presets, a button
/// group, toolbar buttons, check boxes, frames and separators, loaders, the
/// counter badge, the week strip, a categorized list, a popup menu with a
/// sub-menu and a shadowed popup.
class GalleryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryWindow(QWidget* parent = nullptr);

    /// Opens the popup menu under its button (not modal) with its sub-menu open.
    void openMenuForScreenshot();
    /// Opens the shadowed popup under its button.
    void openPopupForScreenshot();
    LibUi::PopupMenu* menu() const { return m_menu; }
    LibUi::PopupWidget* popup() const { return m_popup; }

private:
    QWidget* makeCard(const QString& title, QWidget* content);
    QWidget* makeButtons();
    QWidget* makeToolbar();
    QWidget* makeChecksAndLines();
    QWidget* makeLoaders();
    QWidget* makeWeekStrip();
    QWidget* makeList();
    void buildMenu();
    void buildPopup();

    LibUi::Button* m_menuButton = nullptr;
    LibUi::Button* m_popupButton = nullptr;
    LibUi::PopupMenu* m_menu = nullptr;
    LibUi::PopupWidget* m_popup = nullptr;
};
