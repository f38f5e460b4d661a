#pragma once

// The storage page's side panel that describes the selected entry (icon, name, type and size,
// the dates of a file or the counts of a folder, who may see it), and the clickable folder
// names of the page's path row.

#include <QtCore/QSharedPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

class ElidedLabel;
class QFontIconButton;
class QFontIconLabel;
class QFrame;
class QScrollArea;
class StorageFileDirItem;

namespace Kestrune::Storage {
class StorageFileDir;
}

class Ui_FileInfoForm
{
public:
    void setupUi(QWidget* form);
    void retranslateUi(QWidget* form);

    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QFontIconLabel* lblPreview = nullptr;
    ElidedLabel* lblFilename = nullptr;
    QFrame* frameFileInfo = nullptr;
    QLabel* lblTypeSize = nullptr;
    QFrame* frameCreated = nullptr;
    QLabel* lblCreated = nullptr;
    QLabel* lblCreatedDate = nullptr;
    QFrame* frameModified = nullptr;
    QLabel* lblModified = nullptr;
    QLabel* lblModifiedDate = nullptr;
    QFrame* frameDirs = nullptr;
    QLabel* lblDirs = nullptr;
    QLabel* lblDirsCount = nullptr;
    QFrame* frameFiles = nullptr;
    QLabel* lblFiles = nullptr;
    QLabel* lblFilesCount = nullptr;
    QFontIconButton* btnViewAcl = nullptr;
};

class FileInfoForm : public QWidget
{
    Q_OBJECT

public:
    explicit FileInfoForm(QWidget* parent = nullptr);
    ~FileInfoForm() override;

    /// Shows @p item (not null); the panel keeps no reference to it.
    void setStorageItem(StorageFileDirItem* item);

    const Ui_FileInfoForm& form() const { return *_ui; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui_FileInfoForm* _ui = nullptr;
};

/// One folder of the path row: its name ("My Files" for the root), plain text; any press
/// reports the folder.
class FileDirPathLabel : public QLabel
{
    Q_OBJECT

public:
    FileDirPathLabel(QSharedPointer<Kestrune::Storage::StorageFileDir> dir, QWidget* parent = nullptr);

    QSharedPointer<Kestrune::Storage::StorageFileDir> dir() const { return _dir; }

Q_SIGNALS:
    void clicked(QSharedPointer<Kestrune::Storage::StorageFileDir> dir);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QSharedPointer<Kestrune::Storage::StorageFileDir> _dir;
};
