/*
 * Lays out one of two panels on the object of a given GamesServiceScreen: a scrolling list of
 * achievements, or a leaderboard of a single row. The screen's kind picks the branch, after the
 * canvas, veil, title and close button that both share. Figures are read from the service while
 * building and written straight into texts and bars, so nothing here refreshes a panel already
 * built.
 */
#include "game/content/GamesServiceScreens.h"

#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "game/content/MenuSceneTuning.h"
#include "game/content/UiBuilder.h"
#include "game/progress/AchievementReports.h"
#include "game/progress/Achievements.h"
#include "game/shell/LocalGamesService.h"

namespace gk::content {
namespace {

// The step from one row to the next. A row itself is 8 units shorter, which leaves the gap, and
// row 3 starts 258 units below the top of the list.
constexpr float kRowHeight = 86.0f;
// The service's look is its own: cooler than the game's torchlight.
const UiInk kServiceInk{
    {0.9f, 0.93f, 0.97f, 1.0f}, {0.1f, 0.12f, 0.16f, 0.95f}, {0.45f, 0.8f, 1.0f, 1.0f}};

// The index picks both the table entry and the row's place. The entry's enumName also completes
// the strings given to the title and description labels, so renaming it affects them too.
void AchievementRow(UiBuilder& ui, Transform* list, int index,
                    const LocalGamesService::Achievement& state) {
    const std::string name(kAchievementInfo[static_cast<size_t>(index)].enumName);
    SceneObject& row = ui.Rect("Achievement_" + name, list,
                               {{0.5f, 1}, {0, -kRowHeight * index}, {1000, kRowHeight - 8}});
    Transform* r = &row.GetTransform();
    UiImage& plate = row.AddComponent<UiImage>();  // takes the touch: the list drags
    plate.color = state.unlocked ? Color{0.16f, 0.22f, 0.28f, 0.95f} : kServiceInk.dim;
    const Color ink = state.unlocked ? kServiceInk.ink : Color{0.62f, 0.66f, 0.72f, 1.0f};
    ui.Label("Title", r, {{0, 1}, {24, -6}, {600, 38}}, "achievement_" + name, 26,
             TextAnchor::MiddleLeft, ink);
    ui.Label("Description", r, {{0, 0}, {24, 8}, {600, 32}}, "achievementInfo_" + name, 20,
             TextAnchor::MiddleLeft, ink);
    // The progress: a bar, and the steps taken of all (or unlocked).
    UiImage& bar = ui.Image("Progress", r, {{1, 0.5f}, {-24, -10}, {300, 14}}, {0, 0, 0, 0.6f});
    // The bar and its fill let touches through to the plate behind them.
    bar.raycastTarget = false;
    UiImage& fill =
        ui.Image("Fill", &bar.GetTransform(), {{0, 0.5f}, {0, 0}, {300, 14}}, kServiceInk.lit);
    fill.raycastTarget = false;
    fill.type = UiImage::Type::Filled;
    // Progress is in percent and the fill takes a fraction: 45 becomes 0.45.
    fill.SetFillAmount(static_cast<float>(state.progress / 100.0));
    Text& status = ui.Label("Status", r, {{1, 0.5f}, {-24, 18}, {300, 30}}, "", 20,
                            TextAnchor::MiddleRight, ink);
    // Being unlocked wins over any step count. The percentage is rounded down, so 99.9 reads 99%
    // and a locked row does not claim 100% early.
    if (state.unlocked) {
        status.GetGameObject().AddComponent<LocalizedText>("unlocked");
    } else if (state.totalSteps > 0) {
        status.text = std::to_string(state.steps) + " / " + std::to_string(state.totalSteps);
    } else {
        status.text = std::to_string(static_cast<int>(std::floor(state.progress))) + "%";
    }
}

}  // namespace

// Reads the screen's kind and leaderboardId, so both must be set before the call. It adds the
// RectTransform and Canvas itself and is meant to run once per screen.
void BuildGamesServiceScreen(GamesServiceScreen& screen, const LocalGamesService& service) {
    Engine& engine = screen.GetEngine();
    UiBuilder ui(engine, kServiceInk);
    SceneObject& root = screen.GetGameObject();
    root.AddComponent<RectTransform>().Stretch();
    gk::Canvas& canvas = root.AddComponent<gk::Canvas>();
    canvas.referenceResolution = {1280, 720};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = 50;
    SceneObject& veil = ui.Screen("Veil", &root.GetTransform(), 0.985f);
    Transform* v = &veil.GetTransform();
    const bool achievements = screen.kind == GamesServiceScreen::Kind::Achievements;
    ui.Label("Title", v, {{0.5f, 1}, {0, -24}, {800, 60}},
             achievements ? "achievements" : "leaderboard", 40);
    ui.Control("ButtonCloseService", v, {{1, 1}, {-24, -20}, {200, 64}}, "close", 24)
        .onClick.AddListener([held = Handle<GamesServiceScreen>(&screen)] {
            if (GamesServiceScreen* shown = held.Get()) shown->Close();
        });

    if (achievements) {
        // The list scrolls under a view of its own between the title and the foot.
        SceneObject& view = ui.Rect("List", v, {{0.5f, 0.5f}, {0, -30}, {1020, 560}});
        ScrollRect& scroll = view.AddComponent<ScrollRect>();
        scroll.horizontal = false;
        // Tall enough for every row. The view's 560 units show about six and a half rows at a
        // time.
        SceneObject& content = ui.Rect("Content", &view.GetTransform(),
                                       {{0.5f, 1}, {0, 0}, {1020, kRowHeight * kAchievementCount}});
        scroll.content = content.GetComponent<RectTransform>();
        // One index serves both kAchievementInfo and achievementsAndroid, so the two tables must
        // keep the same order or rows would show another achievement's progress.
        for (int i = 0; i < kAchievementCount; ++i) {
            AchievementRow(ui, &content.GetTransform(), i,
                           service.GetAchievement(
                               AchievementReports::achievementsAndroid[static_cast<size_t>(i)]));
        }
        scroll.SetNormalizedPosition({0.0f, 1.0f});  // from the top
        return;
    }
    ui.Label("Board", v, {{0.5f, 0.5f}, {0, 150}, {800, 44}}, "nightsWon", 30,
             TextAnchor::MiddleCenter, kServiceInk.lit);
    SceneObject& row = ui.Rect("Best", v, {{0.5f, 0.5f}, {0, 60}, {800, 90}});
    row.AddComponent<UiImage>().color = {0.16f, 0.22f, 0.28f, 0.95f};
    Transform* r = &row.GetTransform();
    // The board lists the local player alone, so the rank is fixed.
    ui.Label("Rank", r, {{0, 0.5f}, {30, 0}, {80, 60}}, "", 40, TextAnchor::MiddleLeft).text = "1";
    ui.Label("Player", r, {{0, 0.5f}, {130, 0}, {400, 60}}, "you", 32, TextAnchor::MiddleLeft);
    ui.Label("Score", r, {{1, 0.5f}, {-30, 0}, {200, 60}}, "", 40, TextAnchor::MiddleRight).text =
        std::to_string(service.BestScore(screen.leaderboardId));
}

}  // namespace gk::content
