/*
 * Holds an attachment's name, size and data, taken from a MIME part or given directly; both
 * constructors pass the name through setName().
 */
#include "Mail/Archiving/EmailAttachment.h"

#include "Utils/FileSystemUtils.h"

EmailAttachment::EmailAttachment(const Kestrune::Mail::MIME& part)
    : m_partId(part.partID())
    , m_size(part.estimatedSize())
    , m_data(part.value())
{
    QString name = part.dispositionName();
    if (name.isEmpty() && part.isEmail()) {
        name = QCoreApplication::translate("QObject", "fwd E-Mail.eml");
    }
    setName(name);
}

// A negative size means "use the data's length": 5 bytes with -1 give 5, while a given 1000 is
// kept.
EmailAttachment::EmailAttachment(const QString& name, const QByteArray& data, qint64 size)
    : m_size(size < 0 ? data.size() : size)
    , m_data(data)
{
    setName(name);
}

void EmailAttachment::setName(const QString& name)
{
    // An empty name skips the sanitizer and stays empty, which isNull() tests for.
    m_name = name.isEmpty() ? QString() : AppUtils::FileSystem::sanitizeAsFilename(name);
}

bool EmailAttachment::isNull() const
{
    return m_partId.isEmpty() && m_name.isEmpty() && m_data.isEmpty() && m_emailIid == -1 && m_size == -1;
}

QString EmailAttachment::savePath(const QDir& folder) const
{
    return AppUtils::FileSystem::downloadFilepath(folder, m_name);
}
