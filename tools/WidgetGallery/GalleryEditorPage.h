#pragma once

#include <QtCore/QString>

/// The composer's rich-text editor with a sample body. With a @p folder it saves
/// "<theme>-editor.png" (the editor), "<theme>-editor-colours.png" (with the text
/// colour menu open) and "<theme>-editor-table.png" (with the table menu open) and
/// returns 0, or 1 when a picture cannot be written; without one it runs the event loop.
int ShowGalleryEditorPage(const QString& folder, const QString& theme);
