#pragma once

// A map that keeps at most a given number of entries and drops the least recently used one
// when an insert goes beyond it. Not thread-safe: its owner guards it.

#include <QHash>
#include <QList>

#include <list>
#include <utility>

namespace LruMapCacheDetail {
/// Reports access by a key that is not in the map (a broken invariant of the caller).
void reportMissingKey();
} // namespace LruMapCacheDetail

template <typename Key, typename Value>
class LruMapCache
{
public:
    explicit LruMapCache(int capacity)
        : m_capacity(capacity)
    {
    }

    /// A present key only moves to the front (its value stays); a new one goes to the front
    /// and, when the map then holds more than the capacity, the last used entry is dropped.
    void insert(const Key& key, const Value& value)
    {
        if (m_map.contains(key)) {
            bump(key);
            return;
        }
        m_order.push_front(key);
        m_map.insert(key, Entry { value, m_order.begin() });
        if (m_map.size() > m_capacity) {
            m_map.remove(m_order.back());
            m_order.pop_back();
        }
    }

    /// Moves a present key to the front; an absent key changes nothing.
    void bump(const Key& key)
    {
        const auto it = m_map.find(key);
        if (it != m_map.end()) {
            m_order.splice(m_order.begin(), m_order, it->position);
        }
    }

    /// The value of a present key, for change in place; the key moves to the front. Meant for
    /// present keys only: an absent one is reported and inserted with a default value.
    Value& operator[](const Key& key)
    {
        if (m_map.contains(key)) {
            bump(key);
        } else {
            LruMapCacheDetail::reportMissingKey();
            insert(key, Value());
        }
        return m_map[key].value;
    }

    bool contains(const Key& key) const { return m_map.contains(key); }
    int size() const { return m_map.size(); }
    int capacity() const { return m_capacity; }

    /// Removes a key and returns its value; a default value when it is absent.
    Value take(const Key& key)
    {
        const auto it = m_map.find(key);
        if (it == m_map.end()) {
            return Value();
        }
        Value value = std::move(it->value);
        m_order.erase(it->position);
        m_map.erase(it);
        return value;
    }

    void clear()
    {
        m_map.clear();
        m_order.clear();
    }

    /// The keys, most recently used first.
    QList<Key> keys() const { return QList<Key>(m_order.begin(), m_order.end()); }

private:
    struct Entry
    {
        Value value;
        typename std::list<Key>::iterator position;
    };

    int m_capacity;
    std::list<Key> m_order;
    QHash<Key, Entry> m_map;
};
