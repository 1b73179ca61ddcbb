#include "ui/key_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_runtime.h"
#include "support/key_bytes.h"
#include "ui/editor.h"
#include "ui/line_input.h"
#include "ui/list_window.h"
#include "ui/menu.h"
#include "ui/text_view.h"

namespace kovi {
namespace {

namespace kb = key_bytes;

// Keeps the bottom row of the screen as it stood at each key read (the
// second code of an extended key is not a key of its own).
class KeyLineAtEachKey : public MemoryRuntime {
 public:
  int read_char() override {
    if (!second_) lines.push_back(trimmed(row_text(24)));
    const int code = MemoryRuntime::read_char();
    second_ = code == 0 && !second_;
    return code;
  }
  static std::string trimmed(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }
  std::vector<std::string> lines;

 private:
  bool second_ = false;
};

// An interceptor that takes a function key and names it.
class Names : public KeyInterceptor {
 public:
  Names(std::string_view key, std::string_view action) : help_{key, action} {}
  bool intercept(Runtime& /*rt*/, const Key& /*key*/) override { return false; }
  std::vector<KeyHelp> key_help() const override { return {help_}; }

 private:
  KeyHelp help_;
};

TEST(KeyLineText, KeyboardOrderEachKeyOnceTheInterceptorsFirst) {
  const std::vector<KeyHelp> reader{{"Esc", "Skip"}, {"F10", "Done"}, {"F1", "Help"}, kStopKey};
  const std::vector<KeyHelp> taken{{"F3", "Trace"}, {"F2", "Why"}};
  EXPECT_EQ(key_line_text(reader, taken),
            "F1 Help  F2 Why  F3 Trace  F10 Done  Esc Skip  Ctrl-C Stop");
  EXPECT_EQ(key_line_text(std::vector<KeyHelp>{{"F10", "Done"}, {"Enter", "Mark"}}, {}),
            "Enter Mark  F10 Done");
  // A key both name shows once, as the interceptor (which takes it first)
  // names it; keys that are neither Enter, a function key, Esc nor a Ctrl key
  // come after Enter, in the order given.
  EXPECT_EQ(key_line_text(std::vector<KeyHelp>{{"F2", "Other"}, {"Y", "Yes"}, {"N", "No"}},
                          std::vector<KeyHelp>{{"F2", "Reasons"}}),
            "Y Yes  N No  F2 Reasons");
  EXPECT_EQ(key_line_text({}, {}), "");
}

TEST(ScopedKeyLine, ShowsTheKeysAndPutsBackTheLineBefore) {
  MemoryRuntime rt;
  Names why("F2", "Why");
  ScopedKeyInterceptor scoped(rt, why);
  rt.show_key_line("Earlier", 7);
  {
    const std::vector<KeyHelp> keys{{"Enter", "Pick"}};
    ScopedKeyLine line(rt, keys);
    EXPECT_EQ(rt.key_line(), "Enter Pick  F2 Why");
    EXPECT_EQ(rt.attr_at(24, 0), windows::kKeyLineAttr);
    const std::vector<KeyHelp> other{{"Y", "Abandon"}};
    line.show(other);
    EXPECT_EQ(rt.key_line(), "Y Abandon  F2 Why");
  }
  EXPECT_EQ(rt.key_line(), "Earlier");
  EXPECT_EQ(rt.attr_at(24, 0), 7);
}

// Each reader of keys shows its own keys while it waits for one, with the
// keys the interceptors take, and leaves the line as it found it.
TEST(ReadersShowTheirKeys, MenusLineInputEditorAndTextView) {
  KeyLineAtEachKey rt;
  Names why("F2", "Why");
  ScopedKeyInterceptor scoped(rt, why);

  rt.push_keys(std::string(kb::down) + std::string(kb::enter));
  EXPECT_EQ(single_menu(rt, windows::kSingleMenu, {"yes", "no"}, "Question", 0), 2);
  rt.push_keys(std::string(kb::enter) + std::string(kb::f10));
  EXPECT_EQ(multiple_menu(rt, windows::kMultipleMenu, {"one", "two"}, "Rebuttal", {}), (std::vector<int>{1}));
  LineInputState state;
  rt.push_keys(std::string(kb::enter));
  EXPECT_EQ(line_input(rt, state, windows::kYearsInput, "Enter correct CME : ", "12"), "12");
  rt.open_window(5, 27, 7, "Text", 0, 0, 13, 80);
  EditRequest request;
  request.text = "abc";
  rt.push_keys("x" + std::string(kb::esc) + "n" + std::string(kb::f10));
  EXPECT_EQ(edit_text(rt, request).text, "xabc");
  rt.remove_window();
  TextView view;
  view.window = windows::kWhy;
  view.lines = {"line"};
  view.close_fkey = 3;
  rt.push_keys(std::string(kb::down) + std::string(kb::esc));
  show_text_view(rt, view);
  const std::vector<ListRow> rows{{"Question", "yes", "Question?"}, {"Other", "no", "Other?"}};
  rt.push_keys(std::string(kb::down) + std::string(kb::f4));
  EXPECT_EQ(choose_row(rt, windows::kReview, "Review", rows, 0, 4), std::nullopt);

  const std::string single = "Enter Pick  F2 Why  Esc Skip  Ctrl-C Stop";
  const std::string multiple = "Enter Mark  F2 Why  F10 Done  Esc Skip  Ctrl-C Stop";
  const std::string line = "Enter Confirm  F2 Why  F8 Restore  Esc Skip  Ctrl-C Stop";
  const std::string editor = "F1 Help  F2 Why  F10 Done  Esc Skip  Ctrl-C Stop";
  const std::string abandon = "Y Abandon  N Keep editing  F2 Why";
  const std::string view_keys = "Arrows PgUp PgDn Home End Scroll  F2 Why  F3 Close  Esc Close";
  const std::string list_keys =
      "Enter Open  Arrows Move  F2 Why  F4 Back  Esc Back  Ctrl-C Stop";
  EXPECT_EQ(rt.lines,
            (std::vector<std::string>{single, single, multiple, multiple, line, editor, editor,
                                      abandon, editor, view_keys, view_keys, list_keys, list_keys}));
  EXPECT_EQ(rt.key_line(), "");
  EXPECT_EQ(KeyLineAtEachKey::trimmed(rt.row_text(24)), "");
}

TEST(ReadersShowTheirKeys, AnEditorShowsTheKeysItsCallerGivesAMeaning) {
  KeyLineAtEachKey rt;
  rt.open_window(2, 23, 78, "Edit the decision before saving", 0, 0, 24, 80);
  EditRequest request;
  request.text = "draft";
  request.extra_keys = {{"F4", "Review"}};
  rt.push_keys(std::string(kb::f10));
  edit_text(rt, request);
  EXPECT_EQ(rt.lines,
            (std::vector<std::string>{"F1 Help  F4 Review  F10 Done  Esc Skip  Ctrl-C Stop"}));
}

// The dependents' menu of the numbers 0 to 10: a digit picks its row at
// once, and the key line says so and that End goes to 10 (Enter picks it).
TEST(ReadersShowTheirKeys, TheNumbersMenuSaysADigitPicksAndEndGoesToTheLast) {
  const Strings numbers = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  KeyLineAtEachKey rt;
  rt.push_keys("3");
  EXPECT_EQ(single_menu(rt, windows::kSingleMenu, numbers, "Dependents", 0), 4);
  rt.push_keys(std::string(kb::end) + std::string(kb::enter));
  EXPECT_EQ(single_menu(rt, windows::kSingleMenu, numbers, "Dependents", 0), 11);
  // Menus of other items keep their line.
  rt.push_keys(std::string(kb::enter));
  EXPECT_EQ(single_menu(rt, windows::kSingleMenu, {"1", "2", "3"}, "Not from 0", 0), 1);
  const std::string digits = "Enter Pick  0-9 Pick  End 10  Esc Skip  Ctrl-C Stop";
  const std::string plain = "Enter Pick  Esc Skip  Ctrl-C Stop";
  EXPECT_EQ(rt.lines, (std::vector<std::string>{digits, digits, digits, plain}));
}

}  // namespace
}  // namespace kovi
