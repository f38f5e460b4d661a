# Sources of the mail module: actions group.
list(APPEND MAIL_MODULE_SOURCES
)
