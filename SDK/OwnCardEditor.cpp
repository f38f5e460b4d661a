#include "OwnCardEditor.h"

OwnCardEditor& OwnCardEditor::Instance()
{
    static OwnCardEditor instance;
    return instance;
}

void OwnCardEditor::installEditor(QSharedPointer<Editor> editor)
{
    m_editor.install(std::move(editor));
}

void OwnCardEditor::removeEditor(QSharedPointer<Editor> editor)
{
    m_editor.remove(editor);
}

bool OwnCardEditor::hasEditorInstalled() const
{
    return !m_editor.isEmpty();
}

bool OwnCardEditor::editOwnCard(QWidget* parent, Kestrune::Environment::XIMSSAgent* agent, const Peer& card)
{
    const QSharedPointer<Editor>& editor = m_editor.held();
    return editor ? editor->editOwnCard(parent, agent, card) : false;
}
