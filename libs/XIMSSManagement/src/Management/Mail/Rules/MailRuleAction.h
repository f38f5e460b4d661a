#pragma once

#include "Mail/Rules/MailRuleInfo.h"

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

class QXmlStreamReader;
class QXmlStreamWriter;

/// One action of a mail rule: the action kind as the server names it ("Store in",
/// "Discard", ...) and its argument, a folder name or a text according to the kind.
class MailRuleAction
{
public:
    static constexpr qint64 InvalidId = -1;

    MailRuleAction() = default;
    MailRuleAction(const QString& name, const QString& text);
    explicit MailRuleAction(const QString& name);

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    qint64 mailRuleId() const { return m_mailRuleId; }
    void setMailRuleId(qint64 id) { m_mailRuleId = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    MailRuleActionInfo info() const;

    /// Name and text both empty.
    bool isEmpty() const;
    void reset();
    /// Name and text; ids do not count.
    bool equal(const MailRuleAction& other) const;
    bool operator==(const MailRuleAction& other) const { return equal(other); }
    bool operator!=(const MailRuleAction& other) const { return !equal(other); }

    /// A server variable such as "$INBOX$": at least three characters between and
    /// including a leading and a trailing "$".
    static bool isTextVariable(const QString& text);

    QString toQString() const;
    void toXml(QXmlStreamWriter& writer) const;
    void fromXml(QXmlStreamReader& reader);

    static QJsonObject toQJsonObject(const MailRuleAction& action);
    QJsonObject toQJsonObject() const { return toQJsonObject(*this); }
    static bool fromQJsonObject(const QJsonObject& object, MailRuleAction& action);
    bool fromQJsonObject(const QJsonObject& object) { return fromQJsonObject(object, *this); }

private:
    qint64 m_id = InvalidId;
    qint64 m_mailRuleId = -1;
    QString m_name;
    QString m_text;
};
