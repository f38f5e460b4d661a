/*
 * Extends QFont with a default taken from the application font and with setters that return the
 * object for chaining.
 */
#include "LibUi/Font.h"

#include <QtWidgets/QApplication>

namespace LibUi {

Font::Font()
    : QFont(QApplication::font())
{
}

Font::Font(const QFont& font)
    : QFont(font)
{
}

Font& Font::setPixelSize(int pixelSize)
{
    QFont::setPixelSize(pixelSize);
    return *this;
}

Font& Font::setWeight(QFont::Weight weight)
{
    QFont::setWeight(weight);
    return *this;
}

} // namespace LibUi
