// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ControlPanel.h"

#include "coach/CoachTexts.h"
#include "text/Catalogue.h"
#include "text/DecimalText.h"

namespace orbitex {

namespace {

// The panel's objects. The button pictures have six looks (the piece); the
// fourth is the coach's.
constexpr int16_t kCoachLook = 4;
struct PanelObject {
    int16_t Slot, Kind, Piece, X, Y, Depth, State;
};

constexpr PanelObject kPanelObjects[] = {
    {kTopStripSlot, kLayoutKind, 1, 400, 95, kPanelDepth, 0},
    {kBottomStripSlot, kLayoutKind, 2, 400, 540, kPanelDepth, 0},
    // The coach's pair, where the strip has room beside the title box.
    {kCoachButton, kButtonKind, kCoachLook, 197, 570, kButtonDepth, kButtonUp},
    {kSuggestButton, kButtonKind, kCoachLook, 603, 570, kButtonDepth, kButtonUp},
    {kExitButton, kButtonKind, 1, 561, 43, kButtonDepth, kButtonUp},
    {kEndeButton, kButtonKind, 2, 320, 43, kButtonDepth, kButtonUp},
    {kSpielButton, kButtonKind, 5, 47, 520, kButtonDepth, kButtonUp},
    {kHilfeButton, kButtonKind, 5, 147, 520, kButtonDepth, kButtonUp},
    {kWerbungButton, kButtonKind, 5, 97, 570, kButtonDepth, kButtonUp},
    {kSoundButton, kButtonKind, 6, 653, 520, kButtonDepth, kButtonUp},
    {kStartButton, kButtonKind, 1, 240, 43, kButtonDepth, kButtonUp},
    {kNeuButton, kButtonKind, 3, 480, 43, kButtonDepth, kButtonUp},
    {kEnterButton, kButtonKind, 2, 400, 43, kButtonDepth, kButtonUp},
    {kTipsButton, kButtonKind, 5, 753, 520, kButtonDepth, kButtonUp},
    {kTricksButton, kButtonKind, 5, 703, 570, kButtonDepth, kButtonUp},
    {kBackgroundSlot, kBackgroundKind, 1, 400, 259, kBackgroundDepth, 0},
};
constexpr int32_t kPanelLastSlot = kBackgroundSlot;

// The labels follow their buttons: they are placed from the slot every tick.
struct Label {
    int16_t Slot;
    const char* Text;  // nullptr: the row shows SoundVolume, under "SOUND"
    int16_t Dx, Dy, Font;
};

// The coach's second button once a game has finished: its review.
constexpr const char* kReviewLabel = N_("ANALYSE");
constexpr int16_t kReviewDx = -34, kReviewDy = -4;

// In place of the volume while the sound is off, centred under "SOUND".
constexpr const char* kSoundOffText = N_("AUS");
constexpr int16_t kSoundOffDx = -20;

constexpr Label kLabels[] = {
    {kExitButton, N_("EXIT"), -22, -4, kFontGreen},       {kEndeButton, N_("ENDE"), -24, -4, kFontGreen},
    {kSpielButton, N_("SPIEL"), -26, -4, kFontGreen},     {kHilfeButton, N_("HILFE"), -28, -4, kFontGreen},
    {kWerbungButton, N_("WERBUNG"), -34, -4, kFontGreen}, {kSoundButton, N_("SOUND"), -28, -9, kFontGreen},
    {kSoundButton, nullptr, -28, 1, kFontGreen},      {kStartButton, N_("START"), -27, -4, kFontGreen},
    {kNeuButton, N_("NEU"), -20, -4, kFontGreen},         {kEnterButton, N_("ENTER"), -28, -4, kFontGreen},
    {kYesButton, N_("JA"), -17, -4, kFontGreen},          {kNoButton, N_("NEIN"), -22, -4, kFontGreen},
    {kCoinButton, N_("?"), -21, -9, kFontLargeGreen},     {kTipsButton, N_("TIPS"), -22, -4, kFontGreen},
    {kTricksButton, N_("TRICKS"), -32, -4, kFontGreen},
    {kCoachButton, coach_texts::kCoachButton, -34, -9, kFontGreen},
    {kSuggestButton, coach_texts::kSuggestButton, -22, -4, kFontGreen},
};
// Under "TRAINER", whether the coach is on; centred as the volume is.
constexpr int16_t kCoachStateDy = 1;
constexpr int16_t kCoachOnDx = -16, kCoachOffDx = -20;

constexpr int16_t kTitleX = 334, kTitleY = 535;
constexpr int16_t kCreditX = 289, kCreditY = 555;
// 26 characters, so that X 289 centres it on the screen.
constexpr const char* kCreditLine = N_("EIN SPIEL VON ORBITEX 2026");

// The SOUND button's step, in hundredths of a decibel.
constexpr int32_t kVolumeStep = 100;

// What a button asks for: up to two requests, in order.
struct Action {
    int32_t Count;
    Request Asks[2];
};
constexpr Action kNothing{0, {}};
constexpr Action Ask(RequestKind kind, int32_t value = 0) { return {1, {Request{kind, value}, {}}}; }
constexpr Action Ask(RequestKind first, RequestKind then) { return {2, {Request{first, 0}, Request{then, 0}}}; }

enum class Where : uint8_t {
    Anywhere,
    NotOnLowscorePage,  // the name entry may not be left by switching pages
    OnLowscorePage,     // NEU and ENTER work on the typed name only
    WhilePlaying,       // ENDE gives up a game in progress, and nothing else
    PlayingOnBoard,     // TIPP fills the board of a game in progress, without the dialog over it, when it would do something
    Reviewable,         // ANALYSE: a finished game is kept, and the name entry is not waiting
};

struct ButtonRow {
    int16_t Button;
    Where When;
    Action Left;
    Action Right;
};

using enum RequestKind;

constexpr ButtonRow kButtons[] = {
    {kExitButton, Where::NotOnLowscorePage, Ask(OpenDialog), kNothing},
    {kEndeButton, Where::WhilePlaying, Ask(GiveUp), kNothing},
    {kSpielButton, Where::NotOnLowscorePage, Ask(ShowPage, kBoardPage), kNothing},
    {kHilfeButton, Where::NotOnLowscorePage, Ask(ShowPage, kHelpPage), kNothing},
    {kWerbungButton, Where::NotOnLowscorePage, Ask(ShowPage, kMakerPage), kNothing},
    {kSoundButton, Where::Anywhere, Ask(ChangeVolume, kVolumeStep), Ask(ChangeVolume, -kVolumeStep)},
    {kStartButton, Where::Anywhere, Ask(NewGame, StartPlay), kNothing},
    {kNeuButton, Where::OnLowscorePage, Ask(ClearName), kNothing},
    {kEnterButton, Where::OnLowscorePage, Ask(StoreName, NewGame), kNothing},
    {kYesButton, Where::Anywhere, Ask(Quit), kNothing},
    {kNoButton, Where::Anywhere, Ask(CloseDialog), kNothing},
    {kCoinButton, Where::Anywhere, Ask(TossCoin), kNothing},
    {kTipsButton, Where::NotOnLowscorePage, Ask(ShowPage, kTipsPage), kNothing},
    {kTricksButton, Where::NotOnLowscorePage, Ask(ShowPage, kTricksPage), kNothing},
    {kCoachButton, Where::NotOnLowscorePage, Ask(SwitchCoach), kNothing},
    // One button, two roles: a hint in a game, the review after it.
    {kSuggestButton, Where::PlayingOnBoard, Ask(AskCoach), kNothing},
    {kSuggestButton, Where::Reviewable, Ask(ShowPage, kReviewPage), kNothing},
};

void Add(Requests& requests, const Action& a) {
    for (int32_t i = 0; i < a.Count; ++i) requests.Add(a.Asks[i].Kind, a.Asks[i].Value);
}

bool Acts(const ButtonRow& row, const PanelState& panel, bool gameInProgress) {
    const bool onLowscorePage = panel.CurrentPage == kLowscorePage;
    switch (row.When) {
        case Where::Anywhere: return true;
        case Where::NotOnLowscorePage: return !onLowscorePage;
        case Where::OnLowscorePage: return onLowscorePage;
        case Where::WhilePlaying: return gameInProgress;
        case Where::PlayingOnBoard:
            return gameInProgress && panel.CurrentPage == kBoardPage && !panel.DialogOpen && panel.HintUseful;
        case Where::Reviewable: return panel.ReviewAvailable && !gameInProgress && !onLowscorePage;
    }
    return true;
}

// The role a button has now: the first of its rows that acts; nullptr when none does.
const ButtonRow* RoleOf(int16_t button, const PanelState& panel, bool gameInProgress) {
    for (const ButtonRow& row : kButtons)
        if (row.Button == button && Acts(row, panel, gameInProgress)) return &row;
    return nullptr;
}

constexpr uint32_t Bit(int16_t slot) { return uint32_t{1} << slot; }
static_assert(kPageGroundSlot < 32, "the looks keep one bit per panel slot");

constexpr int16_t kGroundX = 400;
// The ground reaches from the top strip's lower edge, where the board begins,
// to the title band; the strips lie over its ends.
constexpr int16_t kGroundTop = 187;
constexpr int16_t kGroundY = kGroundTop + (sheets::kLayoutPieces[sheets::kPageGroundPiece].Bottom -
                                           sheets::kLayoutPieces[sheets::kPageGroundPiece].Top) / 2;

// Where a translation of `german`, placed for the German at `x`, keeps the
// German's centre: half an advance further right for every character less.
int16_t Centred(int32_t x, std::string_view german, std::string_view shown, int16_t font) {
    const int32_t fewer = static_cast<int32_t>(german.size()) - static_cast<int32_t>(shown.size());
    return static_cast<int16_t>(x + fewer * sheets::FontOf(font).Advance / 2);
}

void QueueCentred(GlyphQueue& glyphs, const Catalogue& texts, int32_t x, int16_t y, std::string_view german,
                  int16_t font) {
    const std::string_view shown = Tr(texts, german);
    QueueText(glyphs, Centred(x, german, shown, font), y, shown, font);
}

}  // namespace

void BuildPanel(ObjectTable& t) {
    for (const PanelObject& o : kPanelObjects) PlaceObject(t, o.Slot, {o.Kind, 1, o.Piece, o.State, o.X, o.Y, o.Depth});
    t.LastSlot = kPanelLastSlot;
}

void PanelLabels(const ObjectTable& t, const Settings& settings, const PanelLooks& looks, const Catalogue& texts,
                 GlyphQueue& glyphs) {
    for (const Label& l : kLabels) {
        const bool review = l.Slot == kSuggestButton && looks.ReviewButton;
        const auto x = static_cast<int16_t>(t.ObjX[l.Slot] + (review ? kReviewDx : l.Dx));
        const auto y = static_cast<int16_t>(t.ObjY[l.Slot] + (review ? kReviewDy : l.Dy));
        const int16_t font = (looks.InactiveButtons & Bit(l.Slot)) != 0 ? static_cast<int16_t>(kFontDim) : l.Font;
        if (l.Text != nullptr) {
            QueueCentred(glyphs, texts, x, y, review ? kReviewLabel : l.Text, font);
        } else if (!settings.SoundOn) {
            QueueCentred(glyphs, texts, t.ObjX[l.Slot] + kSoundOffDx, y, kSoundOffText, font);
        } else {
            QueueText(glyphs, x, y, DecimalText(settings.SoundVolume).View(), font);
        }
    }
    const int16_t coachFont = static_cast<int16_t>((looks.InactiveButtons & Bit(kCoachButton)) != 0 ? kFontDim : kFontGreen);
    QueueCentred(glyphs, texts, t.ObjX[kCoachButton] + (settings.CoachOn ? kCoachOnDx : kCoachOffDx),
                 static_cast<int16_t>(t.ObjY[kCoachButton] + kCoachStateDy),
                 settings.CoachOn ? coach_texts::kCoachOn : coach_texts::kCoachOff, coachFont);
}

void PanelTitle(const Catalogue& texts, GlyphQueue& glyphs) {
    QueueText(glyphs, kTitleX, kTitleY, "ORBITEX", kFontLargeGreen);  // the name, the same in every language
    QueueCentred(glyphs, texts, kCreditX, kCreditY, kCreditLine, kFontDarkGreen);
}

Requests PanelButton(int16_t button, const TickInput& input, const PanelState& panel, bool gameInProgress) {
    Requests requests;
    if (const ButtonRow* row = RoleOf(button, panel, gameInProgress)) {
        if (input.LeftDown) Add(requests, row->Left);
        if (input.RightDown) Add(requests, row->Right);
    }
    return requests;
}

PanelLooks LooksOf(const PanelState& panel, bool gameInProgress) {
    PanelLooks looks;
    for (const ButtonRow& row : kButtons)
        if (RoleOf(row.Button, panel, gameInProgress) == nullptr) looks.InactiveButtons |= Bit(row.Button);
    looks.PlainGround = panel.CurrentPage != kBoardPage;
    // Greyed on the lowscore page, the button already names what it will offer once the name is in.
    looks.ReviewButton = panel.ReviewAvailable && !gameInProgress;
    return looks;
}

void ApplyPanelLooks(ObjectTable& t, const PanelLooks& looks) {
    for (const ButtonRow& row : kButtons) {
        const int16_t slot = row.Button;
        if (t.ObjUsed[slot] <= 0 || t.ObjKind[slot] != kButtonKind) continue;
        if ((looks.InactiveButtons & Bit(slot)) != 0) {
            t.ObjState[slot] = kButtonInactive;
        } else if (t.ObjState[slot] == kButtonInactive) {
            t.ObjState[slot] = kButtonUp;
        }
    }
    if (looks.PlainGround) {
        PlaceObject(t, kPageGroundSlot, {kLayoutKind, 1, sheets::kPageGroundPiece, 0, kGroundX, kGroundY, kPageGroundDepth});
    } else if (t.ObjUsed[kPageGroundSlot] > 0) {
        ResetObject(t, kPageGroundSlot);
    }
    // A page of text has strips of its own: the heading box open into the
    // ground, the lower side plates a little lower.
    if (t.ObjUsed[kTopStripSlot] > 0) t.ObjPiece[kTopStripSlot] = looks.PlainGround ? sheets::kTextTopStripPiece : 1;
    if (t.ObjUsed[kBottomStripSlot] > 0)
        t.ObjPiece[kBottomStripSlot] = looks.PlainGround ? sheets::kTextBottomStripPiece : 2;
}

}  // namespace orbitex
