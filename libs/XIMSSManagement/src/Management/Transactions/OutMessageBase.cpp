#include "Transactions/OutMessageBase.h"
#include "Transactions/RequestIds.h"

#include <QDateTime>
#include <QVarLengthArray>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

std::atomic<std::uint32_t>& tranIdCounter()
{
    // Holds the last id given out: the first id is firstTranNumber() of now.
    static std::atomic<std::uint32_t> counter { firstTranNumber(QDateTime::currentMSecsSinceEpoch()) - 1U };
    return counter;
}

} // namespace

quint32 firstTranNumber(qint64 msecsSinceEpoch)
{
    // Far from overflow: the product stays below 2^63 for millions of years.
    return quint32((msecsSinceEpoch * IdsPerMillisecond) % 0x80000000LL) + 1U;
}

quint32 nextTranNumber()
{
    // fetch_add returns the previous value; unsigned arithmetic wraps to 0 after the maximum.
    return tranIdCounter().fetch_add(1, std::memory_order_relaxed) + 1U;
}

QString nextTranId()
{
    return QString::number(nextTranNumber());
}

void setNextTranId(quint32 id)
{
    tranIdCounter().store(id - 1U, std::memory_order_relaxed);
}

OutMessageBase::OutMessageBase(const QString& name)
    : MessageBase(nextTranNumber(), name)
{
}

OutMessageBase::~OutMessageBase() = default;

bool OutMessageBase::getDeliveredOnBreak()
{
    return false;
}

void OutMessageBase::applyToXML(XMLNode /*element*/) const
{
}

void OutMessageBase::applyToXML(const QString& /*name*/, const QString& /*id*/, QString& /*out*/) const
{
}

QString OutMessageBase::toString() const
{
    QByteArray text;
    appendUtf8(text);
    return QString::fromUtf8(text);
}

namespace {

/// Writes @p text to @p out when it is a plain word (letters, digits, "-", "_" and "." only, written
/// as they are in element names and values alike); false (and @p out partly written) otherwise.
bool copyPlainWord(const QString& text, char* out)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_'
                || u == '.')) {
            return false;
        }
        *out++ = char(u);
    }
    return true;
}

} // namespace

void OutMessageBase::appendUtf8(QByteArray& out) const
{
    const QString& elementName = storedName();
    const QString& requestId = storedId();
    // A request overrides one hook only: the whole-element text, when written, is the request.
    QString whole;
    applyToXML(elementName, requestId, whole);
    if (!whole.isNull()) {
        out += whole.toUtf8();
        return;
    }
    // Names and ids are plain words as a rule. Then one buffer holds what the element writer
    // would give, `<name id="N"/>`, and the element's name and id for its tree are read in place:
    // the byte behind each is a NUL while the tree is built and gets its own character back after.
    const bool hasId = !requestId.isEmpty();
    const int nameSize = elementName.size();
    const int idSize = requestId.size();
    const int idAt = 1 + nameSize + 5; // behind `<name id="`
    QVarLengthArray<char, 128> text(hasId ? idAt + idSize + 3 : 1 + nameSize + 2);
    text[0] = '<';
    bool plain = copyPlainWord(elementName, text.data() + 1);
    if (hasId) {
        std::copy_n(" id=\"", 5, text.data() + 1 + nameSize);
        // An id that is still the number it was made as is that number's digits (its text was
        // made from it): written from the number, without reading the text.
        quint32 number = 0;
        if (idNumber(&number)) {
            const fmt::format_int digits(number);
            std::copy_n(digits.data(), digits.size(), text.data() + idAt + idSize - digits.size());
        } else {
            plain = plain && copyPlainWord(requestId, text.data() + idAt);
        }
    }
    QByteArray nameUtf8;
    QByteArray idUtf8;
    const char* nameText = text.constData() + 1;
    const char* idText = text.constData() + idAt;
    if (plain) {
        text[1 + nameSize] = '\0';
        if (hasId) {
            text[idAt + idSize] = '\0';
        }
    } else {
        nameText = (nameUtf8 = elementName.toUtf8()).constData();
        idText = (idUtf8 = requestId.toUtf8()).constData();
    }
    // The hook gets the bare element; the id goes in front of what it added. Most requests add
    // nothing: then the element is not touched at all, and the next request's element is built
    // in the same place (see createXMLTopNode()).
    XMLNode element = XMLNode::createXMLTopNode(nameText);
    applyToXML(element);

    if (plain && !element.isEmpty() && !element.hasContent() && element.nAttribute() == 0) {
        // The hook added nothing (most requests): the element as the writer would give it.
        if (hasId) {
            text[1 + nameSize] = ' ';
            text[idAt + idSize] = '"';
            std::copy_n("/>", 2, text.data() + idAt + idSize + 1);
        } else {
            std::copy_n("/>", 2, text.data() + 1 + nameSize);
        }
        out.append(text.constData(), text.size());
        return;
    }

    if (hasId) {
        element.addAttributeFirst("id", idText);
    }
    int size = 0;
    XMLSTR written = element.createXMLString(0, &size);
    if (written != nullptr) {
        out.append(written, size);
        XMLNode::freeXMLString(written);
    }
}
