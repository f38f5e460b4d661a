# The per-chat history synchronisers (missed, pinned, edited, deleted, redacted, cleared).
target_sources(ChatViewModels PRIVATE)
