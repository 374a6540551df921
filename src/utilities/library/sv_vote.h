#pragma once
// The vote of one SV network on one window: some orientation above kVoteHigh while both negative classes stay
// below kVoteLow. The training tools read these two lines (tools/train/vote_rule.py), so the rule is written
// once; keep each on a line of its own in this form.
namespace library {

inline constexpr double kVoteHigh = 0.9;
inline constexpr double kVoteLow = 0.1;

}  // namespace library
