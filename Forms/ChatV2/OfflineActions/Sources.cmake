# The offline actions (send, forward, edit, delete) and the model updaters they show first with.
target_sources(ChatViewModels PRIVATE)
