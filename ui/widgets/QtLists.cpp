#include "QtLists.h"

#include <QVariantList>
#include <algorithm>

using richtext::List;
using richtext::ListLevel;

namespace {

// Far from the other formats' own properties.
constexpr int listIdProperty = QTextFormat::UserProperty + 0x200;
constexpr int listLevelsProperty = QTextFormat::UserProperty + 0x201;
constexpr int listLevelProperty = QTextFormat::UserProperty + 0x202;
constexpr int listLabelProperty = QTextFormat::UserProperty + 0x203;
// An item's first-line indent from the file, where the block shows none.
constexpr int hangingIndentProperty = QTextFormat::UserProperty + 0x204;

QString toQString(const std::u16string& text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::u16string fromQString(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

QVariantList levelsToQt(const List& list)
{
    QVariantList levels;
    for (const ListLevel& level : list.levels)
        levels.append(QVariant(QVariantList{level.format, level.startAt, toQString(level.text),
                                            level.leftIndent, level.firstLineIndent}));
    return levels;
}

std::vector<ListLevel> levelsFromQt(const QVariantList& levels)
{
    std::vector<ListLevel> out;
    for (const QVariant& entry : levels) {
        const QVariantList fields = entry.toList();
        if (fields.size() == 5)
            out.push_back({fields[0].toInt(), fields[1].toInt(), fromQString(fields[2].toString()),
                           fields[3].toInt(), fields[4].toInt()});
    }
    return out;
}

// The Qt style that shows a level's label as the file does, its prefix and suffix set;
// ListStyleUndefined (no label of Qt's) where none does.
QTextListFormat::Style qtStyle(const ListLevel& level, int depth, QTextListFormat& format)
{
    if (level.format == richtext::bulletFormat) {
        static constexpr QTextListFormat::Style bullets[] = {
            QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
        return bullets[depth % 3];
    }
    static constexpr QTextListFormat::Style numbers[] = {
        QTextListFormat::ListDecimal, QTextListFormat::ListUpperRoman,
        QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperAlpha,
        QTextListFormat::ListLowerAlpha};
    if (level.format < 0 || level.format > 4 || level.startAt != 1 || level.text.empty())
        return QTextListFormat::ListStyleUndefined;
    const std::u16string_view text =
        std::u16string_view(level.text)
            .substr(1, std::min<std::size_t>(level.text[0], level.text.size() - 1));
    const std::size_t number = text.find(char16_t(depth));
    const bool onlyItsOwn = number != std::u16string_view::npos &&
                            std::count_if(text.begin(), text.end(), [](char16_t c) {
                                return c < richtext::maxListLevels;
                            }) == 1;
    if (!onlyItsOwn)
        return QTextListFormat::ListStyleUndefined;
    format.setNumberPrefix(toQString(std::u16string(text.substr(0, number))));
    format.setNumberSuffix(toQString(std::u16string(text.substr(number + 1))));
    return numbers[level.format];
}

} // namespace

void QtListBuilder::place(QTextCursor& cursor, const richtext::ParagraphFormat& paragraph)
{
    if (paragraph.list.empty())
        return;
    const List& list = paragraph.list;
    const int depth = paragraph.listLevel;
    const ListLevel& level = list.levels[std::size_t(depth)];
    std::u16string label = m_numbering.next(list, depth);
    auto& runs = m_runs[list.id];
    // A shallower item ends the runs below it: they start again.
    std::fill(runs.begin() + depth + 1, runs.end(), nullptr);
    QTextList*& run = runs[std::size_t(depth)];
    QTextBlock block = cursor.block();
    QTextListFormat format;
    const QTextListFormat::Style style = qtStyle(level, depth, format);
    if (!run) {
        format.setStyle(style);
        // A block with no indent of its own needs the list's to show the label.
        format.setIndent(paragraph.leftIndent > 0 ? 0 : depth + 1);
        format.setProperty(listIdProperty, list.id);
        format.setProperty(listLevelsProperty, levelsToQt(list));
        format.setProperty(listLevelProperty, depth);
        run = cursor.createList(format);
    } else if (block.textList() != run) {
        run->add(block);
    }
    // Word puts a hanging item's label at its first line's indent and the text at the left
    // indent; Qt draws the label left of where the text starts, so there the first line starts.
    if (style != QTextListFormat::ListStyleUndefined && paragraph.firstLineIndent < 0) {
        QTextBlockFormat hanging;
        hanging.setTextIndent(0);
        hanging.setProperty(hangingIndentProperty, paragraph.firstLineIndent);
        cursor.mergeBlockFormat(hanging);
    }
    // Qt draws the label in the block's character format: the item's text's, as Word does. A
    // block after a table has none of its own.
    if (!block.begin().atEnd() && block.charFormat() != block.begin().fragment().charFormat())
        QTextCursor(block).setBlockCharFormat(block.begin().fragment().charFormat());
    if (style == QTextListFormat::ListStyleUndefined && !label.empty()) {
        const QString text = toQString(label + u'\t');
        QTextCursor start(block);
        start.insertText(text, block.begin().atEnd() ? cursor.charFormat()
                                                     : block.begin().fragment().charFormat());
        QTextBlockFormat keeps;
        keeps.setProperty(listLabelProperty, text);
        start.mergeBlockFormat(keeps);
    }
}

void QtListReader::read(const QTextBlock& block, richtext::ParagraphFormat& paragraph)
{
    const QTextList* textList = block.textList();
    if (!textList)
        return;
    const QTextListFormat format = textList->format();
    auto [entry, added] = m_lists.try_emplace(textList);
    if (added) {
        if (format.hasProperty(listLevelsProperty)) {
            entry->second =
                richtext::makeList(format.intProperty(listIdProperty),
                                   levelsFromQt(format.property(listLevelsProperty).toList()));
        } else {
            // A list of Qt's own: a level of its style, numbered apart from our lists.
            const int depth = std::clamp(format.indent() - 1, 0, richtext::maxListLevels - 1);
            std::vector<ListLevel> levels(std::size_t(depth) + 1, richtext::bulletLevel(0));
            ListLevel& level = levels.back();
            static const std::map<QTextListFormat::Style, int> formats = {
                {QTextListFormat::ListDecimal, 0},
                {QTextListFormat::ListUpperRoman, 1},
                {QTextListFormat::ListLowerRoman, 2},
                {QTextListFormat::ListUpperAlpha, 3},
                {QTextListFormat::ListLowerAlpha, 4}};
            auto number = formats.find(format.style());
            if (number != formats.end()) {
                const std::u16string text = fromQString(format.numberPrefix()) + char16_t(depth) +
                                            fromQString(format.numberSuffix());
                level = {number->second, 1, char16_t(text.size()) + text, 0, 0};
            }
            entry->second = richtext::makeList(-1 - int(m_lists.size()), std::move(levels));
        }
    }
    const QTextBlockFormat blockFormat = block.blockFormat();
    if (blockFormat.hasProperty(hangingIndentProperty) && blockFormat.textIndent() == 0)
        paragraph.firstLineIndent = blockFormat.intProperty(hangingIndentProperty);
    paragraph.list = entry->second;
    paragraph.listLevel = format.hasProperty(listLevelProperty)
                              ? format.intProperty(listLevelProperty)
                              : std::clamp(format.indent() - 1, 0, richtext::maxListLevels - 1);
}

qsizetype listLabelLength(const QTextBlock& block)
{
    // Typing in the label makes it the item's text.
    const QString label = block.blockFormat().stringProperty(listLabelProperty);
    return block.textList() && block.text().startsWith(label) ? label.size() : 0;
}
