#include "TextDocumentIo.h"

#include "QtTextFormats.h"
#include "ReadDocument.h"
#include "RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

using richtext::CharFormat;
using richtext::ParagraphFormat;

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
