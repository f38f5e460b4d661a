#include "Forms/ChatV2/WebSnippet/WebSnippetData.h"

WebSnippetData::WebSnippetData(QObject* parent)
    : QObject(parent)
{
}

void WebSnippetData::setSnippet(const WebSnippet& snippet)
{
    m_value = QVariant::fromValue(snippet);
}

bool WebSnippetData::isValid() const
{
    if (isNull()) {
        return false;
    }
    const WebSnippet value = snippet();
    if (!value.siteName.isEmpty() && !value.title.isEmpty() && value.description.isEmpty() && value.image.isEmpty()
        && value.siteName == value.title) {
        return false;
    }
    return !value.title.isEmpty() || !value.description.isEmpty() || !value.image.isEmpty();
}
