#include "Transactions/StorageInMessages.h"

#include "Transactions/InMessageStorage.tpp"
#include "Types/Xml/XmlNodeUtils.h"

#include <cstring>

void registerStorageInMessages(InMessageStorage& storage)
{
    storage.registerMessage<Kestrune::Storage::InMsg_FileDirInfo>(QStringLiteral("fileDirInfo"));
    storage.registerMessage<Kestrune::Storage::InMsg_FileSubscription>(QStringLiteral("fileSubscription"));
    storage.registerMessage<Kestrune::Storage::InMsg_FileAttrData>(QStringLiteral("fileAttrData"));
}

namespace Kestrune::Storage {

InMsg_FileSubscription::InMsg_FileSubscription(const QString& id)
    : InMessageBase(id, QStringLiteral("fileSubscription"))
{
}

void InMsg_FileSubscription::fillFrom(XMLNode element)
{
    fileName = XmlNodeUtils::attribute(element, "fileName");
}

InMsg_FileDirInfo::InMsg_FileDirInfo(const QString& id)
    : InMessageBase(id, QStringLiteral("fileDirInfo"))
{
}

void InMsg_FileDirInfo::fillFrom(XMLNode element)
{
    info.fromXml(XmlNodeUtils::toXmlString(element, true));
}

InMsg_FileAttrData::InMsg_FileAttrData(const QString& id)
    : InMessageBase(id, QStringLiteral("fileAttrData"))
{
}

void InMsg_FileAttrData::fillFrom(XMLNode element)
{
    fileName = XmlNodeUtils::attribute(element, "fileName");
    const int count = element.nChildNode();
    for (int i = 0; i < count; ++i) {
        const XMLNode child = element.getChildNode(i);
        const char* tag = child.getName();
        if (std::strcmp(tag, "accessPwd") == 0) {
            const XMLNode key = child.getChildNode("key");
            if (!key.isEmpty()) {
                attributes.insert(QStringLiteral("accessPwd"), XmlNodeUtils::text(key));
            }
        }
        if (std::strcmp(tag, "ACL") == 0) {
            attributes.insert(QStringLiteral("ACL"), XmlNodeUtils::toXmlString(child, true));
        }
        if (std::strcmp(tag, "chatType") == 0) {
            attributes.insert(QStringLiteral("chatType"), XmlNodeUtils::text(child));
        }
        if (std::strcmp(tag, "chatParams") == 0) {
            attributes.insert(QStringLiteral("hidden"), XmlNodeUtils::attribute(child, "hidden"));
        }
    }
}

} // namespace Kestrune::Storage
