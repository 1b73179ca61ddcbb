// The reasons report of the decision (consult/reasons.h) beside the decision
// file, stem + "R.KVI": built once the consultation is over; while it lives
// F2 shows it in a read-only window over the decision editor (arrows, PgUp,
// PgDn, Home, End; Esc or F2 closes it); written with the decision file,
// safely like the other files. Nothing of it changes the three files.
#pragma once

#include <exception>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "consult/context.h"
#include "platform/keys.h"

namespace kovi {

// The text of the reasons report made on a thread of its own while the
// caller goes on (the draft and the fact file written): the consultation's
// record, the fact base, the trace and the paragraphs left out are read by
// both threads and changed by neither until take() or the destructor has
// joined it. Where no thread can be started, take() makes the text itself.
class ReasonsBeingMade {
 public:
  // What makes the text; by default the reasons report of the consultation
  // as it stands.
  using Maker = std::function<std::string(const Context& ctx)>;
  static std::string report_of(const Context& ctx);

  explicit ReasonsBeingMade(const Context& ctx, Maker make = report_of);
  // Joins the thread; a text or a failure not taken is dropped.
  ~ReasonsBeingMade();
  ReasonsBeingMade(const ReasonsBeingMade&) = delete;
  ReasonsBeingMade& operator=(const ReasonsBeingMade&) = delete;

  // The text, once made; rethrows what making it threw (std::bad_alloc).
  std::string take();

 private:
  void make_text() noexcept;

  const Context& ctx_;
  Maker make_;
  std::string text_;
  std::exception_ptr failure_;
  std::thread thread_;
};

class DecisionReasons : public KeyInterceptor {
 public:
  // left_out: the paragraphs the decision leaves out (Context::paragraphs_left_out).
  DecisionReasons(Context& ctx, const std::string& stem,
                  const std::set<std::string>& left_out = {});
  // The report's text made already (ReasonsBeingMade).
  DecisionReasons(Context& ctx, const std::string& stem, std::string text);
  DecisionReasons(const DecisionReasons&) = delete;
  DecisionReasons& operator=(const DecisionReasons&) = delete;

  // F2: the report in a window.
  bool intercept(Runtime& rt, const Key& key) override;
  std::vector<KeyHelp> key_help() const override;

  // Writes the report to its file; false with the file, the reason and
  // that the decision itself was saved.
  bool write(Files& files, const std::string& decision_file, std::string* error) const;

  const std::string& file_name() const { return file_; }
  const std::string& text() const { return text_; }

 private:
  std::string file_;
  std::string text_;
  ScopedKeyInterceptor scope_;
};

}  // namespace kovi
