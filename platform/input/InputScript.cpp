#include "platform/input/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform
{
namespace
{
constexpr uintmax_t kMaxScriptBytes = 1024 * 1024;

std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <class T>
std::optional<T> Number(std::string_view s)
{
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Join(const std::vector<std::string_view>& tokens, size_t from, size_t to)
{
    std::string s;
    for (size_t i = from; i < to; ++i)
    {
        if (i > from) s += ' ';
        s += tokens[i];
    }
    return s;
}
} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error)
{
    using Action = InputScriptStep::Action;
    InputScript script;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size())
    {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto t = Tokens(line);
        if (t.empty()) continue;

        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        if (t[0] != "at" || t.size() < 3) return fail("expected 'at <seconds> <action> ...'");
        const std::optional<double> at = Number<double>(t[1]);
        if (!at || *at < 0) return fail("bad time '" + std::string(t[1]) + "'");

        InputScriptStep step;
        step.at = *at;
        step.line = lineNo;
        const std::string_view verb = t[2];
        size_t nameEnd = t.size();
        if (verb == "press" || verb == "hold")
        {
            step.action = verb == "press" ? Action::Press : Action::Hold;
            if (t.size() > 4)
                if (const auto v = Number<float>(t.back()))
                {
                    step.value = *v;
                    --nameEnd;
                }
        }
        else if (verb == "release")
            step.action = Action::Release;
        else if (verb == "click")
            step.action = Action::Click;
        else if (verb == "quit")
            step.action = Action::Quit;
        else
            return fail("unknown action '" + std::string(verb) + "'");

        if (step.action == Action::Quit)
        {
            if (t.size() > 3) return fail("quit takes nothing after it");
        }
        else
        {
            if (t.size() < 4) return fail(std::string(verb) + " needs a name");
            step.target = Join(t, 3, nameEnd);
        }
        script.m_steps.push_back(std::move(step));
    }
    std::stable_sort(script.m_steps.begin(), script.m_steps.end(),
                     [](const InputScriptStep& a, const InputScriptStep& b) { return a.at < b.at; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
    {
        error = path + ": cannot read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (size > kMaxScriptBytes)
    {
        error = path + ": larger than 1 MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}
} // namespace platform
