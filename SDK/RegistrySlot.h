#pragma once

#include <QSharedPointer>

/// The slot of a registry that holds one object (the vCard handler, the own-card editor): the
/// first installed object stays and a later one is refused with a warning; a null object is
/// reported by the assertion and leaves the slot empty; removal clears the slot only when it
/// holds that very object.
class RegistrySlotRules
{
protected:
    /// Whether an object may go in: false (with the warning naming @p what) when @p occupied.
    static bool mayInstall(bool occupied, bool isNull, const char* what);
};

template <class T>
class RegistrySlot : private RegistrySlotRules
{
public:
    /// @p what names the slot's object in the warning of a refused installation.
    explicit RegistrySlot(const char* what)
        : m_what(what)
    {
    }

    void install(QSharedPointer<T> item)
    {
        if (mayInstall(!m_item.isNull(), item.isNull(), m_what)) {
            m_item = std::move(item);
        }
    }
    void remove(const QSharedPointer<T>& item)
    {
        if (m_item.data() == item.data()) {
            m_item.reset();
        }
    }
    bool isEmpty() const { return m_item.isNull(); }
    /// The installed object; null when none.
    const QSharedPointer<T>& held() const { return m_item; }

private:
    const char* m_what;
    QSharedPointer<T> m_item;
};
