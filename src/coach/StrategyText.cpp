// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/StrategyText.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

namespace orbitex {

namespace {

// Splits a set by the rating each code would give `attempt`, indexed by rating class, with empty
// vectors for ratings that do not occur. Codes keep their order within a part. Replaying, writing
// and reading all split sets here, which is why the text need not list any set's codes.
std::vector<std::vector<uint32_t>> PartsOf(const CodeSpace& space, const RatingClasses& classes,
                                           const std::vector<uint32_t>& set, uint32_t attempt) {
    const CoachBoard& b = space.Board();
    const RatingKey key = KeyOf(b, space.CodeAt(attempt));
    std::vector<std::vector<uint32_t>> parts(static_cast<size_t>(classes.Count()));
    for (const uint32_t c : set) parts[classes.ClassOf(Rate(key, KeyOf(b, space.CodeAt(c))))].push_back(c);
    return parts;
}

// Adds up the attempts that every code of `set` takes from `node` on. `depth` is the number of
// attempts already made, so a code hit by the node's own attempt counts depth + 1.
void ReplaySet(const CodeSpace& space, const RatingClasses& classes, const Strategy& s, uint32_t node,
               const std::vector<uint32_t>& set, int32_t depth, StrategyFigures& f) {
    const auto note = [&f](uint64_t codes, int32_t attempts) {
        f.Codes += codes;
        f.Total += codes * static_cast<uint64_t>(attempts);
        f.Largest = std::max(f.Largest, attempts);
    };
    if (set.empty()) return;
    if (node == Strategy::kLeaf) {
        // A leaf tries its codes in turn. Two codes at depth 2 take 3 and 4 attempts and add 7 to
        // the total; a single code adds 3.
        note(1, depth + 1);
        if (set.size() == 2) note(1, depth + 2);
        return;
    }
    const Strategy::Node& n = s.Nodes[node];
    const auto parts = PartsOf(space, classes, set, n.Attempt);
    for (int32_t c = 0; c < classes.Count(); ++c) {
        const auto& part = parts[static_cast<size_t>(c)];
        if (part.empty()) continue;
        // Only the attempt itself falls in the winning class, and only if it belongs to the set.
        // Otherwise this part is empty and the attempt counts for no code.
        if (c == classes.Win()) {
            note(1, depth + 1);
            continue;
        }
        // A rating without a child entry is played as a leaf, which is enough for one or two
        // codes.
        uint32_t child = Strategy::kLeaf;
        for (uint32_t k = 0; k < n.Children; ++k)
            if (s.Children[n.FirstChild + k].RatingClass == c) child = s.Children[n.FirstChild + k].Node;
        if (child == Strategy::kLeaf && part.size() > 2) {
            // Three forgotten codes add 3 to the codes and 3000 to the total, so the code count
            // stays right while the other figures show the gap.
            note(part.size(), 1000);  // a set the strategy forgot: it never ends
            continue;
        }
        ReplaySet(space, classes, s, child, part, depth + 1, f);
    }
}

// One character per colour: 9 gives '9', 10 gives 'a' and 15 gives 'f'. Reader::Node undoes this.
char Digit(int32_t v) { return static_cast<char>(v < 10 ? '0' + v : 'a' + v - 10); }

// The reader compares this text as a whole with the one it builds itself, so both directions must
// use this function. Gold 1 and silver 2 give "1.2" in 2D; a 3D board adds a third count.
std::string RatingText(const CoachBoard& b, const RatingCounts& r) {
    std::string t = std::to_string(r.Gold);
    t += '.';
    t += std::to_string(r.Silver);
    if (b.Is3D) {
        t += '.';
        t += std::to_string(r.Bronze);
    }
    return t;
}

std::string CodeText(const CoachBoard& b, const CoachCode& c) {
    std::string t;
    for (int32_t i = 0; i < CellsOf(b); ++i) t += Digit(c[static_cast<size_t>(i)]);
    return t;
}

// Writes a node before its subtrees, one line each, in the stored order of its children.
// Reader::Node visits ratings by ascending class, so the children must be stored in that order for
// the text to be read back.
void WriteNode(const CodeSpace& space, const RatingClasses& classes, const Strategy& s, uint32_t node,
               const std::vector<uint32_t>& set, int32_t depth, const std::string& rating, std::string& out) {
    const Strategy::Node& n = s.Nodes[node];
    out += std::to_string(depth) + " " + rating + " " + CodeText(space.Board(), space.CodeAt(n.Attempt)) + "\n";
    const auto parts = PartsOf(space, classes, set, n.Attempt);
    for (uint32_t k = 0; k < n.Children; ++k) {
        const Strategy::Child& c = s.Children[n.FirstChild + k];
        // Leaves get no line; the reader knows them by the size of their part.
        if (c.Node == Strategy::kLeaf) continue;
        WriteNode(space, classes, s, c.Node, parts[c.RatingClass], depth + 1,
                  RatingText(space.Board(), classes.RatingOf(c.RatingClass)), out);
    }
}

// The text's lines, one at a time, with their numbers.
class Lines {
public:
    // Keeps only a view, so the text must outlive this object and the lines it hands out.
    explicit Lines(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line) {
        while (at_ < text_.size()) {
            const size_t end = std::min(text_.find('\n', at_), text_.size());
            line = text_.substr(at_, end - at_);
            at_ = end + 1;
            // Skipped comment and blank lines count too, so the numbers in error messages match
            // the text as an editor shows it.
            ++number_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!line.empty() && line[0] != '#') return true;
        }
        return false;
    }
    bool Peek(std::string_view& line) {
        const size_t at = at_;
        const int32_t number = number_;
        const bool got = Next(line);
        at_ = at;
        number_ = number;
        return got;
    }
    int32_t Number() const { return number_; }

private:
    std::string_view text_;
    size_t at_ = 0;
    int32_t number_ = 0;
};

// Splits at spaces only; runs of them, and spaces at either end, give no empty words. The words
// are views into the line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> w;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        const size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) w.push_back(line.substr(at, end - at));
        at = end;
    }
    return w;
}

// The whole word must be a number: "12x" and an empty word fail. A minus sign is accepted, so
// callers check the range themselves.
bool Number(std::string_view w, int64_t& v) {
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    return r.ec == std::errc{} && r.ptr == w.data() + w.size();
}

// Reads top down and stops at the first error: each step returns false after Fail has set the
// message, and the callers pass that on. The result is filled in place as reading goes on.
class Reader {
public:
    Reader(std::string_view text, ReadStrategyResult& r) : lines_(text), r_(r) {}

    bool Fail(const std::string& why) {
        r_.Error = "line " + std::to_string(lines_.Number()) + ": " + why;
        return false;
    }

    // Must succeed before Node runs, because it builds the code space and rating classes that Node
    // splits sets with.
    bool Header() {
        std::string_view line;
        if (!lines_.Next(line)) return Fail("no board line");
        auto w = Words(line);
        int64_t side = 0, colours = 0, limit = 0, attempts = 0;
        if (w.size() != 8 || w[0] != "board" || (w[1] != "2d" && w[1] != "3d") || !Number(w[2], side) ||
            !Number(w[3], colours) || w[4] != "limit" || !Number(w[5], limit) || w[6] != "attempts" ||
            !Number(w[7], attempts))
            return Fail("not a board line: board 2d|3d SIDE COLOURS limit L attempts A");
        CoachBoard& b = r_.Board;
        // Checked while the values are still 64 bits wide, since the narrowing casts below would
        // otherwise turn a large number into a plausible one. With 14 colours the highest colour
        // value is 15, the last that one character from '0' to 'f' can hold.
        if (side < 1 || side > 16 || colours < 1 || colours > 14 || limit < 1 || limit > 16 || attempts < 1 ||
            attempts > kCoachAttempts)
            return Fail("board out of range");
        b.Is3D = w[1] == "3d";
        b.Side = static_cast<int8_t>(side);
        b.Colours = static_cast<int8_t>(colours);
        b.RepeatLimit = static_cast<int8_t>(limit);
        b.AttemptCount = static_cast<int16_t>(attempts);
        if (!IsSmallBoard(b)) return Fail("a board too large for a strategy");
        if (!lines_.Next(line)) return Fail("no figures line");
        w = Words(line);
        int64_t codes = 0, total = 0, largest = 0;
        if (w.size() != 6 || w[0] != "codes" || !Number(w[1], codes) || w[2] != "total" || !Number(w[3], total) ||
            w[4] != "largest" || !Number(w[5], largest) || codes < 0 || total < 0 || largest < 0)
            return Fail("not a figures line: codes N total T largest L");
        r_.Figures = {static_cast<uint64_t>(codes), static_cast<uint64_t>(total), static_cast<int32_t>(largest)};
        space_ = std::make_unique<CodeSpace>(b);
        classes_ = std::make_unique<RatingClasses>(b);
        return true;
    }

    // The node for `set` at `depth`, reached by `rating`.
    bool Node(const std::vector<uint32_t>& set, int32_t depth, const std::string& rating, uint32_t& index) {
        std::string_view line;
        if (!lines_.Next(line)) return Fail("the text ends before the set after rating " + rating);
        const auto w = Words(line);
        int64_t d = 0;
        if (w.size() != 3 || !Number(w[0], d)) return Fail("not a node line: DEPTH RATING ATTEMPT");
        // Depth and rating follow from the sets already split, so the line only confirms them; a
        // missing or misplaced line shows up here.
        if (d != depth || w[1] != rating)
            return Fail("expected the set at depth " + std::to_string(depth) + " after rating " + rating);
        const CoachBoard& b = space_->Board();
        if (w[2].size() != static_cast<size_t>(CellsOf(b))) return Fail("an attempt of the wrong length");
        CoachCode code{};
        for (size_t i = 0; i < w[2].size(); ++i) {
            const char ch = w[2][i];
            const int32_t v = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            // Colours are numbered from 2, so a board with 6 colours accepts '2' to '7'.
            if (v < 2 || v > b.Colours + 1) return Fail("a colour the board does not have");
            code[i] = static_cast<int16_t>(v);
        }
        // The recursion below adds nodes and may move the vector's storage, so the node is reached
        // by index each time, never by a kept reference.
        index = static_cast<uint32_t>(r_.Tree.Nodes.size());
        r_.Tree.Nodes.push_back({space_->IndexOf(code), 0, 0});
        const auto parts = PartsOf(*space_, *classes_, set, r_.Tree.Nodes[index].Attempt);
        int32_t nonEmpty = 0;
        for (const auto& p : parts) nonEmpty += p.empty() ? 0 : 1;
        // If all codes give the same rating and it is not a win, the part equals the whole set,
        // and the attempt has brought the search no further.
        if (nonEmpty == 1 && parts[static_cast<size_t>(classes_->Win())].empty())
            return Fail("an attempt that tells nothing about its set");
        // Gathered here first because the recursion appends the descendants' children to the tree.
        // Adding them in one go afterwards keeps this node's children side by side, as FirstChild
        // and a count require.
        std::vector<Strategy::Child> children;
        for (int32_t c = 0; c < classes_->Count(); ++c) {
            const auto& part = parts[static_cast<size_t>(c)];
            if (part.empty() || c == classes_->Win()) continue;
            uint32_t child = Strategy::kLeaf;
            if (part.size() > 2 && !Node(part, depth + 1, RatingText(b, classes_->RatingOf(c)), child)) return false;
            children.push_back({static_cast<uint8_t>(c), child});
        }
        r_.Tree.Nodes[index].FirstChild = static_cast<uint32_t>(r_.Tree.Children.size());
        r_.Tree.Nodes[index].Children = static_cast<uint32_t>(children.size());
        r_.Tree.Children.insert(r_.Tree.Children.end(), children.begin(), children.end());
        return true;
    }

    // A board of one or two codes has no node lines, and its tree stays empty. For larger boards
    // the finished tree is replayed, so the stated figures are checked against actual play.
    bool All() {
        if (!Header()) return false;
        const std::vector<uint32_t>& secrets = space_->Secrets();
        if (secrets.size() > 2) {
            uint32_t root = 0;
            if (!Node(secrets, 0, "-", root)) return false;
        }
        std::string_view line;
        if (lines_.Next(line)) return Fail("more lines than the strategy's sets");
        StrategyFigures f;
        if (secrets.size() > 2) {
            f = Replay(*space_, *classes_, r_.Tree);
        } else {
            // Replay gives zeros for an empty tree, so the figures are set directly: two codes
            // take 1 and 2 attempts, 3 in total and at most 2.
            f.Codes = secrets.size();
            f.Total = secrets.size() == 2 ? 3 : secrets.size();
            f.Largest = static_cast<int32_t>(secrets.size());
        }
        if (f.Codes != r_.Figures.Codes || f.Total != r_.Figures.Total || f.Largest != r_.Figures.Largest)
            return Fail("the strategy plays " + std::to_string(f.Codes) + " codes in " + std::to_string(f.Total) +
                        " attempts, at most " + std::to_string(f.Largest) + ", not as its figures say");
        // Even correct figures are refused here if some code would take more attempts than the
        // board allows.
        if (f.Largest > r_.Board.AttemptCount) return Fail("the strategy needs more attempts than the board has");
        return true;
    }

private:
    Lines lines_;
    ReadStrategyResult& r_;
    std::unique_ptr<CodeSpace> space_;
    std::unique_ptr<RatingClasses> classes_;
};

}  // namespace

// Plays all of the space's secrets from node 0 with no attempts made. A tree without nodes gives
// all zeros.
StrategyFigures Replay(const CodeSpace& space, const RatingClasses& classes, const Strategy& s) {
    StrategyFigures f;
    if (s.Nodes.empty()) return f;
    ReplaySet(space, classes, s, 0, space.Secrets(), 0, f);
    return f;
}

// Leaves out the leading word "board", which WriteStrategy adds. Side 4 with 6 colours in 2D
// begins "2d 4 6 limit".
std::string BoardLine(const CoachBoard& b) {
    return std::string(b.Is3D ? "3d " : "2d ") + std::to_string(b.Side) + " " + std::to_string(b.Colours) + " limit " +
           std::to_string(b.RepeatLimit) + " attempts " + std::to_string(b.AttemptCount);
}

std::string WriteStrategy(const CodeSpace& space, const RatingClasses& classes, const Strategy& s,
                          std::string_view comments) {
    std::string out;
    size_t at = 0;
    // Each line of the comments gets its own '#', so the reader skips them all; a final line break
    // adds no extra line.
    while (at < comments.size()) {
        const size_t end = std::min(comments.find('\n', at), comments.size());
        out += "# ";
        out += comments.substr(at, end - at);
        out += "\n";
        at = end + 1;
    }
    // The figures come from a replay of this very tree, so they agree with the node lines that
    // follow.
    const StrategyFigures f = Replay(space, classes, s);
    out += "board " + BoardLine(space.Board()) + "\n";
    out += "codes " + std::to_string(f.Codes) + " total " + std::to_string(f.Total) + " largest " +
           std::to_string(f.Largest) + "\n";
    if (!s.Nodes.empty()) WriteNode(space, classes, s, 0, space.Secrets(), 0, "-", out);
    return out;
}

// On failure Ok is false and Error names the line, but Board, Figures and Tree may already be
// partly filled, so they count only when Ok is true.
ReadStrategyResult ReadStrategy(std::string_view text) {
    ReadStrategyResult r;
    Reader reader(text, r);
    r.Ok = reader.All();
    return r;
}

}  // namespace orbitex
