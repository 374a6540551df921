#include "platform/numeric/argsort.h"

#include <bit>
#include <utility>

namespace numeric {

namespace {

using Index = std::ptrdiff_t;
constexpr Index kSmallSort = 16;  // partitions of at most this many elements get an insertion sort

bool less(double a, double b) { return a < b || (b != b && a == a); }

// Moves `item` down from heap position i to where it keeps the first n positions a max-heap.
void sift_down(const double* v, std::size_t* a, std::size_t item, Index i, Index n) {
    for (Index j = i << 1; j <= n;) {
        if (j < n && less(v[a[j]], v[a[j + 1]])) ++j;
        if (!less(v[item], v[a[j]])) break;
        a[i] = a[j];
        i = j;
        j += j;
    }
    a[i] = item;
}

// NumPy's heapsort fallback, used when the quicksort recursion gets too deep.
void heapsort(const double* v, std::size_t* tosort, Index n) {
    std::size_t* a = tosort - 1;  // one-based heap indices
    for (Index l = n >> 1; l > 0; --l) sift_down(v, a, a[l], l, n);
    for (; n > 1;) {
        const std::size_t tmp = a[n];
        a[n] = a[1];
        --n;
        sift_down(v, a, tmp, 1, n);
    }
}

// Median of three, then partition around it; returns where the pivot ends up.
std::size_t* partition(const double* v, std::size_t* pl, std::size_t* pr) {
    std::size_t* pm = pl + ((pr - pl) >> 1);
    if (less(v[*pm], v[*pl])) std::swap(*pm, *pl);
    if (less(v[*pr], v[*pm])) std::swap(*pr, *pm);
    if (less(v[*pm], v[*pl])) std::swap(*pm, *pl);
    const double pivot = v[*pm];
    std::size_t* pi = pl;
    std::size_t* pj = pr - 1;
    std::swap(*pm, *pj);
    while (true) {
        do ++pi;
        while (less(v[*pi], pivot));
        do --pj;
        while (less(pivot, v[*pj]));
        if (pi >= pj) break;
        std::swap(*pi, *pj);
    }
    std::swap(*pi, *(pr - 1));
    return pi;
}

void insertion_sort(const double* v, std::size_t* pl, std::size_t* pr) {
    for (std::size_t* pi = pl + 1; pi <= pr; ++pi) {
        const std::size_t vi = *pi;
        const double vp = v[vi];
        std::size_t* pj = pi;
        while (pj > pl && less(vp, v[*(pj - 1)])) {
            *pj = *(pj - 1);
            --pj;
        }
        *pj = vi;
    }
}

}  // namespace

std::vector<std::size_t> argsort(std::span<const double> values) {
    const Index num = static_cast<Index>(values.size());
    std::vector<std::size_t> order(values.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (num < 2) return order;

    const double* v = values.data();
    std::size_t* pl = order.data();
    std::size_t* pr = pl + num - 1;
    struct Pending {
        std::size_t* left;
        std::size_t* right;
        int depth;
    };
    std::vector<Pending> stack;
    int depth = 2 * (std::bit_width(static_cast<std::size_t>(num)) - 1);

    while (true) {
        if (depth < 0) {
            heapsort(v, pl, pr - pl + 1);
        } else {
            while (pr - pl >= kSmallSort) {
                std::size_t* pi = partition(v, pl, pr);
                // Keep the smaller side; push the larger one.
                --depth;
                if (pi - pl < pr - pi) {
                    stack.push_back({pi + 1, pr, depth});
                    pr = pi - 1;
                } else {
                    stack.push_back({pl, pi - 1, depth});
                    pl = pi + 1;
                }
            }
            insertion_sort(v, pl, pr);
        }
        if (stack.empty()) break;
        pl = stack.back().left;
        pr = stack.back().right;
        depth = stack.back().depth;
        stack.pop_back();
    }
    return order;
}

}  // namespace numeric
