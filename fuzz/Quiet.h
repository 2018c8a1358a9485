#pragma once
// Fuzz targets drop the warnings their inputs cause: millions of lines say nothing.
#include "platform/runtime/Log.h"

namespace fuzz
{
inline void Quiet()
{
    static const bool once = [] {
        platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}
} // namespace fuzz
