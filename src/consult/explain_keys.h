// The keys that explain the consultation wherever a key is read (a menu, the
// years line input, a paragraph editor, the yes/no line, the decision
// editor): F2 opens a window with why the judge is asked what is asked (see
// consult/why.h), F3 a window with the whole trace so far, wrapped at
// blanks. Esc or the same key closes the window, and the question is where
// it was. The windows write only fields: in batch mode they print nothing
// and take their keys as on the terminal.
#pragma once

#include <vector>

#include "consult/context.h"
#include "platform/keys.h"

namespace kovi {

// Takes F2 and F3 for as long as it lives.
class ExplainKeys : public KeyInterceptor {
 public:
  explicit ExplainKeys(Context& ctx);
  ExplainKeys(const ExplainKeys&) = delete;
  ExplainKeys& operator=(const ExplainKeys&) = delete;

  bool intercept(Runtime& rt, const Key& key) override;
  std::vector<KeyHelp> key_help() const override;

 private:
  Context& ctx_;
  ScopedKeyInterceptor scope_;
};

// The two windows, on their own.
void show_why(Context& ctx);
void show_trace(Context& ctx);

}  // namespace kovi
