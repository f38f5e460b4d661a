#pragma once

// The conversation pane of the talk page: the header of the shown dialog (avatar, name,
// presence, "typing", the room's state and subject), the QML feed of its history, and the
// input area: the composer (reply quote, smileys, Return to send), or the row that joins a
// room. It tells the peer the user's chat state, one "composing" per typing burst.

#include "Chat/Requests/MessengerRequests.h"

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QWidget>

class ChatHistoryModel;
class ChatParticipantsModel;
class ParticipantsWidget;
class FileUploadManager;
class ChatTextEdit;
class DialogItem;
class DialogsManager;
class HttpFileDownloader;
class Peer;
class QMenu;
class QMovie;
class SpellcheckManager;
class TextEditSpellcheckHighlighter;
struct Ui_ChatContainer;

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Messenger {
class Dialog;
class DialogHistoryNote;
class Multichat;
class MultichatPeer;
} // namespace Kestrune::Messenger

/// GUI thread only.
class ChatContainer : public QWidget
{
    Q_OBJECT
    /// The user has the shown dialog before him: the pane shows one, visible in the active
    /// window. Only then does the feed count what it shows as read.
    Q_PROPERTY(bool userReads READ userReads NOTIFY userReadsChanged)

public:
    explicit ChatContainer(QWidget* parent = nullptr);
    ~ChatContainer() override;

    void setChat(DialogItem* item);
    void removeChat();
    DialogItem* dialogItem() const { return _dialogItem; }
    /// Replaces the text of the message input.
    void setText(const QString& text);
    void stopRecord();

    const Ui_ChatContainer& form() const { return *ui; }
    ChatHistoryModel* historyModel() const { return m_historyModel; }
    QString replyQuote() const { return m_replyQuote; }
    bool canAttach() const { return m_canAttach; }
    ParticipantsWidget* participantsPanel() const { return m_participants; }
    ChatParticipantsModel* participantsModel() const { return m_participantsModel; }
    /// Opens the members' pop-up below the information line (a connected room only).
    bool showParticipants();

    /// The name a file gets in the storage: base name, "-", six hexadecimal digits of
    /// @p uuid, "." and the complete suffix.
    static QString storageName(const QString& localPath, const QString& uuid);

    Q_INVOKABLE QString urlRegularPattern() const;
    /// The rich text of a message for the feed (escaped; see FeedText).
    Q_INVOKABLE QString convertTextAsLink(const QString& text, bool fileLink) const;
    /// The composer's quote at the start of @p text: a list of the whole quote, its header and text.
    Q_INVOKABLE QStringList findQuote(const QString& text) const;
    /// Whether @p url is a link to a file in the account's own storage (its server, a
    /// "/pwd/" or "/~" path with a file name): only those are previewed or downloaded.
    Q_INVOKABLE bool isStorageFileLink(const QString& url) const;
    Q_INVOKABLE bool isImageLink(const QString& url) const;
    /// How the feed shows the text @p text of a note: "image" (a picture of the account's
    /// storage), "file" (another storage file), "plain" (its rich text would show the text
    /// itself, FeedText::showsAsPlainText) or "rich". One call a row, cheap for the common
    /// note: a text that does not start with "http" is never parsed as a link.
    Q_INVOKABLE QString noteShape(const QString& text) const;
    /// Opens @p url with the desktop when its scheme is http, https, mailto or xmpp.
    Q_INVOKABLE void openLink(const QString& url) const;
    /// Downloads a storage file into the program's temporary folder (never opened by itself).
    Q_INVOKABLE void startFileDownload(QString fileUrl);
    Q_INVOKABLE void setReplyText(QString replyText);
    /// The name the feed shows above a received note, the same for a note received live and
    /// one read from the history file: the contact's name as the user knows him (the shown
    /// dialog's, for its peer), else the name the dialog was started with, else the name the
    /// note carries, else the address.
    Q_INVOKABLE QString senderDisplayName(const QString& sender) const;
    /// Shows the whole text of the feed's row @p row, plain and selectable, in a window of its
    /// own (the row lays out only the first part of a long message). Returns the window.
    Q_INVOKABLE QWidget* showWholeText(int row);
    /// The feed tells whether it keeps to its end (the newest note in view, new notes scrolled
    /// into view): with the pane shown in the active window the dialog is then read live.
    Q_INVOKABLE void setFeedFollowsEnd(bool follows);
    /// Whether the shown dialog is read as its messages come (DialogsManager::setReadLive).
    bool readsLive() const { return !m_readLivePeer.isEmpty(); }
    bool userReads() const { return m_userReads; }

    /// The spell checker of the input's marks and menu (the application's by default).
    void setSpellcheckManager(SpellcheckManager* spelling);
    /// The input's context menu for a click at @p position (the input's coordinates): the word
    /// under the click becomes the selection and, when it is misspelt, the suggestions (listed
    /// in @p suggestions; choosing one replaces the word) and "Add to dictionary" come first.
    QMenu* textEditContextMenu(const QPoint& position, QList<QAction*>& suggestions);

    /// Steps the search inside the chat (typing the text found its first, newest hit) to the
    /// next older hit, or back to the newer one, as the search bar's buttons do; false when
    /// there is no such hit.
    bool searchStep(bool older);
    /// A match of the search bar (the searcher's row, -1 for none) as a row of the feed.
    void showSearchHit(int row, int start, int end);

public Q_SLOTS:
    void focusOnTextEdit();
    void uploadFile(QString path);
    void inviteToChat(QList<QSharedPointer<Peer>> invites);
    void addMessageIntoModel(QSharedPointer<Kestrune::Messenger::Dialog> dialog,
        QSharedPointer<Kestrune::Messenger::DialogHistoryNote> newNote);

Q_SIGNALS:
    void searchButtonClicked(bool clicked);
    /// The current search hit for the feed: its row in the feed (-1: none) and its range in the text.
    void selectSearchResult(int row, int startIndex, int endIndex);
    void avatarChanged();
    /// A file was stored and shared; @p link went into the dialog it was sent from.
    void uploadSent(const QString& link);
    /// A download the feed asked for has started (the transfer list may show it).
    void downloadStarted(HttpFileDownloader* downloader);
    void userReadsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onAgentChanged();
    void onDialogIncomingIMStateUpdate(QSharedPointer<Kestrune::Messenger::Dialog> dialog, int state);
    void onSearchButtonClicked(bool clicked);
    void onTextChanged();
    void onButtonSendClicked();
    void onButtonEmojiClicked();
    void onButtonAttachClicked();
    void onButtonRecordClicked();
    void onTextEditContextMenu(const QPoint& position);
    void onButtonRemoveReplyClicked();
    void onEmojiSelected(QString smileValue);
    void setSendOrRecordButton();
    // Rooms
    void onMultichatConnected(QSharedPointer<Kestrune::Messenger::Multichat> room);
    void onParticipantConnected(
        QSharedPointer<Kestrune::Messenger::Multichat> room, QSharedPointer<Kestrune::Messenger::MultichatPeer> peer);
    void onParticipantDisconnected(QSharedPointer<Kestrune::Messenger::Multichat> room, const QString& member);
    void onParticipantChanged(QSharedPointer<Peer> peer);
    void onConnectToChatClicked();
    void onEditSubjectCliked();
    void onNewDisplayNameApply();
    void onNewDisplayNameReject();

private:
    void resetPeerInfo();
    void resetChatInfo();
    void historyReadFinished();
    QString labelInfoLinkStyle() const;
    void sendIMState(ImState state);
    void setReplyVisible(bool visible);
    void setCanAttachFile(Kestrune::Environment::XIMSSAgent* agent);
    void processMultichatStates();
    void onUploadCompleted(FileUploadManager* uploader, const QString& fileUrl);
    void removeUploadWidget(QObject* object);
    /// Lets go of @p uploader's closing lock (its dialog stays locked while another upload runs there).
    void releaseUploadLock(FileUploadManager* uploader);
    /// Forgets @p uploader altogether and frees it.
    void forgetUpload(FileUploadManager* uploader);
    bool isMyselfModerator(const QSharedPointer<Kestrune::Messenger::MultichatPeer>& member) const;
    QSharedPointer<Kestrune::Messenger::Multichat> shownRoom() const;
    bool isShown(const QSharedPointer<Kestrune::Messenger::Dialog>& dialog) const;
    /// Tells the messenger whether the shown dialog is read live, after any change of the shown
    /// dialog, the pane's visibility, the window's activation or the feed's place.
    void updateReadLive();

    Ui_ChatContainer* ui = nullptr;
    DialogsManager* m_dialogs = nullptr;
    DialogItem* _dialogItem = nullptr;
    QString m_replyQuote;
    ImState m_lastState = ImState::Paused;
    ChatHistoryModel* m_historyModel = nullptr;
    QMovie* m_loadingMovie = nullptr;
    QMovie* m_typingMovie = nullptr;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_itemConnection;
    /// The roster's presence changes, followed for the shown one-to-one dialog's contact.
    QMetaObject::Connection m_presenceConnection;
    bool m_canAttach = true;
    bool m_feedFollowsEnd = true;
    bool m_userReads = false;
    /// The dialog told to be read live, and the messenger it was told to (empty: none).
    QString m_readLivePeer;
    QPointer<DialogsManager> m_readLiveDialogs;
    QPointer<SpellcheckManager> m_spelling;
    TextEditSpellcheckHighlighter* m_highlighter = nullptr;
    ChatParticipantsModel* m_participantsModel = nullptr;
    /// Uploads whose link is still to be sent and the dialog each began in.
    QMap<FileUploadManager*, QPointer<DialogItem>> m_uploads;
    /// The running ones among them: their dialogs are locked against closing meanwhile.
    QSet<FileUploadManager*> m_lockingUploads;
    /// Finished or failed uploads kept while their row on the strip offers to open the file or
    /// to repeat the transfer; freed when the row goes.
    QSet<FileUploadManager*> m_keptUploads;
    ParticipantsWidget* m_participants = nullptr;
};
