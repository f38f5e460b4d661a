/*
 * Shows a picture in a graphics view above two buttons and reports the outcome by signal. Each
 * resize works out the size at which the picture fits and sets it as the scene rectangle; the
 * scene answers that change by scaling the picture and placing the mask. Accepting asks the scene
 * for the crop at the moment of the click, while cancelling only emits its signal.
 */
#include "Forms/ChatV2/Widgets/CreateChatWidget/ImageCropWidget.h"

#include "Forms/ChatV2/Widgets/CreateChatWidget/ImageCropScene.h"
#include "Forms/UtilityClasses/AppButton.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

// Builds the page's widget tree and keeps plain pointers into it. The widgets belong to the page
// through Qt's parent links, so deleting this object frees none of them.
class Ui_ImageCropWidget
{
public:
    QVBoxLayout* verticalLayout;
    QGraphicsView* graphicsView;
    QFrame* frameControls;
    QHBoxLayout* horizontalLayout;
    MainOnDarkButton* btnCancel;
    PrimaryButton* btnAccept;

    void setupUi(QWidget* page)
    {
        page->setObjectName(QStringLiteral("ImageCropWidget"));
        page->resize(806, 791);
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        verticalLayout = new QVBoxLayout(page);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        graphicsView = new QGraphicsView(page);
        graphicsView->setObjectName(QStringLiteral("graphicsView"));
        verticalLayout->addWidget(graphicsView);
        frameControls = new QFrame(page);
        frameControls->setObjectName(QStringLiteral("frameControls"));
        horizontalLayout = new QHBoxLayout(frameControls);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(20);
        horizontalLayout->setContentsMargins(0, 20, 0, 20);
        // Together with the equal spacer after the buttons, this keeps them centred at any width.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnCancel = new MainOnDarkButton(frameControls);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setMinimumHeight(28);
        btnCancel->setText(ImageCropWidget::tr("Cancel"));
        horizontalLayout->addWidget(btnCancel);
        btnAccept = new PrimaryButton(frameControls);
        btnAccept->setObjectName(QStringLiteral("btnAccept"));
        btnAccept->setMinimumHeight(28);
        btnAccept->setText(ImageCropWidget::tr("Accept"));
        horizontalLayout->addWidget(btnAccept);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout->addWidget(frameControls);
    }
};

ImageCropWidget::ImageCropWidget(const QPixmap& pixmap, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ImageCropWidget)
    , m_scene(new ImageCropScene(pixmap, this))
    , m_source(pixmap)
{
    ui->setupUi(this);
    QGraphicsView* view = ui->graphicsView;
    view->setScene(m_scene);
    view->setMouseTracking(true);
    view->setContentsMargins(0, 0, 0, 0);
    view->viewport()->setContentsMargins(0, 0, 0, 0);
    view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWidth(0);
    // The scene is fitted to the view in resizeEvent, so scroll bars would only take room from the
    // picture.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setBackgroundBrush(QColor(QStringLiteral("#4D4D4D")));
    connect(ui->btnAccept, &QToolButton::clicked, this, [this]() { Q_EMIT pixmapCropped(m_scene->cropped()); });
    connect(ui->btnCancel, &QToolButton::clicked, this, &ImageCropWidget::canceled);
}

ImageCropWidget::~ImageCropWidget()
{
    delete ui;
}

// The source's size in logical units: 1600 pixels at a device pixel ratio of 2 count as 800.
// Layout and scene rectangle are computed in these units.
QSize ImageCropWidget::naturalSize() const
{
    const qreal ratio = m_source.devicePixelRatio();
    return { int(std::lround(m_source.width() / ratio)), int(std::lround(m_source.height() / ratio)) };
}

QSize ImageCropWidget::sizeHint() const
{
    const QSize natural = naturalSize();
    const QSize controls = ui->frameControls->sizeHint();
    return { std::max(natural.width(), controls.width()), natural.height() + controls.height() };
}

void ImageCropWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize natural = naturalSize();
    // The controls keep their hinted height (the view takes the rest), also before the first layout.
    const QSize available(width(), height() - ui->frameControls->sizeHint().height());
    QSize shown = natural;
    // Only a picture too large in some direction is scaled: 1600 × 1200 in a room of 800 × 700
    // becomes 800 × 600, while 300 × 200 stays as it is.
    if (natural.width() > available.width() || natural.height() > available.height()) {
        shown = natural.scaled(available, Qt::KeepAspectRatio);
    }
    // A page lower than its controls leaves no room, and a null picture has no size; the scene
    // then keeps its last rectangle.
    if (shown.isEmpty()) {
        return;
    }
    // The scene's sceneRectChanged signal, sent only when the rectangle differs, triggers the
    // rescaling of picture and mask.
    m_scene->setSceneRect(0, 0, shown.width(), shown.height());
}
