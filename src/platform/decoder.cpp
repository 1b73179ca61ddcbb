#include "platform/decoder.h"

#include "base/utf8.h"

namespace kovi {

namespace {

constexpr int kEsc = 27;
constexpr int kReplacement = 0xFFFD;
// Longest sequence kept; anything longer is no key of the table.
constexpr std::size_t kMaxSequence = 16;

// Scan codes of the extended keys.
constexpr int kUp = 72, kDown = 80, kRight = 77, kLeft = 75, kHome = 71, kEnd = 79;
constexpr int kIns = 82, kDel = 83, kPgUp = 73, kPgDn = 81, kBackTab = 15;
constexpr int kCtrlLeft = 115, kCtrlRight = 116, kCtrlHome = 119, kCtrlEnd = 117;
constexpr int kCtrlPgUp = 132, kCtrlPgDn = 118;

// Function key n (1 to 10) plain, with Shift (modifier 2) and with Ctrl
// (modifier 5); 0 for any other modifier.
int function_key(int n, int modifier) {
  switch (modifier) {
    case 1:
      return 58 + n;
    case 2:
      return 83 + n;
    case 5:
      return 93 + n;
    default:
      return 0;
  }
}

// The numbers of the parameters "n" or "n;m"; false for anything else.
bool parse_parameters(std::string_view text, int& n, int& modifier) {
  n = 0;
  modifier = 1;
  if (text.empty()) return true;
  int* target = &n;
  bool digits = false;
  for (char ch : text) {
    if (ch >= '0' && ch <= '9') {
      if (*target > 1000) return false;
      *target = *target * 10 + (ch - '0');
      digits = true;
    } else if (ch == ';' && target == &n && digits) {
      target = &modifier;
      modifier = 0;
      digits = false;
    } else {
      return false;
    }
  }
  return digits;
}

// The keys of sequences without parameters (ESC [ A, ESC O H ...).
int bare_scan(char intro, char final_byte) {
  switch (final_byte) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'Z':
      return intro == '[' ? kBackTab : 0;
    default:
      return 0;
  }
}

// The Ctrl keys of ESC [ 1 ; 5 C and its like.
int ctrl_letter_scan(char final_byte) {
  switch (final_byte) {
    case 'C':
      return kCtrlRight;
    case 'D':
      return kCtrlLeft;
    case 'H':
      return kCtrlHome;
    case 'F':
      return kCtrlEnd;
    default:
      return 0;
  }
}

// The keys of ESC [ n ~ and ESC [ n ; m ~.
int tilde_scan(int n, int modifier) {
  if (n >= 11 && n <= 15) return function_key(n - 10, modifier);  // F1 to F5
  if (n >= 17 && n <= 21) return function_key(n - 11, modifier);  // F6 to F10
  if (modifier == 5) {
    if (n == 5) return kCtrlPgUp;
    if (n == 6) return kCtrlPgDn;
    return 0;
  }
  if (modifier != 1) return 0;
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 4:
    case 8:
      return kEnd;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    default:
      return 0;
  }
}

// Scan code of ESC intro parameters final; 0 for a sequence the table does
// not know.
int sequence_scan(char intro, std::string_view parameters, char final_byte) {
  int n = 0;
  int modifier = 1;
  if (!parse_parameters(parameters, n, modifier)) return 0;
  const bool bare = parameters.empty();
  if (final_byte >= 'P' && final_byte <= 'S') {
    // F1 to F4: ESC O P..S, with a modifier ESC [ 1 ; m P..S.
    const int key = final_byte - 'P' + 1;
    if (bare) return intro == 'O' ? function_key(key, 1) : 0;
    if (n != 1 || modifier == 1) return 0;
    return function_key(key, modifier);
  }
  if (bare) return bare_scan(intro, final_byte);
  if (intro != '[') return 0;
  if (final_byte != '~') return n == 1 && modifier == 5 ? ctrl_letter_scan(final_byte) : 0;
  return tilde_scan(n, modifier);
}

void extended(int scan, std::vector<int>& out) {
  out.push_back(0);
  out.push_back(scan);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, std::vector<int>& out) {
  for (char ch : bytes) byte(static_cast<unsigned char>(ch), out);
}

void KeyDecoder::reset() {
  state_ = State::ground;
  held_.clear();
  utf8_length_ = 0;
  overlong_ = false;
}

void KeyDecoder::ground(unsigned char b, std::vector<int>& out) {
  if (b == kEsc) {
    state_ = State::escape;
    held_.assign(1, static_cast<char>(b));
    return;
  }
  if (b < 0x80) {
    switch (b) {
      case 0:  // Ctrl-Space: as a plain code it would read as an extended key's prefix
        extended(0, out);
        break;
      case 10:
        out.push_back(13);
        break;
      case 127:
        out.push_back(8);  // Backspace
        break;
      case 8:
        out.push_back(127);  // Ctrl-Backspace
        break;
      default:
        out.push_back(b);
    }
    return;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    utf8_length_ = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    utf8_length_ = 3;
  } else if (b >= 0xF0 && b <= 0xF4) {
    utf8_length_ = 4;
  } else {
    out.push_back(kReplacement);
    return;
  }
  state_ = State::utf8;
  held_.assign(1, static_cast<char>(b));
}

void KeyDecoder::byte(unsigned char b, std::vector<int>& out) {
  switch (state_) {
    case State::ground:
      ground(b, out);
      return;
    case State::escape:
      if (b == '[' || b == 'O') {
        state_ = State::sequence;
        held_.push_back(static_cast<char>(b));
        return;
      }
      out.push_back(kEsc);
      reset();
      ground(b, out);
      return;
    case State::sequence:
      if (b == '[' && held_ == "\x1b[") {  // the Linux console's F1 to F5: ESC [ [ A to E
        held_.push_back(static_cast<char>(b));
        return;
      }
      if (b >= 0x20 && b <= 0x3F) {  // parameter and intermediate bytes
        if (held_.size() < kMaxSequence) {
          held_.push_back(static_cast<char>(b));
        } else {
          overlong_ = true;
        }
        return;
      }
      if (b >= 0x40 && b <= 0x7E) {
        finish_sequence(b, out);
        return;
      }
      // A byte that cannot stand in a sequence ends it unknown.
      extended(0, out);
      reset();
      ground(b, out);
      return;
    case State::utf8:
      if ((b & 0xC0) != 0x80) {
        out.push_back(kReplacement);
        reset();
        ground(b, out);
        return;
      }
      held_.push_back(static_cast<char>(b));
      if (held_.size() < utf8_length_) return;
      if (utf8::char_length(held_, 0) == held_.size()) {
        out.push_back(static_cast<int>(utf8::decode(held_).front()));
      } else {
        out.push_back(kReplacement);  // overlong form, surrogate or beyond U+10FFFF
      }
      reset();
      return;
  }
}

void KeyDecoder::finish_sequence(unsigned char final_byte, std::vector<int>& out) {
  const char intro = held_[1];
  const std::string_view parameters = std::string_view(held_).substr(2);
  int scan = 0;
  if (held_ == "\x1b[[") {
    if (final_byte >= 'A' && final_byte <= 'E') scan = function_key(final_byte - 'A' + 1, 1);
  } else if (!overlong_) {
    scan = sequence_scan(intro, parameters, static_cast<char>(final_byte));
  }
  extended(scan, out);
  reset();
}

void KeyDecoder::no_more_bytes(std::vector<int>& out) {
  switch (state_) {
    case State::ground:
      return;
    case State::escape:
      out.push_back(kEsc);
      reset();
      return;
    case State::sequence:
      if (mode_ == Mode::batch) {
        extended(0, out);
        reset();
        return;
      }
      {
        // Esc typed on its own, then what followed it as plain keys.
        const std::string rest = held_.substr(1);
        reset();
        out.push_back(kEsc);
        for (char ch : rest) ground(static_cast<unsigned char>(ch), out);
      }
      return;
    case State::utf8:
      out.push_back(kReplacement);
      reset();
      return;
  }
}

std::vector<int> decode_batch(std::string_view bytes) {
  KeyDecoder decoder(KeyDecoder::Mode::batch);
  std::vector<int> codes;
  decoder.feed(bytes, codes);
  decoder.no_more_bytes(codes);
  return codes;
}

}  // namespace kovi
