/*
 * Offers the shareable applications or screens as live thumbnails and reports the one picked
 * together with a quality and a cursor choice. A timer and clicks on the two tabs run
 * onRefreshTimeout, which compares a fresh listing with the tiles on show, drops what has gone,
 * adds what is new and lays the grid out again. m_sources, m_devices and m_thumbnails are parallel
 * lists: one index means the same source in all three, so they must grow and shrink together. A
 * click on a tile sets m_selection, which enables Begin, and Begin emits screenSelected.
 * Destroying the widget before that emits cancelClicked.
 */
#include "Conference/Widgets/ScreenShareSelector.h"

#include "AV/Camera/IVideoCaptureDevice.h"
#include "AV/Display/FrameDisplayerV2.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/ToolBarButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/Checkbox.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A QWidget subclass does not draw the background and border of its style sheet by itself. Its
// paintEvent has to ask the style for PE_Widget, or those rules have no visible effect.
void paintStyledBackground(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

/// The quality box, as wide as its longest option needs. Under the application's style sheet a
/// box draws its text a few pixels into it and keeps about 22 px at its right for the arrow,
/// but sizes itself for less, which cut the last letters of "For images" (and of its German
/// and Russian texts).
class QualityBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    // Widens the hint but does not narrow it, and leaves the height alone. With a longest text of
    // 70 px the width is at least 70 + 34 = 104: a base hint of 90 becomes 104, while one of 120
    // stays. The loop measures each item, so the box does not change size with the current choice.
    QSize sizeHint() const override
    {
        QSize hint = QComboBox::sizeHint();
        int longest = 0;
        for (int i = 0; i < count(); ++i) {
            longest = qMax(longest, fontMetrics().horizontalAdvance(itemText(i)));
        }
        hint.setWidth(qMax(hint.width(), longest + Chrome));
        return hint;
    }
    // Equal to the size hint, so that a tight layout does not squeeze the box and cut the text
    // again.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    /// The text's inset, the arrow's room and a few pixels of air after the text.
    static constexpr int Chrome = 34;
};

} // namespace

// Identity covers the title as well as the id and type. A window that changes its title therefore
// counts as a new source: at the next refresh its old tile goes, a new one is added, and a
// selection of it is cleared.
bool sameSource(const ScreenInfo& a, const ScreenInfo& b)
{
    return a.id == b.id && a.title == b.title && a.type == b.type;
}

// Both conditions must hold: a real id with an Unknown type is refused just like id -1. Begin is
// enabled, and a choice is reported, on this test alone.
bool isValidSource(const ScreenInfo& info)
{
    return info.id != -1 && info.type != SharingSourceType::Unknown;
}

DisplayerWithCaption::DisplayerWithCaption(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DisplayerWithCaption"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frDisplayer"));
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    frameLayout->setSpacing(0);
    // The 3 px keep the displayer off the frame's edge, so the frame that carries the "selected"
    // property stays visible around the picture.
    frameLayout->setContentsMargins(3, 3, 3, 3);
    m_displayer = new AV::FrameDisplayerV2(m_frame);
    m_displayer->setObjectName(QStringLiteral("displayer"));
    m_displayer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    frameLayout->addWidget(m_displayer);
    layout->addWidget(m_frame);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    // Captions are window titles set by other programs; plain text keeps any markup in them from
    // being interpreted.
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setMinimumHeight(22);
    m_caption->setMaximumHeight(19);
    layout->addWidget(m_caption);

    m_displayer->setAspectRatioMode(Qt::KeepAspectRatio);
    // Sets the property once at the start, so style sheet rules on "selected" have a defined value
    // before the first selection.
    setSelectionStatus(false);
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(12);
    font.setWeight(63);
    m_caption->setFont(font);
}

// The text is shortened to the width the widget has at this moment and is not recomputed on
// resize, so the size must be set first. The tooltip keeps the full text for captions that were
// cut.
void DisplayerWithCaption::setCaption(const QString& text)
{
    m_caption->setToolTip(text);
    m_caption->setText(m_caption->fontMetrics().elidedText(text, Qt::ElideRight, width()));
}

void DisplayerWithCaption::setSelectionStatus(bool selected)
{
    m_frame->setProperty("selected", selected);
    // Qt does not re-evaluate style sheet rules when a dynamic property changes. Unpolishing and
    // polishing again makes the new value show.
    m_frame->style()->unpolish(m_frame);
    m_frame->style()->polish(m_frame);
}

void DisplayerWithCaption::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the tile does not count, so a press can be taken back by dragging away.
    // The base class handler still runs after the signal, so a slot on clicked must not delete the
    // tile directly.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        Q_EMIT clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void DisplayerWithCaption::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

ScreenShareSelector::ScreenShareSelector(QWidget* parent)
    : QWidget(parent)
{
    // Queued connections look argument types up by the name written in the signature, so each
    // spelling in use needs its own registration, even for the same type.
    qRegisterMetaType<ScreenInfo>("ScreenInfo");
    qRegisterMetaType<SharingQuality>("SharingQualityType::Value");
    qRegisterMetaType<CursorCapture>("CursorCaptureType::Value");
    // The signal's own spelling of the two types, for queued connections and spies.
    qRegisterMetaType<SharingQuality>("SharingQuality");
    qRegisterMetaType<CursorCapture>("CursorCapture");
    setObjectName(QStringLiteral("ScreenShareSelector"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(448, 565);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout_5"));
    header->setSpacing(0);
    header->setContentsMargins(24, 16, 16, 0);
    m_title = new QLabel(tr("Share screen"), this);
    m_title->setObjectName(QStringLiteral("lblSharing"));
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->addWidget(m_title);
    header->addStretch();
    m_close = new ToolBarButton(this);
    m_close->setObjectName(QStringLiteral("tbClose"));
    m_close->setFixedSize(24, 24);
    m_close->setIconSize(QSize(24, 24));
    m_close->setIcon(static_cast<LibFontAwesome::Glyph>(0xF00D));
    header->addWidget(m_close);
    layout->addLayout(header);

    auto* tabs = new QFrame(this);
    tabs->setObjectName(QStringLiteral("frButtons"));
    auto* tabsLayout = new QHBoxLayout(tabs);
    tabsLayout->setObjectName(QStringLiteral("horizontalLayout"));
    tabsLayout->setSpacing(16);
    tabsLayout->setContentsMargins(24, 16, 24, 0);
    m_apps = new UnderlinedButton(tabs);
    m_apps->setObjectName(QStringLiteral("tbApps"));
    m_apps->setText(tr("Apps"));
    m_apps->setCheckable(true);
    m_apps->setChecked(true);
    m_screens = new UnderlinedButton(tabs);
    m_screens->setObjectName(QStringLiteral("tbScreens"));
    m_screens->setText(tr("Screens"));
    m_screens->setCheckable(true);
    auto* group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("buttonGroup"));
    // Exclusive buttons mean that exactly one tab is checked, which lets currentDeviceInfoList
    // test m_screens alone.
    group->setExclusive(true);
    group->addButton(m_apps);
    group->addButton(m_screens);
    tabsLayout->addWidget(m_apps);
    tabsLayout->addWidget(m_screens);
    tabsLayout->addStretch();
    layout->addWidget(tabs);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the contents follow the viewport's width and grow in height as rows are added.
    scroll->setWidgetResizable(true);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    contentsLayout->setSpacing(0);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setObjectName(QStringLiteral("loScreens"));
    m_grid->setSpacing(12);
    // Two tiles of 176 px, the 12 px gap and both side margins make 24 + 176 + 12 + 176 + 24 = 412
    // px. The window is 448 px wide, which leaves 36 px for the vertical scroll bar; wider tiles
    // would be cut, as horizontal scrolling is off.
    m_grid->setContentsMargins(24, 16, 24, 16);
    contentsLayout->addLayout(m_grid);
    // Takes up the spare height, so a few tiles stay at the top instead of spreading out.
    contentsLayout->addStretch();
    scroll->setWidget(contents);
    layout->addWidget(scroll);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("frBottom"));
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    bottomLayout->setSpacing(8);
    bottomLayout->setContentsMargins(24, 12, 16, 16);
    auto* qualityRow = new QHBoxLayout;
    qualityRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    qualityRow->setSpacing(12);
    auto* qualityLabel = new QLabel(tr("Video quality"), bottom);
    qualityLabel->setObjectName(QStringLiteral("lblQuality"));
    qualityRow->addWidget(qualityLabel);
    m_quality = new QualityBox(bottom);
    m_quality->setObjectName(QStringLiteral("cbQuality"));
    qualityRow->addWidget(m_quality);
    qualityRow->addStretch();
    bottomLayout->addLayout(qualityRow);
    m_cursor = new LibUi::Checkbox(bottom);
    m_cursor->setObjectName(QStringLiteral("cbCursor"));
    m_cursor->setText(tr("Show my cursor"));
    bottomLayout->addWidget(m_cursor);
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addStretch();
    m_cancel = new MainButton(bottom);
    m_cancel->setObjectName(QStringLiteral("tbCancel"));
    m_cancel->setFixedHeight(28);
    m_cancel->setText(tr("Cancel"));
    buttons->addWidget(m_cancel);
    m_begin = new PrimaryButton(bottom);
    m_begin->setObjectName(QStringLiteral("tbBegin"));
    m_begin->setFixedHeight(28);
    m_begin->setText(tr("Begin"));
    // Stays disabled until updateDisplayerSelection finds a valid selection.
    m_begin->setEnabled(false);
    buttons->addWidget(m_begin);
    bottomLayout->addLayout(buttons);
    layout->addWidget(bottom);

    Palette palette;
    const ThemeManager* theme = ThemeManager::instance();
    palette.addColor(0, 0, theme->color(ColorName::TxtMain));
    palette.addColor(1, 0, theme->color(ColorName::TxtAltSecondary));
    m_apps->setPalette(palette);
    m_screens->setPalette(palette);

    // The enum value travels as item data and is read back in onContinueClicked, so translating or
    // reordering the texts does not change what is reported.
    m_quality->addItem(tr("For images"), QVariant::fromValue(SharingQualityType::Smooth));
    m_quality->addItem(tr("For text"), QVariant::fromValue(SharingQualityType::Readable));
    m_quality->setCurrentIndex(0);

    connect(m_close, &QAbstractButton::clicked, this, &ScreenShareSelector::cancelClicked);
    connect(m_cancel, &QAbstractButton::clicked, this, &ScreenShareSelector::cancelClicked);
    connect(m_begin, &QAbstractButton::clicked, this, &ScreenShareSelector::onContinueClicked);
    // By the time clicked is emitted the checked state has already changed, so the refresh lists
    // the new tab at once rather than at the next tick.
    connect(m_screens, &QAbstractButton::clicked, this, &ScreenShareSelector::onRefreshTimeout);
    connect(m_apps, &QAbstractButton::clicked, this, &ScreenShareSelector::onRefreshTimeout);
    m_refresh = new QTimer(this);
    connect(m_refresh, &QTimer::timeout, this, &ScreenShareSelector::onRefreshTimeout);
    m_refresh->start(1000);
    // Fills the grid without waiting a second for the first tick. It has to come last, because the
    // refresh uses the tabs, the grid and the Begin button.
    onRefreshTimeout();
}

ScreenShareSelector::~ScreenShareSelector()
{
    m_refresh->stop();
    // With an empty listing no source counts as present, so each device is stopped and its tile is
    // scheduled for deletion.
    removeNonExistenDevices({});
    // Tells the owner that the widget went away without a confirmed choice. onContinueClicked sets
    // the flag, so a successful pick is not followed by a cancel.
    if (!m_begun) {
        Q_EMIT cancelClicked();
    }
}

QList<ScreenInfo> ScreenShareSelector::currentDeviceInfoList() const
{
    return AV::IVideoCaptureDevice::screenInfoList(
        m_screens->isChecked() ? SharingSourceType::Display : SharingSourceType::App);
}

// The order matters. The grid is emptied first because removals shift the indexes from which tile
// positions are computed. Removal may clear m_selection, so the highlight and the Begin button are
// updated last. Sources in both the old and the new listing keep their device and tile, so their
// previews run on undisturbed.
void ScreenShareSelector::onRefreshTimeout()
{
    const QList<ScreenInfo> current = currentDeviceInfoList();
    clearDisplayersLayout();
    removeNonExistenDevices(current);
    addNewDevices(current);
    placeDisplayers();
    updateDisplayerSelection();
}

void ScreenShareSelector::clearDisplayersLayout()
{
    // Taking index 0 each time works because the remaining items move up; takeAt returns null once
    // the grid is empty.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item; // the thumbnails are kept; only the layout's items go
    }
}

void ScreenShareSelector::removeNonExistenDevices(const QList<ScreenInfo>& current)
{
    // Walks backwards so that a removal does not shift entries still to be visited: after removing
    // index 1 of three, index 0 is next and has not moved.
    for (int i = m_sources.size() - 1; i >= 0; --i) {
        // A copy, not a reference: the entry is removed from the list below but still compared
        // with the selection afterwards.
        const ScreenInfo source = m_sources.at(i);
        const bool listed
            = std::any_of(current.cbegin(), current.cend(), [&](const ScreenInfo& s) { return sameSource(s, source); });
        if (listed) {
            continue;
        }
        // The entry is null when screenByInfo returned no device for this source. Stopping comes
        // before the tile is given up, because frames are delivered straight to that tile.
        if (m_devices.at(i)) {
            m_devices.at(i)->stop();
        }
        m_thumbnails.at(i)->deleteLater();
        m_sources.removeAt(i);
        m_devices.removeAt(i);
        m_thumbnails.removeAt(i);
        // Without this reset Begin would stay enabled for a source that no longer exists.
        if (sameSource(source, m_selection)) {
            m_selection = ScreenInfo();
        }
    }
}

void ScreenShareSelector::addNewDevices(const QList<ScreenInfo>& current)
{
    for (const ScreenInfo& source : current) {
        // m_sources grows inside the loop, so a source listed twice in the same refresh also gets
        // just one tile.
        const bool known = std::any_of(
            m_sources.cbegin(), m_sources.cend(), [&](const ScreenInfo& s) { return sameSource(s, source); });
        if (known) {
            continue;
        }
        // Created without a parent; adding it to the grid in placeDisplayers makes it a child of
        // the scroll contents.
        auto* thumbnail = new DisplayerWithCaption(nullptr);
        // Must come before setCaption, which shortens the title to the current width, here 176 px.
        thumbnail->setFixedSize(176, 128);
        thumbnail->displayer()->setBorderRadius(8);
        thumbnail->setCaption(source.title);
        const auto device = AV::IVideoCaptureDevice::screenByInfo(
            source, SharingQualityType::Preview, CursorCaptureType::No, nullptr);
        // A source without a device still gets a tile and can be selected; it merely shows no live
        // picture.
        if (device) {
            AV::FrameDisplayerV2* tile = thumbnail->displayer();
            // A direct connection runs displayFrame in the thread that emits the frame, without
            // queueing, so displayFrame must not assume it is in the window's thread.
            connect(device.data(), &AV::IVideoCaptureDevice::frameYuvReady, tile, &AV::FrameDisplayerV2::displayFrame,
                Qt::DirectConnection);
        }
        connect(thumbnail, &DisplayerWithCaption::clicked, this, &ScreenShareSelector::onDisplayerSelected);
        m_sources.append(source);
        m_devices.append(device);
        m_thumbnails.append(thumbnail);
        // Starts last, when the frames have a receiver and the entry is in all three lists, where
        // a later removal finds and stops it.
        if (device) {
            device->start();
        }
    }
}

void ScreenShareSelector::placeDisplayers()
{
    for (int i = 0; i < m_thumbnails.size(); ++i) {
        // Fills two columns row by row: index 3 goes to row 3 / 2 = 1, column 3 % 2 = 1. Tiles
        // behind a removed one therefore move forward at the next refresh.
        m_grid->addWidget(m_thumbnails.at(i), i / 2, i % 2);
    }
}

void ScreenShareSelector::updateDisplayerSelection()
{
    for (int i = 0; i < m_thumbnails.size(); ++i) {
        m_thumbnails.at(i)->setSelectionStatus(sameSource(m_sources.at(i), m_selection));
    }
    // Also disables the button again when a refresh has cleared the selection.
    m_begin->setEnabled(isValidSource(m_selection));
}

void ScreenShareSelector::onDisplayerSelected()
{
    // Finds the tile through sender(), so this works only as a slot of the tile's signal. Called
    // directly, the cast gives null and indexOf -1; a tile already taken off the list and awaiting
    // deletion gives -1 too. Both end in the early return.
    const int index = m_thumbnails.indexOf(qobject_cast<DisplayerWithCaption*>(sender()));
    if (index < 0) {
        return;
    }
    m_selection = m_sources.at(index);
    updateDisplayerSelection();
}

void ScreenShareSelector::onContinueClicked()
{
    if (!isValidSource(m_selection)) {
        return;
    }
    // Set before the signal, because a receiver may destroy this widget in response, and the
    // destructor would then report a cancel as well.
    m_begun = true;
    const CursorCapture cursor = m_cursor->isChecked() ? CursorCaptureType::Yes : CursorCaptureType::No;
    const QVariant data = m_quality->currentData();
    // Falls back to Smooth when the box has no current item or its data is not a quality value.
    const SharingQuality quality
        = data.canConvert<SharingQuality>() ? data.value<SharingQuality>() : SharingQualityType::Smooth;
    Q_EMIT screenSelected(m_selection, cursor, quality);
}

void ScreenShareSelector::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}
