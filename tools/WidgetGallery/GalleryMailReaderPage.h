#pragma once

class MailReaderWidget;

/// A reader window over a message read from .eml text: a rich HTML body with an
/// inline picture, an attachment and a read-confirmation request, as a file opened from disk shows it.
MailReaderWidget* CreateGalleryMailReader();

/// A reader window over a plain-text message with quoted lines and a link.
MailReaderWidget* CreateGalleryPlainMailReader();
