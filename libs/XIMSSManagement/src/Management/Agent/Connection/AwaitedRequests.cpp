/*
 * Files waiting transactions in a slot table or a text hash, depending on the form of their id.
 * Insert, lookup and removal make the same choice, so an id leads to the same table each time.
 * Probing ends at a free slot, which holds because insertNumbered() grows the table before it is
 * over half full and eraseAt() closes the gap a removal leaves. The transactions are not owned:
 * nothing here deletes them.
 */
#include "Agent/Connection/AwaitedRequests.h"

#include "Transactions/Transaction.h"

#include <algorithm>

namespace {

// Must be a power of two, since slots are computed with a mask; doubling keeps it so.
constexpr std::size_t FirstSlots = 64;
/// A table that has grown past this size is let go once it is empty again.
constexpr std::size_t KeptSlots = 4096;

/// The id of @p transaction's request as the number it was made as, when it was.
bool requestNumber(const Transaction* transaction, quint32* number)
{
    const OutMessageBase* request = transaction->outMessage();
    return request != nullptr && request->idNumber(number);
}

} // namespace

// "7" is accepted but "007" is not, as both would give 7 and the text could not be restored. Ten
// digits reach 4294967295; "4294967296" is refused by the final range check.
bool AwaitedRequests::canonicalNumber(const QString& id, quint32* number)
{
    const int size = id.size();
    if (size == 0 || size > 10 || (size > 1 && id.at(0) == QLatin1Char('0'))) {
        return false;
    }
    quint64 value = 0;
    for (const QChar c : id) {
        // A character below '0' wraps to a large value, '-' for example to 65533, so one
        // comparison rejects both sides.
        const char16_t digit = c.unicode() - u'0';
        if (digit > 9) {
            return false;
        }
        value = value * 10 + digit;
    }
    if (value > 0xFFFFFFFFULL) {
        return false;
    }
    *number = quint32(value);
    return true;
}

// With 64 slots the numbers 1, 2 and 3 land on slots 49, 34 and 19.
std::size_t AwaitedRequests::home(quint32 number) const
{
    // Multiplied by an odd number: consecutive ids land on different slots, spread out.
    return std::size_t(number * 2654435761U) & (m_slots.size() - 1);
}

std::size_t AwaitedRequests::slotOf(quint32 number) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = home(number);
    while (m_slots[slot].transaction != nullptr && m_slots[slot].number != number) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void AwaitedRequests::resize(std::size_t size)
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    // A number's home depends on the table size, so entries are placed anew and not copied across.
    for (const Slot& entry : old) {
        if (entry.transaction != nullptr) {
            m_slots[slotOf(entry.number)] = entry;
        }
    }
}

void AwaitedRequests::insert(const QString& id, Transaction* transaction)
{
    quint32 number = 0;
    if (!canonicalNumber(id, &number)) {
        m_byText.insert(id, transaction);
        return;
    }
    insertNumbered(number, transaction);
}

void AwaitedRequests::insert(Transaction* transaction)
{
    quint32 number = 0;
    if (requestNumber(transaction, &number)) {
        insertNumbered(number, transaction);
    } else {
        insert(transaction->outMessageId(), transaction);
    }
}

void AwaitedRequests::insertNumbered(quint32 number, Transaction* transaction)
{
    // Grows before the slot is looked up, since resizing moves entries. 64 slots take 32 entries;
    // the 33rd doubles them to 128.
    if (std::size_t(m_numbered + 1) * 2 > m_slots.size()) {
        resize(std::max(FirstSlots, m_slots.size() * 2));
    }
    Slot& slot = m_slots[slotOf(number)];
    if (slot.transaction == nullptr) {
        ++m_numbered;
    }
    slot = Slot { number, transaction };
}

Transaction* AwaitedRequests::value(const QString& id) const
{
    quint32 number = 0;
    if (!canonicalNumber(id, &number)) {
        return m_byText.value(id, nullptr);
    }
    // slotOf() would index into an empty vector.
    return m_slots.empty() ? nullptr : m_slots[slotOf(number)].transaction;
}

bool AwaitedRequests::take(const QString& id, const Transaction* transaction)
{
    quint32 number = 0;
    if (!canonicalNumber(id, &number)) {
        const auto found = m_byText.find(id);
        if (found == m_byText.end() || found.value() != transaction) {
            return false;
        }
        m_byText.erase(found);
        return true;
    }
    return takeNumbered(number, transaction);
}

bool AwaitedRequests::take(const Transaction* transaction)
{
    quint32 number = 0;
    return requestNumber(transaction, &number) ? takeNumbered(number, transaction)
                                               : take(transaction->outMessageId(), transaction);
}

bool AwaitedRequests::takeNumbered(quint32 number, const Transaction* transaction)
{
    if (m_slots.empty()) {
        return false;
    }
    const std::size_t slot = slotOf(number);
    // A transaction whose id was since registered for another one must not remove that newer
    // entry.
    if (m_slots[slot].transaction == nullptr || m_slots[slot].transaction != transaction) {
        return false;
    }
    eraseAt(slot);
    return true;
}

void AwaitedRequests::eraseAt(std::size_t slot)
{
    // Linear probing without tombstones: each entry behind the freed slot, up to the next free
    // one, moves into it unless its own home lies after the freed slot (cyclically).
    const std::size_t mask = m_slots.size() - 1;
    std::size_t freed = slot;
    std::size_t next = slot;
    while (true) {
        next = (next + 1) & mask;
        if (m_slots[next].transaction == nullptr) {
            break;
        }
        const std::size_t wanted = home(m_slots[next].number);
        // With slot 5 freed and the entry in slot 7, a home of 6 stays and a home of 5 moves.
        // Across the end of 64 slots, with 63 freed and the entry in 1, a home of 0 stays and a
        // home of 63 moves.
        const bool staysBehind
            = freed <= next ? (freed < wanted && wanted <= next) : (freed < wanted || wanted <= next);
        if (!staysBehind) {
            m_slots[freed] = m_slots[next];
            freed = next;
        }
    }
    m_slots[freed] = Slot();
    --m_numbered;
    // A later insert starts again with the first size.
    if (m_numbered == 0 && m_slots.size() > KeptSlots) {
        m_slots = std::vector<Slot>();
    }
}

QVector<std::pair<QString, Transaction*>> AwaitedRequests::entries() const
{
    QVector<std::pair<QString, Transaction*>> result;
    result.reserve(size());
    for (const Slot& entry : m_slots) {
        if (entry.transaction != nullptr) {
            result.append({ QString::number(entry.number), entry.transaction });
        }
    }
    for (auto it = m_byText.cbegin(); it != m_byText.cend(); ++it) {
        result.append({ it.key(), it.value() });
    }
    return result;
}
