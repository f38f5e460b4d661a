/*
 * Holds a picture label, an error label and a progress indicator, and switches between them. The
 * constructor hides both labels, which leaves the indicator as the starting state. setImage() just
 * stores the picture; showImage() scales and shows it, and showError() swaps in the error text.
 */
#include "Forms/UtilityClasses/ImagePage.h"

#include "Forms/UtilityClasses/DotProgress.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibCore/DeviceIndependentSize.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

ImagePage::ImagePage(QWidget* parent)
    : QWidget(parent)
    , m_imageLabel(new QLabel(this))
    , m_errorLabel(new QLabel(this))
    , m_loading(new DotProgressCircular(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_imageLabel->setContentsMargins(0, 0, 0, 0);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->hide();
    layout->addWidget(m_imageLabel, 0, Qt::AlignCenter);

    m_errorLabel->setObjectName(QStringLiteral("lblError"));
    m_errorLabel->setText(tr("Failed to display an image"));
    m_errorLabel->hide();
    layout->addWidget(m_errorLabel, 0, Qt::AlignCenter);

    ThemeManager* theme = ThemeManager::instance();
    m_loading->setActiveColor(theme->color(ColorName::FgSelected));
    m_loading->setInactiveColor(theme->color(ColorName::FgSelected50));
    m_loading->setMaximumValue(8);
    m_loading->setRadius(24);
    m_loading->setDiameter(8);
    m_loading->setFixedSize(56, 56);
    layout->addWidget(m_loading, 0, Qt::AlignCenter);
}

QWidget* ImagePage::loadingIndicator() const
{
    return m_loading;
}

void ImagePage::setImage(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
}

void ImagePage::showImage()
{
    // Scaling starts from the stored picture and uses the page's size at this moment, so the page
    // needs its geometry before the call.
    const QPixmap fitted = PixmapManipulation::ScaleDownTo(m_pixmap, size());
    const QSize pictureSize = LibCore::DeviceIndependentSize(fitted);
    // Centres the picture by halving the free space: a picture 600 wide on a page 800 wide gets dx
    // = 100. If it fills the page or exceeds it, the offset is 0, never negative.
    const int dx = width() - pictureSize.width() > 1 ? (width() - pictureSize.width()) / 2 : 0;
    const int dy = height() - pictureSize.height() > 1 ? (height() - pictureSize.height()) / 2 : 0;
    m_imageLabel->setPixmap(fitted);
    m_imageLabel->setGeometry(QRect(QPoint(dx, dy), pictureSize));
    m_imageLabel->show();
    m_errorLabel->hide();
    m_loading->hide();
}

void ImagePage::showError()
{
    // The stored picture is left alone, so pixmap() still returns it after an error.
    m_imageLabel->hide();
    m_errorLabel->show();
    m_loading->hide();
}
