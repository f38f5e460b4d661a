#pragma once

#include "Forms/UtilityClasses/BaseAttachmentWidget.h"

#include <memory>

class ElidedLabel;
class QFontIconButton;
class QFontIconLabel;
class QHBoxLayout;
class QProgressBar;
class QVBoxLayout;

/// The form of ShortAttachmentWidget.
class Ui_ShortAttachmentWidget
{
public:
    void setupUi(QWidget* row);

    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFontIconLabel* lblIcon = nullptr;
    ElidedLabel* lblFileName = nullptr;
    QFontIconButton* btnTransferAction = nullptr;
    QProgressBar* progressBar = nullptr;
};

/// A one-line row of a running upload or download: the file type's glyph, the file name, one
/// button and a thin progress bar. While the transfer runs the button cancels it; after an
/// error it repeats it; once done it opens the row's menu ("Open file", "Go to folder" for a
/// plain download). The row fills its own menu; its owner removes the row.
class ShortAttachmentWidget : public BaseAttachmentWidget
{
    Q_OBJECT

public:
    /// What the download service does with the file once it is there; the row only tells
    /// SaveOnly (the file is saved, nothing more) from the others.
    enum DownloadAction { SaveOnly = 0, OpenFile = 1, OpenFolder = 2 };

    ShortAttachmentWidget(QString filePath, int, BaseAttachmentWidget::Direction direction,
        DownloadAction downloadAction, QWidget* parent = nullptr);
    ~ShortAttachmentWidget() override;

    DownloadAction downloadAction() const { return m_downloadAction; }
    bool hasErrorState() const { return m_error; }
    Direction direction() const { return m_direction; }
    void setErrorState(bool error);
    const Ui_ShortAttachmentWidget& form() const { return *ui; }

public Q_SLOTS:
    void updateProgress(qulonglong read, qulonglong total) override;
    void onException(QString error);
    void onFinished();

Q_SIGNALS:
    void openFileClicked();
    void openFolderClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// The row's hover look follows the mouse: it is drawn again whenever the mouse comes or
    /// goes, also while a pop-up (the row's own menu) is open, when Qt sends no hover events.
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private Q_SLOTS:
    void onRepeatedClicked();

private:
    void setPressedState(bool pressed);

    std::unique_ptr<Ui_ShortAttachmentWidget> ui;
    bool m_error = false;
    DownloadAction m_downloadAction = SaveOnly;
    Direction m_direction = Direction::Download;
};
