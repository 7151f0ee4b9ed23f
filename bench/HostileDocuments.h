#pragma once

// Small files that once cost the editor minutes or gigabytes, one for each way a file can make
// the reader or the editing area multiply what it holds. Made afresh each run. Their lines are
// short, so that each measures its class and not the layout of one long line.
#include <string>
#include <vector>

struct HostileDocument
{
    const char* name; // the class, as the file's name
    std::string content;
};

std::vector<HostileDocument> hostileDocuments();
