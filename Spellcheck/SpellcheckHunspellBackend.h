#pragma once

#include "SpellcheckBackend.h"

#include <memory>

class Hunspell;

/// The spelling back end on one Hunspell object over the combined Russian and English
/// dictionary "rueng". The working copy of the dictionary lives in the spelling folder and is
/// also the user's dictionary: added words are appended to its word list.
class SpellcheckHunspellBackend : public SpellcheckBackend
{
public:
    /// Prepares the working copy in @p spellingFolder (by default spellingFolder()) and loads it.
    explicit SpellcheckHunspellBackend(const QString& spellingFolder = defaultSpellingFolder());
    ~SpellcheckHunspellBackend() override;

    bool hasSuggestions(QString word) override;
    QStringList makeSuggestions(QString word) override;
    void addToDictionary(QString word) override;

    /// Hands the Hunspell object to the WebKit platform plug-in of the HTML editors.
    void initWebkitPlugin();

    /// The user's home folder followed by "/Library/Spelling/".
    static QString defaultSpellingFolder();
    QString spellingFolder() const { return m_folder; }

private:
    QString m_folder;
    std::unique_ptr<Hunspell> m_hunspell;
};
