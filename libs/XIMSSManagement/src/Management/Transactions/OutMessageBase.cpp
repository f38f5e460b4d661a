#include "Transactions/OutMessageBase.h"

#include <QDateTime>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

std::atomic<std::uint32_t>& tranIdCounter()
{
    // Holds the last id given out: the first id is the clock's reading plus one.
    static std::atomic<std::uint32_t> counter { std::uint32_t(QDateTime::currentMSecsSinceEpoch() % 0x80000000LL) };
    return counter;
}

/// Letters, digits, "-", "_" and "." only: written as they are, in element names and values alike.
bool isPlainWord(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_'
            || u == '.';
    });
}

} // namespace

QString nextTranId()
{
    // fetch_add returns the previous value; unsigned arithmetic wraps to 0 after the maximum.
    const std::uint32_t id = tranIdCounter().fetch_add(1, std::memory_order_relaxed) + 1U;
    return QString::number(id);
}

void setNextTranId(quint32 id)
{
    tranIdCounter().store(id - 1U, std::memory_order_relaxed);
}

OutMessageBase::OutMessageBase(const QString& name)
    : MessageBase(nextTranId(), name)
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
    QString result;
    writeElement([&result](QString whole) { result = std::move(whole); },
        [&result](const char* text, int size) { result = QString::fromUtf8(text, size); });
    return result;
}

void OutMessageBase::appendUtf8(QByteArray& out) const
{
    writeElement([&out](const QString& whole) { out += whole.toUtf8(); },
        [&out](const char* text, int size) { out.append(text, size); });
}

namespace {

/// @p text, a plain word (ASCII), as a zero-terminated byte string; in @p buffer when it fits.
const char* asciiText(const QString& text, QVarLengthArray<char, 48>& buffer)
{
    buffer.resize(text.size() + 1);
    char* out = buffer.data();
    for (const QChar c : text) {
        *out++ = char(c.unicode());
    }
    *out = '\0';
    return buffer.constData();
}

} // namespace

template <typename Whole, typename Written>
void OutMessageBase::writeElement(Whole&& onWhole, Written&& onWritten) const
{
    const QString elementName = name();
    const QString requestId = id();
    // A request overrides one hook only: the whole-element text, when written, is the request.
    QString whole;
    applyToXML(elementName, requestId, whole);
    if (!whole.isNull()) {
        onWhole(std::move(whole));
        return;
    }
    // Names and ids are plain words as a rule: their bytes are taken as they are, without a
    // conversion of their own.
    const bool plain = isPlainWord(elementName) && isPlainWord(requestId);
    QVarLengthArray<char, 48> nameBytes;
    QVarLengthArray<char, 48> idBytes;
    QByteArray nameUtf8;
    QByteArray idUtf8;
    const char* nameText = plain ? asciiText(elementName, nameBytes) : (nameUtf8 = elementName.toUtf8()).constData();
    XMLNode element = XMLNode::createXMLTopNode(nameText);
    const char* idText = nullptr;
    if (!requestId.isEmpty()) {
        idText = plain ? asciiText(requestId, idBytes) : (idUtf8 = requestId.toUtf8()).constData();
        element.addAttribute("id", idText);
    }
    applyToXML(element);

    const int attributes = requestId.isEmpty() ? 0 : 1;
    if (plain && !element.isEmpty() && element.nChildNode() == 0 && element.nText() == 0
        && element.nAttribute() == attributes) {
        // The hook added nothing (most requests): the element the writer would give, without
        // writing the tree.
        char text[128];
        const int nameSize = nameBytes.size() - 1;
        const int idSize = attributes > 0 ? idBytes.size() - 1 : 0;
        const int size = nameSize + (attributes > 0 ? idSize + 6 : 0) + 3;
        if (size <= int(sizeof text)) {
            char* out = text;
            *out++ = '<';
            out = std::copy_n(nameText, nameSize, out);
            if (attributes > 0) {
                out = std::copy_n(" id=\"", 5, out);
                out = std::copy_n(idText, idSize, out);
                *out++ = '"';
            }
            out = std::copy_n("/>", 2, out);
            onWritten(text, int(out - text));
            return;
        }
    }

    int size = 0;
    XMLSTR text = element.createXMLString(0, &size);
    if (text != nullptr) {
        onWritten(text, size);
        XMLNode::freeXMLString(text);
    }
}
