#pragma once

#include "Forms/UtilityClasses/BaseAttachmentWidget.h"

#include <QtCore/QPoint>
#include <QtCore/QSharedPointer>
#include <memory>

class EmailAttachment;
class ElidedLabel;
class QFontIconButton;
class QFontIconLabel;
class QGridLayout;
class QLabel;
class QProgressBar;
class QVBoxLayout;
namespace Kestrune::Mail {
class EMail;
}

/// The form of TallAttachmentWidget.
class Ui_TallAttachmentWidget
{
public:
    void setupUi(QWidget* tile);

    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    ElidedLabel* lblFilename = nullptr;
    QFontIconLabel* lblIcon = nullptr;
    QLabel* lblSize = nullptr;
    QFontIconButton* btnAction = nullptr;
    QProgressBar* progressBar = nullptr;
};

/// The 152 by 72 tile of one attachment: file-type glyph, a title of up to two lines, the
/// size, a thin progress bar and one button that cancels a running transfer or repeats a
/// failed one. What a click, a double click or a drag means is up to the owner.
class TallAttachmentWidget : public BaseAttachmentWidget
{
    Q_OBJECT
    Q_PROPERTY(bool hasError READ hasError)

public:
    enum Status { Ready = 0, Loading = 1, Error = 2 };
    Q_ENUM(Status)
    enum AttachmentType { File = 2, Email = 4, Local = 8, Link = 16 };
    Q_ENUM(AttachmentType)

    /// A file of @p size bytes (0 or less: unknown).
    TallAttachmentWidget(const QString& filePath, qint64 size, QWidget* parent = nullptr);
    /// A link whose size is not known.
    TallAttachmentWidget(const QString& filePath, QWidget* parent = nullptr);
    /// A whole mail attached to the message.
    TallAttachmentWidget(QSharedPointer<Kestrune::Mail::EMail> email, qint64 size, QWidget* parent = nullptr);
    /// A file of the local mail archive or held in memory, saved at @p filePath.
    TallAttachmentWidget(
        const QString& filePath, QSharedPointer<EmailAttachment> attachment, QWidget* parent = nullptr);
    ~TallAttachmentWidget() override;

    QString filePath() const { return m_filePath; }
    qint64 fileSize() const { return m_fileSize; }
    Status status() const { return m_status; }
    bool hasError() const { return m_status == Error; }
    QString errorDescription() const { return m_errorDescription; }
    QSharedPointer<EmailAttachment> attachment() const { return m_attachment; }
    QSharedPointer<Kestrune::Mail::EMail> email() const { return m_email; }
    int types() const { return m_types; }
    QString title() const;

    void setStatus(Status status);
    void setErrorDescription(const QString& text);
    void setSizeUnknown();
    const Ui_TallAttachmentWidget& form() const { return *ui; }

public Q_SLOTS:
    void updateProgress(qulonglong read, qulonglong total) override;

Q_SIGNALS:
    void clicked();
    void statusChanged();
    void transferCancelled();
    void transferRepeat();
    void doubleClicked();
    void dragged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void init(const QString& filePath, const QString& title, qint64 size);
    void setPressedState(bool pressed);

    std::unique_ptr<Ui_TallAttachmentWidget> ui;
    QString m_filePath;
    qint64 m_fileSize = 0;
    Status m_status = Ready;
    QString m_errorDescription;
    const LibFontAwesome::Glyph m_errorGlyph = LibFontAwesome::Glyph(0xF071);
    const LibFontAwesome::Glyph m_cancelGlyph = LibFontAwesome::Glyph(0xF00D);
    const QColor m_errorColor = QColor(QStringLiteral("#ED2630"));
    QSharedPointer<EmailAttachment> m_attachment;
    QSharedPointer<Kestrune::Mail::EMail> m_email;
    int m_types = 0;
    QPoint m_pressPosition;
};
