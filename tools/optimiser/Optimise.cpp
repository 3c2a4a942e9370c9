// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex-optimise: the best strategy of a small board, proven by exhaustive
// search, written as text for the coach (src/coach/strategies/).
//
// The first attempt is chosen here: each one the board's symmetries leave is
// tried, and the parts it splits the codes into are searched on as many
// threads as asked, each part by a search of its own, the largest parts
// first. A part is searched with the bound that the best total found so far
// leaves it (at the start, one more than a quick strategy's total), so a
// first attempt is dropped as soon as its parts cannot beat the best.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "coach/CodeSpace.h"
#include "coach/Optimum.h"
#include "coach/StrategyText.h"

namespace orbitex {
namespace {

// Adds up the processor time of every thread in the process, so four threads busy for ten seconds
// count as about forty. The progress lines and the final figures use it next to the clock time.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Filled by Parse and read-only for the rest of the run. The Entries default of 1 << 22 is the
// 4194304 that the usage text states, so the two have to change together.
struct Options {
    CoachBoard Board;
    bool HaveBoard = false;
    std::string Name;  // the board as the options give it
    int32_t Threads = 1;
    uint32_t Bound = 0;  // 0: from the quick strategy
    std::string Out;
    std::string First;  // the first attempt, one hexadecimal digit a cell; empty: the best
    bool ListFirsts = false;
    size_t Entries = size_t{1} << 22;
};

void Usage() {
    std::puts(
        "usage: orbitex-optimise (--mode M --limit L | --board "
        "SIDE,COLOURS[,3d][,LIMIT]) [--threads N]\n"
        "                        [--bound B] [--entries N] [--first CODE] [--out FILE]\n"
        "Finds the strategy with the least total number of attempts over every "
        "code of\n"
        "the board, any attempt allowed, within the board's attempts, and writes "
        "it as\n"
        "text (to standard output, or FILE). Progress goes to standard error.\n"
        "  --mode M --limit L  the board of game mode M at repetition limit L\n"
        "  --board ...         any small board (no limit unless LIMIT, 32 "
        "attempts)\n"
        "  --threads N         searches at once (default 1)\n"
        "  --bound B           look only for totals below B (default: one more "
        "than a\n"
        "                      quick strategy's total); none found: exit status "
        "1\n"
        "  --entries N         sets each search keeps for looking up (default "
        "4194304)");
}

// Returns false for an unknown option, a missing value or a board that IsSmallBoard refuses; main
// then prints the usage and exits with status 2.
bool Parse(int argc, char** argv, Options& o) {
    int32_t mode = 0, limit = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--firsts") {
            o.ListFirsts = true;
            continue;
        }
        // Every option below takes a value, so --firsts has to be handled before this point or it
        // would swallow the next argument.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (v == nullptr) return false;
        ++i;
        if (a == "--mode") {
            mode = std::atoi(v);
        } else if (a == "--limit") {
            limit = std::atoi(v);
        } else if (a == "--board") {
            int side = 0, colours = 0, l = 0;
            char kind[8] = "";
            // The third field is read as text because it may be either 3d or a limit. "4,6,3d,2"
            // fills all four fields, while "4,6,2" stops at three with the limit held in kind. The
            // width of 7 leaves room for the terminating zero in kind[8].
            const int got = std::sscanf(v, "%d,%d,%7[^,],%d", &side, &colours, kind, &l);
            if (got < 2) return false;
            o.Board = CoachBoard{};
            o.Board.Side = static_cast<int8_t>(side);
            o.Board.Colours = static_cast<int8_t>(colours);
            o.Board.Is3D = std::strcmp(kind, "3d") == 0;
            // With three fields and no 3d, the third one is the limit: "4,6,2" gives 2. Without a
            // limit l stays 0, and the next line takes the side length instead, so "4,6" gets 4.
            if (got == 3 && !o.Board.Is3D) l = std::atoi(kind);
            o.Board.RepeatLimit = static_cast<int8_t>(l > 0 ? l : side);
            o.Board.AttemptCount = kCoachAttempts;
            o.HaveBoard = true;
            o.Name = std::string("--board ") + v;
        } else if (a == "--threads") {
            o.Threads = std::max(1, std::atoi(v));
        } else if (a == "--bound") {
            o.Bound = static_cast<uint32_t>(std::atol(v));
        } else if (a == "--entries") {
            o.Entries = static_cast<size_t>(std::atoll(v));
        } else if (a == "--out") {
            o.Out = v;
        } else if (a == "--first") {
            o.First = v;

        } else {
            return false;
        }
    }
    // Handled after the loop because --mode and --limit may come in either order. A mode other
    // than 0 replaces a board given with --board.
    if (mode != 0) {
        if (mode < 1 || mode > 8 || limit < 1 || limit > 4) return false;
        o.Board = BoardOfMode(mode, limit);
        o.HaveBoard = true;
        o.Name = "--mode " + std::to_string(mode) + " --limit " + std::to_string(limit);
    }
    return o.HaveBoard && IsSmallBoard(o.Board);
}

// A quick strategy for the bound: the attempt with the most parts, then one
// that can win, then the smallest parts, over every attempt.
class Quick {
public:
    Quick(const CodeSpace& space, const RatingClasses& classes) : space_(space), classes_(classes) {
        for (uint32_t a = 0; a < space.Size(); ++a) keys_.push_back(KeyOf(space.Board(), space.CodeAt(a)));
    }
    // Returns the attempts summed over the codes of set, counted from this point on, and raises
    // largest to the deepest attempt reached; depth is the number of attempts already made. The
    // set must not be empty. Three codes, one won now and the other two told apart, give 3 + 1 + 1
    // = 5.
    uint64_t Total(const std::vector<uint32_t>& set, int32_t depth, int32_t& largest) {
        if (set.size() == 1) {
            largest = std::max(largest, depth + 1);
            return 1;
        }
        uint32_t best = 0;
        int32_t bestParts = -1;
        bool bestWins = false;
        uint64_t bestSquares = ~0ull;
        std::vector<uint32_t> sizes(static_cast<size_t>(classes_.Count()));
        // Codes and attempts share one index space, so the codes of the set are tried here too.
        // With two or more codes left, trying one of them separates it from the rest, so the best
        // split has at least two parts and the recursion ends.
        for (uint32_t a = 0; a < space_.Size(); ++a) {
            std::fill(sizes.begin(), sizes.end(), 0);
            for (const uint32_t c : set) ++sizes[classes_.ClassOf(Rate(keys_[a], keys_[c]))];
            int32_t parts = 0;
            uint64_t squares = 0;
            for (const uint32_t s : sizes) {
                parts += s > 0 ? 1 : 0;
                // A smaller sum of squares means a more even split: parts of 3 and 3 give 18,
                // parts of 5 and 1 give 26, so the first is preferred.
                squares += static_cast<uint64_t>(s) * s;
            }
            const bool wins = sizes[static_cast<size_t>(classes_.Win())] > 0;
            // The three criteria apply strictly in order, each deciding only when those before it
            // are equal. On a full tie the earlier attempt stays, which makes the result
            // repeatable.
            if (parts > bestParts ||
                (parts == bestParts && (wins > bestWins || (wins == bestWins && squares < bestSquares)))) {
                best = a;
                bestParts = parts;
                bestWins = wins;
                bestSquares = squares;
            }
        }
        std::vector<std::vector<uint32_t>> parts(static_cast<size_t>(classes_.Count()));
        for (const uint32_t c : set) parts[classes_.ClassOf(Rate(keys_[best], keys_[c]))].push_back(c);
        // This attempt costs one for each code in the set, including the one it may win. The
        // recursive calls add just what comes afterwards.
        uint64_t total = set.size();
        for (int32_t c = 0; c < classes_.Count(); ++c) {
            // A code won here needs nothing beyond the one already counted in set.size(), so it
            // affects only the depth.
            if (c == classes_.Win()) {
                if (!parts[static_cast<size_t>(c)].empty()) largest = std::max(largest, depth + 1);
                continue;
            }
            if (!parts[static_cast<size_t>(c)].empty())
                total += Total(parts[static_cast<size_t>(c)], depth + 1, largest);
        }
        return total;
    }

private:
    const CodeSpace& space_;
    const RatingClasses& classes_;
    std::vector<RatingKey> keys_;
};

// The codes that give one rating class after a given first attempt. Root, Codes and Floor are set
// before the threads start; Value, Exact, Done and Tree are written once under the lock, when the
// part's search ends.
struct Part {
    size_t Root;  // index of the first attempt
    std::vector<uint32_t> Codes;
    uint32_t Floor = 0;
    uint32_t Value = 0;  // once searched: exact, or at least this
    bool Exact = false;
    bool Done = false;
    Strategy Tree;
};

// One candidate first attempt. Parts leaves out the winning class, which needs no search. Dropped
// is never reset, since the best total can only fall while the threads run.
struct Root {
    uint32_t Attempt = 0;
    std::vector<size_t> Parts;  // into the part list
    uint64_t Floor = 0;
    bool Dropped = false;
};

}  // namespace
}  // namespace orbitex

int main(int argc, char** argv) {
    using namespace orbitex;
    Options o;
    if (!Parse(argc, argv, o)) {
        Usage();
        return 2;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    const CoachBoard& b = o.Board;
    const CodeSpace space(b);
    const RatingClasses classes(b);
    const auto& secrets = space.Secrets();
    const uint64_t n = secrets.size();
    std::fprintf(stderr, "%s: %llu codes, %u attempts\n", o.Name.c_str(), static_cast<unsigned long long>(n),
                 space.Size());

    // The first attempts the symmetries leave, and their parts.
    const Symmetry top(b);
    // Lists the candidates in the form --first accepts, one hexadecimal digit a cell, and ends
    // without searching.
    if (o.ListFirsts) {
        for (uint32_t a = 0; a < space.Size(); ++a) {
            const CoachCode code = space.CodeAt(a);
            if (!top.IsCanonical(code)) continue;
            for (int32_t i = 0; i < CellsOf(b); ++i) std::putchar("0123456789abcdef"[code[static_cast<size_t>(i)]]);
            std::putchar('\n');
        }
        return 0;
    }
    const bool have_first = !o.First.empty();
    CoachCode first{};
    if (have_first) {
        if (o.First.size() != static_cast<size_t>(CellsOf(b))) {
            std::fprintf(stderr, "--first %s: not an attempt of this board\n", o.First.c_str());
            return 2;
        }
        for (size_t i = 0; i < o.First.size(); ++i) {
            const char c = o.First[i];
            // A character that is no lower-case hexadecimal digit becomes 0, which the range check
            // below refuses. Cell values start at 2, so a board of 6 colours takes the digits 2 to
            // 7.
            first[i] = static_cast<int16_t>(c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 0);
            if (first[i] < 2 || first[i] > b.Colours + 1) {
                std::fprintf(stderr, "--first %s: not an attempt of this board\n", o.First.c_str());
                return 2;
            }
        }
        // The loop over first attempts keeps canonical ones alone, so the given code has to be
        // brought to that form or it would match none of them.
        first = top.Canonical(first);
    }
    uint32_t bound = o.Bound;
    if (bound == 0 && !o.First.empty()) bound = kNoStrategy;  // the quick strategy opens otherwise
    if (bound == 0) {
        Quick quick(space, classes);
        int32_t largest = 0;
        const uint64_t total = quick.Total(secrets, 0, largest);
        std::fprintf(stderr, "quick strategy: total %llu, largest %d\n", static_cast<unsigned long long>(total),
                     largest);
        // Totals must be strictly below the bound, so one is added to let a strategy as good as
        // the quick one still be found: a quick total of 20 gives 21.
        bound = static_cast<uint32_t>(total + 1);
    }

    std::vector<Root> roots;
    std::vector<Part> parts;
    for (uint32_t a = 0; a < space.Size(); ++a) {
        const CoachCode code = space.CodeAt(a);
        // Attempts that a symmetry of the board maps onto each other lead to equal totals, so one
        // of each such group is enough.
        if (!top.IsCanonical(code) || (have_first && !(code == first))) continue;
        const RatingKey key = KeyOf(b, code);
        std::vector<std::vector<uint32_t>> split(static_cast<size_t>(classes.Count()));
        for (const uint32_t c : secrets) split[classes.ClassOf(Rate(key, KeyOf(b, space.CodeAt(c))))].push_back(c);
        Root r;
        r.Attempt = a;
        r.Floor = n;
        for (int32_t c = 0; c < classes.Count(); ++c) {
            auto& s = split[static_cast<size_t>(c)];
            // The code that the first attempt wins is already paid for by its share of n, and an
            // empty class adds nothing.
            if (s.empty() || c == classes.Win()) continue;
            Part p;
            p.Root = roots.size();
            // The least total a part can have: one code is won by the next attempt and each other
            // needs at least two, so 1 + 2 * (size - 1). Five codes need at least 9.
            p.Floor = s.size() == 1 ? 1 : s.size() == 2 ? 3 : static_cast<uint32_t>(2 * s.size() - 1);
            p.Codes = std::move(s);
            r.Parts.push_back(parts.size());
            parts.push_back(std::move(p));
        }
        roots.push_back(r);
    }
    std::fprintf(stderr, "%zu first attempts, %zu parts; looking for a total below %u\n", roots.size(), parts.size(),
                 bound);

    // The parts by size, largest first: they take longest.
    std::vector<size_t> order(parts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted, not the parts themselves, because each Root refers to its parts by
    // position. The stable sort keeps parts of equal size in the order of their first attempts.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return parts[x].Codes.size() > parts[y].Codes.size(); });
    std::mutex lock;
    size_t next = 0;
    uint32_t best = bound;  // totals below it are looked for
    int64_t bestRoot = -1;
    // A lower limit for the total of a first attempt, leaving out the part `except`: n for the
    // attempt itself, then each part's found value or, until it is searched, its floor. It reads
    // what other threads write, so the caller must hold the lock.
    const auto rootFloor = [&](const Root& r, size_t except) {
        uint64_t f = n;
        for (const size_t p : r.Parts)
            if (p != except) f += parts[p].Done ? parts[p].Value : parts[p].Floor;
        return f;
    };
    // Each thread claims a part under the lock, searches it without the lock and takes the lock
    // again to record the result. The vectors do not grow once threads run, so references into
    // them stay valid, and next hands each part to one thread.
    const auto work = [&]() {
        for (;;) {
            size_t pi = 0;
            uint64_t room = 0;
            {
                const std::lock_guard<std::mutex> g(lock);
                for (;;) {
                    if (next >= order.size()) return;
                    pi = order[next++];
                    Root& r = roots[parts[pi].Root];
                    const uint64_t others = rootFloor(r, pi);
                    // Even at its floor this part would bring the total to best or above, so the
                    // first attempt is given up and its remaining parts are skipped as they come
                    // up.
                    if (r.Dropped || others + parts[pi].Floor >= best) {
                        r.Dropped = true;
                        continue;
                    }
                    // The part's own total has to stay below this. With best at 100 and 70 already
                    // taken by the rest, room is 30 and a total of 29 would still do. The check
                    // above guarantees that room exceeds the part's floor, so the subtraction
                    // cannot wrap.
                    room = best - others;
                    break;
                }
            }
            Part& p = parts[pi];
            const Root& r = roots[p.Root];
            // The first attempt has used one of the board's attempts, hence the minus one. The
            // table size follows the part, 512 entries a code, but at least 1024 and at most
            // Entries unless that is smaller: 100 codes get 51200.
            OptimalSearch search(space, classes, p.Codes, top.After(space.CodeAt(r.Attempt)), b.AttemptCount - 1,
                                 std::min(o.Entries, std::max<size_t>(1024, p.Codes.size() * 512)));
            const OptimalSearch::Result res =
                search.Solve(static_cast<uint32_t>(std::min<uint64_t>(room, kNoStrategy)), ~0ull);
            Strategy tree;
            // A tree is taken only from an exact result, and before the lock, so that other
            // threads need not wait for it.
            if (res.Exact) tree = search.Extract();
            const std::lock_guard<std::mutex> g(lock);
            p.Value = res.Total;
            p.Exact = res.Exact;
            p.Done = true;
            p.Tree = std::move(tree);
            Root& root = roots[p.Root];
            // Without an exact result the part cannot stay within its room. As best never rises, a
            // first attempt dropped here could not win later either.
            if (!res.Exact) root.Dropped = true;
            std::fprintf(stderr,
                         "  first attempt %u, part of %zu: %s %u (%llu sets, bound "
                         "%llu, %.0f s)\n",
                         root.Attempt, p.Codes.size(), res.Exact ? "=" : ">=", res.Total,
                         static_cast<unsigned long long>(res.Nodes), static_cast<unsigned long long>(room),
                         ProcessSeconds());
            bool all = !root.Dropped;
            for (const size_t q : root.Parts) all = all && parts[q].Done && parts[q].Exact;
            if (all) {
                // No part has the index parts.size(), so nothing is left out, and with every part
                // exact the sum is the true total. It is compared with best again because another
                // thread may have lowered it during the search.
                const uint64_t total = rootFloor(root, parts.size());
                if (total < best) {
                    best = static_cast<uint32_t>(total);
                    bestRoot = static_cast<int64_t>(p.Root);
                    std::fprintf(stderr, "first attempt %u: total %llu\n", root.Attempt,
                                 static_cast<unsigned long long>(total));
                }
            }
        }
    };
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < o.Threads; ++t) threads.emplace_back(work);
    // After the joins no thread touches the shared state, so the code below reads it without the
    // lock.
    for (auto& t : threads) t.join();
    const double cpu = ProcessSeconds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (bestRoot < 0) {
        std::fprintf(stderr, "no strategy below %u (%.0f s of processor time)\n", bound, cpu);
        return 1;
    }
    // The whole tree: the first attempt, then each part's own tree below it.
    const Root& root = roots[static_cast<size_t>(bestRoot)];
    Strategy s;
    s.Nodes.push_back({root.Attempt, 0, 0});
    std::vector<Strategy::Child> top_children;
    const RatingKey key = KeyOf(b, space.CodeAt(root.Attempt));
    for (const size_t pi : root.Parts) {
        const Part& p = parts[pi];
        // All codes of a part share one rating class, so the first one tells which. Empty classes
        // never became parts, so Codes[0] exists.
        const uint8_t c = classes.ClassOf(Rate(key, KeyOf(b, space.CodeAt(p.Codes[0]))));
        // One or two codes are written as a leaf, with no node of their own.
        if (p.Codes.size() <= 2) {
            top_children.push_back({c, Strategy::kLeaf});
            continue;
        }
        // Each part's tree counts its nodes and children from 0, so its references are shifted by
        // what is already stored. If the root and a first part of 4 nodes and 6 children are in
        // place, the next part's node 0 becomes node 5 and its child 0 becomes child 6.
        const auto offsetNodes = static_cast<uint32_t>(s.Nodes.size());
        const auto offsetChildren = static_cast<uint32_t>(s.Children.size());
        for (Strategy::Node node : p.Tree.Nodes) {
            node.FirstChild += offsetChildren;
            s.Nodes.push_back(node);
        }
        for (Strategy::Child child : p.Tree.Children) {
            // kLeaf is a marker and not an index; shifting it would turn a leaf into a reference
            // to some node.
            if (child.Node != Strategy::kLeaf) child.Node += offsetNodes;
            s.Children.push_back(child);
        }
        top_children.push_back({c, offsetNodes});
    }
    std::sort(top_children.begin(), top_children.end(),
              [](const Strategy::Child& x, const Strategy::Child& y) { return x.RatingClass < y.RatingClass; });
    // The root's children go in last, so that they lie side by side as FirstChild and Children
    // require. Their start is known only now and must be taken before the insert below.
    s.Nodes[0].FirstChild = static_cast<uint32_t>(s.Children.size());
    s.Nodes[0].Children = static_cast<uint32_t>(top_children.size());
    s.Children.insert(s.Children.end(), top_children.begin(), top_children.end());
    const StrategyFigures f = Replay(space, classes, s);
    std::fprintf(stderr,
                 "best: total %llu over %llu codes (%.4f), largest %d; %.0f s of "
                 "processor time, %.0f s on the clock\n",
                 static_cast<unsigned long long>(f.Total), static_cast<unsigned long long>(f.Codes),
                 static_cast<double>(f.Total) / static_cast<double>(f.Codes), f.Largest, cpu, wall);
    // The replay counts the attempts through the joined tree independently of the search. If the
    // two disagree, the run ends with status 3 before any strategy is written.
    if (f.Total != best) {
        std::fprintf(stderr, "the strategy's replay gives %llu, the search %u\n",
                     static_cast<unsigned long long>(f.Total), best);
        return 3;
    }
    const std::string comments =
        std::string(have_first ? "The strategy that opens with " + o.First +
                                     " and then takes the least total number of attempts over\n"
                                     "every code of the board,"
                               : "The strategy with the least total number of attempts over every code of the board,") +
        "\nproven by exhaustive search: orbitex-optimise " + o.Name + (have_first ? " --first " + o.First : "") +
        ".\n"
        "Checked at build time by replaying every code through it.";
    const std::string text = WriteStrategy(space, classes, s, comments);
    // Progress and figures go to standard error, so standard output carries the strategy text
    // alone and can be redirected to a file.
    if (o.Out.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        std::ofstream(o.Out) << text;
    }
    return 0;
}
