/*
 * Builds a fixed-size hint panel and three concrete hints on top of it. The constructor creates
 * the widgets and reads the stored dismissal; show() checks that flag and hands over to the
 * virtual setVisible, where a hint can add a condition of its own. Confirming sets the flag and
 * may store it, while closing leaves it alone. Texts run through the virtual retranslate, called
 * on a language change and at the end of each derived constructor, once the widgets it writes to
 * exist.
 */
#include "Forms/UtilityClasses/HintWidget.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/Checkbox.h>

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpacerItem>

// Creates and lays out the panel's widgets and keeps plain pointers to them. Each widget ends up
// in the parent tree of the hint, so Qt deletes it with the hint and this class needs no
// destructor.
class Ui_HintWidget
{
public:
    QVBoxLayout* verticalLayout;
    QFrame* frame;
    QVBoxLayout* verticalLayout_2;
    QFrame* frameHeader;
    QHBoxLayout* horizontalLayout;
    QLabel* lblHintTitle;
    QFontIconButton* btnClose;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout_3;
    QLabel* lblHintBody;
    QFrame* frameBody;
    QFrame* frameConfirm;
    QHBoxLayout* horizontalLayout_2;
    LibUi::Checkbox* cbHidePermanently;
    MainButton* btnConfirm;

    // Stacks header, scrolling body, extra area and confirm row. The header (24) and confirm row
    // (28) have fixed heights and the scroll area expands into the rest: with the extra area
    // hidden that is 270 - 40 margins - 24 - 28 - 2 * 8 spacing = 162 pixels, before the frame's
    // own border. Longer text scrolls instead of enlarging the panel.
    void setupUi(QWidget* hint)
    {
        if (hint->objectName().isEmpty())
            hint->setObjectName(QStringLiteral("HintWidget"));
        hint->setMinimumSize(372, 270);
        hint->setMaximumSize(372, 270);
        hint->resize(372, 270);
        verticalLayout = new QVBoxLayout(hint);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);
        frame = new QFrame(hint);
        frame->setObjectName(QStringLiteral("frame"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        frame->setLineWidth(1);
        verticalLayout_2 = new QVBoxLayout(frame);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(8);
        verticalLayout_2->setContentsMargins(24, 16, 24, 24);
        frameHeader = new QFrame(frame);
        frameHeader->setObjectName(QStringLiteral("frameHeader"));
        frameHeader->setFixedHeight(24);
        frameHeader->setFrameShape(QFrame::NoFrame);
        horizontalLayout = new QHBoxLayout(frameHeader);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        lblHintTitle = new QLabel(frameHeader);
        lblHintTitle->setObjectName(QStringLiteral("lblHintTitle"));
        lblHintTitle->setTextFormat(Qt::PlainText);
        horizontalLayout->addWidget(lblHintTitle);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnClose = new QFontIconButton(frameHeader);
        btnClose->setObjectName(QStringLiteral("btnClose"));
        btnClose->setFixedSize(24, 24);
        horizontalLayout->addWidget(btnClose, 0, Qt::AlignRight | Qt::AlignTop);
        verticalLayout_2->addWidget(frameHeader);
        scrollArea = new QScrollArea(frame);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        scrollArea->setFrameShape(QFrame::NoFrame);
        // Lets the contents follow the width of the viewport, so the word-wrapped body breaks its
        // lines there instead of scrolling sideways.
        scrollArea->setWidgetResizable(true);
        // Made without a parent because setWidget below hands it to the scroll area, which then
        // owns it.
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        verticalLayout_3 = new QVBoxLayout(scrollAreaWidgetContents);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        verticalLayout_3->setSpacing(0);
        verticalLayout_3->setContentsMargins(0, 0, 0, 0);
        lblHintBody = new QLabel(scrollAreaWidgetContents);
        lblHintBody->setObjectName(QStringLiteral("lblHintBody"));
        lblHintBody->setTextFormat(Qt::PlainText);
        lblHintBody->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
        lblHintBody->setWordWrap(true);
        verticalLayout_3->addWidget(lblHintBody);
        scrollArea->setWidget(scrollAreaWidgetContents);
        verticalLayout_2->addWidget(scrollArea);
        frameBody = new QFrame(frame);
        frameBody->setObjectName(QStringLiteral("frameBody"));
        frameBody->setFrameShape(QFrame::NoFrame);
        verticalLayout_2->addWidget(frameBody);
        frameConfirm = new QFrame(frame);
        frameConfirm->setObjectName(QStringLiteral("frameConfirm"));
        frameConfirm->setFixedHeight(28);
        frameConfirm->setFrameShape(QFrame::NoFrame);
        horizontalLayout_2 = new QHBoxLayout(frameConfirm);
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(4);
        horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
        cbHidePermanently = new LibUi::Checkbox(frameConfirm);
        cbHidePermanently->setObjectName(QStringLiteral("cbHidePermanently"));
        // Ticked: a hint that was understood does not come back at every start; untick to see it again.
        cbHidePermanently->setChecked(true);
        horizontalLayout_2->addWidget(cbHidePermanently);
        btnConfirm = new MainButton(frameConfirm);
        btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
        btnConfirm->setMinimumSize(88, 28);
        btnConfirm->setFixedHeight(28);
        horizontalLayout_2->addWidget(btnConfirm);
        verticalLayout_2->addWidget(frameConfirm);
        verticalLayout->addWidget(frame);

        retranslateUi(hint);
    }

    // Covers just the texts shared by all hints. Title and body are left out, since they come from
    // setTitle and setBody.
    void retranslateUi(QWidget* hint)
    {
        hint->setWindowTitle(HintWidget::tr("Form"));
        cbHidePermanently->setText(HintWidget::tr("Don't show again"));
        btnConfirm->setText(HintWidget::tr("I understand"));
    }
};

HintWidget::HintWidget(const QString& id, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_HintWidget)
    , m_id(id)
{
    ui->setupUi(this);
    // The extra area stays hidden, and takes no room in the layout, until bodyGrid() is first
    // asked for.
    ui->frameBody->hide();
    setWindowFlag(Qt::FramelessWindowHint);
    // From here on the two labels are found by these names, for instance by a style sheet or
    // findChild, and no longer by the names given in setupUi.
    ui->lblHintTitle->setObjectName(QStringLiteral("hintTitle"));
    ui->lblHintBody->setObjectName(QStringLiteral("hintBody"));
    ui->btnClose->setIcon(LibFontAwesome::Glyph(0xF00D));
    // Read once, here; a key that was never written counts as not dismissed. A later change of the
    // stored value does not reach a hint that already exists.
    m_dismissed = GuiApplicationSettings::instance()->value(settingsKey(m_id), false).toBool();
    connect(ui->btnConfirm, &QToolButton::clicked, this, &HintWidget::onConfirmClicked);
    // Leaves m_dismissed untouched, so the next show() can bring the hint back.
    connect(ui->btnClose, &QToolButton::clicked, this, [this] { setVisible(false); });
}

HintWidget::~HintWidget()
{
    // Frees the struct of pointers; the widgets themselves are children and go with QWidget's
    // destructor.
    delete ui;
}

void HintWidget::retranslate()
{
    ui->retranslateUi(this);
}

// The virtual call reaches the most derived retranslate, so a derived hint's own texts change
// together with the shared ones.
void HintWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The id "Mail.DetailsSearch" gives "Hints.Mail.DetailsSearch.DefaultSettings". Changing the id of
// a hint makes it lose its stored dismissal and appear again.
QString HintWidget::settingsKey(const QString& id)
{
    return QStringLiteral("Hints.%1.DefaultSettings").arg(id);
}

void HintWidget::setTitle(const QString& title)
{
    ui->lblHintTitle->setText(title);
}

void HintWidget::setBody(const QString& body)
{
    ui->lblHintBody->setText(body);
}

void HintWidget::setBodyAlignment(Qt::Alignment alignment)
{
    ui->lblHintBody->setAlignment(alignment);
}

// Returns the grid of the extra area, making it on the first call; later calls find the same grid
// through the frame's layout. Calling it also makes the area visible, so the callers check for
// null first and a null argument does not open an empty area.
QGridLayout* HintWidget::bodyGrid()
{
    ui->frameBody->show();
    auto* grid = qobject_cast<QGridLayout*>(ui->frameBody->layout());
    if (!grid) {
        grid = new QGridLayout(ui->frameBody);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    return grid;
}

// The grid moves the widget under the extra area's frame, whatever parent it had before.
void HintWidget::addWidget(QWidget* widget, int row, int column)
{
    if (widget)
        bodyGrid()->addWidget(widget, row, column);
}

// The grid takes ownership of the item.
void HintWidget::addItem(QLayoutItem* item, int row, int column)
{
    if (item)
        bodyGrid()->addItem(item, row, column);
}

// Going through the virtual setVisible lets HintDetailsSearch still refuse to appear when the hint
// is not dismissed.
void HintWidget::show()
{
    if (!m_dismissed)
        setVisible(true);
}

// The tick decides whether the dismissal outlives this object; the flag in memory is set either
// way, so show() does nothing from now on.
void HintWidget::onConfirmClicked()
{
    if (ui->cbHidePermanently->isChecked())
        GuiApplicationSettings::instance()->setValue(settingsKey(m_id), true);
    m_dismissed = true;
    setVisible(false);
}

namespace {

// Fills row 0 of the extra area: an expanding spacer in column 0 pushes the button in column 1 to
// the right edge. The button gets no text here; the calling hint sets it in its retranslate.
MainButton* makeSettingsButton(HintWidget* hint)
{
    auto* button = new MainButton(hint);
    button->setObjectName(QStringLiteral("btnGoToSettings"));
    button->setMinimumSize(88, 28);
    hint->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    hint->addWidget(button, 0, 1);
    return button;
}

} // namespace

HintDetailsSearch::HintDetailsSearch(QWidget* parent)
    : HintWidget(QStringLiteral("Mail.DetailsSearch"), parent)
{
    MainButton* button = makeSettingsButton(this);
    // Must be set before retranslate(), which writes the button's text through this pointer.
    m_settingsButton = button;
    connect(button, &QToolButton::clicked, this, &HintDetailsSearch::onButtonClicked);
    retranslate();
}

void HintDetailsSearch::retranslate()
{
    HintWidget::retranslate();
    setTitle(tr("Limited E-mail collection"));
    // The member is a plain QWidget pointer, so the text is set by property name rather than
    // through a button method.
    m_settingsButton->setProperty("text", tr("Go to Settings"));
    updateBody();
}

// Rebuilds the whole sentence from the current count; with m_count at 3 it says "due to 3
// E-mails". The number goes in after translation, so a translated text has to keep the %1.
void HintDetailsSearch::updateBody()
{
    setBody(tr("Search for E-mails contents will be limited due to %1 E-mails not having their contents saved locally.")
                .arg(m_count));
}

// Hiding always goes through, but a request to show is dropped while the count is zero or less.
// The calls name the base class because an unqualified one would come straight back here.
void HintDetailsSearch::setVisible(bool visible)
{
    if (!visible) {
        HintWidget::setVisible(false);
        return;
    }
    if (m_count > 0) {
        // setDontHaveDetailsCount changes the number without touching the text, so the body is
        // refreshed before it is seen.
        updateBody();
        HintWidget::setVisible(true);
    }
}

void HintDetailsSearch::decDontHaveDetailsCount()
{
    --m_count;
    updateBody();
}

// Adds to the count rather than replacing it: 2 followed by a call with 5 gives 7, and the body
// shows the new number at once.
void HintDetailsSearch::incDontHaveDetailsCount(int count)
{
    m_count += count;
    updateBody();
}

void HintDetailsSearch::onButtonClicked()
{
    Q_EMIT mailSettingsRequested();
}

HintFolderReader::HintFolderReader(QWidget* parent)
    : HintWidget(QStringLiteral("Mail.FolderReader"), parent)
{
    // Replaces the justified, vertically centred alignment from setupUi. It is set once, since
    // retranslating does not touch alignment.
    setBodyAlignment(Qt::AlignLeft);
    MainButton* button = makeSettingsButton(this);
    m_settingsButton = button;
    connect(button, &QToolButton::clicked, this, &HintFolderReader::onButtonClicked);
    retranslate();
}

void HintFolderReader::retranslate()
{
    HintWidget::retranslate();
    setTitle(tr("Limited E-mail collection"));
    setBody(tr("In order for us to get you to do things faster, we're saving basic E-mail information for most of "
               "your mail collection. However, for the E-mails received or sent during the last month we're saving "
               "their complete contents.\nYou can change this behaviour in the Settings."));
    m_settingsButton->setProperty("text", tr("Go to Settings"));
}

void HintFolderReader::onButtonClicked()
{
    Q_EMIT mailSettingsRequested();
}

// Adds a two-row legend below the body, an icon in column 0 and its explanation in column 1. Both
// rows use the same glyph; the accent colour marks the one for the server's value. The two label
// pointers must be set before retranslate() fills them.
HintSettingsWidget::HintSettingsWidget(QWidget* parent)
    : HintWidget(QStringLiteral("Settings"), parent)
{
    setBodyAlignment(Qt::AlignLeft);
    auto* serverIcon = new QFontIconLabel(this);
    serverIcon->setSize(24, 24);
    serverIcon->setIcon(LibFontAwesome::Glyph(0xF0C2), ThemeManager::instance()->color(ColorName::Accent),
        LibFontAwesome::Style::Solid);
    auto* serverText = new QLabel(this);
    m_serverText = serverText;
    serverText->setObjectName(QStringLiteral("hintMinorText"));
    // A longer language needs two lines within the hint's fixed width.
    serverText->setWordWrap(true);
    auto* ownIcon = new QFontIconLabel(LibFontAwesome::Glyph(0xF0C2), this);
    ownIcon->setSize(24, 24);
    auto* ownText = new QLabel(this);
    m_ownText = ownText;
    ownText->setObjectName(QStringLiteral("hintMinorText"));
    ownText->setWordWrap(true);
    addWidget(serverIcon, 0, 0);
    addWidget(serverText, 0, 1);
    addWidget(ownIcon, 1, 0);
    addWidget(ownText, 1, 1);
    retranslate();
}

void HintSettingsWidget::retranslate()
{
    HintWidget::retranslate();
    setTitle(tr("Attention!"));
    setBody(tr("Values of your settings by default correspond to the default values set on the server. If you wish "
               "to set your own values, please click on the Cloud icon and set a value."));
    m_serverText->setText(tr("This value corresponds to default server value."));
    m_ownText->setText(tr("You can change this value."));
}
