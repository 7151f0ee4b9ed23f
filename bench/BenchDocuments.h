#pragma once

// Large documents for the benchmarks, made afresh each run so that nothing big is stored.
#include <cstddef>
#include <string>

// Czech prose as LibreOffice writes RTF: every run its own group with \rtlch/\ltrch and rsid
// noise, the Czech letters as \uN with a ? fallback; 10 MB hold about 355k format runs.
std::string libreOfficeStyleRtf(std::size_t targetSize);

// Czech words in tables as Word writes them: each row's definition before its cells and again
// before \row, borders on every cell, a shaded header row, every tenth row with a cell that spans
// two of the others' columns; 50 rows a table, a paragraph between tables.
std::string wordTablesRtf(std::size_t targetSize);

// Czech prose as UTF-8 plain text, LF line ends.
std::string czechPlainText(std::size_t targetSize);
