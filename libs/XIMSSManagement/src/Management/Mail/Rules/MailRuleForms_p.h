#pragma once

// Helpers shared by the XML and JSON forms of the rule records.

#include <QDateTime>
#include <QDebug>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QString>
#include <QXmlStreamAttributes>

namespace MailRuleForms {

/// A 64-bit row id from a number or a numeric string; -1 when missing or not a number.
inline qint64 idFrom(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble()) {
        return static_cast<qint64>(value.toDouble());
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 id = value.toString().toLongLong(&ok);
        return ok ? id : -1;
    }
    return -1;
}

/// Dates of conditions are written and read in English, whatever the user's locale, so that
/// the server and a journalled change read them back as the same date.
inline QString dateText(const QDateTime& dateTime, const QString& format)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(dateTime.date(), format);
}

inline QDateTime dateFrom(const QString& text, const QString& format)
{
    const QDate date = QLocale(QLocale::English, QLocale::UnitedStates).toDate(text.trimmed(), format);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

/// The value of the attribute @p name, which a rule's element must carry; empty, with a
/// warning naming it, when it is missing or empty.
inline QString requiredAttribute(const QXmlStreamAttributes& attributes, const QString& name)
{
    if (!attributes.hasAttribute(name)) {
        qWarning() << "Attribute with name '" << name << "' not found!";
        return QString();
    }
    const QString value = attributes.value(name).toString();
    if (value.isEmpty()) {
        qWarning() << "Attribute '" << name << "' value is empty!";
    }
    return value;
}

} // namespace MailRuleForms
