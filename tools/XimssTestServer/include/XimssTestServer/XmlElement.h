#pragma once

#include <QByteArray>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QVector>

class QXmlStreamWriter;

namespace XimssTest {

/// One XML element with its attributes in document order, its text and its
/// child elements: the server's own model of XIMSS requests and replies.
/// It is read with QXmlStreamReader and written as QXmlStreamWriter writes it
/// (toXml() writes the same bytes directly), and shares nothing with the client's XML code, so that a fault in the
/// client's encoding cannot hide behind the same fault here.
///
/// Mixed content is simplified: all text directly inside the element is kept
/// as one string, and white space between child elements is dropped.
class XmlElement
{
public:
    using Attribute = QPair<QString, QString>;

    XmlElement() = default;
    explicit XmlElement(const QString& name);

    /// Parses a document with exactly one root element. Returns a null element
    /// and sets @p error when the text is not well-formed XML.
    static XmlElement parse(const QByteArray& xml, QString* error = nullptr);
    static XmlElement parse(const QString& xml, QString* error = nullptr);
    /// What parse() gives, read by QXmlStreamReader alone; parse() reads plain documents (as
    /// requests are) by a faster way of its own and all others by this one.
    static XmlElement parseWithStreamReader(const QByteArray& xml, QString* error = nullptr);

    bool isNull() const { return m_name.isEmpty(); }
    const QString& name() const { return m_name; }

    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name, const QString& defaultValue = QString()) const;
    /// Replaces the value in place when the attribute exists, else appends it.
    XmlElement& setAttribute(const QString& name, const QString& value);
    /// Sets "id" as the first attribute, as every element of a reply carries it.
    XmlElement& setId(const QString& id);
    void removeAttribute(const QString& name);
    const QVector<Attribute>& attributes() const { return m_attributes; }

    const QString& text() const { return m_text; }
    XmlElement& setText(const QString& text);

    /// Children that are made only when they are looked at: their markup, made once (a stored
    /// message's report fields, say), stands for them when the element is written.
    class Content
    {
    public:
        virtual ~Content() = default;
        /// The toXml() forms of the children one after another; null when one of them cannot be
        /// written directly (see appendXml()).
        virtual const QByteArray& markup() const = 0;
        /// The children themselves, which the markup was made of.
        virtual QVector<XmlElement> children() const = 0;
    };

    const QVector<XmlElement>& children() const
    {
        if (m_content) {
            makeChildren();
        }
        return m_children;
    }
    XmlElement& addChild(const XmlElement& child);
    /// Makes @p content the element's children (replacing any it had).
    XmlElement& setContent(const QSharedPointer<const Content>& content);
    /// The first child of that name, or null. Not on a temporary element,
    /// whose children would be gone before the pointer is used.
    const XmlElement* firstChild(const QString& name) const&;
    const XmlElement* firstChild(const QString& name) const&& = delete;

    /// The element as UTF-8 XML without declaration and without formatting: the bytes that
    /// write() gives through a QXmlStreamWriter without auto-formatting.
    QByteArray toXml() const;
    /// Keeps the element's toXml() form, which the toXml() of the element and of every element
    /// that holds a copy of it then uses as it is (for an element sent many times, such as a
    /// stored message's read form). Any change of the element drops it.
    void keepMarkup();
    const QByteArray& keptMarkup() const { return m_markup; }
    /// Children given in runs: the elements of each and, when they can all be written directly,
    /// their toXml() forms one after another (markup; null when they cannot).
    struct Run
    {
        QByteArray markup;
        QVector<XmlElement> elements;
        /// The elements are left out, to be read back from the markup (see compact()).
        bool readBack = false;

        /// The elements, read back from the markup when they were left out.
        QVector<XmlElement> children() const;
    };
    /// The run of @p elements, with their markup when they can all be written directly.
    static Run run(const QVector<XmlElement>& elements);
    /// @p run without its elements when its markup reads back as elements that write the same
    /// bytes (no carriage return, no text that reading drops or that writing leaves empty), so
    /// that keeping it holds one text; toXml() reads such a run's elements back if it needs them.
    static Run compact(const Run& run);
    /// What toXml() gives for @p shell (an element without text or children) with the children
    /// of @p runs, without making the elements of the runs that have markup.
    static QByteArray toXml(const XmlElement& shell, const QVector<Run>& runs);

    /// Appends what toXml() gives to @p out when the element can be written directly; returns
    /// false, with @p out partly written, at a lone surrogate anywhere in it.
    bool appendXml(QByteArray& out) const;
    void write(QXmlStreamWriter& writer) const;

private:
    void makeChildren() const;

    QString m_name;
    QVector<Attribute> m_attributes;
    QString m_text;
    /// Made from m_content when first looked at; the two are never both in use.
    mutable QVector<XmlElement> m_children;
    mutable QSharedPointer<const Content> m_content;
    QByteArray m_markup; ///< see keepMarkup(); null when not kept
};

} // namespace XimssTest

// Its members are Qt's implicitly shared values, so a vector of elements may move them as bytes
// when it grows (a reply holds one element per reported message).
Q_DECLARE_TYPEINFO(XimssTest::XmlElement, Q_MOVABLE_TYPE);
