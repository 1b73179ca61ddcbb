#include "app/made_aside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <string>
#include <thread>

namespace kovi {
namespace {

// The value is made on a thread of its own and handed over by take().
TEST(MadeAside, MakesTheValueOnAThreadOfItsOwn) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id maker;
  MadeAside<std::string> made([&] {
    maker = std::this_thread::get_id();
    return std::string(100000, 'r');
  });
  EXPECT_EQ(made.take(), std::string(100000, 'r'));
  EXPECT_NE(maker, caller);
}

// Not aside: no thread, the value is made by take() on the caller's thread
// (and only then), a failure thrown there.
TEST(MadeAside, NotAsideTheCallerMakesTheValueWhenItTakesIt) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id maker;
  bool made_yet = false;
  MadeAside<int> made(
      [&] {
        maker = std::this_thread::get_id();
        made_yet = true;
        return 7;
      },
      false);
  EXPECT_FALSE(made_yet);
  EXPECT_EQ(made.take(), 7);
  EXPECT_EQ(maker, caller);

  MadeAside<int> failing([]() -> int { throw std::bad_alloc(); }, false);
  EXPECT_THROW(failing.take(), std::bad_alloc);
}

// Memory that runs out while the value is made reaches the caller when it
// takes it; a value not taken (the draft could not be written) is waited
// for, never left reading what the caller is about to change or free.
TEST(MadeAside, AFailureReachesTheCallerAndTheThreadIsAlwaysWaitedFor) {
  MadeAside<std::string> failing([]() -> std::string { throw std::bad_alloc(); });
  EXPECT_THROW(failing.take(), std::bad_alloc);

  { const MadeAside<std::string> dropped([]() -> std::string { throw std::bad_alloc(); }); }

  std::atomic<bool> done = false;
  {
    const MadeAside<int> slow([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      done = true;
      return 1;
    });
  }
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace kovi
