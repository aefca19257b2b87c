#pragma once
// The game's static toolkit: fast sines, angle and range arithmetic, text formats for times,
// colours and numbers, scene-tree operations, colour setters for UI elements, hashing and
// encoding, the share link, and small helpers over arrays.
//
// What reaches the machine (the clock, the data folder, the browser) goes through the engine's
// platform, which is why those functions take it.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Rect.h"

namespace gk {

class Camera;
class Component;
class Graphic;
class MaterialRenderer;
class ParticleSystem;
class Platform;
class RectTransform;
class SceneObject;
class ScrollRect;
class StoppableRoutine;
class Texture;
class Transform;

class Functions {
public:
    // The address a tweet intent is opened below (a build setting).
    static const std::string_view kShareUrl;

    // --- Numbers and angles -------------------------------------------------------------------
    // Sine of x radians by the refined parabola, off by about a thousandth at most.
    [[nodiscard]] static float SinHighP(float x);
    // Sine of x turns by the plain parabola.
    [[nodiscard]] static float SinLowP(float x);
    // The angle modulo 360 keeping its sign, minus 360 when that is above 180.
    [[nodiscard]] static float WrapAngle(float angle);
    // The angle when it is 0 or more, else 360 - (-angle modulo 360).
    [[nodiscard]] static float UnwrapAngle(float angle);
    [[nodiscard]] static float UnclampedLerp(float a, float b, float t);
    [[nodiscard]] static bool Between(int i, int min, int max, bool inclusive);
    // f equals target, or lies strictly within range of it.
    [[nodiscard]] static bool IsInRange(float f, int target, float range);
    [[nodiscard]] static bool IsInRange(float f, float target, float range);
    [[nodiscard]] static float FindBiggest(glm::vec3 v);
    [[nodiscard]] static glm::vec3 PositionGround(const Transform& t);
    // Whole seconds since 1970-01-01 00:00 UTC by the platform's clock.
    [[nodiscard]] static int32_t GetUnixTimestamp(const Platform& platform);

    // --- Text formats -------------------------------------------------------------------------
    [[nodiscard]] static std::string FormatTo24HStyleTime(int i, bool precedingZero);
    [[nodiscard]] static std::string FormatToTime(int i, bool isInSeconds, bool longFormat,
                                                  bool long24hStyle);
    // "1H 5M", "2M 15S" or "40S": the two largest parts of the span (hours of the day).
    [[nodiscard]] static std::string GetTimeFormat(std::chrono::seconds span);
    [[nodiscard]] static std::string ToStringFormatHMS(std::chrono::seconds span);
    // Rounded to a whole number, groups of three digits apart by a space: "1 234 567".
    [[nodiscard]] static std::string FormatToCurrency(int value);
    [[nodiscard]] static std::string FormatToCurrency(float value);
    [[nodiscard]] static std::string FormatWithSize(std::string_view s, int size);
    // "#RRGGBB", each channel clamped, times 255 and cut to a whole number; alpha dropped.
    [[nodiscard]] static std::string ColorToHexString(const Color& c);
    [[nodiscard]] static std::string HexStringFromBytes(std::span<const uint8_t> bytes);
    [[nodiscard]] static std::string SHA1HashStringForUTF8String(std::string_view s);
    [[nodiscard]] static std::string Base64Encode(std::string_view text);
    // A date and time in the regional settings (the global locale), written back as its short
    // date; the text unchanged when it does not parse.
    [[nodiscard]] static std::string ConvertDateTimeToDate(const std::string& text);

    // --- Scene tree and UI --------------------------------------------------------------------
    // A direct child by name or path, else the first match depth first; null when absent.
    [[nodiscard]] static Transform* FindDeepChild(const Transform& parent, std::string_view name);
    // Destroys every child at position offset or later.
    static void RemoveAllChildren(Transform& parent, int offset);
    static void SetLayerRecursive(Transform& transform, int layer);
    static void SetLayerRecursive(SceneObject& object, int layer);
    // Texts and images: red, green and blue, or alpha, each keeping the rest.
    static void SetColorRGB(Graphic& graphic, float r, float g, float b);
    static void SetColorAlpha(Graphic& graphic, float a);
    // Mesh, sprite and particle renderers: the alpha of the renderer's own "_Color", keeping
    // its red, green and blue (the shared material is left alone).
    static void SetColorAlpha(MaterialRenderer& renderer, float a);
    static void EnableEmission(ParticleSystem& particleSystem, bool state);
    static void SetEmision(ParticleSystem& particleSystem, bool state);
    // Lower-left offset (left, bottom), upper-right offset (-right, -top).
    static void SetRect(RectTransform& rectTransform, float left, float top, float right,
                        float bottom);
    // The camera's view in world units at the depth of the camera's own z position.
    [[nodiscard]] static Rect GetScreenBounds(const Camera& camera);
    // The view's position becomes (index / count, 0). A negative index is the target's place
    // among its siblings; a negative count is the child count of content (the view's own
    // content when null) minus 1. A count of 0 or less has nothing to divide by: a logged
    // line, and the view stays where it is.
    static void ScrollTo(ScrollRect& scrollView, const Transform& target, const Transform* content,
                         int index, int count);
    // Scrolls so that the target (an item of the view's content) comes towards the middle of
    // the screen.
    static void CenterOnItem(ScrollRect& scrollView, const RectTransform& target);
    static std::shared_ptr<StoppableRoutine> StartStoppableRoutine(Component& component,
                                                                   Routine routine);
    // Writes the texture as a PNG into the data folder under fileName (a name from outside:
    // one that would leave the folder, lead through a symbolic link or write over the game's
    // own files is refused with a logged line). False when nothing was written.
    static bool SaveTextureToFile(const Texture& texture, std::string_view fileName,
                                  const Platform& platform);
    // Opens the share address's tweet intent with the text, URL-escaped.
    static bool ShareToTwitter(std::string_view textToDisplay, Platform& platform);
    // Percent-escapes everything but letters, digits and "-._~", byte by byte of the UTF-8.
    [[nodiscard]] static std::string EscapeDataString(std::string_view text);

    // --- Collections --------------------------------------------------------------------------
    template <class T>
    [[nodiscard]] static bool IsIndexValid(const std::vector<T>& array, int index) {
        return index >= 0 && index < static_cast<int>(array.size());
    }
    // The list must be present as well.
    template <class T>
    [[nodiscard]] static bool IsIndexValid(const std::vector<T>* list, int index) {
        return list != nullptr && index >= 0 && index <= static_cast<int>(list->size()) - 1;
    }
    template <class T, class Action>
    static void DoForEach(std::vector<T>& array, Action&& action) {
        for (T& item : array) action(item);
    }
    // None when the array is missing or has fewer than two items; otherwise a copy without the
    // item at index, which must be valid.
    template <class T>
    [[nodiscard]] static std::optional<std::vector<T>> RemoveAt(const std::vector<T>* array,
                                                                int index) {
        if (array == nullptr || array->size() < 2) return std::nullopt;
        std::vector<T> shorter;
        shorter.reserve(array->size() - 1);
        for (size_t i = 0; i < array->size(); ++i) {
            if (static_cast<int>(i) != index) shorter.push_back((*array)[i]);
        }
        return shorter;
    }
};

}  // namespace gk
