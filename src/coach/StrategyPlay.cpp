// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/StrategyPlay.h"

#include <algorithm>

#include "coach/CodeSpace.h"

namespace orbitex {

bool ServesBoard(const CoachBoard& kept, const CoachBoard& b) {
    // Clamping the limit to the side makes boards with the same codes compare equal: with side 4,
    // limits 4 and 9 both count as 4. The attempt count has no such slack and must match exactly.
    const auto limit = [](const CoachBoard& x) { return std::min<int32_t>(x.RepeatLimit, x.Side); };
    return kept.Side == b.Side && kept.Is3D == b.Is3D && kept.Colours == b.Colours &&
           kept.AttemptCount == b.AttemptCount && limit(kept) == limit(b);
}

const StrategyData* StrategyFor(const CoachBoard& b) {
    const StrategyData* best = nullptr;
    // On equal totals the earlier table entry stays. The pointer leads into the table itself,
    // which lets FollowStrategy recognise this entry by its address.
    for (const StrategyData& s : KnownStrategies())
        if (ServesBoard(s.Board, b) && (best == nullptr || s.Total < best->Total)) best = &s;
    return best;
}

namespace {

// Walks down from node 0, one child per past attempt. `step` starts as kOff, so each early return
// of it unchanged means the history left the strategy.
StrategyStep Follow(const StrategyData* s, const CoachRequest& r) {
    StrategyStep step;
    if (s == nullptr || s->Nodes.empty()) return step;
    const CoachBoard& b = r.Board;
    const int32_t cells = CellsOf(b);
    const RatingClasses classes(b);
    Symmetry symmetry(b);
    // The history in the strategy's terms is `change` applied to it.
    CodeChange change = CodeChange::Identity();
    uint32_t node = 0;
    for (const CoachAttempt& a : r.History()) {
        if (node == 0xFFFFFFFF) {
            step.Is = StrategyStep::kFirstCode;
            return step;
        }
        const StrategyNodeData& n = s->Nodes[node];
        const CoachCode want = CodeOfNumber(b, n.Attempt);
        const CoachCode made = change.Apply(a.Cells, cells);
        if (made != want) {
            CodeChange more;
            // The attempt is carried through the changes found so far before it is matched, so
            // `more` is applied after `change`, not instead of it.
            if (!symmetry.Mapping(made, want, more)) return step;
            change = more.After(change, cells);
        }
        // Narrowed by the strategy's own attempt rather than the player's, since the nodes below
        // are in the strategy's terms.
        symmetry = symmetry.After(want);
        const int32_t c = classes.ClassOf(a.Rating);
        if (c == 0xFF || c == classes.Win()) return step;
        bool found = false;
        for (uint32_t k = 0; k < n.Children && !found; ++k) {
            const StrategyChildData& child = s->Children[n.FirstChild + k];
            if (child.RatingClass != c) continue;
            node = child.Node;
            found = true;
        }
        if (!found) return step;  // a rating no code gives after these attempts
    }
    if (node == 0xFFFFFFFF) {
        step.Is = StrategyStep::kFirstCode;
        return step;
    }
    step.Is = StrategyStep::kAttempt;
    // `change` leads from the history to the strategy, so its inverse turns the node's attempt
    // back into the player's colours and cells.
    step.Attempt = change.Inverse(cells).Apply(CodeOfNumber(b, s->Nodes[node].Attempt), cells);
    return step;
}

}  // namespace

StrategyStep FollowStrategy(const CoachRequest& r) {
    const StrategyData* best = StrategyFor(r.Board);
    StrategyStep step = Follow(best, r);
    // Before a first rating there is no other opening to follow, so the answer for the best
    // strategy stands.
    if (step.Is != StrategyStep::kOff || r.Rated == 0) return step;
    for (const StrategyData& s : KnownStrategies()) {
        if (&s == best || !ServesBoard(s.Board, r.Board)) continue;
        step = Follow(&s, r);
        if (step.Is != StrategyStep::kOff) return step;
    }
    return step;
}

}  // namespace orbitex
