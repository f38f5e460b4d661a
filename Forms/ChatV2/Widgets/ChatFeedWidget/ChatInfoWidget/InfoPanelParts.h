#pragma once

// Pieces the information panel's pages share: the width of their centred column, their
// scroll arrangement, the look of their action buttons and of their "Show More" buttons, and
// the placeholder line of their lists.

#include <LibFontAwesome/Glyph.h>

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <functional>

namespace ChatV2 {
struct Attachment;
}

class QByteArray;
class QAbstractButton;
class QFontIconButton;
class QStackedWidget;
class UnderlinedButton;
class QFrame;
class QScrollArea;
class QWidget;

namespace InfoPanelParts {

/// The column's share of a panel @p width wide: 0.75 from 1600 on, 0.85 above 860, 0.95
/// above 532, else all of it.
float widthFactor(int width);

/// The column's width for a panel @p width wide whose layout has @p margins pixels of
/// left and right margin together (truncated).
int columnWidth(int width, int margins);

/// The vertical bar of @p area is moved onto @p panel (shown only while there is something to
/// scroll), wheel events anywhere on the panel scroll the area, and @p nearEnd runs whenever
/// the bar stands at 85 % of its range or further.
void arrangeScrolling(QWidget* panel, QScrollArea* area, std::function<void()> nearEnd);

/// @p area and its content widget show what lies behind them. Best called while the content
/// widget is still empty: every widget already in it takes its style again.
void makeTransparent(QScrollArea* area);

/// An action button under the panel's title: its glyph, the shared object name, "accent"
/// when hovered or pressed, the solid glyph while pressed.
void styleActionButton(QFontIconButton* button, LibFontAwesome::Glyph glyph);

/// The accent "Show More" button with its chevron after the text.
void styleShowMoreButton(QFontIconButton* button, const QString& text);

/// The section buttons over a page stack: "txt-main" when checked, "txt-alt-secondary" when
/// not; each button shows its page.
void wireSections(QStackedWidget* stack, const QList<QPair<UnderlinedButton*, QWidget*>>& sections);

/// Draws the style sheet's background of @p widget (its paintEvent).
void paintBackground(QWidget* widget);

/// A frame 52 px high holding @p text centred in "txt-alt", "Open Sans" 14 px.
QFrame* createPlaceholder(const QString& text, QWidget* parent);

/// Where a downloaded attachment is kept: a folder of its own, named after the attachment's
/// id, in the program's private temporary folder, and the attachment's name made safe.
QString attachmentPath(const ChatV2::Attachment& attachment);

/// Writes @p bytes to @p path whole or not at all; false when the file could not be written.
bool writeWhole(const QString& path, const QByteArray& bytes);

/// Whether @p path would run as a program when handed to the desktop.
bool isProgramFile(const QString& path);

} // namespace InfoPanelParts
