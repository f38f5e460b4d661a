#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The base of the environment collectors: each yields text lines of the form
/// "<name>: <value>", headed by its own name as a title line when that is not
/// empty. Derived collectors write their lines with formatValue().
class CollectInfoBase
{
public:
    explicit CollectInfoBase(const QString& name);
    virtual ~CollectInfoBase();

    /// The lines, headed by the collector's name when it is not empty.
    QStringList collect() const;
    /// The lines, headed by @p name when it is not empty.
    QStringList collect(const QString& name) const;
    QStringList collectWithName(const QString& name) const;

    QString name() const;

    /// @p value, or @p fallback when the value is empty.
    static QString emptyOrValue(const QString& value, const QString& fallback);

    /// "<name>: <value>"; an empty value text is written as "-".
    static QString formatValue(const QString& name, const QString& value);
    static QString formatValue(const QString& name, int value);
    static QString formatValue(const QString& name, unsigned int value);
    static QString formatValue(const QString& name, long value);
    static QString formatValue(const QString& name, unsigned long value);
    static QString formatValue(const QString& name, long long value);
    static QString formatValue(const QString& name, unsigned long long value);
    /// Six significant digits, fixed or exponent notation, whichever is shorter.
    static QString formatValue(const QString& name, double value);
    /// "true" or "false".
    static QString formatValue(const QString& name, bool value);
    /// The items joined with ", ".
    static QString formatValue(const QString& name, const QStringList& value);
    /// The bytes up to the first zero byte, as Latin-1 text.
    static QString formatValue(const QString& name, const QByteArray& value);
    /// @p length bytes of @p value as Latin-1 text; -1 reads up to the terminating zero byte.
    static QString formatValue(const QString& name, const char* value, int length = -1);

protected:
    /// The collector's lines, without a title.
    virtual QStringList collectHelper() const = 0;

private:
    QString m_name;
};
