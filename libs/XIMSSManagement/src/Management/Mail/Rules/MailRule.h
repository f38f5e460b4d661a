#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

/// One server mail rule of the account: its name (unique within the account),
/// priority and comment.
///
/// This form reads the rule's identity from the server's "rule" element; the
/// conditions and actions of the element are passed over.
class MailRule
{
    Q_GADGET

public:
    enum class Priority : int {
        None = -1,
        Inactive = 0,
        _1 = 1,
        _2 = 2,
        _3 = 3,
        _4 = 4,
        _5 = 5,
        _6 = 6,
        _7 = 7,
        _8 = 8,
        _9 = 9,
        Highest = 10,
    };
    Q_ENUM(Priority)

    static constexpr qint64 InvalidId = -1;

    explicit MailRule(const QString& name = QString(), Priority priority = Priority::None);
    virtual ~MailRule();

    MailRule(const MailRule&) = default;
    MailRule& operator=(const MailRule&) = default;

    qint64 id() const { return m_id; }
    void setId(qint64 id) { m_id = id; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString comment() const { return m_comment; }
    void setComment(const QString& comment) { m_comment = comment; }
    Priority priority() const { return m_priority; }
    void setPriority(Priority priority) { m_priority = priority; }

    /// True when the id is -1, name and comment are empty and the priority is None.
    bool isEmpty() const;
    /// Back to the empty state.
    void reset();

    /// Fills the rule from the XML text of a "rule" element: the attributes
    /// "name" (required, not empty) and "priority" (required, a decimal number,
    /// taken without a range test), and the text of a "comment" element. An
    /// empty text leaves the rule as it was; otherwise the rule is reset first,
    /// and a missing or bad attribute stops the reading, keeping what was read.
    void fromXml(const QString& source);

private:
    qint64 m_id = InvalidId;
    QString m_name;
    QString m_comment;
    Priority m_priority = Priority::None;
};
