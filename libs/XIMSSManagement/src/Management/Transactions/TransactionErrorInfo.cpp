/*
 * Fills, checks, stores and prints the record of how a request ended. A record is filled from
 * constructor arguments, JSON or a finished transaction, then read back as predicates, a log
 * sentence or JSON. The setters refuse negative codes and empty texts, while the constructors and
 * loaders write the fields directly, so a loaded record may hold values that a setter would turn
 * away. Code -1 stands for "nothing recorded" and must stay distinct from 0, which is success.
 */
#include "Transactions/TransactionErrorInfo.h"

#include "LibAssertion/ArgumentWarning.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QObject>

namespace {
const QString kCodeKey = QStringLiteral("ResponseCode");
const QString kTextKey = QStringLiteral("ResponseText");
const QString kNameKey = QStringLiteral("Name");
const QString kPriorityKey = QStringLiteral("Priority");
const QString kLastingKey = QStringLiteral("Lasting");

// toInt() gives 0 for a number with a fraction or outside the int range, so the comparison fails
// for these: 404 equals 404 and passes, 404.5 is compared with 0 and does not. A real 0 passes.
bool isInteger(const QJsonValue& value)
{
    return value.isDouble() && value.toDouble() == static_cast<double>(value.toInt());
}
} // namespace

TransactionErrorInfo::TransactionErrorInfo() = default;

TransactionErrorInfo::TransactionErrorInfo(int code, const QString& text, const QString& name)
    : m_responseCode(code)
    , m_responseText(text)
    , m_name(name)
{
}

TransactionErrorInfo::TransactionErrorInfo(const QString& name)
    : m_name(name)
{
}

TransactionErrorInfo::TransactionErrorInfo(int code, const QString& name)
    : m_responseCode(code)
    , m_name(name)
{
}

TransactionErrorInfo::TransactionErrorInfo(const QVariant& json)
{
    fromJson(json);
}

TransactionErrorInfo::TransactionErrorInfo(Transaction* transaction)
{
    fromTransaction(transaction);
}

void TransactionErrorInfo::setResponseCode(int value)
{
    // This also refuses -1, so a record that has a code cannot be made empty again through the
    // setters.
    if (value < 0) {
        LibAssertion::warnInputArgument(QStringLiteral("value"), "' less then zero!");
        return;
    }
    m_responseCode = value;
}

void TransactionErrorInfo::setResponseText(const QString& value)
{
    if (value.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("value"), "' is empty!");
        return;
    }
    m_responseText = value;
}

void TransactionErrorInfo::setName(const QString& value)
{
    if (value.isEmpty()) {
        LibAssertion::warnInputArgument(QStringLiteral("value"), "' is empty!");
        return;
    }
    m_name = value;
}

bool TransactionErrorInfo::isEmpty() const
{
    // Priority and the lasting mark do not count: a record with just a priority of High is still
    // empty and prints as a null string.
    return m_responseCode == -1 && m_responseText.isEmpty() && m_name.isEmpty();
}

bool TransactionErrorInfo::isBreakNetworkError() const
{
    // The lasting mark changes this answer alone; isStopped(), isDisconnected() and
    // isCutByTheConnection() judge by code and text and ignore it.
    return !m_lasting && (m_responseCode == 404 || m_responseCode == 499);
}

void TransactionErrorInfo::logThroughQt() const
{
    if (isEndedByTheProgram()) {
        qInfo().noquote() << toQString();
    } else {
        qCritical().noquote() << toQString();
    }
}

QString TransactionErrorInfo::toQString() const
{
    if (isEmpty()) {
        return QString();
    }
    const QString empty = QObject::tr("empty");
    // With code 499, no name and the text "Stopped transaction" this reads: Transaction 'empty'
    // error occurred with code '499' and text 'Stopped transaction'. The word "empty" is
    // translatable, the sentence is not.
    return QStringLiteral("Transaction '%1' error occurred with code '%2' and text '%3'.")
        .arg(m_name.isEmpty() ? empty : m_name)
        .arg(m_responseCode)
        .arg(m_responseText.isEmpty() ? empty : m_responseText);
}

QJsonObject TransactionErrorInfo::toJsonObject() const
{
    QJsonObject object;
    object.insert(kCodeKey, m_responseCode);
    object.insert(kTextKey, m_responseText);
    object.insert(kNameKey, m_name);
    object.insert(kPriorityKey, static_cast<int>(m_priority));
    // Written just for marked records; fromJsonObject() reads a missing key as false, so the two
    // forms load alike.
    if (m_lasting) {
        object.insert(kLastingKey, true);
    }
    return object;
}

QVariant TransactionErrorInfo::toJson() const
{
    return QVariant(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Indented));
}

void TransactionErrorInfo::fromJsonObject(const QJsonObject& object)
{
    const QJsonValue code = object.value(kCodeKey);
    const QJsonValue priority = object.value(kPriorityKey);
    // The fallback is -1 and not 0, because 0 would turn a missing or mistyped code into a
    // success.
    m_responseCode = isInteger(code) ? code.toInt() : -1;
    m_responseText = object.value(kTextKey).toString();
    m_name = object.value(kNameKey).toString();
    // Priority has a fixed underlying type, so it can hold the fallback 0 although that is none of
    // its enumerators; Transaction::priorityText() gives an empty text for it.
    m_priority = static_cast<Transaction::Priority>(isInteger(priority) ? priority.toInt() : 0);
    m_lasting = object.value(kLastingKey).toBool(false);
}

void TransactionErrorInfo::fromJson(const QVariant& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    // Returning here keeps the former fields. Text that parses but has an array at its root gets
    // past this check: object() is then empty, and the record is reset to code -1, empty texts and
    // priority 0.
    if (error.error != QJsonParseError::NoError) {
        qCritical() << "Parse '" << QStringLiteral("TransactionErrorInfo")
                    << "' from JSON failed! Error text: " << error.errorString();
        return;
    }
    fromJsonObject(document.object());
}

// Copies what the transaction offers and leaves the rest as it was: the name stays without a
// request, the text stays when the response has none, and the lasting mark is not touched. On a
// reused record, old values can therefore remain beside the new code.
void TransactionErrorInfo::fromTransaction(Transaction* transaction)
{
    if (transaction == nullptr) {
        LibAssertion::warnInputArgument(QStringLiteral("transaction"), "' equal nullptr!");
        return;
    }
    if (transaction->isOutMessageValid()) {
        m_name = transaction->outMessageName();
    } else {
        qWarning() << "Get out message for transaction failed!";
    }
    QString text = transaction->responseText();
    if (!text.isEmpty()) {
        // Changes the local copy, not the transaction's text. The predicates that compare whole
        // texts ignore case, so the capital does not disturb them; networkErrorPrefix() is matched
        // with case and begins with a capital itself.
        text[0] = text.at(0).toUpper();
        m_responseText = text;
    } else if (!transaction->isSuccess()) {
        // A transaction that succeeded has no text to give.
        qWarning() << "Response text for transaction is empty!";
    }
    m_responseCode = transaction->responseCode();
    m_priority = transaction->priority();
}
