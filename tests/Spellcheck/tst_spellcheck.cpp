// Spell checking over the merged Russian and English dictionary: misspelt words of both
// languages, suggestions in order, the user's words kept across restarts, the spelling
// block of a context menu, and the dictionary loading on a worker.

#include "SpellcheckHunspellBackend.h"
#include "SpellcheckManager.h"

#include "Forms/TalkTab/TextEditSpellcheckHighlighter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThreadPool>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTextEdit>

namespace {

QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        texts << (action->isSeparator() ? QStringLiteral("--") : action->text());
    }
    return texts;
}

} // namespace

class SpellcheckTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<SpellcheckManager> m_manager;

    QString folder() const { return m_home.filePath(QStringLiteral("Library/Spelling/")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_manager = std::make_unique<SpellcheckManager>(std::make_unique<SpellcheckHunspellBackend>(folder()));
    }

    void firstStartCopiesTheDictionary()
    {
        QVERIFY(QFile::exists(folder() + "rueng.aff"));
        QVERIFY(QFile::exists(folder() + "rueng.dic"));
        QCOMPARE(qgetenv("DICTIONARY"), QByteArray("rueng"));
        QCOMPARE(QDir(QString::fromLocal8Bit(qgetenv("DICPATH"))), QDir(folder()));
        QFile aff(folder() + "rueng.aff");
        QVERIFY(aff.open(QIODevice::ReadOnly));
        const QByteArray text = aff.readAll();
        QVERIFY(text.startsWith("SET UTF-8\n"));
        QVERIFY(text.contains("\nFLAG num\n"));
    }

    void spelling_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("misspelt");
        QTest::newRow("ru correct") << "привет" << false;
        QTest::newRow("ru inflected (affix rule)") << "домами" << false;
        QTest::newRow("ru misspelt") << "превет" << true;
        QTest::newRow("ru misspelt inflection") << "домамии" << true;
        QTest::newRow("en correct") << "receive" << false;
        QTest::newRow("en inflected (affix rule)") << "walked" << false;
        QTest::newRow("en misspelt") << "recieve" << true;
        QTest::newRow("en ordinal (compound rule)") << "21st" << false;
        QTest::newRow("en bad ordinal") << "21th" << true;
        // A Russian ending on an English stem and the other way round: the flag ranges are apart.
        QTest::newRow("ru ending on en word") << "walkами" << true;
        QTest::newRow("en ending on ru word") << "приветed" << true;
    }
    void spelling()
    {
        QFETCH(QString, word);
        QFETCH(bool, misspelt);
        QCOMPARE(m_manager->hasSuggestions(word), misspelt);
    }

    void suggestionsInOrder_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("first");
        QTest::newRow("ru") << "спосибо"
                            << "спасибо";
        QTest::newRow("en") << "recieve"
                            << "receive";
        QTest::newRow("en, transposed") << "teh"
                                        << "the";
    }
    void suggestionsInOrder()
    {
        QFETCH(QString, word);
        QFETCH(QString, first);
        QStringList suggestions = m_manager->makeSuggestions(word);
        QVERIFY2(!suggestions.isEmpty(), qPrintable(word));
        QCOMPARE(suggestions.first(), first);
        QCOMPARE(suggestions.removeDuplicates(), 0);
    }

    void anAddedWordIsKeptAcrossRestarts()
    {
        const QString word = QStringLiteral("Маэрлюнище");
        QVERIFY(m_manager->hasSuggestions(word));
        m_manager->addToDictionary(word);
        QVERIFY(!m_manager->hasSuggestions(word));

        // A read-only working copy is made writable again, never replaced.
        QVERIFY(QFile::setPermissions(folder() + "rueng.dic", QFileDevice::ReadUser));
        m_manager = std::make_unique<SpellcheckManager>(std::make_unique<SpellcheckHunspellBackend>(folder()));
        QVERIFY(!m_manager->hasSuggestions(word));
        QVERIFY(QFile::permissions(folder() + "rueng.dic") & QFileDevice::WriteUser);

        m_manager->addToDictionary(QStringLiteral("Kestrunic"));
        m_manager = std::make_unique<SpellcheckManager>(std::make_unique<SpellcheckHunspellBackend>(folder()));
        QVERIFY(!m_manager->hasSuggestions(word));
        QVERIFY(!m_manager->hasSuggestions(QStringLiteral("Kestrunic")));
    }

    // Until its dictionary is in, the manager flags nothing and keeps the words the user adds;
    // they reach the dictionary when it comes.
    void aManagerWithoutItsDictionaryYetFlagsNothingAndKeepsAddedWords()
    {
        SpellcheckManager waiting(nullptr);
        QVERIFY(!waiting.isReady());
        QVERIFY(!waiting.hasSuggestions(QStringLiteral("recieve")));
        QVERIFY(waiting.makeSuggestions(QStringLiteral("recieve")).isEmpty());
        QMenu menu;
        QList<QAction*> added;
        waiting.addSuggesstionToMenu(menu, QStringLiteral("recieve"), added);
        QVERIFY(menu.actions().isEmpty());
        waiting.addToDictionary(QStringLiteral("Ostravelkin"));

        QSignalSpy ready(&waiting, &SpellcheckManager::ready);
        waiting.setBackend(std::make_unique<SpellcheckHunspellBackend>(folder()));
        QCOMPARE(ready.count(), 1);
        QVERIFY(waiting.isReady());
        QVERIFY(waiting.hasSuggestions(QStringLiteral("recieve")));
        QVERIFY(!waiting.hasSuggestions(QStringLiteral("Ostravelkin")));
    }

    // The program's manager loads nothing while the program starts; the first text box that
    // checks spelling has it load the user's dictionary on a worker, which it takes on its own
    // thread, attached to the editors.
    void theProgramsManagerLoadsItsDictionaryWhenATextBoxFirstNeedsIt()
    {
        qunsetenv("DICPATH");
        SpellcheckManager* manager = SpellcheckManager::instance();
        QCOMPARE(SpellcheckManager::instance(), manager);
        // Every worker of the pool idle and every hand-over delivered: nothing was loading.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(!manager->isReady());
        QVERIFY(qEnvironmentVariableIsEmpty("DICPATH"));

        QSignalSpy ready(manager, &SpellcheckManager::ready);
        // The talk page's message input, the first text box that checks spelling; a second
        // one asks again, and the dictionary is loaded once.
        QTextEdit box;
        box.setPlainText(QStringLiteral("We recieve it"));
        TextEditSpellcheckHighlighter marks(box.document());
        QTextEdit second;
        TextEditSpellcheckHighlighter secondMarks(second.document());
        QTRY_VERIFY_WITH_TIMEOUT(manager->isReady(), 30000);
        QCOMPARE(ready.count(), 1);
        // Once loaded, the box's misspelt word is marked, and only that word.
        QTRY_VERIFY_WITH_TIMEOUT(!box.document()->firstBlock().layout()->formats().isEmpty(), 10000);
        QStringList marked;
        for (const QTextLayout::FormatRange& range : box.document()->firstBlock().layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) {
                marked << box.toPlainText().mid(range.start, range.length);
            }
        }
        QCOMPARE(marked, QStringList { "recieve" });
        QVERIFY(manager->hasSuggestions(QStringLiteral("recieve")));
        QVERIFY(!manager->hasSuggestions(QStringLiteral("receive")));
        QCOMPARE(
            QDir(QString::fromLocal8Bit(qgetenv("DICPATH"))), QDir(SpellcheckHunspellBackend::defaultSpellingFolder()));
    }

    void aCorrectWordAddsNothingToTheMenu()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Copy"));
        QList<QAction*> added;
        m_manager->addSuggesstionToMenu(menu, QStringLiteral("receive"), added);
        QCOMPARE(menuTexts(menu), QStringList { "Copy" });
        QVERIFY(added.isEmpty());
    }

    void theSpellingBlockGoesOnTop()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Copy"));
        menu.addAction(QStringLiteral("Paste"));
        QList<QAction*> added;
        m_manager->addSuggesstionToMenu(menu, QStringLiteral("recieve"), added);
        const QStringList suggestions = m_manager->makeSuggestions(QStringLiteral("recieve"));
        QStringList expected = { "Spelling suggestions", "--" };
        expected << suggestions << "--"
                 << "Add to dictionary"
                 << "--"
                 << "Copy"
                 << "Paste";
        QCOMPARE(menuTexts(menu), expected);
        QCOMPARE(added.size(), suggestions.size());
        QCOMPARE(added.first()->text(), QStringLiteral("receive"));
    }

    void withoutSuggestionsOnlyTheAddAction()
    {
        const QString word = QStringLiteral("qxqzqxqzqxqz");
        QVERIFY(m_manager->makeSuggestions(word).isEmpty());
        QMenu menu;
        QList<QAction*> added;
        m_manager->addSuggesstionToMenu(menu, word, added);
        QCOMPARE(menuTexts(menu), (QStringList { "Add to dictionary", "--" }));
        menu.actions().first()->trigger();
        QVERIFY(!m_manager->hasSuggestions(word));
    }
};

QTEST_MAIN(SpellcheckTest)
#include "tst_spellcheck.moc"
