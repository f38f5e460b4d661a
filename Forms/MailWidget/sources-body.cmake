# Sources of the mail module: body group.
list(APPEND MAIL_MODULE_SOURCES
)
