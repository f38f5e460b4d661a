#pragma once

#include "Transactions/InMessageBase.h"
#include "Transactions/InMessageFactory.h"

#include <xmlParser/xmlParser.h>

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

/// The ids of the requests of one package, in the order they were sent. The answers to them
/// carry the same ids, as a rule in the same order: a message built for such an answer shares
/// its request's id string instead of making one of its own (the text is the same either way).
/// Used on one thread at a time.
class ExpectedIds
{
public:
    ExpectedIds() = default;
    explicit ExpectedIds(QVector<QString> ids)
        : m_ids(std::move(ids))
    {
    }

    /// The expected id whose text is @p text (@p size bytes), or null. The one after the last
    /// match is tried first.
    const QString* find(const char* text, int size);
    bool isEmpty() const { return m_ids.isEmpty(); }

private:
    QVector<QString> m_ids;
    int m_next = 0;
};

/// The registry that turns a received element into a typed message by its tag.
///
/// The table is filled in the constructor and only read afterwards, so one
/// registry may be read from several threads; it has no lock of its own.
///
/// How a message class gets its tag: every catalogue file (a source file with
/// incoming message classes, such as Transactions/CommonInMessages) has one
/// registration function, declared in its header, of the form
///     void registerCommonInMessages(InMessageStorage& storage);
/// that holds one line per class:
///     storage.registerMessage<InMsg_Response>(QStringLiteral("response"));
/// (include "Transactions/InMessageStorage.tpp" in that source file for the
/// template's body). The constructor calls each catalogue's function, one line
/// per catalogue. So a new class in an existing catalogue is one line in that
/// catalogue's function; a new catalogue is its function plus one line in
/// InMessageStorage::InMessageStorage().
class InMessageStorage
{
public:
    InMessageStorage();
    ~InMessageStorage();

    InMessageStorage(const InMessageStorage&) = delete;
    InMessageStorage& operator=(const InMessageStorage&) = delete;

    /// Registers @p ConcreteInMessage under @p name (exact, case-sensitive).
    /// An empty name is reported through the assertion; a name registered
    /// before keeps its first class (an information message says so).
    template <typename ConcreteInMessage>
    void registerMessage(const QString& name);

    /// Builds the message for @p element and fills it from the element. The
    /// id is the element's "id" attribute ("none" when it is absent or empty).
    /// Returns a new message, or null for an unknown tag.
    QSharedPointer<InMessageBase> createFrom(XMLNode element) const;
    /// The same; an id found among @p expected (may be null) is that string, shared.
    QSharedPointer<InMessageBase> createFrom(XMLNode element, ExpectedIds* expected) const;
    /// Builds an empty (unfilled) message of the class registered for @p name
    /// with @p id ("none" when empty); null for an unknown name.
    QSharedPointer<InMessageBase> createFrom(const QString& name, const QString& id) const;

    /// True when a class is registered under @p name.
    bool isRegistered(const QString& name) const { return m_factories.count(name.toStdString()) > 0; }
    /// The registered tags, in ascending order.
    QList<QString> names() const;

private:
    /// The factory of the received element tag @p tag; null for an unknown tag.
    const InMessageFactoryBase* factoryForTag(const char* tag) const;

    /// Unique for the life of the process: what a thread remembers of a storage since gone is
    /// never taken for one of a new storage at the same address.
    const std::uint64_t m_serial;
    /// The factories by the tag's UTF-8 bytes, in the tags' order.
    std::map<std::string, std::unique_ptr<InMessageFactoryBase>, std::less<>> m_factories;
    /// The same factories hashed by views of the table's own tags: a received element is looked
    /// up by the parser's text, without a string made for it, in one hash and one comparison.
    std::unordered_map<std::string_view, const InMessageFactoryBase*> m_byTag;
};
