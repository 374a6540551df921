/*
 * Fills and empties a heat map made of a matrix, ticks and labels. Each part can be set only while
 * it is empty, so a map must be cleared before it is filled again; a second fill throws
 * std::invalid_argument and keeps the old content.
 */
#include "heat_map.h"

#include <stdexcept>

namespace {

template <typename T>
void fill_once(std::vector<T>& target, const std::vector<T>& values, const char* refusal) {
    // Only the target is checked: filling it with an empty vector leaves it empty, so a later fill
    // still succeeds.
    if (!target.empty()) throw std::invalid_argument(refusal);
    target.insert(target.end(), values.begin(), values.end());
}

}  // namespace

// Copies the matrix, while the overload for temporaries moves it; both end in the shared_ptr
// overload, which does the check.
void HeatMap::set_big(const numeric::Matrix& big) { set_big(std::make_shared<const numeric::Matrix>(big)); }

void HeatMap::set_big(numeric::Matrix&& big) { set_big(std::make_shared<const numeric::Matrix>(std::move(big))); }

// Shares the caller's matrix without copying it.
void HeatMap::set_big(std::shared_ptr<const numeric::Matrix> big) {
    if (big_) throw std::invalid_argument("The heat map is not empty.");
    big_ = std::move(big);
}

void HeatMap::set_x_ticks(const std::vector<double>& ticks) { fill_once(x_ticks_, ticks, "The x ticks is not empty."); }
void HeatMap::set_y_ticks(const std::vector<double>& ticks) { fill_once(y_ticks_, ticks, "The y ticks is not empty."); }
void HeatMap::set_x_label(const std::vector<std::string>& labels) {
    fill_once(x_label_, labels, "The x label is not empty.");
}
void HeatMap::set_y_label(const std::vector<std::string>& labels) {
    fill_once(y_label_, labels, "The y label is not empty.");
}

// Ticks and labels are cleared together, so old ticks cannot meet new labels.
void HeatMap::clear_x_label() {
    x_ticks_.clear();
    x_label_.clear();
}

void HeatMap::clear_y_label() {
    y_ticks_.clear();
    y_label_.clear();
}

void HeatMap::clear() {
    // Gives up only this map's share; the matrix lives on while others hold it.
    big_.reset();
    clear_x_label();
    clear_y_label();
}
