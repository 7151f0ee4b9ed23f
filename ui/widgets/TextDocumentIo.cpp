#include "TextDocumentIo.h"

#include "PlainText.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

using richtext::CharFormat;
using richtext::ParagraphFormat;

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

richtext::Color toColor(const QColor& c)
{
    return {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
}

QTextCharFormat toQt(const CharFormat& f)
{
    QTextCharFormat q;
    if (!f.fontFamily.empty())
        q.setFontFamilies({QString::fromStdU16String(f.fontFamily)});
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
    for (const QTextOption::Tab& t : q.tabPositions()) {
        static constexpr richtext::TabKind kinds[] = {
            richtext::TabKind::Left, richtext::TabKind::Right, richtext::TabKind::Center,
            richtext::TabKind::Decimal};
        p.tabStops.push_back({toTwips(t.position), kinds[std::size_t(t.type)]});
    }
    return p;
}

// Fills a document through one cursor, in one edit block, so that Qt lays it out once.
// A typical file alternates between a handful of formats, so the last few conversions are kept.
class TextDocumentSink : public richtext::DocumentSink
{
public:
    explicit TextDocumentSink(QTextDocument& document) : m_cursor(&document)
    {
        m_cursor.beginEditBlock();
    }
    ~TextDocumentSink() override { m_cursor.endEditBlock(); }

    void text(std::u16string_view text, const CharFormat& format) override
    {
        startBlock();
        m_cursor.insertText(
            QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size())),
            convert(format));
    }

    void endParagraph(const ParagraphFormat& format) override
    {
        startBlock();
        // A new block takes the format of the one before it, so most paragraphs need none set.
        if (!(format == m_blockFormat)) {
            m_cursor.setBlockFormat(toQt(format));
            m_blockFormat = format;
        }
        m_blockPending = true;
    }

private:
    // The document has its first block already; each later paragraph needs one more.
    void startBlock()
    {
        if (std::exchange(m_blockPending, false))
            m_cursor.insertBlock();
    }

    const QTextCharFormat& convert(const CharFormat& format)
    {
        auto hit = std::find_if(m_recent.begin(), m_recent.end(),
                                [&](const auto& entry) { return entry.first == format; });
        if (hit == m_recent.end()) {
            if (m_recent.size() == recentFormats)
                m_recent.pop_back();
            m_recent.insert(m_recent.begin(), {format, toQt(format)});
        } else if (hit != m_recent.begin()) {
            std::rotate(m_recent.begin(), hit, hit + 1);
        }
        return m_recent.front().second;
    }

    static constexpr std::size_t recentFormats = 8;
    QTextCursor m_cursor;
    bool m_blockPending = false;
    ParagraphFormat m_blockFormat; // the format of the block the cursor is in
    std::vector<std::pair<CharFormat, QTextCharFormat>> m_recent;
};

} // namespace

namespace {

// Plain text in large pieces: Qt's own insertion ends a block at CR LF, LF and lone CR alike,
// and is twice as fast as a line at a time. As in the line-by-line reading, a final line end
// starts no new line, so each piece's last line end waits for the next piece.
void insertPlainText(QTextDocument& document, std::string_view bytes)
{
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QString pending;
    richtext::decodePlainTextInPieces(bytes, [&](std::u16string_view piece) {
        // A CR that waited and an LF that opens this piece are one line end.
        QString text = pending;
        text.append(reinterpret_cast<const QChar*>(piece.data()), qsizetype(piece.size()));
        qsizetype lineEnd = 0;
        if (text.endsWith(u"\r\n"))
            lineEnd = 2;
        else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
            lineEnd = 1;
        pending = text.right(lineEnd);
        text.chop(lineEnd);
        cursor.insertText(text);
    });
    cursor.endEditBlock();
}

} // namespace

std::unique_ptr<QTextDocument> readTextDocument(const QByteArray& bytes)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    const std::string_view content(bytes.constData(), std::size_t(bytes.size()));
    if (richtext::looksLikeRtf(content)) {
        TextDocumentSink sink(*document);
        richtext::readRtf(content, sink);
    } else {
        insertPlainText(*document, content);
    }
    document->setModified(false);
    return document;
}

QByteArray writeRtf(const QTextDocument& document)
{
    richtext::RtfWriter writer;
    // Fragments of one format share a format index: convert each index once.
    std::unordered_map<int, CharFormat> formats;
    const QList<QTextFormat> all = document.allFormats();
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            auto [entry, added] = formats.try_emplace(fragment.charFormatIndex());
            if (added)
                entry->second = fromQt(all.at(fragment.charFormatIndex()).toCharFormat());
            const QString text = fragment.text();
            writer.text({reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())},
                        entry->second);
        }
        writer.endParagraph(fromQt(block.blockFormat()));
    }
    std::string rtf = writer.finish();
    return QByteArray(rtf.data(), qsizetype(rtf.size()));
}
