#include "Transactions/FileMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"
#include "Utils/DateUtils.h"

#include <algorithm>

namespace {

/// The attribute as a signed 64-bit decimal number; @p current when it is absent.
qint64 number64(const XMLNode& element, const char* name, qint64 current)
{
    const char* text = element.getAttribute(name);
    return text ? XmlNodeUtils::toInt64(text) : current;
}

} // namespace

void registerFileMessages(InMessageStorage& storage)
{
    storage.registerMessage<InMsg_FileInfo>(QStringLiteral("fileInfo"));
    storage.registerMessage<InMsg_FileData>(QStringLiteral("fileData"));
    storage.registerMessage<InMsg_newUploaded>(QStringLiteral("newUploaded"));
}

InMsg_FileInfo::InMsg_FileInfo(const QString& id)
    : InMessageBase(id, QStringLiteral("fileInfo"))
{
}

void InMsg_FileInfo::fillFrom(XMLNode element)
{
    m_fileName = XmlNodeUtils::attribute(element, "fileName");
    m_directory = XmlNodeUtils::attribute(element, "directory");
    m_timeModified = XmlNodeUtils::attribute(element, "timeModified");
    m_timeAttrModified = XmlNodeUtils::attribute(element, "timeAttrModified");
    m_timeModifiedFromUtc.reset();
    if (m_timeModified.size() == 16 && m_timeModified.endsWith(QLatin1Char('Z'))) {
        m_timeModifiedFromUtc = AppUtils::Date::ConvertFromXIMSSDate(m_timeModified);
    }
    m_type = XmlNodeUtils::attribute(element, "type");
    if (m_type.isEmpty()) {
        m_type = QStringLiteral("file");
    }
    // A size below zero says nothing of the file: it is read as unknown (0), never as a
    // negative amount for the quota and the transfers to add up.
    m_size = std::max<qint64>(0, number64(element, "size", m_size));
    m_rawXml = element;
}

InMsg_FileData::InMsg_FileData(const QString& id)
    : InMessageBase(id, QStringLiteral("fileData"))
{
}

void InMsg_FileData::reset()
{
    m_size = 0;
    m_slice = 0;
    m_position = 0;
}

void InMsg_FileData::fillFrom(XMLNode element)
{
    reset();
    m_fileName = XmlNodeUtils::attribute(element, "fileName");
    m_position = number64(element, "position", m_position);
    m_slice = number64(element, "slice", m_slice);
    // A size below zero says nothing of the file: it is read as unknown (0), never as a
    // negative amount for the quota and the transfers to add up.
    m_size = std::max<qint64>(0, number64(element, "size", m_size));
    m_rawXml = element;
}

InMsg_newUploaded::InMsg_newUploaded(const QString& id)
    : InMessageBase(id, QStringLiteral("newUploaded"))
{
}

void InMsg_newUploaded::fillFrom(XMLNode element)
{
    m_uploadId = XmlNodeUtils::attribute(element, "uploadID");
}
