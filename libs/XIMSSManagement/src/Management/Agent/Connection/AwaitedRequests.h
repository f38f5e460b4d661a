#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <cstddef>
#include <utility>
#include <vector>

class Transaction;

/// The requests delivered and waiting for their response, by id: the transaction manager's
/// table. It has no lock of its own; its owner holds one.
///
/// The program's ids are decimal numbers (nextTranId()). Those are kept by their number in an
/// open table (linear probing, at most half full), so that neither the lookup of an answer's
/// request nor the request's end hashes or compares a string or allocates anything; a request's
/// own id is taken as the number it was made as, without reading its text. Any other
/// id (a request that replaced its own) is kept by its text.
class AwaitedRequests
{
public:
    /// Registers @p transaction (not null) under @p id, in place of what was registered under it.
    void insert(const QString& id, Transaction* transaction);
    /// The same under the id of @p transaction's request, read as the number it was made as
    /// where it was (no text read).
    void insert(Transaction* transaction);
    /// The transaction registered under @p id, or null.
    Transaction* value(const QString& id) const;
    /// Takes @p transaction out when it is the one registered under @p id.
    bool take(const QString& id, const Transaction* transaction);
    /// The same under the id of @p transaction's request.
    bool take(const Transaction* transaction);
    int size() const { return m_numbered + m_byText.size(); }
    bool isEmpty() const { return size() == 0; }
    /// Every request with its id, in no particular order.
    QVector<std::pair<QString, Transaction*>> entries() const;

    /// @p id as a number when it is a decimal number of 32 bits written as nextTranId() writes
    /// one (no sign, no leading zero): then the number stands for the text one to one.
    static bool canonicalNumber(const QString& id, quint32* number);

private:
    /// A slot without a transaction is free.
    struct Slot
    {
        quint32 number = 0;
        Transaction* transaction = nullptr;
    };

    /// The slot that holds @p number, or the free slot where it would go. The table is not empty.
    std::size_t slotOf(quint32 number) const;
    std::size_t home(quint32 number) const;
    void insertNumbered(quint32 number, Transaction* transaction);
    bool takeNumbered(quint32 number, const Transaction* transaction);
    void eraseAt(std::size_t slot);
    void resize(std::size_t size);

    /// A power of two in size (or empty), at most half of it in use.
    std::vector<Slot> m_slots;
    int m_numbered = 0;
    QHash<QString, Transaction*> m_byText;
};
