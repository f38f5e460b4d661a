#pragma once

#include <LibFontAwesome/Glyph.h>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <memory>

namespace LibUi {
class PopupMenu;
}
class ElidedLabel;
class FrameBorderStyle;
class QFontIconLabel;
class QHBoxLayout;
class QLabel;

/// The common base of the attachment tiles: the right-click menu, the file-type glyph and
/// colour, the user-intent signals and the slots through which a transfer drives a tile.
/// The style sheet styles every tile through this class name.
class BaseAttachmentWidget : public QWidget
{
    Q_OBJECT

public:
    enum class Direction { Download = 0, Upload = 1 };

    explicit BaseAttachmentWidget(QWidget* parent = nullptr);
    ~BaseAttachmentWidget() override;

    /// Owned by the tile; empty until its owner (or the tile) fills it.
    LibUi::PopupMenu* menu() const { return m_menu; }
    LibFontAwesome::Glyph typeGlyph() const { return m_typeGlyph; }
    QColor typeColor() const { return m_typeColor; }

Q_SIGNALS:
    void clicked();
    void transferCancelled();
    void transferRepeated();

public Q_SLOTS:
    virtual void updateProgress(qulonglong read, qulonglong total) = 0;
    /// Greys the whole tile and stops it from reacting to the mouse.
    virtual void onStopped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void setTypeGlyph(LibFontAwesome::Glyph glyph) { m_typeGlyph = glyph; }
    void setTypeColor(const QColor& color) { m_typeColor = color; }

private:
    LibUi::PopupMenu* m_menu;
    LibFontAwesome::Glyph m_typeGlyph = LibFontAwesome::Glyph(0xF15B);
    QColor m_typeColor;
};

/// The form of AttachmentsErrorDescription.
class Ui_AttachmentsErrorDescription
{
public:
    void setupUi(QFrame* frame);

    QHBoxLayout* horizontalLayout_3 = nullptr;
    QFontIconLabel* lblErrorIcon = nullptr;
    QLabel* lblErrorCount = nullptr;
    ElidedLabel* lblDescription = nullptr;
};

/// One line under the composer's attachments naming the ones that failed: a red warning
/// glyph, their number and a colon, and their names separated by commas.
class AttachmentsErrorDescription : public QFrame
{
    Q_OBJECT

public:
    explicit AttachmentsErrorDescription(QWidget* parent = nullptr);
    ~AttachmentsErrorDescription() override;

    /// Shows the count followed by a colon ("2:").
    void setCount(int count);
    int count() const { return m_count; }
    /// Shows the names joined by ", "; an empty list keeps the previous text.
    void setDescription(const QStringList& names);
    QString description() const { return m_description; }
    const Ui_AttachmentsErrorDescription& form() const { return *ui; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui_AttachmentsErrorDescription> ui;
    int m_count = 0;
    QString m_description;
    FrameBorderStyle* m_borderStyle;
};
