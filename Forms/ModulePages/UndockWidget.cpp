/*
 * Keeps a page's docked or undocked state in step with its button and the settings. A click, or a
 * restored state, goes through the button's toggled signal to onUndockButtonToggled(), which
 * updates the flag and emits undocked(). The destructor writes the flag back under the module's
 * key.
 */
#include "UndockWidget.h"

#include "Application/Settings/GuiApplicationSettings.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QDebug>
#include <QtGui/QShowEvent>

UndockWidget::UndockWidget(QWidget* parent)
    : QWidget(parent)
{
    qRegisterMetaType<MainSidebar::WidgetType>("MainSidebar::WidgetType");
}

UndockWidget::~UndockWidget()
{
    // The dynamic property is still readable here, because the QObject base is destroyed later.
    saveUndockState();
}

QString UndockWidget::undockWidgetKey(MainSidebar::WidgetType type)
{
    // For Mails this gives "CoreForm/UndockState/Mails".
    return QStringLiteral("%1/%2/%3")
        .arg(QStringLiteral("CoreForm"), QStringLiteral("UndockState"), MainSidebar::toQString(type));
}

void UndockWidget::setUndockButton(LibUi::ToolbarButton* button)
{
    if (!button || button == m_undockButton)
        return;
    m_undockButton = button;
    button->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF2D2));
    button->setCheckable(true);
    // Connected before the load, so that a restored "undocked" reaches m_undocked and the
    // listeners of undocked().
    connect(button, &LibUi::AbstractButton::toggled, this, &UndockWidget::onUndockButtonToggled);
    loadUndockState();
}

void UndockWidget::onUndockButtonToggled(bool checked)
{
    setUndockedText(checked);
    // Set before the signal, so that a slot asking isUndocked() gets the new value.
    m_undocked = checked;
    Q_EMIT undocked(checked);
}

void UndockWidget::setUndockedText(bool undocked)
{
    if (!m_undockButton) {
        qCritical() << "Undock button is not set!";
        return;
    }
    m_undockButton->setText(undocked ? tr("Dock") : tr("Undock"));
}

void UndockWidget::changeEvent(QEvent* event)
{
    // The button is tested first because a page may get a language change before it has one, and
    // setUndockedText() logs that as critical.
    if (event->type() == QEvent::LanguageChange && m_undockButton)
        setUndockedText(m_undocked);
    QWidget::changeEvent(event);
}

void UndockWidget::setUndockButtonChecked(bool checked)
{
    if (!m_undockButton) {
        qCritical() << "Undock button is not set!";
        return;
    }
    m_undockButton->setChecked(checked);
}

bool UndockWidget::widgetType(MainSidebar::WidgetType& type) const
{
    const QVariant property = this->property("WidgetType");
    if (!property.isValid())
        return false;
    // The property may hold the enum itself or a plain number; 2 is read as Mails.
    type = property.canConvert<MainSidebar::WidgetType>() ? property.value<MainSidebar::WidgetType>()
                                                          : MainSidebar::WidgetType(property.toInt());
    return true;
}

void UndockWidget::loadUndockState()
{
    MainSidebar::WidgetType type = MainSidebar::WidgetType::None;
    if (!widgetType(type))
        return;
    const QVariant value = GuiApplicationSettings::instance()->value(undockWidgetKey(type), QVariant());
    const bool state = value.isValid() ? value.toBool() : false;
    // The text is set directly as well: restoring "docked" does not change an unchecked button, so
    // no toggled signal would set it.
    setUndockedText(state);
    setUndockButtonChecked(state);
}

void UndockWidget::saveUndockState()
{
    MainSidebar::WidgetType type = MainSidebar::WidgetType::None;
    if (!widgetType(type))
        return;
    GuiApplicationSettings::instance()->setValue(undockWidgetKey(type), m_undocked);
    GuiApplicationSettings::instance()->sync();
}

void UndockWidget::showEvent(QShowEvent* event)
{
    if (event->type() == QEvent::Show)
        Q_EMIT visibleChanged(true);
    QWidget::showEvent(event);
}

void UndockWidget::hideEvent(QHideEvent* event)
{
    if (event->type() == QEvent::Hide)
        Q_EMIT visibleChanged(false);
    QWidget::hideEvent(event);
}
