#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class NativeSelect;

/// One column of a local table: its name, constraints and default, and the two
/// functions that move a value between the column and one property of the
/// table's current entity (see DbProvider). The type of the value the getter
/// returns decides the column's SQL type.
class DbProviderData
{
public:
    using SetValue = std::function<void(const QVariant&)>;
    using GetValue = std::function<QVariant()>;
    /// Hands column @p column of the select's current row to the bound property, as the
    /// setter would get it from NativeSelect::value(), with fewer copies.
    using ReadColumn = std::function<void(const NativeSelect& select, int column)>;

    /// The three functions of a column bound to a property of the table's current entity
    /// in one object, as a table's mapFieldM() makes them: one allocation per column where
    /// three functions cost one each (a table object is made for nearly every use), shared by
    /// the column's copies. A function set on the column itself (setSetter(), setGetter(),
    /// setColumnReader()) goes before the object's.
    class Access
    {
    public:
        virtual ~Access();
        virtual QVariant get() const = 0;
        virtual void set(const QVariant& value) const = 0;
        virtual void read(const NativeSelect& select, int column) const = 0;
    };

    enum Constraint {
        NoConstraint = 0,
        NotNull = 1,
        PrimaryKey = 2,
        AutoIncrement = 4,
        Unique = 8,
    };
    Q_DECLARE_FLAGS(Constraints, Constraint)

    DbProviderData() = default;
    /// A column whose functions are bound later, by the table's mapFieldM().
    explicit DbProviderData(
        const QString& name, Constraints constraints = NoConstraint, const QVariant& defaultValue = QVariant());
    DbProviderData(const QString& name, SetValue setter, GetValue getter, Constraints constraints = NoConstraint,
        const QVariant& defaultValue = QVariant());

    QString name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    /// The name inside double quotes (quotes inside the name are not doubled).
    QString escapedName() const;

    /// The bound property's value; an invalid QVariant without a getter.
    QVariant value() const;
    /// Hands @p value to the bound property; nothing happens without a setter.
    void setValue(const QVariant& value) const;
    /// Hands column @p column of @p select's current row to the bound property: through the
    /// column reader where there is one, else through setValue().
    void setValueFrom(const NativeSelect& select, int column) const;
    /// Sets the setter; a column reader set before is dropped, as it would bypass it.
    void setSetter(SetValue setter)
    {
        _setter = std::move(setter);
        _readColumn = nullptr;
    }
    /// A faster way to the same setter for rows of a NativeSelect (see ReadColumn).
    void setColumnReader(ReadColumn reader) { _readColumn = std::move(reader); }
    void setGetter(GetValue getter) { _getValue = std::move(getter); }
    /// Binds the column to a property through @p access (see Access).
    void setAccess(std::shared_ptr<const Access> access) { _access = std::move(access); }

    Constraints constraints() const { return _constraints; }
    void setConstraints(Constraints constraints) { _constraints = constraints; }
    bool isNotNull() const { return _constraints.testFlag(NotNull); }
    bool isPrimaryKey() const { return _constraints.testFlag(PrimaryKey); }
    bool isAutoIncrement() const { return _constraints.testFlag(AutoIncrement); }
    bool isUnique() const { return _constraints.testFlag(Unique); }

    QVariant defaultValue() const { return _defaultValue; }
    void setDefaultValue(const QVariant& value) { _defaultValue = value; }
    /// False for an invalid QVariant and for a null value (null string, null date);
    /// an empty but non-null string is a default.
    bool hasDefaultValue() const { return !_defaultValue.isNull(); }

    /// The SQL type word for a value: INTEGER, REAL, TEXT, BLOB, DATE or DATETIME;
    /// an empty word (and a critical message naming column and table) for any other type.
    QString toSqlType(const QVariant& value, const QString& tableName) const;
    /// The SQL literal of a value for a DEFAULT clause.
    QString defaultValueToCreateTableSql(const QVariant& value) const;
    /// The column definition: name, type, PRIMARY KEY, AUTOINCREMENT, NOT NULL, UNIQUE, DEFAULT.
    QString toCreateTableSql(const QString& tableName) const;
    /// The definitions of all columns joined by ", ".
    static QString toCreateTableSql(const QList<DbProviderData>& columns, const QString& tableName);

private:
    QString _name;
    SetValue _setter;
    ReadColumn _readColumn;
    GetValue _getValue;
    std::shared_ptr<const Access> _access;
    Constraints _constraints = NoConstraint;
    QVariant _defaultValue;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DbProviderData::Constraints)
