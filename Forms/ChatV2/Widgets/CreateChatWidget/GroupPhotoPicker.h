#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QPixmap>

#include <functional>

class QWidget;

/// The group photo flow shared by group creation and group editing: a file dialog for an
/// image, the file read only once its size and dimensions are known to be within bounds,
/// the square crop over the host's window, then the result scaled down to at most
/// 640 × 640 and written to a new file in the application's private temporary folder.
/// Whoever receives photoChosen owns that file and removes it after the upload.
class GroupPhotoPicker : public QObject
{
    Q_OBJECT

public:
    /// The largest side of the photo that is written.
    static constexpr int MaxPhotoSide = 640;
    /// The largest image file that is read at all, in bytes; larger pictures are bounded by
    /// their dimensions as well (BoundedPicture) before a pixel is decoded.
    static constexpr qint64 MaxFileSize = 50LL * 1024 * 1024;

    /// The crop page opens over @p host's window.
    explicit GroupPhotoPicker(QWidget* host, QObject* parent = nullptr);

    /// Asks for a file and, when one is chosen and readable, opens the crop page.
    void start();
    /// The crop page for an already chosen file; false (logged) when it cannot be read.
    bool openFile(const QString& path);

    /// Reads the picture of @p path after checking the file's size and the picture's
    /// dimensions; a null pixmap (with @p error set) when a check or the reading fails.
    static QPixmap readPicture(const QString& path, QString* error = nullptr);
    /// Scales @p cropped down to fit 640 × 640 and writes it to a new temporary file named
    /// after "photo" and the suffix of @p sourcePath; the file's path, or empty on failure.
    static QString saveCropped(const QPixmap& cropped, const QString& sourcePath);

    /// Replaces the file dialog (tests, and callers with their own chooser).
    void setFileChooser(std::function<QString(QWidget*)> chooser) { m_chooser = std::move(chooser); }

Q_SIGNALS:
    /// @p cropped is the crop at the source's resolution; @p path the written, scaled file.
    void photoChosen(const QPixmap& cropped, const QString& path);
    void canceled();

private:
    QPointer<QWidget> m_host;
    std::function<QString(QWidget*)> m_chooser;
};
