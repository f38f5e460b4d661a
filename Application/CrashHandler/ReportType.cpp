/*
 * Converts ReportType values to their enumerator names and back through Qt's meta-object data.
 */
#include "Application/CrashHandler/ReportType.h"

#include <QMetaEnum>

namespace Kestrune {

QString toQString(ReportType type)
{
    const QMetaEnum meta = QMetaEnum::fromType<ReportType>();
    // A value without an enumerator has no key and gives an empty string.
    return QString::fromLatin1(meta.valueToKey(static_cast<int>(type)));
}

ReportType fromQString(const QString& text)
{
    const QMetaEnum meta = QMetaEnum::fromType<ReportType>();
    bool ok = false;
    const int value = meta.keyToValue(text.toUtf8().constData(), &ok);
    return ok ? static_cast<ReportType>(value) : ReportType::None;
}

} // namespace Kestrune
