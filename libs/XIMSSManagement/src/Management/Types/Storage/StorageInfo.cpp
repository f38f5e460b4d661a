#include "Types/Storage/StorageInfo.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace {

qint64 readCount(const QXmlStreamAttributes& attributes, const QString& name)
{
    return attributes.hasAttribute(name) ? attributes.value(name).toLongLong() : 0;
}

qint64 readLimit(const QXmlStreamAttributes& attributes, const QString& name)
{
    if (!attributes.hasAttribute(name)) {
        return StorageInfo::Unlimited;
    }
    bool ok = false;
    const qint64 number = attributes.value(name).toLongLong(&ok);
    if (!ok) {
        qCritical().noquote().nospace() << "Convert attribute '" << name
                                        << "' to long long failed! Invalid data from server!";
        return StorageInfo::Unlimited;
    }
    return number;
}

} // namespace

StorageInfo::StorageInfo(qint64 fileCount, qint64 fileCountLimit, qint64 fileSize, qint64 fileSizeLimit)
    : m_fileCount(fileCount)
    , m_fileCountLimit(fileCountLimit)
    , m_fileSize(fileSize)
    , m_fileSizeLimit(fileSizeLimit)
{
}

bool StorageInfo::isNull() const
{
    return m_fileCount == InvalidValue && m_fileCountLimit == InvalidValue && m_fileSize == InvalidValue
        && m_fileSizeLimit == InvalidValue;
}

bool StorageInfo::isValid() const
{
    return !isNull() && m_fileCount >= 0 && m_fileSize >= 0;
}

void StorageInfo::reset()
{
    m_fileCount = m_fileCountLimit = m_fileSize = m_fileSizeLimit = InvalidValue;
}

bool StorageInfo::operator==(const StorageInfo& other) const
{
    return m_fileCount == other.m_fileCount && m_fileCountLimit == other.m_fileCountLimit
        && m_fileSize == other.m_fileSize && m_fileSizeLimit == other.m_fileSizeLimit;
}

void StorageInfo::fromXml(const QString& source)
{
    reset();
    if (source.isEmpty()) {
        qWarning().noquote().nospace() << "Input argument '"
                                       << "source"
                                       << "'  is empty!";
        return;
    }
    QXmlStreamReader reader(source);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            qWarning().noquote().nospace() << "Read xml failed! Error string: " << reader.errorString();
            return;
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("fileDirInfo")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            m_fileSize = readCount(attributes, QStringLiteral("size"));
            m_fileCount = readCount(attributes, QStringLiteral("files"));
            m_fileSizeLimit = readLimit(attributes, QStringLiteral("sizeLimit"));
            m_fileCountLimit = readLimit(attributes, QStringLiteral("filesLimit"));
            return;
        }
    }
}
