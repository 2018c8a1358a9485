/*
 * Reads a text of timed input steps and turns it into a list sorted by time. Load checks the
 * file's size, reads it whole and hands it to Parse, which goes line by line: it cuts the comment,
 * splits the rest at blanks and fills one step, giving up at the first malformed line. Milder
 * problems become warnings kept in the script beside its steps. KeepKnownNames is a separate later
 * pass, because Parse knows nothing of the bindings, and it adds to the same warnings.
 */
#include "platform/input/InputScript.h"

#include "platform/input/InputBindings.h"
#include "platform/runtime/Log.h"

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

// The views point into the text behind `line`, so they are valid only while that text lives.
std::vector<std::string_view> Tokens(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks leave `start` at the end of the line; without the check they would add
        // an empty token.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Any decimal number, "nan" and "inf" included: the callers decide what is allowed.
template <class T>
std::optional<T> Number(std::string_view s)
{
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so the end is compared too: "1.5x" is
    // refused rather than read as 1.5.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The next line of `text` from `pos`; LF, CRLF and a lone CR all end a line.
std::string_view NextLine(std::string_view text, size_t& pos)
{
    const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    // At the last line this puts `pos` one past the size, which is what ends Parse's loop.
    pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    return line;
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
    size_t pos = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0; // a byte-order mark is no part of line 1
    // `<=` because a position equal to the size still stands for a last, empty line; empty text
    // therefore gives a script without steps.
    while (pos <= text.size())
    {
        std::string_view line = NextLine(text, pos);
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
        // NaN and infinity parse as numbers, so they are refused here; a NaN time would also break
        // the ordering the sort below relies on.
        if (!at || !std::isfinite(*at) || *at < 0) return fail("bad time '" + Diagnostics::Excerpt(t[1]) + "'");

        InputScriptStep step;
        step.at = *at;
        step.line = lineNo;
        const std::string_view verb = t[2];
        size_t nameEnd = t.size();
        if (verb == "press" || verb == "hold")
        {
            step.action = verb == "press" ? Action::Press : Action::Hold;
            // A value is looked for only when a name word is left before it. "at 1 press Mouse X
            // 0.5" has six tokens, so 0.5 is the value and "Mouse X" the name; in "at 1 press 5"
            // the 5 is the name.
            if (t.size() > 4)
                if (const auto v = Number<double>(t.back()))
                {
                    --nameEnd;
                    if (!std::isfinite(*v))
                    {
                        script.Warn(lineNo, "value '" + std::string(t.back()) + "' is not a number; line ignored");
                        // Goes on with the next line before the step is stored, so only this line
                        // is lost.
                        continue;
                    }
                    step.value = static_cast<float>(std::clamp(*v, -1.0, 1.0));
                    if (step.value != *v)
                        script.Warn(lineNo, "value " + Diagnostics::Excerpt(t.back()) + " is outside -1..1; using " +
                                                std::to_string(static_cast<int>(step.value)));
                }
        }
        else if (verb == "release")
            step.action = Action::Release;
        else if (verb == "click")
            step.action = Action::Click;
        else if (verb == "quit")
            step.action = Action::Quit;
        else if (verb == "focus")
            step.action = Action::Focus;
        else
            return fail("unknown action '" + Diagnostics::Excerpt(verb) + "'");

        if (step.action == Action::Quit)
        {
            if (t.size() > 3) return fail("quit takes nothing after it");
        }
        else if (step.action == Action::Focus)
        {
            if (t.size() != 4 || (t[3] != "on" && t[3] != "off")) return fail("focus takes on or off");
            step.target = std::string(t[3]);
        }
        else
        {
            if (t.size() < 4) return fail(std::string(verb) + " needs a name");
            // The words are joined by single spaces, so a name written with several blanks or tabs
            // between its words still matches.
            step.target = Join(t, 3, nameEnd);
        }
        script.m_steps.push_back(std::move(step));
    }
    // The sort must be stable: a release and a press written for the same second have to run in
    // file order.
    std::stable_sort(script.m_steps.begin(), script.m_steps.end(),
                     [](const InputScriptStep& a, const InputScriptStep& b) { return a.at < b.at; });
    return script;
}

void InputScript::Warn(int line, const std::string& what)
{
    m_warnings.push_back("line " + std::to_string(line) + ": " + what);
}

void InputScript::KeepKnownNames(const InputBindings& bindings)
{
    using Action = InputScriptStep::Action;
    std::vector<std::string> reported;
    std::erase_if(m_steps,
                  [&](const InputScriptStep& step)
                  {
                      // The target of these actions is no binding name, so they stay whatever the
                      // table holds.
                      if (step.action == Action::Click || step.action == Action::Quit || step.action == Action::Focus ||
                          bindings.Find(step.target))
                          return false;
                      if (std::find(reported.begin(), reported.end(), step.target) == reported.end())
                      {
                          reported.push_back(step.target);
                          Warn(step.line, "no input named '" + Diagnostics::Excerpt(step.target) +
                                              "'; every line naming it is ignored");
                      }
                      return true;
                  });
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error)
{
    // With the error code a missing file comes back as an error text instead of an exception.
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
    {
        error = path + ": cannot read (" + ec.message() + ")";
        return std::nullopt;
    }
    // Checked before reading, so an oversized file is never loaded into memory.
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
