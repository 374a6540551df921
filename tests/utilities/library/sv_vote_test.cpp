#include "utilities/library/sv_vote.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

// The training tools read the vote rule from the engine's header; what they read must be what the engine
// uses.
TEST(SvVote, TheTrainingToolsReadTheEnginesRule) {
    const std::string command = "python3 " CORVEX_SOURCE_DIR "/tools/train/vote_rule.py 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
    std::istringstream values(output);
    double high = 0, low = 0;
    ASSERT_TRUE(values >> high >> low) << output;
    EXPECT_EQ(high, library::kVoteHigh);
    EXPECT_EQ(low, library::kVoteLow);
}

}  // namespace
