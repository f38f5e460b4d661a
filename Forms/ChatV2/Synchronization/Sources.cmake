# The per-chat history synchronisers (missed, pinned, edited, deleted, redacted, cleared).
target_sources(ChatViewModels PRIVATE
    Synchronization/IMessageSync.h Synchronization/IMessageSync.cpp
    Synchronization/MessageSynchronizer.h Synchronization/MessageSynchronizer.cpp
    Synchronization/HistoryPage.h Synchronization/HistoryPage.cpp
    Synchronization/MissedSync.h Synchronization/MissedSync.cpp
    Synchronization/PinnedSync.h Synchronization/PinnedSync.cpp
    Synchronization/EditedSync.h Synchronization/EditedSync.cpp
    Synchronization/BulkHistorySync.h Synchronization/BulkHistorySync.cpp
    Synchronization/HistoryClearSync.h Synchronization/HistoryClearSync.cpp
    Synchronization/DeletedSync.h Synchronization/DeletedSync.cpp
    Synchronization/RedactedSync.h Synchronization/RedactedSync.cpp)
# The jobs work on the chat database's fronts (their headers name its range type).
target_link_libraries(ChatViewModels PUBLIC Maerlune::ChatV2Database)
