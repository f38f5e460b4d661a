# Sources of the mail module: list group.
list(APPEND MAIL_MODULE_SOURCES
)
