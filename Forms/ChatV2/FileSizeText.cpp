#include "Forms/ChatV2/FileSizeText.h"

#include <QCoreApplication>
#include <QLocale>

#include <iterator>

namespace ChatFiles {

QString sizeText(qint64 bytes)
{
    static const char* const units[] = { QT_TRANSLATE_NOOP("ChatFiles", "Bytes"), QT_TRANSLATE_NOOP("ChatFiles", "KB"),
        QT_TRANSLATE_NOOP("ChatFiles", "MB"), QT_TRANSLATE_NOOP("ChatFiles", "GB") };
    double value = double(bytes < 0 ? 0 : bytes);
    std::size_t unit = 0;
    while (value > 1024.0 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    // In the number format of the language in use ("38,1 MB" in German), as of this call;
    // without a group separator ("1024.0 Bytes").
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return QStringLiteral("%1 %2").arg(
        locale.toString(value, 'f', 1), QCoreApplication::translate("ChatFiles", units[unit]));
}

} // namespace ChatFiles
