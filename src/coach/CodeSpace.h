// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every attempt of a small board by number, and what the board's symmetries
// do to them. An attempt may hold any colour in any cell, so the attempts are
// the numbers 0 .. Colours^cells - 1 written in base Colours, cell 0 the most
// significant digit; the secrets are those of them that keep the limit.
//
// Two changes leave every rating as it was when done to both the attempt and
// the code: renaming the colours, and moving the cells so that the rating's
// places stay places (2D: any order of the positions; 3D: any order of the
// columns, and any order of the heights within each column). The limit is
// kept by both, so the codes still possible after some attempts are mapped
// onto each other by every such change that leaves each attempt as it was.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "coach/CoachBoard.h"

namespace orbitex {

// Boards with at most this many attempts can be numbered (8^5 in mode 2).
constexpr uint64_t kMostSpace = 65536;

// True when the board's attempts can be numbered.
bool IsSmallBoard(const CoachBoard& b);

// Attempt number `index` of the board, and the number of an attempt.
CoachCode CodeOfNumber(const CoachBoard& b, uint32_t index);
uint32_t NumberOfCode(const CoachBoard& b, const CoachCode& code);

// A way of moving the cells: cell i goes to To[i].
using CellMove = std::array<uint8_t, kRatingCells>;

// Every move of the cells that keeps the rating's places: identity first.
std::vector<CellMove> CellMoves(const CoachBoard& b);

class CodeSpace {
public:
    explicit CodeSpace(const CoachBoard& b);  // b small (IsSmallBoard)

    const CoachBoard& Board() const { return board_; }
    uint32_t Size() const { return size_; }
    CoachCode CodeAt(uint32_t index) const;
    uint32_t IndexOf(const CoachCode& code) const;
    bool IsSecret(uint32_t index) const { return secret_[index]; }
    // The secrets in order.
    const std::vector<uint32_t>& Secrets() const { return secrets_; }

private:
    CoachBoard board_;
    int32_t cells_ = 0;
    uint32_t size_ = 0;
    std::vector<bool> secret_;
    std::vector<uint32_t> secrets_;
};

// The ratings a board can give, numbered densely: a small number for each
// rating that some attempt gets from some code.
class RatingClasses {
public:
    explicit RatingClasses(const CoachBoard& b);
    static constexpr int32_t kMost = 64;
    int32_t Count() const { return count_; }
    int32_t Win() const { return win_; }
    uint8_t ClassOf(const RatingCounts& r) const { return class_[Slot(r)]; }
    RatingCounts RatingOf(int32_t c) const { return rating_[static_cast<size_t>(c)]; }

private:
    static size_t Slot(const RatingCounts& r) {
        return static_cast<size_t>((r.Gold * (kRatingCells + 1) + r.Silver) * (kRatingCells + 1) + r.Bronze);
    }
    std::vector<uint8_t> class_;
    std::vector<RatingCounts> rating_;
    int32_t count_ = 0;
    int32_t win_ = 0;
};

// A change of cells and colours: cell i goes to Cells[i], colour x becomes
// Colours[x].
struct CodeChange {
    CellMove Cells{};
    std::array<int8_t, kRatingColours> Colours{};
    static CodeChange Identity();
    CoachCode Apply(const CoachCode& code, int32_t cells) const;
    CodeChange Inverse(int32_t cells) const;
    // This change after `first`.
    CodeChange After(const CodeChange& first, int32_t cells) const;
};

// The changes of cells and colours that leave every attempt of a history as
// it was. Each cell move that some renaming of the attempts' colours makes
// into such a change is kept with that renaming; the colours no attempt holds
// (the free ones) may be renamed among themselves at will on top.
class Symmetry {
public:
    // The whole group of the board: no attempt yet.
    explicit Symmetry(const CoachBoard& b);
    // What is left of it once `attempt` is made as well.
    Symmetry After(const CoachCode& attempt) const;

    bool IsFree(int32_t colour) const { return !used_[static_cast<size_t>(colour)]; }
    // Only the renaming of free colours is left.
    bool Trivial() const { return moves_.size() == 1; }
    size_t Moves() const { return moves_.size(); }

    // The smallest code (by number) that the changes make of `code`.
    CoachCode Canonical(const CoachCode& code) const;
    bool IsCanonical(const CoachCode& code) const { return Canonical(code) == code; }
    // A change that leaves the history as it was and makes `from` into
    // `to`; false when there is none.
    bool Mapping(const CoachCode& from, const CoachCode& to, CodeChange& out) const;

private:
    struct Move {
        CellMove Cells;
        std::array<int8_t, kRatingColours> Colours;  // used colour -> its new name
    };
    CoachCode Image(const Move& m, const CoachCode& code) const;
    CoachBoard board_;
    int32_t cells_ = 0;
    std::array<bool, kRatingColours> used_{};
    std::vector<Move> moves_;
};

}  // namespace orbitex
