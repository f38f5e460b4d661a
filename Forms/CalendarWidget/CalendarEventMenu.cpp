/*
 * Maps the names used by the calendar views' event menu to member functions of CommonEventActions
 * and runs them on the model's selected event. runNamed() resolves the name at once but defers the
 * call through the event loop to runOnSelected(), which fetches the event only then. The static
 * functions prepare the QML side: prepareScene() supplies resources and the theme, and
 * viewColours() the palette. The actions and the model are held by reference and must outlive this
 * object.
 */
#include "Forms/CalendarWidget/CalendarEventMenu.h"

#include "Forms/CalendarWidget/CommonEventActions.h"
#include "Forms/QmlContextMenu/QmlContextMenu.h"

#include "Calendar/CalendarEventItem.h"
#include "Calendar/Models/CalendarAggregateModel.h"
#include "Utils/Gui/ThemeManager.h"

#include <QDebug>
#include <QQmlContext>
#include <QTimer>

// Outside any namespace, as the resource initialiser must be.
static void initCalendarViewResources()
{
    Q_INIT_RESOURCE(CalendarViews);
}

CalendarEventMenu::CalendarEventMenu(QWidget& parent, CommonEventActions& actions, CalendarAggregateModel& model)
    : QObject(&parent)
    , m_actions(actions)
    , m_model(model)
{
}

CalendarEventMenu::Action CalendarEventMenu::actionNamed(const QString& name)
{
    // The names are the contract with the QML menu and are compared exactly, case included; a
    // renamed menu entry needs the same change here.
    const struct
    {
        const char* name;
        Action action;
    } actions[] = {
        { "receive", &CommonEventActions::showEvent },
        { "edit", &CommonEventActions::editEvent },
        { "copy", &CommonEventActions::duplicateEvent },
        { "emailAll", &CommonEventActions::convertEventToEmail },
        { "task", &CommonEventActions::convertEventToTask },
        { "accept", &CommonEventActions::acceptEvent },
        { "tentative", &CommonEventActions::tentativeEvent },
        { "reject", &CommonEventActions::declineEvent },
        { "delete", &CommonEventActions::deleteEvent },
    };
    for (const auto& entry : actions) {
        if (name == QLatin1String(entry.name)) {
            return entry.action;
        }
    }
    return nullptr;
}

void CalendarEventMenu::runOnSelected(Action action)
{
    // The selection is read at the moment of running, so an event that went away or became invalid
    // after the click makes this do nothing.
    CalendarEventItem* item = m_model.selectedEventItem();
    if (item && CalendarAggregateModel::isEventItemValid(item)) {
        (m_actions.*action)(item);
    }
}

void CalendarEventMenu::runNamed(const QString& name)
{
    // An unknown name is reported before anything is scheduled. The deferred call has this object
    // as its context, so it is dropped if the menu is destroyed first.
    const Action action = actionNamed(name);
    if (!action) {
        qWarning() << "Calendar event menu: no action" << name;
        return;
    }
    // Out of the view's click handler first: the action may open boxes of its own.
    QTimer::singleShot(0, this, [this, action] { runOnSelected(action); });
}

QVariantMap CalendarEventMenu::viewColours()
{
    ThemeManager* theme = ThemeManager::instance();
    // The alpha part is kept in the text, as in "#80ff0000" for half-transparent red; the default
    // name format would drop it and make faint colours opaque.
    const auto colour = [theme](ColorName name) { return theme->color(name).name(QColor::HexArgb); };
    return {
        { QStringLiteral("background"), colour(ColorName::BgLight) },
        { QStringLiteral("backgroundAlt"), colour(ColorName::BgMedium) },
        { QStringLiteral("text"), colour(ColorName::TxtMain) },
        { QStringLiteral("textSecondary"), colour(ColorName::TxtMain50) },
        { QStringLiteral("textFaint"), colour(ColorName::TxtMain30) },
        { QStringLiteral("line"), colour(ColorName::FgLine) },
        { QStringLiteral("accent"), colour(ColorName::Accent) },
        { QStringLiteral("accentFaint"), colour(ColorName::Accent10) },
        { QStringLiteral("selected"), colour(ColorName::FgSelected20) },
        { QStringLiteral("error"), colour(ColorName::Error) },
    };
}

void CalendarEventMenu::prepareScene(QQmlContext& context)
{
    initCalendarViewResources();
    QmlContextMenu::initResources();
    // The context only refers to the theme and does not own it. Setting it before the menus are
    // loaded lets their first bindings find it.
    context.setContextProperty(QStringLiteral("$ThemeManager"), ThemeManager::instance());
}
