#include "OwnCardEditor.h"

#include "LibAssertion/Assert.h"
#include "Logging/Logger.h"

OwnCardEditor& OwnCardEditor::Instance()
{
    static OwnCardEditor instance;
    return instance;
}

void OwnCardEditor::installEditor(QSharedPointer<Editor> editor)
{
    if (m_editor) {
        static const Kestrune::Logger logger;
        KLOG_WARNING(logger, "An own-card editor is already installed!");
        return;
    }
    LIB_ASSERT(!editor.isNull(), "Input argument 'editor' is null!");
    m_editor = std::move(editor);
}

void OwnCardEditor::removeEditor(QSharedPointer<Editor> editor)
{
    if (m_editor.data() == editor.data()) {
        m_editor.reset();
    }
}

bool OwnCardEditor::hasEditorInstalled() const
{
    return !m_editor.isNull();
}

bool OwnCardEditor::editOwnCard(QWidget* parent, Kestrune::Environment::XIMSSAgent* agent, const Peer& card)
{
    return m_editor ? m_editor->editOwnCard(parent, agent, card) : false;
}
