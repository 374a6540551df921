/*
 * Checks the loop caller on a synthetic contact map, both called directly and through the wrapper
 * that shows a progress dialog. planted_request() builds one complete request; the tests compare
 * results for it or spoil one part of it to provoke a status or a cancellation. The last tests
 * cover what becomes of loops once called: the list file, the SvrModel and the output path.
 */
#include "cntlrs/loop_call.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "cntlrs/loop_call_runner.h"
#include "models/svr_model.h"
#include "platform/classifier/classifier.h"
#include "utilities/library/settings.h"

namespace {

constexpr std::int64_t kRes = 25'000;

std::shared_ptr<const classifier::Classifier> loop_classifier() {
    return classifier::Classifier::load(std::string(CORVEX_TEST_DATA_DIR) +
                                        "/../../models/crestova/high-confidence.1.2billion.25kb.w5.json");
}

// A reassembled map of two segments with contacts falling off by distance, a little deterministic noise and
// three planted loops (one across the junction at row 50).
loop_call::Request planted_request(int n) {
    loop_call::Request request;
    request.res = kRes;
    request.re_len = n;
    request.matrix = numeric::Matrix::Zero(n, n);
    // The seed is fixed and unsigned arithmetic wraps modulo 2^32, so each call builds the same
    // matrix and two requests of equal size are comparable.
    unsigned noise = 12345;
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            noise = noise * 1103515245u + 12345u;
            // The noise factor runs from 0.8 to just below 1.2. At distance j - i = 9 the base is
            // 1000 / 10 = 100, so the cell falls between 80 and 120.
            const double value = 1000.0 / (1.0 + j - i) * (0.8 + 0.4 * ((noise >> 16) % 1000) / 1000.0);
            request.matrix(i, j) = request.matrix(j, i) = value;
        }
    // Index 91 is the highest one touched, so n must be at least 92. The 3x3 blocks lie clear of
    // the diagonal and of each other, so no cell is multiplied twice although its mirror is
    // written too.
    for (const auto& [x, y] : {std::pair{12, 40}, std::pair{30, 70}, std::pair{60, 90}})
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const double peak = (dx == 0 && dy == 0 ? 8.0 : 3.0) * request.matrix(x + dx, y + dy);
                request.matrix(x + dx, y + dy) = request.matrix(y + dy, x + dx) = peak;
            }
    for (int row = 0; row < n; ++row) {
        const bool first = row < 50;
        // Positions climb on chr7 and fall on chr12, so the second segment lies reversed: row 49
        // is at 1049 * 25,000 = 26,225,000 and row 50 at 2950 * 25,000 = 73,750,000.
        request.map_bin_indices.push_back(
            {first ? "chr7" : "chr12", (first ? 1000 + row : 3000 - row) * kRes});
        request.chains.push_back(first ? 0 : 1);
    }
    request.classifier = loop_classifier();
    // Every candidate with a window passes, so the comparison below covers a non-empty result.
    request.prob_cutoff = 0.0;
    return request;
}

TEST(LoopCall, OffTheInterfaceThreadGivesTheBlockingResult) {
    const loop_call::Request request = planted_request(120);
    const loop_call::Result blocking = loop_call::call_loops(request);
    ASSERT_EQ(blocking.status, 0);
    ASSERT_FALSE(blocking.loops.empty());
    const std::optional<loop_call::Result> threaded = loop_call::run_loop_call(nullptr, request);
    ASSERT_TRUE(threaded);
    EXPECT_EQ(threaded->status, 0);
    EXPECT_EQ(threaded->loops, blocking.loops);
}

TEST(LoopCall, AProgressThatAnswersFalseCancelsTheCall) {
    std::size_t heard = 0;
    EXPECT_THROW(loop_call::call_loops(planted_request(120),
                                       [&heard](std::size_t done, std::size_t) {
                                           ++heard;
                                           return done < 3;
                                       }),
                 crestova_api::Cancelled);
    // Reports with done at 0, 1 and 2 are answered true and the one at 3 false, which makes four;
    // a fifth would mean that work went on after the refusal.
    EXPECT_EQ(heard, 4u);
}

TEST(LoopCall, SmallOrSparseMapsAreStatuses) {
    loop_call::Request small = planted_request(120);
    // Only re_len shrinks; the matrix keeps its 120 rows, since planted_request(19) would plant
    // loops outside its matrix.
    small.re_len = 19;
    EXPECT_EQ(loop_call::call_loops(small).status, -1);
    loop_call::Request sparse = planted_request(120);
    sparse.matrix.setZero();
    EXPECT_EQ(loop_call::call_loops(sparse).status, -2);
}

TEST(LoopCall, CancelStopsTheWorkAndGivesNothing) {
    // Queued before the work starts and fired only when events are processed, so the dialog has to
    // be served while the work is still running.
    QTimer::singleShot(50, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget)) emit dialog->canceled();  // as the Cancel button does
    });
    bool heard_cancel = false;
    const auto result = loop_call::run_cancellable(
        nullptr, "working", [&heard_cancel](const crestova_api::Progress& progress) {
            // Waits for the test's Cancel, but never longer than a few seconds.
            for (int step = 0; step < 500; ++step) {
                if (!progress(static_cast<std::size_t>(step), 500)) {
                    heard_cancel = true;
                    throw crestova_api::Cancelled("cancelled");
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return loop_call::Result{};
        });
    EXPECT_TRUE(heard_cancel);
    EXPECT_FALSE(result);
}

TEST(LoopCall, FailuresOfTheWorkReachTheInterfaceThread) {
    EXPECT_THROW(loop_call::run_cancellable(nullptr, "working",
                                            [](const crestova_api::Progress&) -> loop_call::Result {
                                                throw std::runtime_error("The classifier is broken.");
                                            }),
                 std::runtime_error);
}

TEST(LoopCall, TheLoopListIsOverwrittenOrItsFaultNamed) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("loops.txt").toStdString();
    const crestova_api::LoopEntry first{"chr12", 100, 125, "chr7", 200, 225, 5000, 1};
    const crestova_api::LoopEntry second{"chr7", 0, 25, "chr7", 500, 525, 500, 0};
    loop_call::write_loop_list(path, {first});
    loop_call::write_loop_list(path, {second});
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "chr7\t0\t25\tchr7\t500\t525\t500\t0\n");

    const std::string unwritable = dir.filePath("missing/loops.txt").toStdString();
    try {
        loop_call::write_loop_list(unwritable, {first});
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const loop_call::LoopListError& error) {
        EXPECT_EQ(error.what(),
                  "The loop list " + unwritable + " cannot be written: No such file or directory.");
    }
}

TEST(LoopCall, CalledLoopsReplaceTheModelsLoops) {
    SvrModel model;
    model.add_loop(1, 2, "chr1", "chr1", kRes);
    loop_call::replace_model_loops(model, {{"chr12", 100, 125, "chr7", 200, 225, 5000, 1}}, kRes);
    // One loop left, not two, shows that the loop added above is gone. The remaining one takes its
    // x and y from the first number of each pair in the entry, 100 and 200, not 125 and 225.
    ASSERT_EQ(model.get_loop_list_size(), 1u);
    EXPECT_EQ(model.get_loop(0).get_x(), 100);
    EXPECT_EQ(model.get_loop(0).get_y(), 200);
    EXPECT_EQ(model.get_loop(0).get_chr1(), "chr12");
    EXPECT_EQ(model.get_loop(0).get_chr2(), "chr7");
}

TEST(LoopCall, OutputNamesLandInTheHomeFolderUnlessAbsolute) {
    EXPECT_EQ(loop_call::output_path("/tmp/x.txt"), "/tmp/x.txt");
    EXPECT_EQ(loop_call::output_path("sub/x.txt").filename(), "x.txt");
    // Two steps up from the file must be the home folder, so the file lands exactly one folder
    // below it.
    EXPECT_EQ(loop_call::output_path("sub/x.txt").parent_path().parent_path(), library::HOME_DIR());
}

}  // namespace
