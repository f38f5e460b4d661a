#pragma once

#include <QtGui/QFont>

namespace LibUi {

// A QFont with chainable setters:
//   painter.setFont(LibUi::Font().setPixelSize(13).setWeight(QFont::Medium));
class Font : public QFont
{
public:
    // The application's current default font.
    Font();
    explicit Font(const QFont& font);

    Font& setPixelSize(int pixelSize);
    Font& setWeight(QFont::Weight weight);
};

} // namespace LibUi
