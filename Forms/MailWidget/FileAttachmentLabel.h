#pragma once

#include <QtWidgets/QWidget>

#include <memory>

class ElidedLabel;
class QFontIconLabel;
class QHBoxLayout;

/// The form of FileAttachmentLabel.
class Ui_FileAttachmentLabel
{
public:
    void setupUi(QWidget* chip);

    QHBoxLayout* horizontalLayout = nullptr;
    QFontIconLabel* lblIcon = nullptr;
    ElidedLabel* lblFileName = nullptr;
};

/// An attachment chip of a message list row: the file type's glyph and the file name, a
/// "+<count>" chip for the chips that did not fit, or a placeholder chip for a message
/// whose attachments have no known names yet. The name is plain text.
class FileAttachmentLabel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxWidth = 152;

    FileAttachmentLabel(const QString& fileName, bool selected, QWidget* parent = nullptr);
    FileAttachmentLabel(int count, bool selected, QWidget* parent = nullptr);
    /// The placeholder.
    FileAttachmentLabel(bool selected, QWidget* parent = nullptr);
    ~FileAttachmentLabel() override;

    QString fileName() const { return m_fileName; }
    bool isSelected() const { return m_selected; }
    const Ui_FileAttachmentLabel& form() const { return *ui; }

    /// The width the chip needs for its glyph and text, at most MaxWidth.
    QSize sizeHint() const override;

protected:
    void init_Stylesheet(bool selected);
    void paintEvent(QPaintEvent* event) override;

private:
    void setUp(bool selected);

    std::unique_ptr<Ui_FileAttachmentLabel> ui;
    QString m_fileName;
    bool m_selected = false;
    int m_naturalWidth = MaxWidth;
};
