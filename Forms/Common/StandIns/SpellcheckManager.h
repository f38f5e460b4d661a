#pragma once

// Stand-in of the application's spell checker: it knows no language, so it accepts
// every word and offers no suggestions; words added to the dictionary are kept for
// the session. The spell-checking subsystem replaces it.

#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QStringList>

class SpellcheckManager
{
public:
    static SpellcheckManager* instance();

    /// Whether the checker does not accept @p word (counts as misspelled).
    bool hasSuggestions(const QString& word) const;
    /// The checker's suggestions for @p word, best first.
    QStringList makeSuggestions(const QString& word) const;
    void addToDictionary(const QString& word);

private:
    SpellcheckManager() = default;

    mutable QMutex m_mutex;
    QSet<QString> m_dictionary;
};
