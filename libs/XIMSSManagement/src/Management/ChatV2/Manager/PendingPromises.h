#pragma once

// The futures of the chat commands that wait for the service's answer, by command id.
//
// One table for every result type: an entry knows its own type, so a data reply of the
// wrong type for an id (a "chatName" for an id that waits for settings) reports nothing.
// Used on the chat manager's thread only: the manager hands incoming documents to its own
// thread before it touches the table.

#include "ChatV2/Manager/ResponseException.h"

#include <LibCore/QPromise.h>

#include <QString>
#include <map>

#include <memory>

namespace ChatV2 {

class PendingPromises
{
public:
    PendingPromises() = default;
    PendingPromises(const PendingPromises&) = delete;
    PendingPromises& operator=(const PendingPromises&) = delete;

    /// A new pending future of @p T under @p id (a command id is never reused).
    template <typename T>
    QFuture<T> add(const QString& id)
    {
        auto entry = std::make_unique<Entry<T>>();
        QFuture<T> future = entry->promise.future();
        m_entries[id] = std::move(entry);
        return future;
    }

    /// Reports @p value into the entry under @p id when it waits for a @p T; true when it did.
    template <typename T>
    bool report(const QString& id, const T& value)
    {
        const auto it = m_entries.find(id);
        if (it == m_entries.end()) {
            return false;
        }
        auto* typed = dynamic_cast<Entry<T>*>(it->second.get());
        if (!typed) {
            return false;
        }
        typed->promise.addResult(value);
        return true;
    }

    /// Stores the service's refusal in the entry under @p id; the entry stays until finish().
    void reject(const QString& id, const QString& text)
    {
        const auto it = m_entries.find(id);
        if (it != m_entries.end()) {
            it->second->reject(ResponseException(text));
        }
    }

    /// Takes the entry under @p id out and finishes its future; an unknown id is ignored.
    void finish(const QString& id)
    {
        const auto it = m_entries.find(id);
        if (it == m_entries.end()) {
            return;
        }
        std::unique_ptr<EntryBase> entry = std::move(it->second);
        m_entries.erase(it);
        entry->finish();
    }

    /// Rejects and finishes the entry under @p id at once with TransportException (a command
    /// that will never be answered).
    void fail(const QString& id, const QString& text)
    {
        const auto it = m_entries.find(id);
        if (it != m_entries.end()) {
            it->second->reject(TransportException(text));
        }
        finish(id);
    }

    bool contains(const QString& id) const { return m_entries.count(id) != 0; }
    std::size_t size() const { return m_entries.size(); }

private:
    struct EntryBase
    {
        virtual ~EntryBase() = default;
        virtual void reject(const QException& error) = 0;
        virtual void finish() = 0;
    };
    template <typename T>
    struct Entry final : EntryBase
    {
        void reject(const QException& error) override { promise.setException(error); }
        void finish() override { promise.finish(); }
        LibCore::QPromise<T> promise;
    };

    // The destructor of an unfinished promise cancels and finishes its future.
    std::map<QString, std::unique_ptr<EntryBase>> m_entries;
};

} // namespace ChatV2
