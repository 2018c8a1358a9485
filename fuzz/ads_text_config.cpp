// The shipped ad configuration text files: any bytes, applied to both configuration assets.
#include "ads/AdsConfigLoader.h"
#include "platform/runtime/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Wraps the input in a text asset and runs the id loader on it twice, into a fresh Android and a
// fresh iOS configuration. The results are not checked, so a failure is a crash or an escaping
// exception.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const platform::TextAsset file("Fuzz", std::string(reinterpret_cast<const char*>(data), size));
    TovikAds::AdsConfigAndroid android;
    TovikAds::AdsConfigLoader::LoadIdsFromTextFile(&file, android);
    TovikAds::AdsConfigIOS ios;
    TovikAds::AdsConfigLoader::LoadIdsFromTextFile(&file, ios);
    return 0;
}
