#include "Types/Storage/StorageInfo.h"

#include <QDebug>
#include <QXmlStreamReader>

namespace {

qint64 readCount(const QXmlStreamAttributes& attributes, const QString& name)
{
    const QStringRef value = attributes.value(name);
    return value.isEmpty() ? 0 : value.toLongLong();
}

qint64 readLimit(const QXmlStreamAttributes& attributes, const QString& name)
{
    const QStringRef value = attributes.value(name);
    if (value.isEmpty()) {
        return StorageInfo::Unlimited;
    }
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok) {
        qWarning() << "Convert attribute '" << name << "' to long long failed! Invalid data from server!";
        return StorageInfo::Unlimited;
    }
    return number;
}

} // namespace

void StorageInfo::reset()
{
    m_files = m_filesLimit = m_size = m_sizeLimit = InvalidValue;
}

void StorageInfo::fromXml(const QString& xml)
{
    reset();
    if (xml.isEmpty()) {
        return;
    }
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            qWarning() << "Read xml failed! Error string: " << reader.errorString();
            reset();
            return;
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("fileDirInfo")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            m_size = readCount(attributes, QStringLiteral("size"));
            m_files = readCount(attributes, QStringLiteral("files"));
            m_sizeLimit = readLimit(attributes, QStringLiteral("sizeLimit"));
            m_filesLimit = readLimit(attributes, QStringLiteral("filesLimit"));
            return;
        }
    }
}
