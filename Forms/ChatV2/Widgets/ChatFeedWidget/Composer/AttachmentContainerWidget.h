#pragma once

// The composer's strip of attached files: one tile per local file or storage item, in the
// order added, with a button that asks to remove them all. It only displays and reports;
// the composer keeps the lists of files that are sent. Keys: a local file's path as given,
// a storage item's full name.

#include <QWidget>

class ElidedLabel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLabelClickable;
class QScrollArea;
class StorageFileDirItem;
class ToolBarButton;

class AttachmentWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AttachmentWidget(const QString& path, QWidget* parent = nullptr);
    explicit AttachmentWidget(const StorageFileDirItem* item, QWidget* parent = nullptr);

    ElidedLabel* fileNameLabel() const { return m_fileName; }
    QLabel* fileSizeLabel() const { return m_fileSize; }
    QLabelClickable* deleteLabel() const { return m_delete; }

Q_SIGNALS:
    void remove(const QString& path);
    void removeStorageFile();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUi();
    QLabel* m_icon = nullptr;
    ElidedLabel* m_fileName = nullptr;
    QLabel* m_fileSize = nullptr;
    QLabel* m_dash = nullptr;
    QLabelClickable* m_delete = nullptr;
};

class AttachmentContainerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AttachmentContainerWidget(QWidget* parent = nullptr);

    void addAttachment(const QString& path);
    void addFileStorageAttachment(const StorageFileDirItem* item);
    void clear();
    /// True with one tile or more (the row's trailing spacer counts as one item).
    bool hasAttachments() const;

    /// The tiles in their order.
    QList<AttachmentWidget*> tiles() const;
    ToolBarButton* deleteAllButton() const { return m_deleteAll; }
    QScrollArea* scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void removeAllAttachments();
    void deleteAttachment(const QString& key);

private:
    void insertTile(AttachmentWidget* tile);
    void makeConnections();
    void removeTile(AttachmentWidget* tile, const QString& key);

    ToolBarButton* m_deleteAll = nullptr;
    QFrame* m_frame = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QHBoxLayout* m_row = nullptr;
};
