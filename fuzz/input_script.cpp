// --input-script files: parse, drop unknown names, never crash.
#include "fuzz/Quiet.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputScript.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// Parses the input as a script and checks both outcomes: a rejection must carry a message, and an
// accepted script must hold only usable steps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Quiet();
    static const platform::InputBindings bindings = platform::InputBindings::Defaults();
    std::string error;
    auto script = platform::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script)
    {
        // The message has to start with the word line and a space, or the run aborts.
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    script->KeepKnownNames(bindings);
    // The value test is a negated range, so NaN, which fails both comparisons, aborts too.
    for (const auto& step : script->Steps())
        if (!std::isfinite(step.at) || step.at < 0 || !(step.value >= -1 && step.value <= 1)) std::abort();
    return 0;
}
