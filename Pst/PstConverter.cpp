#include "PstConverter.h"

#include "PstHeaderFields.h"

#include "Folders/BaseMailboxItem.h"
#include "Logging/SafeFileName.h"
#include "Mimetic/EMailFactory.h"

#include <QDateTime>
#include <QDebug>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QRandomGenerator>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

extern "C" {
#include <libpst/libpst.h>
#include <libpst/lzfu.h>
}

using namespace PstHeaders;

namespace {
// The walk's own progress (each folder, each message's charset): silent unless the category is
// switched on (QT_LOGGING_RULES="maerlune.pst.conversion.debug=true"), so that an import does not
// fill the console.
Q_LOGGING_CATEGORY(pstConversion, "maerlune.pst.conversion", QtInfoMsg)

QByteArray bytes(const pst_string& text)
{
    return text.str ? QByteArray(text.str) : QByteArray();
}

bool isSet(const pst_string& text)
{
    return text.str != nullptr;
}

char* copyOf(const QByteArray& text)
{
    char* copy = static_cast<char*>(std::malloc(size_t(text.size()) + 1));
    std::memcpy(copy, text.constData(), size_t(text.size()) + 1);
    return copy;
}

/// A new attachment at the head of the item's list; libpst frees it with the item.
pst_item_attach* prependAttachment(pst_item* item)
{
    auto* attach = static_cast<pst_item_attach*>(std::malloc(sizeof(pst_item_attach)));
    std::memset(attach, 0, sizeof(pst_item_attach));
    attach->next = item->attach;
    item->attach = attach;
    return attach;
}

/// The text through pst_rfc2047 (an encoded word when it needs one), on a copy.
QByteArray encodedWord(pst_item* item, const pst_string& text, bool quoted)
{
    pst_string copy { text.is_utf8, copyOf(bytes(text)) };
    pst_rfc2047(item, &copy, quoted ? 1 : 0);
    const QByteArray result = bytes(copy);
    std::free(copy.str);
    return result;
}

/// An attachment's name as a file name of its own: never a path into another folder.
QByteArray safeName(const pst_string& name)
{
    const QByteArray text = bytes(name);
    return text.isEmpty() ? text : Kestrune::safeFileName(QString::fromUtf8(text)).toUtf8();
}

/// Bodies that hold 8-bit bytes or controls other than line ends and tabs travel in Base64.
bool needsBase64(const QByteArray& body)
{
    for (const char c : body) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t')) {
            return true;
        }
    }
    return false;
}

/// A body that travels as it is ("binary"): its bytes, then a carriage return, so that the
/// line feed of the next delimiter line completes the CRLF that belongs to the delimiter and
/// the parser hands back exactly these bytes, a last CR or LF of their own included.
void appendBinary(QByteArray& out, const char* data, int size)
{
    out += "Content-Transfer-Encoding: binary\n\n";
    out.append(data, size);
    out += '\r';
}

QString fileNameOf(const QString& path)
{
    int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        slash = path.lastIndexOf(QLatin1Char('\\'));
    }
    return path.mid(slash + 1);
}

} // namespace

PstConverter::PstConverter(const QString& path, const QString& name, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_name(name)
    , m_pst(new pst_file {})
{
}

PstConverter::~PstConverter()
{
    delete m_pst;
}

bool PstConverter::convert()
{
    // The stop flag is not cleared here: a converter serves one import, and a stop asked for
    // before the walk begins must stop it.
    const QByteArray path = m_path.toUtf8();
    if (pst_open(m_pst, path.constData(), nullptr) != 0) {
        qDebug().noquote() << "Cannot open PST file.";
        return false;
    }
    pst_load_index(m_pst);
    pst_load_extended_attributes(m_pst);
    pst_item* root = m_pst->d_head ? pst_parse_item(m_pst, m_pst->d_head, nullptr) : nullptr;
    if (!root || !root->message_store) {
        qDebug().noquote() << "Could not get root record";
        if (root) {
            pst_freeItem(root);
        }
        pst_close(m_pst);
        return false;
    }
    if (!root->file_as.str) {
        qDebug().noquote() << QStringLiteral("file_as was blank, so am using %1\n").arg(fileNameOf(m_path));
    }
    pst_desc_tree* top = pst_getTopOfFolders(m_pst, root);
    if (!top) {
        qDebug().noquote() << "Top of folders record not found. Cannot continue\n";
        pst_freeItem(root);
        pst_close(m_pst);
        return false;
    }
    const QString rootName = QStringLiteral("%1/%2").arg(BaseMailboxItem::localMailboxName(), m_name);
    const auto mailbox = createMailbox(rootName);
    Q_EMIT newMailbox(mailbox);
    process(top->child, rootName, mailbox);
    pst_freeItem(root);
    pst_close(m_pst);
    return true;
}

void PstConverter::process(
    pst_desc_tree* first, const QString& parentPath, QSharedPointer<Kestrune::Mail::Mailbox> mailbox)
{
    for (pst_desc_tree* record = first; record; record = record->next) {
        if (isStopped()) {
            qDebug().noquote() << "PST converter process is stop!";
            return;
        }
        if (!record->desc) {
            qDebug().noquote() << "ERROR item's desc record is NULL\n";
            continue;
        }
        pst_item* item = pst_parse_item(m_pst, record, nullptr);
        if (!item) {
            qDebug().noquote() << "A NULL item was seen";
            continue;
        }
        if (item->folder && item->file_as.str) {
            pst_convert_utf8(item, &item->file_as);
            const QString name = QString::fromUtf8(bytes(item->file_as));
            qCDebug(pstConversion).noquote() << QStringLiteral("Reading folder: '%1'").arg(name);
            const QString fullName = QStringLiteral("%1/%2").arg(parentPath, name);
            const auto folder = createMailbox(fullName);
            Q_EMIT newMailbox(folder);
            if (record->child && name.compare(QLatin1String("Deleted Items"), Qt::CaseInsensitive) != 0) {
                process(record->child, fullName, folder);
            }
        } else if (item->email
            && (item->type == PST_TYPE_NOTE || item->type == PST_TYPE_SCHEDULE || item->type == PST_TYPE_REPORT)) {
            const QByteArray text = write_normal_email(item, m_pst, nullptr, 0);
            if (m_textsOnly) {
                Q_EMIT newMessageText(text, mailbox->fullName());
                pst_freeItem(item);
                continue;
            }
            if (m_emails.size() >= MaxEmailsCount) {
                Q_EMIT newEmails(m_emails);
                m_emails.clear();
            }
            m_emails.append(createEmail(text, mailbox->fullName()));
        } else {
            qDebug().noquote() << "Unknown item type";
        }
        pst_freeItem(item);
    }
    if (!m_emails.isEmpty() && !isStopped()) {
        Q_EMIT newEmails(m_emails);
        m_emails.clear();
    }
}

QByteArray PstConverter::write_normal_email(pst_item* item, pst_file* pst, QByteArray* extraMimeHeaders, int depth)
{
    pst_item_email* email = item->email;
    QString charset = charsetFromCodepage(item);
    qCDebug(pstConversion).noquote() << "Reported charset:" << charset;

    // Header blocks left over below the message's own headers serve embedded messages.
    QByteArray ownExtra;
    QByteArray* extra = extraMimeHeaders ? extraMimeHeaders : &ownExtra;
    QByteArray headers;
    if (isSet(email->header)) {
        pst_convert_utf8(item, &email->header);
        headers = bytes(email->header);
    } else {
        headers = *extra;
    }

    QByteArray sender = QByteArrayLiteral("MAILER-DAEMON");
    if (isSet(email->outlook_sender)) {
        pst_convert_utf8(item, &email->outlook_sender);
        if (bytes(email->outlook_sender).contains('@')) {
            sender = bytes(email->outlook_sender);
        }
    }
    sender = sender.left(59);

    const QByteArray boundary = QByteArrayLiteral("--boundary-LibPST-iamunique-")
        + QByteArray::number(QRandomGenerator::global()->bounded(RAND_MAX)) + QByteArrayLiteral("_-_-");
    const QByteArray altBoundary = "alt-" + boundary;
    QByteArray reportType = QByteArrayLiteral("delivery-status");

    bool hasFrom = false;
    bool hasTo = false;
    bool hasSubject = false;
    bool hasDate = false;
    bool hasCc = false;
    bool hasMessageId = false;
    QByteArray out;
    if (!headers.isEmpty()) {
        removeCR(headers);
        const int empty = headers.indexOf("\n\n");
        if (empty >= 0) {
            if (extra->isNull()) {
                *extra = headers.mid(empty + 2);
            }
            headers.truncate(empty + 1);
        }
        hasFrom = header_has_field(headers, QByteArrayLiteral("\nFrom:"));
        hasTo = header_has_field(headers, QByteArrayLiteral("\nTo:"));
        hasSubject = header_has_field(headers, QByteArrayLiteral("\nSubject:"));
        hasDate = header_has_field(headers, QByteArrayLiteral("\nDate:"));
        hasCc = header_has_field(headers, QByteArrayLiteral("\nCC:"));
        hasMessageId = header_has_field(headers, QByteArrayLiteral("\nMessage-Id:"));
        const int contentType = header_get_field(headers, QByteArrayLiteral("\nContent-Type:"));
        if (contentType >= 0) {
            const QByteArray named = header_get_subfield(headers, contentType, QByteArrayLiteral("charset"));
            if (!named.isNull()) {
                charset = QString::fromLatin1(named.left(59));
            }
            const QByteArray type = header_get_subfield(headers, contentType, QByteArrayLiteral("report-type"));
            if (!type.isNull()) {
                reportType = type.left(59);
            }
        }
        for (const char* field : { "\nMicrosoft Mail Internet Headers", "\nMIME-Version:", "\nContent-Type:",
                 "\nContent-Transfer-Encoding:", "\nContent-class:", "\nX-MimeOLE:", "\nX-From_:" }) {
            header_strip_field(headers, QByteArray(field));
        }
        out += headers;
        if (!headers.isEmpty() && !headers.endsWith('\n')) {
            out += '\n';
        }
    }
    if (isSet(item->subject)) {
        pst_convert_utf8(item, &item->subject);
    }

    // Read ("RO") or not read ("O"): without the field the message parser takes a message as
    // one the user has opened, as it does for a file.
    out += (item->flags & 1) ? "Status: RO\n" : "Status: O\n";
    if (!hasFrom) {
        if (isSet(email->outlook_sender_name)) {
            out += "From: " + encodedWord(item, email->outlook_sender_name, true) + " <" + sender + ">\n";
        } else {
            out += "From: <" + sender + ">\n";
        }
    }
    if (!hasSubject) {
        out += isSet(item->subject) ? "Subject: " + encodedWord(item, item->subject, false) + '\n'
                                    : QByteArrayLiteral("Subject: \n");
    }
    if (!hasTo && isSet(email->sentto_address)) {
        out += "To: " + encodedWord(item, email->sentto_address, false) + '\n';
    }
    if (!hasCc && isSet(email->cc_address)) {
        out += "Cc: " + encodedWord(item, email->cc_address, false) + '\n';
    }
    if (!hasDate && email->sent_date) {
        const quint64 ticks = (quint64(email->sent_date->dwHighDateTime) << 32) | email->sent_date->dwLowDateTime;
        const qint64 seconds = qint64(ticks / 10000000) - Q_INT64_C(11644473600);
        out += "Date: " + QDateTime::fromSecsSinceEpoch(seconds).toString(Qt::RFC2822Date).toUtf8() + '\n';
    }
    if (!hasMessageId && isSet(email->messageid)) {
        pst_convert_utf8(item, &email->messageid);
        out += "Message-Id: " + bytes(email->messageid) + '\n';
    }
    if (isSet(email->outlook_sender)) {
        const QByteArray address = bytes(email->outlook_sender);
        if (!address.contains('@') && !address.isEmpty() && address != ".") {
            out += "X-libpst-forensic-sender: " + address + '\n';
        }
    }
    if (isSet(email->bcc_address)) {
        pst_convert_utf8(item, &email->bcc_address);
        out += "X-libpst-forensic-bcc: " + bytes(email->bcc_address) + '\n';
    }
    out += "MIME-Version: 1.0\n";
    if (item->type == PST_TYPE_REPORT) {
        out += "Content-Type: multipart/report;report-type=" + reportType + ";\n\tboundary=";
    } else {
        out += "Content-Type: multipart/mixed;\n\tboundary=";
    }
    out += "\"" + boundary + "\"\n\n";

    // The message's own bodies and files travel as they are; inside a message embedded in
    // another they travel in Base64, since that message is kept whole as a file of its own.
    const bool binary = depth == 0;
    if (item->type == PST_TYPE_REPORT && isSet(email->report_text)) {
        out += write_body_part(&email->report_text, QStringLiteral("text/plain"), charset, boundary, binary) + '\n';
    }
    if (isSet(item->body) && isSet(email->htmlbody)) {
        out += "\n--" + boundary + "\nContent-Type: multipart/alternative;\n\tboundary=\"" + altBoundary + "\"\n";
        out += write_body_part(&item->body, QStringLiteral("text/plain"), charset, altBoundary, binary);
        out += write_body_part(&email->htmlbody, QStringLiteral("text/html"), charset, altBoundary, binary);
        out += "\n--" + altBoundary + "--\n";
    } else if (isSet(item->body)) {
        out += write_body_part(&item->body, QStringLiteral("text/plain"), charset, boundary, binary);
    } else if (isSet(email->htmlbody)) {
        out += write_body_part(&email->htmlbody, QStringLiteral("text/html"), charset, boundary, binary);
    }

    if (email->rtf_compressed.data && email->rtf_compressed.size) {
        qDebug().noquote() << "Adding RTF body as attachment";
        size_t size = 0;
        char* rtf = pst_lzfu_decompress(email->rtf_compressed.data, uint32_t(email->rtf_compressed.size), &size);
        if (rtf) {
            pst_item_attach* attach = prependAttachment(item);
            attach->data.data = rtf;
            attach->data.size = size;
            attach->filename2 = { 1, copyOf(QByteArrayLiteral("rtf-body.rtf")) };
            attach->mimetype = { 1, copyOf(QByteArrayLiteral("application/rtf")) };
        }
    }
    const auto takeOver = [item](pst_binary& body) {
        pst_item_attach* attach = prependAttachment(item);
        attach->data = body;
        body = { 0, nullptr };
    };
    if (email->encrypted_body.data) {
        qDebug().noquote() << "Adding encrypted text body as attachment\n";
        takeOver(email->encrypted_body);
    }
    if (email->encrypted_htmlbody.data) {
        qDebug().noquote() << "Adding encrypted HTML body as attachment\n";
        takeOver(email->encrypted_htmlbody);
    }

    for (pst_item_attach* attach = item->attach; attach; attach = attach->next) {
        pst_convert_utf8_null(item, &attach->filename1);
        pst_convert_utf8_null(item, &attach->filename2);
        pst_convert_utf8_null(item, &attach->mimetype);
        if (attach->method == PST_ATTACH_EMBEDDED) {
            std::free(attach->mimetype.str);
            attach->mimetype = { 1, copyOf(QByteArrayLiteral("message/rfc822")) };
            find_rfc822_headers(*extra);
            out += write_embedded_message(attach, boundary, pst, extra, depth);
        } else if ((attach->data.data || attach->i_id) && acceptable_ext(bytes(attach->filename2))) {
            write_inline_attachment(out, attach, boundary, pst, binary);
        }
    }
    out += "\n--" + boundary + "--\n\n";
    return out;
}

QByteArray PstConverter::write_body_part(
    pst_string* body, const QString& mimeType, QString charset, const QByteArray& boundary, bool binary)
{
    if (body->is_utf8 && charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
        charset = QStringLiteral("utf-8");
    }
    const QByteArray text
        = QByteArray::fromRawData(body->str ? body->str : "", body->str ? int(std::strlen(body->str)) : 0);
    QByteArray out
        = "\n--" + boundary + "\nContent-Type: " + mimeType.toUtf8() + "; charset=\"" + charset.toUtf8() + "\"\n";
    if (!needsBase64(text)) {
        out += "\n" + text;
    } else if (binary) {
        appendBinary(out, text.constData(), text.size());
    } else {
        out += "Content-Transfer-Encoding: base64\n\n" + text.toBase64();
    }
    return out;
}

void PstConverter::write_inline_attachment(
    QByteArray& out, pst_item_attach* attach, const QByteArray& boundary, pst_file* pst, bool binary)
{
    if (!attach->data.data && !pst_getID(pst, attach->i_id)) {
        qWarning().noquote() << "Couldn't find ID pointer. Cannot save attachment to file";
        return;
    }
    out += "\n--" + boundary + '\n';
    const QByteArray longName = safeName(attach->filename2);
    const QByteArray shortName = safeName(attach->filename1);
    QByteArray quotedLong;
    QByteArray encodedLong;
    QByteArray lookupName = shortName;
    if (!longName.isEmpty()) {
        quotedLong = quote_string(longName);
        pst_string rfc2231 { 1, copyOf(longName) };
        pst_rfc2231(&rfc2231);
        encodedLong = bytes(rfc2231);
        std::free(rfc2231.str);
        lookupName = !shortName.isEmpty() && shortName.size() >= quotedLong.size() ? shortName : quotedLong;
    }
    QByteArray type = bytes(attach->mimetype);
    if (type.isEmpty() || type == "application/octet-stream") {
        const auto types = QMimeDatabase().mimeTypesForFileName(QString::fromUtf8(lookupName));
        type = types.isEmpty() ? QByteArrayLiteral("application/octet-stream") : types.first().name().toUtf8();
    }
    out += "Content-Type: " + type + '\n';
    if (!binary) {
        out += "Content-Transfer-Encoding: base64\n";
    }
    if (isSet(attach->content_id) && attach->content_id.str[0]) {
        out += "Content-ID: " + bytes(attach->content_id) + '\n';
    }
    if (!longName.isEmpty()) {
        out += "Content-Disposition: attachment; \n\tfilename*=" + encodedLong + ";\n\tfilename=\"" + quotedLong
            + "\"\n";
    } else if (!shortName.isEmpty()) {
        out += "Content-Disposition: attachment; filename=\"" + shortName + "\"\n";
    } else {
        out += "Content-Disposition: inline\n";
    }
    pst_binary data = attach->data;
    const bool owned = !data.data;
    if (owned) {
        data = pst_attach_to_mem(pst, attach);
    }
    // Files run to megabytes: the message grows by doubling, not by a copy for each file.
    const qint64 needed = qint64(out.size()) + qint64(binary ? data.size : (data.size + 2) / 3 * 4) + 64;
    if (out.capacity() < needed && needed < qint64(std::numeric_limits<int>::max())) {
        out.reserve(int(qMin(qMax(needed, 2 * qint64(out.capacity())), qint64(std::numeric_limits<int>::max()))));
    }
    if (binary) {
        appendBinary(out, data.data, int(data.size));
    } else {
        out += '\n' + QByteArray::fromRawData(data.data, int(data.size)).toBase64() + "\n\n";
    }
    if (owned) {
        std::free(data.data);
    }
}

QByteArray PstConverter::write_embedded_message(
    pst_item_attach* attach, const QByteArray& boundary, pst_file* pst, QByteArray* extraMimeHeaders, int depth)
{
    // A damaged or hostile file can nest messages without end: they are read this deep only.
    if (depth >= MaxEmbeddingDepth) {
        qWarning().noquote() << "write_embedded_message: messages nested too deep, the embedded message is left out";
        return {};
    }
    pst_desc_tree descriptor {};
    descriptor.desc = pst_getID(pst, attach->i_id);
    pst_item* item = descriptor.desc ? pst_parse_item(pst, &descriptor, attach->id2_head) : nullptr;
    if (!item) {
        qWarning().noquote()
            << "write_embedded_message: pst_parse_item was unable to parse the embedded message in attachment ID";
        return {};
    }
    QByteArray out;
    if (!item->email) {
        qWarning().noquote() << QStringLiteral(
            "write_embedded_message: pst_parse_item returned type %1, not an email message")
                                    .arg(item->type);
    } else {
        out = "\n--" + boundary + "\nContent-Type: " + bytes(attach->mimetype) + "\n\n"
            + write_normal_email(item, pst, extraMimeHeaders, depth + 1);
    }
    pst_freeItem(item);
    return out;
}

QString PstConverter::charsetFromCodepage(const pst_item* item)
{
    switch (item->internet_cpid) {
    case 932:
    case 50220:
        return QStringLiteral("iso-2022-jp");
    case 936:
        return QStringLiteral("gb2312");
    case 950:
        return QStringLiteral("big5");
    case 1200:
        return QStringLiteral("ucs-2le");
    case 1201:
        return QStringLiteral("ucs-2be");
    case 1251:
        return QStringLiteral("cp1251");
    case 20127:
        return QStringLiteral("us-ascii");
    case 20269:
        return QStringLiteral("iso-6937");
    case 20865:
    case 28605:
        return QStringLiteral("iso-8859-15");
    case 20866:
        return QStringLiteral("koi8-r");
    case 21866:
        return QStringLiteral("koi8-u");
    case 28591:
        return QStringLiteral("iso-8859-1");
    case 28592:
        return QStringLiteral("iso-8859-2");
    case 28595:
        return QStringLiteral("iso-8859-5");
    case 28596:
        return QStringLiteral("iso-8859-6");
    case 28597:
        return QStringLiteral("iso-8859-7");
    case 28598:
        return QStringLiteral("iso-8859-8");
    case 28599:
        return QStringLiteral("iso-8859-9");
    case 28600:
        return QStringLiteral("iso-8859-10");
    case 28601:
        return QStringLiteral("iso-8859-11");
    case 28602:
        return QStringLiteral("iso-8859-12");
    case 28603:
        return QStringLiteral("iso-8859-13");
    case 28604:
        return QStringLiteral("iso-8859-14");
    case 28606:
        return QStringLiteral("iso-8859-16");
    case 50221:
        return QStringLiteral("csiso2022jp");
    case 51932:
        return QStringLiteral("euc-jp");
    case 51949:
        return QStringLiteral("euc-kr");
    case 65000:
        return QStringLiteral("utf-7");
    default:
        return QStringLiteral("utf-8");
    }
}

QSharedPointer<Kestrune::Mail::Mailbox> PstConverter::createMailbox(const QString& fullName)
{
    auto mailbox = QSharedPointer<Kestrune::Mail::Mailbox>::create(fullName);
    mailbox->setObjectState(Kestrune::Environment::osIgnoreSync);
    return mailbox;
}

QSharedPointer<Kestrune::Mail::EMail> PstConverter::createEmail(const QByteArray& text, const QString& mailboxName)
{
    auto email = QSharedPointer<Kestrune::Mail::EMail>::create(EMailFactory::create(text));
    email->setMailboxName(mailboxName);
    email->setObjectState(Kestrune::Environment::osIgnoreSync);
    return email;
}

quint32 PstConverter::passwordChecksum(const QString& path)
{
    pst_file pst {};
    const QByteArray name = path.toUtf8();
    if (pst_open(&pst, name.constData(), nullptr) != 0) {
        qCritical().noquote() << "Cannot open PST file";
        return 0;
    }
    pst_load_index(&pst);
    pst_item* root = pst.d_head ? pst_parse_item(&pst, pst.d_head, nullptr) : nullptr;
    quint32 checksum = 0;
    if (!root || !root->message_store) {
        qCritical().noquote() << "Could not get root record";
    } else {
        checksum = quint32(root->message_store->pwd_chksum);
    }
    if (root) {
        pst_freeItem(root);
    }
    pst_close(&pst);
    return checksum;
}

quint32 PstConverter::crc32Checksum(const QString& password)
{
    static const auto table = [] {
        std::array<quint32, 256> values {};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 value = i;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            }
            values[i] = value;
        }
        return values;
    }();
    quint32 crc = 0;
    for (const char c : password.toUtf8()) {
        crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(c)) & 0xFF];
    }
    return crc;
}
