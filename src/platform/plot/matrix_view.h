#pragma once
// A read-only view of a dense row-major matrix of doubles, so figures take matrices without copying them.
#include <concepts>
#include <cstddef>

namespace plot {

struct MatrixView {
    const double* data = nullptr;
    int rows = 0;
    int cols = 0;

    MatrixView() = default;
    MatrixView(const double* values, int rowCount, int colCount)
        : data(values), rows(rowCount), cols(colCount) {}

    // Any row-major matrix type with data(), rows() and cols(), such as numeric::Matrix.
    template <class M>
    requires requires(const M& m) {
        { m.data() } -> std::convertible_to<const double*>;
        m.rows();
        m.cols();
    }
    MatrixView(const M& m)  // NOLINT(google-explicit-constructor): a view converts implicitly by design
        : data(m.data()), rows(static_cast<int>(m.rows())), cols(static_cast<int>(m.cols())) {
        if constexpr (requires { M::IsRowMajor; }) {
            static_assert(M::IsRowMajor, "plot::MatrixView needs a row-major matrix");
        }
    }

    const double* row(int r) const { return data + static_cast<std::ptrdiff_t>(r) * cols; }
    double at(int r, int c) const { return row(r)[c]; }
};

}  // namespace plot
