// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/StrategyPlay.h"

#include "coach/CodeSpace.h"

namespace orbitex {

const StrategyData* StrategyFor(const CoachBoard& b) {
    for (const StrategyData& s : KnownStrategies())
        if (s.Board == b) return &s;
    return nullptr;
}

StrategyStep FollowStrategy(const CoachRequest& r) {
    StrategyStep step;
    const StrategyData* s = StrategyFor(r.Board);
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
            if (!symmetry.Mapping(made, want, more)) return step;
            change = more.After(change, cells);
        }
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
    step.Attempt = change.Inverse(cells).Apply(CodeOfNumber(b, s->Nodes[node].Attempt), cells);
    return step;
}

}  // namespace orbitex
