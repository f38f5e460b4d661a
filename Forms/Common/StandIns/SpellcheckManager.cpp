/*
 * Answers spelling queries through one shared object that never reports a word, and stores added
 * words under a lock.
 */
#include "StandIns/SpellcheckManager.h"

SpellcheckManager* SpellcheckManager::instance()
{
    // Created on the first call; C++ makes that initialisation thread-safe.
    static SpellcheckManager manager;
    return &manager;
}

bool SpellcheckManager::hasSuggestions(const QString&) const
{
    return false;
}

QStringList SpellcheckManager::makeSuggestions(const QString&) const
{
    return {};
}

void SpellcheckManager::addToDictionary(const QString& word)
{
    QMutexLocker locker(&m_mutex);
    m_dictionary.insert(word);
}
