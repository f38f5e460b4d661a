/*
 * Builds card elements inside the caller's tree: XMLNode is a shared handle, so a parent passed by
 * value is still the caller's node.
 */
#include "Types/Contacts/VCardWriting.h"

namespace VCardWriting {

XMLNode addTextElement(XMLNode parent, const char* name, const QString& text)
{
    XMLNode element = parent.addChild(name);
    // An empty text leaves the element childless but present.
    if (!text.isEmpty()) {
        element.addText(text.toUtf8().constData());
    }
    return element;
}

XMLNode addValueElement(XMLNode parent, const char* name, const QString& text)
{
    XMLNode element = parent.addChild(name);
    addTextElement(element, "VALUE", text);
    return element;
}

void addTypeElement(XMLNode parent, const QString& typeName)
{
    if (!typeName.isEmpty()) {
        parent.addChild(typeName.toUpper().toLatin1().constData());
    }
}

} // namespace VCardWriting
