#pragma once

// One link preview: the site's name, the page title, a plain-text description, the page's
// address and the address of its picture, all plain text.

#include <QMetaType>
#include <QString>

struct WebSnippet
{
    QString siteName;
    QString title;
    QString description;
    QString url;
    QString image;

    bool operator==(const WebSnippet& other) const
    {
        return siteName == other.siteName && title == other.title && description == other.description
            && url == other.url && image == other.image;
    }
};

Q_DECLARE_METATYPE(WebSnippet)
