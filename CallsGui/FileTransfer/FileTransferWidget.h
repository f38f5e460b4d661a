#pragma once

#include "CallsGui/FileTransfer/FileHistoryInfo.h"

#include <LibFontAwesome/FontAwesome.h>

#include <QSharedPointer>
#include <QWidget>

class ElidedLabel;
class QFontIconButton;
class QFrame;
class QLabel;
class QProgressBar;
class QLabelClickable;

/// One row of the file-transfer history: file-type icon, name, size and start date, a thin
/// progress bar while it runs, the action button and the action link its status offers.
/// It knows no transfer object: the window connects them.
class FileTransferWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FileTransferWidget(const QSharedPointer<FileHistoryInfo>& info, QWidget* parent = nullptr);

    void setStatus(TransferStatus status);
    void updateTotalSize(quint64 total);
    void setExtentionIcon(const QString& path);
    void createBottomWidget(LibFontAwesome::Glyph glyph, const QString& text);
    void removeBottomWidget();
    TransferDirection direction() const { return m_info->direction(); }
    TransferStatus status() const { return m_info->status(); }
    QSharedPointer<FileHistoryInfo> info() const { return m_info; }

    QLabel* iconLabel() const { return m_icon; }
    ElidedLabel* nameLabel() const { return m_name; }
    QLabel* infoLabel() const { return m_infoLabel; }
    QProgressBar* progressBar() const { return m_progress; }
    QFontIconButton* actionButton() const { return m_button; }
    /// The action link's label, null without one.
    QLabelClickable* actionLink() const;

Q_SIGNALS:
    void cancel();
    void closed();
    void retry();
    void openFile();
    void openFolder();

public Q_SLOTS:
    void onUpdateProgress(quint64 read, quint64 total);
    void onCompleted();
    void onStopped();
    void onException();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSharedPointer<FileHistoryInfo> m_info;
    QLabel* m_icon = nullptr;
    ElidedLabel* m_name = nullptr;
    QLabel* m_infoLabel = nullptr;
    QFrame* m_frame = nullptr;
    QProgressBar* m_progress = nullptr;
    QFontIconButton* m_button = nullptr;
    QMetaObject::Connection m_nameClick;
};
