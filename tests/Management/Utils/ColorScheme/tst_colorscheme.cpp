/*
 * Pins down how colour roles map to texts and numbers, and how a ColorScheme stores, prints and
 * copies the colours of those roles. The role tests call static conversions and need no scheme,
 * while the others build their own local schemes, so no state passes from one test to the next.
 * Functions ending in _data fill a table, and QtTest runs the function of the same name without
 * that ending once per row. Invalid roles and texts must both return a fallback and log a critical
 * message.
 */
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

#include "Utils/Gui/ColorScheme.h"

class TestColorScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyRoleSurvivesItsTextForm()
    {
        QSet<QString> texts;
        // Casting each number from 0 up to the count visits the roles without naming them, so a
        // new role is covered as soon as ColorNameCount includes it.
        for (int role = 0; role < ColorNameCount; ++role) {
            const QString text = ColorScheme::enumToText(ColorName(role));
            QVERIFY2(!text.isEmpty(), qPrintable(QString::number(role)));
            QCOMPARE(int(ColorScheme::textToEnum(text)), role);
            texts.insert(text);
        }
        // A set keeps one copy of equal texts, so its size matches the count only if no two roles
        // share a text.
        QCOMPARE(texts.size(), ColorNameCount);
        // The numbering is part of the interface: style sheets are expanded in role order.
        QCOMPARE(ColorScheme::enumToText(ColorName(0)), QStringLiteral("bg-dark"));
        QCOMPARE(ColorScheme::enumToText(ColorName(3)), QStringLiteral("txt-main"));
        QCOMPARE(ColorScheme::enumToText(ColorName(20)), QStringLiteral("accent"));
        QCOMPARE(ColorScheme::enumToText(ColorName(50)), QStringLiteral("bg-calendar-yellow"));
        QCOMPARE(int(CN::TxtAltTretiary), 10);
    }

    void unknownTextIsReportedAndReadsAsBgDark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("capital first letter") << QStringLiteral("Accent");
        QTest::newRow("leading space") << QStringLiteral(" accent");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << QStringLiteral("accent-40");
    }

    void unknownTextIsReportedAndReadsAsBgDark()
    {
        QFETCH(QString, text);
        // The expectation has to be registered before the call that logs, and QtTest fails the row
        // if no matching message arrives. Escaping the text makes it match literally inside the
        // pattern.
        QTest::ignoreMessage(QtCriticalMsg,
            QRegularExpression(QStringLiteral("Condition: false\\n  Message:   Unhandled value '%1'$")
                                   .arg(QRegularExpression::escape(text))));
        // BgDark is a valid role too, so the return value alone can't tell an unknown text from a
        // real match; only the logged message does.
        QCOMPARE(ColorScheme::textToEnum(text), ColorName::BgDark);
    }

    void numberOutsideTheRolesIsReported()
    {
        // 50 still has a text in the test above, so 51 probes just past the upper end and -1 just
        // below the lower one.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Message:   Unhandled value: '51'$")));
        QCOMPARE(ColorScheme::enumToText(ColorName(51)), QString());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("Message:   Unhandled value: '-1'$")));
        QCOMPARE(ColorScheme::enumToText(ColorName(-1)), QString());
    }

    void colourTextsInBothForms_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("alphaFirst");
        QTest::addColumn<QString>("alphaLast");

        auto withOpacity = [](const char* name, double opacity) {
            QColor color { QLatin1String(name) };
            color.setAlphaF(opacity);
            return color;
        };
        // Full opacity is ff in both forms, and the digits come out in lower case although the
        // input uses capitals.
        QTest::newRow("opaque") << QColor(QStringLiteral("#007AFF")) << QStringLiteral("#ff007aff")
                                << QStringLiteral("#007affff");
        // Qt's 8-bit alpha rounds (e6 = 230); the alpha-last form truncates (e5 = 229).
        QTest::newRow("opacity 0.9") << withOpacity("#000000", 0.9) << QStringLiteral("#e6000000")
                                     << QStringLiteral("#000000e5");
        // Below 16 the alpha-last form has one digit only.
        QTest::newRow("opacity 0.03") << withOpacity("#000000", 0.03)
                                      << withOpacity("#000000", 0.03).name(QColor::HexArgb)
                                      << QStringLiteral("#0000007");
        // Half of 255 is 127.5, which rounds to 128 (80) in the alpha-first form and is cut to 127
        // (7f) in the alpha-last form.
        QTest::newRow("opacity 0.5") << withOpacity("#5F6D74", 0.5) << QStringLiteral("#805f6d74")
                                     << QStringLiteral("#5f6d747f");
    }

    void colourTextsInBothForms()
    {
        QFETCH(QColor, color);
        QFETCH(QString, alphaFirst);
        QFETCH(QString, alphaLast);
        ColorScheme scheme(QStringLiteral("Test"));
        scheme.addColor(ColorName::Accent, color);
        QCOMPARE(scheme.colorString(ColorName::Accent, false), alphaFirst);
        QCOMPARE(scheme.colorString(ColorName::Accent, true), alphaLast);
        // The stored colour must equal the input including its alpha, so the rounding and cutting
        // affect the texts only.
        QCOMPARE(scheme.color(ColorName::Accent), color);
    }

    void missingRoleIsAnInvalidColour()
    {
        ColorScheme scheme(QStringLiteral("Test"));
        scheme.addColor(ColorName::Accent, Qt::red);
        QVERIFY(!scheme.color(ColorName::Link).isValid());
        // An unset role prints like opaque black, so callers that must notice a missing colour
        // need isValid() on color() instead of the text.
        QCOMPARE(scheme.colorString(ColorName::Link, false), QStringLiteral("#ff000000"));
    }

    void addColorReplaces()
    {
        ColorScheme scheme(QStringLiteral("Test"));
        scheme.addColor(ColorName::Link, Qt::red);
        scheme.addColor(ColorName::Link, Qt::blue);
        QCOMPARE(scheme.colors().size(), 1);
        QCOMPARE(scheme.color(ColorName::Link), QColor(Qt::blue));
    }

    void copyFromReplacesTheMapAndKeepsTheName()
    {
        ColorScheme source(QStringLiteral("Source"));
        source.addColor(ColorName::Accent, Qt::green);
        ColorScheme target(QStringLiteral("Target"));
        target.addColor(ColorName::Link, Qt::red);
        // Link exists only in the target and Accent in both, so a copy that merged the maps, or
        // kept old entries, would fail the comparisons below.
        target.addColor(ColorName::Accent, Qt::red);

        target.copyFrom(source);
        QCOMPARE(target.name(), QStringLiteral("Target"));
        QCOMPARE(target.colors(), source.colors());
        QVERIFY(!target.color(ColorName::Link).isValid());

        // A later change of the copy does not reach the source.
        target.addColor(ColorName::Error, Qt::black);
        QVERIFY(!source.color(ColorName::Error).isValid());

        // Copying from itself changes nothing.
        target.copyFrom(target);
        // Accent from the source and the Error added above are the two entries that must survive
        // the self-copy.
        QCOMPARE(target.colors().size(), 2);
    }

    void isNull_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withColour");
        QTest::addColumn<bool>("isNull");
        // Null takes both an empty name and an empty colour map; either a name or a single colour
        // is enough to make the scheme non-null, as the next two rows show.
        QTest::newRow("empty name, no colours") << QString() << false << true;
        QTest::newRow("one-letter name, no colours") << QStringLiteral("L") << false << false;
        QTest::newRow("empty name with a colour") << QString() << true << false;
    }

    void isNull()
    {
        QFETCH(QString, name);
        QFETCH(bool, withColour);
        QFETCH(bool, isNull);
        ColorScheme scheme(name);
        if (withColour)
            scheme.addColor(ColorName::BgDark, Qt::black);
        QCOMPARE(scheme.isNull(), isNull);
        QVERIFY(ColorScheme().isNull());
    }
};

QTEST_GUILESS_MAIN(TestColorScheme)
#include "tst_colorscheme.moc"
