/*
 * Checks how read_decision_layout splits the plain text of a decision into caption rows and body
 * paragraphs, and how visible_text replaces what cannot be shown. Layouts are compared through
 * describe_all, whose one-line strings pin kind, indent, empty lines before and the column of each
 * piece at once. A golden file covers a whole decision, a table of BodyCase values covers the
 * rules for the body one by one, and the last test compares word sequences over generated texts.
 * There expected_words works from the raw text and layout_words from the layout, and both end in
 * words_of so that they split alike.
 */
#include "document/decision_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/layout_describe.h"

namespace kovi {
namespace {

// A file that cannot be opened gives an empty string, not an error here; it then shows as failed
// comparisons in the tests that expect the golden rows.
std::string golden_decision() {
  // Binary mode keeps the line ends as they are stored, since the reader treats a carriage return
  // before the line end specially.
  std::ifstream in(std::string(KOVI_SOURCE_DIR) + "/tests/document/golden/typical_road.txt",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The words of a text in order: what is left between blanks, tabs and line
// ends, and each bar a word of its own (the caption's cells meet before it).
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '|') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is cleared before the next word is
      // gathered.
      word.clear();
      // "a|b" thus gives "a", "|", "b", the same words whether the bar stands inside a line or
      // begins the right cell of a caption row.
      if (c == '|') words.emplace_back("|");
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The words of the decision as the reader must keep them: line by line, the
// line end (with a carriage return before it) gone, stand-ins for the rest.
std::vector<std::string> expected_words(std::string_view text) {
  // A UTF-8 byte order mark is dropped at the very start only; it is no part of the first word.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string visible;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a line end still counts: end becomes the size, and start then passes it
    // and ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    visible += visible_text(line) + "\n";
    start = end + 1;
  }
  return words_of(visible);
}

// Walks the layout in reading order: caption before body, and in each row the left cell before the
// right. Columns, indents and paragraph breaks leave no trace in the result, so only lost, added,
// changed or reordered words can make it differ from expected_words.
std::vector<std::string> layout_words(const DecisionLayout& layout) {
  std::string text;
  auto add = [&](const std::vector<Placed>& pieces) {
    // The line end after each piece keeps the last word of one piece from running into the first
    // of the next.
    for (const Placed& piece : pieces) text += piece.text + "\n";
  };
  for (const CaptionRow& row : layout.caption) {
    add(row.left);
    add(row.right);
  }
  for (const Paragraph& paragraph : layout.body) add(paragraph.pieces);
  return words_of(text);
}

TEST(DecisionLayoutTest, TheComposedDecisionReadsAsCaptionTitlesParagraphsAndSignature) {
  const DecisionLayout layout = read_decision_layout(golden_decision());
  // Each string is one row: the pieces of the left cell as column:text, then, where the line has a
  // bar, " | " and the pieces of the right cell. The bar itself is the first text of the right
  // cell, and columns there count from it, hence "0:|". The dots without a bar in the ninth row do
  // not end the caption; the dots with a bar in the last row do.
  EXPECT_EQ(describe_all(layout.caption),
            (std::vector<std::string>{
                "row",
                "row",
                "row",
                "row 0:Varnholm 23:Quillbury",
                "row 39:Corbel Row,N.W.",
                "row 39:Pellmarsh 47110",
                "row",
                "row",
                "row 0:.........................................",
                "row | 0:| DATE ISSUED: December 22, 2026",
                "row 0:In the matter of | 0:| Case No: 85-XYZ-0042",
                "row | 0:| OWCP No: 000-00-0000",
                "row 0:JANE Q. SAMPLE | 0:|",
                "row 16:Claimant, | 0:|",
                "row 8:v. | 0:|",
                "row | 0:|",
                "row 0:DIRECTOR, OFFICE OF WORKERS' | 0:|",
                "row 0:COMPENSATION PROGRAMS, | 0:|",
                "row 16:Respondent | 0:|",
                "row | 0:|",
                "row 0:........................................ | 0:|",
            }));
  // Body strings begin with F for flowing text, P for a line that keeps its place and C for a
  // centred one, followed by the indent. A "k" means the paragraph stays with the next, "^2" means
  // two empty lines before it, and then come the pieces as column:text.
  const std::vector<std::string> body = describe_all(layout.body);
  // Has to stop the test on a mismatch, because the iterator ranges and body[10] below reach into
  // the vector by fixed positions.
  ASSERT_EQ(body.size(), 24u);
  EXPECT_EQ(
      std::vector<std::string>(body.begin(), body.begin() + 9),
      (std::vector<std::string>{
          "F0 ^1 0:Counsel:",
          "F0k ^1 0:A. B. ADVOCATE, ESQ.",
          "P16 16:For the Claimant",
          "F0k ^1 0:C. D. SOLICITOR, ESQ.",
          "P16 16:For the Respondent",
          "F0k ^1 0:Before:  ANSEL V. MORROWAY",
          "P16 16:Administrative Law Judge",
          "C0k ^2 0:DECISION AND ORDER -- AWARDING BENEFITS",
          "F8 ^2 8:This Decision and Order approves the claim of JANE Q. SAMPLE to benefits "
          "under the Black Lung Benefits Act, 30 U.S.C. 901 et seq., hereinafter referred to "
          "as the Act, and the regulations promulgated thereunder and found at Title 20, Code "
          "of Federal Regulations on the ground that the evidence in this record is "
          "sufficient to support a finding that he is totally disabled due to "
          "pneumoconiosis.  Pneumoconiosis is defined in the Act as a chronic dust disease "
          "of the lung and its sequelae, including pulmonary and respiratory impairments, "
          "arising out of coal mine employment, and commonly is known as black lung.",
      }));
  EXPECT_EQ(body[10],
            "F8 ^1 8:The claim in this matter was filed on June 15, 1979 and, thus, is subject "
            "to Parts 410 and 727 of the regulations.");
  EXPECT_EQ(
      std::vector<std::string>(body.begin() + 16, body.end()),
      (std::vector<std::string>{
          "C0k ^1 0:ORDER",
          "F8 ^1 8:The Director, Office of Workers' Compensation Programs, is ordered to "
          "arrange for the payment from the Black Lung Disability Trust Fund to the Claimant "
          "of all benefits, including medical benefits, to which the Claimant is entitled "
          "under the Act, augmented by two dependents, commencing with the Month of June, "
          "1979.",
          "P48k ^3 48:______________________________",
          "P48k 48:ANSEL V. MORROWAY",
          "P48 48:Administrative Law Judge",
          "F0k ^2 0:Pellmarsh",
          "F0 0:AVM:",
          "F0 ^2 0:NOTICE OF APPEAL RIGHTS:  Any party dissatisfied with this Decision and "
          "Order may appeal it to the Benefits Review Board within 30 days from the date on "
          "which this Decision and Order is filed in the office of the district director (Sec. "
          "802.205(a)), by filing a Notice of Appeal with the Benefits Review Board, Corbel "
          "Row, N.W., Suite 757, Pellmarsh 47110.",
      }));
}

// One row of the table: a label for failure messages, the raw text to read, and the describe_all
// strings expected for its body.
struct BodyCase {
  std::string name;
  std::string text;
  std::vector<std::string> paragraphs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BodyCase. With it a failure shows the label of the case instead of a dump of the struct.
void PrintTo(const BodyCase& c, std::ostream* out) {
  *out << c.name;
}

class BodyReadingTest : public ::testing::TestWithParam<BodyCase> {};

TEST_P(BodyReadingTest, ReadsTheBlock) {
  const DecisionLayout layout = read_decision_layout(GetParam().text);
  // Holds for every case in the table because none has a line of dots closed by a bar; without one
  // the whole text is body.
  EXPECT_TRUE(layout.caption.empty());
  EXPECT_EQ(describe_all(layout.body), GetParam().paragraphs);
}

// Has blanks before its line ends and double blanks inside. The former must shrink to the single
// blank that joins two lines, while "and  all  parties" keeps its own.
const std::string kLongLine =
    "\tA hearing in this matter was held at SAMPLETOWN on \n"
    "October 15, 1984 at which the Claimant was present and  all  parties were \n"
    "represented by counsel. \n";

// Tab stops are 8 columns apart: "In the matter of" ends at column 16, so three tabs put the bar
// at 40. A gap of four blanks splits a line into pieces ("a    b" gives 0 and 5), one of three
// does not. A title is centred when its middle lies near that of the page: 40 characters from
// column 16 have theirs at 36 and ORDER from 32 at 34.5, while "Administrative Law Judge" from 16
// has it at 28 and stays placed.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BodyReadingTest,
    ::testing::Values(
        BodyCase{"reflowed lines join, blanks inside kept, those at the ends dropped",
                 kLongLine,
                 {"F8 8:A hearing in this matter was held at SAMPLETOWN on October 15, 1984 at "
                  "which the Claimant was present and  all  parties were represented by counsel."}},
        BodyCase{"a short paragraph with its first-line tab flows",
                 "\tThe claim is denied\nfor want of evidence.\n",
                 {"F8 8:The claim is denied for want of evidence."}},
        BodyCase{"short lines not set off stay lines",
                 "Pellmarsh\nAVM:\n",
                 {"F0k 0:Pellmarsh", "F0 0:AVM:"}},
        BodyCase{"a paragraph on one long line",
                 "\tThe claim " + std::string(200, 'x') + "\n",
                 {"F8 8:The claim " + std::string(200, 'x')}},
        BodyCase{"titles centred by tabs",
                 "\t\tDECISION AND ORDER -- DENIAL OF BENEFITS\n\n\t\t\t\tORDER\n",
                 {"C0k 0:DECISION AND ORDER -- DENIAL OF BENEFITS", "C0k ^1 0:ORDER"}},
        BodyCase{
            "a title with its paragraph right under it",
            "\t\t\t\tORDER\n\tThe Claim of JOHN DOE for benefits under the Act is denied.\n",
            {"C0k 0:ORDER", "F8 8:The Claim of JOHN DOE for benefits under the Act is denied."}},
        BodyCase{"a line set off but not about the middle keeps its place",
                 "\t\tAdministrative Law Judge\n\n\t\t\t\t\t\tSo ordered.\n",
                 {"P16 16:Administrative Law Judge", "P48 ^1 48:So ordered."}},
        BodyCase{"the signature block keeps its lines together",
                 "\t\t\t\t\t\t______________________________\n\t\t\t\t\t\tCAROLINE P. DUMAS   "
                 "          \n\t\t\t\t\t\tAdministrative Law Judge\n",
                 {"P48k 48:______________________________", "P48k 48:CAROLINE P. DUMAS",
                  "P48 48:Administrative Law Judge"}},
        BodyCase{"a name and the line set off under it",
                 "MARGARET L. OSGOOD, ESQ.\n\t\tFor the Claimant\n",
                 {"F0k 0:MARGARET L. OSGOOD, ESQ.", "P16 16:For the Claimant"}},
        BodyCase{"blanks set off as tabs do",
                 "        Indented by blanks.\n   Three blanks.\n",
                 {"F8k 8:Indented by blanks.", "F3 3:Three blanks."}},
        BodyCase{"gaps of a tab or four blanks place the pieces",
                 "Varnholm               Quillbury\nIn the matter of\t\t\t| Case No: 1\n"
                 "finding that   he is\na    b\n",
                 {"P0k 0:Varnholm 23:Quillbury", "P0k 0:In the matter of 40:| Case No: 1",
                  "F0k 0:finding that   he is", "P0 0:a 5:b"}},
        BodyCase{"a line set off in a paragraph begins a new one",
                 "\tThe first paragraph is long enough that it flows over the line\nend.\n"
                 "\tAnd the second one, typed without an empty line before it, flows\ntoo.\n",
                 {"F8 8:The first paragraph is long enough that it flows over the line end.",
                  "F8 8:And the second one, typed without an empty line before it, flows too."}},
        BodyCase{"empty lines before each block, lines of blanks and tabs among them",
                 "\n\nFirst.\n \t \n\n\tSecond one.\n\n\n",
                 {"F0 ^2 0:First.", "F8 ^2 8:Second one."}},
        BodyCase{"a bar line without the closing dots is no caption",
                 "JANE Q. SAMPLE                          |\n\t\tClaimant,\t\t|\n",
                 {"P0k 0:JANE Q. SAMPLE 40:|", "P16 16:Claimant, 40:|"}},
        BodyCase{
            "line ends of CR LF",
            "\tOne line that is long enough to make a paragraph flow\r\n"
            "on.\r\n\r\nAVM:\r\n",
            {"F8 8:One line that is long enough to make a paragraph flow on.", "F0 ^1 0:AVM:"}},
        BodyCase{"a heading of capitals stays with the paragraph after it",
                 "NOTICE OF APPEAL RIGHTS\n\n\tAny party may appeal.\n\nFINDINGS:\n"
                 "\tThe claim.\n\nNOTICE, too long to be a heading: "
                 "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n\nNot a Heading\n",
                 {"F0k 0:NOTICE OF APPEAL RIGHTS", "F8 ^1 8:Any party may appeal.",
                  "F0k ^1 0:FINDINGS:", "F8 8:The claim.",
                  "F0 ^1 0:NOTICE, too long to be a heading: XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
                  "F0 ^1 0:Not a Heading"}},
        BodyCase{"a party without counsel: its line takes the place of the empty name",
                 "Counsel:\n\n\n\t\tFor the Claimant\n\nPAUL R. VENNER, ESQ.\n"
                 "\t\tFor the Respondent\n\n\n\t\tFor the Director\n",
                 {"F0 0:Counsel:", "P16 ^1 16:For the Claimant", "F0k ^1 0:PAUL R. VENNER, ESQ.",
                  "P16 16:For the Respondent", "P16 ^1 16:For the Director"}},
        BodyCase{"other lines keep the empty lines before them",
                 "Counsel:\n\n\n\t\tAdministrative Law Judge\n",
                 {"F0 0:Counsel:", "P16 ^2 16:Administrative Law Judge"}},
        BodyCase{"an empty text", "", {}}, BodyCase{"only empty lines", "\n\n \n\t\n", {}}));

TEST(DecisionLayoutTest, TheLetterheadIsTheLinesWithoutABarAboveTheFirstLineOfDots) {
  // Takes the flag of each caption row in order. For a text without a caption the result is empty.
  const auto letterhead = [](std::string_view text) {
    std::vector<bool> rows;
    // The layout is a temporary, and the loop keeps it alive only because caption is a data member
    // named directly. Behind an accessor returning a reference it could be destroyed before the
    // first row is read.
    for (const CaptionRow& row : read_decision_layout(text).caption) rows.push_back(row.letterhead);
    return rows;
  };
  // Eight rows stand above the first line of dots; that line itself already belongs to the rest.
  EXPECT_EQ(letterhead(golden_decision()),
            (std::vector<bool>{true, true, true, true, true, true, true, true, false, false,
                               false, false, false, false, false, false, false, false, false,
                               false, false}));
  // Without a line of dots before the caption's last, there is none.
  EXPECT_EQ(letterhead("LETTERHEAD\nIn the matter of | Case\n....|\n"),
            (std::vector<bool>{false, false, false}));
  // A line with a bar above the dots is the caption's, not the letterhead's.
  EXPECT_EQ(letterhead("TOP\nSide | bar\n....\n....|\n"),
            (std::vector<bool>{true, false, false, false}));
}

TEST(DecisionLayoutTest, TheCaptionRunsThroughTheFirstLineOfDotsAndABar) {
  // The caption ends at the first line of dots with a bar, blanks around them allowed, and not at
  // the bare "..." of the second line. Only the first bar of a line divides it, so "| second |
  // bar" stays whole in the right cell, and a left cell longer than the usual column is not cut.
  const DecisionLayout layout = read_decision_layout(
      "LETTERHEAD\n...\n"
      "A NAME LONGER THAN THE COLUMN OF THE BAR, TOO LONG |\n"
      "\t\t\t\t\t|\tafter a tab\n"
      "No bar here, and a | second | bar\n"
      "   ...  |  \n"
      "\tBody.\n"
      "....|\n");
  EXPECT_EQ(describe_all(layout.caption), (std::vector<std::string>{
                                              "row 0:LETTERHEAD",
                                              "row 0:...",
                                              "row 0:A NAME LONGER THAN THE COLUMN OF THE BAR, TOO "
                                              "LONG | 0:|",
                                              "row | 0:| 8:after a tab",
                                              "row 0:No bar here, and a | 0:| second | bar",
                                              "row 3:... | 0:|",
                                          }));
  // After the caption has closed, a second line of dots and a bar is ordinary text, here joined to
  // the paragraph that the tab opened.
  EXPECT_EQ(describe_all(layout.body), (std::vector<std::string>{"F8 8:Body. ....|"}));

  // Two dots, or text after the bar, do not close a caption.
  EXPECT_TRUE(read_decision_layout("Top\n..|\n").caption.empty());
  // Three dots are enough to close a caption, as the test text above shows, but nothing except
  // blanks may follow the bar.
  EXPECT_TRUE(read_decision_layout("Top\n....| x\n").caption.empty());
  // The closing line needs neither a line end nor any line before it.
  EXPECT_EQ(read_decision_layout("....|").caption.size(), 1u);
}

TEST(DecisionLayoutTest, VisibleTextKeepsWhatAWordProcessorShowsAndStandsInForTheRest) {
  std::string six_stand_ins;
  // One U+FFFD for each of the six control characters in the case below, the carriage return among
  // them.
  for (int i = 0; i < 6; ++i) six_stand_ins += "\xEF\xBF\xBD";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain text, a tab\tand \"quotes\" & <marks>",
       "plain text, a tab\tand \"quotes\" & <marks>"},
      {"JOS\xC3\x89 MU\xC3\x91OZ \xE6\x9D\x8E \xF0\x9F\x98\x80 \xE2\x82\xAC",
       "JOS\xC3\x89 MU\xC3\x91OZ \xE6\x9D\x8E \xF0\x9F\x98\x80 \xE2\x82\xAC"},
      {std::string("a\0b", 3),
       "a\xEF\xBF\xBD"
       "b"},
      {"\x01\x1B\x1F\r\x0B\x0C", six_stand_ins},
      {"del\x7F", "del\xEF\xBF\xBD"},
      {"c1 \xC2\x80\xC2\x9B\xC2\x9F nbsp \xC2\xA0",
       "c1 \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD nbsp "
       "\xC2\xA0"},
      {"bad \xFF \xC3 \xC0\xAF \xED\xA0\x80",
       "bad \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF"
       "\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xE2\x80\xAE"
       "evil\xE2\x80\xAC \xE2\x81\xA6x\xE2\x81\xA9 \xE2\x80\x8F",
       "\xEF\xBF\xBD"
       "evil\xEF\xBF\xBD \xEF\xBF\xBDx\xEF\xBF\xBD \xEF\xBF\xBD"},
      // The marks that turn the direction: left-to-right, right-to-left, Arabic.
      {"a\xE2\x80\x8E"
       "b\xE2\x80\x8F"
       "c\xD8\x9C"
       "d \xE2\x80\x8D joiner kept",
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD"
       "c\xEF\xBF\xBD"
       "d \xE2\x80\x8D joiner kept"},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(visible_text(line), shown) << line;
}

// Every text, however edited, keeps its words in their order.
TEST(DecisionLayoutTest, NoTextLosesOrReordersAWord) {
  // Fixed edge cases: nothing at all, only blanks, a byte order mark, bars on both sides of a
  // closing line, and carriage returns that end no line.
  std::vector<std::string> texts = {
      golden_decision(), "",          "\n", "x", " \t \n\t", "\xEF\xBB\xBFword",
      "|\n....|\n|",     "a\r\rb\r\n"};
  std::string crlf;
  for (const char c : golden_decision())
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  texts.push_back(crlf);
  const std::vector<std::string> tokens = {"word",
                                           "WORD,",
                                           "x",
                                           " ",
                                           "  ",
                                           "    ",
                                           "\t",
                                           "\n",
                                           "\n\n",
                                           "\r\n",
                                           "|",
                                           "...",
                                           "....|",
                                           "\xC3\x89",
                                           "\x01",
                                           "\xFF",
                                           "\xE2\x80\xAE",
                                           "____",
                                           std::string(90, 'w'),
                                           "\r"};
  // The fixed seed, with plain remainders instead of a library distribution, gives the same texts
  // on every run and standard library, so a failure can be repeated.
  std::mt19937 random(2024);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    // Between 0 and 59 tokens, so some texts are empty.
    const int length = static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i) text += tokens[random() % tokens.size()];
    texts.push_back(std::move(text));
  }
  for (const std::string& text : texts) {
    // The text is printed on failure since it is generated and appears nowhere in the source.
    EXPECT_EQ(layout_words(read_decision_layout(text)), expected_words(text)) << text;
  }
}

}  // namespace
}  // namespace kovi
