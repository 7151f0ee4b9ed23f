// Reads a file exactly as the editor opens it and prints the text it would show, as UTF-8
// (one line per paragraph, table cells separated by tabs), or with --rtf writes it again as
// the editor saves it. Benchmarks and fidelity checks drive the codec through it.
#include "DocumentModel.h"
#include "ReadDocument.h"
#include "RtfWriter.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: brindlemark-text [--rtf] FILE\n"
                 "Prints the text of FILE (RTF or plain text) as UTF-8; with --rtf, writes it as"
                 " RTF.\nFILE - reads standard input.\n";
    return 2;
}

bool readAll(const char* path, std::string& bytes)
{
    if (std::strcmp(path, "-") == 0) {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), {});
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = std::move(buffer).str();
    return !in.bad();
}

} // namespace

int main(int argc, char** argv)
{
    bool rtf = argc == 3 && std::strcmp(argv[1], "--rtf") == 0;
    if (argc != 2 + int(rtf) || argv[argc - 1][0] == '\0')
        return usage();
    const char* path = argv[argc - 1];
    std::string bytes;
    if (!readAll(path, bytes)) {
        std::cerr << "brindlemark-text: cannot read " << path << ": " << std::strerror(errno)
                  << '\n';
        return 1;
    }
    std::string out;
    if (rtf) {
        richtext::RtfWriter writer;
        richtext::readDocument(bytes, writer);
        out = writer.finish();
    } else {
        richtext::DocumentBuilder builder;
        richtext::readDocument(bytes, builder);
        out = richtext::plainTextUtf8(builder.take());
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
