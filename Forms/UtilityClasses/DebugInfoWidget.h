#pragma once

#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <memory>

class BaseMailboxItem;
class ContactFolderItem;
class ContactPeerItem;
class DomainPeer;
class ExtendedPeer;
class MailboxItem;
class Peer;
class RosterPeer;
class StorageFileDirItem;
namespace Kestrune::Storage {
class StorageBase;
class StorageFile;
class StorageFileDir;
} // namespace Kestrune::Storage
namespace Kestrune::Mail {
class EMail;
class Mailbox;
} // namespace Kestrune::Mail
class QPlainTextEdit;
class QVBoxLayout;

/// The form of DebugInfoWidget.
class Ui_DebugInfoWidget
{
public:
    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);

    QVBoxLayout* verticalLayout = nullptr;
    QPlainTextEdit* plainTextEdit = nullptr;
};

/// A developer's inspection window: plain-text dumps of records' fields, one
/// titled section per class, appended to a read-only monospace text area.
/// Escape closes (and deletes) it. Nothing in the client opens it.
class DebugInfoWidget : public QWidget
{
    Q_OBJECT

public:
    /// One section being built: a title line, then one line per field.
    class Section
    {
    public:
        /// "[ Title ]" centred in 80 columns of "=".
        explicit Section(const QString& title);
        /// "label" padded to 25 columns, " -> ", then the value; a longer label is not cut.
        Section& line(const QString& label, const QString& value);
        Section& line(const QString& label, qint64 value);
        Section& line(const QString& label, bool value);
        Section& address(const QString& label, const void* pointer);
        /// A sub-title centred in 80 columns of "-".
        Section& subTitle(const QString& title);
        QString text() const { return QString::fromUtf8(m_text.data(), int(m_text.size())); }

    private:
        std::string m_text;
    };

    explicit DebugInfoWidget(QWidget* parent = nullptr);
    ~DebugInfoWidget() override;

    /// The "[ Peer ]" section of a contact.
    static QString format(QSharedPointer<Peer> peer);
    static QString format(QSharedPointer<ExtendedPeer> peer);
    static QString format(const ContactFolderItem* item);
    static QString format(const MailboxItem* item);
    static QString format(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    static QString format(QSharedPointer<Kestrune::Mail::EMail> email);
    static QString format(QSharedPointer<RosterPeer> peer);
    /// Only the title: a directory entry has nothing more worth showing.
    static QString format(QSharedPointer<DomainPeer> peer);
    static QString format(const StorageFileDirItem* item);
    static QString format(QSharedPointer<Kestrune::Storage::StorageBase> entry);
    static QString format(QSharedPointer<Kestrune::Storage::StorageFile> file);
    static QString format(QSharedPointer<Kestrune::Storage::StorageFileDir> dir);

    void setObject(QSharedPointer<Peer> peer);
    /// Five plain lines: address, display name, folder name, IID and type.
    void setObject(const ContactPeerItem* item);
    /// ExtendedPeer, then Peer.
    void setObject(QSharedPointer<ExtendedPeer> peer);
    /// ContactNodeItem, then Mailbox when the item has a folder.
    void setObject(const ContactFolderItem* item);
    /// MailboxItem, then Mailbox when the item has a folder.
    void setObject(const MailboxItem* item);
    void setObject(QSharedPointer<Kestrune::Mail::Mailbox> mailbox);
    void setObject(QSharedPointer<Kestrune::Mail::EMail> email);
    void setObject(QSharedPointer<RosterPeer> peer);
    /// StorageFileDirItem; then, when it has a storage entry, StorageBase followed by
    /// StorageFile or StorageFileDir.
    void setObject(const StorageFileDirItem* item);
    /// Appends @p text as one paragraph; the text only grows.
    void appendSection(const QString& text);
    QString text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui_DebugInfoWidget> ui;
};
