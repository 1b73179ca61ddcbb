// Key values: what read_key makes of the character codes of the keyboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovi {

class Runtime;

enum class KeyKind {
  cr,
  esc,
  brk,
  tab,
  btab,
  del,
  bdel,
  ctrlbdel,
  ins,
  end,
  home,
  fkey,  // with the function-key number
  up,
  down,
  left,
  right,
  ctrlleft,
  ctrlright,
  ctrlend,
  ctrlhome,
  pgup,
  pgdn,
  ctrlpgup,
  ctrlpgdn,
  chr,  // with the character
  otherspec,
};

struct Key {
  KeyKind kind = KeyKind::otherspec;
  int fkey = 0;     // for KeyKind::fkey: 1 to 30
  char32_t ch = 0;  // for KeyKind::chr: the character (a code point)

  bool operator==(const Key&) const = default;
  bool is_fkey(int n) const { return kind == KeyKind::fkey && fkey == n; }
};

// Reads one key (waits for it); a key an interceptor of the run time takes
// is not given. Throws RunAborted like Runtime::read_char.
Key read_key(Runtime& rt);

// A key and what it does at the moment, as the bottom line of the screen
// shows it: {"F2", "Why"}. The texts are constants of the program.
struct KeyHelp {
  std::string_view key;
  std::string_view action;

  bool operator==(const KeyHelp&) const = default;
};

// See Runtime::add_key_interceptor.
class KeyInterceptor {
 public:
  virtual ~KeyInterceptor() = default;
  // True when it took the key.
  virtual bool intercept(Runtime& rt, const Key& key) = 0;
  // The keys it takes, for the bottom line of the screen; none unless it
  // says so.
  virtual std::vector<KeyHelp> key_help() const { return {}; }
};

// Adds an interceptor for as long as it lives.
class ScopedKeyInterceptor {
 public:
  ScopedKeyInterceptor(Runtime& rt, KeyInterceptor& interceptor);
  ~ScopedKeyInterceptor();
  ScopedKeyInterceptor(const ScopedKeyInterceptor&) = delete;
  ScopedKeyInterceptor& operator=(const ScopedKeyInterceptor&) = delete;

 private:
  Runtime& rt_;
  KeyInterceptor& interceptor_;
};

// The key value of a plain code, or of 0 and a scan code.
Key key_from_code(int code);
Key key_from_scan(int scan);

}  // namespace kovi
