#pragma once

// The alert value that the account's agent reports (XIMSSAgent::alert()): what the
// server's "alert" message carries.

#include <xmlParser/xmlParser.h>

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTimeZone>

/// A text that the server pushes to the user, with its time.
class XIMSSAlert
{
public:
    XIMSSAlert() = default;
    /// Reads an "alert" element: "gmtTime" and "localTime" in the XIMSS date
    /// form (15-character times in @p zone), and the element's first text. An
    /// absent attribute leaves a null QDateTime.
    XIMSSAlert(XMLNode node, const QTimeZone& zone);
    /// The same with an invalid zone (the application zone is used).
    explicit XIMSSAlert(XMLNode node);

    QDateTime gmtTime() const { return m_gmtTime; }
    QDateTime localTime() const { return m_localTime; }
    QString text() const { return m_text; }

private:
    QDateTime m_gmtTime;
    QDateTime m_localTime;
    QString m_text;
};

Q_DECLARE_METATYPE(XIMSSAlert)
