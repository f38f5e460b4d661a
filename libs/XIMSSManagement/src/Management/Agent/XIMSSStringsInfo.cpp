/*
 * Picks three settings out of a strings document by the name attribute, ignoring its case, and
 * skips all other entries. Fields are assigned as they are met, so parse belongs on a fresh
 * object: a repeated name overwrites, and an absent one leaves the earlier value.
 */
#include "Agent/XIMSSStringsInfo.h"

#include "Logging/LogFormat.h"
#include "Logging/LoggerRegistry.h"

#include <QXmlStreamReader>

bool XIMSSStringsInfo::parse(const QString& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            KLOG_WARNING(Kestrune::LoggerRegistry::instance()->defaultLogger(), "Read xml failed with error '{}'!",
                reader.errorString());
            return false;
        }
        if (!reader.isStartElement() || reader.name() != QLatin1String("string")) {
            continue;
        }
        const QString name = reader.attributes().value(QStringLiteral("name")).toString();
        if (name.compare(QLatin1String("SpamFalseNegativeReportEmail"), Qt::CaseInsensitive) == 0) {
            // Reading the text moves the reader to the closing tag, so the loop goes on behind
            // this element.
            m_spamEmail = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name.compare(QLatin1String("SpamFalsePositiveReportEmail"), Qt::CaseInsensitive) == 0) {
            m_notSpamEmail = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name.compare(QLatin1String("SendFilesDisabled"), Qt::CaseInsensitive) == 0) {
            // The entry says "disabled" but the field says "allowed", hence the inverted test:
            // "yes" compares equal and gives false, while "no" or an empty text gives true.
            m_canAttachFilesChatV1 = reader.readElementText(QXmlStreamReader::IncludeChildElements)
                                         .compare(QLatin1String("YES"), Qt::CaseInsensitive)
                != 0;
        }
    }
    // A document without any of the three names also ends here, with the fields unchanged.
    return true;
}

QString XIMSSStringsInfo::toQString() const
{
    return QStringList { QStringLiteral("Spam email:               %1").arg(m_spamEmail),
        QStringLiteral("Not spam email:           %1").arg(m_notSpamEmail),
        QStringLiteral("Can attach files chat V1: %1")
            .arg(m_canAttachFilesChatV1 ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) }
        .join(QLatin1Char('\n'));
}
