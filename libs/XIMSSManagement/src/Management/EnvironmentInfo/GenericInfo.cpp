/*
 * Holds a title and a text as plain values and can render both as one translated sentence.
 */
#include "EnvironmentInfo/GenericInfo.h"

#include <QCoreApplication>

GenericInfo::GenericInfo(const QString& header, const QString& text)
    : m_header(header)
    , m_text(text)
{
}

QString GenericInfo::header() const
{
    return m_header;
}

void GenericInfo::setHeader(const QString& header)
{
    m_header = header;
}

QString GenericInfo::text() const
{
    return m_text;
}

void GenericInfo::setText(const QString& text)
{
    m_text = text;
}

QString GenericInfo::toQString() const
{
    // The translation is looked up at each call, and arg() runs after it, so a translated sentence
    // must keep both place markers.
    return QCoreApplication::translate("QObject", "Information title '%1' and text '%2'").arg(m_header, m_text);
}
