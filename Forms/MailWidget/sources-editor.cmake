# Sources of the mail module: editor group (the rich-text editor of the composer and
# of the signature settings, with its page scripts).
list(APPEND MAIL_MODULE_SOURCES
    RichTextEdit/Ui_RichTextEdit.h RichTextEdit/Ui_RichTextEdit.cpp
    RichTextEdit/RichTextEdit.h RichTextEdit/RichTextEdit.cpp
    RichTextEdit/RichTextEditFormatting.cpp
    RichTextEdit/RichTextEdit.qrc
)
