#pragma once
// Objects to XML text and back.
//
// C++ has no reflection, so a serialisable type lists its fields once, by element name:
//
//   struct NightResult {
//       int night = 0;
//       float seconds = 0.0f;
//       std::vector<std::string> notes;
//       static constexpr std::string_view kXmlName = "NightResult";
//       static constexpr auto XmlFields() {
//           return std::tuple{XmlField("night", &NightResult::night),
//                             XmlField("seconds", &NightResult::seconds),
//                             XmlField("notes", &NightResult::notes)};
//       }
//   };
//
// Fields may be int, int64_t, float, double, bool, std::string, other serialisable types and
// std::vectors of any of these. The document is the usual one: a declaration, the type's element,
// one element per field in listed order, list items named after their type ("int", "float",
// "string", "boolean", "long", "double" or the item type's kXmlName). Reading ignores unknown
// elements and attributes and leaves fields without an element at their defaults.
//
// The writer and reader are our own small ones (no XML library): elements, attributes (read and
// ignored), text with the five named entities and numeric character references, CDATA, comments
// and processing instructions. Document type declarations are refused.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <vector>

namespace gk {

template <class T, class M>
struct XmlFieldOf {
    std::string_view name;
    M T::*member;
};

template <class T, class M>
constexpr XmlFieldOf<T, M> XmlField(std::string_view name, M T::*member) {
    return {name, member};
}

template <class T>
concept XmlSerializable = requires {
    { T::kXmlName } -> std::convertible_to<std::string_view>;
    T::XmlFields();
};

// One element of a document: its name, its text and its child elements, in order.
struct XmlNode {
    std::string name;
    std::string text;
    std::vector<XmlNode> children;
    bool hasText = false;  // written with content rather than as an empty element

    [[nodiscard]] const XmlNode* Child(std::string_view childName) const {
        for (const XmlNode& child : children) {
            if (child.name == childName) return &child;
        }
        return nullptr;
    }
};

class Serializer {
public:
    template <XmlSerializable T>
    [[nodiscard]] static std::string SerializeObject(const T& object) {
        XmlNode root{std::string(T::kXmlName), {}, {}, false};
        StoreFields(root, object);
        return WriteDocument(root);
    }

    // None when the text holds no such object (not XML, another root element, a value that
    // does not read as its field's type).
    template <XmlSerializable T>
    [[nodiscard]] static std::optional<T> DeserializeObject(std::string_view text) {
        std::optional<XmlNode> root = ParseDocument(text);
        if (!root || root->name != T::kXmlName) return std::nullopt;
        T object{};
        if (!LoadFields(*root, object)) return std::nullopt;
        return object;
    }

    // The document's text: the declaration, then the root element indented by two spaces.
    [[nodiscard]] static std::string WriteDocument(const XmlNode& root);
    // The root element of a document; none when the text is not well-formed XML.
    [[nodiscard]] static std::optional<XmlNode> ParseDocument(std::string_view text);

    // Scalars as text, the way the document writes them (floats in their shortest form that
    // reads back exactly; "INF", "-INF", "NaN").
    [[nodiscard]] static std::string ToText(int64_t value) { return std::to_string(value); }
    [[nodiscard]] static std::string ToText(double value);
    [[nodiscard]] static std::string ToText(float value);
    [[nodiscard]] static bool FromText(std::string_view text, int64_t& value);
    [[nodiscard]] static bool FromText(std::string_view text, double& value);
    [[nodiscard]] static bool FromText(std::string_view text, float& value);
    [[nodiscard]] static bool FromText(std::string_view text, bool& value);

private:
    template <class V>
    struct IsVector : std::false_type {};
    template <class V>
    struct IsVector<std::vector<V>> : std::true_type {};

    template <class V>
    static constexpr std::string_view ItemName() {
        if constexpr (std::is_same_v<V, bool>)
            return "boolean";
        else if constexpr (std::is_same_v<V, int>)
            return "int";
        else if constexpr (std::is_same_v<V, int64_t>)
            return "long";
        else if constexpr (std::is_same_v<V, float>)
            return "float";
        else if constexpr (std::is_same_v<V, double>)
            return "double";
        else if constexpr (std::is_same_v<V, std::string>)
            return "string";
        else
            return V::kXmlName;
    }

    template <class T>
    static void StoreFields(XmlNode& node, const T& object) {
        std::apply([&](const auto&... field) { (StoreField(node, object, field), ...); },
                   T::XmlFields());
    }
    template <class T, class M>
    static void StoreField(XmlNode& node, const T& object, const XmlFieldOf<T, M>& field) {
        XmlNode child{std::string(field.name), {}, {}, false};
        Store(child, object.*(field.member));
        node.children.push_back(std::move(child));
    }
    template <class V>
    static void Store(XmlNode& node, const V& value) {
        if constexpr (std::is_same_v<V, bool>) {
            node.text = value ? "true" : "false";
        } else if constexpr (std::is_same_v<V, int> || std::is_same_v<V, int64_t>) {
            node.text = ToText(static_cast<int64_t>(value));
        } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
            node.text = ToText(value);
        } else if constexpr (std::is_same_v<V, std::string>) {
            node.text = value;
        } else if constexpr (IsVector<V>::value) {
            using Item = typename V::value_type;
            for (const Item& item : value) {
                XmlNode child{std::string(ItemName<Item>()), {}, {}, false};
                Store(child, item);
                node.children.push_back(std::move(child));
            }
            return;
        } else {
            static_assert(XmlSerializable<V>,
                          "a field must be a scalar, a string, a list or serialisable");
            StoreFields(node, value);
            return;
        }
        node.hasText = !node.text.empty();
    }

    template <class T>
    static bool LoadFields(const XmlNode& node, T& object) {
        return std::apply(
            [&](const auto&... field) { return (LoadField(node, object, field) && ...); },
            T::XmlFields());
    }
    template <class T, class M>
    static bool LoadField(const XmlNode& node, T& object, const XmlFieldOf<T, M>& field) {
        const XmlNode* child = node.Child(field.name);
        return child == nullptr || Load(*child, object.*(field.member));
    }
    template <class V>
    static bool Load(const XmlNode& node, V& value) {
        if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, float> ||
                      std::is_same_v<V, double> || std::is_same_v<V, int64_t>) {
            return FromText(node.text, value);
        } else if constexpr (std::is_same_v<V, int>) {
            int64_t wide = 0;
            if (!FromText(node.text, wide) || wide < INT32_MIN || wide > INT32_MAX) return false;
            value = static_cast<int>(wide);
            return true;
        } else if constexpr (std::is_same_v<V, std::string>) {
            value = node.text;
            return true;
        } else if constexpr (IsVector<V>::value) {
            using Item = typename V::value_type;
            value.clear();
            for (const XmlNode& child : node.children) {
                if (child.name != ItemName<Item>()) continue;
                Item item{};
                if (!Load(child, item)) return false;
                value.push_back(std::move(item));
            }
            return true;
        } else {
            return LoadFields(node, value);
        }
    }
};

}  // namespace gk
