#pragma once
// A contact matrix with its axis ticks and labels; every value is set once and cleared before reuse.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/numeric/matrix.h"

class HeatMap {
public:
    bool is_empty() const { return big_ == nullptr; }
    // A copy: changing it leaves the record untouched.
    std::optional<numeric::Matrix> get_big() const { return big_ ? std::optional(*big_) : std::nullopt; }
    // The stored matrix without copying, for drawing; empty records give nullptr.
    const numeric::Matrix* big() const { return big_.get(); }
    void set_big(const numeric::Matrix& big);
    void set_big(numeric::Matrix&& big);
    // Shares a matrix that is never changed, such as a cached whole-genome map, instead of copying it.
    void set_big(std::shared_ptr<const numeric::Matrix> big);

    std::vector<double>& get_x_ticks() { return x_ticks_; }
    std::vector<double>& get_y_ticks() { return y_ticks_; }
    std::vector<std::string>& get_x_label() { return x_label_; }
    std::vector<std::string>& get_y_label() { return y_label_; }
    const std::vector<double>& get_x_ticks() const { return x_ticks_; }
    const std::vector<double>& get_y_ticks() const { return y_ticks_; }
    const std::vector<std::string>& get_x_label() const { return x_label_; }
    const std::vector<std::string>& get_y_label() const { return y_label_; }

    void set_x_ticks(const std::vector<double>& ticks);
    void set_y_ticks(const std::vector<double>& ticks);
    void set_x_label(const std::vector<std::string>& labels);
    void set_y_label(const std::vector<std::string>& labels);

    void clear_x_label();
    void clear_y_label();
    void clear();

private:
    std::shared_ptr<const numeric::Matrix> big_;
    std::vector<double> x_ticks_;
    std::vector<double> y_ticks_;
    std::vector<std::string> x_label_;
    std::vector<std::string> y_label_;
};
