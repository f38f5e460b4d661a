#pragma once

#include "RegistrySlot.h"

#include <QSharedPointer>

class Peer;
class QWidget;
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The contacts module's editor of an account's own card, for the pages outside that module
/// that offer to edit it (the accounts tab of the settings window). The contacts module
/// installs its editor when it is loaded; the first installed editor stays.
class OwnCardEditor
{
public:
    class Editor
    {
    public:
        virtual ~Editor() = default;
        /// Edits the own card of @p agent's account in a modal editor over @p parent, starting
        /// from the stored card, else from @p card. True when the editor was saved.
        virtual bool editOwnCard(QWidget* parent, Kestrune::Environment::XIMSSAgent* agent, const Peer& card) = 0;
    };

    static OwnCardEditor& Instance();

    void installEditor(QSharedPointer<Editor> editor);
    /// Clears the slot only when @p editor is the installed one.
    void removeEditor(QSharedPointer<Editor> editor);
    bool hasEditorInstalled() const;
    /// False (and nothing shown) without an editor.
    bool editOwnCard(QWidget* parent, Kestrune::Environment::XIMSSAgent* agent, const Peer& card);

private:
    OwnCardEditor() = default;

    RegistrySlot<Editor> m_editor { "An own-card editor" };
};
