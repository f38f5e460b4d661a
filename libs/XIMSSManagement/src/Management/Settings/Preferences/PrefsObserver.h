#pragma once

#include <QString>
#include <QStringList>

/// A party that hears of changes to the server preferences it watches. The subclass fills
/// the watched names in its constructor; the preference store calls update() after one of
/// them changed.
class PrefsObserver
{
public:
    virtual ~PrefsObserver() = default;

    /// Case-sensitive.
    bool isContainsParameter(const QString& name) const { return m_parameters.contains(name); }
    QStringList parameters() const { return m_parameters; }

    virtual void update(const QString& name) = 0;

protected:
    QStringList m_parameters;
};
