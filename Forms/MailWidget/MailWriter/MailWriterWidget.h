#pragma once

// The composer window: writes a new message, a reply, a forward or a draft, with its
// sending account, recipients, subject, body and attachments, and hands the finished
// message to the account's mail service (sent or saved as a draft, also while offline).

#include "Forms/MailWidget/MailChanges.h"
#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"
#include "RichTextEdit/ComposerHelper.h"

#include "Mail/EMail.h"
#include "Mail/MailEncryptionInfo.h"
#include "Types/Mail/Address.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QAction>
#include <QtWidgets/QDialog>

#include <memory>

class AbstractCommand;
class AttachmentsContainerWidget;
class ErrorMessageWidget;
class PeerListSelectorWidget;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QShortcut;
class QTimer;
class QToolButton;
class RichTextEdit;

class WarningOutsideAddressDomainWidget;
class CompactContactSelectionWidget;
class QFontIconButton;

namespace LibUi {
class PopupWidget;
class ToolbarButton;
} // namespace LibUi

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Calendars {
class CalendarEvent;
}

/// The widgets of the composer window, by their object names.
class Ui_MailWriterWidget
{
public:
    void setupUi(QDialog* window);
    void retranslateUi(QDialog* window);

    QFrame* toolbar = nullptr;
    LibUi::ToolbarButton* toolButtonSend = nullptr;
    LibUi::ToolbarButton* toolButtonSave = nullptr;
    LibUi::ToolbarButton* toolButtonAttachments = nullptr;
    LibUi::ToolbarButton* toolButtonIncludeAttachments = nullptr;
    LibUi::ToolbarButton* toolButtonEncryption = nullptr;
    LibUi::ToolbarButton* toolButtonNotification = nullptr;
    QToolButton* toolButtonAttention = nullptr;
    QLabel* labelSendingAnimation = nullptr;
    QFrame* frameFrom = nullptr;
    QLabel* labelFrom = nullptr;
    QComboBox* comboBoxFrom = nullptr;
    QFrame* frameTo = nullptr;
    QLabel* labelTo = nullptr;
    PeerListSelectorWidget* addressTo = nullptr;
    QToolButton* toolButtonAdditionalTo = nullptr;
    QFrame* frameCC = nullptr;
    QLabel* labelCc = nullptr;
    PeerListSelectorWidget* addressCc = nullptr;
    QFrame* frameBCC = nullptr;
    QLabel* labelBcc = nullptr;
    PeerListSelectorWidget* addressBcc = nullptr;
    QFrame* frameSubject = nullptr;
    QLabel* labelSubject = nullptr;
    QLineEdit* lineEditSubject = nullptr;
    WarningOutsideAddressDomainWidget* warningWidget = nullptr;
    ErrorMessageWidget* errorWidget = nullptr;
    RichTextEdit* richTextEdit = nullptr;
};

class MailWriterWidget : public QDialog
{
    Q_OBJECT

public:
    /// What the window was opened for.
    enum class Mode { None, New, Draft, Reply, ReplyAll, Forward, ForwardInline, Event };

    /// A new composer window bound to the current account, top level when @p parent is null; not yet shown.
    static MailWriterWidget* createMailWriterWidget(QWidget* parent);
    /// The composer windows that still exist, oldest first.
    static QList<MailWriterWidget*> openWidgets();
    /// How often the sound of a message leaving has been started in this process.
    static int outgoingSoundsStarted();
    ~MailWriterWidget() override;

    /// Selects the default identity of @p agent in the From box; false (and a warning) when it is not listed.
    bool setAgent(Kestrune::Environment::XIMSSAgent* agent);
    Kestrune::Environment::XIMSSAgent* agent() const { return _agent; }

    // Composing modes.
    void setNew(const QString& body);
    void setReply(QSharedPointer<Kestrune::Mail::EMail> email);
    void setReplyAll(QSharedPointer<Kestrune::Mail::EMail> email);
    void setForward(const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails);
    void setForwardInline(QSharedPointer<Kestrune::Mail::EMail> email);
    void setDraft(QSharedPointer<Kestrune::Mail::EMail> draft);
    /// A message to the participants of @p event: its summary, description, parts and priority.
    void setEvent(QSharedPointer<Kestrune::Calendars::CalendarEvent> event);
    void setFiles(const QString& folder, long long uid, const Kestrune::Mail::MimeCollection& parts);
    void setAddressTo(const QString& address);
    void setAddressTo(const Kestrune::Mail::Address& address);
    void setAddressTo(const Kestrune::Mail::AddressCollection& addresses);
    /// Each replaces the field's addresses; an empty list leaves the field as it is.
    void appendTo(const QStringList& addresses);
    void appendCc(const QStringList& addresses);
    void appendBcc(const QStringList& addresses);
    void appendTo(const Kestrune::Mail::AddressCollection& addresses);
    void appendCc(const Kestrune::Mail::AddressCollection& addresses);
    void appendBcc(const Kestrune::Mail::AddressCollection& addresses);
    void setSubject(const QString& subject);
    QString getBody() const;
    void setRecallMessageId(const QString& messageId) { _recallMessageId = messageId; }
    QString recallMessageId() const { return _recallMessageId; }
    /// Uploads a local file as an attachment: at once while the account is connected, else
    /// each time it connects (the area refuses a file it already holds).
    void addAttachment(const QString& path);
    /// addAttachment() for each path, in order.
    void addAttachments(const QStringList& paths);

    // What the window holds now.
    QStringList to() const;
    QStringList cc() const;
    QStringList bcc() const;
    QString subject() const;
    /// The body the window was opened with.
    QString body() const { return _openedBody; }
    /// The local files given to addAttachments().
    QStringList attachments() const { return _attachmentPaths; }
    Mode mode() const { return _mode; }
    /// The messages the window was opened from (replied, forwarded or the draft).
    QList<QSharedPointer<Kestrune::Mail::EMail>> sources() const { return _sources; }
    Kestrune::Mail::AddressCollection addressTo() const;
    QStringList appendedTo() const { return to(); }
    QSharedPointer<Kestrune::Mail::EMail> currentEmail() const { return _email; }
    const Ui_MailWriterWidget& form() const { return *ui; }
    AttachmentsContainerWidget* attachmentsContainer() const { return _attachmentsContainer; }
    ScheduledMailWriterWidget* scheduledMailWriterWidget() const { return _scheduledMailWriterWidget; }
    bool isSignEnabled() const { return _sign; }
    bool isEncryptEnabled() const { return _encrypt; }
    bool isDeliveryNotificationEnabled() const { return _deliveryNotification; }
    bool isReadNotificationEnabled() const { return _readNotification; }
    /// The contact picker of the address rows, in its pop-up.
    LibUi::PopupWidget* contactSelectionPopup() const { return _contactSelectionPopup; }
    CompactContactSelectionWidget* contactSelection() const { return _contactSelection; }
    /// The picker buttons beside "addressTo", "addressCc" and "addressBcc".
    QList<QFontIconButton*> contactPickerButtons() const { return _contactPickerButtons; }
    QTimer* autoSaveTimer() const { return _autoSaveTimer; }

    // Sending and saving.
    QSharedPointer<Kestrune::Mail::EMail> performEmail();
    bool doSendEmail(const MailEncryptionInfo& info);
    bool doSaveEmail();
    void checkError(QSharedPointer<Kestrune::Mail::EMail> email);
    void checkError(const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails);
    Kestrune::Mail::MailChangesInfo currentMailChangesInfo() const;
    bool hasChanged();

    // Options.
    void applySignAndEncryptionSettings(Kestrune::Environment::XIMSSAgent* agent);
    void applyNotificationSettings();
    void enableScheduledDeliveryIfAvailable();

public Q_SLOTS:
    void onSendClicked();
    void onSaveClicked();
    void onAutoSaveTimeout();
    void onAutoSavePeriodChanged(int seconds);
    void onAboutToQuit();
    /// Stores the message as a draft (after the attachment questions); false when it was not
    /// stored, with the reason shown in the window.
    bool save();
    /// Keeps unsaved changes as a draft without asking anything, then closes the window.
    /// False when there were changes and they could not be stored (the reason is logged).
    bool keepAsDraftAndClose();
    void checkEmpty();
    void onAdditionalToToggled(bool checked);
    void insertSignature();
    void showForeignDomainBannerIfNeeded();
    void insertImage(const QString& path);
    void pasteImage(const QByteArray& data);
    void pasteFile(const QString& path);
    void onAttachLocal();
    void onAttachStorage();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private Q_SLOTS:
    void onAgentChanged();
    void onAgentRemoved(const QString& name);
    void onFormattingChanged(bool isFormatting);
    void onToolButtonIncludeAttachmentsClicked();
    void updateAttachmentArea();

private:
    explicit MailWriterWidget(QWidget* parent);

    void fillFromBox();
    void clearConnections();
    /// Asks about attachments that failed and refuses while files still upload; false stops
    /// the send or save.
    bool attachmentsReady();
    /// Refuses, with a warning naming them, recipients that are no mail address and no
    /// contact of the domain; false stops the send.
    bool recipientsValid();
    void disableGui();
    void enableGui();
    void changeTabOrderForAdditionalAddresses(bool show);
    void initButtonIcons();
    void setContextMenuForAttachments();
    void setContextMenuForSecurity();
    void setContextMenuForNotification();
    void updateNotificationButton();
    void onSecureChecked();
    void addContactPicker(PeerListSelectorWidget* field);
    void setSendIcon(bool scheduled);
    void connectAutoSave();
    void setSources(Mode mode, const QList<QSharedPointer<Kestrune::Mail::EMail>>& emails);
    void recordBaseline();
    bool checkScheduledTime();
    /// Shows why a message was neither sent nor saved, in the window's error strip.
    void reportNotStored(const QString& text);
    /// The field a person types into first: To while there are no recipients, then the
    /// subject while it is empty, else the body.
    QWidget* firstEmptyField() const;
    /// Puts the caret into firstEmptyField(): when a composing mode has filled the window (the
    /// body's page takes the focus when it loads) and when the window is first shown.
    void placeInitialFocus();
    /// Return in an address field or the subject moves on to the next field; Ctrl+Tab and
    /// Ctrl+Shift+Tab leave the body, where Tab is typed.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveOnFrom(QWidget* field);
    /// Makes the window no larger than its screen's free area and places it inside it.
    void fitToScreen();
    void uploadSignatureImages(const QString& signature);
    QString replyHeader(const QSharedPointer<Kestrune::Mail::EMail>& email) const;

    std::unique_ptr<Ui_MailWriterWidget> ui;
    ComposerHelper _composerHelper;
    AttachmentsContainerWidget* _attachmentsContainer = nullptr;
    QPointer<ScheduledMailWriterWidget> _scheduledMailWriterWidget;
    QShortcut* _closeShortcut = nullptr;
    QTimer* _autoSaveTimer = nullptr;
    QPointer<QAction> _encryptAction;
    QPointer<QAction> _signAction;
    QPointer<QAction> _deliveryNotificationAction;
    QPointer<QAction> _readNotificationAction;
    LibUi::PopupWidget* _contactSelectionPopup = nullptr;
    CompactContactSelectionWidget* _contactSelection = nullptr;
    QList<QFontIconButton*> _contactPickerButtons;
    /// The address row that had focus last: contacts chosen in the picker go there.
    QPointer<PeerListSelectorWidget> _lastFocusedPeerSelectorWidget;
    Kestrune::Environment::XIMSSAgent* _agent = nullptr;
    QList<QMetaObject::Connection> _agentConnections;
    QSharedPointer<Kestrune::Mail::EMail> _email;
    QSharedPointer<Kestrune::Mail::EMail> _replyEmail;
    QList<QSharedPointer<Kestrune::Mail::EMail>> _forwardEmails;
    Kestrune::Mail::MailChanges _mailChanges;
    QString _recallMessageId;
    /// Upload ids of the pictures of the signature now in the body.
    QList<QString> _signatureImageUploadIds;
    /// The signature as prepared for the body; its pictures become server links as they upload.
    QString _signatureHtml;
    /// Counts the signatures prepared, so that a late upload of an earlier one changes nothing.
    int _signatureSerial = 0;
    bool _deliveryNotification = false;
    bool _readNotification = false;
    bool _encrypt = false;
    bool _sign = false;
    bool _askOnClose = true;
    bool _autoSaved = false;
    /// The last save of the draft while its answer is outstanding.
    QPointer<AbstractCommand> _runningSave;
    bool _focusPlaced = false;

    Mode _mode = Mode::None;
    QList<QSharedPointer<Kestrune::Mail::EMail>> _sources;
    QString _openedBody;
    QStringList _attachmentPaths;
};
