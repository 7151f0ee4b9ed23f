#pragma once

#include "ControlWords.h"
#include "DocumentSink.h"
#include "RtfColorTable.h"
#include "RtfFields.h"
#include "RtfFontTable.h"
#include "RtfGroupState.h"
#include "RtfListLabel.h"
#include "RtfLists.h"
#include "RtfReader.h"
#include "RtfShading.h"
#include "RtfStyleSheet.h"
#include "RtfTables.h"
#include "RtfTokenizer.h"

#include <array>
#include <string>
#include <vector>

// The reader of an RTF body, used by the two files that implement it: RtfReader.cpp (the group
// stack, text and paragraphs) and RtfBodyWords.cpp (what each control word does).
namespace richtext {

// Reads the body and keeps the group stack; the tables and lists are read by units of their
// own, each fed the words and text of its destination.
class RtfBodyReader
{
public:
    RtfBodyReader(std::string_view bytes, DocumentSink& sink) : m_tokens(bytes), m_sink(sink) {}
    RtfReadResult run();

private:
    RtfReadResult finish();
    void openGroup();
    void closeGroup();
    // Skips the rest of the group; with text, keeps the start of its plain text there.
    void skipGroup(std::string* text = nullptr);
    void controlWord(const Token& token);
    void fontTableWord(Word word, int parameter);
    void controlSymbol(char symbol);
    void textBytes(std::string_view bytes);
    void byte(std::uint8_t b);
    void character(char16_t c);
    void appendToRun(char16_t c);
    bool startBodyContent(bool space);
    void picture();
    bool atPlainBodyText() const;
    void flushRun();
    void writeListLabel();
    // With a cell's depth: the paragraph is the last of a cell at that depth.
    void endParagraph(int cellDepth = 0);
    void endCell(int depth);
    void endRow(int depth);
    // Rows left open deeper than depth (their \row missing) end there.
    void endRowsDeeperThan(int depth);
    void refreshCodePage();
    // How many groups are open, saved or not.
    std::size_t depth() const { return m_saved.size() + m_unsavedDepth; }

    RtfTokenizer m_tokens;
    DocumentSink& m_sink;
    RtfReadResult m_result;

    GroupState m_state;
    std::vector<GroupState> m_saved;
    std::size_t m_unsavedDepth = 0; // groups past maxSavedGroups
    GroupState m_deepestSaved;      // the state they all close back to
    bool m_afterGroupOpen = false;
    bool m_ignorableNext = false; // after {\*
    int m_skipCount = 0;          // fallback characters still to skip after \uN
    std::uint8_t m_leadByte = 0;  // first half of a double-byte character

    int m_ansiCodePage = 1252;
    int m_defaultFont = -1;
    RtfFontTable m_fonts;
    RtfColorTable m_colors;
    RtfStyleSheet m_styles;
    RtfListTable m_lists;
    RtfOldListNumbering m_oldList; // of the paragraphs since \pard

    std::u16string m_run;
    CharState m_runChars;
    RunFormatCache m_formats;
    bool m_paragraphHasText = false;
    RtfTableDefinitions m_tables;
    std::array<std::size_t, maxTableDepth> m_cellsInRow{}; // cells ended, by depth - 1
    bool m_pendingBreak = false;
    RtfFields m_fields;
    RtfListLabel m_label;
    RtfShading m_shading;
};

} // namespace richtext
