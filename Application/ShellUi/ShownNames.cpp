/*
 * Gives QML a function that strips bidirectional controls from a name before it is drawn.
 */
#include "Application/ShellUi/ShownNames.h"

#include "Utils/StringUtils.h"

#include <QQmlEngine>

ShownNames::ShownNames(QObject* parent)
    : QObject(parent)
{
}

void ShownNames::registerType()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The engine that asks for the object owns it and deletes it.
    qmlRegisterSingletonType<ShownNames>(
        "Kestrune.Names", 1, 0, "Names", [](QQmlEngine*, QJSEngine*) -> QObject* { return new ShownNames; });
}

QString ShownNames::shown(const QString& name) const
{
    return WithoutBidiControls(name);
}
