#include "ui/ModeMenu.h"

#include <span>

#include "game/Modes.h"
#include "shell/Game.h"
#include "text/GlyphQueue.h"
#include "ui/NewGame.h"

namespace orbitex {

namespace {

constexpr int16_t kHoveredFont = kFontGreen;
constexpr int16_t kUnselectedFont = kFontDarkGreen;
constexpr int16_t kSelectedFont = kFontPlain;

enum class Setting { None, Mode, Limit };

struct MenuEntry {
    Setting setting;  // None: a heading
    int32_t value;
    int16_t x, y;
    int32_t left, right, top, bottom;  // hit rectangle, all bounds exclusive
};

// Mode labels come from the mode table; headings carry their own text.
constexpr MenuEntry kModeMenu[] = {
    {Setting::None, 0, 26, 35, 0, 0, 0, 0},
    {Setting::Mode, 1, 26, 45, 26, 105, 45, 55},
    {Setting::Mode, 2, 26, 55, 26, 105, 55, 65},
    {Setting::Mode, 3, 26, 65, 26, 105, 65, 75},
    {Setting::Mode, 4, 26, 75, 26, 105, 75, 85},
    {Setting::Mode, 5, 26, 85, 26, 105, 85, 95},
    {Setting::None, 1, 26, 105, 0, 0, 0, 0},
    {Setting::Mode, 6, 26, 115, 26, 125, 115, 125},
    {Setting::Mode, 7, 26, 125, 26, 125, 125, 135},
    {Setting::Mode, 8, 26, 135, 26, 125, 135, 145},
};
constexpr const char* kHeadings[] = {"2D-SPIELE FARBEN", "3D-SPIELE"};

constexpr MenuEntry kLimitMenu[] = {
    {Setting::Limit, 1, 106, 45, 110, 185, 45, 55},
    {Setting::Limit, 2, 106, 55, 110, 185, 55, 65},
    {Setting::Limit, 3, 106, 65, 110, 185, 65, 75},
    {Setting::Limit, 4, 106, 75, 110, 185, 75, 85},
};
constexpr const char* kLimitLabels[] = {"", "-1 MAL", "-2 MAL", "-3 MAL", "-4 MAL"};

const char* TextOf(const MenuEntry& e) {
    switch (e.setting) {
        case Setting::Mode: return ModeOf(e.value).MenuLabel;
        case Setting::Limit: return kLimitLabels[e.value];
        case Setting::None: break;
    }
    return kHeadings[e.value];
}

int32_t& SettingOf(Game& game, Setting s) { return s == Setting::Mode ? game.settings.GameMode : game.settings.RepeatLimit; }

// Queues the entries, then, while unlocked, lights the one under the pointer
// or takes the click on it. A click shows as the selection from the next tick.
void RunMenu(Game& game, std::span<const MenuEntry> entries, bool unlocked) {
    for (const MenuEntry& e : entries) {
        const bool selected = e.setting == Setting::None || SettingOf(game, e.setting) == e.value;
        QueueText(game.glyphs, e.x, e.y, TextOf(e), selected ? kSelectedFont : kUnselectedFont);
    }
    if (!unlocked) return;
    const MouseState& mouse = game.mouse;
    for (const MenuEntry& e : entries) {
        if (e.setting == Setting::None) continue;
        if (!(e.left < mouse.MouseX && mouse.MouseX < e.right && e.top < mouse.MouseY && mouse.MouseY < e.bottom)) continue;
        if (mouse.ClickPending) {
            SettingOf(game, e.setting) = e.value;
        } else {
            QueueText(game.glyphs, e.x, e.y, TextOf(e), kHoveredFont);
        }
    }
}

}  // namespace

void ModeMenus(Game& game) {
    const int32_t mode = game.settings.GameMode;
    const int32_t limit = game.settings.RepeatLimit;
    // A game in progress keeps its settings: no highlight, no clicks.
    const bool unlocked = game.rules.GameOver || !game.rules.GameRunning;
    RunMenu(game, kModeMenu, unlocked);
    RunMenu(game, kLimitMenu, unlocked);
    if (game.settings.GameMode != mode || game.settings.RepeatLimit != limit) NewGameOnPress(game);
}

}  // namespace orbitex
