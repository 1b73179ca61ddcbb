// The .docx of a decision, made by `kovi --export` from the decision that an
// example's answers produce and from decisions edited in odd ways, as the
// programs that read it find it: LibreOffice (to PDF and to text), poppler's
// PDF tools (page size, where the words stand) and python-docx (paragraphs,
// alignment, indents, the caption's rows). A test whose reader is missing is
// skipped with the reason; CI installs them all.
#include "document/docx.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "document/decision_layout.h"
#include "e2e/consumers.h"
#include "e2e/e2e_support.h"

namespace kovi::e2e {
namespace {

const std::vector<std::string> kExamples = {"typical-road",  "named-employer", "survivor-204",
                                            "xray-conflict", "rebuttal-410",   "late-claim"};

std::string with_crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A decision word of 200 characters.
std::string long_word() {
  const std::string part = "Pneumonoultramicroscopicsilicovolcanoconiosis";
  std::string word;
  while (word.size() < 200) word += part;
  word.resize(200);
  return word;
}

const std::string kControls =
    "JOHN\x01"
    "DOE\x1B[1m bold\x7F \xFF\xFE bytes \xC2\x9B C1 \xE2\x80\xAE"
    "override \xE2\x80\x8F"
    "mark\r\n";
const std::string kMarkup = "Smith & Sons <Ltd> ]]> \"quoted\" 'single' &amp;\n";

// Decisions as a judge might leave them after editing; the name is the file's.
struct EdgeCase {
  std::string name;
  std::string text;
};

std::vector<EdgeCase> edge_cases(const std::string& typical_decision) {
  std::string named = typical_decision;
  const std::string from = "HARLAN T. BRODY", to = "JOS\xC3\x89 \xC3\x91\xC3\x9A\xC3\x91"
                                                   "EZ-\xC3\x85STR\xC3\x96M";
  for (std::size_t at = named.find(from); at != std::string::npos; at = named.find(from, at)) {
    named.replace(at, from.size(), to);
  }
  return {
      {"one-line", "\t\tDECISION AND ORDER -- DENIAL OF BENEFITS\n"},
      {"long-word", "\t" + long_word() + "\n"},
      {"controls", kControls},
      {"markup", kMarkup},
      {"empty", ""},
      {"blank-lines", "\n\n   \n\t\t\n\n"},
      {"utf8-names", named},
      {"crlf", with_crlf(typical_decision)},
  };
}

bool dots_only(std::string_view line) {
  return line.size() >= 3 && line.find_first_not_of('.') == std::string_view::npos;
}

// The words of the decision as a reader must find them: line ends (with a
// carriage return before one) gone, stand-ins for what cannot be shown, and
// in the letterhead (above the caption's first line of dots) a blank after
// each comma that runs into a word.
std::vector<std::string> expected_words(std::string_view text) {
  std::string visible;
  std::vector<std::string> lines = split(text, '\n');
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  const bool caption = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("...") && line.find('|') != std::string::npos;
  });
  bool letterhead =
      caption && std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return dots_only(line);
      });
  for (std::string line : lines) {
    if (dots_only(line)) letterhead = false;
    if (letterhead) {
      for (std::size_t at = line.find(','); at != std::string::npos; at = line.find(',', at + 1)) {
        if (at + 1 < line.size() && line[at + 1] != ' ') line.insert(at + 1, " ");
      }
    }
    visible += visible_text(line) + "\n";
  }
  return words_of(visible);
}

struct Document {
  std::string name;
  std::string text;  // the decision file
  fs::path docx;
  bool example = false;
};

// Every example's decision and the edge cases, each exported by the real
// program into the scratch folder.
std::vector<Document> export_documents(const Scratch& scratch) {
  std::vector<Document> documents;
  std::string typical;
  for (const std::string& example : kExamples) {
    Scratch run;
    run.copy_case(example);
    const Outcome consulted = run_kovi(run, read_file(example_dir(example) / "answers.keys"));
    EXPECT_EQ(consulted.status, 0) << example << ": " << consulted.err;
    for (const std::string& name : run.files()) {
      if (name.ends_with("D.KVI")) {
        const std::string text = run.file(name);
        const std::string file = example + "-" + name;
        write_file(scratch.dir / file, text);
        documents.push_back({example, text, scratch.dir / docx_file_name(file), true});
        if (example == "typical-road") typical = text;
      }
    }
  }
  EXPECT_EQ(documents.size(), kExamples.size());
  for (const EdgeCase& edge : edge_cases(typical)) {
    write_file(scratch.dir / (edge.name + ".KVI"), edge.text);
    documents.push_back({edge.name, edge.text, scratch.dir / (edge.name + ".docx"), false});
  }
  for (const Document& document : documents) {
    const std::string file = document.docx.stem().string() + ".KVI";
    const Outcome exported = run_kovi(scratch, "", {"--export", file});
    EXPECT_EQ(exported.status, 0) << file << ": " << exported.err;
    EXPECT_EQ(exported.out,
              "kovi: " + file + " exported to " + document.docx.filename().string() + "\n");
    EXPECT_EQ(read_file(document.docx), decision_docx(document.text).value_or("?")) << file;
  }
  return documents;
}

TEST(ExportCommandTest, EveryDecisionBecomesItsDocxBesideIt) {
  Scratch scratch;
  const std::vector<Document> documents = export_documents(scratch);
  EXPECT_EQ(documents.size(), kExamples.size() + 8);
  // Nothing but the decision files and their .docx files (no temporary file).
  for (const std::string& name : scratch.files()) {
    EXPECT_TRUE(name.ends_with(".KVI") || name.ends_with(".docx")) << name;
  }

  // In another folder, and a name without extension.
  fs::create_directories(scratch.dir / "sub");
  write_file(scratch.dir / "sub" / "edited", "\tA decision.\n");
  const Outcome sub = run_kovi(scratch, "", {"--export", "sub/edited"});
  EXPECT_EQ(sub.status, 0) << sub.err;
  EXPECT_EQ(sub.out, "kovi: sub/edited exported to sub/edited.docx\n");
  EXPECT_EQ(read_file(scratch.dir / "sub" / "edited.docx"), decision_docx("\tA decision.\n"));

  // An earlier .docx is replaced.
  write_file(scratch.dir / "sub" / "edited", "\tChanged.\n");
  EXPECT_EQ(run_kovi(scratch, "", {"--export", "sub/edited"}).status, 0);
  EXPECT_EQ(read_file(scratch.dir / "sub" / "edited.docx"), decision_docx("\tChanged.\n"));
}

TEST(ExportCommandTest, WhatCannotBeReadOrWrittenIsNamedWithTheReasonAndStatus2) {
  Scratch scratch;
  Outcome run = run_kovi(scratch, "", {"--export", "86-123D.KVI"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kovi: 86-123D.KVI cannot be read: No such file or directory\n");

  fs::create_directories(scratch.dir / "folder.KVI");
  run = run_kovi(scratch, "", {"--export", "folder.KVI"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kovi: folder.KVI cannot be read: Is a directory\n");

  // A folder where the .docx would go: the rename fails, no temporary file stays.
  write_file(scratch.dir / "86-123D.KVI", "\tThe decision.\n");
  fs::create_directories(scratch.dir / "86-123D.docx");
  run = run_kovi(scratch, "", {"--export", "86-123D.KVI"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kovi: 86-123D.docx cannot be written: Is a directory\n");
  EXPECT_EQ(scratch.files(), (std::set<std::string>{"86-123D.KVI", "86-123D.docx", "folder.KVI"}));

  write_file(scratch.dir / "letter.docx", "PK");
  run = run_kovi(scratch, "", {"--export", "letter.docx"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "kovi: letter.docx is itself a .docx; name the decision file to export\n");
  EXPECT_EQ(read_file(scratch.dir / "letter.docx"), "PK");

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--export"}, {"--export", ""}, {"--export", "a", "b"}}) {
    run = run_kovi(scratch, "", args);
    EXPECT_EQ(run.status, 2);
    // What is wrong and where the usage is, not the whole usage.
    EXPECT_TRUE(run.err.ends_with("\nkovi --help shows the usage\n")) << run.err;
    EXPECT_EQ(run.err.find("Usage: kovi"), std::string::npos);
    EXPECT_NE(run.err.find("kovi --export FILE"), std::string::npos);
  }
}

// A word on a page of the PDF and the box it stands in, in points from the
// top left corner.
struct PdfWord {
  int page = 0;
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::string text;
};

double attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(name + "=\"");
  return at == std::string::npos ? -1 : std::stod(tag.substr(at + name.size() + 2));
}

// From poppler's `pdftotext -bbox`.
std::vector<PdfWord> pdf_words(const std::string& html) {
  std::vector<PdfWord> words;
  int page = 0;
  for (std::size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
    if (html.compare(at, 6, "<page ") == 0) ++page;
    if (html.compare(at, 6, "<word ") != 0) continue;
    const std::size_t end = html.find('>', at), close = html.find("</word>", at);
    const std::string tag = html.substr(at, end - at);
    words.push_back({page, attribute(tag, "xMin"), attribute(tag, "yMin"), attribute(tag, "xMax"),
                     attribute(tag, "yMax"), html.substr(end + 1, close - end - 1)});
  }
  return words;
}

constexpr double kInch = 72;  // points
constexpr double kSlack = 0.75;

TEST(LibreOfficeTest, OpensEveryDocxWithEveryWordInOrderOnLetterPagesWithOneInchMargins) {
  const std::optional<std::string> soffice = find_program("soffice");
  const std::optional<std::string> pdfinfo = find_program("pdfinfo");
  const std::optional<std::string> pdftotext = find_program("pdftotext");
  if (!soffice)
    GTEST_SKIP() << "LibreOffice (soffice, Debian's libreoffice-writer-nogui) is missing";
  if (!pdfinfo || !pdftotext) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are missing";
  Scratch scratch;
  const std::vector<Document> documents = export_documents(scratch);
  std::vector<fs::path> files;
  for (const Document& document : documents) files.push_back(document.docx);
  // One run of LibreOffice for each format, for all documents at once.
  const fs::path out = scratch.io / "converted";
  fs::create_directories(out);
  for (const std::string format : {"pdf", "txt:Text (encoded):UTF8"}) {
    const Outcome converted = libreoffice_convert(*soffice, files, format, out, scratch.io);
    ASSERT_EQ(converted.status, 0) << format << ": " << converted.out << converted.err;
  }

  for (const Document& document : documents) {
    SCOPED_TRACE(document.name);
    const std::string stem = document.docx.stem().string();
    std::string text = read_file(out / (stem + ".txt"));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    EXPECT_EQ(words_of(text), expected_words(document.text));

    const fs::path pdf = out / (stem + ".pdf");
    ASSERT_TRUE(fs::exists(pdf));
    const Outcome info =
        run_program({*pdfinfo, "-f", "1", "-l", "9999", pdf.string()}, scratch.io, scratch.io);
    ASSERT_EQ(info.status, 0) << info.err;
    int pages = 0;
    for (const std::string& line : split(info.out, '\n')) {
      if (line.starts_with("Page ") && line.find(" size:") != std::string::npos) {
        ++pages;
        EXPECT_NE(line.find("612 x 792 pts (letter)"), std::string::npos) << line;
      }
    }
    EXPECT_GE(pages, 1);

    const Outcome boxes =
        run_program({*pdftotext, "-bbox", pdf.string(), "-"}, scratch.io, scratch.io);
    ASSERT_EQ(boxes.status, 0) << boxes.err;
    const std::vector<PdfWord> words = pdf_words(boxes.out);
    std::vector<int> numbered(static_cast<std::size_t>(pages) + 1, 0);
    double left = 1e9, right = 0, top_of_page_2 = 1e9;
    for (const PdfWord& word : words) {
      EXPECT_GE(word.x_min, kInch - kSlack) << word.text;
      EXPECT_LE(word.x_max, 612 - kInch + kSlack) << word.text;
      EXPECT_GE(word.y_min, kInch - kSlack) << word.text;
      if (word.y_max > 792 - kInch + kSlack) {
        // Under the text: only the page number, in the footer about half an
        // inch from the bottom edge (its box takes in the font's descent).
        EXPECT_EQ(word.text, std::to_string(word.page));
        EXPECT_NEAR(word.y_max, 792 - kInch / 2, 3.0);
        if (word.page <= pages) ++numbered[static_cast<std::size_t>(word.page)];
        continue;
      }
      left = std::min(left, word.x_min);
      right = std::max(right, word.x_max);
      if (word.page == 2) top_of_page_2 = std::min(top_of_page_2, word.y_min);
    }
    if (document.name == "controls") {
      // The stand-ins are drawn on the page (each a word of its own there, in
      // the font that has it), not only kept in the text.
      std::string drawn;
      for (const PdfWord& word : words) drawn += word.text;
      EXPECT_NE(drawn.find("JOHN\xEF\xBF\xBD"
                           "DOE\xEF\xBF\xBD[1m"),
                std::string::npos)
          << drawn;
    }
    for (int page = 1; page <= pages; ++page) {
      EXPECT_EQ(numbered[static_cast<std::size_t>(page)], 1) << "page number of page " << page;
    }
    if (document.example) {
      // The text reaches the margins: the left exactly, the right within a word.
      EXPECT_NEAR(left, kInch, 1.0);
      EXPECT_GT(right, 612 - kInch - 40);
      if (pages >= 2) {
        EXPECT_NEAR(top_of_page_2, kInch, 3.0);
      }
    }
  }
}

// A decision whose heading "NOTICE OF APPEAL RIGHTS" comes after a
// paragraph of `lines` lines, so that over a range of lengths the heading
// falls at the foot of the first page.
std::string heading_after(int lines) {
  std::string text = "\tThe opening paragraph";
  for (int i = 0; i < lines; ++i) text += "\nruns on over a line of its own, as long as the lines of a decision are";
  return text + ".\n\nNOTICE OF APPEAL RIGHTS\n\n\tAnyone dissatisfied with this Decision may "
                "appeal it to the Board within 30 days from the date of this Decision, by "
                "filing a Notice of Appeal with the Board.\n";
}

// The PDF words of each file, converted in one run of LibreOffice.
std::map<std::string, std::vector<PdfWord>> pdf_words_of(const std::string& soffice,
                                                         const std::string& pdftotext,
                                                         const std::vector<fs::path>& files,
                                                         const Scratch& scratch) {
  const fs::path out = scratch.io / "converted";
  fs::create_directories(out);
  const Outcome converted = libreoffice_convert(soffice, files, "pdf", out, scratch.io);
  EXPECT_EQ(converted.status, 0) << converted.out << converted.err;
  std::map<std::string, std::vector<PdfWord>> words;
  for (const fs::path& file : files) {
    const fs::path pdf = out / (file.stem().string() + ".pdf");
    const Outcome boxes = run_program({pdftotext, "-bbox", pdf.string(), "-"}, scratch.io, scratch.io);
    EXPECT_EQ(boxes.status, 0) << boxes.err;
    words[file.stem().string()] = pdf_words(boxes.out);
  }
  return words;
}

const PdfWord* find_word(const std::vector<PdfWord>& words, std::string_view text, int nth = 1) {
  for (const PdfWord& word : words) {
    if (word.text == text && --nth == 0) return &word;
  }
  return nullptr;
}

TEST(LibreOfficeTest, TheLetterheadIsCentredAHeadingStaysWithItsParagraphAndNoNameLineIsEmpty) {
  const std::optional<std::string> soffice = find_program("soffice");
  const std::optional<std::string> pdftotext = find_program("pdftotext");
  if (!soffice) GTEST_SKIP() << "LibreOffice (soffice) is missing";
  if (!pdftotext) GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
  Scratch scratch;
  // The unrepresented claimant of rebuttal-410, and headings about the foot
  // of a page.
  {
    Scratch run;
    run.copy_case("rebuttal-410");
    ASSERT_EQ(run_kovi(run, read_file(example_dir("rebuttal-410") / "answers.keys")).status, 0);
    write_file(scratch.dir / "unrepresented.KVI", run.file("87-0733D.KVI"));
  }
  std::vector<fs::path> files = {scratch.dir / "unrepresented.docx"};
  constexpr int kFirst = 30, kLast = 60;
  for (int lines = kFirst; lines <= kLast; ++lines) {
    const std::string name = "heading-" + std::to_string(lines);
    write_file(scratch.dir / (name + ".KVI"), heading_after(lines));
    files.push_back(scratch.dir / (name + ".docx"));
  }
  for (const fs::path& file : files) {
    const std::string decision = file.stem().string() + ".KVI";
    ASSERT_EQ(run_kovi(scratch, "", {"--export", decision}).status, 0) << decision;
  }
  const auto words = pdf_words_of(*soffice, *pdftotext, files, scratch);

  const std::vector<PdfWord>& decision = words.at("unrepresented");
  // Each line of the letterhead stands about the middle of the page.
  for (const auto& [left, right] : std::vector<std::pair<std::string, std::string>>{
           {"Varnholm", "Quillbury"}, {"Corbel", "N.W."}, {"Pellmarsh", "47110"}}) {
    const PdfWord* first = find_word(decision, left);
    const PdfWord* last = find_word(decision, right);
    ASSERT_TRUE(first && last) << left;
    EXPECT_NEAR((first->x_min + last->x_max) / 2, 612.0 / 2, 2.0) << left;
  }
  EXPECT_NE(find_word(decision, "Row,"), nullptr);
  // "For the Claimant" stands where the name would: under "Counsel:" by one
  // empty line of the text (12 points of space) and its own line, as the
  // respondent's counsel stands under it; the name line left empty would
  // put 12 points more between them.
  const PdfWord* counsel = find_word(decision, "Counsel:");
  const PdfWord* claimant = find_word(decision, "Claimant", 1);
  const PdfWord* name = find_word(decision, "PAUL");
  const PdfWord* respondent = find_word(decision, "Respondent", 2);
  ASSERT_TRUE(counsel && claimant && name && respondent);
  const double line = respondent->y_min - name->y_min;
  EXPECT_GT(line, 10);
  EXPECT_NEAR(claimant->y_min - counsel->y_min, line + 12, 1.0);
  EXPECT_NEAR(name->y_min - claimant->y_min, line + 12, 1.0);

  // The heading is never the last line of a page: it goes over with the
  // first lines of its paragraph.
  int moved = 0;
  for (int lines = kFirst; lines <= kLast; ++lines) {
    SCOPED_TRACE(lines);
    const std::vector<PdfWord>& page = words.at("heading-" + std::to_string(lines));
    const PdfWord* heading = find_word(page, "NOTICE");
    const PdfWord* next = find_word(page, "Anyone");
    ASSERT_TRUE(heading && next);
    EXPECT_EQ(heading->page, next->page);
    if (heading->page == 2 && heading->y_min < kInch + 3) ++moved;
  }
  // Some of the lengths put the heading at the head of the second page.
  EXPECT_GT(moved, 0);
}

// What docx_read.py prints for each file, by file name.
std::map<std::string, std::vector<std::string>> read_with_python_docx(
    const std::string& python, const std::vector<Document>& documents, const Scratch& scratch) {
  std::vector<std::string> argv = {
      python, (fs::path(KOVI_SOURCE_DIR) / "tests" / "e2e" / "docx_read.py").string()};
  for (const Document& document : documents) argv.push_back(document.docx.string());
  const Outcome read = run_program(argv, scratch.io, scratch.io);
  EXPECT_EQ(read.status, 0) << read.err;
  std::map<std::string, std::vector<std::string>> records;
  std::vector<std::string>* current = nullptr;
  for (const std::string& line : split(read.out, '\n')) {
    if (line.starts_with("FILE\t")) {
      current = &records[fs::path(line.substr(5)).filename().string()];
    } else if (current && !line.empty()) {
      current->push_back(line);
    }
  }
  return records;
}

// The lines must come in this order, others may come between them.
void expect_in_order(const std::vector<std::string>& lines,
                     const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    const auto found = std::find(at, lines.end(), line);
    EXPECT_NE(found, lines.end()) << "missing or out of order: " << line;
    if (found != lines.end()) at = found + 1;
  }
}

TEST(PythonDocxTest, ReadsTheParagraphsTheirAlignmentAndIndentsAndTheCaptionAsLaidOut) {
  Scratch scratch;
  const std::optional<std::string> python = python_with_docx(scratch.io);
  if (!python) GTEST_SKIP() << "python-docx (Debian's python3-docx) is missing";
  const std::vector<Document> documents = export_documents(scratch);
  const auto records = read_with_python_docx(*python, documents, scratch);

  for (const Document& document : documents) {
    SCOPED_TRACE(document.name);
    const auto found = records.find(document.docx.filename().string());
    ASSERT_NE(found, records.end());
    const std::vector<std::string>& lines = found->second;
    expect_in_order(lines,
                    {"ZIP\tok", "PAGE\t12240\t15840\t1440\t1440\t1440\t1440\t720", "FOOTER\tPAGE"});
    // Every word, in order, in the caption's cells and the paragraphs.
    std::string text;
    for (const std::string& line : lines) {
      if (line.starts_with("CELL\t") || line.starts_with("PARA\t")) {
        std::string last = split(line, '\t').back();
        for (std::size_t at = last.find("\\t"); at != std::string::npos;
             at = last.find("\\t", at)) {
          last.replace(at, 2, "\t");
        }
        text += last + "\n";
      }
    }
    EXPECT_EQ(words_of(text), expected_words(document.text));
  }

  const std::string typical = docx_file_name("typical-road-86-123D.KVI");
  const std::vector<std::string> caption = {
      // The letterhead, centred.
      "ROW\tVarnholm Quillbury",
      "CELL\tcenter\t0\t0\t-\tVarnholm Quillbury",
      "ROW\tCorbel Row, N.W.",
      "CELL\tcenter\t0\t0\t-\tCorbel Row, N.W.",
      "CELL\tcenter\t0\t0\t-\tPellmarsh 47110",
      "ROW\t.........................................",
      "ROW\tIn the matter of\t| Case No: 86-ABC-123",
      "ROW\t\t| OWCP No: 123-45-6789",
      "ROW\tHARLAN T. BRODY\t|",
      "ROW\tClaimant,\t|",
      "CELL\tleft\t1872\t0\t-\tClaimant,",
      "CELL\tleft\t0\t0\t-\t|",
      "ROW\tv.\t|",
      "CELL\tleft\t936\t0\t-\tv.",
      "ROW\tDIRECTOR, OFFICE OF WORKERS'\t|",
      "ROW\tRespondent\t|",
      "ROW\t........................................\t|",
  };
  const std::vector<std::string> body = {
      "PARA\tleft\t0\t0\t-\t-\tCounsel:",
      "PARA\tleft\t0\t0\t-\t-\tMARGARET L. OSGOOD, ESQ.",
      "PARA\tleft\t1440\t0\t-\t-\tFor the Claimant",
      "PARA\tleft\t0\t0\t-\t-\tBefore:  ANSEL V. MORROWAY",
      "PARA\tleft\t1440\t0\t-\t-\tAdministrative Law Judge",
      "PARA\tcenter\t0\t0\t-\tbold\tDECISION AND ORDER -- AWARDING BENEFITS",
      "PARA\tleft\t0\t720\t-\t-\tThe claim in this matter was filed on June 15, 1979 and, thus, is "
      "subject to Parts 410 and 727 of the regulations.",
      "PARA\tcenter\t0\t0\t-\tbold\tORDER",
      "PARA\tleft\t4320\t0\t-\t-\t______________________________",
      "PARA\tleft\t4320\t0\t-\t-\tANSEL V. MORROWAY",
      "PARA\tleft\t4320\t0\t-\t-\tAdministrative Law Judge",
      "PARA\tleft\t0\t0\t-\t-\tPellmarsh",
      "PARA\tleft\t0\t0\t-\t-\tAVM:",
      "PARA\tleft\t0\t0\t-\t-\tNOTICE OF APPEAL RIGHTS:  Any party dissatisfied with this Decision "
      "and Order may appeal it to the Benefits Review Board within 30 days from the date on which "
      "this Decision and Order is filed in the office of the district director (Sec. "
      "802.205(a)), by filing a Notice of Appeal with the Benefits Review Board, Corbel Row, "
      "N.W., Suite 757, Pellmarsh 47110.",
  };
  expect_in_order(records.at(typical), caption);
  expect_in_order(records.at(typical), body);
  // Edited on another system, the same document.
  EXPECT_EQ(records.at("crlf.docx"), records.at(typical));

  struct Expected {
    std::string file;
    std::vector<std::string> lines;
  };
  const std::vector<Expected> edges = {
      {"one-line.docx", {"PARA\tcenter\t0\t0\t-\tbold\tDECISION AND ORDER -- DENIAL OF BENEFITS"}},
      {"long-word.docx", {"PARA\tleft\t0\t720\t-\t-\t" + long_word()}},
      {"controls.docx",
       {"PARA\tleft\t0\t0\t-\t-\tJOHN\xEF\xBF\xBD"
        "DOE\xEF\xBF\xBD[1m bold\xEF\xBF\xBD "
        "\xEF\xBF\xBD\xEF\xBF\xBD bytes \xEF\xBF\xBD C1 \xEF\xBF\xBD"
        "override \xEF\xBF\xBD"
        "mark"}},
      {"markup.docx", {"PARA\tleft\t0\t0\t-\t-\t" + kMarkup.substr(0, kMarkup.size() - 1)}},
      {"empty.docx", {"PARA\tleft\t0\t0\t-\t-\t"}},
      {"blank-lines.docx", {"PARA\tleft\t0\t0\t-\t-\t"}},
      {"utf8-names.docx",
       {"ROW\tJOS\xC3\x89 \xC3\x91\xC3\x9A\xC3\x91"
        "EZ-\xC3\x85STR\xC3\x96M\t|",
        "PARA\tleft\t0\t720\t-\t-\tThis Decision and Order approves the claim of JOS\xC3\x89 "
        "\xC3\x91\xC3\x9A\xC3\x91"
        "EZ-\xC3\x85STR\xC3\x96M to benefits under the Black Lung "
        "Benefits Act, 30 U.S.C. 901 et seq., hereinafter referred to as the Act, and the "
        "regulations promulgated thereunder and found at Title 20, Code of Federal Regulations on "
        "the ground that the evidence in this record is sufficient to support a finding that he "
        "is totally disabled due to pneumoconiosis.  Pneumoconiosis is defined in the Act as a "
        "chronic dust disease of the lung and its sequelae, including pulmonary and respiratory "
        "impairments, arising out of coal mine employment, and commonly is known as black lung."}},
  };
  for (const Expected& edge : edges) {
    SCOPED_TRACE(edge.file);
    expect_in_order(records.at(edge.file), edge.lines);
  }
  // The empty decisions are one empty paragraph each.
  for (const std::string file : {"empty.docx", "blank-lines.docx"}) {
    const std::vector<std::string>& lines = records.at(file);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.starts_with("PARA"); }),
              1);
  }
}

// The exhibit list: written with the decision, and by `--export` when the
// fact file of the decision's stem lies beside it, as python-docx and
// LibreOffice read it; the same exhibits as the reasons' tables.
TEST(PythonDocxTest, TheExhibitListIsAnAppendixWhenTheFactFileLiesBeside) {
  Scratch scratch;
  const std::optional<std::string> python = python_with_docx(scratch.io);
  if (!python) GTEST_SKIP() << "python-docx (Debian's python3-docx) is missing";
  Scratch run;
  run.copy_case("rebuttal-410");
  ASSERT_EQ(run_kovi(run, read_file(example_dir("rebuttal-410") / "answers.keys")).status, 0);
  // Beside its fact file; alone, under another stem; and a copy of the
  // written .docx.
  for (const std::string name : {"87-0733D.KVI", "87-0733F.KVI"}) {
    write_file(scratch.dir / name, run.file(name));
  }
  write_file(scratch.dir / "alone-D.KVI", run.file("87-0733D.KVI"));
  write_file(scratch.dir / "written.docx", run.file("87-0733D.docx"));
  for (const std::string name : {"87-0733D.KVI", "alone-D.KVI"}) {
    ASSERT_EQ(run_kovi(scratch, "", {"--export", name}).status, 0) << name;
  }
  EXPECT_EQ(scratch.file("87-0733D.docx"), run.file("87-0733D.docx"));
  const std::vector<Document> documents = {
      {"exported", run.file("87-0733D.KVI"), scratch.dir / "87-0733D.docx", true},
      {"alone", run.file("87-0733D.KVI"), scratch.dir / "alone-D.docx", true}};
  const auto records = read_with_python_docx(*python, documents, scratch);
  const std::vector<std::string>& listed = records.at("87-0733D.docx");
  expect_in_order(listed, {"PARA\tcenter\t0\t0\t-\tbold\tEXHIBIT LIST",
                           "ROW\tExhibit\tKind\tReading or values\tReader, or ratings and "
                           "validity\tCounted",
                           "ROW\tDX-30\tX-ray reading\t1/2\tBoard Certified Radiologist\tyes, positive",
                           "ROW\tDX-31\tX-ray reading\t2/2\tCertified B Reader\tyes, positive",
                           "ROW\tDX-32\tX-ray reading\t0/0\tneither\tno"});
  const std::vector<std::string>& alone = records.at("alone-D.docx");
  EXPECT_EQ(std::count(alone.begin(), alone.end(), "PARA\tcenter\t0\t0\t-\tbold\tEXHIBIT LIST"), 0);
  // Every exhibit of the reasons' tables is a row of the list, in order.
  std::vector<std::string> in_reasons, in_list;
  for (const std::string& line : split(run.file("87-0733R.KVI"), '\n')) {
    if (line.starts_with("  DX-")) in_reasons.push_back(words_of(line).front());
  }
  for (const std::string& line : listed) {
    if (line.starts_with("ROW\tDX-")) in_list.push_back(split(line, '\t')[1]);
  }
  EXPECT_FALSE(in_reasons.empty());
  EXPECT_EQ(in_list, in_reasons);

  // LibreOffice opens it and finds the list on a page after the decision.
  const std::optional<std::string> soffice = find_program("soffice");
  const std::optional<std::string> pdftotext = find_program("pdftotext");
  if (!soffice || !pdftotext) GTEST_SKIP() << "LibreOffice or pdftotext is missing";
  const auto words = pdf_words_of(*soffice, *pdftotext, {scratch.dir / "87-0733D.docx"}, scratch);
  const std::vector<PdfWord>& page = words.at("87-0733D");
  const PdfWord* list = find_word(page, "LIST");
  const PdfWord* appeal = find_word(page, "APPEAL");
  ASSERT_TRUE(list && appeal);
  EXPECT_GT(list->page, appeal->page);
  EXPECT_NE(find_word(page, "DX-32"), nullptr);
}

// The largest decision file `--export` reads (16 MB), in the shapes that
// cost the most to lay out, is exported within four times its size and a
// constant for the program itself (its address space limited as ulimit -v
// does); with less, it says it ran out of memory.
TEST(ExportMemoryTest, ALargestDecisionExportsWithinFourTimesItsSize) {
#ifdef KOVI_ASAN
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit";
#else
  constexpr std::size_t kSize = 16 * 1024 * 1024;
  constexpr rlim_t kProgram = 24 * 1024 * 1024;  // the program and its libraries
  // The unit again and again after the start, as much as fits.
  const auto filled = [&](std::string_view unit, std::string_view start = "") {
    std::string units(unit);
    while (units.size() * 2 <= kSize) units += units;
    std::string text(start);
    text += units;
    while (text.size() + unit.size() <= kSize) text += unit;
    return text;
  };
  struct Shape {
    std::string name;
    std::string text;
  };
  const std::vector<Shape> shapes = {
      {"short-lines", filled("x\n")},
      {"one-line", filled("x", "\t").substr(0, kSize - 1) + "\n"},
      {"markup", filled("&<")},
      {"gaps", filled("a\tb\t")},
      {"not-utf8", filled("\xFF")},
      {"caption", filled("a | b\n").substr(0, kSize - 7) + "....|\n"},
  };
  Scratch scratch;
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    ASSERT_LE(shape.text.size(), kSize);
    write_file(scratch.dir / (shape.name + ".KVI"), shape.text);
    const Outcome run =
        run_kovi(scratch, "", {"--export", shape.name + ".KVI"}, Stdout::file, kProgram + 4 * kSize);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string docx = scratch.file(shape.name + ".docx");
    EXPECT_TRUE(docx.starts_with("PK\x03\x04"));
    if (shape.name == "short-lines") {
      EXPECT_EQ(docx, decision_docx(shape.text));
    }
  }
  // Too little memory: the message and status 2, and no .docx, not even a
  // temporary one.
  fs::remove(scratch.dir / "short-lines.docx");
  const Outcome starved =
      run_kovi(scratch, "", {"--export", "short-lines.KVI"}, Stdout::file, kProgram);
  EXPECT_EQ(starved.status, 2);
  EXPECT_EQ(starved.err, "kovi: out of memory\n");
  for (const std::string& name : scratch.files()) {
    EXPECT_FALSE(name.starts_with(".short-lines.docx")) << name;
  }
  EXPECT_FALSE(fs::exists(scratch.dir / "short-lines.docx"));
#endif
}

}  // namespace
}  // namespace kovi::e2e
