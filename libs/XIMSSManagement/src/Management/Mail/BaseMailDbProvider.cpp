/*
 * Binds the columns of a mail table to the accessors of EMail, in both directions, and supplies
 * SQL functions and expressions for searching and sorting mails. The constructor's setters and
 * getters work on the shared _object, which must therefore point at the mail being read or written
 * whenever one of them runs. The details are put on the composer's ignored list, and loadDetails()
 * fetches them for a single mail. The SQL functions are registered once per process, by the
 * application's start or by the first provider, whichever comes first.
 */
#include "Mail/BaseMailDbProvider.h"

#include "Database/SqliteCipherDriver.h"

#include <QCoreApplication>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <mutex>

using Kestrune::Mail::EMail;
using Kestrune::Mail::MIME;

namespace {

// Cuts the text at its first NUL character, so "Ann", NUL, "x" gives "Ann". Text without one comes
// back unchanged.
QString textUpToNul(const QVariant& value)
{
    QString text = value.toString();
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0) {
        text.truncate(nul);
    }
    return text;
}

} // namespace

BaseMailDbProvider::BaseMailDbProvider(const QSqlDatabase& db)
    : DbProvider<EMail>(QStringLiteral("Mails"), db)
{
    registerPlainTextFunction();
    using C = DbProviderData;
    _composer.addValue(C(
        QStringLiteral("IID"), [this](const QVariant& v) { _object->setIID(v.toInt()); },
        [this] { return QVariant(_object->getIID()); }, C::PrimaryKey | C::AutoIncrement | C::NotNull));
    mapFieldM(QStringLiteral("UID"), &EMail::setUID, &EMail::uid);
    mapFieldM(QStringLiteral("Flags"), &EMail::setFlagsString, &EMail::flagsString);
    mapFieldM(QStringLiteral("Mailbox"), &EMail::setMailboxName, &EMail::getMailboxName, true);
    // "From" and "FromReal" are two halves of one address, so each setter reads the current
    // address first and passes the other half on; otherwise the second column read would wipe out
    // the first.
    mapField(
        QStringLiteral("From"),
        [this](const QVariant& v) {
            const Kestrune::Mail::Address current = _object->getFrom();
            const QString text = textUpToNul(v);
            _object->setFrom(text, current.isNull() ? QLatin1String("") : current.getRealName());
        },
        [this] { return QVariant(_object->getFrom().getPeer()); });
    // Relies on "From" having been set before: with "ann" already there, "Ann B" completes the
    // address, while on a null address the name is not used and both halves become empty. Keep
    // this mapping after the one for "From".
    mapField(
        QStringLiteral("FromReal"),
        [this](const QVariant& v) {
            const Kestrune::Mail::Address current = _object->getFrom();
            if (current.isNull()) {
                _object->setFrom(QLatin1String(""), QLatin1String(""));
            } else {
                _object->setFrom(current.getPeer(), textUpToNul(v));
            }
        },
        [this] { return QVariant(_object->getFrom().getRealName()); });
    mapField(
        QStringLiteral("To"), [this](const QVariant& v) { _object->setTo(v.toString()); },
        [this] { return QVariant(_object->getTo().toString()); });
    mapField(
        QStringLiteral("CC"), [this](const QVariant& v) { _object->setCc(v.toString()); },
        [this] { return QVariant(_object->getCc().toString()); });
    mapField(
        QStringLiteral("BCC"), [this](const QVariant& v) { _object->setBcc(v.toString()); },
        [this] { return QVariant(_object->getBcc().toString()); });
    mapField(
        QStringLiteral("ReplyTo"), [this](const QVariant& v) { _object->setReplyTo(v.toString()); },
        [this] { return QVariant(_object->replyTo().toString()); });
    mapFieldM(QStringLiteral("Subject"), &EMail::setSubject, &EMail::getSubject);
    mapFieldM(QStringLiteral("Size"), &EMail::setSize, &EMail::size);
    mapFieldM(QStringLiteral("Priority"), &EMail::setPriority, &EMail::getPriority);
    mapField(
        QStringLiteral("Date"), [this](const QVariant& v) { _object->setDateTime(v.toDateTime()); },
        [this] { return QVariant(_object->dateTime()); });
    mapFieldM(QStringLiteral("MessageID"), &EMail::setMessageId, &EMail::getMessageId);
    mapField(
        QStringLiteral("HasDeliveryNotification"),
        [this](const QVariant& v) { _object->setDeliveryNotification(v.toBool()); },
        [this] { return QVariant(static_cast<int>(_object->hasDeliveryNotification())); });
    mapField(
        QStringLiteral("HasReadNotification"), [this](const QVariant& v) { _object->setReadNotification(v.toBool()); },
        [this] { return QVariant(static_cast<int>(_object->hasReadNotification())); });
    mapFieldM(QStringLiteral("ContentType"), &EMail::setContentType, &EMail::getContentType);
    // Written from the mail, but a value read from a row is dropped, so the object's own answer is
    // what counts.
    mapField(
        QStringLiteral("IsCalendarMessage"), [](const QVariant&) {},
        [this] { return QVariant(static_cast<int>(_object->isCalendarMessage())); });
    mapField(
        QStringLiteral("AttachmentHeader"),
        [this](const QVariant& v) { _object->setFiles(deserializeAttachmentHeader(v.toByteArray())); },
        [this] { return QVariant(serializeAttachmentHeader(_object->getFiles())); }, true);
    mapFieldM(QStringLiteral("PlainText"), &EMail::setPlainText, &EMail::getPlainText);
    mapFieldM(QStringLiteral("Details"), &EMail::setDetails, &EMail::getDetails);
    // Stored as the enum's number, so renumbering ObjectState would change the meaning of rows
    // already written.
    mapField(
        QStringLiteral("ObjectState"),
        [this](
            const QVariant& v) { _object->setObjectState(static_cast<Kestrune::Environment::ObjectState>(v.toInt())); },
        [this] { return QVariant(static_cast<int>(_object->getObjectState())); }, true);
    _composer.setIgnoredFields({ QStringLiteral("Details") });
}

// Keeps the name and subtype of each file as a JSON array of objects, not the contents. No files
// give a null byte array instead of "[]", which deserializeAttachmentHeader() turns back into an
// empty list.
QByteArray BaseMailDbProvider::serializeAttachmentHeader(const EMail::Files& files)
{
    if (files.isEmpty()) {
        return QByteArray();
    }
    QJsonArray array;
    for (const auto& file : files) {
        QJsonObject object;
        object.insert(QStringLiteral("file"), file.first);
        object.insert(QStringLiteral("type"), file.second.subtypeToString());
        array.append(object);
    }
    return QJsonDocument(array).toJson();
}

EMail::Files BaseMailDbProvider::deserializeAttachmentHeader(const QByteArray& header)
{
    EMail::Files files;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(header, &error);
    // Empty input is a parse error for Qt's JSON reader, so a mail without files ends here too.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return files;
    }
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        const QString name = object.value(QStringLiteral("file")).toString();
        const MimeSubtype subtype = MIME::subtypeFromString(object.value(QStringLiteral("type")).toString());
        // The MIME part is rebuilt from name and subtype alone. An array element that is not an
        // object still adds an entry, with an empty name, so the list is as long as the array.
        files.append(qMakePair(name, MIME::asFile(QString(), name, subtype)));
    }
    return files;
}

// Returns a null string for a null mail, a missing row and a NULL column as well as for a failed
// query. On the native path the last error tells them apart, since it is cleared before the query
// runs. The table name goes into the SQL as it is, so it must already be escaped.
QString BaseMailDbProvider::loadDetails(const QSharedPointer<EMail>& mail, const QString& table) const
{
    if (mail.isNull()) {
        return QString();
    }
    // Both values must match the stored row: a mail whose folder name was changed in memory but
    // not in the table finds nothing.
    const QString sql = QStringLiteral("SELECT \"Details\" FROM %1 WHERE \"IID\" = ? AND \"Mailbox\" = ?;").arg(table);
    // On the connection's kept statement where the driver serves it: a replay reads the
    // details of every queued message, one at a time.
    NativeSelect select(_database, sql, { mail->getIID(), mail->getMailboxName() });
    if (select.isAvailable()) {
        clearLastError();
        if (!select.exec()) {
            setLastError(select.error());
            KLOG_CRITICAL(databaseLogger(), "Exec sql failed! Query text: '{}'; Sql error info: {}", sql,
                DBErrorInfo(select.error()).toQString());
            return QString();
        }
        // False means either no row or a failed step, so the error type decides whether anything
        // is recorded.
        if (!select.next()) {
            if (select.error().type() != QSqlError::NoError) {
                setLastError(select.error());
                KLOG_CRITICAL(databaseLogger(), "Exec sql failed! Query text: '{}'; Sql error info: {}", sql,
                    DBErrorInfo(select.error()).toQString());
            }
            return QString();
        }
        return select.storage(0) == NativeSelect::Storage::Null ? QString() : select.text(0);
    }
    // Taken when the driver does not serve the native statement; the same query then goes through
    // the provider's general select.
    const QSqlRecord record = execSelect(sql, { mail->getIID(), mail->getMailboxName() });
    if (record.isEmpty() || record.value(0).isNull()) {
        return QString();
    }
    return record.value(0).toString();
}

QString BaseMailDbProvider::loadDetails(const QSharedPointer<EMail>& mail) const
{
    return loadDetails(mail, _composer.escapedTableName());
}

// Loads the details into a temporary EMail and asks it for the text, so SQL gets the same result
// as code that uses the class.
QString BaseMailDbProvider::plainTextOfDetails(const QString& details)
{
    EMail email;
    email.setDetails(details);
    return email.getPlainText();
}

void BaseMailDbProvider::registerPlainTextFunction()
{
    static std::once_flag once;
    std::call_once(once, [] {
        SqliteCipherDriver::registerFunction(QStringLiteral("XIMSSToPlainText"), 1, [](const QVariantList& arguments) {
            const QVariant value = arguments.value(0);
            // SQL NULL stays NULL instead of turning into the text of empty details.
            if (value.isNull()) {
                return QVariant();
            }
            return QVariant(plainTextOfDetails(value.toString()));
        });
        // Run on every row a search reads: ASCII text (most of it) is compared byte by byte,
        // its letters folded on the way, with no copy; other text is folded through Qt's full
        // case folding first.
        SqliteCipherDriver::registerTextPredicate(
            QStringLiteral("FoldedContains"), [](const char* text, int size, const char* folded, int foldedSize) {
                // Bytes of a multi-byte UTF-8 character are 0x80 or above. The cast matters where
                // char is signed: 0xC3 would otherwise be negative and pass as ASCII.
                const auto ascii = [](const char* bytes, int count) {
                    return std::all_of(
                        bytes, bytes + count, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
                };
                // Both sides have to be ASCII for the fast path, because some other characters
                // fold to ASCII letters: the Kelvin sign folds to "k". Only the text is folded on
                // either path, so the term must arrive folded; "Hello" as a term would not match
                // "hello".
                if (!ascii(text, size) || !ascii(folded, foldedSize)) {
                    return QString::fromUtf8(text, size).toCaseFolded().contains(QString::fromUtf8(folded, foldedSize));
                }
                const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; };
                const char* end = text + size;
                // With the term "hello", "Re: Hello" matches at offset 4. An empty term in an
                // empty text makes the search return end, which the size test below still counts
                // as a match.
                return std::search(
                           text, end, folded, folded + foldedSize, [&lower](char a, char b) { return lower(a) == b; })
                    != end
                    || foldedSize == 0;
            });
    });
}

// Leaves one placeholder, to which the caller binds the case-folded term. The expression is
// inserted as SQL text, so a column name has to come quoted.
QString BaseMailDbProvider::foldedContainsCondition(const QString& expression)
{
    return QStringLiteral("FoldedContains(%1, ?)").arg(expression);
}

namespace {

// The mail databases may be opened before any provider exists (the schema update
// runs first), so the function is installed as the application starts.
void registerPlainTextFunctionAtStart()
{
    BaseMailDbProvider::registerPlainTextFunction();
}

} // namespace

// Qt runs this while the QCoreApplication is being constructed; the later calls from provider
// constructors then do nothing.
Q_COREAPP_STARTUP_FUNCTION(registerPlainTextFunctionAtStart)

QString BaseMailDbProvider::senderSortExpression()
{
    // In SQL, joining text with NULL gives NULL, so each part falls back to an empty string. "Ann"
    // and "ann" give "Ann ann"; without a real name the key starts with the space, which in plain
    // byte order sorts before names that start with a letter.
    return QStringLiteral("(coalesce(\"FromReal\", '') || ' ' || coalesce(\"From\", ''))");
}
