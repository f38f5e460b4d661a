#include "Mail/Rules/MailRule.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QXmlStreamReader>

MailRule::MailRule(const QString& name, Priority priority)
    : m_name(name)
    , m_priority(priority)
{
}

MailRule::~MailRule() = default;

bool MailRule::isEmpty() const
{
    return m_id == InvalidId && m_name.isEmpty() && m_comment.isEmpty() && m_priority == Priority::None;
}

void MailRule::reset()
{
    m_id = InvalidId;
    m_name.clear();
    m_comment.clear();
    m_priority = Priority::None;
}

void MailRule::fromXml(const QString& source)
{
    if (source.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("source"), "' is empty!");
        return;
    }
    reset();
    QXmlStreamReader reader(source);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) {
            continue;
        }
        if (reader.name() == QLatin1String("rule")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (!attributes.hasAttribute(QLatin1String("name"))) {
                qWarning() << "Attribute with name '" << QStringLiteral("name") << "' not found!";
                return;
            }
            const QString name = attributes.value(QLatin1String("name")).toString();
            if (name.isEmpty()) {
                qWarning() << "Attribute '" << QStringLiteral("name") << "' value is empty!";
                return;
            }
            m_name = name;
            if (!attributes.hasAttribute(QLatin1String("priority"))) {
                qWarning() << "Attribute with name '" << QStringLiteral("priority") << "' not found!";
                return;
            }
            bool ok = false;
            const int priority = attributes.value(QLatin1String("priority")).toInt(&ok);
            if (!ok) {
                qWarning() << "Attribute '" << QStringLiteral("priority") << "' value is not 'int' type!";
                return;
            }
            m_priority = static_cast<Priority>(priority);
        } else if (reader.name() == QLatin1String("comment")) {
            m_comment = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (reader.hasError()) {
        qWarning().noquote() << QString("Read xml failed with error '" + reader.errorString() + "'!");
    }
}
