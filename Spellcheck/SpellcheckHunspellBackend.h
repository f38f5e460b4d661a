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
    /// Prepares the working copy in @p spellingFolder (by default spellingFolder()), loads it and
    /// attaches it to the HTML editors (attachToEditors()). On the GUI thread.
    explicit SpellcheckHunspellBackend(const QString& spellingFolder = defaultSpellingFolder());
    ~SpellcheckHunspellBackend() override;

    /// Prepares and loads the working copy without attaching it: the part that takes time, safe
    /// on a worker thread. Attach the result on the GUI thread before it is used there.
    static std::unique_ptr<SpellcheckHunspellBackend> loadDetached(
        const QString& spellingFolder = defaultSpellingFolder());
    /// Names the dictionary in the environment ("DICPATH", "DICTIONARY") and hands it to the
    /// WebKit platform plug-in of the HTML editors. On the GUI thread.
    void attachToEditors();

    bool hasSuggestions(QString word) override;
    QStringList makeSuggestions(QString word) override;
    void addToDictionary(QString word) override;

    /// The user's home folder followed by "/Library/Spelling/".
    static QString defaultSpellingFolder();
    QString spellingFolder() const { return m_folder; }

private:
    struct Detached
    {
    };
    SpellcheckHunspellBackend(const QString& spellingFolder, Detached);
    void initWebkitPlugin();

    QString m_folder;
    std::unique_ptr<Hunspell> m_hunspell;
};
