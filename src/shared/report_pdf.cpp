// Rendering a report file as a PDF with cairo, in an embedded monospaced font.
#include "shared/report_pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cerrno>
#include <memory>

#include "data/io_error.h"
#include "data/output_file.h"
#include "data/text.h"
#include "shared/cp437.h"

namespace bw {

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr double kPoints = 72;                  // points an inch
constexpr double kColumnWidth = kPoints / 10;   // ten characters an inch
constexpr double kLineHeight = kPoints / 6;     // six lines an inch
constexpr double kClosestLineHeight = kPoints / 8;  // a long page at most eight lines an inch
constexpr double kLeftInset = 2 * kColumnWidth;  // the paper's edge before column 1
// DejaVu Sans Mono advances every glyph by 1233 of its 2048 units to the em.
constexpr double kFontSize = kColumnWidth * 2048 / 1233;

struct Paper {
  double width, height;
};
Paper paper(PageSize size) { return size == PageSize::A4 ? Paper{595.28, 841.89} : Paper{612, 792}; }

// Removes the printer code strings from the report, keeping the form feeds inside them.
std::string without_codes(std::string_view report, const std::vector<std::string>& printer_codes) {
  std::vector<std::string_view> codes;
  for (const std::string& code : printer_codes)
    if (!code.empty() && static_cast<unsigned char>(code[0]) < 32) codes.push_back(code);
  std::sort(codes.begin(), codes.end(), [](auto a, auto b) { return a.size() > b.size(); });
  std::string out;
  out.reserve(report.size());
  for (std::size_t at = 0; at < report.size();) {
    const auto code = std::find_if(codes.begin(), codes.end(), [&](std::string_view c) {
      return report.compare(at, c.size(), c) == 0;
    });
    if (code == codes.end()) {
      out += report[at++];
      continue;
    }
    for (const char c : *code)
      if (c == '\f') out += c;
    at += code->size();
  }
  return out;
}

// Builds the lines of one page, a character at a time.
class PageLines {
 public:
  void put(unsigned char byte) {
    if (byte == '\t') {
      do put_character(U' ');
      while (columns_ % 8 != 0);
    } else if (byte >= 32 && byte != 127) {
      put_character(cp437_to_unicode(byte));
    }
  }
  void end_line() {
    lines_.push_back(trimmed_right(line_));
    line_.clear();
    columns_ = 0;
  }
  // The lines up to the last one that holds something.
  std::vector<std::string> finish() {
    if (!line_.empty()) end_line();
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    return std::move(lines_);
  }

 private:
  void put_character(char32_t c) {
    append_utf8(line_, c);
    ++columns_;
  }
  std::string line_;
  int columns_ = 0;
  std::vector<std::string> lines_;
};

template <class T, void (*Destroy)(T*)>
struct Deleter {
  void operator()(T* p) const { Destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_t, cairo_surface_destroy>>;
using ContextPtr = std::unique_ptr<cairo_t, Deleter<cairo_t, cairo_destroy>>;
using FacePtr = std::unique_ptr<cairo_font_face_t, Deleter<cairo_font_face_t, cairo_font_face_destroy>>;

// DejaVu Sans Mono as the fonts-dejavu-core package installs it, loaded from its file so
// that no other font can stand in for it. Cairo keeps faces in its caches beyond the last
// reference of a caller, so the FreeType face is released by cairo itself, with the
// cairo face, and the FreeType library lives as long as the program.
FacePtr monospaced_font() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    if (FT_Init_FreeType(&made) != 0) made = nullptr;
    return made;
  }();
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, kFontFile, 0, &face) != 0)
    throw IoError(ENOENT, std::string("open font ") + kFontFile, "install the package fonts-dejavu-core");
  FacePtr cairo_face(cairo_ft_font_face_create_for_ft_face(face, 0));
  static const cairo_user_data_key_t kFreeTypeFace{};
  if (cairo_font_face_set_user_data(cairo_face.get(), &kFreeTypeFace, face,
                                    [](void* data) { FT_Done_Face(static_cast<FT_Face>(data)); }) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_face.reset();
    FT_Done_Face(face);
    throw IoError(ENOMEM, std::string("open font ") + kFontFile);
  }
  return cairo_face;
}

void check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw IoError(EIO, "write PDF", cairo_status_to_string(status));
}

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// One line at its baseline, each character at its own column.
void show_line(cairo_t* cr, const std::string& line, double baseline) {
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  cairo_text_cluster_t* clusters = nullptr;
  int glyph_count = 0, cluster_count = 0;
  cairo_text_cluster_flags_t flags{};
  check(cairo_scaled_font_text_to_glyphs(font, kLeftInset, baseline, line.data(), static_cast<int>(line.size()),
                                         &glyphs, &glyph_count, &clusters, &cluster_count, &flags));
  for (int i = 0; i < glyph_count; ++i) glyphs[i].x = kLeftInset + i * kColumnWidth;
  cairo_show_text_glyphs(cr, line.data(), static_cast<int>(line.size()), glyphs, glyph_count, clusters, cluster_count,
                         flags);
  cairo_glyph_free(glyphs);
  cairo_text_cluster_free(clusters);
}

}  // namespace

PdfStyle pdf_style(const MenuCommon& settings, const std::vector<std::string>& firm_heading) {
  const PrinterSettings& p = settings.printer;
  PdfStyle style;
  style.page_size = page_size_named(p.page_size).value_or(PageSize::Letter);
  style.printer_codes = {p.configured_start_codes, p.configured_page_codes, p.correspondence_codes,
                         p.normal_codes,           p.envelope_codes,        p.sheet_setup_codes};
  for (const std::string& line : firm_heading) {
    if (line == "*" || is_blank(line)) continue;
    style.title = cp437_to_utf8(trimmed(line));
    break;
  }
  return style;
}

std::vector<std::vector<std::string>> report_pages(std::string_view report,
                                                   const std::vector<std::string>& printer_codes) {
  std::vector<std::vector<std::string>> pages;
  PageLines page;
  for (const char c : without_codes(report, printer_codes)) {
    if (c == '\f') {
      pages.push_back(page.finish());
      page = PageLines();
    } else if (c == '\n') {
      page.end_line();
    } else {
      page.put(static_cast<unsigned char>(c));
    }
  }
  std::vector<std::string> last = page.finish();
  if (!last.empty() || pages.empty()) pages.push_back(std::move(last));
  return pages;
}

std::string report_pdf(std::string_view report, const PdfStyle& style) {
  const Paper sheet = paper(style.page_size);
  FacePtr face = monospaced_font();
  std::string pdf;
  SurfacePtr surface(cairo_pdf_surface_create_for_stream(append_bytes, &pdf, sheet.width, sheet.height));
  check(cairo_surface_status(surface.get()));
  if (!style.title.empty()) cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, style.title.c_str());
  ContextPtr cr(cairo_create(surface.get()));
  cairo_set_font_face(cr.get(), face.get());
  cairo_set_font_size(cr.get(), kFontSize);
  cairo_font_extents_t extents;
  cairo_font_extents(cr.get(), &extents);
  const double ascent_share = extents.ascent / (extents.ascent + extents.descent);

  const auto most_lines = static_cast<std::size_t>(sheet.height / kClosestLineHeight);
  for (const std::vector<std::string>& lines : report_pages(report, style.printer_codes)) {
    // A page too long even at the closest spacing (a report without form feeds) goes on
    // on the next sheet, as on continuous paper.
    for (std::size_t first = 0; first == 0 || first < lines.size(); first += most_lines) {
      const std::size_t count = std::min(lines.size() - first, most_lines);
      const double line_height = std::min(kLineHeight, sheet.height / std::max<std::size_t>(count, 1));
      for (std::size_t row = 0; row < count; ++row)
        if (!lines[first + row].empty()) show_line(cr.get(), lines[first + row], (row + ascent_share) * line_height);
      cairo_show_page(cr.get());
    }
  }
  check(cairo_status(cr.get()));
  cr.reset();
  cairo_surface_finish(surface.get());
  check(cairo_surface_status(surface.get()));
  return pdf;
}

void write_report_pdf(const std::string& report_path, const std::string& pdf_path, const PdfStyle& style) {
  write_file(pdf_path, report_pdf(read_file(report_path), style));
}

}  // namespace bw
