#pragma once

#include <chrono>
#include <random>
#include <thread>

// Work that an engine rolled back for a conflict with another transaction
// (DbError::IsConflict: a deadlock, a cluster's certification failure) is
// done again a few times, each after a short random pause, so that two runs
// that met do not meet again in step. The pauses stay short: the conflict
// is with a commit that has happened already.
namespace palvo {

// How often such work is done in all before its failure stands.
inline constexpr int kConflictAttempts = 5;

// The pause before attempt `retry` (1 for the first retry): a random
// 20 to 100 ms, times the retry.
inline void PauseAfterConflict(int retry) {
  thread_local std::minstd_rand random{std::random_device{}()};
  std::uniform_int_distribution<int> milliseconds(20, 100);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random) * retry));
}

}  // namespace palvo
