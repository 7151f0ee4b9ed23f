#pragma once

#include <exception>

// The silent error: it ends a command like any other error, but the error display shows nothing.
class EAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};
