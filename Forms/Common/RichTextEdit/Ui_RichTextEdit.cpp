/*
 * Builds the rich-text editor's widgets: a bar of formatting controls and, below it, the web view
 * that holds the page. setupUi creates the controls in display order, the icon buttons through
 * makeButton, then sets the focus order, fills in the texts through retranslateUi and last
 * connects slots by object name. That order matters, since retranslateUi dereferences the buttons
 * and the name lookup finds only children that already exist and are named. No control gets a
 * handler directly here.
 */
#include "RichTextEdit/Ui_RichTextEdit.h"

#include "Forms/UtilityClasses/FlowLayout.h"
#include "Forms/UtilityClasses/FontComboBox.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "HtmlEditor/EditWebView.h"

#include <QtCore/QUrl>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Each kind but PlainFont is bold; the rest of the name tells which one trait, if any, makeButton
// adds to that.
enum ButtonFont { PlainFont, BoldFont, BoldItalicFont, BoldStrikeFont, BoldUnderlineFont };

/// A tool-bar button; it takes focus by click only unless @p ownFocus keeps its class's policy.
QFontIconButton* makeButton(
    QWidget* parent, const char* name, bool checkable, ButtonFont fontKind, bool ownFocus = false)
{
    auto* button = new QFontIconButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(28, 24);
    button->setCheckable(checkable);
    button->setIconSize(QSize(18, 18));
    if (!ownFocus) {
        button->setFocusPolicy(Qt::ClickFocus);
    }
    // PlainFont sets no font, so the button goes on following the font it inherits. For
    // BoldStrikeFont the calls come to bold and strike-out on, italic and underline off.
    if (fontKind != PlainFont) {
        QFont font = button->font();
        font.setBold(true);
        font.setItalic(fontKind == BoldItalicFont);
        font.setStrikeOut(fontKind == BoldStrikeFont);
        font.setUnderline(fontKind == BoldUnderlineFont);
        button->setFont(font);
    }
    return button;
}

// Gives a new item on each call, since one item cannot stand at two places in a layout. A spacer
// has no QObject parent to delete it; the layout it is added to takes it over.
QSpacerItem* fixedSpacer()
{
    return new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

} // namespace

// Needs a non-null widget and is meant to run once for it: a second call would create a second set
// of children, and Qt refuses a second layout on the same widget.
void Ui_RichTextEdit::setupUi(QWidget* widget)
{
    // A name the caller has already set is kept, so style sheet rules and lookups by that name go
    // on matching.
    if (widget->objectName().isEmpty()) {
        widget->setObjectName(QStringLiteral("RichTextEdit"));
    }
    widget->resize(1262, 374);

    verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Without margins the bar and the page reach the edges of the widget; the bar brings its own
    // inner margins.
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    composerToolbar = new QFrame(widget);
    composerToolbar->setObjectName(QStringLiteral("composerToolbar"));
    // The controls wrap onto further rows where the editor is narrow (the signature tab on a
    // 1024-pixel screen): in one fixed row the layout squeezed them over each other.
    composerToolbar->setMinimumHeight(40);
    horizontalLayout_7 = new FlowLayout(composerToolbar, -1, 4, 4);
    horizontalLayout_7->setObjectName(QStringLiteral("horizontalLayout_7"));
    // One row fits the minimum height set above exactly: the tallest controls are 28 high, and 6 +
    // 28 + 6 = 40. Change these numbers together.
    horizontalLayout_7->setContentsMargins(16, 6, 16, 6);

    mctbDisableFormatting = makeButton(composerToolbar, "mctbDisableFormatting", true, PlainFont);
    horizontalLayout_7->addWidget(mctbDisableFormatting);
    horizontalLayout_7->addItem(fixedSpacer());

    mctbFontCombobox = new FontComboBox(composerToolbar);
    mctbFontCombobox->setObjectName(QStringLiteral("mctbFontCombobox"));
    mctbFontCombobox->setFixedHeight(28);
    // Wide enough to read the family; the list itself shows the long names.
    mctbFontCombobox->setMinimumWidth(110);
    mctbFontCombobox->setMaximumWidth(180);
    // The family can be picked from the list but not typed.
    mctbFontCombobox->setEditable(false);
    mctbFontCombobox->setFocusPolicy(Qt::ClickFocus);
    horizontalLayout_7->addWidget(mctbFontCombobox);

    comboBoxFontSize = new QComboBox(composerToolbar);
    comboBoxFontSize->setObjectName(QStringLiteral("comboBoxFontSize"));
    comboBoxFontSize->setFixedHeight(28);
    comboBoxFontSize->setMinimumWidth(64);
    comboBoxFontSize->setFocusPolicy(Qt::ClickFocus);
    // The entries carry text only, no item data, so a chosen size can be told by its text or its
    // index: index 0 is "10 px", index 6 is "48 px". Inserting a size shifts the indexes after it.
    for (const char* size : { "10 px", "13 px", "16 px", "18 px", "24 px", "32 px", "48 px" }) {
        comboBoxFontSize->addItem(QLatin1String(size));
    }
    horizontalLayout_7->addWidget(comboBoxFontSize);

    toolButtonTextColor = new QToolButton(composerToolbar);
    toolButtonTextColor->setObjectName(QStringLiteral("toolButtonTextColor"));
    toolButtonTextColor->setFixedSize(20, 20);
    // Lets Qt fill the button from its palette before painting, so a colour put into the palette
    // shows as the button's background.
    toolButtonTextColor->setAutoFillBackground(true);
    toolButtonTextColor->setFocusPolicy(Qt::ClickFocus);
    horizontalLayout_7->addWidget(toolButtonTextColor);

    toolButtonMarker = new QToolButton(composerToolbar);
    toolButtonMarker->setObjectName(QStringLiteral("toolButtonMarker"));
    toolButtonMarker->setFixedSize(20, 20);
    toolButtonMarker->setAutoFillBackground(true);
    // As large as the button itself, so the icon can cover the whole of it.
    toolButtonMarker->setIconSize(QSize(20, 20));
    toolButtonMarker->setFocusPolicy(Qt::ClickFocus);
    horizontalLayout_7->addWidget(toolButtonMarker);

    // Not checkable, as removing a style is a single action with no state to show; the last
    // argument keeps the focus policy of the button class.
    mctbClearTextStyle = makeButton(composerToolbar, "mctbClearTextStyle", false, PlainFont, true);
    horizontalLayout_7->addWidget(mctbClearTextStyle);
    mctbBold = makeButton(composerToolbar, "mctbBold", true, BoldFont);
    horizontalLayout_7->addWidget(mctbBold);
    mctbItalic = makeButton(composerToolbar, "mctbItalic", true, BoldItalicFont);
    horizontalLayout_7->addWidget(mctbItalic);
    mctbStrike = makeButton(composerToolbar, "mctbStrike", true, BoldStrikeFont);
    horizontalLayout_7->addWidget(mctbStrike);
    mctbUnderline = makeButton(composerToolbar, "mctbUnderline", true, BoldUnderlineFont);
    horizontalLayout_7->addWidget(mctbUnderline);
    horizontalLayout_7->addItem(fixedSpacer());

    mctbOrderedList = makeButton(composerToolbar, "mctbOrderedList", true, BoldFont);
    horizontalLayout_7->addWidget(mctbOrderedList);
    mctbUnorderedList = makeButton(composerToolbar, "mctbUnorderedList", true, BoldFont);
    horizontalLayout_7->addWidget(mctbUnorderedList);
    // Unlike the fixed spacers, this one asks for spare width beyond its 5 pixels; whether it gets
    // any is up to FlowLayout.
    horizontalLayout_7->addItem(new QSpacerItem(5, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Exclusive, so checking one alignment unchecks the others, and a click on the checked button
    // does not clear it. The group is no widget and takes no place in the layout; it does not own
    // its buttons either.
    textAlignment = new QButtonGroup(widget);
    textAlignment->setObjectName(QStringLiteral("textAlignment"));
    textAlignment->setExclusive(true);
    mctbAlignLeft = makeButton(composerToolbar, "mctbAlignLeft", true, BoldFont);
    mctbAlignCenter = makeButton(composerToolbar, "mctbAlignCenter", true, BoldFont);
    mctbAlignRight = makeButton(composerToolbar, "mctbAlignRight", true, BoldFont);
    mctbAlignJustify = makeButton(composerToolbar, "mctbAlignJustify", true, BoldFont);
    // The order here is the display order. It also sets the ids: addButton without an id counts
    // down from -2, so left is -2, center -3, right -4 and justify -5.
    for (QFontIconButton* button : { mctbAlignLeft, mctbAlignCenter, mctbAlignRight, mctbAlignJustify }) {
        textAlignment->addButton(button);
        horizontalLayout_7->addWidget(button);
    }

    btnOutdent = makeButton(composerToolbar, "btnOutdent", false, PlainFont, true);
    horizontalLayout_7->addWidget(btnOutdent);
    btnIndent = makeButton(composerToolbar, "btnIndent", false, PlainFont, true);
    horizontalLayout_7->addWidget(btnIndent);
    tableMenu = makeButton(composerToolbar, "tableMenu", true, PlainFont, true);
    horizontalLayout_7->addWidget(tableMenu);
    insertIMGbtn = makeButton(composerToolbar, "insertIMGbtn", false, PlainFont);
    horizontalLayout_7->addWidget(insertIMGbtn);
    insertLinkButton = makeButton(composerToolbar, "insertLinkButton", true, PlainFont);
    horizontalLayout_7->addWidget(insertLinkButton);

    verticalLayout->addWidget(composerToolbar);

    webView = new EditWebView(widget);
    webView->setObjectName(QStringLiteral("webView"));
    // The vertical policy makes the page take the height left over when the editor grows, rather
    // than the tool bar.
    webView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    // With drops off, Qt offers a drag over the page to the nearest ancestor that accepts drops.
    webView->setAcceptDrops(false);
    // Starts the view on an empty document instead of no page at all.
    webView->setUrl(QUrl(QStringLiteral("about:blank")));
    verticalLayout->addWidget(webView);

    // Each call places its second widget right after its first, so the calls must follow the chain
    // from start to end. They set only the order: whether Tab stops at a control is decided by its
    // focus policy, and Qt::ClickFocus has no tab stop. Controls not named here, such as
    // toolButtonMarker, keep the place Qt gives them.
    QWidget::setTabOrder(mctbDisableFormatting, mctbFontCombobox);
    QWidget::setTabOrder(mctbFontCombobox, comboBoxFontSize);
    QWidget::setTabOrder(comboBoxFontSize, toolButtonTextColor);
    QWidget::setTabOrder(toolButtonTextColor, mctbBold);
    QWidget::setTabOrder(mctbBold, mctbItalic);
    QWidget::setTabOrder(mctbItalic, mctbStrike);
    QWidget::setTabOrder(mctbStrike, mctbUnderline);
    QWidget::setTabOrder(mctbUnderline, mctbOrderedList);
    QWidget::setTabOrder(mctbOrderedList, mctbUnorderedList);
    QWidget::setTabOrder(mctbUnorderedList, mctbAlignLeft);
    QWidget::setTabOrder(mctbAlignLeft, mctbAlignCenter);
    QWidget::setTabOrder(mctbAlignCenter, mctbAlignRight);
    QWidget::setTabOrder(mctbAlignRight, mctbAlignJustify);
    QWidget::setTabOrder(mctbAlignJustify, insertIMGbtn);
    QWidget::setTabOrder(insertIMGbtn, insertLinkButton);

    retranslateUi(widget);
    // Connects slots of the widget named on_<objectName>_<signal> to the children with those
    // names. Renaming an object above therefore silently cuts such a connection.
    QMetaObject::connectSlotsByName(widget);
}

// Sets texts and tool tips only, so it can run again after a language change without touching the
// state of the controls. It needs setupUi to have run, since the members are null before that.
void Ui_RichTextEdit::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(tr("Rich text edit form"));
    mctbDisableFormatting->setToolTip(tr("Formatting"));
    // A fixed label outside tr(), so it stays the same in each language.
    mctbDisableFormatting->setText(QStringLiteral("..."));
    mctbFontCombobox->setToolTip(tr("Text font"));
    mctbClearTextStyle->setToolTip(tr("Remove style"));
    mctbBold->setToolTip(tr("Bold"));
    mctbBold->setText(tr("B"));
    mctbItalic->setToolTip(tr("Italic"));
    mctbItalic->setText(tr("I"));
    mctbStrike->setToolTip(tr("Strike"));
    mctbStrike->setText(tr("S"));
    mctbUnderline->setToolTip(tr("Underline"));
    mctbUnderline->setText(tr("U"));
    mctbOrderedList->setToolTip(tr("Ordered list"));
    mctbOrderedList->setText(tr("orderedList"));
    mctbUnorderedList->setToolTip(tr("Unordered list"));
    mctbUnorderedList->setText(tr("unorderedList"));
    mctbAlignLeft->setToolTip(tr("Align left"));
    mctbAlignLeft->setText(tr("alignLeft"));
    mctbAlignCenter->setToolTip(tr("Align center"));
    mctbAlignCenter->setText(tr("alignCenter"));
    mctbAlignRight->setToolTip(tr("Align right"));
    mctbAlignRight->setText(tr("alignRight"));
    mctbAlignJustify->setToolTip(tr("Align justify"));
    mctbAlignJustify->setText(tr("alignJust"));
    btnOutdent->setToolTip(tr("Outdent"));
    btnOutdent->setText(tr("Outdent"));
    btnIndent->setToolTip(tr("Indent"));
    btnIndent->setText(tr("Indent"));
    tableMenu->setToolTip(tr("Table"));
    tableMenu->setText(tr("Table"));
    insertIMGbtn->setText(tr("IMG"));
    insertLinkButton->setText(QStringLiteral("..."));
}
