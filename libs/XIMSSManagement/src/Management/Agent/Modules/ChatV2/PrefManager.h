#pragma once

#include <QtCore/QMap>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace ChatV2 {

/// The user's chat preferences as the chat service sends them: the user's own values, then
/// the service's defaults, each by preference name.
struct Prefs
{
    QMap<QString, QString> custom;
    QMap<QString, QString> defaults;
};

/// The account's chat preference store, owned by its ChatManager. GUI thread only.
class PrefManager : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QMap<QString, QString> customs() const { return m_prefs.custom; }
    QMap<QString, QString> defaults() const { return m_prefs.defaults; }
    /// Replaces both maps, without a signal (the answer to a preference request).
    void setPrefs(const Prefs& prefs) { m_prefs = prefs; }
    /// Merges @p changed into the own values and says so (the service's push of changes).
    void updatePrefs(const QMap<QString, QString>& changed);

Q_SIGNALS:
    void prefsUpdated();

private:
    Prefs m_prefs;
};

} // namespace ChatV2

Q_DECLARE_METATYPE(ChatV2::Prefs)
