#pragma once

#include "Utils/Gui/ColorName.h"

#include <QtCore/QSharedPointer>
#include <QtGui/QPixmap>

namespace Kestrune::Mail {
class EMail;
}
class ElidedLabel;
class QColor;
class QFontIconLabel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSize;
class QVBoxLayout;
class QWidget;

/// The pieces that the hidden row forms of the message list ("Columns" and "Compact")
/// build and fill the same way: indicator icons, the unread column, the lines of text,
/// the row's background and its tags. Every text from the message is shown as plain text.
namespace MailRowParts {

/// One glyph drawn in its colour on a plain row and in its colour on a selected row.
class RowIcon
{
public:
    RowIcon() = default;
    RowIcon(unsigned glyph, const QColor& normal, ColorName selected, const QSize& size);

    const QPixmap& forRow(bool selected) const { return selected ? m_selected : m_normal; }

private:
    QPixmap m_normal;
    QPixmap m_selected;
};

/// How an indicator label takes its room: Fixed keeps 14 pixels of width even when
/// hidden icons leave it empty; AtMost shrinks with its icon.
enum class IconBox { Fixed, AtMost };

/// A centred label for one indicator icon, at most 14 by 14 pixels.
QLabel* indicatorLabel(QWidget* parent, const char* name, IconBox box);

/// Whether the row of @p mail shows an attachment it cannot name yet: the mail names no file
/// and is "multipart/mixed", and its parts are not all known. A mail of the local store or
/// read from a file has all its parts at hand: without a file it has no attachment, however
/// its frame is made (an imported PST mail is always "multipart/mixed").
bool hasUnnamedAttachment(const Kestrune::Mail::EMail& mail);
/// Whether the row of @p mail shows the attachment indicator: it names a file or has an
/// attachment it cannot name yet.
bool showsAttachment(const Kestrune::Mail::EMail& mail);

/// Shows @p label with the row's form of @p icon when @p on; hides it otherwise.
void showIndicator(QLabel* label, bool on, const RowIcon& icon, bool selected);

/// The left column of a row: a frame with the unread dot on top; the caller adds its
/// indicator labels and then a stretch.
struct IndicatorColumn
{
    QFrame* frame = nullptr;
    QVBoxLayout* layout = nullptr;
    QFontIconLabel* unread = nullptr;
};
IndicatorColumn indicatorColumn(QWidget* form, const char* frameName, const char* layoutName);

/// One line of a row: a frame with a horizontal layout that starts with an elided text
/// taking the free width; the caller adds the rest of the line.
struct TextLine
{
    QFrame* frame = nullptr;
    QHBoxLayout* layout = nullptr;
    ElidedLabel* text = nullptr;
};
TextLine textLine(QWidget* parent, const char* frameName, const char* layoutName, const char* textName, int spacing);

/// The style sheet of the form of class @p formClass: the accent colour behind a selected
/// row, and the line below every row.
QString formStyleSheet(const char* formClass, bool selected);

/// The texts every row shows the same way.
struct RowTexts
{
    ElidedLabel* sender = nullptr;
    ElidedLabel* subject = nullptr;
    QFontIconLabel* unread = nullptr;
    QLabel* date = nullptr;
};
/// Fills @p texts for @p mail: the sender (or, with @p showSender false, the recipients)
/// and the subject, each with its placeholder when empty, the unread dot and the date.
void showTexts(
    const RowTexts& texts, const QSharedPointer<Kestrune::Mail::EMail>& mail, bool selected, bool showSender);

enum class TagLook { Strip, Dots };
/// The tags of @p mail that name configured tags, painted on the row's background as a
/// strip of named chips or as small dots; null when there is none.
QPixmap tagPixmap(const QSharedPointer<Kestrune::Mail::EMail>& mail, bool selected, TagLook look);

} // namespace MailRowParts
