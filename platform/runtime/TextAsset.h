#pragma once
// A text file shipped with the game, read whole.
#include <memory>
#include <string>

namespace platform
{
class TextAsset
{
public:
    TextAsset(std::string name, std::string text) : m_name(std::move(name)), m_text(std::move(text)) {}
    const std::string& Name() const { return m_name; }
    const std::string& Text() const { return m_text; }

    /// [Limit: files up to 1 MiB] The file at `path`, named after its stem; nullptr when it cannot be
    /// read or is larger.
    static std::shared_ptr<TextAsset> Load(const std::string& path);

private:
    std::string m_name;
    std::string m_text;
};
} // namespace platform
