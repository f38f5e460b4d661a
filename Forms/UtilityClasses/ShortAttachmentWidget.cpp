/*
 * Builds and drives a fixed-size transfer row whose button and menu are rebuilt for each state.
 * setErrorState() is the switch: the constructor, onException() and onRepeatedClicked() go through
 * it, and it resets the bar, swaps the icons, rewires the click and refills the menu. Progress
 * arrives through updateProgress() and touches the bar alone; onFinished() changes the icon and
 * menu. User actions leave as signals, so the row itself neither transfers, opens nor removes
 * anything. Mouse handling is separate from that state and shares with it just the menu and the
 * type glyph's colour.
 */
#include "Forms/UtilityClasses/ShortAttachmentWidget.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibUi/PopupMenu.h>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

namespace {

// Fixed in code, unlike the other button colours, which are asked from the theme.
const QColor ErrorColor(0xED, 0x26, 0x30);
constexpr auto ErrorGlyph = Glyph(0xF071);
constexpr auto RepeatGlyph = Glyph(0xF021);
constexpr auto CancelGlyph = Glyph(0xF00D);
constexpr auto UploadGlyph = Glyph(0xF176);
constexpr auto DownloadGlyph = Glyph(0xF175);
constexpr auto FinishedGlyph = Glyph(0xF107);

// Asked anew at each call and not cached, so an icon set later takes the colour the theme has by
// then.
QColor themeColor(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

} // namespace

// Creates the children and hands them to Qt's parent tree; the form's pointers merely refer to
// them and own nothing.
void Ui_ShortAttachmentWidget::setupUi(QWidget* row)
{
    if (row->objectName().isEmpty())
        row->setObjectName(QStringLiteral("ShortAttachmentWidget"));
    row->resize(180, 31);
    row->setMinimumSize(180, 28);
    // The maximum height is the sum of the parts: 4 + 20 + 4 for the line with its margins, 2 for
    // the bar and 1 below it make 31. Change one of them and this number has to follow.
    row->setMaximumSize(180, 31);

    verticalLayout_2 = new QVBoxLayout(row);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(2, 0, 2, 1);

    // Made without a parent; addLayout() below gives it to verticalLayout_2, which then owns it.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(6, 4, 6, 4);

    lblIcon = new QFontIconLabel(row);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setMaximumSize(20, 20);
    horizontalLayout->addWidget(lblIcon);

    lblFileName = new ElidedLabel(row);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setMinimumHeight(20);
    lblFileName->setMaximumHeight(20);
    horizontalLayout->addWidget(lblFileName, 0, Qt::AlignVCenter);

    btnTransferAction = new QFontIconButton(row);
    btnTransferAction->setObjectName(QStringLiteral("btnTransferAction"));
    btnTransferAction->setMaximumSize(20, 20);
    btnTransferAction->setIconSize(QSize(20, 20));
    horizontalLayout->addWidget(btnTransferAction);

    verticalLayout_2->addLayout(horizontalLayout);

    progressBar = new QProgressBar(row);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMaximumHeight(2);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    verticalLayout_2->addWidget(progressBar);
}

// The order matters: the glyph and colour are stored in the base first, because the icon here and
// later setPressedState() read them back. The closing setErrorState(false) puts in the running
// state's icon, click target and menu, and needs m_direction, which the initialiser list has set
// by then.
ShortAttachmentWidget::ShortAttachmentWidget(
    QString filePath, int, BaseAttachmentWidget::Direction direction, DownloadAction downloadAction, QWidget* parent)
    : BaseAttachmentWidget(parent)
    , ui(std::make_unique<Ui_ShortAttachmentWidget>())
    , m_downloadAction(downloadAction)
    , m_direction(direction)
{
    ui->setupUi(this);
    setCursor(Qt::PointingHandCursor);
    const auto glyphColor = AppUtils::Image::extensionToCodeColor(filePath);
    setTypeGlyph(glyphColor.first);
    setTypeColor(glyphColor.second);
    ui->lblIcon->setIcon(typeGlyph(), typeColor(), Style::Solid);
    ui->lblFileName->setLineLimiter(1);
    // Cuts the folder part: "a/b.txt" has its last slash at 1, so mid(2) gives "b.txt". Without a
    // slash lastIndexOf() returns -1, mid(0) keeps the whole text, and a bare name works too.
    ui->lblFileName->setText(WithoutBidiControls(filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1)));
    QSizePolicy policy = ui->progressBar->sizePolicy();
    // The hidden bar keeps its 2 pixels in the layout, so the file name does not jump when the bar
    // comes and goes.
    policy.setRetainSizeWhenHidden(true);
    ui->progressBar->setSizePolicy(policy);
    ui->progressBar->setValue(0);
    ui->progressBar->hide();
    setErrorState(false);
}

// Frees the form object alone; the widgets it points to are the row's children and go with
// QWidget's destructor.
ShortAttachmentWidget::~ShortAttachmentWidget() = default;

// Safe to repeat with the same value, since the old click connection and menu entries are removed
// before new ones are added. The button's tooltip is left alone: onException() and
// onRepeatedClicked() look after it.
void ShortAttachmentWidget::setErrorState(bool error)
{
    m_error = error;
    ui->progressBar->setValue(0);
    ui->progressBar->hide();

    if (error) {
        ui->btnTransferAction->setIcon(ErrorGlyph, ErrorColor, Style::Light);
    } else {
        ui->btnTransferAction->setIcon(m_direction == Direction::Upload ? UploadGlyph : DownloadGlyph,
            themeColor(ColorName::TxtAltSecondary), Style::Light);
    }
    // The resting icon tells the state, the hover icon tells what a click will do: repeat after an
    // error, cancel otherwise.
    ui->btnTransferAction->setHoverIcon(error ? RepeatGlyph : CancelGlyph, themeColor(ColorName::TxtAlt), Style::Light);

    // Only the click's own connections: cutting every signal of the button would cut Qt's
    // own destroyed() connection too, and the style sheet's caches would keep the button after
    // it is gone (the next theme change then polished a deleted widget).
    disconnect(ui->btnTransferAction, &QAbstractButton::clicked, this, nullptr);
    if (error) {
        connect(ui->btnTransferAction, &QAbstractButton::clicked, this, &ShortAttachmentWidget::onRepeatedClicked);
    } else {
        connect(ui->btnTransferAction, &QAbstractButton::clicked, this, &BaseAttachmentWidget::transferCancelled);
    }

    // Emptied first, or each change of state would add another "Delete". That entry is offered in
    // both states and sends the same signal as the cancel button.
    menu()->removeAllActions();
    QAction* remove = menu()->createAction(tr("Delete"));
    connect(remove, &QAction::triggered, this, &BaseAttachmentWidget::transferCancelled);
    menu()->addActionAndTakeOwnership(remove);
    if (error) {
        QAction* repeat = menu()->createAction(tr("Repeat"));
        connect(repeat, &QAction::triggered, this, &ShortAttachmentWidget::onRepeatedClicked);
        menu()->addActionAndTakeOwnership(repeat);
    }
}

void ShortAttachmentWidget::updateProgress(qulonglong read, qulonglong total)
{
    // An unknown or empty size would divide by zero; the bar keeps its last state.
    if (total == 0)
        return;
    // Computed in double, so large byte counts cannot overflow when multiplied by 100. The cast
    // drops the fraction: 999 of 1000 gives 99 and still shows the bar, 4 of 1000 gives 0 and
    // hides it.
    const int percent = int(double(read) / double(total) * 100.0);
    ui->progressBar->setVisible(percent >= 1 && percent <= 99);
    ui->progressBar->setValue(percent);
}

void ShortAttachmentWidget::onException(QString error)
{
    setErrorState(true);
    ui->btnTransferAction->setToolTip(error);
}

void ShortAttachmentWidget::onRepeatedClicked()
{
    // Back to the running look before the signal, so an error reported straight from a slot of
    // transferRepeated() is not overwritten here.
    setErrorState(false);
    ui->btnTransferAction->setToolTip(QString());
    Q_EMIT transferRepeated();
}

void ShortAttachmentWidget::onFinished()
{
    ui->btnTransferAction->setIcon(FinishedGlyph, themeColor(ColorName::TxtAltSecondary), Style::Light);
    menu()->removeAllActions();
    // For the other actions the menu stays empty, and mouseReleaseEvent() then opens nothing on a
    // right click.
    if (m_downloadAction != SaveOnly)
        return;
    QAction* open = menu()->createAction(tr("Open file"));
    connect(open, &QAction::triggered, this, &ShortAttachmentWidget::openFileClicked);
    menu()->addActionAndTakeOwnership(open);
    QAction* folder = menu()->createAction(tr("Go to folder"));
    connect(folder, &QAction::triggered, this, &ShortAttachmentWidget::openFolderClicked);
    menu()->addActionAndTakeOwnership(folder);
}

void ShortAttachmentWidget::setPressedState(bool pressed)
{
    // The casts give both pointers one type, which the braced list needs. Style sheet rules on a
    // dynamic property are evaluated when a widget is polished, so setting "pressed" alone would
    // not change the look.
    for (QWidget* widget : { static_cast<QWidget*>(this), static_cast<QWidget*>(ui->progressBar) }) {
        widget->setProperty("pressed", pressed);
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    // The glyph's colour is set from code, so it is switched here by hand.
    ui->lblIcon->setIcon(typeGlyph(), pressed ? themeColor(ColorName::FgSelected) : typeColor(), Style::Solid);
}

void ShortAttachmentWidget::mousePressEvent(QMouseEvent* event)
{
    // The base handler is not called: it would ignore the event and pass the press on to the
    // parent.
    Q_UNUSED(event)
    setPressedState(true);
}

void ShortAttachmentWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the row calls the click off; just the pressed look is taken back below.
    if (rect().contains(event->pos())) {
        if (event->button() == Qt::LeftButton) {
            Q_EMIT clicked();
        } else if (event->button() == Qt::RightButton && !menu()->actions().isEmpty()) {
            // Above the row: its bottom edge 8 pixels over the row's top.
            const QPoint at = mapToGlobal(QPoint(0, 0)) - QPoint(0, menu()->sizeHintWithoutShadow().height() + 8);
            // With the row's top at 500 and a menu 60 high, the menu starts at 432 and ends at
            // 492.
            menu()->popup(at);
        }
    }
    setPressedState(false);
    QWidget::mouseReleaseEvent(event);
}

void ShortAttachmentWidget::enterEvent(QEvent* event)
{
    update();
    QWidget::enterEvent(event);
}

void ShortAttachmentWidget::leaveEvent(QEvent* event)
{
    // The mouse left while the row's menu was open: Qt sent the leave without the hover event
    // that repaints a hovered widget, and the row kept its hover look after the menu closed.
    update();
    QWidget::leaveEvent(event);
}
