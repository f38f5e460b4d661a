#include "Mail/Archiving/EmailAttachment.h"

#include "Utils/FileSystemUtils.h"

EmailAttachment::EmailAttachment(const Kestrune::Mail::MIME& part)
    : m_partId(part.partID())
    , m_size(part.estimatedSize())
    , m_data(part.value())
{
    QString name = part.dispositionName();
    if (name.isEmpty() && part.isEmail()) {
        name = tr("fwd E-Mail.eml");
    }
    m_name = AppUtils::FileSystem::sanitizeAsFilename(name);
}

QString EmailAttachment::savePath(const QDir& folder) const
{
    return AppUtils::FileSystem::downloadFilepath(folder, m_name);
}
