// The file dialogs on real folders: where each opens, what it returns, and which
// folder the next one remembers. A timer drives the open modal dialog.

#include "Application/FileDialogs.h"
#include "Application/Settings/GuiApplicationSettings.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <functional>

namespace {

/// Runs @p act on the next modal file dialog once it is open.
void whenDialogOpens(const std::function<void(QFileDialog*)>& act)
{
    QTimer::singleShot(0, [act] {
        QFileDialog* dialog = nullptr;
        QVERIFY(MaerluneTest::waitFor(
            [&dialog] {
                dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                return dialog != nullptr;
            },
            10000));
        act(dialog);
    });
}

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class FileDialogsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;
    QTemporaryDir m_files;
    QSharedPointer<QSettings> m_settings;

    QString remembered() const
    {
        QSettings file(m_settings->fileName(), QSettings::IniFormat);
        return file.value(lastFileDialogDirectoryPathKey()).toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = QSharedPointer<QSettings>::create(m_config.filePath("gui.ini"), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);
        QDir(m_files.path()).mkpath("full");
        QDir(m_files.path()).mkpath("empty");
        touch(m_files.filePath("full/one.txt"));
        touch(m_files.filePath("full/two.txt"));
    }

    void init() { m_settings->clear(); }

    void withNothingRememberedDialogsOpenAtHome()
    {
        QCOMPARE(lastFileDialogDirectoryPath(), QDir::homePath());
        QString opened;
        QString caption;
        whenDialogOpens([&](QFileDialog* dialog) {
            opened = dialog->directory().absolutePath();
            caption = dialog->windowTitle();
            dialog->reject();
        });
        QCOMPARE(getSelectedFile(nullptr, QString()), QString());
        QCOMPARE(opened, QDir(QDir::homePath()).absolutePath());
        QCOMPARE(caption, QStringLiteral("Maerlune"));
        QVERIFY(remembered().isEmpty());
    }

    void openingFilesRemembersTheirFolder()
    {
        const QString one = m_files.filePath("full/one.txt");
        const QString two = m_files.filePath("full/two.txt");
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QFileDialog::ViewMode view = QFileDialog::List;
        whenDialogOpens([&](QFileDialog* dialog) {
            mode = dialog->fileMode();
            view = dialog->viewMode();
            dialog->selectFile(QStringLiteral("\"one.txt\" \"two.txt\""));
            static_cast<QDialog*>(dialog)->accept();
        });
        const QStringList chosen = getSelectedFiles(nullptr, "Attach", m_files.filePath("full"));
        QCOMPARE(mode, QFileDialog::ExistingFiles);
        QCOMPARE(view, QFileDialog::Detail);
        QCOMPARE(chosen, (QStringList { one, two }));
        QCOMPARE(remembered(), QDir(m_files.filePath("full")).absolutePath());

        // The next dialog without a folder opens there; cancelling keeps it.
        QString opened;
        whenDialogOpens([&](QFileDialog* dialog) {
            opened = dialog->directory().absolutePath();
            dialog->reject();
        });
        QVERIFY(getSelectedFiles(nullptr, QString()).isEmpty());
        QCOMPARE(opened, QDir(m_files.filePath("full")).absolutePath());
        QCOMPARE(remembered(), QDir(m_files.filePath("full")).absolutePath());
    }

    void savingIntoAnEmptyFolderRemembersHome()
    {
        whenDialogOpens([&](QFileDialog* dialog) {
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
            static_cast<QDialog*>(dialog)->accept();
        });
        const QString saved = getSaveFileName(nullptr, "Save", "report.txt", m_files.filePath("empty"));
        QCOMPARE(saved, QDir(m_files.filePath("empty")).absoluteFilePath("report.txt"));
        QCOMPARE(remembered(), QDir::homePath());
    }

    void saveFiltersComeFromTheFileName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("onlyAny");
        QTest::newRow("known extension") << "notes.txt" << false;
        QTest::newRow("unknown extension") << "blob.zzqqxx" << true;
    }

    void saveFiltersComeFromTheFileName()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, onlyAny);
        QStringList filters;
        whenDialogOpens([&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            dialog->reject();
        });
        QCOMPARE(getSaveFileName(nullptr, QString(), fileName, m_files.path()), QString());
        QVERIFY(!filters.isEmpty());
        QCOMPARE(filters.constLast(), QStringLiteral("Any files (*)"));
        QCOMPARE(filters.size() == 1, onlyAny);
        if (!onlyAny)
            QVERIFY(filters.constFirst().contains("*.txt"));
    }

    void aChosenFolderComesBackWithSlashAndIsRemembered()
    {
        const QString full = QDir(m_files.filePath("full")).absolutePath();
        whenDialogOpens([&](QFileDialog* dialog) {
            QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
            dialog->selectFile(full);
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(getSaveDirectory(nullptr, QString(), m_files.path()), full + "/");
        QCOMPARE(remembered(), full);

        // An empty folder is not remembered: home is.
        const QString empty = QDir(m_files.filePath("empty")).absolutePath();
        whenDialogOpens([&](QFileDialog* dialog) {
            dialog->selectFile(empty);
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(getSaveDirectory(nullptr, QString(), m_files.path()), empty + "/");
        QCOMPARE(remembered(), QDir::homePath());
    }

    void rememberingAMissingFolderFallsBackToHome()
    {
        saveLastFileDialogDirectoryPath(m_files.filePath("missing/file.txt"));
        QCOMPARE(remembered(), QDir::homePath());
        saveLastFileDialogDirectoryPath(m_files.filePath("full/"));
        QCOMPARE(remembered(), QDir(m_files.filePath("full")).absolutePath());
    }
};

QTEST_MAIN(FileDialogsTest)
#include "tst_filedialogs.moc"
