#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QXmlStreamWriter>

/// One entry of a server dataset as the dataset requests send it: a name and
/// a dictionary of values (the order of the keys carries no meaning).
class DatasetData
{
public:
    explicit DatasetData(const QString& name = QString());

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QHash<QString, QVariant>& values() const { return m_values; }
    /// Adds a value only when the key is not present yet; the first value stays.
    void add(const QString& key, const QVariant& value);

    /// Writes `<datasetData name="...">` with one `<subKey key="...">text</subKey>`
    /// per value (the value's QVariant::toString()) at the writer's position.
    void toXml(QXmlStreamWriter& writer) const;

private:
    QString m_name;
    QHash<QString, QVariant> m_values;
};
