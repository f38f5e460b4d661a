/*
 * Checks how a SavingComboBox keeps its entries in the application settings. The saving tests seed
 * one shared key, bind a box to it, enter a text and read the list back. The settings object is a
 * singleton that outlives the box, so what one test stores is still there for the next, which must
 * seed the key itself. Both ways of saving are covered: a call of saveItems() and the destruction
 * of the box.
 */
#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/SavingComboBox.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace {
const QString Key = QStringLiteral("Test/Hosts");
QStringList stored()
{
    return GuiApplicationSettings::instance()->value(Key).toStringList();
}
} // namespace

class TestSavingComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savingPutsTheCurrentTextFirst_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("after");
        const QStringList ten = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10" };
        QTest::newRow("known text moves to the front")
            << QStringList { "A", "B", "C" } << "B" << QStringList { "B", "A", "C" };
        // The limit is ten entries: "1" to "10" plus the new "X" become "X", "1" ... "9", and "10"
        // is lost.
        QTest::newRow("new text drops the tenth") << ten << "X" << (QStringList { "X" } + ten.mid(0, 9));
        QTest::newRow("empty text stores nothing") << QStringList { "A", "B" } << "" << QStringList { "A", "B" };
        QTest::newRow("case makes a different entry")
            << QStringList { "host" } << "Host" << QStringList { "Host", "host" };
        QTest::newRow("over-long list is cut") << (ten + QStringList { "11", "12" }) << "1" << ten;
    }

    void savingPutsTheCurrentTextFirst()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, current);
        QFETCH(QStringList, after);
        GuiApplicationSettings::instance()->setValue(Key, before);
        SavingComboBox box;
        // Must come before setCurrentText(): a non-editable combo box ignores a text that matches
        // none of its items, such as "X".
        box.setEditable(true);
        box.setSettingsKey(Key);
        // Loading is capped as well: twelve stored entries give ten items, three give three.
        QCOMPARE(box.count(), qMin(before.size(), 10));
        box.setCurrentText(current);
        box.saveItems();
        QCOMPARE(stored(), after);
    }

    void destructionSaves()
    {
        GuiApplicationSettings::instance()->setValue(Key, QStringList { "A" });
        {
            // The inner scope destroys the box before the settings are read; nothing here calls
            // saveItems().
            SavingComboBox box;
            box.setEditable(true);
            box.setSettingsKey(Key);
            box.setCurrentText(QStringLiteral("Z"));
        }
        QCOMPARE(stored(), (QStringList { "Z", "A" }));
    }

    void placeholderOnlyWhenEditable()
    {
        SavingComboBox box;
        // The box is not editable yet, so lineEdit() is null during this first call.
        box.setPlaceholderText(QStringLiteral("Server"));
        box.setEditable(true);
        box.setPlaceholderText(QStringLiteral("Server"));
        QCOMPARE(box.lineEdit()->placeholderText(), QStringLiteral("Server"));
        QVERIFY(!box.acceptDrops());
    }
};

QTEST_MAIN(TestSavingComboBox)
#include "tst_savingcombobox.moc"
