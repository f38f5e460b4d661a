#pragma once

#include <QtWidgets/QLabel>

/// An attachment chip of a message list row: a file icon and the file name, a
/// "+<count>" chip for the chips that did not fit, or a chip with a placeholder
/// bar for an attachment whose name is not known yet. The name is plain text.
///
/// Reduced: every chip shows the same generic file icon; an icon chosen by the
/// file's extension is missing.
class FileAttachmentLabel : public QLabel
{
    Q_OBJECT

public:
    FileAttachmentLabel(const QString& fileName, bool selected, QWidget* parent = nullptr);
    FileAttachmentLabel(int count, bool selected, QWidget* parent = nullptr);
    FileAttachmentLabel(bool selected, QWidget* parent = nullptr);

    QString fileName() const { return m_fileName; }
    bool isSelected() const { return m_selected; }

private:
    void paintChip(const QString& text, bool withIcon, bool placeholder);

    QString m_fileName;
    bool m_selected = false;
};
