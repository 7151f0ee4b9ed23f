/*
 * Converts richtext character and paragraph formats to Qt's QTextCharFormat and QTextBlockFormat
 * and back, so that a document read from RTF can be edited in a QTextDocument and saved. Some
 * things have no place in Qt's formats: RTF charsets, family classes, complex-script and East
 * Asian fonts, and hidden text. These ride along in user properties that the toQt overloads set
 * and the fromQt overloads read back, while lengths go between twips and 96-dpi pixels. showInSize
 * and showInEditorFont change how text looks while recording the file's size and family, which
 * fromQt restores.
 */
#include "QtTextFormats.h"

#include "QtShading.h"

#include <QColor>
#include <cmath>
#include <cstdint>

using richtext::CharFormat;
using richtext::ParagraphFormat;

namespace {

// What Qt's formats have no place for, kept as properties of our own: a font's RTF charset and
// family, as a list of the family they belong to, the charset and the family class, so that a
// font the user picks later does not inherit them.
constexpr int RtfFontProperty = QTextFormat::UserProperty + 1;
// The fonts of complex-script and East Asian text (RTF \af, \afs), which Qt does not tell
// apart: complex family, charset and size, East Asian family and charset; -1 where unset.
constexpr int ScriptFontsProperty = QTextFormat::UserProperty + 3;
// Hidden text (RTF \v): Qt's layout cannot leave characters out, and text that is there but
// unseen would be deleted unseen, so it shows with the dotted grey underline that word
// processors mark it with. The value says whether that underline is the mark, not the text's.
constexpr int HiddenProperty = QTextFormat::UserProperty + 2;
// Values of HiddenProperty; zero, as a missing property reads, means the text is not hidden.
// OwnUnderline means the underline is the text's own, so fromQt keeps what it reads; MarkUnderline
// means the dotted line was added, and fromQt clears it.
enum HiddenMark
{
    OwnUnderline = 1,
    MarkUnderline = 2,
};
const QColor hiddenMarkColor(128, 128, 128);
// \up and \dn move by half-points, Qt's baseline offset by a share of the font's size.
constexpr double defaultPointSize = 12; // RTF's

// Gives Qt's font matching a generic kind to fall back on when no listed family is installed; nil,
// tech and bidi have no Qt counterpart and get AnyStyle.
QFont::StyleHint styleHint(richtext::FontFamilyClass familyClass)
{
    using C = richtext::FontFamilyClass;
    switch (familyClass) {
    case C::Roman:
        return QFont::Serif;
    case C::Swiss:
        return QFont::SansSerif;
    case C::Modern:
        return QFont::Monospace;
    case C::Script:
        return QFont::Cursive;
    case C::Decor:
        return QFont::Decorative;
    case C::Nil:
    case C::Tech:
    case C::Bidi:
        break;
    }
    return QFont::AnyStyle;
}

// Lengths: RTF counts twips, QTextDocument pixels at 96 dpi, as it lays out for the screen.
constexpr double twipsPerPixel = 1440.0 / 96.0;

// At 15 twips per pixel, 1440 twips (one inch) give 96 pixels; the result stays fractional, as
// Qt's lengths are doubles.
double toPixels(int twips)
{
    return twips / twipsPerPixel;
}

// Rounds to the nearest twip, so a length that went through toPixels comes back whole: 7 twips
// give 0.4667 pixels, and 0.4667 times 15 rounds to 7.
int toTwips(double pixels)
{
    return int(std::lround(pixels * twipsPerPixel));
}

QColor toQColor(richtext::Color c)
{
    return QColor(c.red, c.green, c.blue);
}

// The object that stands for a kept character, and the character, in our own ranges of Qt's.
constexpr int keptCharacterObject = QTextFormat::UserObject + 1;
constexpr int keptCharacterProperty = QTextFormat::UserProperty + 4;
// The file's size and font of text shown otherwise, and the size it is shown in.
constexpr int fileSizeProperty = QTextFormat::UserProperty + 5;
constexpr int shownSizeProperty = QTextFormat::UserProperty + 6;
constexpr int fileFamilyProperty = QTextFormat::UserProperty + 7;

richtext::Color toColor(const QColor& c)
{
    return {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
}

} // namespace

// Sets only what the RTF format gives, leaving every other property unset rather than at an
// explicit default.
QTextCharFormat toQt(const CharFormat& f)
{
    QTextCharFormat q;
    if (!f.fontFamily.empty()) {
        const QString family = QString::fromStdU16String(f.fontFamily.get());
        // A missing font falls back to \falt, then to a font of its family class.
        QStringList families{family};
        if (!f.fontFallback.empty())
            families.append(QString::fromStdU16String(f.fontFallback.get()));
        q.setFontFamilies(families);
        q.setFontStyleHint(styleHint(f.fontClass));
        // The family is stored beside its charset and class so that fromQt uses them only while
        // the first family is still this one; a font picked later has another name and gets
        // neither.
        q.setProperty(
            RtfFontProperty,
            QVariantList{family, f.fontCharset ? int(*f.fontCharset) : -1, int(f.fontClass)});
    }
    if (f.fontPitch == richtext::FontPitch::Fixed)
        q.setFontFixedPitch(true);
    // Half-points: a size of 24 half-points gives 12 points.
    if (f.sizeHalfPoints)
        q.setFontPointSize(*f.sizeHalfPoints / 2.0);
    if (f.bold)
        q.setFontWeight(QFont::Bold);
    if (f.italic)
        q.setFontItalic(true);
    if (f.strikeout)
        q.setFontStrikeOut(true);
    using U = richtext::Underline;
    switch (f.underline) {
    case U::None:
        break;
    // Qt draws no double, thick or words-only underline: a single line is nearest.
    case U::Single:
    case U::Double:
    case U::Thick:
    case U::Words:
        q.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    case U::Dotted:
        q.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case U::Dash:
        q.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case U::DashDot:
        q.setUnderlineStyle(QTextCharFormat::DashDotLine);
        break;
    case U::DashDotDot:
        q.setUnderlineStyle(QTextCharFormat::DashDotDotLine);
        break;
    case U::Wave:
        q.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    }
    if (f.vertical == richtext::VerticalPosition::Superscript)
        q.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (f.vertical == richtext::VerticalPosition::Subscript)
        q.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // The list always has five entries, with empty strings and -1 standing for unset parts; fromQt
    // accepts only a list of that length.
    if (!f.complexFontFamily.empty() || f.complexSizeHalfPoints || !f.eastAsianFontFamily.empty())
        q.setProperty(ScriptFontsProperty,
                      QVariantList{QString::fromStdU16String(f.complexFontFamily.get()),
                                   f.complexFontCharset ? int(*f.complexFontCharset) : -1,
                                   f.complexSizeHalfPoints.value_or(-1),
                                   QString::fromStdU16String(f.eastAsianFontFamily.get()),
                                   f.eastAsianFontCharset ? int(*f.eastAsianFontCharset) : -1});
    // Qt's baseline offset is a percentage of the font size: a raise of 6 half-points in 12-point
    // text is 3 of 12 points, an offset of 25. Without a size the RTF default of 12 points is
    // used, as fromQt does on the way back.
    if (f.raise != 0) {
        const double points = f.sizeHalfPoints ? *f.sizeHalfPoints / 2.0 : defaultPointSize;
        q.setBaselineOffset(f.raise / 2.0 / points * 100);
    }
    // Only hidden text without an underline of its own gets the grey dotted mark; underlined
    // hidden text keeps its own underline, since Qt draws just one.
    if (f.hidden) {
        const bool mark = f.underline == U::None;
        q.setProperty(HiddenProperty, mark ? MarkUnderline : OwnUnderline);
        if (mark) {
            q.setUnderlineStyle(QTextCharFormat::DotLine);
            q.setUnderlineColor(hiddenMarkColor);
        }
    }
    if (f.color)
        q.setForeground(toQColor(*f.color));
    if (f.background)
        q.setBackground(toQColor(*f.background));
    return q;
}

CharFormat fromQt(const QTextCharFormat& q)
{
    CharFormat f;
    QStringList families = q.fontFamilies().toStringList();
    if (families.isEmpty() && q.hasProperty(fileFamilyProperty))
        families = q.property(fileFamilyProperty).toStringList(); // the file's, shown otherwise
    if (!families.isEmpty()) {
        f.fontFamily = families.first().toStdU16String();
        if (families.size() > 1)
            f.fontFallback = families.at(1).toStdU16String();
        const QVariantList rtfFont = q.property(RtfFontProperty).toList();
        // A list of another length or for another family is ignored, leaving the charset unset and
        // the class at its default.
        if (rtfFont.size() == 3 && rtfFont.at(0).toString() == families.first()) {
            if (int charset = rtfFont.at(1).toInt(); charset >= 0)
                f.fontCharset = std::uint8_t(charset);
            f.fontClass = richtext::FontFamilyClass(rtfFont.at(2).toInt());
        }
    }
    if (q.fontFixedPitch())
        f.fontPitch = richtext::FontPitch::Fixed;
    if (q.hasProperty(QTextFormat::FontPointSize))
        f.sizeHalfPoints = int(std::lround(q.fontPointSize() * 2));
    // The file's size comes back only while the shown size is unchanged. With file 20, shown 24
    // and current 24, the result is 20; if the user resized to 28, 28 is kept.
    if (q.hasProperty(fileSizeProperty) && f.sizeHalfPoints == q.intProperty(shownSizeProperty))
        f.sizeHalfPoints = q.intProperty(fileSizeProperty);
    // Any weight from QFont::Bold up reads as bold.
    f.bold = q.fontWeight() >= QFont::Bold;
    f.italic = q.fontItalic();
    f.strikeout = q.fontStrikeOut();
    using U = richtext::Underline;
    switch (q.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        // No underline style but the font's underline flag set is a plain underline set through
        // the flag rather than a style.
        f.underline = q.fontUnderline() ? U::Single : U::None;
        break;
    case QTextCharFormat::DotLine:
        f.underline = U::Dotted;
        break;
    case QTextCharFormat::DashUnderline:
        f.underline = U::Dash;
        break;
    case QTextCharFormat::DashDotLine:
        f.underline = U::DashDot;
        break;
    case QTextCharFormat::DashDotDotLine:
        f.underline = U::DashDotDot;
        break;
    case QTextCharFormat::WaveUnderline:
        f.underline = U::Wave;
        break;
    default:
        f.underline = U::Single;
        break;
    }
    if (const QVariantList fonts = q.property(ScriptFontsProperty).toList(); fonts.size() == 5) {
        f.complexFontFamily = fonts.at(0).toString().toStdU16String();
        if (int charset = fonts.at(1).toInt(); charset >= 0)
            f.complexFontCharset = std::uint8_t(charset);
        if (int size = fonts.at(2).toInt(); size > 0)
            f.complexSizeHalfPoints = size;
        f.eastAsianFontFamily = fonts.at(3).toString().toStdU16String();
        if (int charset = fonts.at(4).toInt(); charset >= 0)
            f.eastAsianFontCharset = std::uint8_t(charset);
    }
    // Read after the underline so that a dotted mark added for hidden text is cleared rather than
    // saved as a dotted underline.
    const int hidden = q.intProperty(HiddenProperty);
    f.hidden = hidden != 0;
    if (hidden == MarkUnderline)
        f.underline = U::None;
    if (q.hasProperty(QTextFormat::TextBaselineOffset) && q.baselineOffset() != 0) {
        const double points =
            q.hasProperty(QTextFormat::FontPointSize) ? q.fontPointSize() : defaultPointSize;
        // The inverse of toQt's offset: 25 percent of 12 points is 3 points, or 6 half-points.
        f.raise = int(std::lround(q.baselineOffset() / 100 * points * 2));
    }
    if (q.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        f.vertical = richtext::VerticalPosition::Superscript;
    else if (q.verticalAlignment() == QTextCharFormat::AlignSubScript)
        f.vertical = richtext::VerticalPosition::Subscript;
    if (q.hasProperty(QTextFormat::ForegroundBrush) && q.foreground().style() != Qt::NoBrush)
        f.color = toColor(q.foreground().color());
    if (q.hasProperty(QTextFormat::BackgroundBrush) && q.background().style() != Qt::NoBrush)
        f.background = toColor(q.background().color());
    return f;
}

// The alignment and tab arrays are indexed by the richtext enumerators' numeric values, so they
// follow the order left, right, centre, justify and left, right, centre, decimal.
QTextBlockFormat toQt(const ParagraphFormat& p)
{
    QTextBlockFormat q;
    static constexpr Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                                   Qt::AlignJustify};
    q.setAlignment(alignments[std::size_t(p.alignment)]);
    q.setLeftMargin(toPixels(p.leftIndent));
    q.setRightMargin(toPixels(p.rightIndent));
    q.setTextIndent(toPixels(p.firstLineIndent));
    q.setTopMargin(toPixels(p.spaceBefore));
    q.setBottomMargin(toPixels(p.spaceAfter));
    if (!p.tabStops.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const richtext::TabStop& t : p.tabStops) {
            static constexpr QTextOption::TabType types[] = {
                QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab,
                QTextOption::DelimiterTab};
            tabs.append(
                QTextOption::Tab(toPixels(t.position), types[std::size_t(t.kind)],
                                 t.kind == richtext::TabKind::Decimal ? QChar('.') : QChar()));
        }
        q.setTabPositions(tabs);
    }
    setShadingAndBorders(q, p);
    return q;
}

ParagraphFormat fromQt(const QTextBlockFormat& q)
{
    ParagraphFormat p;
    // Only horizontal flags count; left, or no recognised flag, keeps ParagraphFormat's default
    // alignment.
    const Qt::Alignment horizontal = q.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        p.alignment = richtext::Alignment::Right;
    else if (horizontal & Qt::AlignHCenter)
        p.alignment = richtext::Alignment::Center;
    else if (horizontal & Qt::AlignJustify)
        p.alignment = richtext::Alignment::Justify;
    p.leftIndent = toTwips(q.leftMargin());
    p.rightIndent = toTwips(q.rightMargin());
    p.firstLineIndent = toTwips(q.textIndent());
    p.spaceBefore = toTwips(q.topMargin());
    p.spaceAfter = toTwips(q.bottomMargin());
    std::vector<richtext::TabStop> stops;
    for (const QTextOption::Tab& t : q.tabPositions()) {
        // Qt's tab types run left, right, centre, delimiter, matching toQt's array, so any
        // delimiter tab reads back as decimal whatever its delimiter character.
        static constexpr richtext::TabKind kinds[] = {
            richtext::TabKind::Left, richtext::TabKind::Right, richtext::TabKind::Center,
            richtext::TabKind::Decimal};
        stops.push_back({toTwips(t.position), kinds[std::size_t(t.type)]});
    }
    p.tabStops = std::move(stops);
    getShadingAndBorders(q, p);
    return p;
}

// Makes the format an inline object of this file's own type, carrying the character as an int for
// characters Qt cannot hold as text; keptCharacter reads it back.
QTextCharFormat keptCharacterFormat(QTextCharFormat format, char16_t c)
{
    format.setObjectType(keptCharacterObject);
    format.setProperty(keptCharacterProperty, int(c));
    return format;
}

char16_t keptCharacter(const QTextCharFormat& format)
{
    if (format.objectType() != keptCharacterObject)
        return 0;
    return char16_t(format.intProperty(keptCharacterProperty));
}

// Records the file's size and the shown size before changing it, so fromQt can give back the
// file's size while the shown one is untouched. The format needs its point size set first, or
// fontPointSize gives 0 and 0 is recorded.
void showInSize(QTextCharFormat& format, int shownHalfPoints)
{
    format.setProperty(fileSizeProperty, int(std::lround(format.fontPointSize() * 2)));
    format.setProperty(shownSizeProperty, shownHalfPoints);
    format.setFontPointSize(shownHalfPoints / 2.0);
}

// Clears the families so the editor's default font shows, keeping them to be written back; fromQt
// uses them only while no family has been set since. A format without families is left as it is.
void showInEditorFont(QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty())
        return;
    format.setProperty(fileFamilyProperty, families);
    format.clearProperty(QTextFormat::FontFamilies);
}
