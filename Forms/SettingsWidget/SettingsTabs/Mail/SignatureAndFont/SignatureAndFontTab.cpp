/*
 * Edits the mail signature, in an HTML and a plain form, together with a text font. Signature
 * texts flow from the agent's preferences through updateWidgetValue() into m_html and m_plain and
 * from there into the editor, which shows one form at a time. Saving takes the shown form back,
 * stores the preferences and uploads the HTML form as a file to the account's storage; the outcome
 * of the upload is booked even if the tab is gone by then. Storing a preference can re-enter
 * updateWidgetValue(), so the members may change during a save. The own-font switch is an
 * application setting, not an account one.
 */
#include "Forms/SettingsWidget/SettingsTabs/Mail/SignatureAndFont/SignatureAndFontTab.h"

#include "FontSettings/QFontSettings.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/DefaultSettingButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontSizeModel.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "RichTextEdit/RichTextEdit.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Storage/FileUploadManager.h"
#include "Storage/StorageBase.h"
#include "Storage/StorageManager.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/HtmlUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QTemporaryFile>
#include <QtGui/QTextDocument>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidgetAction>

namespace {

const QString HTMLSignatureData = QStringLiteral("HTMLSignatureData");
const QString Signature = QStringLiteral("Signature");
const QString UseHTMLCompose = QStringLiteral("UseHTMLCompose");
const QString LastModifiedHTMLSignature = QStringLiteral("LastModifiedHTMLSignature");
const QString SignatureAfterReply = QStringLiteral("SignatureAfterReply");
const QString UseDefaultFontSettings = QStringLiteral("UseDefaultFontSettings");
const QString SignatureFolder = QStringLiteral("private/settings/signatures");
const QString SignatureFile = QStringLiteral("signature.html");

void removeTemporaryFile(const QString& path)
{
    if (!QFile::remove(path))
        qCritical().noquote() << "Remove file '" << path << "' failed!";
}

/// Books the end of the signature's @p upload from the temporary file @p path in the account's
/// preferences and then removes that file, whichever way the upload ends.
void followSignatureUpload(FileUploadManager* upload, QPointer<Kestrune::Environment::XIMSSAgent> guarded,
    const QString& path, const QString& html, const QString& plain)
{
    // The upload is both sender and context and the handlers hold copies only, so they work
    // without the tab. The direct connection runs them before the emitting call returns.
    QObject::connect(
        upload, &FileUploadManager::complete, upload,
        [guarded, path, html](const QString&, const QString&, const QString&, const QString&) {
            // The guarded pointer turns null when the agent is deleted, so the preferences are
            // looked up only now, when the upload has ended.
            auto* prefs = guarded ? guarded->getPlugin<PrefSettingsManager>() : nullptr;
            LIB_ASSERT(prefs, "settingsManager");
            if (prefs) {
                prefs->setValue(UseHTMLCompose, QStringLiteral("YES"), true);
                prefs->setValue(HTMLSignatureData, html, false);
                prefs->setValue(LastModifiedHTMLSignature,
                    QDateTime::currentDateTimeUtc().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), false);
            }
            removeTemporaryFile(path);
        },
        Qt::DirectConnection);
    QObject::connect(
        upload, &UploadManager::exceptionReceived, upload,
        [guarded, path, plain](const QString&) {
            auto* prefs = guarded ? guarded->getPlugin<PrefSettingsManager>() : nullptr;
            LIB_ASSERT(prefs, "settingsManager");
            if (prefs) {
                // A failed upload falls back to the plain signature: HTML composing is switched
                // off, and the HTML text and its time stamp are emptied.
                prefs->setValue(UseHTMLCompose, QStringLiteral("NO"), true);
                prefs->setValue(HTMLSignatureData, QString(), false);
                prefs->setValue(Signature, plain, true);
                prefs->setValue(LastModifiedHTMLSignature, QString(), false);
            }
            removeTemporaryFile(path);
        },
        Qt::DirectConnection);
    // A stopped upload leaves no journal row: nothing reads the file again.
    QObject::connect(
        upload, &UploadManager::stopped, upload, [path]() { QFile::remove(path); }, Qt::DirectConnection);
}

} // namespace

SignatureAndFontTab::SignatureAndFontTab(QWidget* parent)
    : QWidget(parent)
{
    m_ui.setupUi(this);
    m_sizes = new QFontSizeModel(this);
    m_ui.labelSignature->setObjectName(QStringLiteral("settingsGroupTitle"));
    m_ui.labelFont->setObjectName(QStringLiteral("settingsGroupTitle"));
    m_ui.comboBoxFontSize->setModel(m_sizes);
    m_ui.richTextEdit->setIsAutoConvertToPlainText(false);
    connect(m_ui.richTextEdit, &RichTextEdit::formattingChanded, this, &SignatureAndFontTab::onFormattingChange);
    connect(m_ui.richTextEdit, &RichTextEdit::imagesAdded, this, &SignatureAndFontTab::onInsertImage);
    connect(m_ui.richTextEdit, &RichTextEdit::pastedImage, this, &SignatureAndFontTab::onPasteImage);
    connect(m_ui.fontComboBox, &QFontComboBox::currentFontChanged, this, &SignatureAndFontTab::onCurrentFontChanged);
    connect(
        m_ui.switcherChooseYourOwnFont, &Switcher::toggled, this, &SignatureAndFontTab::onSwitcherChooseYourOwnFont);
    initColorDialog();
    if (QLineEdit* edit = m_ui.fontComboBox->lineEdit())
        LibUi::WrapAsPopupMenu(*edit);
    SettingsTabs::makeDefaultSettingButton(m_ui.btnDefaultSigAfterReply);
    connect(
        m_ui.btnDefaultSigAfterReply, &QAbstractButton::toggled, this, &SignatureAndFontTab::onDefaultSigAfterReply);
}

SignatureAndFontTab::~SignatureAndFontTab()
{
    // Cut here, while the members that updateWidgetValue() uses still exist; QObject's own
    // destructor would do it only after they are gone.
    disconnectAgent();
}

// Expects disconnectAgent() to have run first, as in loadSettings(); otherwise the previous
// agent's preferences would go on updating the page as well.
void SignatureAndFontTab::connectAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    // The remembered upload belongs to one account's storage and says nothing about another's.
    // Reloading for the same agent keeps it.
    if (agent != m_agent)
        m_uploadedHtml.clear();
    m_agent = agent;
    m_prefs = agent ? agent->getPlugin<PrefSettingsManager>() : nullptr;
    if (m_prefs)
        m_connections << connect(
            m_prefs, &PrefSettingsManager::prefUpdated, this, &SignatureAndFontTab::updateWidgetValue);
}

void SignatureAndFontTab::disconnectAgent()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void SignatureAndFontTab::showHtml()
{
    // As the composer signs: without an HTML form, the plain signature stands for it.
    m_ui.richTextEdit->setNew(m_html.isEmpty() ? AppUtils::HTML::replaceSpecialSymbolsToHtml(m_plain) : m_html, false);
}

// Counterpart of showHtml(): with only an HTML signature, its bare text is shown. The derived text
// goes to the editor alone and m_plain stays empty, so it still counts as missing.
void SignatureAndFontTab::showPlain()
{
    QString plain = m_plain;
    if (plain.isEmpty() && !m_html.isEmpty()) {
        QTextDocument document;
        document.setHtml(m_html);
        plain = document.toPlainText();
    }
    m_ui.richTextEdit->setNew(AppUtils::HTML::replaceSpecialSymbolsToHtml(plain), false);
}

// The editor gives its text back without the blanks that ended the stored form (a stored
// file ends with a line break), so they are no change of the user's.
void SignatureAndFontTab::rememberShownSignature()
{
    m_shownBody = m_ui.richTextEdit->getHtmlBody().trimmed();
    m_shownFormatting = m_ui.richTextEdit->isFormattingEnabled();
}

bool SignatureAndFontTab::isSignatureEdited() const
{
    // A switch of mode alone counts as an edit, even when the text is the same.
    return m_ui.richTextEdit->isFormattingEnabled() != m_shownFormatting
        || m_ui.richTextEdit->getHtmlBody().trimmed() != m_shownBody;
}

// Reached in two ways: from the agent's prefUpdated signal, which includes changes made by this
// tab's own save, and by direct calls from loadSettings().
void SignatureAndFontTab::updateWidgetValue(const QString& name)
{
    if (!m_prefs)
        return;
    // The stored values are what the editor shows: a mode switch made for them takes no text
    // from the editor, and what the editor then shows is what the user has not changed.
    const QScopedValueRollback<bool> refreshing(m_refreshing, true);
    if (refreshSignature(name))
        rememberShownSignature();
}

// Takes over one stored value and returns true only if the editor was filled again. A value whose
// form is not on show is merely remembered: with formatting on and an HTML signature present, a
// new Signature updates m_plain and returns false. Were m_html empty, the plain text would stand
// in for it and be shown, giving true.
bool SignatureAndFontTab::refreshSignature(const QString& name)
{
    const bool formatting = m_ui.richTextEdit->isFormattingEnabled();
    if (name == HTMLSignatureData) {
        m_html = m_prefs->value(name);
        if (formatting)
            showHtml();
        else if (m_plain.isEmpty())
            showPlain();
        else
            return false;
    } else if (name == Signature) {
        m_plain = m_prefs->value(name);
        if (!formatting)
            showPlain();
        else if (m_html.isEmpty())
            showHtml();
        else
            return false;
    } else if (name == UseHTMLCompose) {
        // Only YES turns formatting on; an empty or other value means plain.
        const bool stored = m_prefs->value(name) == QLatin1String("YES");
        // The mode change may already fill the editor through onFormattingChange(). The fill below
        // is still needed when the editor was in this mode before.
        m_ui.richTextEdit->setFormattingEnable(stored);
        if (stored)
            showHtml();
        else
            showPlain();
    } else {
        return false;
    }
    return true;
}

void SignatureAndFontTab::onFormattingChange(bool formatting)
{
    // During a refresh m_html and m_plain hold the stored values, so reading the editor back here
    // would overwrite them with older text.
    if (m_refreshing) {
        if (formatting)
            showHtml();
        else
            showPlain();
        return;
    }
    if (formatting) {
        // The argument is the new mode, so the editor's text belongs to the form being left and is
        // kept before the other form replaces it. With "Bob" typed as plain text and no HTML
        // signature, turning formatting on stores "Bob" in m_plain and shows it converted to HTML.
        m_plain = m_ui.richTextEdit->toPlainText().trimmed();
        showHtml();
    } else {
        m_html = m_ui.richTextEdit->getHtmlBody();
        showPlain();
    }
}

void SignatureAndFontTab::onPasteImage(const QByteArray& data)
{
    const QString type = QMimeDatabase().mimeTypeForData(data).name();
    // The image is embedded in the HTML as a data URI, so the signature file needs no image files
    // beside it. The type comes from the bytes, not from a file name: PNG data starts with
    // data:image/png;base64, followed by the encoded content.
    m_ui.richTextEdit->insertImg(QStringLiteral("data:%1;base64,%2").arg(type, QString::fromLatin1(data.toBase64())));
}

void SignatureAndFontTab::onInsertImage(const QString& path)
{
    onPasteImage(AppUtils::FileSystem::rawFileContent(path));
}

void SignatureAndFontTab::loadSettings()
{
    // Comes before the agent check, so the old preferences stop updating the page even when no
    // agent is left, and loading twice does not connect twice.
    disconnectAgent();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        m_prefs = nullptr;
        m_agent = nullptr;
        m_ui.richTextEdit->setCompleterAgent(nullptr);
        return;
    }
    m_ui.richTextEdit->setCompleterAgent(agent);
    connectAgent(agent);
    if (!m_prefs)
        return;
    // Both texts are loaded before the mode: UseHTMLCompose comes last and fills the editor from
    // m_html or m_plain, which by then belong to this account.
    updateWidgetValue(HTMLSignatureData);
    updateWidgetValue(Signature);
    updateWidgetValue(UseHTMLCompose);
    const bool ownAfterReply = !m_prefs->isDefault(SignatureAfterReply);
    m_ui.btnDefaultSigAfterReply->setChecked(ownAfterReply);
    // setChecked() emits toggled only on a change, so the handler is called directly to bring the
    // switch in line when the button already stood right.
    onDefaultSigAfterReply(ownAfterReply);
    m_ui.switcherSigAfterReply->setChecked(m_prefs->value(SignatureAfterReply) == QLatin1String("YES"));

    // A stored true means the user's own font: it turns the switch on and unlocks the controls.
    // False, or no stored value, gives the default font settings.
    const bool own = GuiApplicationSettings::instance()->value(UseDefaultFontSettings, false).toBool();
    m_ui.switcherChooseYourOwnFont->setChecked(own);
    onSwitcherChooseYourOwnFont(own);
    const QFontSettings fonts = own ? QFontSettings() : QFontSettings::defaultFontSettings();
    setCurrentFontSettings(fonts);
    m_ui.richTextEdit->setCurrentFontSettings(fonts);
}

void SignatureAndFontTab::saveSettings()
{
    if (!m_prefs)
        return;
    // Save writes every tab: a signature the user did not touch stays as stored, whatever
    // form of it the editor shows.
    if (isSignatureEdited())
        saveSignature();
    // With the button checked an explicit YES or NO is stored, even if it equals the default;
    // unchecked, the preference is put back to its default.
    if (m_ui.btnDefaultSigAfterReply->isChecked())
        m_prefs->setValue(SignatureAfterReply,
            m_ui.switcherSigAfterReply->isChecked() ? QStringLiteral("YES") : QStringLiteral("NO"), true);
    else
        m_prefs->setValueToDefault(SignatureAfterReply, true);

    const bool own = m_ui.switcherChooseYourOwnFont->isChecked();
    GuiApplicationSettings::instance()->setValue(UseDefaultFontSettings, own);
    QFontSettings fonts = QFontSettings::defaultFontSettings();
    // Own settings are saved only with the switch on, so turning it off does not write the
    // defaults over them; the editor gets the defaults either way.
    if (own) {
        fonts = currentFontSettings();
        fonts.save();
    }
    m_ui.richTextEdit->setCurrentFontSettings(fonts);
}

void SignatureAndFontTab::saveSignature()
{
    // Only the form on show is read from the editor. The other keeps what was last loaded or what
    // the last switch of mode left in it.
    if (m_ui.richTextEdit->isFormattingEnabled()) {
        QString html = m_ui.richTextEdit->getHtmlBody();
        m_html = AppUtils::HTML::removeHtmlComments(html).trimmed();
    } else {
        m_plain = m_ui.richTextEdit->toPlainText();
    }
    // A blank editor means no signature: all three preferences go back to their defaults and
    // nothing is uploaded.
    if (m_ui.richTextEdit->getHtmlBody().trimmed().isEmpty()) {
        m_prefs->setValueToDefault(UseHTMLCompose, true);
        m_prefs->setValueToDefault(HTMLSignatureData, false);
        m_prefs->setValueToDefault(Signature, true);
    } else {
        // Copies: storing a preference refreshes the texts through updateWidgetValue().
        const QString html = m_html;
        const QString plain = m_plain;
        m_prefs->setValue(UseHTMLCompose, QStringLiteral("YES"), true);
        // Has to be compared before the new text is stored below, or the two would always be
        // equal.
        bool upload = html != m_prefs->value(HTMLSignatureData);
        // An upload of this very text that is on its way or done (its folder may not be
        // listed again yet) is not repeated.
        if (!upload && html != m_uploadedHtml) {
            // The text equals the stored one but this tab has not uploaded it, so the file itself
            // is looked for. If the storage lacks it, it is uploaded again; without a storage
            // plugin it is not.
            auto* storage = m_agent ? m_agent->getPlugin<StorageManager>() : nullptr;
            LIB_ASSERT(storage, "storageManager");
            upload
                = storage && !storage->findStorageFromRoot(QStringLiteral("%1/%2").arg(SignatureFolder, SignatureFile));
        }
        if (upload) {
            // The preference stored above may have reset both members to the old stored texts, and
            // uploadHTMLSignature() reads its texts from them.
            m_html = html;
            m_plain = plain;
            uploadHTMLSignature();
            m_prefs->setValue(HTMLSignatureData, html, false);
        }
        if (plain != m_prefs->value(Signature))
            m_prefs->setValue(Signature, plain, true);
    }
    // What the editor holds now is saved: it counts as shown until the user changes it again.
    rememberShownSignature();
}

void SignatureAndFontTab::uploadHTMLSignature()
{
    Kestrune::Environment::XIMSSAgent* agent = m_agent;
    LIB_ASSERT(agent, "agent");
    auto* storage = agent ? agent->getPlugin<StorageManager>() : nullptr;
    LIB_ASSERT(storage, "storageManager");
    if (!storage)
        return;
    // Finds the signature folder or creates it; the second lookup is what tells whether the
    // creation worked.
    QSharedPointer<Kestrune::Storage::StorageBase> entry = storage->findStorageFromRoot(SignatureFolder);
    if (!entry) {
        storage->createFileDir(SignatureFolder, nullptr);
        entry = storage->findStorageFromRoot(SignatureFolder);
    }
    if (!entry) {
        qCritical().noquote() << "Create dir path '" << SignatureFolder << "' failed!";
        return;
    }
    const auto folder = entry.dynamicCast<Kestrune::Storage::StorageFileDir>();
    if (!folder) {
        qCritical().noquote() << "Dynamic cast to '"
                              << "StorageFileDir"
                              << "' failed!";
        return;
    }
    // A file of its own, made exclusively and readable by this user only: never a fixed name
    // in the shared temporary folder, which another user could have prepared or could read.
    QTemporaryFile file(QStringLiteral("%1/signature-XXXXXX.html").arg(AppUtils::FileSystem::getTemporaryDirectory()));
    // The upload reads the file after this function has returned, so it must outlive the
    // QTemporaryFile object. From here on each way out has to remove it or leave that to a
    // handler.
    file.setAutoRemove(false);
    // Writing is buffered, so an error such as a full disk may show only at the flush; without it
    // a cut-off signature could be uploaded.
    if (!file.open() || file.write(m_html.toUtf8()) < 0 || !file.flush()) {
        qCritical().noquote() << "Cannot write the signature file:" << file.errorString();
        file.remove();
        return;
    }
    const QString path = file.fileName();
    file.close();
    FileUploadManager* upload = storage->uploadFile(path, folder, SignatureFile);
    // Copies for the handlers, since m_html and m_plain may change before the upload ends.
    const QString html = m_html;
    const QString plain = m_plain;
    QPointer<Kestrune::Environment::XIMSSAgent> guarded = agent;
    if (!upload) {
        // No uploader can still mean a queued upload, recognised by a storage entry in the osNew
        // state. Without one, nothing will read the temporary file and it is removed.
        const auto entry = storage->findStorageFromRoot(QStringLiteral("%1/%2").arg(SignatureFolder, SignatureFile));
        if (!entry || entry->objectState() != Kestrune::Environment::ObjectState::osNew) {
            removeTemporaryFile(path);
            return;
        }
        // Offline: the upload waits in the storage's journal, which names this file. The file
        // stays until the upload that a later connection starts for it has run (the tab may be
        // gone by then).
        const QString absolute = QFileInfo(path).absoluteFilePath();
        // The handler must disconnect itself, but its connection exists only after connect()
        // returns. The shared pointer lets it reach the handle that is filled in afterwards.
        auto link = QSharedPointer<QMetaObject::Connection>::create();
        *link = connect(storage, &StorageManager::startNewUploader, storage,
            [link, guarded, path, absolute, html, plain](FileUploadManager* replayed) {
                // The signal comes for other uploads too, so the local file tells which one is
                // meant. Both paths are made absolute so that a relative spelling does not hide a
                // match.
                if (!replayed || QFileInfo(replayed->localPath()).absoluteFilePath() != absolute)
                    return;
                QObject::disconnect(*link);
                followSignatureUpload(replayed, guarded, path, html, plain);
            });
        // m_uploadedHtml is not set here; a later save of the same text finds the queued entry by
        // its path and does not upload again.
        return;
    }
    m_uploadedHtml = html;
    const auto notUploaded = [this, html]() {
        // Only the upload that set the text may clear it: if "A" fails after "B" was started,
        // m_uploadedHtml holds "B" and stays.
        if (m_uploadedHtml == html)
            m_uploadedHtml.clear();
    };
    connect(upload, &UploadManager::exceptionReceived, this, notUploaded);
    connect(upload, &UploadManager::stopped, this, notUploaded);
    followSignatureUpload(upload, guarded, path, html, plain);
}

// Without an own choice the switch is locked and shows the default value; with one it is unlocked
// and starts from the stored value.
void SignatureAndFontTab::onDefaultSigAfterReply(bool own)
{
    m_ui.switcherSigAfterReply->setEnabled(own);
    if (m_prefs)
        m_ui.switcherSigAfterReply->setChecked(
            (own ? m_prefs->value(SignatureAfterReply) : m_prefs->defaultValue(SignatureAfterReply))
            == QLatin1String("YES"));
}

void SignatureAndFontTab::onSwitcherChooseYourOwnFont(bool on)
{
    m_ui.fontComboBox->setEnabled(on);
    m_ui.comboBoxFontSize->setEnabled(on);
    m_ui.toolButtonFontColor->setEnabled(on);
    // The locked controls show the defaults that apply; turning the switch on leaves their values
    // as a starting point.
    if (!on)
        setCurrentFontSettings(QFontSettings::defaultFontSettings());
}

void SignatureAndFontTab::setCurrentFontSettings(const QFontSettings& settings)
{
    // The font goes first: a change of font runs onCurrentFontChanged(), which rebuilds the list
    // of sizes searched below.
    m_ui.fontComboBox->setCurrentFont(settings.font());
    // The first size is the fallback for one the font does not offer. With rows 10, 12 and 14, a
    // size of 12 picks the second row, while 13 ends at 10. An empty list gives an empty text.
    QString text = m_sizes->rowCount() > 0 ? m_sizes->index(0, 0).data().toString() : QString();
    for (int row = 0; row < m_sizes->rowCount(); ++row) {
        if (m_sizes->index(row, 0).data(QFontSizeModel::SizeValue).toInt() == settings.fontSize()) {
            text = m_sizes->index(row, 0).data().toString();
            break;
        }
    }
    m_ui.comboBoxFontSize->setCurrentText(text);
    setCurrentTextColor(settings.fontColor());
}

QFontSettings SignatureAndFontTab::currentFontSettings() const
{
    QFontSettings settings;
    settings.setFont(m_ui.fontComboBox->currentFont());
    settings.setFontSize(m_ui.comboBoxFontSize->currentData(QFontSizeModel::SizeValue).toInt());
    // The colour comes from the property that setCurrentTextColor() sets, so both must use the
    // same property name.
    settings.setFontColor(m_ui.toolButtonFontColor->property("BackgroundColor").value<QColor>());
    return settings;
}

void SignatureAndFontTab::onCurrentFontChanged(const QFont& font)
{
    // Read before the rebuild, which may lose the current row. The size is selected again if the
    // new font has it, by value, since its row may have moved.
    const QVariant size = m_ui.comboBoxFontSize->currentData(QFontSizeModel::SizeValue);
    m_sizes->updateSizesBy(font, false, false);
    if (size.isValid() && m_sizes->hasSize(size.toInt())) {
        const int index = m_ui.comboBoxFontSize->findData(size, QFontSizeModel::SizeValue);
        if (index >= 0)
            m_ui.comboBoxFontSize->setCurrentIndex(index);
    }
}

void SignatureAndFontTab::setCurrentTextColor(const QColor& color)
{
    m_ui.toolButtonFontColor->setStyleSheet(QStringLiteral("background-color: \"%1\";").arg(color.name()));
    m_ui.toolButtonFontColor->setProperty("BackgroundColor", color);
}

void SignatureAndFontTab::initColorDialog()
{
    auto* dialog = new QColorDialog;
    // As a plain widget the dialog can sit inside the menu instead of opening a window. That also
    // rules out the native dialog, and no buttons are needed because each change of colour is
    // applied at once.
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    auto* menu = new QMenu(m_ui.toolButtonFontColor);
    auto* action = new QWidgetAction(menu);
    // The action takes ownership of the dialog, and the menu and its action belong to the button,
    // so the whole chain is deleted with it.
    action->setDefaultWidget(dialog);
    menu->addAction(action);
    m_ui.toolButtonFontColor->setMenu(menu);
    m_ui.toolButtonFontColor->setPopupMode(QToolButton::InstantPopup);
    connect(dialog, &QColorDialog::currentColorChanged, this, &SignatureAndFontTab::setCurrentTextColor);
}

void SignatureAndFontTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui.retranslateUi(this);
    QWidget::changeEvent(event);
}
