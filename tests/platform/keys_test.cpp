#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_runtime.h"
#include "support/key_bytes.h"

namespace kovi {
namespace {

Key kind(KeyKind k) {
  Key key;
  key.kind = k;
  return key;
}

Key fkey(int n) {
  Key key;
  key.kind = KeyKind::fkey;
  key.fkey = n;
  return key;
}

Key chr(char32_t c) {
  Key key;
  key.kind = KeyKind::chr;
  key.ch = c;
  return key;
}

// Every one of the 26 key values, from the code or the scan code that gives it.
struct KeyCase {
  bool extended;  // 0 and then code
  int code;
  Key expected;
};

const KeyCase kKeyCases[] = {
    {false, 13, kind(KeyKind::cr)},
    {false, 27, kind(KeyKind::esc)},
    {false, 3, kind(KeyKind::brk)},
    {false, 9, kind(KeyKind::tab)},
    {true, 15, kind(KeyKind::btab)},
    {true, 83, kind(KeyKind::del)},
    {false, 8, kind(KeyKind::bdel)},
    {false, 127, kind(KeyKind::ctrlbdel)},
    {true, 82, kind(KeyKind::ins)},
    {true, 79, kind(KeyKind::end)},
    {true, 71, kind(KeyKind::home)},
    {true, 59, fkey(1)},
    {true, 68, fkey(10)},
    {true, 69, fkey(11)},
    {true, 84, fkey(11)},
    {true, 93, fkey(20)},
    {true, 103, fkey(30)},
    {true, 72, kind(KeyKind::up)},
    {true, 80, kind(KeyKind::down)},
    {true, 75, kind(KeyKind::left)},
    {true, 77, kind(KeyKind::right)},
    {true, 115, kind(KeyKind::ctrlleft)},
    {true, 116, kind(KeyKind::ctrlright)},
    {true, 117, kind(KeyKind::ctrlend)},
    {true, 119, kind(KeyKind::ctrlhome)},
    {true, 73, kind(KeyKind::pgup)},
    {true, 81, kind(KeyKind::pgdn)},
    {true, 132, kind(KeyKind::ctrlpgup)},
    {true, 118, kind(KeyKind::ctrlpgdn)},
    {false, 'a', chr(U'a')},
    {false, 2, chr(2)},        // Ctrl-B is a character
    {false, 0xE9, chr(U'é')},  // a code point beyond ASCII
    {true, 0, kind(KeyKind::otherspec)},
    {true, 58, kind(KeyKind::otherspec)},
    {true, 70, kind(KeyKind::otherspec)},
    {true, 104, kind(KeyKind::otherspec)},
};

TEST(KeyFromCodes, EveryKeyValue) {
  for (const KeyCase& c : kKeyCases) {
    const Key key = c.extended ? key_from_scan(c.code) : key_from_code(c.code);
    EXPECT_EQ(key, c.expected) << (c.extended ? "scan " : "code ") << c.code;
  }
}

TEST(KeyFromCodes, EqualityLooksAtTheNumberAndTheCharacter) {
  EXPECT_EQ(fkey(8), fkey(8));
  EXPECT_NE(fkey(8), fkey(10));
  EXPECT_NE(chr(U'y'), chr(U'Y'));
  EXPECT_TRUE(fkey(10).is_fkey(10));
  EXPECT_FALSE(chr(10).is_fkey(10));
}

TEST(ReadKey, ReadsTwoCodesForAnExtendedKey) {
  MemoryRuntime rt;
  rt.push_keys(std::string(key_bytes::f10) + "x" + std::string(key_bytes::ctrl_left) +
               std::string(key_bytes::backspace) + std::string(key_bytes::ctrl_backspace) + "é" +
               std::string(key_bytes::enter));
  EXPECT_EQ(read_key(rt), fkey(10));
  EXPECT_EQ(read_key(rt), chr(U'x'));
  EXPECT_EQ(read_key(rt), kind(KeyKind::ctrlleft));
  EXPECT_EQ(read_key(rt), kind(KeyKind::bdel));
  EXPECT_EQ(read_key(rt), kind(KeyKind::ctrlbdel));
  EXPECT_EQ(read_key(rt), chr(U'é'));
  EXPECT_EQ(read_key(rt), kind(KeyKind::cr));
  EXPECT_FALSE(rt.keys_left());
  EXPECT_THROW(read_key(rt), RunAborted);
}

// An interceptor that takes one function key and, while it handles it,
// reads the next key itself, as a window over the screen does until it is
// closed.
class TakesFunctionKey : public KeyInterceptor {
 public:
  explicit TakesFunctionKey(int number) : number_(number) {}
  bool intercept(Runtime& rt, const Key& key) override {
    if (!key.is_fkey(number_)) return false;
    help_while_handling = rt.interceptor_key_help();
    log.push_back(read_key(rt));  // its own key: not intercepted again
    return true;
  }
  std::vector<KeyHelp> key_help() const override { return {{number_ == 2 ? "F2" : "F3", "Test"}}; }
  std::vector<Key> log;
  // The keys the run time said the interceptors take while this one handled
  // a key.
  std::vector<KeyHelp> help_while_handling;
  Runtime* runtime = nullptr;

 private:
  int number_;
};

TEST(ReadKey, InterceptorsTakeTheirKeysBeforeTheReader) {
  MemoryRuntime rt;
  TakesFunctionKey f2(2);
  TakesFunctionKey also_f2(2);
  {
    ScopedKeyInterceptor first(rt, f2);
    ScopedKeyInterceptor last(rt, also_f2);
    rt.push_keys(std::string(key_bytes::f2) + std::string(key_bytes::f2) + "a");
    // The interceptor added last sees the key first; the F2 it reads while
    // it handles the first one is its own.
    EXPECT_EQ(read_key(rt), key_from_code('a'));
    ASSERT_EQ(also_f2.log.size(), 1u);
    EXPECT_TRUE(also_f2.log[0].is_fkey(2));
    EXPECT_TRUE(f2.log.empty());
    // The line reader of the yes/no question goes through them too.
    rt.push_keys(std::string(key_bytes::f2) + "x" + "ok\r");
    EXPECT_EQ(rt.read_line(), "ok");
    EXPECT_EQ(also_f2.log.size(), 2u);
  }
  // Gone with their scopes.
  rt.push_keys(std::string(key_bytes::f2));
  EXPECT_TRUE(read_key(rt).is_fkey(2));
}

TEST(ReadKey, TheKeysInterceptorsTakeAreNamedExceptWhileOneHandlesAKey) {
  MemoryRuntime rt;
  TakesFunctionKey f2(2);
  TakesFunctionKey f3(3);
  EXPECT_TRUE(rt.interceptor_key_help().empty());
  ScopedKeyInterceptor first(rt, f2);
  ScopedKeyInterceptor last(rt, f3);
  // The one added last first.
  EXPECT_EQ(rt.interceptor_key_help(), (std::vector<KeyHelp>{{"F3", "Test"}, {"F2", "Test"}}));
  rt.push_keys(std::string(key_bytes::f3) + "x" + "a");
  EXPECT_EQ(read_key(rt), key_from_code('a'));
  // The keys read while an interceptor handles one are its own: no other
  // interceptor takes them.
  EXPECT_TRUE(f3.help_while_handling.empty());
}

TEST(KeyLine, IsKeptAndDrawnUnderEveryWindowOnTheBottomRow) {
  MemoryRuntime rt;
  rt.show_key_line("F1 Help  F10 Done", 112);
  EXPECT_EQ(rt.key_line(), "F1 Help  F10 Done");
  EXPECT_EQ(rt.key_line_attr(), 112);
  EXPECT_EQ(rt.row_text(24), "F1 Help  F10 Done" + std::string(63, ' '));
  EXPECT_EQ(rt.attr_at(24, 79), 112);
  // A window over the bottom row keeps its cells; the line shows again when
  // the window goes.
  rt.open_window(9, 7, 0, "", 24, 40, 1, 40);
  rt.write_field(0, 0, 5, "under");
  rt.show_key_line("Enter Pick", 112);
  EXPECT_EQ(rt.row_text(24).substr(0, 45), "Enter Pick" + std::string(30, ' ') + "under");
  rt.remove_window();
  EXPECT_EQ(rt.row_text(24), "Enter Pick" + std::string(70, ' '));
  rt.show_key_line("", 7);
  EXPECT_EQ(rt.row_text(24), std::string(80, ' '));
  EXPECT_EQ(rt.attr_at(24, 0), 7);
}

}  // namespace
}  // namespace kovi
