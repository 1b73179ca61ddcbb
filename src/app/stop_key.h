// Ctrl-C wherever the program reads a key (a menu, the line input, an
// editor, the yes/no line): a small window over the screen asks "Stop now?
// Your answers are kept in 86-123F.SAV (Y/N)", with the name the fact base
// would be saved to. Y (or y) ends the run through the same unwinding as a
// hang-up, RunAborted{stop_key}, so that the program entry saves what the
// run holds; any other key closes the window and the reader goes on waiting
// where it was.
#pragma once

#include <functional>
#include <string>

#include "platform/keys.h"

namespace kovi {

class StopKey : public KeyInterceptor {
 public:
  // save_name gives the name the fact base would be saved to now.
  explicit StopKey(std::function<std::string()> save_name) : save_name_(std::move(save_name)) {}

  bool intercept(Runtime& rt, const Key& key) override;

  // The question for that name.
  static std::string question(const std::string& save_name);

 private:
  std::function<std::string()> save_name_;
};

}  // namespace kovi
