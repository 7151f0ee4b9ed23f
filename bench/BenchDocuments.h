#pragma once

// Large documents for the benchmarks, made afresh each run so that nothing big is stored.
#include <cstddef>
#include <string>

// Czech prose as LibreOffice writes RTF: every run its own group with \rtlch/\ltrch and rsid
// noise, the Czech letters as \uN with a ? fallback; 10 MB hold about 355k format runs.
std::string libreOfficeStyleRtf(std::size_t targetSize);

// Czech prose as UTF-8 plain text, LF line ends.
std::string czechPlainText(std::size_t targetSize);
