#include "Transactions/OutMessageBase.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_set>
#include <utility>

namespace {

/// Which of the base's applyToXML() overloads ran (they do nothing but note it) during the
/// toString() that runs on this thread.
thread_local unsigned t_baseWritersRan = 0;
constexpr unsigned NodeWriterRan = 1;
constexpr unsigned StringWriterRan = 2;

/// The request classes that override neither applyToXML(): learnt from the first request of
/// each class, whose element the kit wrote as plainElement() writes it.
class PlainRequestClasses
{
public:
    bool contains(const std::type_info& type) const
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        return m_classes.count(std::type_index(type)) != 0;
    }

    void add(const std::type_info& type)
    {
        std::unique_lock<std::shared_mutex> lock(m_mutex);
        m_classes.insert(std::type_index(type));
    }

private:
    mutable std::shared_mutex m_mutex;
    std::unordered_set<std::type_index> m_classes;
};

PlainRequestClasses& plainRequestClasses()
{
    static PlainRequestClasses classes;
    return classes;
}

/// Whether the kit writes @p name and @p id as they are: a name in ASCII without NUL, and an
/// empty id or one of ASCII letters and digits (the request counter's ids), which the kit does
/// not escape.
bool writtenAsTheyAre(const QString& name, const QString& id)
{
    for (const QChar c : name) {
        if (c.unicode() == 0 || c.unicode() >= 0x80) {
            return false;
        }
    }
    for (const QChar c : id) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'))) {
            return false;
        }
    }
    return !name.isEmpty();
}

/// The element of a request that writes nothing of its own, as the kit writes it unformatted:
/// "<name id="id"/>", or "<name/>" without an id.
QString plainElement(const QString& name, const QString& id)
{
    QString text;
    text.reserve(name.size() + id.size() + 9);
    text += QLatin1Char('<');
    text += name;
    if (!id.isEmpty()) {
        text += QLatin1String(" id=\"");
        text += id;
        text += QLatin1Char('"');
    }
    text += QLatin1String("/>");
    return text;
}

} // namespace

QString nextTranId()
{
    static std::atomic<std::uint32_t> counter { 0 };
    // fetch_add returns the previous value; unsigned arithmetic wraps to 0 after the maximum.
    const std::uint32_t id = counter.fetch_add(1, std::memory_order_relaxed) + 1U;
    return QString::number(id);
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
    t_baseWritersRan |= NodeWriterRan;
}

void OutMessageBase::applyToXML(const QString& /*name*/, const QString& /*id*/, QString& /*out*/) const
{
    t_baseWritersRan |= StringWriterRan;
}

QString OutMessageBase::toString() const
{
    const QString elementName = name();
    const QString requestId = id();
    // A request class that adds nothing to its element (a "noop") has it written here directly,
    // in the kit's bytes, once its first request has shown that it overrides neither
    // applyToXML(): a kit element costs a document with its own page of memory.
    const bool plainText = writtenAsTheyAre(elementName, requestId);
    if (plainText && plainRequestClasses().contains(typeid(*this))) {
        return plainElement(elementName, requestId);
    }

    XMLNode element = XMLNode::createXMLTopNode(elementName.toUtf8().constData());
    if (!requestId.isEmpty()) {
        element.addAttribute("id", requestId.toUtf8().constData());
    }

    QString result;
    // Kept and put back around the calls: an override may write another request on the way.
    const unsigned outerWritersRan = std::exchange(t_baseWritersRan, 0U);
    applyToXML(element);
    applyToXML(elementName, requestId, result);
    const bool ownContent = t_baseWritersRan != (NodeWriterRan | StringWriterRan);
    t_baseWritersRan = outerWritersRan;
    if (!result.isNull()) {
        return result;
    }

    int size = 0;
    XMLSTR text = element.createXMLString(0, &size);
    if (text != nullptr) {
        result = QString::fromUtf8(text, size);
        XMLNode::freeXMLString(text);
    }
    if (!ownContent && plainText && result == plainElement(elementName, requestId)) {
        plainRequestClasses().add(typeid(*this));
    }
    return result;
}
