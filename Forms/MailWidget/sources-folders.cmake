# Sources of the mail module: folders group.
list(APPEND MAIL_MODULE_SOURCES
)
