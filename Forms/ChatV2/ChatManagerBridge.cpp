#include "Forms/ChatV2/ChatManagerBridge.h"

ChatManagerBridge::ChatManagerBridge(Kestrune::Environment::XIMSSAgent* agent, QObject* parent)
    : QObject(parent)
    , m_context(agent, *this)
    , m_chatModel(m_context)
{
}

ChatManagerBridge::~ChatManagerBridge()
{
    // The chat items point at the context: they go first.
    m_chatModel.removeAll();
}
