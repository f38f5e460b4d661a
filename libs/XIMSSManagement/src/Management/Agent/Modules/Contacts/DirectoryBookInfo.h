#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>

/// One directory book of the domain directory: its name and the base DN of the directory
/// subtree it mirrors. Two books are the same only when both fields are.
class DirectoryBookInfo
{
public:
    DirectoryBookInfo() = default;
    DirectoryBookInfo(const QString& name, const QString& baseDn)
        : m_name(name)
        , m_baseDn(baseDn)
    {
    }

    QString name() const { return m_name; }
    QString baseDn() const { return m_baseDn; }
    bool equal(const DirectoryBookInfo& other) const { return m_name == other.m_name && m_baseDn == other.m_baseDn; }
    bool operator==(const DirectoryBookInfo& other) const { return equal(other); }
    bool operator!=(const DirectoryBookInfo& other) const { return !equal(other); }

private:
    QString m_name;
    QString m_baseDn;
};

inline uint qHash(const DirectoryBookInfo& book, uint seed = 0)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, book.name());
    return combine(seed, book.baseDn());
}

Q_DECLARE_METATYPE(DirectoryBookInfo)
