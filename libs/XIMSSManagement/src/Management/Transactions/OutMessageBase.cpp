#include "Transactions/OutMessageBase.h"

#include <QDateTime>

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
    XMLNode element = XMLNode::createXMLTopNode(elementName.toUtf8().constData());
    if (!requestId.isEmpty()) {
        element.addAttribute("id", requestId.toUtf8().constData());
    }
    applyToXML(element);

    const int attributes = requestId.isEmpty() ? 0 : 1;
    if (!element.isEmpty() && element.nChildNode() == 0 && element.nText() == 0 && element.nAttribute() == attributes
        && isPlainWord(elementName) && isPlainWord(requestId)) {
        // The hook added nothing (most requests): the element the writer would give, without
        // writing the tree.
        QByteArray text;
        text.reserve(elementName.size() + requestId.size() + 10);
        text += '<';
        text += elementName.toLatin1();
        if (attributes > 0) {
            text += " id=\"";
            text += requestId.toLatin1();
            text += '"';
        }
        text += "/>";
        onWritten(text.constData(), text.size());
        return;
    }

    int size = 0;
    XMLSTR text = element.createXMLString(0, &size);
    if (text != nullptr) {
        onWritten(text, size);
        XMLNode::freeXMLString(text);
    }
}
