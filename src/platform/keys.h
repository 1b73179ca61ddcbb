// Key values: what read_key makes of the character codes of the keyboard.
#pragma once

#include <string>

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

// See Runtime::add_key_interceptor.
class KeyInterceptor {
 public:
  virtual ~KeyInterceptor() = default;
  // True when it took the key.
  virtual bool intercept(Runtime& rt, const Key& key) = 0;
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
