# Sources of the mail module: view group.
list(APPEND MAIL_MODULE_SOURCES
)
