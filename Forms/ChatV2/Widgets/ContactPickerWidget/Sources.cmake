# The contact picker with its chips, rows and the group-creation page that embeds it (part of
# ChatCreation, declared in ../CreateChatWidget/).
set(CHAT_CONTACT_PICKER_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ContactCompleter.h ${CMAKE_CURRENT_LIST_DIR}/ContactCompleter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserChipWidget.h ${CMAKE_CURRENT_LIST_DIR}/UserChipWidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserCheckableDelegate.h ${CMAKE_CURRENT_LIST_DIR}/UserCheckableDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OnePerAddressProxyModel.h ${CMAKE_CURRENT_LIST_DIR}/OnePerAddressProxyModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContactPickerWidget.h ${CMAKE_CURRENT_LIST_DIR}/ContactPickerWidget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChatCreateContactPickerForm.h ${CMAKE_CURRENT_LIST_DIR}/ChatCreateContactPickerForm.cpp)
