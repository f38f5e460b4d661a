#pragma once

// The link preview of one message for QML: null until a preview is set.

#include "Forms/ChatV2/WebSnippet/WebSnippet.h"

#include <QObject>
#include <QVariant>

class WebSnippetData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString siteName READ siteName CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString image READ image CONSTANT)

public:
    explicit WebSnippetData(QObject* parent = nullptr);

    void setSnippet(const WebSnippet& snippet);
    Q_INVOKABLE bool isNull() const { return m_value.isNull(); }
    Q_INVOKABLE QString siteName() const { return snippet().siteName; }
    Q_INVOKABLE QString title() const { return snippet().title; }
    Q_INVOKABLE QString description() const { return snippet().description; }
    Q_INVOKABLE QString url() const { return snippet().url; }
    Q_INVOKABLE QString image() const { return snippet().image; }
    /// Worth showing: a title, description or picture, and not merely the site's name again.
    Q_INVOKABLE bool isValid() const;

private:
    WebSnippet snippet() const { return m_value.value<WebSnippet>(); }

    QVariant m_value;
};

Q_DECLARE_METATYPE(WebSnippetData*)
