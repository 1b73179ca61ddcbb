/*
 * Turns character codes into Key values and reads keys from a run time. read_key takes one code,
 * or two when the first is 0, maps them by key_from_code or key_from_scan, and offers the result
 * to the run time's interceptors before returning it. ScopedKeyInterceptor ties an interceptor's
 * registration to a scope.
 */
#include "platform/keys.h"

#include "platform/runtime.h"

namespace kovi {

namespace {

Key simple(KeyKind kind) {
  Key key;
  key.kind = kind;
  return key;
}

Key function_key(int number) {
  Key key;
  key.kind = KeyKind::fkey;
  key.fkey = number;
  return key;
}

struct ScanKey {
  int scan;
  KeyKind kind;
};

// The extended keys that are not function keys, by scan code.
constexpr ScanKey kScanKeys[] = {
    {15, KeyKind::btab},       {83, KeyKind::del},       {82, KeyKind::ins},
    {72, KeyKind::up},         {80, KeyKind::down},      {75, KeyKind::left},
    {77, KeyKind::right},      {73, KeyKind::pgup},      {81, KeyKind::pgdn},
    {79, KeyKind::end},        {71, KeyKind::home},      {115, KeyKind::ctrlleft},
    {116, KeyKind::ctrlright}, {117, KeyKind::ctrlend},  {118, KeyKind::ctrlpgdn},
    {119, KeyKind::ctrlhome},  {132, KeyKind::ctrlpgup},
};

}  // namespace

Key key_from_scan(int scan) {
  for (const ScanKey& entry : kScanKeys) {
    if (entry.scan == scan) return simple(entry.kind);
  }
  // F1 to F10 (and 69, which follows them), then the shifted, control and
  // alternate function keys, which count on from 11.
  if (scan >= 59 && scan <= 69) return function_key(scan - 58);
  // Scan 84 gives 84 - 73 = 11 and scan 103 gives 30, the highest number.
  if (scan >= 84 && scan <= 103) return function_key(scan - 73);
  return simple(KeyKind::otherspec);
}

Key key_from_code(int code) {
  switch (code) {
    case 13:
      return simple(KeyKind::cr);
    case 27:
      return simple(KeyKind::esc);
    case 3:
      return simple(KeyKind::brk);
    case 9:
      return simple(KeyKind::tab);
    case 8:
      return simple(KeyKind::bdel);
    case 127:
      return simple(KeyKind::ctrlbdel);
    default:
      break;
  }
  // Control codes without a case above end up here too: code 1 becomes a chr key with ch 1.
  Key key;
  key.kind = KeyKind::chr;
  key.ch = static_cast<char32_t>(code);
  return key;
}

Key read_key(Runtime& rt) {
  for (;;) {
    const int code = rt.read_char();
    // The second read_char runs only after a 0, so a prefix and its scan code are consumed
    // together even when an interceptor takes the key.
    const Key key = code == 0 ? key_from_scan(rt.read_char()) : key_from_code(code);
    if (!rt.intercept(key)) return key;
  }
}

ScopedKeyInterceptor::ScopedKeyInterceptor(Runtime& rt, KeyInterceptor& interceptor)
    : rt_(rt), interceptor_(interceptor) {
  rt_.add_key_interceptor(&interceptor_);
}

ScopedKeyInterceptor::~ScopedKeyInterceptor() {
  rt_.remove_key_interceptor(&interceptor_);
}

}  // namespace kovi
