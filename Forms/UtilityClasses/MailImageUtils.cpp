/*
 * Paints the drag picture from an SVG resource. The SVG is read as text, applyThemeColors()
 * replaces its colour variables, and QSvgRenderer draws the result into a pixmap counted in device
 * pixels. For several mails a count badge is painted on top, and the pixmap gets its device pixel
 * ratio last.
 */
#include "Forms/UtilityClasses/MailImageUtils.h"

#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ColorScheme.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

static void initUtilityClassesViewsResources()
{
    // The initialiser of a local static runs once, so repeated calls register the resources a
    // single time.
    static const bool done = [] {
        Q_INIT_RESOURCE(UtilityClassesViews);
        return true;
    }();
    Q_UNUSED(done);
}

QString MailImageUtils::applyThemeColors(const QString& svg)
{
    // One attribute value per match: "[^)]*" stops at the value's closing
    // parenthesis, so several attributes on one line are each replaced.
    static const QRegularExpression pattern(QStringLiteral(R"re((fill|stroke)="var\(--([^)"]*)\)")re"));
    QString text = svg;
    // Matches are taken from the unchanged svg while text is edited, so replacements cannot
    // disturb the iteration.
    QRegularExpressionMatchIterator matches = pattern.globalMatch(svg);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QString attribute = match.captured(1);
        const QColor color = ThemeManager::instance()->color(ColorScheme::textToEnum(match.captured(2)));
        // An opaque #3366cc turns a fill into fill="#3366cc" fill-opacity="1"; the opacity is
        // written separately because name() leaves out alpha. The call replaces all equal
        // occurrences, so a later match of the same text finds nothing left to change.
        text.replace(match.captured(0),
            QStringLiteral(R"(%1="%2" %1-opacity="%3")")
                .arg(attribute, color.name(), QString::number(color.alphaF(), 'g', 6)));
    }
    return text;
}

QPixmap MailImageUtils::createDragEmailImage(int count)
{
    initUtilityClassesViewsResources();
    const bool several = count > 1;
    const QString resource = several ? QStringLiteral(":/Resources/Images/btn-dnd-multiple.svg")
                                     : QStringLiteral(":/Resources/Images/btn-dnd-single.svg");
    QSvgRenderer renderer(applyThemeColors(AppUtils::FileSystem::textFileContent(resource)).toUtf8());
    const QSize d = renderer.defaultSize();

    const QString countText = count >= 100 ? QStringLiteral("99+") : QString::number(count);
    // This is half the badge's width and grows with the text: "7" gives 8, "12" gives 11 and "99+"
    // gives 14. The badge rectangle starts at 27 - h and is 2 * h wide, so its middle stays at x =
    // 27; for "12" it runs from 16 to 38.
    const int h = countText.size() * 3 + 5;
    const QSize logical = several ? QSize(d.width() + h, d.height() + 8) : d;
    const qreal r = AppUtils::Image::devicePixelRatio();

    QPixmap pixmap(qRound(logical.width() * r), qRound(logical.height() * r));
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (!several) {
        painter.fillRect(pixmap.rect(), ThemeManager::instance()->color(ColorName::BgMedium));
        renderer.render(&painter, QRectF(pixmap.rect()));
    } else {
        // The envelopes start 8 logical pixels down, in the extra height added above, so the badge
        // can stick out over their top edge.
        renderer.render(&painter, QRectF(0, qRound(8 * r), qRound(d.width() * r), qRound(d.height() * r)));
        const QRect badge(27 - h, 0, 2 * h, 16);
        painter.setPen(Qt::transparent);
        painter.setBrush(Qt::red);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawRoundedRect(badge, 8, 8);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::white);
        QFont font(QStringLiteral("Open Sans"));
        font.setPixelSize(10);
        painter.setFont(font);
        painter.drawText(badge, Qt::AlignCenter, countText);
    }
    painter.end();
    // Set after painting, because the coordinates above are already multiplied by r; a painter on
    // a pixmap with the ratio set would scale them a second time.
    pixmap.setDevicePixelRatio(r);
    return pixmap;
}
