#pragma once
// The three rows of gene glyphs under a figure: each placed gene keeps the base-pair interval that its
// glyph and its name take, so that later genes go to the first row where they overlap nothing.
#include <array>
#include <optional>
#include <string>
#include <vector>

struct GeneRowEntry {
    std::string name;
    double start;  // base pairs
    double reach;
};

class GeneRows {
  public:
    static constexpr int kRows = 3;

    // The first row (0, 1 or 2) free for [start, reach], or none when all three are busy.
    std::optional<int> free_row(double start, double reach) const;
    void place(int row, GeneRowEntry entry);
    const std::vector<GeneRowEntry>& row(int index) const { return rows_.at(index); }
    // Rows that hold at least one gene.
    int used_rows() const;
    void clear();

  private:
    std::array<std::vector<GeneRowEntry>, kRows> rows_;
};
