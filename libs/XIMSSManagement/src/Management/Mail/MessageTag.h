#pragma once

#include <QColor>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class QDomNode;
class QXmlStreamWriter;

namespace Kestrune::Mail {

class EMail;
class MailSettings;

/// A user-visible label of messages, stored on the server as an IMAP keyword
/// among the message's custom flags. A plain value.
class MessageTag
{
public:
    MessageTag() = default;
    MessageTag(const QString& name, const QColor& color, const QString& title);
    MessageTag(const QColor& color, const QString& title);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    /// Empty name, invalid colour and empty title.
    bool isNull() const;
    /// The name is the Draft flag's name.
    bool isDraft() const;
    bool equal(const MessageTag& other) const;
    bool operator==(const MessageTag& other) const { return equal(other); }
    bool operator!=(const MessageTag& other) const { return !equal(other); }
    /// Non-empty, none of ( ) { % * " and not a message flag's name.
    bool isNameValid() const;
    bool isValid() const;

    /// Writes one tag element (subKey with the name, colour and title).
    void toXml(QXmlStreamWriter& writer) const;
    /// Reads one tag element into this tag.
    void fromXml(const QDomNode& node);
    /// The title translated when it is one of the built-in titles.
    QString localeTitle() const;

    static QString messageTagsToXml(const QVector<MessageTag>& tags, bool autoFormatting);
    static QVector<MessageTag> messageTagsFromXml(const QString& text);
    /// The tag shown on drafts (not valid: its name is a flag name).
    static MessageTag draftMessageTag();
    /// The tags to show for a message: its custom flags known to the mail
    /// settings, then the draft tag for drafts.
    static QVector<MessageTag> messageTagsFrom(const QSharedPointer<EMail>& mail);
    /// The same with the tag definitions of @p settings (none without settings).
    static QVector<MessageTag> messageTagsFrom(
        const QSharedPointer<EMail>& mail, const QSharedPointer<MailSettings>& settings);
    /// A keyword for a new tag: "$CustomTag" and a number not used by @p tags.
    static QString generateImapName(const QVector<MessageTag>& tags);
    /// The same tags regardless of order (lengths must match).
    static bool equal(const QVector<MessageTag>& a, const QVector<MessageTag>& b);

private:
    QString m_name;
    QColor m_color;
    QString m_title;
};

uint qHash(const MessageTag& tag, uint seed = 0);

} // namespace Kestrune::Mail

Q_DECLARE_METATYPE(Kestrune::Mail::MessageTag)
