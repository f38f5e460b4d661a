#include "Types/Calls/SDPObject.h"

#include <QDebug>

SDPObject::~SDPObject() = default;

bool SDPObject::isNull() const
{
    return true;
}

bool SDPObject::isValid() const
{
    return false;
}

void SDPObject::toXml(QXmlStreamWriter& /*writer*/) const
{
    if (!isValid()) {
        qWarning() << "Current '" << QStringLiteral("SDPObject") << "' is not valid!";
    }
}
