/*
 * Shows one attachment as a fixed-size tile with a title, type icon, size, transfer button and
 * thin progress bar. Each constructor picks the type flags and derives a path, title and size,
 * then hands them to init, which builds the form and leaves the tile without a running transfer.
 * From then on setStatus decides what the button does, and updateProgress drives it into Loading.
 * The mouse handlers turn raw events into click, double click and drag signals; the tile itself
 * transfers and opens nothing, leaving that to whoever is connected.
 */
#include "Forms/UtilityClasses/TallAttachmentWidget.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Mail/Archiving/EmailAttachment.h"
#include "Mail/EMail.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/MailHelpers.h"
#include "Utils/StringUtils.h"
#include "Utils/TextUtils.h"

#include <LibUi/PopupMenu.h>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

using LibFontAwesome::Glyph;
using LibFontAwesome::Style;

namespace {
QColor themeColor(ColorName name)
{
    return ThemeManager::instance()->color(name);
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole name; a path ending in a slash
// gives an empty one.
QString afterLastSlash(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
} // namespace

void Ui_TallAttachmentWidget::setupUi(QWidget* tile)
{
    if (tile->objectName().isEmpty())
        tile->setObjectName(QStringLiteral("TallAttachmentWidget"));
    // The height is used up exactly: grid margins 6 + 5, title 34, spacing 4 and icon row 20 make
    // 69, then the bar's 2 and the bottom margin's 1 give 72. Enlarging one part means shrinking
    // another or raising both limits.
    tile->setMinimumSize(152, 72);
    tile->setMaximumSize(152, 72);

    verticalLayout = new QVBoxLayout(tile);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(2, 0, 2, 1);

    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(4);
    // Two title lines, the size row and the bar fit the 72 pixels of the tile.
    gridLayout->setContentsMargins(6, 6, 6, 5);

    lblFilename = new ElidedLabel(tile);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    lblFilename->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    lblFilename->setMinimumHeight(34);
    lblFilename->setMaximumHeight(34);
    gridLayout->addWidget(lblFilename, 0, 0, 1, 3);

    lblIcon = new QFontIconLabel(tile);
    lblIcon->setObjectName(QStringLiteral("lblIcon"));
    lblIcon->setFixedSize(20, 20);
    gridLayout->addWidget(lblIcon, 1, 0);

    lblSize = new QLabel(tile);
    lblSize->setObjectName(QStringLiteral("lblSize"));
    // Expanding takes the spare width of the row, which keeps the action button at the right edge.
    lblSize->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblSize->setTextFormat(Qt::PlainText);
    gridLayout->addWidget(lblSize, 1, 1);

    btnAction = new QFontIconButton(tile);
    btnAction->setObjectName(QStringLiteral("btnAction"));
    btnAction->setFixedSize(20, 20);
    btnAction->setIconSize(QSize(20, 20));
    gridLayout->addWidget(btnAction, 1, 2);

    verticalLayout->addLayout(gridLayout);

    progressBar = new QProgressBar(tile);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setMaximumHeight(2);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    verticalLayout->addWidget(progressBar);
}

TallAttachmentWidget::TallAttachmentWidget(const QString& filePath, qint64 size, QWidget* parent)
    : BaseAttachmentWidget(parent)
    , ui(std::make_unique<Ui_TallAttachmentWidget>())
    , m_types(File)
{
    init(filePath, afterLastSlash(filePath), size);
}

TallAttachmentWidget::TallAttachmentWidget(const QString& filePath, QWidget* parent)
    : BaseAttachmentWidget(parent)
    , ui(std::make_unique<Ui_TallAttachmentWidget>())
    , m_types(Link)
{
    init(filePath, afterLastSlash(filePath), 0);
}

TallAttachmentWidget::TallAttachmentWidget(QSharedPointer<Kestrune::Mail::EMail> email, qint64 size, QWidget* parent)
    : BaseAttachmentWidget(parent)
    , ui(std::make_unique<Ui_TallAttachmentWidget>())
    , m_email(email)
    , m_types(Email)
{
    QString path;
    QString title;
    // A null message leaves path and title empty. The path is a sanitized file name, whereas the
    // title is the subject as written, or the sender when there is no subject.
    if (email) {
        path = AppUtils::FileSystem::sanitizeAsFilename(AppUtils::MailHelpers::fwdAttachmentName(*email));
        title = email->getSubject();
        if (title.isEmpty())
            title = email->getFrom().toString();
    }
    init(path, title, size);
}

TallAttachmentWidget::TallAttachmentWidget(
    const QString& filePath, QSharedPointer<EmailAttachment> attachment, QWidget* parent)
    : BaseAttachmentWidget(parent)
    , ui(std::make_unique<Ui_TallAttachmentWidget>())
    , m_attachment(attachment)
    , m_types(File | Local)
{
    // An attached mail of the local archive is shown as a file; the local mail archive
    // module is to show it as a message.
    init(filePath, attachment ? attachment->name() : afterLastSlash(filePath), attachment ? attachment->size() : 0);
}

TallAttachmentWidget::~TallAttachmentWidget() = default;

void TallAttachmentWidget::init(const QString& filePath, const QString& title, qint64 size)
{
    ui->setupUi(this);
    m_filePath = filePath;
    m_fileSize = size;
    setCursor(Qt::PointingHandCursor);

    // The flags are tested in this order and must be set before init runs, which is why the
    // constructors do it in their initializer lists. Only the last branch looks at the path,
    // taking glyph and colour from the file extension.
    if (m_types & Email) {
        setTypeGlyph(Glyph(0xF0E0));
        setTypeColor(themeColor(ColorName::TxtAlt));
    } else if (m_types & Link) {
        setTypeGlyph(Glyph(0xE1CB));
        setTypeColor(themeColor(ColorName::Link));
    } else {
        const auto glyphColor = AppUtils::Image::extensionToCodeColor(filePath);
        setTypeGlyph(glyphColor.first);
        setTypeColor(glyphColor.second);
    }
    ui->lblIcon->setIcon(typeGlyph(), typeColor(), Style::Solid);

    ui->lblFilename->setLineLimiter(2);
    ui->lblFilename->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    ui->lblFilename->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The part's name comes from the sender: drawn so that it cannot turn around ("many" U+202E
    // "gpj.vcf" read "manyfcv.jpg").
    ui->lblFilename->setText(WithoutBidiControls(title));

    ui->lblSize->setText(size > 0 ? AppUtils::Text::bytesToHuman(size) : QStringLiteral("Size unknown"));
    setToolTip(WithoutBidiControls(title));

    // A hidden bar keeps its place, so the rows above do not move when a transfer starts or ends.
    QSizePolicy policy = ui->progressBar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    ui->progressBar->setSizePolicy(policy);

    // A new tile is ready: no transfer, so no action button and no progress bar (a later
    // status restyles the tile; its first show styles it). Going through a transfer's status
    // here styled each tile twice and drew icons it hides, most of a tile's cost in a message
    // of many attachments.
    ui->btnAction->setVisible(false);
    ui->progressBar->setVisible(false);
    ui->progressBar->setValue(100);
}

// Reads the label back, so the result is the title after WithoutBidiControls, not the raw name
// passed to the constructor.
QString TallAttachmentWidget::title() const
{
    return ui->lblFilename->text();
}

void TallAttachmentWidget::setStatus(Status status)
{
    // Repeated calls with the same status, as updateProgress makes for each chunk, cost nothing
    // and emit nothing.
    if (status == m_status)
        return;
    m_status = status;
    // Only the click's own connections (not Qt's destroyed() one, which the style sheet's
    // caches need to forget the button when it is gone).
    disconnect(ui->btnAction, &QAbstractButton::clicked, this, nullptr);
    ui->btnAction->setVisible(status != Ready);
    ui->btnAction->setToolTip(m_errorDescription);
    switch (status) {
    case Loading:
        connect(ui->btnAction, &QAbstractButton::clicked, this, &TallAttachmentWidget::transferCancelled);
        ui->progressBar->show();
        ui->btnAction->setIcon(m_cancelGlyph, themeColor(ColorName::TxtAltSecondary), Style::Light);
        ui->btnAction->setHoverIcon(m_cancelGlyph, themeColor(ColorName::TxtAltSecondary), Style::Light);
        ui->btnAction->setHoverIconColor(themeColor(ColorName::TxtAlt));
        break;
    case Error:
        connect(ui->btnAction, &QAbstractButton::clicked, this, &TallAttachmentWidget::transferRepeat);
        ui->progressBar->hide();
        ui->btnAction->setIcon(m_errorGlyph, m_errorColor, Style::Light);
        ui->btnAction->setHoverIcon(m_errorGlyph, m_errorColor, Style::Light);
        ui->btnAction->setHoverIconColor(m_errorColor);
        break;
    case Ready:
        break;
    }
    // Style sheet rules are not evaluated again by themselves when a widget's state changes;
    // unpolish and polish force it. The signal comes last, so receivers find the tile already in
    // its new look.
    style()->unpolish(this);
    style()->polish(this);
    Q_EMIT statusChanged();
}

// Sets the tooltip directly as well as storing the text, so it may be called before or after
// setStatus(Error).
void TallAttachmentWidget::setErrorDescription(const QString& text)
{
    m_errorDescription = text;
    ui->btnAction->setToolTip(text);
}

void TallAttachmentWidget::setSizeUnknown()
{
    m_fileSize = 0;
    ui->lblSize->setText(QStringLiteral("Size unknown"));
}

void TallAttachmentWidget::updateProgress(qulonglong read, qulonglong total)
{
    // An unknown total leaves status and bar untouched, and also avoids the division by zero
    // below.
    if (total == 0)
        return;
    setStatus(Loading);
    // 512 of 2048 bytes give 25. The bar is hidden at 0 and at 100, but reaching 100 does not end
    // the Loading status; that takes a separate setStatus call.
    const double percent = double(read) / double(total) * 100.0;
    ui->progressBar->setVisible(percent > 0 && percent < 100);
    ui->progressBar->setValue(int(percent));
}

// Switches the tile between its normal and pressed look. The "pressed" property is set on the tile
// and on each listed child, since every one of them is styled by its own property value, and each
// needs polishing again to notice the change. Icons are coloured by code instead, so they are set
// again here.
void TallAttachmentWidget::setPressedState(bool pressed)
{
    for (QWidget* widget : { static_cast<QWidget*>(this), static_cast<QWidget*>(ui->lblFilename),
             static_cast<QWidget*>(ui->lblSize), static_cast<QWidget*>(ui->progressBar) }) {
        widget->setProperty("pressed", pressed);
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    ui->lblIcon->setIcon(typeGlyph(), pressed ? themeColor(ColorName::FgSelected) : typeColor(), Style::Solid);
    const Glyph glyph = m_status == Error ? m_errorGlyph : m_cancelGlyph;
    QColor color;
    if (pressed)
        color = themeColor(ColorName::FgSelected);
    else
        color = m_status == Error ? m_errorColor : typeColor();
    ui->btnAction->setIcon(glyph, color, Style::Light);
}

void TallAttachmentWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->pos();
    setPressedState(true);
    QWidget::mousePressEvent(event);
}

void TallAttachmentWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging is possible only when no transfer is running or failed. The distance is the sum of
    // both axes: with a start distance of 10, moving 6 right and 5 down gives 11 and counts as a
    // drag.
    if (m_status == Loading || m_status == Error || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
        Q_EMIT dragged();
}

void TallAttachmentWidget::mouseReleaseEvent(QMouseEvent* event)
{
    setPressedState(false);
    // Releasing outside the tile cancels the click, yet the pressed look is removed first in
    // either case. The right button opens the menu only if it has entries.
    if (rect().contains(event->pos())) {
        if (event->button() == Qt::LeftButton)
            Q_EMIT clicked();
        else if (event->button() == Qt::RightButton && !menu()->actions().isEmpty())
            menu()->exec(event->globalPos());
    }
    QWidget::mouseReleaseEvent(event);
}

// Qt delivers press, release, double click, release, so clicked() has already been emitted once
// when doubleClicked() is. For other buttons the base class forwards to mousePressEvent, which
// gives the tile its pressed look.
void TallAttachmentWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Q_EMIT doubleClicked();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}
