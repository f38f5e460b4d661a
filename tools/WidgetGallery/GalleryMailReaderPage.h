#pragma once

class MailReaderWidget;

/// A reader window over a message read from .eml text: a rich HTML body with an
/// inline picture and an attachment, as a file opened from disk shows it.
MailReaderWidget* CreateGalleryMailReader();
