/*
 * Builds and fills the panel that describes one storage entry, and the clickable folder labels of
 * the path row. Ui_FileInfoForm creates the widgets once and keeps plain pointers to them;
 * FileInfoForm styles them in its constructor and from then on reuses them, so setStorageItem
 * rewrites the texts and switches rows on or off for each entry instead of rebuilding. It copies
 * what it needs out of the entry as text and pixmaps. FileDirPathLabel is independent of the
 * panel: it holds a shared pointer to its folder and hands that back through clicked.
 */
#include "Forms/StorageWidget/FileInfoForm.h"

#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageFileDirItem.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"
#include "Utils/TextUtils.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibFontAwesome/Glyph.h>

#include <LibUi/TranslatedTexts.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Lets an icon be given by its code point; the cast does not check that the font has such a glyph.
constexpr LibFontAwesome::Glyph glyph(unsigned int codePoint)
{
    return static_cast<LibFontAwesome::Glyph>(codePoint);
}

// Used with QLocale, so MMMM is the full month name in the locale's language; hh without an AM/PM
// marker counts from 00 to 23, so five past two in the afternoon reads 14:05.
const QString DateFormat = QStringLiteral("dd MMMM yyyy, hh:mm");

/// A frame with a caption and a value side by side.
QFrame* captionRow(QWidget* parent, const char* frameName, const char* layoutName, QLabel*& caption,
    const char* captionName, QLabel*& value, const char* valueName)
{
    // The caption and value parameters are references to the caller's pointers, so this call fills
    // the fields of Ui_FileInfoForm. The caller still has to put the returned frame into a layout.
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(frameName));
    auto* layout = new QHBoxLayout(frame);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    caption = new QLabel(frame);
    caption->setObjectName(QLatin1String(captionName));
    caption->setProperty("class", QStringLiteral("labelDate"));
    layout->addWidget(caption);
    value = new QLabel(frame);
    value->setObjectName(QLatin1String(valueName));
    value->setTextFormat(Qt::PlainText);
    layout->addWidget(value);
    return frame;
}

} // namespace

// Has to run once before any of the widget fields is used, since they are null until then. The
// object names set here are what the style sheet of FileInfoForm selects on, so renaming one
// silently drops its style.
void Ui_FileInfoForm::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty()) {
        form->setObjectName(QStringLiteral("FileInfoForm"));
    }
    form->resize(376, 563);
    // Equal minimum and maximum pin the width at 376; only the height follows the surrounding
    // layout.
    form->setMinimumWidth(376);
    form->setMaximumWidth(376);
    auto* outer = new QVBoxLayout(form);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(form);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content widget is resized along with the viewport. With the horizontal bar switched off,
    // a tall entry scrolls vertically only.
    scrollArea->setWidgetResizable(true);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* content = new QVBoxLayout(scrollAreaWidgetContents);
    content->setObjectName(QStringLiteral("verticalLayout_3"));
    content->setSpacing(16);
    content->setContentsMargins(16, 16, 16, 0);

    lblPreview = new QFontIconLabel(scrollAreaWidgetContents);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setFixedSize(250, 250);
    lblPreview->setAlignment(Qt::AlignCenter);
    content->addWidget(lblPreview, 0, Qt::AlignHCenter);

    lblFilename = new ElidedLabel(scrollAreaWidgetContents);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    content->addWidget(lblFilename);

    frameFileInfo = new QFrame(scrollAreaWidgetContents);
    frameFileInfo->setObjectName(QStringLiteral("frameFileInfo"));
    auto* info = new QVBoxLayout(frameFileInfo);
    info->setObjectName(QStringLiteral("verticalLayout_2"));
    info->setSpacing(8);
    info->setContentsMargins(0, 0, 0, 0);
    lblTypeSize = new QLabel(frameFileInfo);
    lblTypeSize->setObjectName(QStringLiteral("lblTypeSize"));
    // The type part comes from a file name, so it must not be taken for rich text, which a QLabel
    // would otherwise detect by itself.
    lblTypeSize->setTextFormat(Qt::PlainText);
    info->addWidget(lblTypeSize);
    frameCreated = captionRow(frameFileInfo, "frameCreated", "horizontalLayoutCreated", lblCreated, "lblCreated",
        lblCreatedDate, "lblCreatedDate");
    info->addWidget(frameCreated);
    frameModified = captionRow(frameFileInfo, "frameModified", "horizontalLayoutModified", lblModified, "lblModified",
        lblModifiedDate, "lblModifiedDate");
    info->addWidget(frameModified);
    frameDirs
        = captionRow(frameFileInfo, "frameDirs", "layoutFolders", lblDirs, "lblDirs", lblDirsCount, "lblDirsCount");
    info->addWidget(frameDirs);
    frameFiles
        = captionRow(frameFileInfo, "frameFiles", "layoutFiles", lblFiles, "lblFiles", lblFilesCount, "lblFilesCount");
    info->addWidget(frameFiles);
    btnViewAcl = new QFontIconButton(frameFileInfo);
    btnViewAcl->setObjectName(QStringLiteral("btnViewAcl"));
    btnViewAcl->setIconSize(QSize(20, 20));
    btnViewAcl->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    info->addWidget(btnViewAcl);
    content->addWidget(frameFileInfo);
    // Takes up the spare height, so the preview, name and rows stay together at the top.
    content->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Comes after the content layout is in place, as QScrollArea requires of a widget handed to
    // it.
    scrollArea->setWidget(scrollAreaWidgetContents);
    outer->addWidget(scrollArea);
    // Runs last because it writes to labels and a button that must all exist by now.
    retranslateUi(form);
}

// The context is spelled out because this class is no QObject and has no tr() of its own. It is
// the same context that tr() uses inside FileInfoForm, so both share one set of translations.
void Ui_FileInfoForm::retranslateUi(QWidget* form)
{
    Q_UNUSED(form)
    lblPreview->setText(QCoreApplication::translate("FileInfoForm", "< File Preview >"));
    lblTypeSize->setText(QCoreApplication::translate("FileInfoForm", "< File Type and Size >"));
    lblCreated->setText(QCoreApplication::translate("FileInfoForm", "Created: "));
    lblCreatedDate->setText(QCoreApplication::translate("FileInfoForm", "< Date >"));
    lblModified->setText(QCoreApplication::translate("FileInfoForm", "Modified: "));
    lblModifiedDate->setText(QCoreApplication::translate("FileInfoForm", "< Date >"));
    lblDirs->setText(QCoreApplication::translate("FileInfoForm", "Directories:"));
    lblDirsCount->setText(QCoreApplication::translate("FileInfoForm", "< Directory Count >"));
    lblFiles->setText(QCoreApplication::translate("FileInfoForm", "Files:"));
    lblFilesCount->setText(QCoreApplication::translate("FileInfoForm", "< File Count >"));
    btnViewAcl->setText(QCoreApplication::translate("FileInfoForm", "< File ACL >"));
}

FileInfoForm::FileInfoForm(QWidget* parent)
    : QWidget(parent)
    , _ui(new Ui_FileInfoForm)
{
    _ui->setupUi(this);
    _ui->lblFilename->setLineLimiter(-1);
    _ui->lblFilename->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _ui->lblFilename->setAdaptiveHeight(true);
    _ui->lblFilename->setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _ui->lblFilename->setAlignment(Qt::AlignCenter);
    _ui->lblPreview->setProperty("class", QStringLiteral("filePreview"));
    _ui->lblTypeSize->setProperty("class", QStringLiteral("typeSize"));
    for (QLabel* value : { _ui->lblCreatedDate, _ui->lblModifiedDate, _ui->lblDirsCount, _ui->lblFilesCount }) {
        value->setProperty("class", QStringLiteral("realDate"));
    }
    _ui->btnViewAcl->setProperty("class", QStringLiteral("viewAcl"));
    // The alignment is set item by item on the widgets of this layout. It holds only widgets; a
    // spacer or nested layout added to it would make widget() return null here.
    QLayout* layout = _ui->frameFileInfo->layout();
    for (int i = 0; i < layout->count(); ++i) {
        layout->setAlignment(layout->itemAt(i)->widget(), Qt::AlignCenter);
    }

    ThemeManager* theme = ThemeManager::instance();
    // The markers take the colours in argument order: %1 background, %2 preview border, %3 file
    // name, %4 all the remaining texts. A marker used several times, as %4 is, is replaced
    // everywhere.
    setStyleSheet(QStringLiteral("#scrollAreaWidgetContents, #frameFileInfo { background-color: %1; }"
                                 "QLabel#lblPreview { border: 1px solid %2; border-radius: 8px; }"
                                 "#lblFilename { font-family: 'Open Sans'; font-weight: 500; font-size: 20px;"
                                 " color: %3; }"
                                 "#lblTypeSize, #lblCreatedDate, #lblModifiedDate, #lblDirsCount, #lblFilesCount"
                                 " { font-family: 'Open Sans'; font-weight: 500; font-size: 14px; color: %4; }"
                                 "#lblCreated, #lblModified, #lblDirs, #lblFiles { font-size: 12px; color: %4; }"
                                 "#btnViewAcl { font-family: 'Open Sans'; font-weight: 500; font-size: 14px;"
                                 " color: %4; border: none; background: transparent; }")
                      .arg(theme->colorString(ColorName::BgLight), theme->colorString(ColorName::FgLine),
                          theme->colorString(ColorName::TxtMain), theme->colorString(ColorName::TxtAlt)));
}

// Frees only the struct of pointers. The widgets themselves are children of this form and are
// deleted by the QWidget destructor afterwards.
FileInfoForm::~FileInfoForm()
{
    delete _ui;
}

void FileInfoForm::setStorageItem(StorageFileDirItem* item)
{
    // A null item leaves the panel showing the previous entry.
    if (!item) {
        qWarning() << "Input argument 'item' equal nullptr!";
        return;
    }
    if (item->isDir()) {
        _ui->lblPreview->setPixmap(
            LibFontAwesome::RasterizeLight(glyph(0xF07C), ThemeManager::instance()->color(ColorName::Accent), 64));
        _ui->lblTypeSize->setText(tr("%1 — %2").arg(
            tr("Folder"), AppUtils::Text::bytesToHuman(StorageFileDirItem::calculateTotalSize(item))));
        // Only direct children are counted, not those of nested folders: 7 children with 3 folders
        // among them show as 3 directories and 4 files.
        const auto& children = item->children();
        const int folders = int(std::count_if(
            children.cbegin(), children.cend(), [](const StorageFileDirItem* child) { return child->isDir(); }));
        _ui->lblDirsCount->setText(QString::number(folders));
        _ui->lblFilesCount->setText(QString::number(std::max(0, int(children.size()) - folders)));
        // Both branches set all four rows, because the panel is reused and a folder may follow a
        // file or the other way round.
        _ui->frameCreated->hide();
        _ui->frameModified->hide();
        _ui->frameDirs->show();
        _ui->frameFiles->show();
    } else {
        _ui->lblPreview->setPixmap(
            AppUtils::Image::filenameToIcon(item->name(), QColor()).pixmap(QSize(64, 64), QIcon::Normal, QIcon::Off));
        const int dot = item->name().lastIndexOf(QLatin1Char('.'));
        // The type is whatever follows the last dot, in capitals: "report.tar.gz" gives "GZ" and
        // ".profile" gives "PROFILE". Without a dot the whole name is used, so "Makefile" gives
        // "MAKEFILE"; a name ending in a dot gives an empty type.
        const QString type = (dot < 0 ? item->name() : item->name().mid(dot + 1)).toUpper();
        // Both values go into one arg() call, which replaces the markers in a single pass. With
        // chained calls, a "%2" inside the file's type would be taken for the size marker.
        _ui->lblTypeSize->setText(tr("%1 — %2").arg(type, AppUtils::Text::bytesToHuman(item->size())));
        // The server reports one time per file, its last change: both rows show it.
        const QString date = QLocale().toString(item->timeModified(), DateFormat);
        _ui->lblModifiedDate->setText(date);
        _ui->lblCreatedDate->setText(date);
        _ui->frameCreated->show();
        _ui->frameModified->show();
        _ui->frameDirs->hide();
        _ui->frameFiles->hide();
    }
    // Shared by files and folders: an entry with an empty name is shown as "My Files". Direction
    // control characters can make a name read in another order than it is stored, hence the filter
    // on server names.
    _ui->lblFilename->setText(item->name().isEmpty() ? tr("My Files") : WithoutBidiControls(item->name()));

    // Taken from the Active group whatever state the window is in, so the icon does not get the
    // colour of an inactive window.
    const QColor color = _ui->btnViewAcl->palette().color(QPalette::Active, QPalette::Text);
    const auto entry = item->storageBase();
    // An entry without a storage base is treated like one with an empty access list: both read as
    // private.
    if (!entry || entry->acl().isEmpty()) {
        _ui->btnViewAcl->setIcon(glyph(0xF023), color, LibFontAwesome::Style::Solid);
        _ui->btnViewAcl->setText(tr("Available only to me"));
    } else {
        _ui->btnViewAcl->setIcon(glyph(0xF500), color, LibFontAwesome::Style::Solid);
        // The number is the count of access list entries, so 3 entries read as "Available to 3
        // user(s)".
        _ui->btnViewAcl->setText(tr("Available to %1 user(s)").arg(entry->acl().size()));
    }
}

void FileInfoForm::changeEvent(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange) {
        _ui->retranslateUi(this);
    }
    // The base class gets every change event, the language change included, so its own handling
    // still runs.
    QWidget::changeEvent(event);
}

FileDirPathLabel::FileDirPathLabel(QSharedPointer<Kestrune::Storage::StorageFileDir> dir, QWidget* parent)
    : QLabel(parent)
    , _dir(std::move(dir))
{
    // Folder names come from the server: never markup.
    setTextFormat(Qt::PlainText);
    // Reads the member, not the parameter, which was moved from in the initializer list and is
    // null by now. A null folder is treated like one without a name.
    const QString name = _dir ? _dir->name() : QString();
    // QT_TR_NOOP only marks the text for translation and passes the source string on, so the
    // helper receives the untranslated text together with its context. A real folder name is not
    // translatable and is set directly.
    if (name.isEmpty())
        (new LibUi::TranslatedTexts(this, "FileDirPathLabel"))->set(this, "text", QT_TR_NOOP("My Files"));
    else
        setText(WithoutBidiControls(name));
    setCursor(Qt::PointingHandCursor);
}

// Reacts to the press of any mouse button, without waiting for the release. The QLabel handler is
// not called, so its own press handling does not run.
void FileDirPathLabel::mousePressEvent(QMouseEvent* event)
{
    if (event) {
        event->accept();
    }
    // The signal takes the shared pointer by value, so a receiver can keep the folder alive
    // independently of this label. It is null when the label was built without a folder.
    Q_EMIT clicked(_dir);
}
