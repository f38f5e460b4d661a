#pragma once

#include <QtCore/QString>
#include <QtGui/QPixmap>

/// The picture that follows the pointer while mails are dragged.
class MailImageUtils
{
public:
    /// One envelope for one mail (also for 0 or less), two stacked envelopes with
    /// a red badge holding the count ("99+" from 100 on) for several; the
    /// envelopes take the current theme's colours. At the application's device
    /// pixel ratio; the badge is measured in pixmap pixels.
    static QPixmap createDragEmailImage(int count);

    /// Puts theme colours into an SVG text: every fill="var(--key)" or
    /// stroke="var(--key)" becomes the colour's #rrggbb value plus a matching
    /// "-opacity" attribute. Each match covers one attribute value only.
    static QString applyThemeColors(const QString& svg);
};
