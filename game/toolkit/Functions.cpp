/*
 * Stateless helpers that turn plain values into other values or text, or act directly on the scene
 * objects handed to them. The time formats share Parts, which splits seconds and drops whole days,
 * and both currency formats share GroupThousands. The sines first bring their angle into one turn
 * with WrapOnce, which corrects by a single turn at most. Operations that can fail at run time,
 * such as saving a texture or scrolling without enough items, log a warning and leave the game
 * running.
 */
#include "game/toolkit/Functions.h"

#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <numbers>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Sha1.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/toolkit/StoppableRoutine.h"

#ifndef GLOAMKEEP_SHARE_URL
#error "GLOAMKEEP_SHARE_URL is a build setting (see the root CMakeLists.txt)"
#endif

namespace gk {

const std::string_view Functions::kShareUrl = GLOAMKEEP_SHARE_URL;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Shifts by one turn at most, so the result lies within -pi to pi only for inputs from -3 pi to 3
// pi. For example, 4 becomes about -2.28.
float WrapOnce(float x) {
    if (x < -kPi) {
        x += 2.0f * kPi;
    } else if (x > kPi) {
        x -= 2.0f * kPi;
    }
    return x;
}

// Pads but never cuts: 5 gives "05" and 120 stays "120".
std::string TwoDigits(long long value) {
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

// The hours (of the day), minutes and seconds parts of a span.
struct SpanParts {
    long long hours;
    long long minutes;
    long long seconds;
};

// Hours wrap at 24 and days are lost: 90061 seconds, a day and 1:01:01, gives 1, 1 and 1.
SpanParts Parts(long long totalSeconds) {
    return {(totalSeconds / 3600) % 24, (totalSeconds / 60) % 60, totalSeconds % 60};
}

std::string GroupThousands(long long value) {
    // The sign is taken off first so that it is not counted as a digit, and is put back in front
    // at the end.
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    std::string out;
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (i - lead) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

}  // namespace

float Functions::SinHighP(float x) {
    x = WrapOnce(x);
    const float y = 1.2732395f * x - 0.40528473f * x * std::abs(x);
    // The second step pulls the parabola towards the true sine. At pi/6 the parabola gives about
    // 0.556 and this brings it to 0.5; at pi/2 it is already 1 and the correction is 0.
    return y + 0.225f * (y * std::abs(y) - y);
}

// A quarter turn (0.25) gives 1, but a twelfth gives about 0.556 where the sine is 0.5, as there
// is no correcting step. Inputs must stay within -1.5 to 1.5 turns for the single wrap to be
// enough.
float Functions::SinLowP(float x) {
    const float a = WrapOnce(2.0f * kPi * x);
    return 1.2732395f * a - 0.40528473f * a * std::abs(a);
}

float Functions::WrapAngle(float angle) {
    // fmod keeps the sign of its input, so 270 becomes -90 and 450 becomes 90, while -200 stays
    // -200: the result lies above -360 and at most at 180.
    angle = std::fmod(angle, 360.0f);
    return angle > 180.0f ? angle - 360.0f : angle;
}

float Functions::UnwrapAngle(float angle) {
    if (angle >= 0.0f) return angle;
    // -90 gives 270 and -450 also gives 270, but -360 gives 360, not 0. Angles of 360 or more pass
    // through the line above unchanged.
    return 360.0f - std::fmod(-angle, 360.0f);
}

float Functions::UnclampedLerp(float a, float b, float t) {
    // A t outside 0 to 1 runs past the ends: from 10 to 20 with t 1.5 gives 25.
    return b * t + (1.0f - t) * a;
}

bool Functions::Between(int i, int min, int max, bool inclusive) {
    return inclusive ? (min <= i && i <= max) : (min < i && i < max);
}

bool Functions::IsInRange(float f, int target, float range) {
    // The cast selects the float overload; without it this function would call itself forever.
    return IsInRange(f, static_cast<float>(target), range);
}

bool Functions::IsInRange(float f, float target, float range) {
    // The equality test lets the target itself match when range is 0, where the strict comparisons
    // accept nothing. With target 5 and range 1, 5.9 matches and 6 does not.
    return f == target || (f > target - range && f < target + range);
}

float Functions::FindBiggest(glm::vec3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

glm::vec3 Functions::PositionGround(const Transform& t) {
    glm::vec3 position = t.Position();
    position.y = 0.0f;
    return position;
}

int32_t Functions::GetUnixTimestamp(const Platform& platform) {
    return static_cast<int32_t>(std::floor(platform.WallClock()));
}

std::string Functions::FormatTo24HStyleTime(int i, bool precedingZero) {
    if (i <= 9 && precedingZero) return "0" + std::to_string(i);
    return std::to_string(i);
}

// Takes i as seconds or as minutes. In seconds 3700 gives "1H 1M", or "01:01:40" with
// long24hStyle, which has no effect on minutes. Hours wrap at a day only in seconds: 90000 seconds
// gives "1H 0M", while the same span as 1500 minutes gives "25H 0M".
std::string Functions::FormatToTime(int i, bool isInSeconds, bool longFormat, bool long24hStyle) {
    const std::string unit = longFormat ? "min" : "M";
    if (isInSeconds) {
        const SpanParts span = Parts(i);
        if (long24hStyle) {
            return TwoDigits(span.hours) + ":" + TwoDigits(span.minutes) + ":" +
                   TwoDigits(span.seconds);
        }
        if (span.hours > 0)
            return std::to_string(span.hours) + "H " + std::to_string(span.minutes) + unit;
        if (span.minutes > 0) return std::to_string(span.minutes) + unit;
        return std::to_string(span.seconds) + "sec";
    }
    if (i < 60) return std::to_string(i) + unit;
    return std::to_string(i / 60) + "H " + std::to_string(i % 60) + unit;
}

std::string Functions::GetTimeFormat(std::chrono::seconds span) {
    const SpanParts parts = Parts(span.count());
    // Seconds are dropped once there are hours: 3725 seconds gives "1H 2M" and 125 gives "2M 5S".
    if (parts.hours > 0)
        return std::to_string(parts.hours) + "H " + std::to_string(parts.minutes) + "M";
    if (parts.minutes > 0)
        return std::to_string(parts.minutes) + "M " + std::to_string(parts.seconds) + "S";
    return std::to_string(parts.seconds) + "S";
}

std::string Functions::ToStringFormatHMS(std::chrono::seconds span) {
    return GetTimeFormat(span);
}

std::string Functions::FormatToCurrency(int value) {
    // The int widens to long long here, so even the lowest int can be negated while grouping.
    return GroupThousands(value);
}

std::string Functions::FormatToCurrency(float value) {
    // Halves round away from zero, as number formats do.
    return GroupThousands(std::llround(static_cast<double>(value)));
}

std::string Functions::FormatWithSize(std::string_view s, int size) {
    return "<size=" + std::to_string(size) + ">" + std::string(s) + "</size>";
}

std::string Functions::ColorToHexString(const Color& c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (float channel : {c.r, c.g, c.b}) {
        const int byte =
            channel >= 0.0f ? static_cast<int>(Clamp01(channel) * 255.0f) : 0;  // NaN reads as 0
        // The clamp keeps byte within 0 to 255, so both halves are valid indexes into kDigits. A
        // channel of 0.5 becomes 127 and is written "7F".
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 15]);
    }
    return out;
}

std::string Functions::HexStringFromBytes(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        // Two digits are written for each byte, leading zero included, so 10 becomes "0a" and the
        // text is exactly twice as long as the input.
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 15]);
    }
    return out;
}

std::string Functions::SHA1HashStringForUTF8String(std::string_view s) {
    return HexStringFromBytes(crypto::Sha1(s));
}

std::string Functions::Base64Encode(std::string_view text) {
    return crypto::Base64Encode(text);
}

std::string Functions::ConvertDateTimeToDate(const std::string& text) {
    const std::locale locale;
    // The regional form first, then the forms the game itself writes.
    for (const char* format :
         {"%x %X", "%x", "%Y-%m-%dT%H:%M:%S", "%Y-%m-%d %H:%M:%S", "%Y-%m-%d"}) {
        // The time and the stream are made anew for each format, since a failed attempt can leave
        // fields partly filled and the stream in a failed state.
        std::tm time{};
        std::istringstream in(text);
        in.imbue(locale);
        in >> std::get_time(&time, format);
        if (in.fail()) continue;
        in >> std::ws;
        // A format must use up the whole text apart from trailing spaces. Otherwise "%Y-%m-%d"
        // would accept a date followed by unrelated words.
        if (!in.eof()) continue;
        std::ostringstream out;
        out.imbue(locale);
        out << std::put_time(&time, "%x");
        return out.str();
    }
    return text;
}

Transform* Functions::FindDeepChild(const Transform& parent, std::string_view name) {
    // Direct children are tried before any branch is entered, so a match at this level wins over a
    // deeper one under an earlier sibling.
    if (Transform* direct = parent.Find(name)) return direct;
    for (Transform* child : parent.Children()) {
        if (Transform* found = FindDeepChild(*child, name)) return found;
    }
    return nullptr;
}

void Functions::RemoveAllChildren(Transform& parent, int offset) {
    // Works on a copy of the child list, so destroying children cannot disturb the loop. A
    // negative offset counts as 0, and one past the end destroys nothing.
    const std::vector<Transform*> children = parent.Children();
    for (size_t i = static_cast<size_t>(std::max(offset, 0)); i < children.size(); ++i) {
        parent.GetEngine().Destroy(children[i]->GetGameObject());
    }
}

void Functions::SetLayerRecursive(Transform& transform, int layer) {
    // The starting object gets the layer too, not only its descendants.
    transform.GetGameObject().layer = layer;
    for (Transform* child : transform.Children()) SetLayerRecursive(*child, layer);
}

void Functions::SetLayerRecursive(SceneObject& object, int layer) {
    SetLayerRecursive(object.GetTransform(), layer);
}

void Functions::SetColorRGB(Graphic& graphic, float r, float g, float b) {
    graphic.color = Color{r, g, b, graphic.color.a};
}

void Functions::SetColorAlpha(Graphic& graphic, float a) {
    graphic.color.a = a;
}

void Functions::SetColorAlpha(MaterialRenderer& renderer, float a) {
    renderer.GetMaterial().SetColorAlpha("_Color", a);
}

void Functions::EnableEmission(ParticleSystem& particleSystem, bool state) {
    particleSystem.emissionEnabled = state;
}

void Functions::SetEmision(ParticleSystem& particleSystem, bool state) {
    particleSystem.emissionEnabled = state;
}

void Functions::SetRect(RectTransform& rectTransform, float left, float top, float right,
                        float bottom) {
    // The four values are insets from the anchors, positive meaning inwards; y grows upwards, so
    // right and top are negated. Insets 10, 20, 30, 40 (left, top, right, bottom) give offsets
    // (10, 40) and (-30, -20).
    rectTransform.SetOffsetMin({left, bottom});
    rectTransform.SetOffsetMax({-right, -top});
}

Rect Functions::GetScreenBounds(const Camera& camera) {
    const glm::vec2 pixels(camera.PixelSize());
    const float z = camera.GetTransform().Position().z;
    auto world = [&](float vx, float vy) {
        return camera.ScreenToWorldPoint({vx * pixels.x, vy * pixels.y, z});
    };
    // Three corners of the view are enough: lower left, upper left and lower right. Width is read
    // from x alone and height from y alone, which fits a camera that is not rolled or turned. The
    // rectangle's position is the left and top edge.
    const glm::vec3 origin = world(0.0f, 0.0f);
    const glm::vec3 top = world(0.0f, 1.0f);
    const glm::vec3 right = world(1.0f, 0.0f);
    return Rect{origin.x, top.y, std::abs(right.x - origin.x), std::abs(top.y - origin.y)};
}

void Functions::ScrollTo(ScrollRect& scrollView, const Transform& target, const Transform* content,
                         int index, int count) {
    if (index < 0) index = target.GetSiblingIndex();
    if (count < 0) {
        if (!content && scrollView.content) content = &scrollView.content->GetTransform();
        // One less than the number of items, so that the last index maps to 1: the third of five
        // items has index 2 and lands at 2 / 4 = 0.5. A count passed in by the caller is used as
        // the divisor unchanged.
        count = (content ? content->ChildCount() : 0) - 1;
    }
    if (count <= 0) {
        Log::Warning("ScrollTo on '" + scrollView.GetGameObject().name +
                     "' needs a count above 0 (two items or more); the view stays where it is");
        return;
    }
    scrollView.SetNormalizedPosition({static_cast<float>(index) / static_cast<float>(count), 0.0f});
}

void Functions::CenterOnItem(ScrollRect& scrollView, const RectTransform& target) {
    const RectTransform* content = scrollView.content.Get();
    if (!content) return;
    // 1. Half the screen, and the content's size.
    const glm::vec2 half = glm::vec2(scrollView.GetEngine().GetPlatform().ScreenSize()) * 0.5f;
    const glm::vec2 size = content->LocalRect().Size();
    // 2. The target's anchored position, from its parent's space into the content's.
    const RectTransform* parent = nullptr;
    // Climbs past ancestors that have no RectTransform. If none has one, the anchored position is
    // taken as a screen point as it stands.
    for (const Transform* at = target.GetTransform().GetParent(); at && !parent;
         at = at->GetParent()) {
        parent = at->GetGameObject().GetComponent<RectTransform>();
    }
    const glm::vec2 screen =
        parent ? parent->LocalToScreenPoint(target.anchoredPosition) : target.anchoredPosition;
    // The next step reads x as growing rightwards from the content's origin and y as falling below
    // it, which is why y is divided by a negative span.
    const glm::vec2 p = content->ScreenToLocalPoint(screen);
    // 3. Where the item lies along the scrollable span, and how much of the content half a
    // screen is.
    glm::vec2 n{Clamp01(p.x / (size.x - half.x)), 1.0f - Clamp01(p.y / -(size.y - half.y))};
    const glm::vec2 r = half / size;
    // 4. Shifted by that half screen.
    n.x = n.x - (1.0f - n.x) * r.x;
    // For content 2000 wide and high and a half screen of 500, a point at (750, -750) starts as
    // (0.5, 0.5) with r at 0.25. The shift gives 0.375 across and 0.625 up. The two signs differ
    // because the vertical position counts from the bottom, with 1 at the top.
    n.y = n.y + n.y * r.y;
    // 5. (A degenerate size gives a value that is not a number, which the view ignores.)
    scrollView.SetNormalizedPosition({Clamp01(n.x), Clamp01(n.y)});
}

std::shared_ptr<StoppableRoutine> Functions::StartStoppableRoutine(Component& component,
                                                                   Routine routine) {
    // The routine is moved on, so the caller reaches it afterwards through the returned object.
    return StoppableRoutine::Start(component, std::move(routine));
}

bool Functions::SaveTextureToFile(const Texture& texture, std::string_view fileName,
                                  const Platform& platform) {
    const std::vector<unsigned char> png = EncodePng(texture.image);
    // An empty result means there was no image to encode; stopping here avoids writing an empty
    // file.
    if (png.empty()) {
        Log::Warning("Cannot save an empty texture to " + Quoted(fileName));
        return false;
    }
    const std::optional<WriteError> error = platform.WriteDataFile(fileName, png);
    if (!error) return true;
    // A refusal alone does not prove a bad path, so the name is checked again: the "outside the
    // data folder" line is logged only if the name itself fails. A refusal for another cause is
    // logged with its own reason, like other write errors.
    if (error->kind == WriteError::Kind::Refused && !RelativeDataFileName(fileName)) {
        Log::Warning("Refused to save a texture outside the data folder: " + Quoted(fileName));
    } else {
        Log::Warning("Could not save a texture to " + Quoted(fileName) + ": " + error->reason);
    }
    return false;
}

std::string Functions::EscapeDataString(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, because a plain char may be negative from 128 up and the shift below would
        // then give an index outside kDigits. A space becomes "%20", and a two-byte character with
        // bytes C3 and A9 becomes "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 15]);
        }
    }
    return out;
}

// The text is escaped before it joins the address, so a "&" or "#" in it stays part of the text.
// The result is whatever the platform reports for opening the address.
bool Functions::ShareToTwitter(std::string_view textToDisplay, Platform& platform) {
    const std::string url = std::string(kShareUrl) +
                            "/intent/tweet?text=" + EscapeDataString(textToDisplay) +
                            "&amp;lang=" + EscapeDataString("en");
    return platform.OpenURL(url);
}

}  // namespace gk
