#pragma once

// The mail list's search flags as the shared search widget keeps them. The message list
// model declares the same bits, all but the date range, as MailTableModel::EmailFindFlag;
// the mail page passes the widget's flags to the model by value.

#include <QtCore/QFlags>

/// What the mail list's text search looks at; without any of Recipients, Sender,
/// MessageText, Subject and AttachmentNames all five are matched.
enum EmailFindFlag {
    EmailFindRecipients = 1,
    EmailFindSender = 2,
    EmailFindMessageText = 4,
    EmailFindSubject = 8,
    EmailFindEverywhere = 16,
    EmailFindDateRange = 32,
    EmailFindAttachmentNames = 64,
};
Q_DECLARE_FLAGS(EmailFindFlags, EmailFindFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(EmailFindFlags)
