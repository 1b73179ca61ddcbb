// The reasons report of the decision (consult/reasons.h) beside the decision
// file, stem + "R.KVI": built once the consultation is over; while it lives
// F2 shows it in a read-only window over the decision editor (arrows, PgUp,
// PgDn, Home, End; Esc or F2 closes it); written with the decision file,
// safely like the other files. Nothing of it changes the three files.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "consult/context.h"
#include "platform/keys.h"

namespace kovi {

// The text of the reasons report of the consultation as it stands, with the
// paragraphs the decision leaves out (Context::paragraphs_left_out); it only
// reads the context, so it may be made while the draft is written
// (app/made_aside.h).
std::string decision_reasons_text(const Context& ctx);

class DecisionReasons : public KeyInterceptor {
 public:
  // left_out: the paragraphs the decision leaves out (Context::paragraphs_left_out).
  DecisionReasons(Context& ctx, const std::string& stem,
                  const std::set<std::string>& left_out = {});
  // The report's text made already (decision_reasons_text).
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
