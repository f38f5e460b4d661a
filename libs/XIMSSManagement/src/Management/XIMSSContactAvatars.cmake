# The avatar cache: pictures of people and groups by address, generated at once and replaced
# by the contact's stored photo that a background lookup finds. It owns Contacts/Avatars/ and
# sits low, on the theme's pictures and the contact records; the start-up gives it the
# lookup of the current account's contacts and the accounts' own addresses.
maerlune_core_library(XIMSSContactAvatars
    FOLDERS Contacts/Avatars
    SOURCES
        Contacts/Avatars/AvatarCollection.h Contacts/Avatars/AvatarCollection.cpp
        Contacts/Avatars/AvatarStorage.h Contacts/Avatars/AvatarStorage.cpp
    PUBLIC Qt5::Gui XIMSSTypes XIMSSUtils
    PRIVATE XIMSSTheme Qt5::Concurrent)
