/*
 * Text is checked for depth, parsed by nlohmann::json into one shared Document, and then read
 * through light Json handles. Each handle pairs shared ownership of the document with a pointer
 * into its tree, so a member or element stays usable after its parent handle is gone. Nothing
 * alters the tree after Parse, which keeps those pointers valid.
 */
#include "platform/net/Json.h"

#include <nlohmann/json.hpp>

namespace platform::net
{
struct Json::Document
{
    nlohmann::json root;
};

namespace
{
constexpr int kMaxDepth = 64;

// Valid only for pointers set by Parse, At or Member, which all point to a nlohmann::json.
const nlohmann::json& Node(const void* p)
{
    return *static_cast<const nlohmann::json*>(p);
}

// Nesting is checked before parsing, so a hostile file cannot make the parser or the destructor
// recurse deeply.
void CheckDepth(std::string_view text)
{
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text)
    {
        // Brackets inside strings don't count, and an escaped quote doesn't end the string:
        // ["[\"["] reaches depth 1.
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // The 64th open bracket passes and the 65th throws.
            if (++depth > kMaxDepth) throw JsonError("JSON nested deeper than " + std::to_string(kMaxDepth));
        }
        else if (c == ']' || c == '}')
            --depth;
    }
}
} // namespace

Json Json::Parse(std::string_view text)
{
    CheckDepth(text);
    auto doc = std::make_shared<Document>();
    try
    {
        doc->root = nlohmann::json::parse(text.begin(), text.end());
    }
    catch (const nlohmann::json::exception& e)
    {
        throw JsonError(e.what());
    }
    // Taken before doc is moved from; the move leaves the Document itself where it is.
    const void* root = &doc->root;
    return Json(std::move(doc), root);
}

bool Json::IsObject() const { return Node(m_node).is_object(); }
bool Json::IsArray() const { return Node(m_node).is_array(); }

size_t Json::Size() const
{
    const auto& n = Node(m_node);
    // The library counts a lone number or string as size 1, so only containers are asked.
    return n.is_object() || n.is_array() ? n.size() : 0;
}

Json Json::At(size_t index) const
{
    const auto& n = Node(m_node);
    if (!n.is_array()) throw JsonError("JSON value is not an array");
    if (index >= n.size()) throw JsonError("JSON array index " + std::to_string(index) + " out of range");
    return Json(m_doc, &n[index]);
}

std::optional<Json> Json::Member(std::string_view name) const
{
    const auto& n = Node(m_node);
    if (!n.is_object()) return std::nullopt;
    auto it = n.find(name);
    if (it == n.end()) return std::nullopt;
    return Json(m_doc, &*it);
}

std::optional<std::string> Json::Text() const
{
    const auto& n = Node(m_node);
    if (n.is_null()) return std::nullopt;
    // Returned without quotes, which dump would add.
    if (n.is_string()) return n.get<std::string>();
    // Invalid UTF-8 inside a string member is replaced rather than thrown on.
    return n.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
} // namespace platform::net
