/*
 * Asks the operating system through stat, which follows links, whether a path names a regular
 * file.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/LocalFiles.h"

#include <QFile>

#include <sys/stat.h>

bool ComposerFiles::isRegularFile(const QString& path)
{
    if (path.isEmpty()) {
        return false;
    }
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}
