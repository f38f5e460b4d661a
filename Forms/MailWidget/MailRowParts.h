#pragma once

#include "Utils/ColorName.h"

#include <QtCore/QSharedPointer>
#include <QtGui/QPixmap>

namespace Kestrune::Mail {
class EMail;
}
class ElidedLabel;
class QColor;
class QFontIconLabel;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSize;
class QStyleOptionViewItem;
class QVBoxLayout;
class QWidget;

/// The pieces that the hidden row forms of the message list ("Columns" and "Compact")
/// build and fill the same way: indicator icons, the unread column, the lines of text,
/// the row's background and its tags. Every text from the message is shown as plain text.
namespace MailRowParts {

/// The height of @p lines lines of the rows' text ("Open Sans") at @p pixelSize pixels.
int textHeight(int pixelSize, int lines);
/// The height of one line of a row's sender or subject: the text, or the 16 pixels of
/// its icons when they are taller.
int textLineHeight();
/// The height of a row's indicator column holding @p icons icons under each other.
int indicatorColumnHeight(int icons);
/// The height of a compact row between the form's margins of 4 pixels: its two lines
/// (the second holds the 18 pixels high tag dots), or the unread dot over the importance
/// icon when they are taller.
int compactRowHeight();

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

/// The icons of the flags that both rows show: favourite and invitation at @p markSize,
/// replied, forwarded and importance at @p flagSize.
struct FlagIcons
{
    RowIcon favorite;
    RowIcon replied;
    RowIcon forwarded;
    RowIcon calendar;
    RowIcon important;
};
FlagIcons flagIcons(const QSize& markSize, const QSize& flagSize);

/// The labels of a row that show those flags.
struct FlagLabels
{
    QLabel* favorite = nullptr;
    QLabel* replied = nullptr;
    QLabel* forwarded = nullptr;
    QLabel* important = nullptr;
    QLabel* calendar = nullptr;
};
/// Shows each label of @p labels with its icon when @p mail has its flag, hides it otherwise.
void showFlags(const FlagLabels& labels, const FlagIcons& icons, const Kestrune::Mail::EMail& mail, bool selected);

/// How an indicator label takes its room: Fixed keeps 14 pixels of width even when
/// hidden icons leave it empty; AtMost shrinks with its icon.
enum class IconBox { Fixed, AtMost };

/// A centred label for one indicator icon, at most 14 by 14 pixels.
QLabel* indicatorLabel(QWidget* parent, const char* name, IconBox box);

/// Shows @p label with the row's form of @p icon when @p on; hides it otherwise.
void showIndicator(QLabel* label, bool on, const RowIcon& icon, bool selected);

/// Gives @p form its fixed row @p height (at least @p minimumWidth wide) and its grid,
/// named @p gridName: the indicator column beside the texts, margins 8, 4, 8, 4.
QGridLayout* rowGrid(QWidget* form, const char* gridName, int minimumWidth, int height);

/// The frame of a row's texts ("frameUser") with its vertical layout, named @p layoutName.
struct UserFrame
{
    QFrame* frame = nullptr;
    QVBoxLayout* layout = nullptr;
};
UserFrame userFrame(QWidget* form, const char* layoutName, int spacing);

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

/// The date label at the end of a row's first line.
QLabel* dateLabel(QWidget* parent);

/// Starts filling @p form, of class @p formClass, for the row of @p option: gives it the
/// row's background and line and lays it out at the row's size. Returns whether the row
/// is selected.
bool beginRow(QWidget* form, const char* formClass, const QStyleOptionViewItem& option);

/// Paints the background and line that the style sheet gives @p form (the forms' paint event).
void paintForm(QWidget* form);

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
