#pragma once

class QComboBox;
class QFontComboBox;
class QFontIconButton;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;
class RichTextEdit;
class Switcher;

/// The form of the signature and font tab: the signature group (title, the signature-after-
/// reply switch with its cloud button, the editor) above the font group (title, the own-font
/// switch, font, size and colour). It holds no behaviour; the tab fills and connects it.
class Ui_SignatureAndFontTab
{
public:
    QGridLayout* gridLayout = nullptr;
    QFrame* frameSignature = nullptr;
    QGridLayout* gridLayout_12 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* labelSigAfterReply = nullptr;
    QFontIconButton* btnDefaultSigAfterReply = nullptr;
    Switcher* switcherSigAfterReply = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    RichTextEdit* richTextEdit = nullptr;
    QLabel* labelSignature = nullptr;
    QFrame* frameFont = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayoutFontHeader = nullptr;
    QLabel* labelFont = nullptr;
    QHBoxLayout* horizontalLayoutChooseYourOwnFont = nullptr;
    QLabel* labelChooseYourOwnFont = nullptr;
    Switcher* switcherChooseYourOwnFont = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFontComboBox* fontComboBox = nullptr;
    QComboBox* comboBoxFontSize = nullptr;
    QToolButton* toolButtonFontColor = nullptr;

    void setupUi(QWidget* root);
    void retranslateUi(QWidget* root);
};
