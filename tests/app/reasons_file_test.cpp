#include "app/reasons_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/made_aside.h"
#include "consult/reasons.h"
#include "facts/record_writer.h"
#include "platform/memory_runtime.h"
#include "support/key_bytes.h"
#include "ui/windows.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

// Keeps the first row inside the reasons window each time a key is read
// while it is open (the second code of an extended key is not a key).
class ReasonsWindow : public MemoryRuntime {
 public:
  int read_char() override {
    if (current_window() == windows::kReasons.number && !second_) {
      std::string row = row_text(1).substr(3, 40);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      first_rows.push_back(row);
    }
    const int code = MemoryRuntime::read_char();
    second_ = code == 0 && !second_;
    return code;
  }
  std::vector<std::string> first_rows;

 private:
  bool second_ = false;
};

TEST(DecisionReasons, F2ShowsThemWhileTheyLiveAndTheyAreWrittenBesideTheDecision) {
  FactBase facts;
  ReasonsWindow rt;
  Context ctx{facts, rt};
  for (int i = 1; i <= 40; ++i) ctx.write(">> line " + std::to_string(i) + "\n");
  {
    const DecisionReasons reasons(ctx, "86-123");
    EXPECT_EQ(reasons.file_name(), "86-123R.KVI");
    EXPECT_TRUE(reasons.text().starts_with("REASONS FOR THE DECISION\n"));
    EXPECT_EQ(rt.interceptor_key_help(), (std::vector<KeyHelp>{{"F2", "Reasons"}}));
    // F2 opens the window, PgDn scrolls it by its height, F2 closes it; then
    // F2 again, Esc.
    rt.push_keys(std::string(kb::f2) + std::string(kb::pgdn) + std::string(kb::f2) +
                 std::string(kb::f2) + std::string(kb::esc) + "x");
    EXPECT_EQ(read_key(rt).ch, U'x');
    // The line after the first window's 22 rows.
    std::string line23;
    std::size_t at = 0;
    for (int i = 0; i < 22; ++i) at = reasons.text().find('\n', at) + 1;
    line23 = reasons.text().substr(at, reasons.text().find('\n', at) - at).substr(0, 40);
    EXPECT_EQ(rt.first_rows, (std::vector<std::string>{"REASONS FOR THE DECISION", line23,
                                                       "REASONS FOR THE DECISION"}));
    EXPECT_EQ(rt.transcript().find("REASONS"), std::string::npos) << "the window writes nothing";
    std::string error;
    EXPECT_TRUE(reasons.write(rt.files(), "86-123D.KVI", &error)) << error;
    EXPECT_EQ(rt.memory_files().get("86-123R.KVI"), reasons.text());
  }
  // Gone with them: F2 is a key like any other again.
  EXPECT_TRUE(rt.interceptor_key_help().empty());
  rt.push_keys(std::string(kb::f2));
  EXPECT_TRUE(read_key(rt).is_fkey(2));
}

// The reasons made on a thread of their own while the caller writes the fact
// file are the reasons made after it.
TEST(DecisionReasons, MadeWhileTheFactFileIsWrittenTheyAreTheReasonsMadeAfter) {
  FactBase facts;
  MemoryRuntime rt;
  Context ctx{facts, rt};
  for (int i = 0; i < 3000; ++i) {
    ctx.write(">> DX-" + std::to_string(i) + " read 1/1\n");
    facts.add_end(make_fact({"x_ray_evidence", "DX-" + std::to_string(i), "1/1", "1,2     "}));
  }
  const Context& made_from = ctx;
  MadeAside<std::string> being_made([&made_from] { return decision_reasons_text(made_from); });
  std::string fact_file;
  EXPECT_TRUE(write_fact_base(facts, [&](std::string_view piece) {
    fact_file.append(piece);
    return true;
  }));
  EXPECT_FALSE(fact_file.empty());
  const DecisionReasons reasons(ctx, "86-123", being_made.take());
  EXPECT_EQ(reasons.text(), DecisionReasons(ctx, "86-123").text());
  EXPECT_EQ(reasons.text(), reasons_report(ctx.record(), facts, ctx.trace().text()));
}

}  // namespace
}  // namespace kovi
