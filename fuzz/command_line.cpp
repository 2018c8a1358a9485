// The command line: one argument per line of the input.
#include "platform/app/Options.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Splits the input into arguments, parses them and aborts when the exit code or the accepted
// options break the parser's contract.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args{"aegis"};
    std::string arg;
    // The cap bounds the work per input; the unfinished last argument may still be added after it.
    for (size_t i = 0; i < size && args.size() < 64; ++i)
    {
        if (data[i] == '\n')
        {
            args.push_back(arg);
            arg.clear();
        }
        else if (data[i] != 0)
            arg += static_cast<char>(data[i]);
    }
    if (!arg.empty()) args.push_back(arg);
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not change from here on.
    for (auto& a : args) argv.push_back(a.data());
    platform::app::Options o;
    const int code = platform::app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
    if (code != -1 && code != 0 && code != 2) std::abort();
    // Only code -1 has its options checked: times finite and not negative, frames no lower than
    // -1.
    if (code == -1 && (!std::isfinite(o.fixedDt) || o.fixedDt < 0 || !std::isfinite(o.screenshotAt) ||
                       o.screenshotAt < 0 || o.frames < -1))
        std::abort();
    return 0;
}
