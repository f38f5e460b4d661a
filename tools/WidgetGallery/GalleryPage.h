#pragma once

#include <QtCore/QSize>
#include <QtCore/QString>

class QWidget;

/// A titled card for one group of widgets on a gallery page: @p content under its title on
/// the theme's medium background.
QWidget* MakeGalleryCard(QWidget* parent, const QString& title, QWidget* content);

/// Shows @p page at @p size. With a @p folder it lets the page settle, with the pointer away
/// from it (an auto-raised button under the pointer would be drawn hovered), saves
/// "<theme>-<name>.png" there and returns 0, or 1 when the picture cannot be written;
/// without one it runs the event loop.
int ShowGalleryPage(QWidget& page, QSize size, const QString& folder, const QString& theme, const QString& name);

/// Saves @p page into @p folder as @p name, with @p popup (when given) drawn over it where it
/// stands; prints the path. False when the picture cannot be written.
bool SaveGalleryPicture(QWidget& page, QWidget* popup, const QString& folder, const QString& name);
