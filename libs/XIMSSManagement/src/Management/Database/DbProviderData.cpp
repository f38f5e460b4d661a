#include "DbProviderData.h"

#include "NativeSelect.h"

#include "LibAssertion/Assert.h"

#include <QDebug>
#include <QStringList>

#include <utility>

DbProviderData::DbProviderData(
    const QString& name, SetValue setter, GetValue getter, Constraints constraints, const QVariant& defaultValue)
    : _name(name)
    , _setter(std::move(setter))
    , _getValue(std::move(getter))
    , _constraints(constraints)
    , _defaultValue(defaultValue)
{
    LIB_ASSERT((bool)_getValue, "A column needs a getter!");
}

DbProviderData::DbProviderData(const QString& name, Constraints constraints, const QVariant& defaultValue)
    : _name(name)
    , _constraints(constraints)
    , _defaultValue(defaultValue)
{
}

DbProviderData::Access::~Access() = default;

QString DbProviderData::escapedName() const
{
    return QLatin1Char('"') + _name + QLatin1Char('"');
}

QVariant DbProviderData::value() const
{
    if (_getValue) {
        return _getValue();
    }
    return _access ? _access->get() : QVariant();
}

void DbProviderData::setValue(const QVariant& value) const
{
    if (_setter) {
        _setter(value);
    } else if (_access) {
        _access->set(value);
    }
}

void DbProviderData::setValueFrom(const NativeSelect& select, int column) const
{
    if (_readColumn) {
        _readColumn(select, column);
    } else if (!_setter && _access) {
        _access->read(select, column);
    } else {
        setValue(select.value(column));
    }
}

QString DbProviderData::toSqlType(const QVariant& value, const QString& tableName) const
{
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("INTEGER");
    case QMetaType::Double:
        return QStringLiteral("REAL");
    case QMetaType::QString:
        return QStringLiteral("TEXT");
    case QMetaType::QByteArray:
        return QStringLiteral("BLOB");
    case QMetaType::QDate:
        return QStringLiteral("DATE");
    case QMetaType::QDateTime:
        return QStringLiteral("DATETIME");
    default:
        break;
    }
    const char* typeName = value.typeName();
    qCritical().nospace().noquote() << "No SQLite column '" << _name << "' in table '" << tableName
                                    << "' type found for QVariant::Type type = '" << value.userType()
                                    << "' typeName = '"
                                    << (typeName ? QString::fromLatin1(typeName) : QStringLiteral("!!!NO TYPE NAME!!!"))
                                    << "'!";
    return QString();
}

QString DbProviderData::defaultValueToCreateTableSql(const QVariant& value) const
{
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
        return QString::number(value.toInt());
    case QMetaType::UInt:
        return QString::number(value.toUInt());
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 6);
    default:
        break;
    }
    QString text = value.toString();
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("'%1'").arg(text);
}

QString DbProviderData::toCreateTableSql(const QString& tableName) const
{
    QStringList words { escapedName(), toSqlType(value(), tableName) };
    if (isPrimaryKey()) {
        words << QStringLiteral("PRIMARY KEY");
    }
    if (isAutoIncrement()) {
        words << QStringLiteral("AUTOINCREMENT");
    }
    if (isNotNull()) {
        words << QStringLiteral("NOT NULL");
    }
    if (isUnique()) {
        words << QStringLiteral("UNIQUE");
    }
    if (hasDefaultValue()) {
        words << QStringLiteral("DEFAULT %1").arg(defaultValueToCreateTableSql(_defaultValue));
    }
    return words.join(QLatin1Char(' '));
}

QString DbProviderData::toCreateTableSql(const QList<DbProviderData>& columns, const QString& tableName)
{
    QStringList definitions;
    definitions.reserve(columns.size());
    for (const DbProviderData& column : columns) {
        definitions << column.toCreateTableSql(tableName);
    }
    return definitions.join(QLatin1String(", "));
}
