#include "TextDocumentIo.h"

#include "QtLists.h"
#include "QtPictures.h"
#include "QtTables.h"
#include "QtTextFormats.h"
#include "ReadDocument.h"
#include "RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using richtext::CharFormat;
using richtext::ParagraphFormat;

// Inserts text as the characters it holds: those that insertText() would make blocks of go in
// as kept characters, except line ends where they end lines.
void insertCharacters(QTextCursor& cursor, const QString& text, const QTextCharFormat& format,
                      bool lineEndsEndLines)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isKeptAsObject(c) || (lineEndsEndLines && (c == u'\n' || c == u'\r')))
            continue;
        cursor.insertText(text.sliced(start, i - start), format);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter),
                          keptCharacterFormat(format, c));
        start = i + 1;
    }
    cursor.insertText(start == 0 ? text : text.sliced(start), format);
}

// The sizes and fonts the editing area shows. Qt builds a font for each, and its font cache
// thrashes past a few hundred: 10,000 sizes would freeze the window for minutes. Documents use a
// handful; past these bounds text shows in the nearest size in use, or in the editor's font,
// and keeps the file's own for saving.
class ShownFonts
{
public:
    void bound(const CharFormat& format, QTextCharFormat& shown)
    {
        if (format.sizeHalfPoints && !m_sizes.contains(*format.sizeHalfPoints)) {
            if (m_sizes.size() < maxSizes)
                m_sizes.insert(*format.sizeHalfPoints);
            else
                showInSize(shown, nearestSize(*format.sizeHalfPoints));
        }
        if (!format.fontFamily.empty() && !m_families.contains(format.fontFamily.get())) {
            if (m_families.size() < maxFamilies)
                m_families.insert(format.fontFamily.get());
            else
                showInEditorFont(shown);
        }
    }

private:
    int nearestSize(int halfPoints) const
    {
        auto above = m_sizes.lower_bound(halfPoints);
        if (above == m_sizes.end())
            return *std::prev(above);
        if (above == m_sizes.begin() || *above - halfPoints < halfPoints - *std::prev(above))
            return *above;
        return *std::prev(above);
    }

    static constexpr std::size_t maxSizes = 64, maxFamilies = 64;
    std::set<int> m_sizes;
    std::unordered_set<std::u16string> m_families;
};

// Fills a document through one cursor, in one edit block, so that Qt lays it out once.
// A typical file alternates between a handful of formats, so the last few conversions are kept.
class TextDocumentSink : public richtext::DocumentSink
{
public:
    explicit TextDocumentSink(QTextDocument& document) : m_cursor(&document)
    {
        m_cursor.beginEditBlock();
    }
    // Into a document at a cursor, in place of its selection, as Qt pastes a fragment of a whole
    // document there.
    explicit TextDocumentSink(const QTextCursor& at)
        : m_cursor(at), m_insertedAt(at.selectionStart())
    {
        m_cursor.beginEditBlock();
    }
    ~TextDocumentSink() override
    {
        flush();
        if (m_tables.collecting()) {
            insertTable();
            markAsFiller(m_cursor.block()); // no paragraph of the file follows the table
        }
        m_cursor.endEditBlock();
    }

    void text(std::u16string_view text, const CharFormat& format) override
    {
        replaceSelection();
        const QStringView string(text.data(), qsizetype(text.size()));
        if (m_tables.collecting()) {
            m_tables.text(string.toString(), convert(format));
            return;
        }
        startBlock();
        const QTextCharFormat& shown = convert(format);
        if (std::any_of(string.begin(), string.end(),
                        [](QChar c) { return isKeptAsObject(c.unicode()); })) {
            flush();
            insertCharacters(m_cursor, string.toString(), shown, false);
            return;
        }
        if (shown != m_pendingFormat)
            flush();
        m_pendingFormat = shown;
        m_pending += string;
        if (m_pending.size() >= pendingLimit)
            flush();
    }

    void picture(const richtext::Picture& picture, const CharFormat& format) override
    {
        replaceSelection();
        const QTextImageFormat image =
            pictureFormat(picture, convert(format), *m_cursor.document());
        if (m_tables.collecting()) {
            m_tables.text(QString(QChar::ObjectReplacementCharacter), image);
            return;
        }
        startBlock();
        flush();
        m_cursor.insertImage(image);
    }

    void endParagraph(const ParagraphFormat& format) override
    {
        if (format.tableDepth > 0) {
            if (!m_tables.collecting())
                m_tables.begin(m_blockPending ? std::vector<QtTableRun>{} : takeBlockText());
            m_tables.endParagraph(format, toQt(format));
            return;
        }
        if (m_tables.collecting())
            insertTable();
        if (m_blockPending)
            replaceSelection(); // a paragraph break goes in
        startBlock();
        if (m_insertedAt >= 0) {
            joinFirstParagraph(format);
        } else if (m_firstBlockFormat) {
            flush();
            m_cursor.setBlockFormat(format == m_blockFormat ? *m_firstBlockFormat : toQt(format));
            m_blockFormat = format;
            m_firstBlockFormat.reset();
        } else if (!(format == m_blockFormat)) {
            // A new block takes the format of the one before it, so most paragraphs need none.
            flush();
            m_cursor.setBlockFormat(toQt(format));
            m_blockFormat = format;
        }
        if (!format.list.empty() && !m_firstBlockFormat) {
            flush();
            m_lists.place(m_cursor, format);
        }
        m_blockPending = true;
    }

    void endCell(int depth) override
    {
        flush();
        m_tables.endCell(depth);
    }
    void endRow(const richtext::TableRow& row) override { m_tables.endRow(row); }

private:
    // What is read goes in only once there is something: a paste of nothing keeps the selection.
    void replaceSelection()
    {
        if (m_cursor.hasSelection())
            m_cursor.removeSelectedText();
    }

    // The first paragraph read into a document at a cursor joins the paragraph there, which
    // keeps its format, as in Qt's paste: at the document's start a paragraph with text brings
    // its own, and a list item not pasted into a list starts a paragraph of its own. The format
    // is the one it would have in a document of its own, where the next paragraph takes it on.
    void joinFirstParagraph(const ParagraphFormat& format)
    {
        flush();
        const int at = std::exchange(m_insertedAt, -1);
        const bool hasText = m_cursor.position() > at;
        const QTextBlockFormat own = format == m_blockFormat ? QTextBlockFormat() : toQt(format);
        m_blockFormat = format;
        if (hasText && !format.list.empty() && at != 0 && !m_cursor.block().textList()) {
            QTextCursor split(m_cursor.document());
            split.setPosition(at);
            split.insertBlock();
        } else if (!hasText || at != 0) {
            m_firstBlockFormat = own;
            return;
        }
        m_cursor.setBlockFormat(own);
    }

    // The document has its first block already; each later paragraph needs one more, which
    // goes in with the text after it.
    void startBlock()
    {
        m_inNewBlock = std::exchange(m_blockPending, false);
        if (m_inNewBlock)
            m_pending += QChar::ParagraphSeparator;
    }

    // Runs of paragraphs in one format go in as one text: Qt makes their blocks many times
    // faster so than one by one.
    void flush()
    {
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, m_pendingFormat);
        m_pending.clear();
    }

    // The text of the block being read, which turned out to be a table's: it goes into the
    // table, and the block with it.
    std::vector<QtTableRun> takeBlockText()
    {
        flush();
        std::vector<QtTableRun> runs;
        const QTextBlock block = m_cursor.block();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back({it.fragment().text(), it.fragment().charFormat(), true});
        m_cursor.setPosition(block.position() - (m_inNewBlock ? 1 : 0), QTextCursor::KeepAnchor);
        m_cursor.removeSelectedText();
        m_blockPending = std::exchange(m_inNewBlock, false);
        return runs;
    }

    // The table goes after the paragraph before it; Qt gives the next paragraph a block.
    void insertTable()
    {
        flush();
        // Unless the file ended a paragraph there, the block before the table is Qt's; but for
        // the one pasted into.
        if (!m_blockPending && m_insertedAt < 0)
            markAsFiller(m_cursor.block());
        const QtTableInserter inserter{
            [](QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
                insertCharacters(cursor, text, format, false);
            },
            [this](QTextCursor& cursor, const ParagraphFormat& paragraph) {
                m_lists.place(cursor, paragraph);
            }};
        std::vector<QtTableRun> after = m_tables.insert(m_cursor, inserter);
        m_blockPending = m_inNewBlock = false;
        m_blockFormat.tableDepth = -1; // the block after the table has Qt's format
        for (const QtTableRun& run : after) {
            if (run.asIs)
                m_cursor.insertText(run.text, run.format);
            else
                insertCharacters(m_cursor, run.text, run.format, false);
        }
    }

    const QTextCharFormat& convert(const CharFormat& format)
    {
        auto hit = std::find_if(m_recent.begin(), m_recent.end(),
                                [&](const auto& entry) { return entry.first == format; });
        if (hit == m_recent.end()) {
            if (m_recent.size() == recentFormats)
                m_recent.pop_back();
            QTextCharFormat shown = toQt(format);
            m_shownFonts.bound(format, shown);
            m_recent.insert(m_recent.begin(), {format, std::move(shown)});
        } else if (hit != m_recent.begin()) {
            std::rotate(m_recent.begin(), hit, hit + 1);
        }
        return m_recent.front().second;
    }

    static constexpr std::size_t recentFormats = 8;
    static constexpr qsizetype pendingLimit = 1 << 20;
    QTextCursor m_cursor;
    QString m_pending; // text not yet in the document, in m_pendingFormat
    QTextCharFormat m_pendingFormat;
    bool m_blockPending = false;
    bool m_inNewBlock = false; // the cursor's block was inserted for the paragraph being read
    int m_insertedAt = -1;     // where the first paragraph read into a document goes, until it ends
    // The format the joined first paragraph has not taken, for the next paragraph.
    std::optional<QTextBlockFormat> m_firstBlockFormat;
    QtTableCollector m_tables;
    ParagraphFormat m_blockFormat; // the format of the block the cursor is in
    std::vector<std::pair<CharFormat, QTextCharFormat>> m_recent;
    ShownFonts m_shownFonts;
    QtListBuilder m_lists;
};

} // namespace

std::unique_ptr<QTextDocument> readTextDocument(const QByteArray& bytes)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    {
        // The same reading as the command-line tool's, plain text included.
        TextDocumentSink sink(*document);
        richtext::readDocument(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                               sink);
    }
    document->setModified(false);
    return document;
}

void insertTextDocument(QTextCursor& cursor, const QByteArray& bytes)
{
    // Qt's paste places a table by rules of its own for the paragraphs around it: text with
    // tables goes in as a fragment of a document of its own, which copies it twice; but into an
    // empty text, where the rules are those of the reading.
    const bool tables = bytes.contains("\\trowd") || bytes.contains("\\intbl");
    if (tables && !cursor.document()->isEmpty()) {
        const std::unique_ptr<QTextDocument> read = readTextDocument(bytes);
        cursor.insertFragment(QTextDocumentFragment(read.get()));
        return;
    }
    TextDocumentSink sink(cursor);
    richtext::readDocument(std::string_view(bytes.constData(), std::size_t(bytes.size())), sink);
}

QByteArray writeRtf(const QTextDocument& document)
{
    richtext::RtfWriter writer;
    // Fragments of one format share a format index: convert each index once.
    struct Converted
    {
        CharFormat format;
        char16_t kept = 0; // the character that the fragment's objects stand for
        std::optional<richtext::Picture> picture; // the picture that each of its objects is
    };
    QtListReader lists;
    std::unordered_map<int, Converted> formats;
    const QList<QTextFormat> all = document.allFormats();
    writeFrame(*document.rootFrame(), writer, [&](const QTextBlock& block, int depth) {
        qsizetype label = listLabelLength(block); // the writer gives the list's label
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            auto [entry, added] = formats.try_emplace(fragment.charFormatIndex());
            if (added) {
                const QTextCharFormat format = all.at(fragment.charFormatIndex()).toCharFormat();
                entry->second = {fromQt(format), keptCharacter(format), pictureOf(format)};
            }
            if (const auto& picture = entry->second.picture) {
                for (qsizetype i = 0; i < fragment.length(); ++i)
                    writer.picture(*picture, entry->second.format);
                continue;
            }
            QString text = fragment.text();
            const qsizetype inLabel = std::min(label, text.size());
            text.remove(0, inLabel);
            label -= inLabel;
            if (entry->second.kept)
                text.replace(QChar::ObjectReplacementCharacter, QChar(entry->second.kept));
            writer.text({reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())},
                        entry->second.format);
        }
        ParagraphFormat paragraph = fromQt(block.blockFormat());
        lists.read(block, paragraph);
        paragraph.tableDepth = depth;
        writer.endParagraph(paragraph);
    });
    std::string rtf = writer.finish();
    return QByteArray(rtf.data(), qsizetype(rtf.size()));
}
