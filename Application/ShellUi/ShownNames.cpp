#include "Application/ShellUi/ShownNames.h"

#include "Utils/StringUtils.h"

ShownNames::ShownNames(QObject* parent)
    : QObject(parent)
{
}

QString ShownNames::shown(const QString& name) const
{
    return WithoutBidiControls(name);
}
