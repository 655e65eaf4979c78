// The settings and statement texts of an installation applied to a report's PDF.
#include "tools/report_pdf_command.h"

#include <filesystem>

#include "data/statement_texts.h"
#include "shared/report_pdf.h"

namespace bw {

namespace {
// Records 2-10 of the statement texts when record 1 turns the heading on.
std::vector<std::string> firm_heading(const std::filesystem::path& texts) {
  if (!std::filesystem::is_regular_file(texts)) return {};
  const std::vector<std::string> records = read_statement_texts(texts.string());
  if (records.empty() || !records[0].starts_with('Y')) return {};
  return {records.begin() + 1, records.begin() + std::min<std::size_t>(records.size(), 10)};
}
}  // namespace

void write_report_pdf_command(const std::string& report_path, const std::string& pdf_path,
                              const std::string& settings_path) {
  const MenuCommon settings = settings_path.empty() ? MenuCommon{} : MenuCommon::load_settings(settings_path);
  const std::filesystem::path folder = std::filesystem::path(settings_path).parent_path();
  write_report_pdf(report_path, pdf_path, pdf_style(settings, firm_heading(folder / "bwheader.dta")));
}

}  // namespace bw
