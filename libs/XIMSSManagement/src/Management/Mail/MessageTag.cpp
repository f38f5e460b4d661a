#include "Mail/MessageTag.h"

#include "Mail/EMail.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDomDocument>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamWriter>

#include <limits>

namespace Kestrune::Mail {

MessageTag::MessageTag(const QString& name, const QColor& color, const QString& title)
    : m_name(name)
    , m_color(color)
    , m_title(title)
{
}

MessageTag::MessageTag(const QColor& color, const QString& title)
    : m_color(color)
    , m_title(title)
{
}

bool MessageTag::isNull() const
{
    return m_name.isEmpty() && !m_color.isValid() && m_title.isEmpty();
}

bool MessageTag::isDraft() const
{
    return m_name == flagToString(EMailFlag::Draft);
}

bool MessageTag::equal(const MessageTag& other) const
{
    return m_name == other.m_name && m_color == other.m_color && m_title == other.m_title;
}

bool MessageTag::isNameValid() const
{
    static const QRegularExpression forbidden(QStringLiteral("[(){%*\"]"));
    return !m_name.isEmpty() && !m_name.contains(forbidden) && flagFromString(m_name) == EMailFlag::Empty;
}

bool MessageTag::isValid() const
{
    return !m_name.isEmpty() && isNameValid();
}

void MessageTag::toXml(QXmlStreamWriter& writer) const
{
    writer.writeStartElement(QStringLiteral("subKey"));
    writer.writeAttribute(QStringLiteral("key"), m_name);
    writer.writeStartElement(QStringLiteral("subKey"));
    writer.writeAttribute(QStringLiteral("key"), QStringLiteral("color"));
    writer.writeCharacters(m_color.name(QColor::HexRgb).toLower());
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("subKey"));
    writer.writeAttribute(QStringLiteral("key"), QStringLiteral("title"));
    writer.writeCharacters(m_title);
    writer.writeEndElement();
    writer.writeEndElement();
}

void MessageTag::fromXml(const QDomNode& node)
{
    LIB_ASSERT(!node.isNull(), "");
    if (node.isNull() || node.nodeName() != QLatin1String("subKey")) {
        return;
    }
    m_name = node.toElement().attribute(QStringLiteral("key"));
    for (QDomElement child = node.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString key = child.attribute(QStringLiteral("key"));
        if (key == QLatin1String("color")) {
            m_color = QColor(child.text());
        } else if (key == QLatin1String("title")) {
            m_title = child.text();
        }
    }
}

QString MessageTag::localeTitle() const
{
    // Looked up at every call, not once: the interface language can change while the program runs.
    static const char* const builtIn[] = { QT_TRANSLATE_NOOP("MessageTag", "Important"),
        QT_TRANSLATE_NOOP("MessageTag", "Work"), QT_TRANSLATE_NOOP("MessageTag", "Personal"),
        QT_TRANSLATE_NOOP("MessageTag", "To Do"), QT_TRANSLATE_NOOP("MessageTag", "Later") };
    for (const char* title : builtIn) {
        if (m_title == QLatin1String(title)) {
            const QString translated = QCoreApplication::translate("MessageTag", title);
            return translated.isEmpty() ? m_title : translated;
        }
    }
    return m_title;
}

QString MessageTag::messageTagsToXml(const QVector<MessageTag>& tags, bool autoFormatting)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(autoFormatting);
    writer.writeStartElement(QStringLiteral("MessageTags"));
    for (const MessageTag& tag : tags) {
        tag.toXml(writer);
    }
    writer.writeEndElement();
    return text;
}

QVector<MessageTag> MessageTag::messageTagsFromXml(const QString& text)
{
    QVector<MessageTag> tags;
    if (text.isEmpty()) {
        return tags;
    }
    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, &error, &line, &column)) {
        qCritical().noquote()
            << QStringLiteral("Parse failed! Error message %1 Line: %2 Column: %3").arg(error).arg(line).arg(column);
        return tags;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("MessageTags")) {
        return tags;
    }
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        MessageTag tag;
        tag.fromXml(node);
        if (!tag.isNull()) {
            tags.append(tag);
        }
    }
    return tags;
}

MessageTag MessageTag::draftMessageTag()
{
    const QString name = flagToString(EMailFlag::Draft);
    return MessageTag(name, ThemeManager::instance()->color(ColorName::TxtAltSecondary), name.toUpper());
}

QVector<MessageTag> MessageTag::messageTagsFrom(const QSharedPointer<EMail>& mail)
{
    MailManager* manager = MailManager::current();
    return messageTagsFrom(mail, manager ? manager->getSettings() : nullptr);
}

QVector<MessageTag> MessageTag::messageTagsFrom(
    const QSharedPointer<EMail>& mail, const QSharedPointer<MailSettings>& settings)
{
    QVector<MessageTag> tags;
    if (mail.isNull() || settings.isNull()) {
        return tags;
    }
    const QStringList custom = mail->customFlags();
    const bool draft = mail->isDraft();
    if (custom.isEmpty() && !draft) {
        return tags;
    }
    for (const QString& keyword : custom) {
        const MessageTag tag = settings->messageTagBy(keyword);
        if (tag.isValid()) {
            tags.append(tag);
        }
    }
    if (draft) {
        tags.append(draftMessageTag());
    }
    return tags;
}

QString MessageTag::generateImapName(const QVector<MessageTag>& tags)
{
    const QString prefix = QStringLiteral("$CustomTag");
    if (tags.isEmpty()) {
        return prefix + QLatin1Char('0');
    }
    QSet<qint64> used;
    bool found = false;
    qint64 largest = 0;
    for (const MessageTag& tag : tags) {
        if (!tag.name().startsWith(prefix)) {
            continue;
        }
        bool ok = false;
        const qint64 number = tag.name().mid(prefix.size()).toLongLong(&ok);
        if (!ok) {
            continue;
        }
        used.insert(number);
        largest = found ? qMax(largest, number) : number;
        found = true;
    }
    if (found && largest < std::numeric_limits<qint64>::max()) {
        return prefix + QString::number(largest + 1);
    }
    qint64 candidate = 0;
    while (used.contains(candidate)) {
        ++candidate;
    }
    return prefix + QString::number(candidate);
}

bool MessageTag::equal(const QVector<MessageTag>& a, const QVector<MessageTag>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    QSet<MessageTag> set;
    for (const MessageTag& tag : a) {
        set.insert(tag);
    }
    for (const MessageTag& tag : b) {
        if (!set.contains(tag)) {
            return false;
        }
    }
    return true;
}

uint qHash(const MessageTag& tag, uint seed)
{
    return qHash(tag.name(), seed);
}

} // namespace Kestrune::Mail
