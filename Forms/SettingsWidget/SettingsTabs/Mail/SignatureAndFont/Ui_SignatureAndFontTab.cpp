/*
 * Builds the widget tree of the signature and font page and fills in its translatable texts.
 * setupUi creates the signature group and then the font group, stores each widget and layout in a
 * public field, and finishes by calling retranslateUi. The fields are null until setupUi has run,
 * so nothing may read them or call retranslateUi before that. Widgets belong to their parent
 * widgets and spacers to their layouts, so the form class deletes nothing itself.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/SignatureAndFont/Ui_SignatureAndFontTab.h"

#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "RichTextEdit/RichTextEdit.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so creation, naming and assignment to a typed field
// fit in one statement without a cast.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// A spacer is not a QObject and has no parent: the layout that receives it through addItem owns
// and deletes it. So each row needs a new one and must not share an item with another row.
QSpacerItem* horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

// Meant to run once for a root: a second run would replace all the stored pointers and try to
// install a second layout on a widget that already has one.
void Ui_SignatureAndFontTab::setupUi(QWidget* root)
{
    // A name the caller has already given to the root is kept.
    if (root->objectName().isEmpty())
        root->setObjectName(QStringLiteral("SignatureAndFontTab"));
    root->resize(1203, 503);
    gridLayout = named(new QGridLayout(root), "gridLayout");
    gridLayout->setSpacing(4);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    frameSignature = named(new QFrame(root), "frameSignature");
    frameSignature->setMaximumHeight(492);
    gridLayout_12 = named(new QGridLayout(frameSignature), "gridLayout_12");
    gridLayout_12->setHorizontalSpacing(12);
    gridLayout_12->setVerticalSpacing(22);
    gridLayout_12->setContentsMargins(20, 20, 20, 20);
    // Created without a parent; addLayout below hands it to the grid. The widgets placed in it get
    // frameSignature as their parent explicitly.
    horizontalLayout_2 = named(new QHBoxLayout, "horizontalLayout_2");
    horizontalLayout_2->setSpacing(12);
    labelSigAfterReply = named(new QLabel(frameSignature), "labelSigAfterReply");
    btnDefaultSigAfterReply = named(new QFontIconButton(frameSignature), "btnDefaultSigAfterReply");
    btnDefaultSigAfterReply->setFixedSize(24, 24);
    btnDefaultSigAfterReply->setIconSize(QSize(24, 24));
    btnDefaultSigAfterReply->setCheckable(true);
    switcherSigAfterReply = named(new Switcher(frameSignature), "switcherSigAfterReply");
    switcherSigAfterReply->setFixedSize(36, 18);
    switcherSigAfterReply->setOrientation(Qt::Horizontal);
    horizontalLayout_2->addWidget(labelSigAfterReply);
    horizontalLayout_2->addWidget(btnDefaultSigAfterReply);
    horizontalLayout_2->addWidget(switcherSigAfterReply);
    // The stretching spacer takes the spare width, so the label, button and switch stay together
    // at the left.
    horizontalLayout_2->addItem(horizontalSpacer());
    frame = named(new QFrame(frameSignature), "frame");
    verticalLayout_2 = named(new QVBoxLayout(frame), "verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    richTextEdit = named(new RichTextEdit(frame), "richTextEdit");
    richTextEdit->setMinimumHeight(200);
    verticalLayout_2->addWidget(richTextEdit);
    labelSignature = named(new QLabel(frameSignature), "labelSignature");
    // The title, switch row and editor use grid rows 0, 2 and 4; rows 1 and 3 hold nothing.
    gridLayout_12->addWidget(labelSignature, 0, 0);
    gridLayout_12->addLayout(horizontalLayout_2, 2, 0);
    gridLayout_12->addWidget(frame, 4, 0);
    gridLayout->addWidget(frameSignature, 0, 0);

    frameFont = named(new QFrame(root), "frameFont");
    frameFont->setFrameShape(QFrame::NoFrame);
    frameFont->setFrameShadow(QFrame::Raised);
    verticalLayout = named(new QVBoxLayout(frameFont), "verticalLayout");
    verticalLayout->setSpacing(20);
    verticalLayout->setContentsMargins(20, 20, 20, 20);
    horizontalLayoutFontHeader = named(new QHBoxLayout, "horizontalLayoutFontHeader");
    horizontalLayoutFontHeader->setSpacing(12);
    labelFont = named(new QLabel(frameFont), "labelFont");
    horizontalLayoutFontHeader->addWidget(labelFont);
    horizontalLayoutFontHeader->addItem(horizontalSpacer());
    verticalLayout->addLayout(horizontalLayoutFontHeader);
    horizontalLayoutChooseYourOwnFont = named(new QHBoxLayout, "horizontalLayoutChooseYourOwnFont");
    horizontalLayoutChooseYourOwnFont->setSpacing(12);
    labelChooseYourOwnFont = named(new QLabel(frameFont), "labelChooseYourOwnFont");
    switcherChooseYourOwnFont = named(new Switcher(frameFont), "switcherChooseYourOwnFont");
    switcherChooseYourOwnFont->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    switcherChooseYourOwnFont->setFixedSize(36, 18);
    switcherChooseYourOwnFont->setOrientation(Qt::Horizontal);
    horizontalLayoutChooseYourOwnFont->addWidget(labelChooseYourOwnFont);
    horizontalLayoutChooseYourOwnFont->addWidget(switcherChooseYourOwnFont);
    horizontalLayoutChooseYourOwnFont->addItem(horizontalSpacer());
    verticalLayout->addLayout(horizontalLayoutChooseYourOwnFont);
    // The three controls have fixed widths, so with the spacing they take 280 + 12 + 80 + 12 + 26
    // = 410 pixels, and the spacer after them absorbs the rest.
    horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    horizontalLayout->setSpacing(12);
    fontComboBox = named(new QFontComboBox(frameFont), "fontComboBox");
    fontComboBox->setFixedSize(280, 28);
    comboBoxFontSize = named(new QComboBox(frameFont), "comboBoxFontSize");
    comboBoxFontSize->setFixedSize(80, 28);
    toolButtonFontColor = named(new QToolButton(frameFont), "toolButtonFontColor");
    toolButtonFontColor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    toolButtonFontColor->setFixedSize(26, 26);
    // The colour button takes focus by a click but is skipped by the Tab key.
    toolButtonFontColor->setFocusPolicy(Qt::ClickFocus);
    toolButtonFontColor->setAutoFillBackground(true);
    toolButtonFontColor->setIconSize(QSize(16, 16));
    horizontalLayout->addWidget(fontComboBox);
    horizontalLayout->addWidget(comboBoxFontSize);
    horizontalLayout->addWidget(toolButtonFontColor);
    horizontalLayout->addItem(horizontalSpacer());
    verticalLayout->addLayout(horizontalLayout);
    // Takes the spare height below the controls, so the font rows stay at the top of their frame.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    gridLayout->addWidget(frameFont, 1, 0);

    retranslateUi(root);
    // Looks up children by object name to connect slots of the root called on_<object
    // name>_<signal>, so it has to follow the naming of the widgets.
    QMetaObject::connectSlotsByName(root);
}

// Sets texts only and creates nothing, so it can run again after a language change. A text without
// a translation appears as written here.
void Ui_SignatureAndFontTab::retranslateUi(QWidget* root)
{
    // The context lupdate gives the texts of this function (its class).
    const auto tr = [](const char* text) { return QCoreApplication::translate("Ui_SignatureAndFontTab", text); };
    root->setWindowTitle(tr("Form"));
    labelSigAfterReply->setText(tr("Signature after reply"));
    btnDefaultSigAfterReply->setText(QString());
    labelSignature->setText(tr("Signature"));
    labelFont->setText(tr("Font"));
    labelChooseYourOwnFont->setText(tr("Choose your own font"));
    toolButtonFontColor->setText(QString());
}
