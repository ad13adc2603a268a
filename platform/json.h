#pragma once
// JSON: a plain value type for documents the game reads and writes (remote configuration,
// the QA device list, event logs). A value is null, a boolean, a number, a text, an array or an
// object; objects keep their members in document order and a key appears at most once (a later
// duplicate replaces the earlier value).
//
// Rules:
// - Reads never fail: a typed accessor given the wrong kind of value, or a missing key or index,
//   returns the default it was given. Test the kind first when the difference matters.
// - Numbers are doubles. Integer reads truncate towards zero and clamp to the 64-bit range;
//   whole numbers within 2^53 are written without a fraction, so integers survive a round trip.
// - Parse returns nothing for bad input and, when asked, an error text with line and column.
//   Nesting deeper than MaxDepth is refused. Not-a-number and infinities are written as null.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace td {

class Json {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;

    static constexpr int MaxDepth = 256;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : data(value) {}
    Json(double value) : data(value) {}
    Json(float value) : data(static_cast<double>(value)) {}
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) Json(T value)
        : data(static_cast<double>(value)) {}
    Json(const char* value) : data(std::string(value ? value : "")) {}
    Json(std::string value) : data(std::move(value)) {}
    Json(std::string_view value) : data(std::string(value)) {}

    static Json MakeArray(std::initializer_list<Json> items = {});
    static Json MakeObject(std::initializer_list<Member> members = {});
    // An object of these members in their order, a later duplicate replacing the earlier value;
    // linear in the number of members.
    static Json MakeObject(Object members);

    // Parses a whole document (surrounding white space allowed, nothing else after the value).
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    // Compact text when indent < 0, otherwise pretty-printed with that many spaces per level.
    std::string Dump(int indent = -1) const;

    Type GetType() const { return static_cast<Type>(data.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsNumber() const { return GetType() == Type::Number; }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }
    // True for a number without a fractional part.
    bool IsInteger() const;

    // This value as a given kind, or the default when it is another kind.
    bool AsBool(bool def = false) const;
    double AsNumber(double def = 0) const;
    std::int64_t AsInt(std::int64_t def = 0) const;
    std::string AsString(std::string_view def = {}) const;

    // Object members. Find returns null when this is not an object or has no such key.
    const Json* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool GetBool(std::string_view key, bool def = false) const;
    double GetNumber(std::string_view key, double def = 0) const;
    std::int64_t GetInt(std::string_view key, std::int64_t def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;

    // Array elements or object members; zero for other kinds.
    std::size_t Size() const;
    // Element `index` of an array, or the value of member `index` of an object; a shared null
    // value when out of range or of another kind.
    const Json& At(std::size_t index) const;
    // The elements or members; empty lists for other kinds.
    const Array& Items() const;
    const Object& Members() const;

    // Builders. Set makes a null value an object and Push makes it an array; used on a value of
    // another kind they replace it. Both return *this for chaining.
    Json& Set(std::string key, Json value);
    Json& Push(Json value);
    // Removes a member; false when there was none.
    bool Erase(std::string_view key);

    friend bool operator==(const Json& a, const Json& b) { return a.data == b.data; }

private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> data;
};

}  // namespace td
