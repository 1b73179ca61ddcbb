#include "document/docx.h"

#include <algorithm>
#include <vector>

#include "document/decision_layout.h"
#include "document/zip.h"

namespace kovi {

namespace {

// The page, in twentieths of a point: US Letter, one-inch margins, the
// footer half an inch from the bottom edge.
constexpr int kPageWidth = 12240;
constexpr int kPageHeight = 15840;
constexpr int kMargin = 1440;
constexpr int kFooterDistance = 720;
constexpr int kTextWidth = kPageWidth - 2 * kMargin;
// A column of the body: a tab stop of the text (8 columns) is half an inch.
constexpr int kBodyColumn = 90;
// A column of the caption: the bar at column 40 is the middle of the line.
constexpr int kCaptionColumn = kTextWidth / kTextColumns;
constexpr int kCaptionCell = kBarColumn * kCaptionColumn;
// An empty line of the text, as space before the paragraph after it.
constexpr int kLineHeight = 240;
// Every line of the caption is as high as a line of 12-point text, also a
// rule of dots in its smaller font.
constexpr int kCaptionLine = 276;
// Text never starts further in than this share of its width.
constexpr int kMaxIndentShare = 4;  // three quarters
// Tab stops a paragraph may carry (word processors stop at 64).
constexpr std::size_t kMaxTabStops = 60;
// The dots of a caption rule are set in a font of fixed pitch whose
// characters are a little narrower than a caption column (0.6 of 9.5 points),
// so that a rule of 40 dots reaches the bar whatever the serif font.
constexpr std::string_view kRuleRunProperties =
    "<w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\" w:cs=\"Courier New\"/>"
    "<w:sz w:val=\"19\"/><w:szCs w:val=\"19\"/></w:rPr>";

constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMainNamespace =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
constexpr std::string_view kRelationshipsNamespace =
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// The parts of the package other than the document itself.
constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "<Override PartName=\"/word/footer1.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
    "</Types>";

constexpr std::string_view kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "</Relationships>";

constexpr std::string_view kDocumentRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/styles\" Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/settings\" Target=\"settings.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/footer\" Target=\"footer1.xml\"/>"
    "</Relationships>";

// Times New Roman at 12 points, single lines with no space between
// paragraphs (the empty lines of the text give it), widows and orphans kept
// off; tables without borders or cell margins.
constexpr std::string_view kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr>"
    "<w:rFonts w:ascii=\"Times New Roman\" w:hAnsi=\"Times New Roman\" "
    "w:eastAsia=\"Times New Roman\" w:cs=\"Times New Roman\"/>"
    "<w:sz w:val=\"24\"/><w:szCs w:val=\"24\"/>"
    "<w:lang w:val=\"en-US\" w:eastAsia=\"en-US\" w:bidi=\"ar-SA\"/>"
    "</w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:widowControl/>"
    "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/>"
    "</w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
    "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Footer\">"
    "<w:name w:val=\"footer\"/><w:basedOn w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
    "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
    "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"0\" w:type=\"dxa\"/>"
    "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar>"
    "</w:tblPr></w:style>"
    "</w:styles>";

// Default tab stops every half inch, as the text's tabs in the body.
constexpr std::string_view kSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:defaultTabStop w:val=\"720\"/>"
    "<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
    "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat>"
    "</w:settings>";

// The page number, centred.
constexpr std::string_view kFooter =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:ftr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:p><w:pPr><w:pStyle w:val=\"Footer\"/><w:jc w:val=\"center\"/></w:pPr>"
    "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
    "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
    "<w:r><w:t>1</w:t></w:r>"
    "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
    "</w:p></w:ftr>";

constexpr std::string_view kSection =
    "<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rId3\"/>"
    "<w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
    "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
    "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/>"
    "</w:sectPr>";

static_assert(kPageWidth == 12240 && kPageHeight == 15840 && kMargin == 1440 &&
                  kFooterDistance == 720,
              "the section properties above spell out the page");

// The XML of the document as it is written: appended to a buffer that goes
// to the sink whenever it holds a chunk, so that a document of any length is
// never held whole. After the sink refuses a piece nothing more goes to it.
class XmlOut {
 public:
  explicit XmlOut(const ZipSink& put) : put_(put) {}
  XmlOut(const XmlOut&) = delete;
  XmlOut& operator=(const XmlOut&) = delete;
  ~XmlOut() = default;

  XmlOut& operator+=(std::string_view text) {
    if (text.size() >= kChunk) {
      // A long text goes on as it is, a chunk at a time, never copied whole.
      flush();
      for (std::size_t at = 0; at < text.size() && ok_; at += kChunk) {
        ok_ = put_(text.substr(at, kChunk));
      }
      return *this;
    }
    buffer_.append(text);
    if (buffer_.size() >= kChunk) flush();
    return *this;
  }
  XmlOut& operator+=(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kChunk) flush();
    return *this;
  }
  void append(std::string_view text) { *this += text; }
  // False when the sink refused a piece.
  bool finish() {
    flush();
    return ok_;
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{64} * 1024;
  void flush() {
    if (ok_ && !buffer_.empty()) ok_ = put_(buffer_);
    buffer_.clear();
  }
  const ZipSink& put_;
  std::string buffer_;
  bool ok_ = true;
};

void put_number(XmlOut& xml, int value) {
  xml += std::to_string(value);
}

// Text content: the characters that mark up XML are written as references
// ("]]>" cannot arise, its ">" being one of them).
void put_escaped(XmlOut& xml, std::string_view text) {
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view reference;
    switch (text[i]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      case '"':
        reference = "&quot;";
        break;
      default:
        continue;
    }
    xml.append(text.substr(from, i - from));
    xml += reference;
    from = i + 1;
  }
  xml.append(text.substr(from));
}

bool all_dots(std::string_view text) {
  return text.size() >= 3 && text.find_first_not_of('.') == std::string_view::npos;
}

constexpr std::string_view kTitleRunProperties = "<w:rPr><w:b/><w:bCs/></w:rPr>";

void put_run(XmlOut& xml, std::string_view text, bool tab_before,
             std::string_view run_properties) {
  xml += "<w:r>";
  xml += run_properties;
  if (tab_before) xml += "<w:tab/>";
  xml += "<w:t xml:space=\"preserve\">";
  put_escaped(xml, text);
  xml += "</w:t></w:r>";
}

// How the pieces of a line are set in a space of `width`, a column being
// `column` wide: the first starts the paragraph (its indent), each other
// one follows a tab to a stop at its column, or a blank when its column
// lies beyond the space.
struct LineSetting {
  int column = kBodyColumn;
  int width = kTextWidth;
  bool rules = false;  // lines of dots reach the bar
};

int clamp_indent(int twips, int width) {
  return std::min(twips, width - width / kMaxIndentShare);
}

struct ParagraphStyle {
  bool keep_with_next = false;
  int space_before = 0;
  int line_at_least = 0;  // 0: single lines of the font
  int left = 0;
  int first_line = 0;
  bool centred = false;
  bool bold = false;
};

void put_paragraph(XmlOut& xml, const ParagraphStyle& style, const std::vector<Placed>& pieces,
                   const LineSetting& setting) {
  std::vector<int> stops;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const int at = pieces[i].column * setting.column;
    if (at < setting.width && stops.size() < kMaxTabStops &&
        std::find(stops.begin(), stops.end(), at) == stops.end()) {
      stops.push_back(at);
    }
  }
  std::sort(stops.begin(), stops.end());

  xml += "<w:p><w:pPr>";
  if (style.keep_with_next) xml += "<w:keepNext/>";
  if (!stops.empty()) {
    xml += "<w:tabs>";
    for (const int stop : stops) {
      xml += "<w:tab w:val=\"left\" w:pos=\"";
      put_number(xml, stop);
      xml += "\"/>";
    }
    xml += "</w:tabs>";
  }
  if (style.space_before > 0 || style.line_at_least > 0) {
    xml += "<w:spacing";
    if (style.space_before > 0) {
      xml += " w:before=\"";
      put_number(xml, style.space_before);
      xml += '"';
    }
    if (style.line_at_least > 0) {
      xml += " w:line=\"";
      put_number(xml, style.line_at_least);
      xml += "\" w:lineRule=\"atLeast\"";
    }
    xml += "/>";
  }
  if (style.left > 0 || style.first_line > 0) {
    xml += "<w:ind w:left=\"";
    put_number(xml, style.left);
    xml += "\" w:firstLine=\"";
    put_number(xml, style.first_line);
    xml += "\"/>";
  }
  if (style.centred) xml += "<w:jc w:val=\"center\"/>";
  xml += "</w:pPr>";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const bool stop = i > 0 && pieces[i].column * setting.column < setting.width;
    std::string_view properties;
    if (setting.rules && all_dots(pieces[i].text)) properties = kRuleRunProperties;
    if (style.bold) properties = kTitleRunProperties;
    if (i > 0 && !stop) {
      put_run(xml, " " + pieces[i].text, false, properties);
    } else {
      put_run(xml, pieces[i].text, stop, properties);
    }
  }
  xml += "</w:p>";
}

// A line's pieces as a paragraph that starts at its first piece's column.
void put_placed(XmlOut& xml, ParagraphStyle style, const std::vector<Placed>& pieces,
                const LineSetting& setting) {
  if (!pieces.empty())
    style.left = clamp_indent(pieces.front().column * setting.column, setting.width);
  put_paragraph(xml, style, pieces, setting);
}

void put_cell(XmlOut& xml, int width, bool spans_both, const std::vector<Placed>& pieces) {
  xml += "<w:tc><w:tcPr><w:tcW w:w=\"";
  put_number(xml, width);
  xml += "\" w:type=\"dxa\"/>";
  if (spans_both) xml += "<w:gridSpan w:val=\"2\"/>";
  xml += "</w:tcPr>";
  ParagraphStyle style;
  style.line_at_least = kCaptionLine;
  put_placed(xml, style, pieces, {kCaptionColumn, width, true});
  xml += "</w:tc>";
}

// A line of the letterhead as one text, its pieces a blank apart, and a
// blank after each comma that runs into the next word ("Corbel Row,N.W."
// gives "Corbel Row, N.W.").
std::string letterhead_text(const std::vector<Placed>& pieces) {
  std::string text;
  for (const Placed& piece : pieces) {
    if (!text.empty()) text += ' ';
    for (std::size_t i = 0; i < piece.text.size(); ++i) {
      text += piece.text[i];
      if (piece.text[i] == ',' && i + 1 < piece.text.size() && piece.text[i + 1] != ' ') text += ' ';
    }
  }
  return text;
}

// A line of the letterhead, centred in a cell across the table.
void put_letterhead_cell(XmlOut& xml, const std::vector<Placed>& pieces) {
  xml += "<w:tc><w:tcPr><w:tcW w:w=\"";
  put_number(xml, kTextWidth);
  xml += "\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/></w:tcPr>";
  ParagraphStyle style;
  style.line_at_least = kCaptionLine;
  style.centred = true;
  std::vector<Placed> line;
  if (!pieces.empty()) line.push_back({0, letterhead_text(pieces)});
  put_paragraph(xml, style, line, {kCaptionColumn, kTextWidth, false});
  xml += "</w:tc>";
}

// The caption's table: its properties and grid, then a row for each line.
void put_caption_start(XmlOut& xml) {
  xml += "<w:tbl><w:tblPr><w:tblW w:w=\"";
  put_number(xml, kTextWidth);
  // No cell margins, so that the columns of the cells are the text's.
  xml +=
      "\" w:type=\"dxa\"/><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/>"
      "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"0\" w:type=\"dxa\"/>"
      "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar>"
      "</w:tblPr><w:tblGrid>";
  xml += "<w:gridCol w:w=\"";
  put_number(xml, kCaptionCell);
  xml += "\"/><w:gridCol w:w=\"";
  put_number(xml, kTextWidth - kCaptionCell);
  xml += "\"/></w:tblGrid>";
}

void put_caption_row(XmlOut& xml, const CaptionRow& row) {
  xml += "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
  if (row.letterhead) {
    put_letterhead_cell(xml, row.left);
  } else if (row.has_bar) {
    put_cell(xml, kCaptionCell, false, row.left);
    put_cell(xml, kTextWidth - kCaptionCell, false, row.right);
  } else {
    put_cell(xml, kTextWidth, true, row.left);
  }
  xml += "</w:tr>";
}

void put_body_paragraph(XmlOut& xml, const Paragraph& paragraph) {
  ParagraphStyle style;
  style.keep_with_next = paragraph.keep_with_next;
  style.space_before = paragraph.empty_lines_before * kLineHeight;
  const LineSetting setting;
  switch (paragraph.form) {
    case Form::flowing:
      style.first_line = clamp_indent(paragraph.indent * kBodyColumn, kTextWidth);
      put_paragraph(xml, style, paragraph.pieces, setting);
      break;
    case Form::placed:
      put_placed(xml, style, paragraph.pieces, setting);
      break;
    case Form::centred:
      style.centred = true;
      style.bold = true;
      put_paragraph(xml, style, paragraph.pieces, setting);
      break;
  }
}

// A cell of the appendix: a single border, the text a little in from it.
void put_table_cell(XmlOut& xml, int width, std::string_view text, bool heading) {
  xml += "<w:tc><w:tcPr><w:tcW w:w=\"";
  put_number(xml, width);
  xml += "\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:spacing w:before=\"40\" w:after=\"40\"/>"
         "<w:ind w:left=\"80\" w:right=\"80\"/></w:pPr>";
  put_run(xml, visible_text(text), false, heading ? kTitleRunProperties : std::string_view());
  xml += "</w:p></w:tc>";
}

// The appendix: a page break, its title centred and bold, the table with its
// heading row repeated on every page, then its notes.
void put_appendix(XmlOut& xml, const DocxTable& table) {
  xml += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
  ParagraphStyle title;
  title.keep_with_next = true;
  title.centred = true;
  title.bold = true;
  put_paragraph(xml, title, {{0, visible_text(table.title)}}, LineSetting{});
  xml += "<w:p><w:pPr><w:keepNext/></w:pPr></w:p>";
  int shares = 0;
  for (const DocxColumn& column : table.columns) shares += std::max(column.share, 1);
  std::vector<int> widths;
  for (const DocxColumn& column : table.columns) {
    widths.push_back(kTextWidth * std::max(column.share, 1) / std::max(shares, 1));
  }
  xml += "<w:tbl><w:tblPr><w:tblW w:w=\"";
  put_number(xml, kTextWidth);
  xml += "\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblBorders>";
  for (const std::string_view side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    xml += "<w:";
    xml += side;
    xml += " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"000000\"/>";
  }
  xml += "</w:tblBorders></w:tblPr><w:tblGrid>";
  for (const int width : widths) {
    xml += "<w:gridCol w:w=\"";
    put_number(xml, width);
    xml += "\"/>";
  }
  xml += "</w:tblGrid><w:tr><w:trPr><w:tblHeader/><w:cantSplit/></w:trPr>";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    put_table_cell(xml, widths[i], table.columns[i].heading, true);
  }
  xml += "</w:tr>";
  for (const std::vector<std::string>& row : table.rows) {
    xml += "<w:tr><w:trPr><w:cantSplit/></w:trPr>";
    for (std::size_t i = 0; i < widths.size(); ++i) {
      put_table_cell(xml, widths[i], i < row.size() ? std::string_view(row[i]) : "", false);
    }
    xml += "</w:tr>";
  }
  xml += "</w:tbl>";
  if (table.notes.empty()) xml += "<w:p/>";  // the body ends in a paragraph
  for (const std::string& note : table.notes) {
    ParagraphStyle style;
    style.space_before = kLineHeight;
    put_paragraph(xml, style, {{0, visible_text(note)}}, LineSetting{});
  }
}

}  // namespace

bool write_document_xml(std::string_view decision_text, const DocxTable* appendix,
                        const ZipSink& put) {
  XmlOut xml(put);
  xml += kXmlDeclaration;
  xml += "<w:document ";
  xml += kMainNamespace;
  xml += ' ';
  xml += kRelationshipsNamespace;
  xml += "><w:body>";
  // The caption's rows, then the paragraphs, as the reading hands them on.
  struct Body : LayoutSink {
    explicit Body(XmlOut& out) : xml(out) {}
    void caption_row(const CaptionRow& row) override {
      if (!in_caption) put_caption_start(xml);
      in_caption = true;
      put_caption_row(xml, row);
    }
    void paragraph(const Paragraph& paragraph) override {
      end_caption();
      put_body_paragraph(xml, paragraph);
      paragraphs = true;
    }
    void end_caption() {
      if (in_caption) xml += "</w:tbl>";
      in_caption = false;
    }
    XmlOut& xml;
    bool in_caption = false;
    bool paragraphs = false;
  } body(xml);
  read_decision_layout(decision_text, body);
  body.end_caption();
  // The body ends in a paragraph, also after a caption alone or of an empty text.
  if (!body.paragraphs) xml += "<w:p/>";
  if (appendix != nullptr) put_appendix(xml, *appendix);
  xml += kSection;
  xml += "</w:body></w:document>";
  return xml.finish();
}

std::string decision_document_xml(std::string_view decision_text, const DocxTable* appendix) {
  std::string xml;
  write_document_xml(decision_text, appendix, [&](std::string_view piece) {
    xml.append(piece);
    return true;
  });
  return xml;
}

ZipEnd decision_docx_pieces(std::string_view decision_text, const DocxTable* appendix,
                            const ZipSink& put) {
  const ZipSource document = [&](const ZipSink& sink) {
    return write_document_xml(decision_text, appendix, sink);
  };
  return zip_stored_pieces({{"[Content_Types].xml", kContentTypes},
                            {"_rels/.rels", kPackageRelationships},
                            {"word/document.xml", {}, document},
                            {"word/_rels/document.xml.rels", kDocumentRelationships},
                            {"word/styles.xml", kStyles},
                            {"word/settings.xml", kSettings},
                            {"word/footer1.xml", kFooter}},
                           put);
}

std::optional<std::string> decision_docx(std::string_view decision_text,
                                         const DocxTable* appendix) {
  std::string out;
  const ZipEnd end = decision_docx_pieces(decision_text, appendix, [&](std::string_view piece) {
    out.append(piece);
    return true;
  });
  if (end != ZipEnd::written) return std::nullopt;
  return out;
}

std::string docx_file_name(std::string_view decision_file) {
  const std::size_t slash = decision_file.rfind('/');
  const std::size_t component = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = decision_file.rfind('.');
  std::string name(decision_file);
  if (dot != std::string_view::npos && dot > component) name.resize(dot);
  return name + ".docx";
}

}  // namespace kovi
