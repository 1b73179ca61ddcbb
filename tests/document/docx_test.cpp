/*
 * Feeds decision texts to the .docx writer and checks the packed bytes, the XML of the main part
 * and the file name made for it. Package checks run from decision_docx through zip_reader::read to
 * a named part; layout checks call decision_document_xml directly and search its body for
 * fragments in order. One test holds the packed document part equal to the direct XML, which is
 * what lets the layout tests leave the zip out. Well-formedness is judged by xml_fault, a small
 * checker that accepts a narrower set of XML than a full parser would.
 */
#include "document/docx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "document/zip_reader.h"

namespace kovi {
namespace {

std::string golden_decision() {
  // Binary mode hands the line ends over as they are stored. A file that cannot be opened gives an
  // empty string here, so the failure shows up in the expectations of the calling test.
  std::ifstream in(std::string(KOVI_SOURCE_DIR) + "/tests/document/golden/typical_road.txt",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What keeps a part from being well-formed XML 1.0, or "" when nothing does:
// text that is not UTF-8 or holds a character XML cannot hold, an element
// that is not closed in order, markup characters in text that are not
// references, "]]>" in text.
std::string xml_fault(std::string_view xml) {
  // The first pass looks at characters only, in steps of whole UTF-8 sequences. A step of one byte
  // that lands on 0x80 or above means the bytes there form no valid sequence.
  for (std::size_t i = 0; i < xml.size(); i += utf8::char_length(xml, i)) {
    const std::size_t n = utf8::char_length(xml, i);
    const auto b = static_cast<unsigned char>(xml[i]);
    if (n == 1 && (b >= 0x80 || (b < 0x20 && b != '\t' && b != '\n' && b != '\r'))) {
      return "a byte XML cannot hold at " + std::to_string(i);
    }
    // These two code points are valid UTF-8 but lie outside the characters XML 1.0 allows, so the
    // length test above cannot catch them.
    const char32_t c = n > 1 ? utf8::decode(xml.substr(i, n)).front() : char32_t{b};
    if (c == 0xFFFE || c == 0xFFFF) return "U+FFFE or U+FFFF at " + std::to_string(i);
  }
  // Names of the elements still open, innermost last. A closing tag has to match the last one.
  std::vector<std::string> open;
  std::size_t i = 0;
  while (i < xml.size()) {
    if (xml[i] == '<') {
      // The tag ends at the first >, even one inside an attribute value. Such a value is then
      // reported by the quote count below, because its closing quote falls outside the tag.
      const std::size_t close = xml.find('>', i);
      if (close == std::string_view::npos) return "a tag without its end";
      const std::string_view tag = xml.substr(i + 1, close - i - 1);
      i = close + 1;
      // The XML declaration opens no element, so it stays off the stack.
      if (tag.starts_with('?')) continue;
      if (tag.starts_with('/')) {
        // The empty test comes first because back() on an empty vector is undefined.
        if (open.empty() || open.back() != tag.substr(1))
          return "</" + std::string(tag) + "> out of order";
        open.pop_back();
        continue;
      }
      if (tag.find('<') != std::string_view::npos) return "< inside a tag";
      // An odd number of double quotes means a value was left open: a b="x has one, a b="x" has
      // two.
      const std::size_t quotes = static_cast<std::size_t>(std::count(tag.begin(), tag.end(), '"'));
      if (quotes % 2 != 0) return "an attribute value without its end";
      // A tag ending in / closes itself and is not pushed. The name runs to the first space;
      // without attributes find gives npos and substr takes the whole tag.
      if (!tag.ends_with('/')) open.emplace_back(tag.substr(0, tag.find(' ')));
      continue;
    }
    if (xml[i] == '&') {
      const std::size_t end = xml.find(';', i);
      // Without a later semicolon the reference is just the &, which matches none of the five
      // names. Numeric references such as &#0; are reported as well, since only the five
      // predefined names are accepted.
      const std::string_view ref = xml.substr(i, end == std::string_view::npos ? 1 : end - i + 1);
      if (ref != "&amp;" && ref != "&lt;" && ref != "&gt;" && ref != "&quot;" && ref != "&apos;") {
        return "a bare & at " + std::to_string(i);
      }
    }
    if (xml.substr(i, 3) == "]]>") return "]]> in text";
    ++i;
  }
  // Elements left on the stack were never closed; the innermost is the one named.
  return open.empty() ? "" : "<" + open.back() + "> not closed";
}

std::vector<zip_reader::Entry> package_of(std::string_view text) {
  const std::optional<std::string> docx = decision_docx(text);
  // A refused text gives no entries and records no failure here; the caller's comparison of part
  // names is what fails. An archive that cannot be read back does record one, with the reader's
  // reason.
  if (!docx) return {};
  std::string fault;
  std::optional<std::vector<zip_reader::Entry>> entries = zip_reader::read(*docx, &fault);
  EXPECT_TRUE(entries) << fault;
  return entries.value_or(std::vector<zip_reader::Entry>{});
}

std::string part(const std::vector<zip_reader::Entry>& entries, std::string_view name) {
  // A missing part comes back as "", so a search in it finds nothing and the caller's expectation
  // fails.
  for (const auto& entry : entries) {
    if (entry.name == name) return entry.content;
  }
  return "";
}

// The body of word/document.xml: its paragraphs and tables.
std::string body_of(std::string_view text) {
  const std::string xml = decision_document_xml(text);
  // 8 is the length of <w:body>, so the result starts just after the tag. It stops before the
  // section properties, which keeps page size and footer out of the layout checks. Both marks must
  // be in the XML.
  const std::size_t start = xml.find("<w:body>") + 8;
  return xml.substr(start, xml.find("<w:sectPr>") - start);
}

TEST(DocxTest, ThePackageHoldsItsPartsWellFormedAndRelated) {
  const std::vector<zip_reader::Entry> entries = package_of(golden_decision());
  std::vector<std::string> names;
  for (const auto& entry : entries) names.push_back(entry.name);
  // Comparing whole vectors fixes the order too, with the content types first, and shows up an
  // extra or a missing part.
  EXPECT_EQ(names,
            (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                      "word/_rels/document.xml.rels", "word/styles.xml",
                                      "word/settings.xml", "word/footer1.xml"}));
  for (const auto& entry : entries) EXPECT_EQ(xml_fault(entry.content), "") << entry.name;

  const std::string types = part(entries, "[Content_Types].xml");
  // Each fragment continues the opening of an Override element. The first one runs on into the
  // content type; the others check only that the part is declared.
  for (const char* override_of :
       {"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
        "/word/styles.xml", "/word/settings.xml", "/word/footer1.xml"}) {
    EXPECT_NE(types.find(std::string("<Override PartName=\"") + override_of), std::string::npos)
        << override_of;
  }
  EXPECT_NE(part(entries, "_rels/.rels").find("officeDocument\" Target=\"word/document.xml\""),
            std::string::npos);
  // The footer is reached in two steps: the document names rId3, and the relations part maps rId3
  // to footer1.xml. If either id changed alone, the page number would be lost.
  const std::string relations = part(entries, "word/_rels/document.xml.rels");
  const std::string document = part(entries, "word/document.xml");
  EXPECT_NE(relations.find("Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                           "2006/relationships/footer\" Target=\"footer1.xml\""),
            std::string::npos);
  EXPECT_NE(document.find("<w:footerReference w:type=\"default\" r:id=\"rId3\"/>"),
            std::string::npos);
  // Letter, one-inch margins; Times New Roman at 12 points; the page number.
  EXPECT_NE(document.find("<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" "
                          "w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\""),
            std::string::npos);
  const std::string styles = part(entries, "word/styles.xml");
  EXPECT_NE(styles.find("<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\""),
            std::string::npos);
  // Font sizes are counted in half points, so 24 is 12 points.
  EXPECT_NE(styles.find("<w:sz w:val=\"24\"/>"), std::string::npos);
  EXPECT_NE(part(entries, "word/footer1.xml").find("<w:instrText xml:space=\"preserve\"> PAGE "),
            std::string::npos);
  // The packed part must be the very string the direct call returns.
  EXPECT_EQ(document, decision_document_xml(golden_decision()));
}

TEST(DocxTest, TheSameTextGivesTheSameBytesWhateverItsLineEnds) {
  const std::string text = golden_decision();
  // Equal bytes on a second call mean that nothing varying, such as the time of day, gets into the
  // archive.
  EXPECT_EQ(decision_docx(text), decision_docx(text));
  std::string crlf;
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(decision_docx(crlf), decision_docx(text));
  // The three bytes are a UTF-8 byte order mark; in front of the text they must leave no trace in
  // the document.
  EXPECT_EQ(decision_docx("\xEF\xBB\xBF" + text), decision_docx(text));
}

TEST(DocxTest, MarkupCharactersAreEscapedAndNothingElseChanges) {
  // An &amp; already in the text is plain text, so its & is escaped again and gives &amp;amp;.
  // Double quotes are escaped, single quotes stay.
  const std::string body = body_of("Smith & Sons <Ltd> ]]> \"quoted\" 'single' &amp;\n");
  EXPECT_NE(body.find(">Smith &amp; Sons &lt;Ltd&gt; ]]&gt; &quot;quoted&quot; 'single' "
                      "&amp;amp;</w:t>"),
            std::string::npos)
      << body;
  // A CDATA opening and a numeric reference typed into a decision must come out as text. Left as
  // markup, &#0; would be reported as a bare &.
  EXPECT_EQ(xml_fault(decision_document_xml("a]]>b<![CDATA[c]]>&#0;")), "");
}

// Whatever bytes the decision holds, every part is well-formed XML.
TEST(DocxTest, AnyBytesGiveWellFormedXml) {
  // The counter is an int because a char cannot reach 256. The string starts with a zero byte,
  // which push_back keeps.
  std::string every_byte;
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  // The last text holds U+FFFE, U+FFFF, an encoded surrogate (U+D800) and a sequence beyond
  // U+10FFFF. The line of dots ending in a bar sends what stands around it through the caption
  // code.
  std::vector<std::string> texts = {"", "\n\n\n", every_byte, every_byte + "\n....|\n" + every_byte,
                                    "\xEF\xBF\xBE\xEF\xBF\xBF\xED\xA0\x80\xF4\x90\x80\x80"};
  // A fixed seed gives the same 300 texts on each run, so a failing one can be reproduced.
  std::mt19937 random(11);
  for (int n = 0; n < 300; ++n) {
    // Lengths run from 0 to 199, so an empty text can come up here too.
    std::string text(random() % 200, '\0');
    for (char& c : text) c = static_cast<char>(random() & 0xFF);
    if (n % 2 == 0) text = "....|\n" + text;  // and as a caption
    texts.push_back(std::move(text));
  }
  for (const std::string& text : texts) {
    EXPECT_EQ(xml_fault(decision_document_xml(text)), "");
  }
}

// One text and the fragments its body must show. What lies between the fragments is not checked.
struct XmlCase {
  std::string name;
  std::string text;
  std::vector<std::string> parts;  // in the body, in this order
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const XmlCase& c, std::ostream* out) {
  *out << c.name;
}

class DocxBodyTest : public ::testing::TestWithParam<XmlCase> {};

// The search resumes behind each match, so a fragment listed twice must occur twice: the caption
// case lists the 4680 cell twice to require two cells. The first miss ends the case, since later
// positions would mean nothing.
TEST_P(DocxBodyTest, SetsTheParagraphs) {
  const std::string body = body_of(GetParam().text);
  std::size_t at = 0;
  for (const std::string& expected : GetParam().parts) {
    const std::size_t found = body.find(expected, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << expected << "\n" << body;
    at = found + expected.size();
  }
}

// Measures are twentieths of a point, 1440 to the inch. One tab is 8 columns or 720, so six tabs
// give 4320; two empty lines of 240 give 480. Quillbury starts at column 23, and 23 times 90 is
// 2070. The text width is 12240 less two margins of 1440, which is 9360. In the caption the bar
// stands at column 40 and splits that into two cells of 4680, so a column there is 117 and
// Claimant at column 16 gets 1872.
INSTANTIATE_TEST_SUITE_P(
    Forms, DocxBodyTest,
    ::testing::Values(
        XmlCase{"a flowing paragraph with a first-line indent of half an inch",
                "\tThe claim in this matter was filed on June 15, 1979 and, thus, is \nsubject to "
                "Parts 410 and 727.\n",
                {"<w:p><w:pPr><w:ind w:left=\"0\" w:firstLine=\"720\"/></w:pPr>"
                 "<w:r><w:t xml:space=\"preserve\">The claim in this matter was filed on June 15, "
                 "1979 and, thus, is subject to Parts 410 and 727.</w:t></w:r></w:p>"}},
        XmlCase{"a centred bold title kept with what follows, after two empty lines",
                "\n\n\t\tDECISION AND ORDER -- AWARDING BENEFITS\n",
                {"<w:p><w:pPr><w:keepNext/><w:spacing w:before=\"480\"/><w:jc w:val=\"center\"/>"
                 "</w:pPr><w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:t xml:space=\"preserve\">DECISION "
                 "AND ORDER -- AWARDING BENEFITS</w:t></w:r></w:p>"}},
        XmlCase{"the signature three inches in, its lines together",
                "\t\t\t\t\t\t______________________________\n\t\t\t\t\t\tANSEL V. MORROWAY\n",
                {"<w:p><w:pPr><w:keepNext/><w:ind w:left=\"4320\" w:firstLine=\"0\"/></w:pPr>",
                 ">______________________________<",
                 "<w:p><w:pPr><w:ind w:left=\"4320\" w:firstLine=\"0\"/></w:pPr>",
                 ">ANSEL V. MORROWAY<"}},
        XmlCase{"pieces of a line at their columns by tab stops",
                "Varnholm               Quillbury\n",
                {"<w:tabs><w:tab w:val=\"left\" w:pos=\"2070\"/></w:tabs>", ">Varnholm<",
                 "<w:r><w:tab/><w:t xml:space=\"preserve\">Quillbury</w:t></w:r>"}},
        XmlCase{"the caption: two cells meeting at the bar, a row of one cell, rules of dots",
                ".........................................\n"
                "In the matter of\t\t\t| Case No: 86-ABC-123     \n"
                "\t\tClaimant,\t\t|\n"
                "........................................|\n"
                "\nCounsel:\n",
                {"<w:tbl>", "<w:tblW w:w=\"9360\" w:type=\"dxa\"/>",
                 "<w:gridCol w:w=\"4680\"/><w:gridCol w:w=\"4680\"/>",
                 "<w:tr><w:trPr><w:cantSplit/></w:trPr><w:tc><w:tcPr><w:tcW w:w=\"9360\" "
                 "w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/></w:tcPr>",
                 "<w:rFonts w:ascii=\"Courier New\"", ">.........................................<",
                 "<w:tcW w:w=\"4680\" w:type=\"dxa\"/></w:tcPr>", ">In the matter of<",
                 "<w:tcW w:w=\"4680\" w:type=\"dxa\"/></w:tcPr>", ">| Case No: 86-ABC-123<",
                 "<w:ind w:left=\"1872\" w:firstLine=\"0\"/>", ">Claimant,<", ">|<",
                 "<w:rFonts w:ascii=\"Courier New\"", ">........................................<",
                 ">|<", "</w:tbl>", "<w:spacing w:before=\"240\"/>", ">Counsel:<"}},
        XmlCase{"a caption alone is followed by a paragraph", "....|\n", {"</w:tbl><w:p/>"}},
        XmlCase{"an empty text is one empty paragraph", "", {"<w:p/>"}},
        XmlCase{"control characters and bad bytes as replacement characters",
                "a\x01"
                "b\x7f"
                "c\xff"
                "d\xc2\x9b"
                "e\r\n",
                {">a\xEF\xBF\xBD"
                 "b\xEF\xBF\xBD"
                 "c\xEF\xBF\xBD"
                 "d\xEF\xBF\xBD"
                 "e<"}},
        XmlCase{"UTF-8 names as they are",
                "JOS\xC3\x89 MU\xC3\x91OZ \xE6\x9D\x8E\n",
                {">JOS\xC3\x89 MU\xC3\x91OZ \xE6\x9D\x8E<"}}));

// Forty tabs would be 28800 at 720 each, far beyond the text width of 9360. The expected indent of
// 7020 leaves 2340 for the words.
TEST(DocxTest, LinesFarInOrOfManyPiecesStayOnThePage) {
  // Far in: the text still starts within the page.
  EXPECT_NE(body_of(std::string(40, '\t') + "deep\n").find("<w:ind w:left=\"7020\""),
            std::string::npos);
  // A hundred pieces: the tab stops a word processor takes, every word kept.
  std::string line;
  for (int i = 0; i < 100; ++i) line += "w" + std::to_string(i) + "\t";
  const std::string body = body_of(line + "\n");
  std::size_t stops = 0;
  // Counts only the stops defined in paragraph properties. The tab characters inside runs are
  // written <w:tab/> and do not match.
  for (std::size_t at = body.find("<w:tab w:val"); at != std::string::npos;
       at = body.find("<w:tab w:val", at + 1)) {
    ++stops;
  }
  EXPECT_LE(stops, 60u);
  std::size_t at = 0;
  for (int i = 0; i < 100; ++i) {
    // The < after the number keeps w1 from matching w10, and it also requires each piece to end
    // its own text element.
    at = body.find("w" + std::to_string(i) + "<", at);
    ASSERT_NE(at, std::string::npos) << i;
  }
}

TEST(DocxTest, TheDocxNameTakesThePlaceOfTheExtension) {
  // Only the last extension of the last path component is replaced. A dot that starts the name, or
  // one in a folder name, begins no extension, so .hidden and dir.v1/decision just gain .docx. A
  // trailing dot counts as an empty extension and goes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"86-123D.KVI", "86-123D.docx"},
      {"decision", "decision.docx"},
      {"file.", "file.docx"},
      {"x.tar.gz", "x.tar.docx"},
      {".hidden", ".hidden.docx"},
      {"dir.v1/decision", "dir.v1/decision.docx"},
      {"a/.hidden", "a/.hidden.docx"},
      {"/abs/path/86-123D.KVI", "/abs/path/86-123D.docx"},
      {"JOS\xC3\x89"
       "D.KVI",
       "JOS\xC3\x89"
       "D.docx"},
  };
  for (const auto& [file, docx] : cases) EXPECT_EQ(docx_file_name(file), docx) << file;
}

// The .docx in pieces is the .docx whole, and the pieces stay small however
// large the decision.
TEST(DocxTest, TheDocxInPiecesIsTheDocxWholeInSmallPieces) {
  std::string text = golden_decision();
  // The & and < put escapes throughout the long text, so the pieces must join correctly around
  // them as well.
  for (int i = 0; i < 2000; ++i) text += "\tA paragraph & <more> of the decision, number " + std::to_string(i) + ".\n\n";
  // One unbroken word of 400000 letters is far above the 70000 limit below, so a writer that
  // handed on whole paragraphs or words would fail.
  text += "\t" + std::string(400000, 'w') + "\n";
  std::string pieces;
  std::size_t largest = 0;
  // The null pointer means no appendix table. Returning true asks the writer to go on.
  EXPECT_EQ(decision_docx_pieces(text, nullptr,
                                 [&](std::string_view piece) {
                                   pieces.append(piece);
                                   largest = std::max(largest, piece.size());
                                   return true;
                                 }),
            ZipEnd::written);
  // The right side is an optional, so this also fails when the whole document was refused.
  EXPECT_EQ(pieces, decision_docx(text));
  EXPECT_LE(largest, std::size_t{70000});
}

// The appendix: after a page break, its title, a table with borders whose
// heading row repeats on each page, its cells as decision text shows, its
// notes; well-formed whatever its cells hold.
TEST(DocxTest, TheAppendixIsATableOnAPageOfItsOwn) {
  DocxTable table;
  table.title = "EXHIBIT LIST";
  // The second member is a share of the width: 1 and 3 of 9360 give the 2340 and 7020 expected
  // below.
  table.columns = {{"Exhibit", 1}, {"Reading", 3}};
  // The second row holds an escape character and U+200F, a right-to-left mark; both must come out
  // as U+FFFD. That literal is split because the digit after \x8F would otherwise be read as part
  // of the escape. The last row has fewer cells than there are columns.
  table.rows = {{"DX-1 & <2>", "1/1"}, {"DX-\x1b[2J", "\xE2\x80\x8F" "0/0"}, {"short row"}};
  table.notes = {"... and 3 more, not listed."};
  const std::string xml = decision_document_xml("\tThe decision.\n", &table);
  EXPECT_EQ(xml_fault(xml), "");
  const std::vector<std::string> parts = {
      "The decision.", "<w:br w:type=\"page\"/>", "EXHIBIT LIST", "<w:tblBorders>",
      "<w:gridCol w:w=\"2340\"/><w:gridCol w:w=\"7020\"/>", "<w:tblHeader/>", "Exhibit",
      "DX-1 &amp; &lt;2&gt;", "DX-\xEF\xBF\xBD[2J", "\xEF\xBF\xBD" "0/0", "short row",
      "</w:tbl>", "... and 3 more, not listed."};
  std::size_t at = 0;
  for (const std::string& wanted : parts) {
    // A miss leaves the position where it was, so the remaining fragments are still checked and
    // reported in the same run.
    const std::size_t found = xml.find(wanted, at);
    EXPECT_NE(found, std::string::npos) << wanted;
    if (found != std::string::npos) at = found + wanted.size();
  }
  // Without one, no page break.
  EXPECT_EQ(decision_document_xml("\tThe decision.\n").find("w:br"), std::string::npos);
}

}  // namespace
}  // namespace kovi
