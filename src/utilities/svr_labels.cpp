/*
 * Builds tick positions and texts for the axes of a contact map from window ends and block sizes.
 * Both builders write a window as the label of one end, the chromosome name and the label of the
 * other end. reference_labels settles the case of one chromosome first, then the triangle of two,
 * and leaves the full map of two for last.
 */
#include "utilities/svr_labels.h"

#include "utilities/library/resolution.h"

std::string megabase_label(std::int64_t position, std::int64_t res) {
    const double times = library::get_times(res);
    return library::megabase_label(static_cast<double>(position) / 1000000.0 * times / times);
}

AxisLabels reference_labels(const std::string& chr1, const std::string& chr2, std::int64_t res,
                            const std::int64_t (&windows)[4], int len1, int len2, bool triangle) {
    const double err = library::get_error(res);
    AxisLabels labels;
    labels.x_labels = {megabase_label(windows[2], res), chr2, megabase_label(windows[3], res)};
    const std::vector<std::string> first{megabase_label(windows[0], res), chr1,
                                         megabase_label(windows[1], res)};
    // The division is done on integers, so the middle tick falls on a whole bin: 5 bins give 2,
    // not 2.5.
    const double half1 = len1 / 2;
    const double half2 = len2 / 2;
    if (chr1 == chr2) {
        labels.x_ticks = triangle ? std::vector<double>{0, half1, double(len1)}
                                  : std::vector<double>{-err, half1 - err, len1 - err};
        if (!triangle) labels.y_labels = first;
        return labels;
    }
    if (triangle) {
        labels.x_ticks = {0, half1, double(len1), len1 + half2, double(len1 + len2)};
        // Window 1's end and window 2's start meet at tick len1, so they share one text. The new
        // list copies the old x_labels before the assignment replaces them.
        labels.x_labels = {first[0], chr1, first[2] + " " + labels.x_labels[0], chr2, labels.x_labels[2]};
        return labels;
    }
    // With len1 = 40 and len2 = 60 the x ticks are 40, 70 and 100 and the y ticks 0, 20 and 40,
    // each less err.
    labels.x_ticks = {len1 - err, len1 + half2 - err, len1 + len2 - err};
    labels.y_ticks = {-err, half1 - err, len1 - err};
    labels.y_labels = first;
    return labels;
}

AxisLabels reconstructed_labels(const std::string& chr1, const std::string& chr2, std::int64_t res,
                                std::int64_t far1, std::int64_t bp1, std::int64_t bp2, std::int64_t far2,
                                bool triangle) {
    std::vector<std::string> segment1{megabase_label(far1, res), chr1, megabase_label(bp1, res)};
    std::vector<std::string> segment2{megabase_label(bp2, res), chr2, megabase_label(far2, res)};
    AxisLabels labels;
    if (triangle) {
        labels.x_ticks = {0};
        labels.x_labels = std::move(segment1);
        labels.x_labels.insert(labels.x_labels.end(), segment2.begin(), segment2.end());
    } else {
        labels.y_labels = std::move(segment1);
        labels.x_labels = std::move(segment2);
    }
    return labels;
}
