/*
 * Builds interface elements as scene objects: each method creates an object under the given
 * parent, adds its components and returns a reference into the scene. Rect and Stretched are the
 * two roots of it all; Image and Label add a picture or text to a Rect, and the controls are put
 * together from those. A control's plate carries the button, toggle or slider component, while its
 * decorations are children that let touches through. The only state used is the engine and the ink
 * colours, which are read at the time of building, so changing the ink later does not recolour
 * what already stands.
 */
#include "game/content/UiBuilder.h"

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace gk::content {

SceneObject& UiBuilder::Canvas(std::string name, int sortingOrder) {
    // No parent, so the canvas is a root object. The class below needs its gk:: prefix because
    // this method's own name hides it.
    SceneObject& object = Stretched(std::move(name), nullptr);
    gk::Canvas& canvas = object.AddComponent<gk::Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = sortingOrder;
    return object;
}

SceneObject& UiBuilder::Rect(std::string name, Transform* parent, Place place) {
    SceneObject& object = engine.CreateObject(std::move(name), parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    // With both anchors at one point the size stays fixed instead of following the parent. The
    // pivot is the same point, so anchor {0, 1} with position {0, 0} puts the element's top left
    // corner on its parent's.
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.pivot = place.anchor;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

SceneObject& UiBuilder::Stretched(std::string name, Transform* parent) {
    SceneObject& object = engine.CreateObject(std::move(name), parent);
    object.AddComponent<RectTransform>().Stretch();
    return object;
}

UiImage& UiBuilder::Image(std::string name, Transform* parent, Place place, Color color,
                          std::string sprite) {
    SceneObject& object = Rect(std::move(name), parent, place);
    UiImage& image = object.AddComponent<UiImage>();
    image.color = color;
    image.sprite = std::move(sprite);
    return image;
}

Text& UiBuilder::Label(std::string name, Transform* parent, Place place, std::string term,
                       int fontSize, TextAnchor alignment) {
    return Label(std::move(name), parent, place, std::move(term), fontSize, alignment, ink.ink);
}

Text& UiBuilder::Label(std::string name, Transform* parent, Place place, std::string term,
                       int fontSize, TextAnchor alignment, Color color) {
    SceneObject& object = Rect(std::move(name), parent, place);
    Text& text = object.AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = color;
    text.raycastTarget = false;
    text.text = term;
    // An empty term gets no LocalizedText, leaving the text to the caller. The term is moved only
    // here, after the copy above.
    if (!term.empty()) object.AddComponent<LocalizedText>(std::move(term));
    return text;
}

CanvasGroup& UiBuilder::Group(SceneObject& object, float alpha, bool active) {
    CanvasGroup& group = object.AddComponent<CanvasGroup>();
    group.alpha = alpha;
    object.SetActive(active);
    return group;
}

SceneObject& UiBuilder::Screen(std::string name, Transform* parent, float veilAlpha) {
    SceneObject& screen = Stretched(std::move(name), parent);
    UiImage& veil = screen.AddComponent<UiImage>();
    veil.color = {0.0f, 0.0f, 0.01f, veilAlpha};
    return screen;
}

Button& UiBuilder::Control(std::string name, Transform* parent, Place place, std::string term,
                           int fontSize) {
    UiImage& plate = Image(name, parent, place, ink.dim, "button");
    Transform* at = &plate.GetTransform();
    Image("Rim", at, {{0.5f, 0.0f}, {0, 0}, {place.size.x - 8.0f, 3.0f}},
          {ink.ink.r, ink.ink.g, ink.ink.b, 0.35f})
        .raycastTarget = false;
    // Without a term no caption object is made at all, which lets Choices add its own under the
    // same name.
    if (!term.empty()) Label("Caption", at, {{0.5f, 0.5f}, {0, 0}, place.size}, term, fontSize);
    return plate.GetGameObject().AddComponent<Button>();
}

Toggle& UiBuilder::Switch(std::string name, Transform* parent, Place place, std::string term,
                          bool on, std::function<void(bool)> changed) {
    UiImage& plate = Image(name, parent, place, ink.dim, "button");
    Transform* at = &plate.GetTransform();
    // For a 300x60 plate the box is 42 wide and spans 12 to 54; the caption starts at 68 and is
    // 222 wide, ending 10 short of the right edge.
    const float box = place.size.y - 18.0f;
    Image("Box", at, {{0, 0.5f}, {12, 0}, {box, box}}, {ink.ink.r, ink.ink.g, ink.ink.b, 0.25f})
        .raycastTarget = false;
    UiImage& tick = Image("Tick", at, {{0, 0.5f}, {12, 0}, {box, box}}, ink.lit, "tick");
    tick.raycastTarget = false;
    tick.SetEnabled(on);
    Label("Caption", at, {{0, 0.5f}, {box + 26, 0}, {place.size.x - box - 36, place.size.y}}, term,
          22, TextAnchor::MiddleLeft);
    Toggle& toggle = plate.GetGameObject().AddComponent<Toggle>();
    toggle.SetIsOnWithoutNotify(on);
    // The listener outlives this call, so it holds the tick by handle and checks it on each
    // change. The tick is updated before the caller hears of the value.
    toggle.onValueChanged.AddListener([shown = Handle<UiImage>(&tick), changed](bool value) {
        if (UiImage* mark = shown.Get()) mark->SetEnabled(value);
        if (changed) changed(value);
    });
    return toggle;
}

Slider& UiBuilder::Bar(std::string name, Transform* parent, Place place, std::string term,
                       float value, std::function<void(float)> changed, int steps) {
    SceneObject& row = Rect(name + "Row", parent, place);
    Transform* r = &row.GetTransform();
    Label("Caption", r, {{0, 1}, {0, 0}, {place.size.x, 30}}, term, 22, TextAnchor::MiddleLeft);
    // The bar itself takes the touch over its whole height, much taller than the track drawn.
    UiImage& track =
        Image(name, r, {{0.5f, 0}, {0, 0}, {place.size.x, place.size.y - 30}}, ink.dim, "button");
    Transform* t = &track.GetTransform();
    UiImage& fill = Image("Fill", t, {{0, 0.5f}, {10, 0}, {place.size.x - 20, 12}}, ink.lit);
    fill.raycastTarget = false;
    // As wide as the fill and centred, so handle and fill run over the same span, 10 in from each
    // end.
    SceneObject& knobArea = Rect("HandleArea", t, {{0.5f, 0.5f}, {0, 0}, {place.size.x - 20, 1}});
    UiImage& knob =
        Image("Handle", &knobArea.GetTransform(), {{0, 0.5f}, {0, 0}, {28, 40}}, ink.ink, "knob");
    knob.raycastTarget = false;
    RectTransform* knobRect = knob.GetGameObject().GetComponent<RectTransform>();
    // Rect gave the handle its anchor {0, 0.5} as pivot; centring it puts the middle of the knob,
    // not its left edge, on the value's point.
    knobRect->pivot = {0.5f, 0.5f};
    Slider& slider = track.GetGameObject().AddComponent<Slider>();
    slider.fill = &fill;
    slider.handle = knobRect;
    slider.steps = steps;
    slider.SetValueWithoutNotify(value);
    // Added after the starting value is set, so building the bar reports no change.
    if (changed) slider.onValueChanged.AddListener(std::move(changed));
    return slider;
}

std::vector<Button*> UiBuilder::Choices(std::string name, Transform* parent, Place place,
                                        std::vector<Choice> choices, int chosen,
                                        std::function<void(int)> chose) {
    SceneObject& row = Rect(std::move(name), parent, place);
    const float gap = 10.0f;
    // The gaps are taken off first: three choices in 620 give (620 - 20) / 3 = 200 each, starting
    // at 0, 210 and 420.
    const float width =
        (place.size.x - gap * static_cast<float>(choices.size() - 1)) / choices.size();
    std::vector<Button*> buttons;
    // Shared by the copies of the lighting function in every button's listener, so the list lives
    // as long as any of them.
    auto plates = std::make_shared<std::vector<Handle<UiImage>>>();
    for (size_t i = 0; i < choices.size(); ++i) {
        const Place cell{
            {0, 0.5f}, {static_cast<float>(i) * (width + gap), 0}, {width, place.size.y}};
        Button& button = Control(choices[i].name, &row.GetTransform(), cell, choices[i].term, 22);
        if (choices[i].term.empty()) {
            Label("Caption", &button.GetTransform(), {{0.5f, 0.5f}, {0, 0}, cell.size}, "", 22)
                .text = choices[i].caption;
        }
        UiImage* plate = button.GetGameObject().GetComponent<UiImage>();
        plates->emplace_back(plate);
        buttons.push_back(&button);
    }
    // Repaints the whole row, which keeps at most one plate lit; an index outside the row, such as
    // -1, leaves all of them dim.
    auto light = [plates, lit = ink.lit, dim = ink.dim](int index) {
        for (size_t i = 0; i < plates->size(); ++i) {
            if (UiImage* plate = (*plates)[i].Get())
                plate->color = static_cast<int>(i) == index
                                   ? Color{lit.r * 0.55f, lit.g * 0.4f, lit.b * 0.2f, 0.95f}
                                   : dim;
        }
    };
    // Shows the starting choice without calling chose.
    light(chosen);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->onClick.AddListener([light, chose, index = static_cast<int>(i)] {
            light(index);
            if (chose) chose(index);
        });
    }
    return buttons;
}

}  // namespace gk::content
