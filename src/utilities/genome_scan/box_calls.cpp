/*
 * Spreads the boxes over worker threads and merges their records on the calling thread. Each
 * worker draws the next box index from a shared counter, reads the contacts under the reader's
 * lock, scores them without it and stores the merged records in that box's slot. Meanwhile the
 * calling thread wakes at intervals to report progress and can raise the stop flag. Once the
 * workers have ended, it joins the slots in box order and keep_apart thins them.
 */
#include "utilities/genome_scan/box_calls.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <thread>

namespace genome_scan {

namespace {

using corvex_api::SvRecord;

// Each slot of results and failures is written only by the worker that drew its index, so the
// slots need no lock. Both vectors must have their full size before the first worker starts.
struct SharedWork {
    std::atomic<std::size_t> next{0};
    std::atomic<std::int64_t> scored{0};
    std::atomic<bool> stop{false};
    int running = 0;  // guarded by `lock`
    std::mutex lock;
    std::condition_variable finished;
    std::vector<std::vector<SvRecord>> results;
    std::vector<std::exception_ptr> failures;
};

double merge_radius(const cooler::Cooler& clr) {
    return corvex_api::kMergeRadiusBins * static_cast<double>(clr.binsize());
}

std::vector<SvRecord> call_box(const BoxCalling& c, const CallBox& box, SharedWork& work) {
    corvex_api::ContactBand band;
    {
        // The lock is released before scoring, which takes place outside it.
        const std::lock_guard lock(c.reading);
        band = corvex_api::fetch_band(c.clr, c.pair.chr1, box.rows, c.pair.chr2, box.cols, c.balance);
    }
    const corvex_api::CallRegion region{band.rows, band.cols, c.pair.one_chromosome(), box.max_distance};
    std::vector<SvRecord> records;
    corvex_api::score_band(
        band, c.expected, region, [&]() -> const corvex_api::Networks& { return c.networks; }, c.cutoff,
        c.pair.chr1, c.pair.chr2, c.clr.binsize(), records,
        [&](std::int64_t pairs) {
            // Throwing from the progress callback is how a stop request ends a box that is already
            // being scored.
            if (work.stop) throw corvex_api::Cancelled("The genome scan was cancelled.");
            work.scored += pairs;
        });
    // Centres outside the band (near the chromosome ends) count as scored, so the fraction reaches 1.
    work.scored += box.rows.size() * box.cols.size() -
                   std::max<std::int64_t>(0, band.rows.size()) * std::max<std::int64_t>(0, band.cols.size());
    return corvex_api::cluster_sv(std::move(records), merge_radius(c.clr));
}

void work_on_boxes(const BoxCalling& c, const std::vector<CallBox>& boxes, SharedWork& work) {
    // The atomic increment gives each box to one worker; an index past the end finishes the loop.
    for (std::size_t k = work.next++; k < boxes.size() && !work.stop; k = work.next++) {
        try {
            work.results[k] = call_box(c, boxes[k], work);
        } catch (...) {
            // An exception that left the thread function would end the program, so it is kept for
            // the calling thread.
            work.failures[k] = std::current_exception();
            work.stop = true;
        }
    }
    {
        // Changing the count under the lock keeps the waiting thread from missing the notification
        // between its check and its sleep.
        const std::lock_guard guard(work.lock);
        --work.running;
    }
    work.finished.notify_all();
}

}  // namespace

std::vector<SvRecord> call_boxes(const BoxCalling& calling, const std::vector<CallBox>& boxes,
                                 const BoxProgress& progress) {
    std::int64_t total = 0;
    for (const CallBox& box : boxes) total += box.rows.size() * box.cols.size();
    SharedWork work;
    work.results.resize(boxes.size());
    work.failures.resize(boxes.size());
    // With 3 boxes and 8 requested threads 3 start; with no boxes 1 starts and ends at once.
    const int threads =
        std::clamp(calling.threads, 1, static_cast<int>(std::max<std::size_t>(1, boxes.size())));
    // The count is set before any worker can lower it.
    work.running = threads;
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back([&] { work_on_boxes(calling, boxes, work); });
    bool cancelled = false;
    std::unique_lock guard(work.lock);
    while (
        !work.finished.wait_for(guard, std::chrono::milliseconds(100), [&] { return work.running == 0; })) {
        // Workers need this lock to sign off, so it is not held while progress runs.
        guard.unlock();
        const double fraction =
            total > 0 ? static_cast<double>(work.scored) / static_cast<double>(total) : 1.0;
        // After a refusal progress is not asked again, but the loop still waits for the workers.
        if (!cancelled && progress && !progress(std::min(fraction, 1.0))) cancelled = work.stop = true;
        guard.lock();
    }
    guard.unlock();
    // Clearing joins the threads, which use work and the arguments by reference.
    workers.clear();
    if (cancelled) throw corvex_api::Cancelled("The genome scan was cancelled.");
    for (const std::exception_ptr& failure : work.failures) {
        if (failure) std::rethrow_exception(failure);
    }
    std::vector<SvRecord> records;
    for (auto& result : work.results) records.insert(records.end(), result.begin(), result.end());
    return keep_apart(std::move(records), merge_radius(calling.clr));
}

std::vector<SvRecord> keep_apart(std::vector<SvRecord> records, double radius) {
    std::sort(records.begin(), records.end(), corvex_api::ranks_before);
    std::vector<SvRecord> kept;
    for (SvRecord& r : records) {
        // The limit is inclusive: with a radius of 50'000, offsets of 30'000 and 40'000 give a
        // distance of exactly 50'000 and the record is dropped. Dropped records do not block later
        // ones.
        const bool near_kept = std::any_of(kept.begin(), kept.end(), [&](const SvRecord& k) {
            return k.chr1 == r.chr1 && k.chr2 == r.chr2 &&
                   std::hypot(static_cast<double>(k.pos1 - r.pos1), static_cast<double>(k.pos2 - r.pos2)) <=
                       radius;
        });
        if (!near_kept) kept.push_back(std::move(r));
    }
    return kept;
}

}  // namespace genome_scan
