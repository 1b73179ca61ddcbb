#include "facts/record_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovi {
namespace {

using namespace std::string_literals;

std::vector<Record> read_all(std::string_view text) {
  ParseError error;
  auto records = parse_records(text, &error);
  EXPECT_TRUE(records.has_value()) << describe_parse_error("text", error);
  return records.value_or(std::vector<Record>{});
}

TEST(RecordText, ReadsEveryKindWithItsArguments) {
  struct Case {
    std::string line;
    Record record;
  };
  const std::vector<Case> cases = {
      {R"(fact(["case_number","85-XYZ-0042"]))", make_fact({"case_number", "85-XYZ-0042"})},
      {R"(fact(["miner_dead"]))", make_fact({"miner_dead"})},
      {R"(fact([]))", make_fact({})},
      {R"(fact(["",""]))", make_fact({"", ""})},
      {R"(nofact(["miner_dead"]))", make_nofact({"miner_dead"})},
      {R"(ruleexists(["rebutted","a"]))", make_ruleexists({"rebutted", "a"})},
      {R"(ruleexists([]))", make_ruleexists({})},
      {R"(logtext("cme","The Miner worked."))", make_logtext("cme", "The Miner worked.")},
      {R"(logtext("",""))", make_logtext("", "")},
      {R"(lineinpstate("12 Main",7))", make_lineinpstate("12 Main", 7)},
      {R"(lineinpstate("",-3))", make_lineinpstate("", -3)},
      {R"(lineinpstate("x",9223372036854775807))", make_lineinpstate("x", 9223372036854775807LL)},
      {R"(lineinpstate("x",-9223372036854775808))",
       make_lineinpstate("x", -9223372036854775807LL - 1)},
      {R"(lineinpstate("x",007))", make_lineinpstate("x", 7)},
      {"insmode", make_insmode()},
      {"insmode()", make_insmode()},
      {"lineinpflag", make_lineinpflag()},
      {"lineinpflag ( )", make_lineinpflag()},
      // Blanks and tabs between tokens and around the record.
      {" \tfact ( [ \"a\" ,\t\"b\" ] ) \t", make_fact({"a", "b"})},
      {"logtext\t(\t\"n\"\t,\t\"t\"\t)", make_logtext("n", "t")},
      {"lineinpstate ( \"s\" , -1 )", make_lineinpstate("s", -1)},
      // Blanks inside strings are the string's own.
      {R"(fact(["judge","                              "]))",
       make_fact({"judge", std::string(30, ' ')})},
  };
  for (const Case& c : cases) {
    ParseError error;
    const std::optional<Record> got = parse_record(c.line, &error);
    ASSERT_TRUE(got.has_value()) << c.line << ": " << describe_parse_error("line", error);
    EXPECT_TRUE(*got == c.record) << c.line << " read as " << format_record(*got);
  }
}

TEST(RecordText, StringEscapesAndRawBytes) {
  struct Case {
    std::string line;
    std::string value;
  };
  const std::vector<Case> cases = {
      {R"(fact(["a\nb"]))", "a\nb"},
      {R"(fact(["a\tb"]))", "a\tb"},
      {R"(fact(["say \"hi\""]))", "say \"hi\""},
      {R"(fact(["C:\\DIR\\"]))", "C:\\DIR\\"},
      {R"(fact(["\\n"]))", "\\n"},
      {"fact([\"a\tb\"])", "a\tb"},                            // a raw tab is kept
      {"fact([\"\xc3\xa9t\xc3\xa9\"])", "\xc3\xa9t\xc3\xa9"},  // UTF-8
      {"fact([\"\xff\xfe\xc3\"])", "\xff\xfe\xc3"},            // not UTF-8: kept as bytes
      {"fact([\"a\0b\"])"s, "a\0b"s},                          // NUL kept
      {"fact([\"\x01\x1b[31m\r\"])", "\x01\x1b[31m\r"},        // control bytes kept
      {"fact([\"a\x1a"
       "b\"])",
       "a\x1a"
       "b"},  // Ctrl-Z inside a string is a character
  };
  for (const Case& c : cases) {
    ParseError error;
    const std::optional<Record> got = parse_record(c.line, &error);
    ASSERT_TRUE(got.has_value()) << c.line << ": " << describe_parse_error("line", error);
    ASSERT_EQ(got->size(), 1u);
    EXPECT_EQ(got->at(0), c.value) << c.line;
  }
}

TEST(RecordText, ReadsAWholeTextInOrder) {
  const std::string text =
      "fact([\"case_number\",\"85-XYZ-0042\"])\r\n"
      "\r\n"
      "   \t \n"
      "\n"
      "nofact([\"miner_dead\"])\n"
      "insmode\r\n"
      "fact([\"claimant\",\"JANE\"])";  // no line end at the end
  const std::vector<Record> records = read_all(text);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_TRUE(records[0] == make_fact({"case_number", "85-XYZ-0042"}));
  EXPECT_TRUE(records[1] == make_nofact({"miner_dead"}));
  EXPECT_TRUE(records[2] == make_insmode());
  EXPECT_TRUE(records[3] == make_fact({"claimant", "JANE"}));

  EXPECT_TRUE(read_all("").empty());
  EXPECT_TRUE(read_all("\n\r\n \n").empty());
}

TEST(RecordText, CtrlZEndsTheText) {
  struct Case {
    std::string text;
    std::size_t records;
  };
  const std::vector<Case> cases = {
      {"fact([\"a\"])\r\n\x1a", 1},
      {"fact([\"a\"])\n\x1a garbage (((\nmore garbage", 1},
      {"fact([\"a\"])\x1a)))", 1},    // right after a record on its line
      {"fact([\"a\"])  \x1a\n", 1},   // after blanks
      {"  \x1a fact([\"a\"])\n", 0},  // before anything on a line
      {"\x1a", 0},                    // a file of only Ctrl-Z
      {"\x1a\x1a\x1a\n\x1a", 0},
      {"fact([\"a\x1a\"])\nfact([\"b\"])\n", 2},  // inside a string it is kept
  };
  for (const Case& c : cases) {
    ParseError error;
    const auto records = parse_records(c.text, &error);
    ASSERT_TRUE(records.has_value())
        << testing::PrintToString(c.text) << ": " << describe_parse_error("text", error);
    EXPECT_EQ(records->size(), c.records) << testing::PrintToString(c.text);
  }
}

TEST(RecordText, RefusedTextNamesLineColumnAndWhatWasExpected) {
  const std::string kind =
      "expected a record kind (insmode, lineinpstate, lineinpflag, fact, logtext, nofact, "
      "ruleexists)";
  struct Case {
    std::string text;
    std::size_t line;
    std::size_t column;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"facts([\"a\"])", 1, 1, kind},
      {"  Fact([\"a\"])", 1, 3, kind},
      {"([\"a\"])", 1, 1, kind},
      {"fact([\"a\"])\n\nfoo\n", 3, 1, kind},
      {"fact [\"a\"]", 1, 6, "expected '('"},
      {"fact(\"a\")", 1, 6, "expected '[' to start a list of strings"},
      {"fact([a])", 1, 7, "expected a string in double quotes or ']'"},
      {"fact([\"a\" \"b\"])", 1, 11, "expected ',' or ']'"},
      {"fact([\"a\",])", 1, 11, "expected a string in double quotes"},
      {"fact([\"a\"]", 1, 11, "expected ')'"},
      {"fact([\"a\"]))", 1, 12, "unexpected text after the record"},
      {"fact([\"a\"]) fact([])", 1, 13, "unexpected text after the record"},
      {"fact([\"a\"])\r\r\n", 1, 12, "unexpected text after the record"},
      {"fact([\"abc", 1, 7, "unterminated string"},
      {"fact([\"abc\\\"])", 1, 7, "unterminated string"},
      {"fact([\"a\nb\"])", 1, 7, "unterminated string"},  // a raw line end
      {"fact([\"a\\qb\"])", 1, 9, "unknown escape \\q in a string"},
      {"fact([\"a\\\xc3\xa9\"])", 1, 9, "unknown escape \\\xc3\xa9 in a string"},
      {"fact([\"a\\\x01\"])", 1, 9,
       "unknown escape in a string: a backslash followed by byte 0x01"},
      {"fact([\"a\\\xc2\x85\"])", 1, 9,
       "unknown escape in a string: a backslash followed by byte 0xC2"},
      {"fact([\"a\\\xff\"])", 1, 9,
       "unknown escape in a string: a backslash followed by byte 0xFF"},
      {"logtext([\"a\"])", 1, 9, "expected a string in double quotes"},
      {"logtext(\"a\")", 1, 12, "expected ','"},
      {"logtext(\"a\",\"b\",\"c\")", 1, 16, "expected ')'"},
      {"lineinpstate(\"a\",\"1\")", 1, 18, "expected an integer"},
      {"lineinpstate(\"a\",-)", 1, 18, "expected an integer"},
      {"lineinpstate(\"a\",1.5)", 1, 19, "expected ')'"},
      {"lineinpstate(\"a\",9223372036854775808)", 1, 18,
       "expected an integer from -9223372036854775808 to 9223372036854775807"},
      {"lineinpstate(\"a\",-9223372036854775809)", 1, 18,
       "expected an integer from -9223372036854775808 to 9223372036854775807"},
      {"lineinpstate(\"a\",99999999999999999999999999999)", 1, 18,
       "expected an integer from -9223372036854775808 to 9223372036854775807"},
      {"insmode(\"a\")", 1, 9, "expected ')'"},
      {"insmode x", 1, 9, "unexpected text after the record"},
      {"fact([\"a\"\x1a", 1, 10, "expected ',' or ']'"},  // the text ends there
      // Columns count characters, not bytes.
      {"fact([\"\xc3\xa9\xc3\xa9\" x", 1, 12, "expected ',' or ']'"},
      {"fact([\"\xff\xfe\" x", 1, 12, "expected ',' or ']'"},
      {"fact([\"\"])\r\nfact([\"\"])\r\nnofact(\"x\")\r\n", 3, 8,
       "expected '[' to start a list of strings"},
  };
  for (const Case& c : cases) {
    ParseError error;
    EXPECT_FALSE(parse_records(c.text, &error).has_value()) << testing::PrintToString(c.text);
    EXPECT_EQ(error.line, c.line) << testing::PrintToString(c.text);
    EXPECT_EQ(error.column, c.column) << testing::PrintToString(c.text);
    EXPECT_EQ(error.expected, c.expected) << testing::PrintToString(c.text);
  }
}

TEST(RecordText, BadInputsAreRefusedWithoutHarm) {
  const std::string huge_string(5'000'000, 'a');
  struct Case {
    const char* what;
    std::string text;
    std::size_t column;
  };
  const std::vector<Case> cases = {
      {"NUL outside a string", "fact(\0[\"a\"])"s, 6},
      {"NUL line", "\0"s, 1},
      {"invalid UTF-8 as a kind", "\xff\xfe(\"a\")", 1},
      {"unterminated multi-MB string", "fact([\"" + huge_string, 7},
      {"multi-MB line of garbage", std::string(3'000'000, '('), 1},
      {"multi-MB run of escapes", "fact([\"" + std::string(4'000'000, '\\'), 7},
      {"error after a multi-MB string", "fact([\"" + huge_string + "\"x", 5'000'009},
      {"unknown kind", "ruleexist([])", 1},
      {"list for logtext", "logtext([],[])", 9},
      {"integer for fact", "fact(1)", 6},
      {"string for the integer", "lineinpstate(\"a\",\"b\")", 18},
      {"huge integer", "lineinpstate(\"a\"," + std::string(1000, '9') + ")", 18},
  };
  for (const Case& c : cases) {
    ParseError error;
    EXPECT_FALSE(parse_records(c.text, &error).has_value()) << c.what;
    EXPECT_EQ(error.line, 1u) << c.what;
    EXPECT_EQ(error.column, c.column) << c.what;
    EXPECT_FALSE(error.expected.empty()) << c.what;
  }

  // A multi-MB line that is a record reads whole.
  const std::vector<Record> big = read_all("fact([\"" + huge_string + "\",\"b\\n\"])\n");
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0].at(0).size(), huge_string.size());
  EXPECT_EQ(big[0].at(1), "b\n");
}

TEST(RecordText, AllOrNothing) {
  ParseError error;
  EXPECT_FALSE(parse_records("fact([\"a\"])\nfact([\"b\"])\nfact([\"c\"\n", &error).has_value());
  EXPECT_EQ(error.line, 3u);
  EXPECT_EQ(error.column, 10u);
}

TEST(RecordText, DescribesAnErrorAsFileLineColumnAndWhat) {
  ParseError error;
  ASSERT_FALSE(parse_records("fact([\"a\"])\nfact([\"b\"]\n", &error).has_value());
  EXPECT_EQ(describe_parse_error("blcase.kvi", error), "blcase.kvi:2:11: expected ')'");
}

TEST(RecordText, WritesTheCompactForm) {
  struct Case {
    Record record;
    std::string text;
  };
  const std::vector<Case> cases = {
      {make_fact({"x_ray_evidence", "DX-12", "1/1", "1,2     "}),
       R"(fact(["x_ray_evidence","DX-12","1/1","1,2     "]))"},
      {make_fact({}), "fact([])"},
      {make_nofact({"miner_dead"}), R"(nofact(["miner_dead"]))"},
      {make_ruleexists({""}), R"(ruleexists([""]))"},
      {make_logtext("cme", "a\tb\nc \"d\" \\e"), "logtext(\"cme\",\"a\tb\\nc \\\"d\\\" \\\\e\")"},
      {make_lineinpstate("12", 345), R"(lineinpstate("12",345))"},
      {make_lineinpstate("", -9223372036854775807LL - 1),
       R"(lineinpstate("",-9223372036854775808))"},
      {make_insmode(), "insmode"},
      {make_lineinpflag(), "lineinpflag"},
      {make_fact({"a\0\r\x1a\xff"s}), "fact([\"a\0\r\x1a\xff\"])"s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_record(c.record), c.text);
    std::string out = "x";
    append_record(out, c.record);
    EXPECT_EQ(out, "x" + c.text);
  }
}

TEST(RecordText, ListNotation) {
  EXPECT_EQ(list_notation({}), "[]");
  EXPECT_EQ(list_notation({"DX-1", "DX-2"}), R"(["DX-1","DX-2"])");
  EXPECT_EQ(list_notation({"", "a\"b\\c\nd\te"}), "[\"\",\"a\\\"b\\\\c\\nd\te\"]");
}

// A record of strings without escapes, of every length around the sixteen
// bytes copied at a time and in every place in the record, is written as
// its strings in quotes; so is one of a record stored in a fact base, whose
// characters end where the next record's block begins.
TEST(RecordText, RecordsOfPlainStringsOfEveryLength) {
  for (std::size_t count = 0; count <= 4; ++count) {
    for (std::size_t length = 0; length <= 40; ++length) {
      Strings strings;
      std::string expected = "fact([";
      for (std::size_t i = 0; i < count; ++i) {
        // Lengths differ from string to string: the long one moves along.
        const std::size_t n = i == length % (count + 1) ? length : (length + i) % 5;
        strings.push_back(std::string(n, static_cast<char>('a' + i)));
        expected += (i > 0 ? ",\"" : "\"") + strings.back() + "\"";
      }
      expected += "])";
      EXPECT_EQ(format_record(make_fact(strings)), expected) << count << " " << length;
      // The record last in its kind, and one with a record after it.
      for (const std::string& text : {expected + "\n", expected + "\nfact([\"x\"])\n"}) {
        const std::optional<FactBase> facts = read_fact_base(text, nullptr);
        ASSERT_TRUE(facts.has_value()) << text;
        EXPECT_EQ(format_fact_base(*facts), text) << count << " " << length;
      }
    }
  }
}

// The notation of views is the notation of the same strings.
TEST(RecordText, ListNotationOfViewsIsTheSameAsOfStrings) {
  const std::vector<Strings> lists = {
      {}, {""}, {"DX-1", "DX-2"}, {"", "a\"b\\c\nd\te"}, {std::string(300, '"'), "x"}};
  for (const Strings& list : lists) {
    const std::vector<std::string_view> views(list.begin(), list.end());
    EXPECT_EQ(list_notation_of_views(views), list_notation(list));
    EXPECT_EQ(list_notation_of_views(views, "\n"), list_notation(list) + "\n");
  }
}

// Labels of every length up to three words, with a byte that takes an
// escape at every place (or none), among plain labels: the notation made at
// the size of the plain labels grows by exactly the escapes.
TEST(RecordText, ListNotationOfViewsEscapesAtEveryPlaceOfALabel) {
  for (std::size_t length = 0; length <= 24; ++length) {
    for (const char special : {'"', '\\', '\n'}) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::string label(length, 'L');
        if (at < length) label[at] = special;
        const Strings list = {"DX-1", label, std::string(length, 'p'), label + label};
        const std::vector<std::string_view> views(list.begin(), list.end());
        EXPECT_EQ(list_notation_of_views(views, "]"), list_notation(list) + "]")
            << length << " " << at;
      }
    }
  }
}

TEST(RecordText, FactBaseRoundTripKeepsEveryRecordInOrder) {
  FactBase facts;
  // Added out of kind order and at both ends, as a consultation does.
  facts.add_end(make_fact({"case_number", "85-XYZ-0042"}));
  facts.add_end(make_logtext("cme", "\tThe Miner \"worked\"\nfor C:\\years.\n"));
  facts.add_front(make_fact({"cme", "12"}));
  facts.add_end(make_fact({"judge", std::string(30, ' ')}));
  facts.add_end(make_fact({"empty", "", ""}));
  facts.add_end(make_fact({}));
  facts.add_end(make_fact({"claimant", "J\xc3\xa9r\xc3\xb4me \xe2\x80\x94 \xf0\x9f\x98\x80"}));
  facts.add_end(make_fact({"bytes", "\xff\x00\x1a\r\x1b"s}));
  facts.add_end(make_nofact({"miner_dead"}));
  facts.add_end(make_ruleexists({"rebutted"}));
  facts.add_front(make_ruleexists({"eligible"}));
  facts.add_end(make_lineinpstate("typed \"text\"\\", 42));
  facts.add_end(make_lineinpflag());
  facts.add_end(make_insmode());
  facts.add_end(make_insmode());
  facts.add_front(make_logtext("cme", "newer"));

  const std::string text = format_fact_base(facts);
  // Kind by kind, in kind-number order, one record per line.
  EXPECT_EQ(text.substr(0, text.find("fact(")),
            "insmode\ninsmode\nlineinpstate(\"typed \\\"text\\\"\\\\\",42)\nlineinpflag\n");

  const std::vector<Record> records = read_all(text);
  FactBase loaded;
  for (const Record& r : records) loaded.add_end(r);
  ASSERT_EQ(loaded.size(), facts.size());
  for (Kind kind : kAllKinds) {
    ASSERT_EQ(loaded.records(kind).size(), facts.records(kind).size()) << kind_name(kind);
    for (std::size_t i = 0; i < facts.records(kind).size(); ++i) {
      EXPECT_TRUE(loaded.records(kind)[i] == facts.records(kind)[i])
          << kind_name(kind) << " " << i << ": " << format_record(loaded.records(kind)[i]);
    }
  }
  EXPECT_EQ(format_fact_base(loaded), text);
  EXPECT_EQ(format_fact_base(FactBase{}), "");
}

// The reader takes a text in pieces of any size: every way of cutting it
// gives the records, and the errors, of the whole text.
TEST(RecordTextReader, AnyCutIntoPiecesReadsAsTheWholeText) {
  const std::vector<std::string> texts = {
      "fact([\"case_number\",\"85-XYZ-0042\"])\r\n\r\n  \t\n"
      "logtext(\"cme\",\"a\\nb \\\"c\\\" \\\\\")\ninsmode\r\nlineinpstate(\"x\",-12)\n"
      "fact([\"claimant\",\"J\xc3\xa9r\xc3\xb4me\"])",
      "fact([\"a\"])\nfact([\"b\"])\x1a garbage\nmore",
      "fact([\"a\"])\n\nfact([\"b\" x])\nfact([\"c\"])\n",
      "fact([\"a\"])\nfact([\"\xc3\xa9\xc3\xa9\\q\"])",
      "",
      "\n\n",
      // A byte-order mark at the start is skipped, anywhere else it is text.
      "\xEF\xBB\xBF" "fact([\"a\"])\n",
      "\xEF\xBB\xBF",
      "\xEF\xBB",
      "\xEF\xBB\xBF\xEF\xBB\xBF" "fact([\"a\"])\n",
      "\xEF\xBBXfact([\"a\"])\n",
      // Lines that go wrong long before their end.
      "fact([\"a\"])\n\0\0\0\0\0\0\0\0\0\0\n"s,
      "fact([\"a\"] )  junk junk junk\nfact([])\n",
      "lineinpstate(\"a\",-x123456789)\n",
      "lineinpstate(\"a\",12 3456789)\n",
      "fact([\"a\\\xc3\xa9 and more and more\"])\n",
      "insmode() trailing text here\n",
      "lineinpflag x\n",
      "facts([\"a\"])\n",
      "FACT([\"a\"])\n",
      "fact([\"a\"]\r\r\r\r\r\r\r)\n",
      "fact([\"a\"])\r\r\n",
      "logtext(\"a\" \"b\")\n",
      "fact([\"a\",\"b\" \"c\"])\n",
      "fact([\"a\", x])\n",
      "fact(\x1a[\"a\"])\ntail\n",
      "fact([\"a\",\x1a\"b\"])\ntail\n",
      "  \x1a not read\n",
  };
  for (const std::string& text : texts) {
    ParseError whole_error;
    const auto whole = parse_records(text, &whole_error);
    for (std::size_t piece = 1; piece <= text.size() + 1; ++piece) {
      for (std::size_t first = 0; first <= std::min(text.size(), piece); ++first) {
        std::vector<Record> records;
        RecordTextReader reader([&](const PackedRecord& r) { records.emplace_back(r); });
        // A first piece of `first` bytes, then pieces of `piece` bytes.
        bool more = reader.add(std::string_view(text).substr(0, first));
        for (std::size_t at = first; more && at < text.size(); at += piece) {
          more = reader.add(std::string_view(text).substr(at, piece));
        }
        ParseError error;
        const bool read = reader.finish(&error);
        const std::string where = testing::PrintToString(text) + " cut at " +
                                  std::to_string(first) + " then every " + std::to_string(piece);
        ASSERT_EQ(read, whole.has_value()) << where;
        if (read) {
          EXPECT_EQ(records, *whole) << where;
        } else {
          EXPECT_EQ(error.line, whole_error.line) << where;
          EXPECT_EQ(error.column, whole_error.column) << where;
          EXPECT_EQ(error.expected, whole_error.expected) << where;
        }
      }
    }
  }
}

// A line whose end has not come is refused as soon as it cannot be a
// record: the reader wants no more, and says what the whole line would.
TEST(RecordTextReader, ALineIsRefusedAsSoonAsItCannotBeARecord) {
  struct Case {
    std::string start;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"\0"s, "1:1: expected a record kind (insmode, lineinpstate, lineinpflag, fact, logtext, "
               "nofact, ruleexists)"},
      {"fact([\"a\"] x", "1:12: expected ')'"},
      {"fact([\"long string \\q", "1:20: unknown escape \\q in a string"},
      {"fact([\"a\\\xc3\xa9", "1:9: unknown escape \\\xc3\xa9 in a string"},
      {"insmode()x", "1:10: unexpected text after the record"},
      {"lineinpstate(\"a\",1x", "1:19: expected ')'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    RecordTextReader reader([](const PackedRecord&) {});
    bool more = reader.add(c.start);
    // Far less than the line would be: what follows is never asked for.
    for (int i = 0; more && i < 8; ++i) more = reader.add(std::string(1024, 'y'));
    EXPECT_FALSE(more);
    ParseError error;
    EXPECT_FALSE(reader.finish(&error));
    EXPECT_EQ(describe_parse_error("t", error), "t:" + c.error);
  }
  // Blanks before a record are counted, not held: the record after them
  // reads, and an error after them has its column.
  for (const std::string& end : {"fact([\"a\"])\n"s, "fact([\"a\"] x\n"s}) {
    std::vector<Record> records;
    RecordTextReader blanks([&](const PackedRecord& r) { records.emplace_back(r); });
    EXPECT_TRUE(blanks.add("insmode\n"));
    for (int i = 0; i < 256; ++i) EXPECT_TRUE(blanks.add(std::string(4096, i % 2 == 0 ? ' ' : '\t')));
    blanks.add(end);
    ParseError error;
    const bool read = blanks.finish(&error);
    if (end.find('x') == std::string::npos) {
      ASSERT_TRUE(read) << describe_parse_error("t", error);
      ASSERT_EQ(records.size(), 2u);
      EXPECT_EQ(records[1], make_fact({"a"}));
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(describe_parse_error("t", error), "t:2:" + std::to_string(256 * 4096 + 12) + ": expected ')'");
    }
  }
  // A string goes on for as long as it goes on.
  RecordTextReader reader([](const PackedRecord&) {});
  EXPECT_TRUE(reader.add("fact([\"a"));
  for (int i = 0; i < 64; ++i) EXPECT_TRUE(reader.add(std::string(1024, '\0')));
}

// A line is read where it lies in its piece when the piece holds enough
// text after it, and from a copy when not (the last line of a text or of a
// piece): both give the same records and the same errors, whatever bytes
// (quotes, backslashes, blanks) follow the line's end.
TEST(RecordTextReader, ALineReadsTheSameWhereverItLies) {
  const std::vector<std::string> lines = {
      // Lines that read.
      "fact([\"a\"])",
      "fact([])",
      "fact([ \"a\" , \"\" ])\t ",
      "fact([\"a\\\"b\\\\\",\"c\\nd\"])",
      "insmode",
      "lineinpflag()",
      "lineinpstate(\"x\",-12)",
      "logtext(\"a\",\"b\\n\")",
      "  \t",
      "",
      "fact([\"a\"])\x1a",
      // Lines refused at or near their end.
      "fact",
      "fact ",
      "fact(",
      "fact([",
      "fact([\"a\"",
      "fact([\"a\",",
      "fact([\"a\"]",
      "fact([\"abc",
      "fact([\"abc\\",
      "fact([\"abc\\\"",
      "fact([\"a\"]) x",
      "logtext(\"a\"",
      "logtext(\"a\",",
      "lineinpstate(\"a\",",
      "lineinpstate(\"a\",12",
      "insmode(",
      "insmode \t",
  };
  // A record full of quotes and backslashes, which the scans of a line read
  // past its end find.
  const std::string after = "fact([\"\\\"\\\"\\\\\\\"\",\"\\\\\\\\\\\\\",\"\\\"]\\\"\"])";
  const std::vector<Record> after_records = read_all(after);
  for (const std::string& line : lines) {
    ParseError alone_error;
    const auto alone = parse_records(line, &alone_error);
    for (const std::string end : {"\n", "\r\n"}) {
      const std::string text = line + end + after + end + after;
      ParseError error;
      const auto records = parse_records(text, &error);
      const std::string where = testing::PrintToString(text);
      ASSERT_EQ(records.has_value(), alone.has_value()) << where;
      if (alone) {
        std::vector<Record> expected = *alone;
        // A Ctrl-Z ends the text there.
        if (line.find('\x1a') == std::string::npos) {
          expected.insert(expected.end(), after_records.begin(), after_records.end());
          expected.insert(expected.end(), after_records.begin(), after_records.end());
        }
        EXPECT_EQ(*records, expected) << where;
      } else {
        EXPECT_EQ(error.line, 1u) << where;
        EXPECT_EQ(error.column, alone_error.column) << where;
        EXPECT_EQ(error.expected, alone_error.expected) << where;
      }
    }
  }
}

// Once a Ctrl-Z or a bad line has ended the text, the reader wants no more.
TEST(RecordTextReader, WantsNoMoreAfterTheEndOfTheText) {
  std::size_t taken = 0;
  RecordTextReader ended([&](const PackedRecord&) { ++taken; });
  EXPECT_TRUE(ended.add("fact([\"a\"])\n"));
  EXPECT_FALSE(ended.add("\x1a\n"));
  EXPECT_FALSE(ended.add("fact([\"b\"])\n"));
  EXPECT_TRUE(ended.finish(nullptr));
  EXPECT_EQ(taken, 1u);

  RecordTextReader failed([&](const PackedRecord&) { ++taken; });
  EXPECT_FALSE(failed.add("fact(\n"));
  EXPECT_FALSE(failed.add("fact([\"b\"])\n"));
  ParseError error;
  EXPECT_FALSE(failed.finish(&error));
  EXPECT_EQ(describe_parse_error("blcase.kvi", error),
            "blcase.kvi:1:6: expected '[' to start a list of strings");
  EXPECT_EQ(taken, 1u);
}

// A value of millions of characters, or of line breaks written as escapes,
// read in pieces and written in pieces, comes back as it was.
TEST(RecordText, HugeValuesReadAndWriteInPieces) {
  const std::string plain(3'000'000, 'x');
  std::string escapes;
  for (int i = 0; i < 1'000'000; ++i) escapes += "\\n";
  const std::string text = "fact([\"remarks\",\"" + plain + "\"])\nfact([\"claimant\",\"" +
                           escapes + "\"])\nfact([\"judge\",\"\"])\n";
  FactBaseReader reader;
  for (std::size_t at = 0; at < text.size(); at += 65536) {
    ASSERT_TRUE(reader.add(std::string_view(text).substr(at, 65536)));
  }
  ParseError error;
  const std::optional<FactBase> facts = reader.finish(&error);
  ASSERT_TRUE(facts.has_value()) << describe_parse_error("text", error);
  const auto& list = facts->records(Kind::fact);
  ASSERT_EQ(list.size(), 3u);
  // (Compared whole, so that a failure does not print millions of characters.)
  EXPECT_TRUE(list[0].at(1) == plain);
  EXPECT_TRUE(list[1].at(1) == std::string(1'000'000, '\n'));

  std::string written;
  std::size_t pieces = 0;
  EXPECT_TRUE(write_fact_base(*facts, [&](std::string_view piece) {
    EXPECT_LE(piece.size(), 256u * 1024);
    EXPECT_FALSE(piece.empty());
    written.append(piece);
    ++pieces;
    return true;
  }));
  EXPECT_TRUE(written == text);
  EXPECT_GT(pieces, 10u);
  EXPECT_TRUE(format_fact_base(*facts) == text);
  const std::size_t line = text.find("fact([\"claimant\"");
  EXPECT_TRUE(format_record(list[1]) == text.substr(line, text.find('\n', line) - line));
}

// A sink that refuses a piece stops the writing: no further piece comes.
TEST(RecordText, WritingStopsWhenAPieceIsRefused) {
  FactBase facts;
  for (int i = 0; i < 20000; ++i) facts.add_end(make_fact({"x_ray_evidence", std::to_string(i)}));
  std::size_t pieces = 0;
  EXPECT_FALSE(write_fact_base(facts, [&](std::string_view) { return ++pieces < 2; }));
  EXPECT_EQ(pieces, 2u);
  EXPECT_TRUE(write_fact_base(FactBase{}, [&](std::string_view) { return false; }));
}

// read_fact_base keeps the records of a text in a base of their own, in the
// order and with the strings parse_records gives.
TEST(RecordText, ReadFactBaseHoldsWhatParseRecordsGives) {
  const std::string text =
      "insmode\nfact([\"b\",\"\"])\nnofact([\"n\"])\nfact([\"a\\\"q\"])\n"
      "lineinpstate(\"s\",3)\nruleexists([])\nlogtext(\"l\",\"t\\tu\")\nlineinpflag()\n";
  const std::optional<FactBase> facts = read_fact_base(text, nullptr);
  ASSERT_TRUE(facts.has_value());
  FactBase expected;
  for (const Record& r : read_all(text)) expected.add_end(r);
  for (Kind kind : kAllKinds) {
    const auto& got = facts->records(kind);
    const auto& want = expected.records(kind);
    ASSERT_EQ(got.size(), want.size()) << kind_name(kind);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == want[i]) << kind_name(kind);
  }
  EXPECT_EQ(format_fact_base(*facts), format_fact_base(expected));
  ParseError error;
  EXPECT_FALSE(read_fact_base("fact([\"a\"])\nfact(\n", &error).has_value());
  EXPECT_EQ(error.line, 2u);
}

}  // namespace
}  // namespace kovi
