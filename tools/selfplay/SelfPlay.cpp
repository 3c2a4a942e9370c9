// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex-selfplay: plays a player's attempts against every code of a board
// (or a random sample of its codes) and prints how many attempts the games
// took. Games that share their history so far share the player's answer, so
// the games are played as one tree: each answer is asked for once.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "Players.h"
#include "coach/CodeSearch.h"
#include "coach/CodeSpace.h"
#include "coach/Optimum.h"
#include "coach/Split.h"

namespace orbitex {
namespace {

// Measures how well players do by playing them against many secrets at once. For each repetition
// limit main first gets the optimum, from the best strategy or from a search, and then runs the
// chosen players. Run picks the secrets and the player, PlayTree splits the secrets by the rating
// they would give and recurses into the parts, and a Tally gathers the results on the way down.
// Print turns a Tally into one table row, and the coach's results decide the exit status.
constexpr int32_t kLongest = kCoachAttempts;  // a game this long counts as lost whatever the board

// Results of one run. Games of 0 also serves as the sign that there is no result, which main and
// Print test for.
struct Tally {
    uint64_t Games = 0;
    // Attempts of the solved games; unfinished ones count in Games but add nothing here.
    uint64_t Total = 0;
    // kLongest + 1 once a game is left unfinished, which is more than any solved game can reach.
    int32_t Largest = 0;
    uint64_t Unfinished = 0;
    // An attempt the game would refuse (a cell outside the board's colours)
    // ends the run: the position it came from, to be read again.
    bool Refused = false;
    std::string Position;
    uint64_t ZeroCounts = 0;  // the coach's answers with a count of 0
    // Indexed by the number of attempts, hence the extra element; index 0 stays empty because a
    // game takes at least one.
    std::array<uint64_t, kLongest + 1> ByAttempts{};
    std::vector<std::pair<double, uint64_t>> Times;  // seconds per answer, with the games it served
};

// Processor time of this thread: what one core spends, whatever else runs.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The position as lines of cells and ratings, as a test would write it down.
std::string PositionText(const CoachRequest& r) {
    if (r.Rated == 0) return "  (the empty board: no attempt rated yet)\n";
    std::string out;
    for (const CoachAttempt& a : r.History()) {
        out += "  {";
        for (int32_t i = 0; i < CellsOf(r.Board); ++i) {
            if (i > 0) out += ", ";
            out += std::to_string(a.Cells[static_cast<size_t>(i)]);
        }
        out += "} rated " + std::to_string(a.Rating.Gold) + " " + std::to_string(a.Rating.Silver) + " " +
               std::to_string(a.Rating.Bronze) + "\n";
    }
    return out;
}

// With `first` (cells 0 past the board's: none), every game opens with it.
void PlayTree(Player& p, CoachRequest& history, const std::vector<CoachCode>& secrets, Tally& t, bool timing,
              const CoachCode& first) {
    // A refusal anywhere in the tree ends the whole run, so the callers further up return as well.
    if (t.Refused) return;
    // The clock is read just around the choice of the attempt, which keeps the splitting below out
    // of the player's time.
    const double start = ThreadSeconds();
    // Colours start at 2, so a 0 in the first cell means that no opening was given.
    const CoachCode guess = history.Rated == 0 && first[0] != 0 ? first : p.Next(history);
    // The weight is the number of secrets still in this part, as that many games would have waited
    // for this one answer.
    if (timing) t.Times.push_back({ThreadSeconds() - start, secrets.size()});
    const CoachBoard& b = history.Board;
    // The attempt is tried on a copy with a blank rating, because the real ratings are known only
    // after the split and history must stay as it is for the message. The empty code of a player
    // without an answer is caught here too.
    CoachRequest tried = history;
    if (!AddAttempt(tried, std::span<const int16_t>(guess.data(), static_cast<size_t>(CellsOf(b))), RatingCounts{})) {
        t.Refused = true;
        t.Position = PositionText(history);
        return;
    }
    const RatingKey key = KeyOf(b, guess);
    const int32_t attempts = history.Rated + 1;
    // Secrets that would give the same rating look alike to the player, so they go on together as
    // one part. An ordered map keeps the order of play the same from run to run.
    std::map<size_t, std::vector<CoachCode>> parts;
    std::map<size_t, RatingCounts> ratings;
    for (const CoachCode& s : secrets) {
        const RatingCounts r = Rate(key, KeyOf(b, s));
        const size_t slot = SplitCounter::SlotOf(r);
        parts[slot].push_back(s);
        // Overwritten by each secret of the slot, which relies on a slot standing for a single
        // rating.
        ratings[slot] = r;
    }
    for (const auto& [slot, codes] : parts) {
        const RatingCounts r = ratings[slot];
        // Gold in all cells means the guess was the secret. If that happens at the third attempt
        // for one code, Games grows by 1, Total by 3 and ByAttempts[3] by 1. A random sample can
        // hold the same code twice, so the part may be larger than one.
        if (r.Gold == CellsOf(b)) {
            t.Games += codes.size();
            t.Total += codes.size() * static_cast<uint64_t>(attempts);
            t.Largest = std::max(t.Largest, attempts);
            t.ByAttempts[static_cast<size_t>(attempts)] += codes.size();
        } else if (attempts >= kLongest) {
            // The recursion stops here, which also keeps attempts within the bounds of ByAttempts.
            t.Games += codes.size();
            t.Unfinished += codes.size();
            t.Largest = kLongest + 1;
        } else {
            // All levels share one history: the rated attempt is added, the part is played, and
            // lowering Rated takes it back. Without that step the next part would be played with a
            // sibling's rating in its history. The cells already passed the trial above.
            AddAttempt(history, std::span<const int16_t>(guess.data(), static_cast<size_t>(CellsOf(b))), r);
            PlayTree(p, history, codes, t, timing, first);
            --history.Rated;
            if (t.Refused) return;
        }
    }
}

// `count` codes drawn evenly from those the board allows, as a new game would.
std::vector<CoachCode> RandomCodes(const CoachBoard& b, uint64_t count, uint64_t seed) {
    // The same seed gives the same codes, so players run one after another meet the same sample.
    // Codes may repeat. At least one code must keep the limit or the loop would not end; main
    // checks IsPlayable before it gets here.
    SplitMix random{seed};
    std::vector<CoachCode> codes;
    while (codes.size() < count) {
        CoachCode c{};
        for (int32_t i = 0; i < CellsOf(b); ++i)
            c[static_cast<size_t>(i)] = static_cast<int16_t>(2 + random.Below(static_cast<uint64_t>(b.Colours)));
        // Drawing the whole code again until it keeps the limit is even over
        // the codes that keep it.
        if (KeepsLimit(b, c)) codes.push_back(c);
    }
    return codes;
}

// Weighted by games, and taken by value because it sorts. With answers of 1 s for 1 game and 2 s
// for 3 games, the median target is 0.5 * 4 = 2 games; the first answer covers 1 and the second
// reaches 4, so the result is 2 s.
double Quantile(std::vector<std::pair<double, uint64_t>> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    uint64_t total = 0;
    for (const auto& e : v) total += e.second;
    uint64_t seen = 0;
    for (const auto& e : v) {
        seen += e.second;
        if (static_cast<double>(seen) >= q * static_cast<double>(total)) return e.first;
    }
    // Reached only if rounding keeps the comparison above from holding at the last element.
    return v.back().first;
}

// Four positions and six colours read 4x6; a 3D board repeats its side, as in 3x3x6.
std::string BoardName(const CoachBoard& b) {
    char s[40];
    if (b.Is3D)
        std::snprintf(s, sizeof s, "%dx%dx%d", b.Side, b.Side, b.Colours);
    else
        std::snprintf(s, sizeof s, "%dx%d", b.Side, b.Colours);
    return s;
}

struct Options {
    int32_t Mode = 0;  // 0: the board below
    CoachBoard Board;
    bool BoardGiven = false;
    // Left empty when --limit is absent; main then fills in the default, which differs between a
    // mode and a board.
    std::vector<int32_t> Limits;
    std::vector<std::string> Players = {"coach"};
    uint64_t Codes = 0;  // 0: every code where there are at most kEvery, else 10000
    uint64_t Seed = 1;
    bool Timing = false;
    bool CheckKnuth = false;
    bool Help = false;
    CoachLimits Coach;  // the coach's bounds, changed by --set for tuning
    CoachCode First{};  // --first: every game's first attempt
};

// The coach's bounds by name, for --set.
struct LimitField {
    const char* Name;
    uint64_t CoachLimits::*Wide;
    uint32_t CoachLimits::*Narrow;
    bool CoachLimits::*Flag;
};
// A bound can be changed by --set only if it has a row here.
constexpr LimitField kLimitFields[] = {
    {"CountNodes", &CoachLimits::CountNodes, nullptr, nullptr},
    {"PlanNodes", &CoachLimits::PlanNodes, nullptr, nullptr},
    {"Reference", nullptr, &CoachLimits::Reference, nullptr},
    {"Ratings", &CoachLimits::Ratings, nullptr, nullptr},
    {"SampleSteps", &CoachLimits::SampleSteps, nullptr, nullptr},
    {"SampleStepsEach", &CoachLimits::SampleStepsEach, nullptr, nullptr},
    {"OptimiseCodes", nullptr, &CoachLimits::OptimiseCodes, nullptr},
    {"OptimiseNodes", &CoachLimits::OptimiseNodes, nullptr, nullptr},
    {"OptimiseWork", &CoachLimits::OptimiseWork, nullptr, nullptr},
    {"SecondStep", nullptr, &CoachLimits::SecondStep, nullptr},
    {"Probes", nullptr, nullptr, &CoachLimits::Probes},
    {"ExpectedCost", nullptr, nullptr, &CoachLimits::ExpectedCost},
    {"MostFamilies", nullptr, &CoachLimits::MostFamilies, nullptr},
};

// Takes a setting such as PlanNodes=5000. An unknown name, a missing '=' or a bad number gives
// false, and the bounds are then left untouched.
bool SetLimit(CoachLimits& l, const char* setting) {
    const char* eq = std::strchr(setting, '=');
    if (eq == nullptr) return false;
    const std::string name(setting, eq);
    char* end = nullptr;
    const unsigned long long v = std::strtoull(eq + 1, &end, 10);
    // The first test catches a value without digits, the second anything left over after them, as
    // in 50x.
    if (end == eq + 1 || *end != 0) return false;
    for (const LimitField& f : kLimitFields) {
        if (name != f.Name) continue;
        if (f.Wide != nullptr) l.*f.Wide = v;
        if (f.Narrow != nullptr) l.*f.Narrow = static_cast<uint32_t>(v);
        if (f.Flag != nullptr) l.*f.Flag = v != 0;
        return true;
    }
    return false;
}

// Compared with the number of possible attempts, not with the codes that keep the limit. Six cells
// of six colours make 46656, so such a board is sampled even if its limit leaves far fewer
// secrets.
constexpr uint64_t kEvery = 40000;

// Goes to standard output for --help and for a bad option alike. The text spells out 40000, 10000
// and 1300 as plain numbers, so it has to be changed together with kEvery, Run and Searched.
void Usage() {
    std::puts(
        "usage: orbitex-selfplay [--help] [--mode M | --board SIDE,COLOURS[,3d]] [--limit L|all]\n"
        "                        [--player coach|knuth|first|all] [--codes N] [--seed S] [--timing]\n"
        "                        [--set NAME=VALUE]... [--first CODE]\n"
        "       orbitex-selfplay --check-knuth\n"
        "Plays every code of the board (a random sample of N codes when there are more\n"
        "than 40000, N = 10000 unless given) and prints, per limit and player, the\n"
        "games, the average and largest number of attempts, whether the largest is\n"
        "within the board's attempts, the optimum's average over the same codes and\n"
        "the gap to it where the board's best strategy is known or can be searched\n"
        "for in seconds (up to 1300 codes; \"-\" where neither), and\n"
        "how many games took 1, 2, ... attempts.\n"
        "  --mode M      game mode 1..8 (its board and attempts)\n"
        "  --board ...   any board: positions (or the side of a 3D square) and colours;\n"
        "                its limit defaults to no limit, its attempts to 32\n"
        "  --limit L     the repetition limit, 1..4 or all (default: all for a mode)\n"
        "  --player P    coach (default), knuth, first, or all three\n"
        "  --timing      the coach answers with its count, as in the game, and the\n"
        "                processor time per answer is shown (median, 90th and 99th\n"
        "                percentile, largest), weighted by the games each answer served\n"
        "  --set N=V     one of the coach's bounds (Coach.h, CoachLimits), for tuning\n"
        "  --first CODE  every game opens with this attempt (a hexadecimal digit a cell,\n"
        "                colours 2..f), then the player's own; for finding openings\n"
        "  --check-knuth Knuth's minimax on 4 positions and 6 colours must take 5801\n"
        "                attempts over the 1296 codes and at most 5; exit status 1 if not\n"
        "Exit status 1 when the coach needed more attempts than the board has in\n"
        "some game (the other players may, and are only shown), answered with a count\n"
        "of 0, or made an attempt the game would not take (which ends the run), 2 on a\n"
        "bad option.");
}

// False means a bad option, for which main shows the usage and returns 2. By then some fields may
// already be filled, so the options must not be used.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i on to the option's value, so the loop does not read it as an option of its own;
        // nullptr when the command line ends first.
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--mode") {
            const char* v = value();
            if (v == nullptr) return false;
            // Text that is not a number becomes 0, which the range test refuses.
            o.Mode = std::atoi(v);
            if (o.Mode < 1 || o.Mode > 8) return false;
        } else if (a == "--board") {
            const char* v = value();
            int side = 0, colours = 0;
            char third[8] = "";
            // The third field is optional: 4,6 fills two fields and 3,6,3d fills three, so two are
            // enough. The width of 7 leaves room for the terminating zero in third.
            if (v == nullptr || std::sscanf(v, "%d,%d,%7s", &side, &colours, third) < 2) return false;
            o.Board.Side = static_cast<int8_t>(side);
            o.Board.Colours = static_cast<int8_t>(colours);
            o.Board.Is3D = std::strcmp(third, "3d") == 0;
            o.Board.RepeatLimit = static_cast<int8_t>(side);  // a row or a column of one colour
            o.Board.AttemptCount = kLongest;
            o.BoardGiven = true;
            // Tests the numbers as typed rather than the narrowed fields of the board, and refuses
            // a third field other than 3d.
            if (side < 1 || side > 16 || colours < 1 || colours > 14 || (third[0] != 0 && !o.Board.Is3D)) return false;
        } else if (a == "--limit") {
            const char* v = value();
            if (v == nullptr) return false;
            if (std::strcmp(v, "all") == 0) {
                o.Limits = {1, 2, 3, 4};
            } else {
                o.Limits = {std::atoi(v)};
                if (o.Limits[0] < 1 || o.Limits[0] > 16) return false;
            }
        } else if (a == "--player") {
            const char* v = value();
            if (v == nullptr) return false;
            if (std::strcmp(v, "all") == 0)
                o.Players = {"coach", "knuth", "first"};
            else if (std::strcmp(v, "coach") == 0 || std::strcmp(v, "knuth") == 0 || std::strcmp(v, "first") == 0)
                o.Players = {v};
            else
                return false;
        } else if (a == "--codes") {
            const char* v = value();
            if (v == nullptr || std::atoll(v) < 1) return false;
            o.Codes = static_cast<uint64_t>(std::atoll(v));
        } else if (a == "--seed") {
            const char* v = value();
            if (v == nullptr) return false;
            o.Seed = static_cast<uint64_t>(std::atoll(v));
        } else if (a == "--first") {
            const char* v = value();
            // The length is bounded before the loop writes into First, one cell per character.
            if (v == nullptr || std::strlen(v) > static_cast<size_t>(kRatingCells)) return false;
            for (size_t i = 0; v[i] != 0; ++i) {
                const char c = v[i];
                // Accepts lower-case digits only; other characters give -1 and are refused along
                // with 0 and 1, as no colour has those numbers. The text 2233 becomes the cells 2
                // 2 3 3.
                const int x = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                if (x < 2) return false;
                o.First[i] = static_cast<int16_t>(x);
            }
        } else if (a == "--set") {
            const char* v = value();
            if (v == nullptr || !SetLimit(o.Coach, v)) return false;
        } else if (a == "--timing") {
            o.Timing = true;
        } else if (a == "--check-knuth") {
            o.CheckKnuth = true;
        } else if (a == "--help") {
            o.Help = true;
            // Returns at once, so options after --help are not checked and no board is needed.
            return true;
        } else {
            return false;
        }
    }
    // Something must say what to play: the Knuth check, a mode or a board. If both a mode and a
    // board are given, main takes the mode.
    return o.CheckKnuth || o.Mode != 0 || o.BoardGiven;
}

// Sets every to tell whether the secrets are the complete set, which main needs to judge if a
// search can be compared and Print needs for its column.
Tally Run(const CoachBoard& b, const std::string& player, const Options& o, bool& every) {
    const uint64_t space = AttemptCodes(b);
    // Giving --codes forces a sample, even on a board small enough to play in full.
    every = o.Codes == 0 && space <= kEvery;
    std::vector<CoachCode> secrets = every ? AllCodes(b) : RandomCodes(b, o.Codes == 0 ? 10000 : o.Codes, o.Seed);
    // Declared before the player, which may hold a pointer to ZeroCounts and so must be destroyed
    // first.
    Tally t;
    std::unique_ptr<Player> p = player == "coach"   ? MakeCoachPlayer(o.Coach, o.Timing, &t.ZeroCounts)
                                : player == "knuth" ? MakeKnuthPlayer(b)
                                : player == "best"  ? MakeStrategyPlayer(b)
                                                    : MakeFirstPlayer();
    // The strategy player is the one that can be missing; the untouched tally with Games 0 then
    // tells the caller so.
    if (p == nullptr) return t;
    CoachRequest history;
    history.Board = b;
    PlayTree(*p, history, secrets, t, o.Timing && player == "coach", o.First);
    return t;
}

// The optimum of a small board without a kept strategy, searched here (at
// most a few seconds: boards of up to 1300 codes); none (Games 0) otherwise.
Tally Searched(const CoachBoard& b) {
    Tally t;
    // The cheap test comes before the code space is built, and the size test before the rating
    // classes and the search are.
    if (!IsSmallBoard(b)) return t;
    const CodeSpace space(b);
    if (space.Secrets().size() > 1300) return t;
    const RatingClasses classes(b);
    OptimalSearch search(space, classes, space.Secrets(), Symmetry(b),
                         b.AttemptCount >= kUncountedAttempts ? kUncountedAttempts : b.AttemptCount, size_t{1} << 20);
    const OptimalSearch::Result r = search.Solve(kNoStrategy, ~0ull);
    // A search that ended without proof of the optimum is dropped, as its total would give a
    // misleading gap.
    if (!r.Exact) return t;
    // Print reads just Games and Total of the optimum, so the other fields keep their defaults.
    t.Games = space.Secrets().size();
    t.Total = r.Total;
    return t;
}

// `optimum`: the best strategy's tally over the same codes, or none (Games 0).
void Print(const CoachBoard& b, int32_t mode, const std::string& player, const Tally& t, const Tally& optimum,
           bool every, double seconds, bool timing) {
    const double average = t.Games == 0 ? 0 : static_cast<double>(t.Total) / static_cast<double>(t.Games);
    std::printf("%-6s %-8s %5d %-6s %6s %8llu %8.4f %7d %5s", mode ? std::to_string(mode).c_str() : "-",
                BoardName(b).c_str(), b.RepeatLimit, player.c_str(), every ? "every" : "random",
                static_cast<unsigned long long>(t.Games), average, t.Largest, t.Largest <= b.AttemptCount ? "yes" : "NO");
    // The averages are comparable only over the same codes; differing numbers of games show that
    // they are not. With totals of 5801 and 5625 over 1296 games the averages are 4.4761 and
    // 4.3403, and the gap is +3.13%.
    if (optimum.Games == t.Games && t.Games > 0) {
        const double best = static_cast<double>(optimum.Total) / static_cast<double>(optimum.Games);
        std::printf(" %8.4f %+6.2f%%", best, 100.0 * (average - best) / best);
    } else {
        std::printf(" %8s %7s", "-", "-");
    }
    std::printf("  ");
    for (size_t i = 1; i < t.ByAttempts.size(); ++i)
        if (t.ByAttempts[i] != 0) std::printf(" %zu:%llu", i, static_cast<unsigned long long>(t.ByAttempts[i]));
    if (t.Unfinished != 0) std::printf(" unfinished:%llu", static_cast<unsigned long long>(t.Unfinished));
    if (t.ZeroCounts != 0) std::printf(" COUNTS-OF-0:%llu", static_cast<unsigned long long>(t.ZeroCounts));
    std::printf("  (total %llu, %.1f s", static_cast<unsigned long long>(t.Total), seconds);
    // Times are kept in seconds and shown in milliseconds. The quantile at 1.0 is the slowest
    // answer.
    if (timing)
        std::printf("; per answer median %.1f ms, 90%% %.1f ms, 99%% %.1f ms, largest %.1f ms",
                    1e3 * Quantile(t.Times, 0.5), 1e3 * Quantile(t.Times, 0.9), 1e3 * Quantile(t.Times, 0.99),
                    1e3 * Quantile(t.Times, 1.0));
    std::printf(")\n");
    // A row can take long to compute, so it is pushed out at once, even when the output goes to a
    // file or a pipe.
    std::fflush(stdout);
}

}  // namespace
}  // namespace orbitex

int main(int argc, char** argv) {
    using namespace orbitex;
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        Usage();
        return 2;
    }
    if (o.Help) {
        Usage();
        return 0;
    }
    std::printf("%-6s %-8s %5s %-6s %6s %8s %8s %7s %5s %8s %7s   attempts:games\n", "mode", "board", "limit",
                "player", "codes", "games", "average", "largest", "wins", "optimum", "gap");
    // This check brings its own board and ignores any mode, board, limit or player given.
    if (o.CheckKnuth) {
        CoachBoard b;  // 4 positions, 6 colours, any repetition
        b.Side = 4;
        b.Colours = 6;
        b.RepeatLimit = 4;
        b.AttemptCount = 5;
        bool every = false;
        const auto start = std::chrono::steady_clock::now();
        const Tally t = Run(b, "knuth", o, every);
        Print(b, 0, "knuth", t, Run(b, "best", o, every), every,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), false);
        // All 1296 codes (6 to the power of 4) must have been played, so a run with --codes does
        // not pass.
        const bool ok = every && t.Games == 1296 && t.Total == 5801 && t.Largest == 5;
        std::printf("Knuth's figures (5801 attempts over 1296 codes, at most 5): %s\n", ok ? "reproduced" : "NOT REPRODUCED");
        return ok ? 0 : 1;
    }
    std::vector<int32_t> limits = o.Limits;
    // A mode runs through the limits 1 to 4, while a board given by hand runs once, with the limit
    // set to its side when it was parsed.
    if (limits.empty()) limits = o.Mode ? std::vector<int32_t>{1, 2, 3, 4} : std::vector<int32_t>{o.Board.RepeatLimit};
    bool allWon = true;
    for (const int32_t limit : limits) {
        CoachBoard b = o.Mode ? BoardOfMode(o.Mode, limit) : o.Board;
        // BoardOfMode already gets the limit; a board from --board still needs it set here.
        b.RepeatLimit = static_cast<int8_t>(limit);
        // Four positions with two colours at limit 1 have no code, for example. Drawing random
        // codes for such a board would not come to an end, so the run stops before any player
        // starts.
        if (!IsPlayable(b)) {
            std::fprintf(stderr, "orbitex-selfplay: no code fits board %s at limit %d\n", BoardName(b).c_str(), limit);
            return 2;
        }
        bool every = false;
        // The optimum is worked out once per limit and shared by the rows of all players.
        Tally optimum = Run(b, "best", o, every);
        // The search covers the complete set of codes, so it is of use only when the players face
        // that set too.
        if (optimum.Games == 0 && every) optimum = Searched(b);
        for (const std::string& player : o.Players) {
            const auto start = std::chrono::steady_clock::now();
            // Codes and seed are the same as for the optimum, so the rows can be compared.
            const Tally t = Run(b, player, o, every);
            Print(b, o.Mode, player, t, optimum, every,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  o.Timing && player == "coach");
            // Tested after Print, so the games finished before the refusal still show in the
            // table.
            if (t.Refused) {
                std::fprintf(stderr,
                             "orbitex-selfplay: the %s player's attempt after this position is not one the game "
                             "takes; the run ends here:\n%s",
                             player.c_str(), t.Position.c_str());
                return 1;
            }
            // ZeroCounts can grow only with --timing, because the coach gives no count otherwise.
            // One bad limit is enough to make the exit status 1, but the remaining limits are
            // still played.
            if (player == "coach") allWon = allWon && t.Largest <= b.AttemptCount && t.ZeroCounts == 0;
        }
    }
    return allWon ? 0 : 1;
}
