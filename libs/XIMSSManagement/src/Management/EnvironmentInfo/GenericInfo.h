#pragma once

#include <QMetaType>
#include <QString>

/// A title and a text that a module hands to the notification layer as an
/// informational notice; the notice is shown when either is not empty.
class GenericInfo
{
public:
    GenericInfo() = default;
    GenericInfo(const QString& header, const QString& text);

    QString header() const;
    void setHeader(const QString& header);
    QString text() const;
    void setText(const QString& text);

    /// "Information title '<header>' and text '<text>'", translated in the context "QObject".
    QString toQString() const;

private:
    QString m_header;
    QString m_text;
};

Q_DECLARE_METATYPE(GenericInfo)
