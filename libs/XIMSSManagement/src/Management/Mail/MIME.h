#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <functional>

class XMLNode;
class QDomElement;
class QXmlStreamWriter;

/// The top-level media type of a MIME part (scoped: both enumerations have a None).
enum class MimeType : qint32 {
    None = 0,
    Text = 1,
    Image = 2,
    Audio = 3,
    Video = 4,
    Application = 5,
    Message = 6,
    Multipart = 7,
};

/// The subtype of a MIME part. The written and the accepted texts differ for a
/// few values (see MIME::subtypeToString and MIME::subtypeFromString).
enum class MimeSubtype : qint32 {
    None = 0,
    Data = 1,
    Plain = 2,
    Html = 3,
    Mixed = 4,
    Alternative = 5,
    Signed = 6,
    Pkcs7Signature = 7,
    Pkcs7Mime = 8,
    Rfc822 = 9,
    VoiceMessage = 10,
    Calendar = 11,
    VellixXml = 12,
    MaerluneXml = 13,
    DeliveryStatus = 14,
    Report = 15,
    Rfc822Headers = 16,
    DispositionNotification = 17,
    Related = 18,
    AttachmentLink = 19,
    OctetStream = 20,
    Rtf = 21,
    Png = 22,
};

namespace Kestrune::Mail {

class EMail;
class MIME;

/// An ordered list of parts with queries over the whole part tree. The queries
/// walk with an explicit stack: the last top-level part first, each part before
/// its descendants, children from last to first. Parts of type Message are
/// entered only by the queries for type Message, flatten() and forEach().
class MimeCollection : public QVector<MIME>
{
public:
    using QVector<MIME>::QVector;
    MimeCollection() = default;

    MimeCollection get(MimeType type) const;
    MimeCollection get(MimeSubtype subtype) const;
    MimeCollection get(MimeType type, MimeSubtype subtype) const;
    MimeCollection get(const std::function<bool(const MIME&)>& predicate) const;
    /// The one part with this part id; the null part (and a log line) when there
    /// is none or more than one.
    MIME get(const QString& partId) const;

    bool has(MimeType type) const;
    bool has(MimeSubtype subtype) const;
    bool has(MimeType type, MimeSubtype subtype) const;
    bool has(const std::function<bool(const MIME&)>& predicate) const;

    /// Removes the first part equal to @p part: at the top level first, then in the tree.
    bool removeOne(const MIME& part);
    /// Every part of the tree; the pointers stay valid until the collection changes.
    QVector<MIME*> flatten();
    void forEach(const std::function<void(MIME&)>& function);

private:
    MimeCollection walk(const std::function<bool(const MIME&)>& enter, const std::function<bool(const MIME&)>& match,
        bool stopAtFirst) const;
};

/// One node of a message's MIME tree: a plain value.
class MIME
{
public:
    /// The null part.
    MIME() = default;
    MIME(const QString& uploadId, const QString& fileName, MimeSubtype subtype = MimeSubtype::Data);
    MIME(MimeType type, MimeSubtype subtype, const QByteArray& value, const QString& charset);
    explicit MIME(const QSharedPointer<EMail>& email);

    // Factories ---------------------------------------------------------------
    static MIME asFile(const QString& uploadId, const QString& fileName, MimeSubtype subtype = MimeSubtype::Data);
    static MIME asFile(const QString& uploadId, const QString& fileName, qint64 size);
    static MIME asFile(const QString& uploadId, const QString& fileName, const QString& serverPath, qint64 size);
    static MIME asStorageFile(const QString& serverPath, const QString& fileName, qint64 size);
    /// An inline image whose content id is the file name, "@" and 13 random digits.
    static MIME asInlineFile(const QString& uploadId, const QString& fileName, int size);
    static MIME asData(MimeType type, MimeSubtype subtype, const QByteArray& value, const QString& charset);
    static MIME asData(MimeType type, MimeSubtype subtype, const QByteArray& value, const QString& charset, qint64 size,
        const QString& disposition, const QString& dispositionName);
    static MIME asData(MimeType type, MimeSubtype subtype, const QByteArray& value, const QString& charset, qint64 size,
        const QString& disposition, const QString& dispositionName, const QString& partId, const QString& contentId,
        const QString& folderName, const QString& uploadId);
    /// A reference to a stored message, attached as message/rfc822.
    static MIME asForwardedEmail(const QSharedPointer<EMail>& email);
    static MIME asCopyMime(const QString& folderName, int uid, const MIME& source);
    static MIME createCopyMime(const QString& partId, const QString& folderName, int uid);

    // XML forms ---------------------------------------------------------------
    /// Reads a copyMIME element: folder, UID and partID; subtype Data, so not null.
    static MIME fromCopyMime(const QDomElement& element);
    /// The XIMSS tree reader (children included); @p folderName and @p uid mark the top part.
    static MIME fromXML(const XMLNode& element, const QString& folderName, int uid);
    /// The DOM reader (children are not read).
    static MIME fromXML(const QDomElement& element);
    /// Appends this part as a MIME (or copyMIME) element to @p parent.
    void applyToXML(XMLNode parent) const;
    /// Writes this part as an empty MIME or copyMIME element (task attachments).
    void applyToXML(QXmlStreamWriter& writer) const;

    // Fields ------------------------------------------------------------------
    MimeType type() const { return m_type; }
    void setType(MimeType type) { m_type = type; }
    MimeSubtype subtype() const { return m_subtype; }
    void setSubtype(MimeSubtype subtype) { m_subtype = subtype; }
    QByteArray value() const { return m_value; }
    void setValue(const QByteArray& value) { m_value = value; }
    QString charset() const { return m_charset; }
    void setCharset(const QString& charset) { m_charset = charset; }
    QString uploadName() const { return m_uploadName; }
    void setUploadName(const QString& name) { m_uploadName = name; }
    QString disposition() const { return m_disposition; }
    void setDisposition(const QString& disposition) { m_disposition = disposition; }
    QString dispositionName() const { return m_dispositionName; }
    void setDispositionName(const QString& name) { m_dispositionName = name; }
    QString serverFilePath() const { return m_serverFilePath; }
    void setServerFilePath(const QString& path) { m_serverFilePath = path; }
    QString folderName() const { return m_folderName; }
    void setFolderName(const QString& name) { m_folderName = name; }
    QString uploadID() const { return m_uploadID; }
    void setUploadID(const QString& id) { m_uploadID = id; }
    QString partID() const { return m_partID; }
    void setPartID(const QString& id) { m_partID = id; }
    QString contentID() const { return m_contentID; }
    void setContentId(const QString& id) { m_contentID = id; }
    qint64 estimatedSize() const { return m_estimatedSize; }
    void setEstimatedSize(qint64 size) { m_estimatedSize = size; }
    MimeCollection& children() { return m_children; }
    const MimeCollection& children() const { return m_children; }
    void appendChild(const MIME& child) { m_children.append(child); }

    // Predicates --------------------------------------------------------------
    bool isNull() const { return m_type == MimeType::None && m_subtype == MimeSubtype::None; }
    bool isAttachment() const;
    bool isInline() const;
    bool isFile() const;
    bool isHtmlText() const { return m_type == MimeType::Text && m_subtype == MimeSubtype::Html && !isAttachment(); }
    bool isPlainText() const { return m_type == MimeType::Text && m_subtype == MimeSubtype::Plain && !isAttachment(); }
    bool isEmail() const { return m_type == MimeType::Message && m_subtype == MimeSubtype::Rfc822; }
    bool isCopyMime() const { return !m_uploadID.isEmpty() && !m_folderName.isEmpty(); }
    bool hasValue() const { return !m_value.isEmpty(); }
    bool hasPartID() const { return !m_partID.isEmpty(); }
    bool hasChidlren() const { return !m_children.isEmpty(); }

    /// For a link part the last path segment of its URL, else the disposition name.
    QString fileName() const;

    /// Equal in every field but the content id and the children.
    bool equal(const MIME& other) const;
    bool operator==(const MIME& other) const { return equal(other); }
    bool operator!=(const MIME& other) const { return !equal(other); }
    /// Empties every field but the children.
    void clear();

    static QString typeToString(MimeType type);
    static QString subtypeToString(MimeSubtype subtype);
    QString typeToString() const { return typeToString(m_type); }
    QString subtypeToString() const { return subtypeToString(m_subtype); }
    static MimeType typeFromString(const QString& text);
    static MimeSubtype subtypeFromString(const QString& text);
    /// The media type and subtype texts of a file name ("application", "data" by default).
    static void mimeTypeFrom(const QString& fileName, QString& type, QString& subtype);

private:
    MimeType m_type = MimeType::None;
    MimeSubtype m_subtype = MimeSubtype::None;
    QByteArray m_value;
    QString m_charset;
    QString m_uploadName;
    QString m_disposition;
    QString m_dispositionName;
    QString m_serverFilePath;
    QString m_folderName;
    QString m_uploadID;
    QString m_partID;
    QString m_contentID;
    qint64 m_estimatedSize = 0;
    MimeCollection m_children;
};

} // namespace Kestrune::Mail

Q_DECLARE_METATYPE(Kestrune::Mail::MIME)
