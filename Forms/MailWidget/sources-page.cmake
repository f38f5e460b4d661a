# Sources of the mail module: page group.
list(APPEND MAIL_MODULE_SOURCES
)
