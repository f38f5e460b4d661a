/*
 * Copies the current theme's colours into fields at construction, matching theme names to fields
 * through a table, and gives scripts helpers that vary a colour's alpha or flatten one colour onto
 * another. The helpers read none of the stored colours: they work on their arguments alone, and so
 * act the same without a theme manager.
 */
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Qml/FeedTheme.h"

#include "Utils/Gui/ThemeManager.h"

#include <QVariantMap>

#include <cmath>

FeedTheme::FeedTheme(const ThemeManager* themes, QObject* parent)
    : QObject(parent)
{
    if (!themes) {
        return;
    }
    // The theme file's names of the colours.
    static const struct
    {
        const char* name;
        // A pointer to member, so that one loop can fill the fields of the object being built; a
        // further colour needs a row here besides its field and property.
        QColor FeedTheme::*colour;
    } Colours[] = {
        { "bg-dark", &FeedTheme::m_backgroundDark },
        { "bg-medium", &FeedTheme::m_backgroundMedium },
        { "bg-light", &FeedTheme::m_backgroundLight },
        { "txt-main", &FeedTheme::m_textMain },
        { "txt-main-50", &FeedTheme::m_textMain50 },
        { "txt-main-30", &FeedTheme::m_textMain30 },
        { "fg-line", &FeedTheme::m_foregroundLine },
        { "fg-line-2", &FeedTheme::m_foregroundLine2 },
        { "txt-alt", &FeedTheme::m_textAlt },
        { "txt-alt-secondary", &FeedTheme::m_textAltSecondary },
        { "txt-alt-tretiary", &FeedTheme::m_textAltTretiary },
        { "txt-alt-20", &FeedTheme::m_textAlt20 },
        { "txt-alt-10", &FeedTheme::m_textAlt10 },
        { "fg-selected", &FeedTheme::m_foregroundSelected },
        { "fg-selected-75", &FeedTheme::m_foregroundSelected75 },
        { "fg-selected-50", &FeedTheme::m_foregroundSelected50 },
        { "fg-selected-30", &FeedTheme::m_foregroundSelected30 },
        { "fg-selected-20", &FeedTheme::m_foregroundSelected20 },
        { "fg-selected-10", &FeedTheme::m_foregroundSelected10 },
        { "accent", &FeedTheme::m_accent },
        { "accent-50", &FeedTheme::m_accent50 },
        { "accent-30", &FeedTheme::m_accent30 },
        { "accent-20", &FeedTheme::m_accent20 },
        { "accent-10", &FeedTheme::m_accent10 },
        { "accent-05", &FeedTheme::m_accent05 },
        { "link", &FeedTheme::m_link },
        { "link-85", &FeedTheme::m_link85 },
        { "error-l2", &FeedTheme::m_errorL2 },
        { "error", &FeedTheme::m_error },
        { "warning-10", &FeedTheme::m_warning10 },
        { "warning", &FeedTheme::m_warning },
        { "bg-call", &FeedTheme::m_bgCall },
        { "bg-fill", &FeedTheme::m_bgFill },
    };
    const QVariantMap colours = themes->colorsOf(themes->currentTheme());
    for (const auto& colour : Colours) {
        const auto found = colours.constFind(QLatin1String(colour.name));
        if (found != colours.cend()) {
            this->*colour.colour = found->value<QColor>();
        }
    }
}

QString FeedTheme::addOpacity(const QString& hexColour, const QVariant& opacity) const
{
    bool isNumber = false;
    const double value = opacity.toDouble(&isNumber);
    // The default argument is an invalid QVariant and ends here, while text such as "0.5" converts
    // and passes.
    if (!opacity.isValid() || !isNumber || value < 0 || value > 1) {
        return hexColour;
    }
    QString hex = hexColour;
    hex.remove(QLatin1Char('#'));
    // Qt reads eight digits as #AARRGGBB, so the alpha goes in front: "#336699" at 0.5 gives
    // round(127.5) = 128, hex 80, hence "#80336699". The zero padding keeps small alphas two
    // digits wide (5 becomes "05").
    return QLatin1Char('#') + QStringLiteral("%1").arg(int(std::round(value * 255)), 2, 16, QLatin1Char('0')) + hex;
}

QColor FeedTheme::addOpacityColor(const QColor& colour, double opacity) const
{
    if (opacity < 0 || opacity > 1) {
        return colour;
    }
    QColor made = colour;
    // Snapped to the same 255 steps as in addOpacity, so that both yield one alpha for one
    // opacity: 0.5 becomes 128/255.
    made.setAlphaF(std::round(opacity * 255) / 255);
    return made;
}

QColor FeedTheme::colorAplha(const QColor& colour, double alpha) const
{
    QColor made = colour;
    made.setAlphaF(alpha);
    return made;
}

QColor FeedTheme::withoutOpacity(const QColor& c1, const QColor& c2) const
{
    const double a = c1.alphaF();
    // The alpha of c2 plays no part. Black at alpha 0.25 over white gives about 0.75 · 1 + 0.25 ·
    // 0 = 0.75 in each channel.
    return QColor::fromRgbF((1 - a) * c2.redF() + a * c1.redF(), (1 - a) * c2.greenF() + a * c1.greenF(),
        (1 - a) * c2.blueF() + a * c1.blueF(), 1);
}
