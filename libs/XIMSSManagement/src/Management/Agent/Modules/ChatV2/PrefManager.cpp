/*
 * Merges pushed preferences into the user's own values, overwriting equal names, and signals once
 * per push.
 */
#include "Agent/Modules/ChatV2/PrefManager.h"

namespace ChatV2 {

void PrefManager::updatePrefs(const QMap<QString, QString>& changed)
{
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        m_prefs.custom.insert(it.key(), it.value());
    Q_EMIT prefsUpdated();
}

} // namespace ChatV2
