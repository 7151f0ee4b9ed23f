#include "QtTextFormats.h"

#include <QColor>
#include <cmath>
#include <cstdint>

using richtext::CharFormat;
using richtext::ParagraphFormat;

namespace {

// Lengths: RTF counts twips, QTextDocument pixels at 96 dpi, as it lays out for the screen.
constexpr double twipsPerPixel = 1440.0 / 96.0;

double toPixels(int twips)
{
    return twips / twipsPerPixel;
}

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
constexpr int keptCharacterProperty = QTextFormat::UserProperty + 1;
// The file's size and font of text shown otherwise, and the size it is shown in.
constexpr int fileSizeProperty = QTextFormat::UserProperty + 2;
constexpr int shownSizeProperty = QTextFormat::UserProperty + 3;
constexpr int fileFamilyProperty = QTextFormat::UserProperty + 4;

richtext::Color toColor(const QColor& c)
{
    return {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
}

} // namespace

QTextCharFormat toQt(const CharFormat& f)
{
    QTextCharFormat q;
    if (!f.fontFamily.empty())
        q.setFontFamilies({QString::fromStdU16String(f.fontFamily.get())});
    if (f.fontPitch == richtext::FontPitch::Fixed)
        q.setFontFixedPitch(true);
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
    if (f.color)
        q.setForeground(toQColor(*f.color));
    if (f.background)
        q.setBackground(toQColor(*f.background));
    return q;
}

CharFormat fromQt(const QTextCharFormat& q)
{
    CharFormat f;
    const QStringList families = q.fontFamilies().toStringList();
    if (!families.isEmpty())
        f.fontFamily = families.first().toStdU16String();
    if (q.fontFixedPitch())
        f.fontPitch = richtext::FontPitch::Fixed;
    if (q.hasProperty(QTextFormat::FontPointSize))
        f.sizeHalfPoints = int(std::lround(q.fontPointSize() * 2));
    if (q.hasProperty(fileSizeProperty) && f.sizeHalfPoints == q.intProperty(shownSizeProperty))
        f.sizeHalfPoints = q.intProperty(fileSizeProperty);
    if (q.hasProperty(fileFamilyProperty) && families.isEmpty())
        f.fontFamily = q.stringProperty(fileFamilyProperty).toStdU16String();
    f.bold = q.fontWeight() >= QFont::Bold;
    f.italic = q.fontItalic();
    f.strikeout = q.fontStrikeOut();
    using U = richtext::Underline;
    switch (q.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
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
    return q;
}

ParagraphFormat fromQt(const QTextBlockFormat& q)
{
    ParagraphFormat p;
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
        static constexpr richtext::TabKind kinds[] = {
            richtext::TabKind::Left, richtext::TabKind::Right, richtext::TabKind::Center,
            richtext::TabKind::Decimal};
        stops.push_back({toTwips(t.position), kinds[std::size_t(t.type)]});
    }
    p.tabStops = std::move(stops);
    return p;
}

bool isKeptAsObject(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\u2029' || c == u'\uFDD0' || c == u'\uFDD1';
}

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

void showInSize(QTextCharFormat& format, int shownHalfPoints)
{
    format.setProperty(fileSizeProperty, int(std::lround(format.fontPointSize() * 2)));
    format.setProperty(shownSizeProperty, shownHalfPoints);
    format.setFontPointSize(shownHalfPoints / 2.0);
}

void showInEditorFont(QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty())
        return;
    format.setProperty(fileFamilyProperty, families.first());
    format.clearProperty(QTextFormat::FontFamilies);
}
