// Turns the bytes a terminal sends into the PC character codes read_key
// expects: a plain code, or 0 followed by a scan code for an extended key.
// A character of several UTF-8 bytes gives its code point; an invalid byte
// gives U+FFFD, and a NUL byte 0,0 (otherspec), since a plain 0 would be
// taken for the prefix of an extended key. ESC followed by a byte other than
// '[' or 'O' is Esc and then that byte; ESC '[' and ESC 'O' begin a
// sequence, and a sequence the table does not know gives 0,0 (otherspec)
// and is consumed whole. The Linux console's F1 to F5, ESC [ [ A to E, are
// F1 to F5 too.
//
// The decoder is a state machine fed bytes. Whether a key is complete can
// depend on time: no_more_bytes() says that nothing further came (in time,
// or at all) and settles what is held. Interactive mode: a held ESC (with
// whatever followed it) is Esc and then those bytes as plain keys. Batch
// mode: ESC '[' and ESC 'O' always begin a sequence, so a sequence cut by the
// end of input is otherspec; a lone ESC is Esc.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovi {

class KeyDecoder {
 public:
  enum class Mode { interactive, batch };

  explicit KeyDecoder(Mode mode) : mode_(mode) {}

  // Decodes the bytes, appending the codes of every complete key to out.
  void feed(std::string_view bytes, std::vector<int>& out);
  // No further byte came: whatever is held is decoded as it stands.
  void no_more_bytes(std::vector<int>& out);
  // True while the bytes of an unfinished key are held.
  bool holding() const { return state_ != State::ground; }
  // The held bytes (a long unknown sequence is not kept whole).
  const std::string& held() const { return held_; }

 private:
  enum class State { ground, escape, sequence, utf8 };

  void byte(unsigned char b, std::vector<int>& out);
  void ground(unsigned char b, std::vector<int>& out);
  void finish_sequence(unsigned char final_byte, std::vector<int>& out);
  void reset();

  Mode mode_;
  State state_ = State::ground;
  std::string held_;
  std::size_t utf8_length_ = 0;
  bool overlong_ = false;  // a sequence too long to be any known key
};

// The codes of the whole of bytes decoded in batch mode (end of input after
// the last byte).
std::vector<int> decode_batch(std::string_view bytes);

}  // namespace kovi
