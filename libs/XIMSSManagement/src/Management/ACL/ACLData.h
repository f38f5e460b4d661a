#pragma once

#include "ACL/ACLRecord.h"
#include "ACL/DomainType.h"

#include <QList>
#include <QMap>
#include <QString>

namespace Kestrune::Environment {

/// An access-control list: grantee pattern (kept exactly as the server writes
/// it) to the grantee's record. Patterns are kept in ascending string order,
/// which is the order of every list returned and of the XML written.
class ACLData
{
public:
    using Map = QMap<QString, ACLRecord>;

    const Map& data() const { return m_data; }
    Map& data() { return m_data; }

    int size() const { return m_data.size(); }
    bool isEmpty() const { return m_data.isEmpty(); }
    bool contains(const QString& pattern) const { return m_data.contains(pattern); }
    QList<QString> allPeers() const { return m_data.keys(); }
    void clear() { m_data.clear(); }

    /// The record's mode; null when the pattern is absent.
    ACLRecord::Mode mode(const QString& pattern) const;
    /// A copy of the record; the null record when the pattern is absent.
    ACLRecord getACL(const QString& pattern) const;

    /// Inserts @p record, replacing any record of @p pattern.
    void addData(const QString& pattern, const ACLRecord& record);
    /// Inserts the patterns of @p records that are not present; present ones are kept.
    void addData(const Map& records);
    void removeBy(const QString& pattern) { m_data.remove(pattern); }
    /// Drops every pattern whose record has the mode clear.
    void removeClearRecords();
    /// Sets the mode or the type of every record.
    void setMode(ACLRecord::Mode mode);
    void setType(DomainType type);
    /// Sets the mode or the type of one pattern's record; nothing when it is absent.
    void setMode(const QString& pattern, ACLRecord::Mode mode);
    void setType(const QString& pattern, DomainType type);
    /// Merges the server's list @p server in and marks the patterns it lacks as clear
    /// (their type and rights stay).
    void sync(const ACLData& server);
    /// Merges @p record into the present one (ACLRecord::update), or inserts it.
    void update(const QString& pattern, const ACLRecord& record);
    /// Merges @p other entry by entry: a clear record for a present pattern
    /// removes the pattern; any other entry is merged in or added.
    void update(const ACLData& other);

    bool equal(const ACLData& other) const { return m_data == other.m_data; }
    bool operator==(const ACLData& other) const { return equal(other); }
    bool operator!=(const ACLData& other) const { return !equal(other); }

    /// The request form: an element @p rootName with "id", then the attribute
    /// @p attributeName = @p attributeValue when the name is not empty, then one
    /// "aclElem" per entry with "pattern", "mode" when the record has one, and
    /// the rights letters as text. A null string when @p rootName or @p id is empty.
    QString toXml(const QString& rootName, const QString& id, const QString& attributeName,
        const QString& attributeValue, bool autoFormatting) const;

    /// The storage form, kept in table columns and command parameters: the empty
    /// string for an empty list, else a root "ACLNote" with one "aclElem" per entry
    /// ("pattern", the rights letters as text; no mode, no type).
    QString toXml(bool autoFormatting) const;

    /// The change set from @p source to @p result: empty when both are equal; the whole
    /// result when the source is empty; the whole source cleared when the result is
    /// empty; otherwise every grantee of the result that is new or changed, and every
    /// grantee missing from the result with the mode clear.
    static ACLData difference(const ACLData& source, const ACLData& result);

    /// The patterns, in order, whose records are not of mode clear: the grantees a
    /// change touches, to whom the share notice goes.
    static QList<QString> receivers(const ACLData& acl);

    /// Replaces the list with the "aclElem" elements of @p xml, each record of
    /// @p type. An empty text leaves the list unchanged. A reader error, an empty
    /// "pattern" or an empty "mode" stops the reading; what was read stays.
    void fromXml(DomainType type, const QString& xml);
    /// The same with the type NoType.
    void fromXml(const QString& xml);

private:
    Map m_data;
};

} // namespace Kestrune::Environment
