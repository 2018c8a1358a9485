#pragma once
// Read-only JSON access: members by name, arrays by index, values as text.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::net
{
class JsonError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A node of a parsed document; copies share the document.
class Json
{
public:
    /// [Limit: nesting <= 64] Throws JsonError on malformed text or deeper nesting.
    static Json Parse(std::string_view text);

    bool IsObject() const;
    bool IsArray() const;
    /// Members of an object, elements of an array, 0 otherwise.
    size_t Size() const;
    /// Element `index` of an array. Throws JsonError when this is no array or `index` is out of range.
    Json At(size_t index) const;
    /// Member `name` of an object; nullopt when absent or when this is no object.
    std::optional<Json> Member(std::string_view name) const;
    /// Strings as they are, numbers and booleans in their JSON form, objects and arrays as JSON
    /// text; nullopt for null.
    std::optional<std::string> Text() const;

private:
    struct Document;
    Json(std::shared_ptr<const Document> doc, const void* node) : m_doc(std::move(doc)), m_node(node) {}
    std::shared_ptr<const Document> m_doc;
    const void* m_node;
};
} // namespace platform::net
