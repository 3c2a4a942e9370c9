// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/GameReview.h"

#include <algorithm>
#include <cmath>

namespace orbitex {

namespace {

// The seed of a row's sampling: the board and the attempts before it.
uint64_t SeedOf(const CoachRequest& r) {
    uint64_t h = 0x726576696577ull;
    const auto add = [&h](uint64_t v) { h = (h ^ v) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull; };
    add(static_cast<uint64_t>(r.Board.Side) | static_cast<uint64_t>(r.Board.Is3D) << 8 |
        static_cast<uint64_t>(r.Board.Colours) << 16 | static_cast<uint64_t>(r.Board.RepeatLimit) << 24);
    for (const CoachAttempt& a : r.History()) {
        for (const int16_t c : a.Cells) add(static_cast<uint64_t>(c));
        add(static_cast<uint64_t>(a.Rating.Gold) << 16 | static_cast<uint64_t>(a.Rating.Silver) << 8 |
            static_cast<uint64_t>(a.Rating.Bronze));
    }
    return h;
}

// What the parts one attempt makes say: the chance that two codes share a
// rating (the codes left on average, over the codes), and the parts' entropy.
struct PartFigures {
    double SumOfSquares = 0;
    double Entropy = 0;  // bits
};

PartFigures FiguresOfShares(const std::vector<double>& shares) {
    PartFigures f;
    for (const double share : shares) {
        if (share <= 0) continue;
        f.SumOfSquares += share * share;
        f.Entropy -= share * std::log2(share);
    }
    return f;
}

PartFigures FiguresOfParts(const std::vector<uint64_t>& parts, uint64_t codes) {
    PartFigures f;
    if (codes == 0) return f;
    const auto n = static_cast<double>(codes);
    double squares = 0;
    for (const uint64_t p : parts) {
        if (p == 0) continue;
        squares += static_cast<double>(p) * static_cast<double>(p);
        f.Entropy -= static_cast<double>(p) / n * std::log2(static_cast<double>(p) / n);
    }
    f.SumOfSquares = squares / (n * n);
    return f;
}

bool AllGold(const CoachBoard& b, const RatingCounts& r) { return r.Gold == CellsOf(b); }

}  // namespace

GameReview::GameReview(const CoachRequest& game, const ReviewLimits& limits) : game_(game), limits_(limits) {
    game_.Rated = std::clamp(game_.Rated, 0, kCoachAttempts);
}

CoachRequest GameReview::Prefix(int32_t attempts) const {
    CoachRequest r;
    r.Board = game_.Board;
    r.Rated = attempts;
    for (int32_t i = 0; i < attempts; ++i) r.Attempts[static_cast<size_t>(i)] = game_.Attempts[static_cast<size_t>(i)];
    return r;
}

bool GameReview::Step(const StopToken& stop) {
    if (done_ >= game_.Rated || !IsPlayable(game_.Board)) return false;
    const CoachBoard& b = game_.Board;
    const int32_t j = done_ + 1;
    if (!started_) {
        before_ = Analyse(Prefix(0), limits_.Coach, stop);
        if (before_.Stopped || stop.Stopped()) return false;
        started_ = true;
    }
    ReviewRow row;
    row.Before = j == 1 ? ReviewCount{CodesWithinLimit(b), true} : rows_[static_cast<size_t>(j - 1)].After;
    row.HasChoice = before_.HasSuggestion;
    row.Choice = before_.Suggestion;

    const CoachAttempt& attempt = game_.Attempts[static_cast<size_t>(j - 1)];
    const CoachRequest before = Prefix(j - 1);
    row.CouldNotBe = !FitsHistory(b, before.History(), attempt.Cells);

    // The codes possible before, split by the attempt and by the coach's choice.
    const CoachCode choice = row.HasChoice ? row.Choice : attempt.Cells;
    const ReviewSplit parts =
        SplitPossible(b, before.History(), {attempt.Cells, choice}, limits_.Split, SeedOf(before), stop);
    if (parts.Stopped) return false;

    // The coach on the position after: the count, and its choice for the next row.
    const bool won = AllGold(b, attempt.Rating);
    CoachAnswer after;
    if (!won || j < game_.Rated) {
        after = Analyse(Prefix(j), limits_.Coach, stop);
        if (after.Stopped || stop.Stopped()) return false;
    }

    const size_t rated = RatingSlot(attempt.Rating);
    if (parts.Listed) {
        row.Before = {parts.Codes, true};
        if (j > 1) {
            // The row before counted its After only as far as the coach got.
            ReviewRow& previous = rows_[static_cast<size_t>(j - 1)];
            previous.After = row.Before;
            if (previous.Before.Exact && previous.After.Value > 0)
                previous.Bits = {
                    std::log2(static_cast<double>(previous.Before.Value) / static_cast<double>(previous.After.Value)),
                    Sureness::Exact};
        }
        row.After = {parts.Parts[0][rated], true};
    } else if (won) {
        row.After = {1, true};  // all gold: the attempt was the code
    } else {
        row.After = {std::max<uint64_t>(after.Count, 1),
                     after.Exact && after.Count > 0};  // the code itself was possible
    }

    if (parts.Listed) {
        const PartFigures player = FiguresOfParts(parts.Parts[0], parts.Codes);
        const double codes = static_cast<double>(parts.Codes);
        row.PlayerLeft = {codes * player.SumOfSquares, Sureness::Exact};
        row.PlayerBits = {player.Entropy, Sureness::Exact};
        if (row.HasChoice) {
            const PartFigures coach = FiguresOfParts(parts.Parts[1], parts.Codes);
            row.CoachLeft = {codes * coach.SumOfSquares, Sureness::Exact};
            row.CoachBits = {coach.Entropy, Sureness::Exact};
        }
    } else if (parts.Estimated) {
        // The averages over the codes counted, or else over the estimate of them.
        const double codes = row.Before.Exact ? static_cast<double>(row.Before.Value)
                                              : std::max(parts.EstimatedCodes, static_cast<double>(row.Before.Value));
        const PartFigures player = FiguresOfShares(parts.Shares[0]);
        row.PlayerLeft = {codes * player.SumOfSquares, Sureness::About};
        row.PlayerBits = {player.Entropy, Sureness::About};
        if (row.HasChoice) {
            const PartFigures coach = FiguresOfShares(parts.Shares[1]);
            row.CoachLeft = {codes * coach.SumOfSquares, Sureness::About};
            row.CoachBits = {coach.Entropy, Sureness::About};
        }
        if (!(row.Before.Exact && row.After.Exact) && parts.Shares[0][rated] > 0)
            row.Bits = {-std::log2(parts.Shares[0][rated]), Sureness::About};
    }
    if (row.Before.Exact && row.After.Exact && row.After.Value > 0)
        row.Bits = {std::log2(static_cast<double>(row.Before.Value) / static_cast<double>(row.After.Value)),
                    Sureness::Exact};

    rows_[static_cast<size_t>(j)] = row;
    before_ = after;
    done_ = j;
    return true;
}

void ReviewAll(GameReview& review, const StopToken& stop) {
    while (review.Step(stop)) {
    }
}

ReviewSummary SummaryOf(std::span<const ReviewRow> rows) {
    ReviewSummary s;
    s.Rows = static_cast<int32_t>(rows.size());
    if (rows.empty()) return s;
    double coach = 0, player = 0;
    int32_t coachRows = 0, playerRows = 0;
    bool coachExact = true, playerExact = true;
    for (const ReviewRow& r : rows) {
        s.CouldNotBe += r.CouldNotBe ? 1 : 0;
        if (r.CoachBits.Kind != Sureness::Unknown) {
            coach += r.CoachBits.Value;
            ++coachRows;
            coachExact &= r.CoachBits.Kind == Sureness::Exact;
        }
        if (r.Bits.Kind != Sureness::Unknown) {
            player += r.Bits.Value;
            ++playerRows;
            playerExact &= r.Bits.Kind == Sureness::Exact;
        }
    }
    // From the first count and the last, the whole game's information is
    // known even where a row between is not; otherwise the rows known stand
    // for all of them, as an estimate unless every one is exact.
    const ReviewCount& first = rows.front().Before;
    const ReviewCount& last = rows.back().After;
    if (first.Exact && last.Exact && last.Value > 0) {
        s.PlayerBits = {std::log2(static_cast<double>(first.Value) / static_cast<double>(last.Value)) /
                            static_cast<double>(rows.size()),
                        Sureness::Exact};
    } else if (playerRows > 0) {
        s.PlayerBits = {player / playerRows, playerExact && playerRows == s.Rows ? Sureness::Exact : Sureness::About};
    }
    if (coachRows > 0)
        s.CoachBits = {coach / coachRows, coachExact && coachRows == s.Rows ? Sureness::Exact : Sureness::About};
    return s;
}

}  // namespace orbitex
