#pragma once

// A strip of the running file transfers of a page, one compact row per upload or download, with
// a button that opens the transfer history and one that clears the strip. A row goes when its
// transfer stops, when the user cancels it, or, for a download made to open its file, when the
// download completes; finished uploads and saved downloads keep their rows until cancelled or
// cleared. The strip never shows itself: its owner shows it when it adds a row.

#include "Forms/UtilityClasses/ShortAttachmentWidget.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class FileDownloadManager;
class FileUploadManager;
class FlowLayout;
class QFrame;
class QHBoxLayout;
class ToolBarButton;

class Ui_ShortAttachmentContainerWidget
{
public:
    void setupUi(QWidget* strip);

    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frameAttachmentWidgets = nullptr;
    ToolBarButton* btnOpenFileHistory = nullptr;
    ToolBarButton* btnClose = nullptr;
};

class ShortAttachmentContainerWidget : public QWidget
{
    Q_OBJECT

public:
    using DownloadAction = ShortAttachmentWidget::DownloadAction;

    explicit ShortAttachmentContainerWidget(QWidget* parent = nullptr);
    ~ShortAttachmentContainerWidget() override;

    ShortAttachmentWidget* add(const QString& name, int size, FileUploadManager* upload);
    ShortAttachmentWidget* add(const QString& name, int size, FileDownloadManager* download, DownloadAction action);

    /// The rows in the order they were added.
    QList<ShortAttachmentWidget*> items() const;
    /// The row tracked for @p transfer, or null.
    ShortAttachmentWidget* itemFor(QObject* transfer) const { return _items.value(transfer, nullptr); }
    const Ui_ShortAttachmentContainerWidget& form() const { return *_ui; }

Q_SIGNALS:
    /// The row of @p transfer was taken off the strip.
    void attachmentRemoved(QObject* transfer);

public Q_SLOTS:
    void onRemoveUploadWidget();
    void onHideClick();
    void onDownloadComplete();
    void onTransferCanceled();

private:
    void removeItem(ShortAttachmentWidget* item);
    /// The transfer tracked for @p item, or null.
    QObject* transferOf(const ShortAttachmentWidget* item) const;
    /// Opens the file of @p item's transfer, or its folder.
    void openFileOf(const ShortAttachmentWidget* item, bool folder) const;

    Ui_ShortAttachmentContainerWidget* _ui = nullptr;
    FlowLayout* _layout = nullptr;
    QMap<QObject*, ShortAttachmentWidget*> _items;
};
