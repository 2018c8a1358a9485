/*
 * Holds the table that ties named axes and buttons to keys, mouse and gamepad, and turns it to and
 * from JSON and into help text. Loading works on the table as it stands: ApplyFile reads the text,
 * and ApplyJson changes a copy of each named binding and puts it back with Set, so a file need
 * name only what it changes. A bad field is warned about and skipped while the rest still applies.
 * Saving writes just the differences from a base table, so the file is meant to be loaded over
 * that same base.
 */
#include "platform/input/InputBindings.h"

#include "platform/runtime/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform
{
namespace
{
using Json = nlohmann::json;
// Checked before the file is read, so an oversized one is never pulled into memory; exactly 262144
// bytes still passes.
constexpr uintmax_t kMaxFileBytes = 256 * 1024;

// The optional axis lets an analog trigger work a button, as FlyUp and FlyDown do; the negative
// side stays empty.
InputBinding Button(std::string name, std::string label, std::vector<KeyCode> keys,
                    std::vector<GamepadButton> pad, std::optional<GamepadAxis> padAxis = std::nullopt)
{
    InputBinding b;
    b.name = std::move(name);
    b.label = std::move(label);
    b.kind = InputBinding::Kind::Button;
    b.positive = std::move(keys);
    b.gamepadPositive = std::move(pad);
    b.gamepadAxis = padAxis;
    return b;
}

// The positive keys come first; swapping the two lists would reverse the axis.
InputBinding KeyAxis(std::string name, std::string label, std::vector<KeyCode> pos, std::vector<KeyCode> neg,
                     GamepadAxis stick)
{
    InputBinding b;
    b.name = std::move(name);
    b.label = std::move(label);
    b.kind = InputBinding::Kind::Axis;
    b.positive = std::move(pos);
    b.negative = std::move(neg);
    b.gamepadAxis = stick;
    return b;
}

// Both look axes carry the same label, which makes Help merge them into one line.
InputBinding LookAxis(std::string name, MouseAxis mouse, GamepadAxis stick)
{
    InputBinding b;
    b.name = std::move(name);
    b.label = "Look";
    b.kind = InputBinding::Kind::Axis;
    b.mouseAxis = mouse;
    b.gamepadAxis = stick;
    // About 0.15 degrees of turn per pixel at the camera's default turn speed.
    b.mouseSensitivity = 0.023f;
    return b;
}

// --- Settings document ---
// Outside text quoted in a warning: scalars cut short, containers never printed (a deeply nested
// value would take the stack with it).
std::string Excerpt(const Json& value)
{
    switch (value.type())
    {
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::string: return "\"" + Diagnostics::Excerpt(value.get_ref<const std::string&>()) + "\"";
    default: return Diagnostics::Excerpt(value.dump());
    }
}

// Checks JSON values and writes them into a binding. An output is touched only once its value is
// accepted, so a refused one leaves the current setting in place. Only a view of the source name
// is kept, so that text must outlive the reader.
class Reader
{
public:
    explicit Reader(std::string_view source) : m_source(source) {}

    void Warn(std::string_view entry, const std::string& what) const
    {
        Diagnostics::Warning("input settings " + std::string(m_source) + ": '" + Diagnostics::Excerpt(entry) +
                             "': " + what);
    }

    // Reads a list of names through `parse`. Unknown names are warned about and dropped while the
    // known ones are kept, so one good and one misspelt name give a list of one. Returns false
    // when `out` was left as it was.
    template <class Code>
    bool Codes(std::string_view entry, const std::string& field, const Json& value,
               std::optional<Code> (*parse)(std::string_view), std::vector<Code>& out) const
    {
        if (!value.is_array())
        {
            Warn(entry, field + " must be a list of names");
            return false;
        }
        std::vector<Code> codes;
        for (const Json& item : value)
        {
            // An item that is not text is never parsed; it takes the same path as an unknown name.
            std::optional<Code> code = item.is_string() ? parse(item.get<std::string>()) : std::nullopt;
            if (!code)
            {
                Warn(entry, "unknown name " + Excerpt(item) + " in " + field);
                continue;
            }
            codes.push_back(*code);
        }
        // An empty list is accepted and unbinds the control, but a list holding nothing except
        // unknown names must not do so by accident.
        if (codes.empty() && !value.empty())
        {
            Warn(entry, "no known names in " + field + ", keeping the current ones");
            return false;
        }
        out = std::move(codes);
        return true;
    }

    // Null clears the axis, which differs from leaving the field out: that keeps the current one.
    // An unknown name keeps it too.
    template <class Code>
    void OptionalCode(std::string_view entry, const std::string& field, const Json& value,
                      std::optional<Code> (*parse)(std::string_view), std::optional<Code>& out) const
    {
        if (value.is_null())
            out.reset();
        else if (std::optional<Code> code = value.is_string() ? parse(value.get<std::string>()) : std::nullopt)
            out = code;
        else
            Warn(entry, "unknown " + field + " " + Excerpt(value));
    }

    // The upper limit is always excluded, the lower one only with `loOpen`. So a sensitivity of 0
    // is refused, while a deadZone of 0 is accepted and one of 1 is not.
    void Number(std::string_view entry, const std::string& field, const Json& value, float lo, float hi,
                bool loOpen, float& out) const
    {
        if (!value.is_number())
        {
            Warn(entry, field + " must be a number");
            return;
        }
        // Compared as a double: a value beyond float's range must not be converted first.
        const double v = value.get<double>();
        // Phrased as "not inside" so that a NaN, which fails every comparison, would be refused as
        // well.
        if (!(loOpen ? v > lo : v >= lo) || !(v < hi))
        {
            Warn(entry, field + " out of range: " + Excerpt(value));
            return;
        }
        out = static_cast<float>(v);
    }

    void Flag(std::string_view entry, const std::string& field, const Json& value, bool& out) const
    {
        if (value.is_boolean())
            out = value.get<bool>();
        else
            Warn(entry, field + " must be true or false");
    }

    // Sends one JSON field to its reader. Some lists have two spellings, the short one for buttons
    // and the long one for axes, and either works for both kinds. If an entry holds both, the
    // later in key order wins, because the JSON object is sorted: "positive" over "keys".
    void Field(InputBinding& b, const std::string& field, const Json& v) const
    {
        const std::string_view n = b.name;
        if (field == "kind") return; // read before the other fields
        if (field == "label")
        {
            if (v.is_string())
                b.label = v.get<std::string>();
            else
                Warn(n, "label must be text");
        }
        else if (field == "keys" || field == "positive")
            Codes<KeyCode>(n, field, v, KeyFromName, b.positive);
        else if (field == "negative")
            Codes<KeyCode>(n, field, v, KeyFromName, b.negative);
        else if (field == "gamepad" || field == "gamepadPositive")
            Codes<GamepadButton>(n, field, v, GamepadButtonFromName, b.gamepadPositive);
        else if (field == "gamepadNegative")
            Codes<GamepadButton>(n, field, v, GamepadButtonFromName, b.gamepadNegative);
        else if (field == "gamepadAxis")
            OptionalCode<GamepadAxis>(n, field, v, GamepadAxisFromName, b.gamepadAxis);
        else if (field == "mouseAxis")
            OptionalCode<MouseAxis>(n, field, v, MouseAxisFromName, b.mouseAxis);
        else if (field == "invert")
            Flag(n, field, v, b.invert);
        else if (field == "snap")
            Flag(n, field, v, b.snap);
        else if (field == "sensitivity")
            Number(n, field, v, 0, 1e6f, true, b.sensitivity);
        else if (field == "gravity")
            Number(n, field, v, 0, 1e6f, true, b.gravity);
        else if (field == "deadZone")
            Number(n, field, v, 0, 1, false, b.deadZone);
        else if (field == "mouseSensitivity")
            Number(n, field, v, 0, 1e6f, true, b.mouseSensitivity);
        else
            Warn(n, "unknown field '" + Diagnostics::Excerpt(field) + "'");
    }

private:
    std::string_view m_source;
};

// Duplicates are judged by the label text, not the code, so two codes with the same label appear
// once. Existing order is kept.
template <class Code>
void AppendLabels(std::vector<std::string>& out, const std::vector<Code>& codes, std::string_view (*label)(Code))
{
    for (Code c : codes)
    {
        std::string text(label(c));
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
    }
}

// An empty list gives empty text, which HelpText relies on to tell that a device has no binding.
std::string Join(const std::vector<std::string>& parts)
{
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : ", ") + p;
    return s;
}
} // namespace

// The order here is the order of the help lines, and bindings with equal labels share one:
// Horizontal and Vertical both show under "Move". The names are the keys for lookups and for
// settings files, so changing one cuts it off from both.
InputBindings InputBindings::Defaults()
{
    using K = KeyCode;
    using G = GamepadButton;
    InputBindings t;
    t.m_bindings = {
        KeyAxis("Horizontal", "Move", {K::D, K::RightArrow}, {K::A, K::LeftArrow}, GamepadAxis::LeftX),
        KeyAxis("Vertical", "Move", {K::W, K::UpArrow}, {K::S, K::DownArrow}, GamepadAxis::LeftY),
        LookAxis("Mouse X", MouseAxis::X, GamepadAxis::RightX),
        LookAxis("Mouse Y", MouseAxis::Y, GamepadAxis::RightY),
        Button("Jump", "Jump", {K::Space}, {G::A}),
        Button("Fire1", "Attack", {K::Mouse0, K::K}, {G::X}),
        Button("Run", "Run (toggle) / Boost (hold, flying)", {K::LeftShift, K::RightShift}, {G::B}),
        Button("Interact", "Interact", {K::E}, {G::Y}),
        Button("Block", "Block", {K::Q, K::Mouse1}, {G::LeftShoulder}),
        Button("Fly", "Fly", {K::F}, {G::RightShoulder}),
        Button("FlyUp", "Fly up", {K::R, K::PageUp}, {}, GamepadAxis::RightTrigger),
        Button("FlyDown", "Fly down", {K::C, K::PageDown}, {}, GamepadAxis::LeftTrigger),
        Button("Ability1", "Ability 1", {K::Alpha1}, {G::DPadUp}),
        Button("Ability2", "Ability 2", {K::Alpha2}, {G::DPadRight}),
        Button("Ability3", "Ability 3", {K::Alpha3}, {G::DPadDown}),
        Button("Ability4", "Ability 4", {K::Alpha4}, {G::DPadLeft}),
        Button("Pause", "Pause", {K::Escape, K::P}, {G::Start}),
        Button("Hint", "Hint", {K::H}, {G::LeftStick}),
        Button("Help", "Show controls", {K::F1}, {G::Back}),
    };
    return t;
}

// The match is exact, including case. The pointer goes into the vector, so it must not be kept
// across a Set, which may add an element and move the storage.
const InputBinding* InputBindings::Find(std::string_view name) const
{
    for (const auto& b : m_bindings)
        if (b.name == name) return &b;
    return nullptr;
}

// Replaces in place, so a changed binding keeps its position in the help; a new name goes to the
// end. This also keeps names unique.
void InputBindings::Set(InputBinding binding)
{
    for (auto& b : m_bindings)
        if (b.name == binding.name)
        {
            // The loop must end here, since the name it compares with has just been moved away.
            b = std::move(binding);
            return;
        }
    m_bindings.push_back(std::move(binding));
}

// Lays a settings document over the current table. False means the document as a whole was
// unusable and nothing changed; true may still mean that single entries or fields were skipped
// with a warning.
bool InputBindings::ApplyJson(std::string_view text, std::string_view source)
{
    Json doc;
    try
    {
        doc = Json::parse(text);
    }
    catch (const Json::exception& e)
    {
        // Syntax errors and numbers beyond a double's range alike.
        Diagnostics::Warning("input settings " + std::string(source) + " unreadable, keeping the defaults: " +
                             Diagnostics::Excerpt(e.what(), 160));
        return false;
    }
    // The order of the tests matters: indexing a missing key on a non-const object would insert
    // it, so contains() has to come first.
    if (!doc.is_object() || !doc.contains("bindings") || !doc["bindings"].is_object())
    {
        Diagnostics::Warning("input settings " + std::string(source) +
                             ": expected an object with \"bindings\", keeping the defaults");
        return false;
    }
    const Reader reader(source);
    for (const auto& [name, entry] : doc["bindings"].items())
    {
        if (name.empty() || !entry.is_object())
        {
            reader.Warn(name, name.empty() ? "a binding needs a name" : "must be an object");
            continue;
        }
        InputBinding b;
        // Fields are applied to a copy, so those not mentioned are inherited. Over the defaults, a
        // Jump entry with only an empty "keys" list loses Space but keeps its label and gamepad
        // button A.
        if (const InputBinding* existing = Find(name))
            b = *existing;
        else
            b.name = name;
        // Settled before the fields, because a bad kind drops the whole entry, whereas a bad field
        // drops only itself.
        if (entry.contains("kind"))
        {
            const Json& kind = entry["kind"];
            if (kind == "button")
                b.kind = InputBinding::Kind::Button;
            else if (kind == "axis")
                b.kind = InputBinding::Kind::Axis;
            else
            {
                reader.Warn(name, "kind must be \"button\" or \"axis\"");
                continue;
            }
        }
        else if (!Find(name))
        {
            reader.Warn(name, "a new name needs \"kind\"");
            continue;
        }
        for (const auto& [field, value] : entry.items()) reader.Field(b, field, value);
        Set(std::move(b));
    }
    return true;
}

// A missing file counts as success and leaves the table alone. False is returned for a file that
// is too large, cannot be read or holds no usable document.
bool InputBindings::ApplyFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    // With an error code given, a failure is reported through `ec` instead of being thrown.
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes)
    {
        Diagnostics::Warning("input settings " + path + " is larger than 256 KiB or unreadable; keeping the defaults");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that failed to open is caught here: its stream is in the fail state without having
    // reached the end.
    if (!in && !in.eof())
    {
        Diagnostics::Warning("input settings " + path + " could not be read; keeping the defaults");
        return false;
    }
    return ApplyJson(text.str(), path);
}

namespace
{
// Starts from an explicit array so that no codes give an empty list, not null; loading then reads
// it as an unbound control.
template <class Code>
Json Names(const std::vector<Code>& codes, std::string_view (*name)(Code))
{
    Json list = Json::array();
    for (Code c : codes) list.push_back(std::string(name(c)));
    return list;
}

// An axis that is not set is written as null, the value OptionalCode takes as the order to clear
// it.
template <class Code>
Json OptionalName(const std::optional<Code>& code, std::string_view (*name)(Code))
{
    return code ? Json(std::string(name(*code))) : Json(nullptr);
}

// Describes one binding. Without a base it is new, so the kind and all fields are written; with
// one, only fields that differ are, and a binding equal to its base gives an empty object.
Json Entry(const InputBinding& b, const InputBinding* base)
{
    Json e = Json::object();
    const bool button = b.kind == InputBinding::Kind::Button;
    // The `base &&` in the calls below guards the dereference; the false it yields without a base
    // does no harm, because a null base writes the field anyway.
    auto put = [&](const char* field, bool differs, Json value) {
        if (!base || differs) e[field] = std::move(value);
    };
    if (!base) e["kind"] = button ? "button" : "axis";
    put("label", base && b.label != base->label, b.label);
    // Picks the spelling that suits the kind; Reader::Field accepts both.
    put(button ? "keys" : "positive", base && b.positive != base->positive, Names(b.positive, KeyName));
    put("negative", base && b.negative != base->negative, Names(b.negative, KeyName));
    put(button ? "gamepad" : "gamepadPositive", base && b.gamepadPositive != base->gamepadPositive,
        Names(b.gamepadPositive, GamepadButtonName));
    put("gamepadNegative", base && b.gamepadNegative != base->gamepadNegative,
        Names(b.gamepadNegative, GamepadButtonName));
    put("gamepadAxis", base && b.gamepadAxis != base->gamepadAxis, OptionalName(b.gamepadAxis, GamepadAxisName));
    put("mouseAxis", base && b.mouseAxis != base->mouseAxis, OptionalName(b.mouseAxis, MouseAxisName));
    put("invert", base && b.invert != base->invert, b.invert);
    put("snap", base && b.snap != base->snap, b.snap);
    // Exact float comparison is enough here: a float widened to double and written out reads back
    // as the same float, so a saved value does not drift.
    put("sensitivity", base && b.sensitivity != base->sensitivity, b.sensitivity);
    put("gravity", base && b.gravity != base->gravity, b.gravity);
    put("deadZone", base && b.deadZone != base->deadZone, b.deadZone);
    put("mouseSensitivity", base && b.mouseSensitivity != base->mouseSensitivity, b.mouseSensitivity);
    return e;
}
} // namespace

// Bindings that match the base are left out. If none differ, the result is a document with an
// empty "bindings" object, which ApplyJson still accepts.
std::string InputBindings::ToJson(const InputBindings& base) const
{
    Json bindings = Json::object();
    for (const InputBinding& b : m_bindings)
    {
        Json e = Entry(b, base.Find(b.name));
        if (!e.empty()) bindings[b.name] = std::move(e);
    }
    Json doc = Json::object();
    doc["bindings"] = std::move(bindings);
    return doc.dump(2) + "\n";
}

// Writes a temporary file next to the target and then renames it over the target, so a write that
// fails halfway leaves the previous settings intact.
bool InputBindings::SaveFile(const std::string& path, const InputBindings& base) const
{
    std::error_code ec;
    const std::filesystem::path target(path);
    // An error here is not reported by itself; without the directory, the write below fails and
    // gives the warning.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows may refuse while the
        // file is open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson(base);
        // Flushing forces buffered text out now, so that a full disk shows up before the old file
        // is replaced.
        if (!out.flush())
        {
            Diagnostics::Warning("input settings " + path + " could not be written");
            return false;
        }
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec)
    {
        // The message has to be built first, because the remove below overwrites `ec`.
        Diagnostics::Warning("input settings " + path + " could not be written: " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Gathers bindings by label, in order of first appearance, then turns each group into one line.
// Horizontal and Vertical thus become a single "Move" line with the keys of both directions and
// both stick axes.
std::vector<InputHelpLine> InputBindings::Help() const
{
    // Keys stay as codes until all bindings are in, so that they can be sorted; mouse and pad
    // entries are already text.
    struct Gathered
    {
        std::string action;
        std::vector<KeyCode> keys;
        std::vector<std::string> mouse, pad;
    };
    std::vector<Gathered> lines;
    for (const auto& b : m_bindings)
    {
        // An empty label keeps a binding out of the help.
        if (b.label.empty()) continue;
        auto it = std::find_if(lines.begin(), lines.end(), [&](const Gathered& g) { return g.action == b.label; });
        // The iterator is taken from insert, since growing the vector may invalidate the old one.
        if (it == lines.end()) it = lines.insert(lines.end(), Gathered{b.label, {}, {}, {}});
        it->keys.insert(it->keys.end(), b.positive.begin(), b.positive.end());
        it->keys.insert(it->keys.end(), b.negative.begin(), b.negative.end());
        if (b.mouseAxis)
        {
            // X and Y motion both read as "Mouse", so a look line names it once; the wheel is
            // listed separately.
            const std::string m = *b.mouseAxis == MouseAxis::ScrollWheel ? "Mouse Wheel" : "Mouse";
            if (std::find(it->mouse.begin(), it->mouse.end(), m) == it->mouse.end()) it->mouse.push_back(m);
        }
        if (b.gamepadAxis) AppendLabels(it->pad, std::vector{*b.gamepadAxis}, GamepadAxisLabel);
        AppendLabels(it->pad, b.gamepadPositive, GamepadButtonLabel);
        AppendLabels(it->pad, b.gamepadNegative, GamepadButtonLabel);
    }
    std::vector<InputHelpLine> out;
    for (auto& g : lines)
    {
        // Keys in keyboard order (letters, digits, arrows, ...) read better than binding order.
        std::sort(g.keys.begin(), g.keys.end());
        // unique() removes only neighbouring duplicates and so depends on the sort before it.
        g.keys.erase(std::unique(g.keys.begin(), g.keys.end()), g.keys.end());
        std::vector<std::string> keyboard;
        AppendLabels(keyboard, g.keys, KeyLabel);
        // Mouse motion follows the keys in the keyboard column.
        keyboard.insert(keyboard.end(), g.mouse.begin(), g.mouse.end());
        out.push_back({g.action, Join(keyboard), Join(g.pad)});
    }
    return out;
}

// One line per action, with keyboard and mouse before the bar and gamepad after it. A "-" fills an
// empty keyboard part, while an empty gamepad part is dropped together with its bar.
std::string InputBindings::HelpText() const
{
    std::string text;
    for (const auto& line : Help())
    {
        text += line.action + ": " + (line.keyboard.empty() ? "-" : line.keyboard);
        if (!line.gamepad.empty()) text += " | " + line.gamepad;
        text += "\n";
    }
    return text;
}
} // namespace platform
