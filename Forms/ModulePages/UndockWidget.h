#pragma once

#include "MainSidebar.h"

#include <QtWidgets/QWidget>

namespace LibUi {
class ToolbarButton;
}

/// The base of every module page: whether the page is detached from the main
/// window into a window of its own, its dock/undock toolbar button, and the
/// state remembered per module ("CoreForm/UndockState/<module>") in the GUI
/// settings. The page's module is its dynamic property "WidgetType"; a page
/// without it neither loads nor saves a state. Moving the page is the main
/// window's work, done on undocked().
class UndockWidget : public QWidget
{
    Q_OBJECT

public:
    explicit UndockWidget(QWidget* parent = nullptr);
    ~UndockWidget() override;

    bool isUndocked() const { return m_undocked; }
    LibUi::ToolbarButton* undockButton() const { return m_undockButton; }
    /// Takes the page's button (once) and restores the saved state through it.
    void setUndockButton(LibUi::ToolbarButton* button);
    void setUndockedText(bool undocked);
    void setUndockButtonChecked(bool checked);
    void loadUndockState();
    void saveUndockState();

    static QString undockWidgetKey(MainSidebar::WidgetType type);

Q_SIGNALS:
    void undocked(bool value);
    void visibleChanged(bool value);

public Q_SLOTS:
    void onUndockButtonToggled(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The page's module, when its "WidgetType" property is set.
    bool widgetType(MainSidebar::WidgetType& type) const;

    bool m_undocked = false;
    LibUi::ToolbarButton* m_undockButton = nullptr;
};
