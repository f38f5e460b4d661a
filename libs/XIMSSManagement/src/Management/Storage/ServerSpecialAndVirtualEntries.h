#pragma once

#include <QMutex>
#include <QStringList>

namespace Kestrune::Storage {

/// The storage names the server treats as its own: virtual entries it generates (calendar
/// publications, skins, PBX applications, "index.wssp", "freebusy.wssp") and special
/// entries (its private working folders). Listings skip them, their attributes are never
/// read and nothing is dropped onto them. The lists are fixed at construction.
class ServerSpecialAndVirtualEntries
{
public:
    /// The process-wide instance, created on first use.
    static ServerSpecialAndVirtualEntries* instance();

    /// @p name starts with a virtual prefix or is one of the virtual names (case-sensitive,
    /// no separator needed after a prefix). An empty name is warned about and is false.
    bool isVirtual(const QString& name) const;
    /// @p name starts with a special prefix. An empty name is warned about and is false.
    bool isSpecial(const QString& name) const;
    QStringList virtualFolders() const { return m_virtualPrefixes; }

private:
    ServerSpecialAndVirtualEntries();

    mutable QMutex m_mutex;
    QStringList m_virtualPrefixes;
    QStringList m_virtualNames;
    QStringList m_specialPrefixes;
};

} // namespace Kestrune::Storage
