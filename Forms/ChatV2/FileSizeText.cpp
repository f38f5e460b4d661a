#include "Forms/ChatV2/FileSizeText.h"

#include <QCoreApplication>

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
    return QStringLiteral("%1 %2").arg(
        QString::number(value, 'f', 1), QCoreApplication::translate("ChatFiles", units[unit]));
}

} // namespace ChatFiles
