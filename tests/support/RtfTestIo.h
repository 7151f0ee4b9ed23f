#pragma once

// Reading and writing RTF in tests: through the reader and writer, to the in-memory document.
#include "DocumentModel.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace richtext {

inline Document readRtfDocument(std::string_view rtf, RtfReadResult* result = nullptr)
{
    DocumentBuilder builder;
    RtfReadResult read = readRtf(rtf, builder);
    if (result)
        *result = read;
    return builder.take();
}

// The text read, as UTF-8, a line per paragraph.
inline std::string readRtfText(std::string_view rtf)
{
    return plainTextUtf8(readRtfDocument(rtf));
}

inline std::string writeRtfDocument(const Document& document)
{
    RtfWriter writer;
    replay(document, writer);
    return writer.finish();
}

// The bytes of a file; empty when it cannot be read.
inline std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The RTF files of the corpus folder, in a stable order.
inline std::vector<std::filesystem::path> corpusRtfFiles(const std::filesystem::path& corpus)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus / "rtf")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".rtf" || extension == ".RTF"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace richtext
