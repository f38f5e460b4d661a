/*
 * Offers a font list with the recently used families in front of all others. The model puts up to
 * five recent fonts before the string list that the base class fills, so a row number has to be
 * shifted by their count to reach the full list. The delegate draws each family in its own face
 * and a line below the last recent one. Picking a font moves it to the front and selects row 0.
 * The recent families are loaded from the settings in the constructor and saved in the destructor.
 */
#include "Forms/UtilityClasses/FontComboBox.h"

#include "Application/Settings/GuiApplicationSettings.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>

namespace {

// The writing system whose sample previews a family, chosen as Qt's own font combo box does.
QFontDatabase::WritingSystem writingSystemForFont(const QFont& font, bool* hasLatin)
{
    QList<QFontDatabase::WritingSystem> systems = QFontDatabase().writingSystems(font.family());
    // Vietnamese is left out of the choice and Latin is only reported through the flag. A font
    // with Latin alone ends up with an empty list and gets no sample.
    systems.removeOne(QFontDatabase::Vietnamese);
    *hasLatin = systems.removeOne(QFontDatabase::Latin);
    if (systems.isEmpty())
        return QFontDatabase::Any;

    QFontDatabase::WritingSystem system = QFontDatabase::Any;
    const QStringList languages = QLocale::system().uiLanguages();
    if (!languages.isEmpty()) {
        // Only the first interface language counts, and only for the East Asian scripts. A font
        // that covers several of them then shows the one the user reads.
        switch (QLocale(languages.first()).script()) {
        case QLocale::SimplifiedHanScript:
            system = QFontDatabase::SimplifiedChinese;
            break;
        case QLocale::TraditionalHanScript:
            system = QFontDatabase::TraditionalChinese;
            break;
        case QLocale::JapaneseScript:
            system = QFontDatabase::Japanese;
            break;
        case QLocale::KoreanScript:
            system = QFontDatabase::Korean;
            break;
        default:
            break;
        }
    }
    if (system != QFontDatabase::Any) {
        if (systems.contains(system))
            return system;
        // Either Chinese script stands in for the other when the font has just one of them.
        if (system == QFontDatabase::TraditionalChinese && systems.contains(QFontDatabase::SimplifiedChinese))
            return QFontDatabase::SimplifiedChinese;
        if (system == QFontDatabase::SimplifiedChinese && systems.contains(QFontDatabase::TraditionalChinese))
            return QFontDatabase::TraditionalChinese;
    }

    // From here on the last entry is the candidate. Without Latin it is used as it is, since the
    // family name cannot show the font.
    system = systems.last();
    if (!*hasLatin)
        return system;
    // With Latin present a sample is given only if the font looks made for that script, that is,
    // if it covers few others. Latin with Hebrew shows Hebrew; Latin with Greek and Cyrillic shows
    // none; Latin with Greek, Cyrillic and Japanese passes the last test and shows Japanese.
    if (systems.size() == 1 && system > QFontDatabase::Cyrillic)
        return system;
    if (systems.size() <= 2 && system > QFontDatabase::Armenian && system < QFontDatabase::Vietnamese)
        return system;
    if (systems.size() <= 5 && system >= QFontDatabase::SimplifiedChinese && system <= QFontDatabase::Korean)
        return system;
    return QFontDatabase::Any;
}

QFont enlarged(const QFont& base)
{
    QFont font(base);
    // QFontInfo gives a point size even when the font was set in pixels, where QFont itself would
    // return -1. The integer arithmetic rounds down: 9 points become 13, 10 become 15.
    font.setPointSize(QFontInfo(font).pointSize() * 3 / 2);
    return font;
}

} // namespace

int FontComboBox::FontStringListModel::rowCount(const QModelIndex& parent) const
{
    return m_savedFonts.size() + QStringListModel::rowCount(parent);
}

QVariant FontComboBox::FontStringListModel::data(const QModelIndex& index, int role) const
{
    if (m_savedFonts.isEmpty())
        return QStringListModel::data(index, role);
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    // With three recent fonts, rows 0 to 2 come from them and row 4 is entry 1 of the full list. A
    // row past the end gives an empty string.
    const int row = index.row();
    if (row < m_savedFonts.size())
        return m_savedFonts.at(row).family();
    return stringList().value(row - m_savedFonts.size());
}

void FontComboBox::FontStringListModel::insertSavedFont(const QFont& font)
{
    // A font already in the list is moved, not added again. From A B C D E, choosing C gives C A B
    // D E, and choosing a new F drops E and gives F A B C D.
    const int existing = m_savedFonts.indexOf(font);
    if (existing >= 0) {
        m_savedFonts.move(existing, 0);
        return;
    }
    if (m_savedFonts.size() >= 5)
        m_savedFonts.removeLast();
    m_savedFonts.prepend(font);
}

// Saving, loading and the change notification all have to use this one key, or a stored list would
// not be found again.
QString FontComboBox::FontStringListModel::settingsKey(const QString& name) const
{
    return QStringLiteral("%1/%2").arg(QStringLiteral("FontComboBox"), name);
}

void FontComboBox::FontStringListModel::save() const
{
    // Only the family names are stored; size, weight and style of the recent fonts do not survive
    // a restart.
    QStringList families;
    for (const QFont& font : m_savedFonts)
        families.append(font.family());
    GuiApplicationSettings::instance()->setValue(settingsKey(QStringLiteral("Fonts")), QVariant(families));
}

void FontComboBox::FontStringListModel::load()
{
    m_savedFonts.clear();
    const QStringList families
        = GuiApplicationSettings::instance()->value(settingsKey(QStringLiteral("Fonts"))).toStringList();
    for (const QString& family : families)
        m_savedFonts.append(QFont(family));
}

FontComboBox::FontFamilyDelegate::FontFamilyDelegate(QObject* parent)
    : QAbstractItemDelegate(parent)
    , m_truetype(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fonttruetype-16.png"))
    , m_bitmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fontbitmap-16.png"))
{
}

QSize FontComboBox::FontFamilyDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Measures with the same enlarged font that paint starts from, so both have to change
    // together.
    const QFontMetrics metrics(enlarged(option.font));
    return QSize(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()), metrics.height());
}

void FontComboBox::FontFamilyDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    QFont font = enlarged(option.font);
    QFont familyFont = font;
    familyFont.setFamily(text);
    bool hasLatin = false;
    const QFontDatabase::WritingSystem system = writingSystemForFont(familyFont, &hasLatin);
    // A font without Latin letters could not show its own name, so the name stays in the list's
    // font and the sample further down shows the face.
    if (hasLatin)
        font = familyFont;

    painter->save();
    QRect r = option.rect;
    if (option.state & QStyle::State_Selected) {
        painter->setBrush(option.palette.highlight());
        painter->setPen(Qt::NoPen);
        painter->drawRect(option.rect);
        painter->setPen(QPen(option.palette.highlightedText(), 0));
    }

    const QIcon& icon = QFontDatabase().isSmoothlyScalable(text) ? m_truetype : m_bitmap;
    const QSize actualSize = icon.actualSize(r.size());
    const QRect iconRect = QStyle::alignedRect(option.direction, option.displayAlignment, actualSize, r);
    icon.paint(painter, iconRect, Qt::AlignLeft | Qt::AlignVCenter);
    // The space of the icon and 4 pixels are taken from the side where reading starts, so a
    // right-to-left layout is mirrored.
    if (option.direction == Qt::RightToLeft)
        r.setRight(r.right() - actualSize.width() - 4);
    else
        r.setLeft(r.left() + actualSize.width() + 4);

    painter->setFont(font);
    const QFontMetricsF metrics(font);
    // Some families claim more height than the row has. For these the text is aligned to the
    // bottom of a rectangle made longer by the unused height: a 20 pixel row and 14 pixel high
    // letters give 26.
    if (metrics.ascent() > r.height()) {
        const QRectF tight = metrics.tightBoundingRect(text);
        QRect textRect(r);
        textRect.setHeight(textRect.height() + int(r.height() - tight.height()));
        painter->drawText(textRect, Qt::AlignBottom | Qt::AlignLeading | Qt::TextSingleLine, text);
    } else {
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, text);
    }

    if (system != QFontDatabase::Any) {
        // The width has to be measured before the font changes, because the name was drawn in a
        // font that may differ from the family's own. The two blanks separate name and sample.
        const int w = painter->fontMetrics().horizontalAdvance(text + QLatin1String("  "));
        painter->setFont(familyFont);
        if (option.direction == Qt::RightToLeft)
            r.setRight(r.right() - w);
        else
            r.setLeft(r.left() + w);
        painter->drawText(
            r, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, QFontDatabase::writingSystemSample(system));
    }

    if (index.row() == m_separatorRow) {
        painter->setPen(Qt::black);
        painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    }
    painter->restore();
}

FontComboBox::FontComboBox(QWidget* parent)
    : QFontComboBox(parent)
    , m_model(new FontStringListModel(this))
    , m_delegate(new FontFamilyDelegate(this))
{
    // The model has to be in place before the filters are set, since the base class then fills its
    // family list into the current model.
    setModel(m_model);
    setInsertPolicy(QComboBox::InsertAtTop);
    // A recent family appears twice, in front and again at its place in the full list.
    setDuplicatesEnabled(true);
    connect(this, &QFontComboBox::currentFontChanged, this, &FontComboBox::onSelectedFontChanged);
    connect(GuiApplicationSettings::instance(), &GuiApplicationSettings::parameterChanged, this,
        &FontComboBox::updateSavedFonts);
    setItemDelegate(m_delegate);
    setFontFilters(QFontComboBox::AllFonts);
    // Loading clears the recent list first, so anything a font change during the set-up above has
    // put there is replaced by the stored one.
    m_model->load();
    // The last recent row gets the line. Without recent fonts the value is -1, which no row has.
    m_delegate->setSpliterIndex(m_model->savedFontsCount() - 1);
    const QSignalBlocker blocker(this);
    setCurrentIndex(0);
}

FontComboBox::~FontComboBox()
{
    // The model is a child of this box and is deleted only later, by the QObject destructor, so it
    // can still be used here.
    m_model->save();
}

void FontComboBox::setCurrentFont(const QFont& font)
{
    // The base class keeps the font and picks a row of its own family list, which does
    // not know of the recent fonts in front of it: that row is off by their number. So it
    // runs silenced, the row is chosen again here (the family itself, else the family it
    // resolves to, else the first family that starts with it), and the change is told once.
    const QFont before = currentFont();
    // The earlier blocking state is kept and put back at the end, so a caller that has silenced
    // the box itself stays silenced.
    const bool wasBlocked = blockSignals(true);
    QFontComboBox::setCurrentFont(font);
    // Quotes around a family name are removed, since the list holds bare names and 'Serif' with
    // quotes would match none.
    const QString family = font.family().remove(QRegularExpression(QStringLiteral("'|\"")));
    const auto rowOf = [this](const QString& text, Qt::MatchFlags flags) {
        // An empty text would match the first row in the search for a beginning, so it counts as
        // not found.
        if (text.isEmpty())
            return -1;
        // The search starts at row 0 and stops at the first hit, so a recent entry wins over the
        // same family in the full list.
        const QModelIndexList found = m_model->match(m_model->index(0, 0), Qt::DisplayRole, text, 1, flags);
        return found.isEmpty() ? -1 : found.first().row();
    };
    int row = rowOf(family, Qt::MatchFixedString);
    if (row < 0)
        row = rowOf(QFontInfo(font).family(), Qt::MatchFixedString);
    if (row < 0)
        row = rowOf(family, Qt::MatchStartsWith);
    if (row >= 0)
        setCurrentIndex(row);
    blockSignals(wasBlocked);
    // The signal leads to onSelectedFontChanged, which records the font as recent and selects row
    // 0. With signals blocked by the caller, neither happens.
    if (!wasBlocked && currentFont() != before)
        Q_EMIT currentFontChanged(currentFont());
}

void FontComboBox::onSelectedFontChanged(const QFont& font)
{
    // Selecting row 0 below must not announce another font change, which would call this slot
    // again. The font is inserted first so that row 0 is already the chosen one.
    const QSignalBlocker blocker(this);
    m_model->insertSavedFont(font);
    m_delegate->setSpliterIndex(m_model->savedFontsCount() - 1);
    setCurrentIndex(0);
}

void FontComboBox::updateSavedFonts(const QString& parameterName)
{
    // The settings report changes of other parameters through the same signal, so the rest are
    // ignored. A reload replaces the whole recent list, including choices this box has not saved
    // yet.
    if (parameterName == m_model->settingsKey(QStringLiteral("Fonts")))
        m_model->load();
}
