/*
 * Declares the struct of pointers through which the editor's code reaches its controls; setupUi
 * fills it and retranslateUi renews the texts.
 */
#pragma once

#include <QtCore/QCoreApplication>

class EditWebView;
class FontComboBox;
class QButtonGroup;
class QComboBox;
class QFontIconButton;
class QFrame;
class FlowLayout;
class QHBoxLayout;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;
class QWidget;

/// The widgets of the rich-text editor: a one-row formatting tool bar above the
/// editable page.
struct Ui_RichTextEdit
{
    // Null until setupUi has run. The struct has no destructor and owns none of these objects:
    // they belong to the widget passed to setupUi through Qt's parent chain, so the pointers
    // dangle once that widget is gone.
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* composerToolbar = nullptr;
    FlowLayout* horizontalLayout_7 = nullptr;
    QFontIconButton* mctbDisableFormatting = nullptr;
    FontComboBox* mctbFontCombobox = nullptr;
    QComboBox* comboBoxFontSize = nullptr;
    QToolButton* toolButtonTextColor = nullptr;
    QToolButton* toolButtonMarker = nullptr;
    QFontIconButton* mctbClearTextStyle = nullptr;
    QFontIconButton* mctbBold = nullptr;
    QFontIconButton* mctbItalic = nullptr;
    QFontIconButton* mctbStrike = nullptr;
    QFontIconButton* mctbUnderline = nullptr;
    QFontIconButton* mctbOrderedList = nullptr;
    QFontIconButton* mctbUnorderedList = nullptr;
    QFontIconButton* mctbAlignLeft = nullptr;
    QFontIconButton* mctbAlignCenter = nullptr;
    QFontIconButton* mctbAlignRight = nullptr;
    QFontIconButton* mctbAlignJustify = nullptr;
    QFontIconButton* btnOutdent = nullptr;
    QFontIconButton* btnIndent = nullptr;
    QFontIconButton* tableMenu = nullptr;
    QFontIconButton* insertIMGbtn = nullptr;
    QFontIconButton* insertLinkButton = nullptr;
    QButtonGroup* textAlignment = nullptr;
    EditWebView* webView = nullptr;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);

    // Provides a static tr() with the context "RichTextEdit", as the struct is no QObject. The
    // macro ends in a private section, so it stays last: members declared after it would not be
    // public.
    Q_DECLARE_TR_FUNCTIONS(RichTextEdit)
};
