# The offline actions (send, forward, edit, delete, pins and new groups) and the model updaters they show first with.
target_sources(ChatViewModels PRIVATE
    OfflineActions/IModelUpdater.h
    OfflineActions/SendMessageUpdater.h OfflineActions/SendMessageUpdater.cpp
    OfflineActions/ForwardMessageUpdater.h OfflineActions/ForwardMessageUpdater.cpp
    OfflineActions/EditMessageUpdater.h OfflineActions/EditMessageUpdater.cpp
    OfflineActions/DeleteMessagesUpdater.h OfflineActions/DeleteMessagesUpdater.cpp
    OfflineActions/DeleteMessagesGloballyUpdater.h OfflineActions/DeleteMessagesGloballyUpdater.cpp
    OfflineActions/SetChatHiddenUpdater.h OfflineActions/SetChatHiddenUpdater.cpp
    OfflineActions/RefusalErrors.h OfflineActions/RefusalErrors.cpp
    OfflineActions/IOfflineAction.h OfflineActions/IOfflineAction.cpp
    OfflineActions/JournalledAction.h
    OfflineActions/SendAction.h OfflineActions/SendAction.cpp
    OfflineActions/ForwardAction.h OfflineActions/ForwardAction.cpp
    OfflineActions/MessageChangeAction.h OfflineActions/MessageChangeAction.cpp
    OfflineActions/EditMessageOfflineAction.h OfflineActions/EditMessageOfflineAction.cpp
    OfflineActions/DeleteMessageOfflineAction.h OfflineActions/DeleteMessageOfflineAction.cpp
    OfflineActions/ChatCommandOfflineAction.h OfflineActions/ChatCommandOfflineAction.cpp)
