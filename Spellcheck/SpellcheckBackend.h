#pragma once

#include <QString>
#include <QStringList>

/// What the spelling service needs of a dictionary.
class SpellcheckBackend
{
public:
    virtual ~SpellcheckBackend() = default;
    /// True when @p word is not correct.
    virtual bool hasSuggestions(QString word) = 0;
    virtual QStringList makeSuggestions(QString word) = 0;
    /// Adds @p word to the user's dictionary.
    virtual void addToDictionary(QString word) = 0;
};
