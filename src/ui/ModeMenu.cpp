// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ModeMenu.h"

#include <span>

#include "rules/Modes.h"
#include "scene/HitBox.h"

namespace orbitex {

namespace {

constexpr int16_t kHoveredFont = kFontGreen;
constexpr int16_t kUnselectedFont = kFontDarkGreen;
constexpr int16_t kSelectedFont = kFontPlain;
// While a game is in progress the menus take no clicks: everything but the
// choices in play is greyed.
constexpr int16_t kLockedFont = kFontDim;

enum class Setting { None, Mode, Limit };

struct MenuEntry {
    Setting Kind;  // None: a heading
    int32_t Value;
    int16_t X, Y;
    HitBox Box;
};

// Mode labels come from the mode table; headings carry their own text.
constexpr MenuEntry kModeMenu[] = {
    {Setting::None, 0, 26, 35, {0, 0, 0, 0}},
    {Setting::Mode, 1, 26, 45, {26, 45, 105, 55}},
    {Setting::Mode, 2, 26, 55, {26, 55, 105, 65}},
    {Setting::Mode, 3, 26, 65, {26, 65, 105, 75}},
    {Setting::Mode, 4, 26, 75, {26, 75, 105, 85}},
    {Setting::Mode, 5, 26, 85, {26, 85, 105, 95}},
    {Setting::None, 1, 26, 105, {0, 0, 0, 0}},
    {Setting::Mode, 6, 26, 115, {26, 115, 125, 125}},
    {Setting::Mode, 7, 26, 125, {26, 125, 125, 135}},
    {Setting::Mode, 8, 26, 135, {26, 135, 125, 145}},
};
// TRANSLATORS: the second word heads the column of repetition limits and
// begins at the eleventh character.
constexpr const char* kHeadings[] = {N_("2D-SPIELE FARBEN"), N_("3D-SPIELE")};

constexpr MenuEntry kLimitMenu[] = {
    {Setting::Limit, 1, 106, 45, {110, 45, 185, 55}},
    {Setting::Limit, 2, 106, 55, {110, 55, 185, 65}},
    {Setting::Limit, 3, 106, 65, {110, 65, 185, 75}},
    {Setting::Limit, 4, 106, 75, {110, 75, 185, 85}},
};
constexpr const char* kLimitLabels[] = {"", N_("-1 MAL"), N_("-2 MAL"), N_("-3 MAL"), N_("-4 MAL")};

// The modes' labels are sizes, the same in every language.
std::string_view TextOf(const MenuEntry& e, const Catalogue& texts) {
    switch (e.Kind) {
        case Setting::Mode: return ModeOf(e.Value).MenuLabel;
        case Setting::Limit: return Tr(texts, kLimitLabels[e.Value]);
        case Setting::None: break;
    }
    return Tr(texts, kHeadings[e.Value]);
}

int32_t SettingOf(const Settings& settings, Setting s) { return s == Setting::Mode ? settings.GameMode : settings.RepeatLimit; }

constexpr int32_t kLimits = 4;

// A new choice asks for a new idle board at once; the choice in force asks nothing.
Requests Choose(const Command& c, const Settings& settings) {
    Requests requests;
    const bool mode = c.Kind == CommandKind::ChooseMode;
    int32_t value = c.Value;
    if (!mode && value == 0) value = settings.RepeatLimit % kLimits + 1;
    const bool known = mode ? value >= 1 && value <= kModeCount : value >= 1 && value <= kLimits;
    if (!known || value == (mode ? settings.GameMode : settings.RepeatLimit)) return requests;
    requests.Add(mode ? RequestKind::ChooseMode : RequestKind::ChooseLimit, value);
    requests.Add(RequestKind::NewGame);
    return requests;
}

bool Unlocked(const Rules& rules) { return rules.GameOver || !rules.GameRunning; }

// Queues the entries, then, while unlocked, lights the one under the pointer
// or takes the click on it. A click shows as the selection from the next tick.
void RunMenu(const TickInput& input, const Settings& settings, std::span<const MenuEntry> entries, bool unlocked,
             const Catalogue& texts, GlyphQueue& glyphs, Requests& requests) {
    for (const MenuEntry& e : entries) {
        const bool chosen = e.Kind != Setting::None && SettingOf(settings, e.Kind) == e.Value;
        const bool heading = e.Kind == Setting::None;
        const int16_t font = chosen ? kSelectedFont : !unlocked ? kLockedFont : heading ? kSelectedFont : kUnselectedFont;
        QueueText(glyphs, e.X, e.Y, TextOf(e, texts), font);
    }
    if (!unlocked) return;
    for (const MenuEntry& e : entries) {
        if (e.Kind == Setting::None) continue;
        if (!StrictlyInside(e.Box, input.MouseX, input.MouseY)) continue;
        if (!input.ClickPending) {
            QueueText(glyphs, e.X, e.Y, TextOf(e, texts), kHoveredFont);
        } else {
            const Command chosen{e.Kind == Setting::Mode ? CommandKind::ChooseMode : CommandKind::ChooseLimit, e.Value};
            for (const Request& r : Choose(chosen, settings)) requests.Add(r.Kind, r.Value);
        }
    }
}

}  // namespace

Requests ModeMenus(const TickInput& input, const Settings& settings, const Rules& rules, const Catalogue& texts,
                   GlyphQueue& glyphs) {
    Requests requests;
    // A game in progress keeps its settings: no highlight, no clicks.
    const bool unlocked = Unlocked(rules);
    RunMenu(input, settings, kModeMenu, unlocked, texts, glyphs, requests);
    RunMenu(input, settings, kLimitMenu, unlocked, texts, glyphs, requests);
    return requests;
}

Requests MenuChoice(const Command& choice, const Settings& settings, const Rules& rules) {
    if (!Unlocked(rules)) return {};
    return Choose(choice, settings);
}

}  // namespace orbitex
