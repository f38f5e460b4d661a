# XIMSSMessenger: the first-generation messenger of each account: the dialogs and their
# notes, the "messenger" database (Dialogs, HistoryHotes, Multichats; its schema scripts are
# resources in ":/dbupdate"), the DialogsManager plug-in with its message traffic, offline
# replay, server chat list and history readers, the multi-user rooms (MultichatsManager),
# the chat settings kept as server preferences, the dialog factories, and the messenger's
# requests (sendIM, typing states, subjects, room presence, kicks, room destruction), the chat
# history model of a dialog's notes and the search in a dialog's history, the tree model of
# the conference servers and their rooms, the dialog list model with its filter proxy, and the
# voice message recorder (AudioRecorder over Qt Multimedia, shared with the chat composer).
#
# It sits above the file storage core, whose offline-capable remove deletes a chat's history
# file on the server.
maerlune_core_library(XIMSSMessenger
    FOLDERS Chat
    SOURCES
        Chat/Dialog.h Chat/Dialog.cpp Chat/DialogHistoryNote.h
        Chat/Multichat.h Chat/Multichat.cpp
        Chat/ChatHelpers.h Chat/ChatHelpers.cpp
        Chat/ChatSettings.h Chat/ChatSettings.cpp
        Chat/Database/DialogsDbProvider.h Chat/Database/DialogsDbProvider.cpp
        Chat/Database/HistoryNotesDbProvider.h Chat/Database/HistoryNotesDbProvider.cpp
        Chat/Database/MultichatDbProvider.h Chat/Database/MultichatDbProvider.cpp
        Chat/Requests/MessengerRequests.h Chat/Requests/MessengerRequests.cpp
        Chat/Requests/HistoryRequests.h Chat/Requests/HistoryRequests.cpp
        Chat/Requests/RoomRequests.h Chat/Requests/RoomRequests.cpp
        Chat/DialogFactory.h Chat/DialogFactory.cpp
        Chat/HistoryReader.h Chat/HistoryReader.cpp
        Chat/MultichatsManager.h Chat/MultichatsManager.cpp
        Chat/DialogsManager.h Chat/DialogsManager.cpp Chat/DialogsManagerOperations.cpp
        Chat/DialogsManagerGroupChat.cpp
        Chat/ChatHistoryModel.h Chat/ChatHistoryModel.cpp
        Chat/DialogSearcher.h Chat/DialogSearcher.cpp
        Chat/AudioRecorder.h Chat/AudioRecorder.cpp
        Chat/MultichatItemModel.h Chat/MultichatItemModel.cpp
        Chat/DialogItem.h Chat/DialogItem.cpp
        Chat/DialogListModel.h Chat/DialogListModel.cpp
        Chat/DialogProxyModel.h Chat/DialogProxyModel.cpp
    PUBLIC Qt5::Sql Qt5::Multimedia XIMSSAccounts XIMSSStorage XIMSSDatabase XIMSSTransactions XIMSSTypes XIMSSEnvironmentInfo
    PRIVATE Qt5::Gui Qt5::Network Qt5::Xml XIMSSContacts XIMSSContactAvatars XIMSSLogging XIMSSUtils XIMSSLocalSettings LibAssertion
            xmlParser
    RESOURCES Chat/Resources/MessengerDatabase.qrc)
