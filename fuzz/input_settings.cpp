// input.json in the data folder: any bytes must leave a usable table of bindings.
#include "fuzz/Quiet.h"
#include "platform/input/InputBindings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    platform::InputBindings bindings = platform::InputBindings::Defaults();
    bindings.ApplyJson(std::string_view(reinterpret_cast<const char*>(data), size), "input.json");
    for (const auto& b : bindings.All())
        if (b.name.empty()) std::abort();
    (void)bindings.HelpText();
    return 0;
}
